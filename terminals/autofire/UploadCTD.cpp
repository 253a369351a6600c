/*
 * Carries the steps that CTD uploads share: the opening dialogue, the cast headers, the user's
 * selection, the data file header and the signals to the sampler. BeginCtdDialogue signals the
 * sampler, wakes the CTD, saves its status and fills castHeaders, from which the first and last
 * casts and scans are derived. GetUploadParameters starts from those values, so it comes after.
 * One port serves both devices: SignalSampler turns it to the sampler and back to the CTD on each
 * call, and EndSamplerSignal closes what the first signal opened.
 */
#include "terminals/autofire/UploadCTD.h"

#include <cctype>
#include <cstring>
#include <filesystem>

#include "platform/config/ConfigCTD.h"
#include "platform/config/CTD.h"
#include "platform/config/Sensor.h"

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/Messages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;
using tw::os::CrtFormat;

namespace {

constexpr int kSamplerBaud = 4800;
constexpr int kSamplerDataBits = 7;
constexpr char kSamplerParity = 'E';
constexpr int kSamplerAnswerSeconds = 3;
constexpr DWORD kStatusIdleMs = 7000;
constexpr DWORD kHeadersIdleMs = 4000;
constexpr int kLeastStatusLines = 50;
constexpr UINT kStopIcon = 0x10;

void Log(const std::string& text, int level) { CDiagnostics::Log(text.c_str(), level); }

// A decimal number read as the C library's atoi reads it (blanks, a sign,
// digits), but held where atoi would overflow, so that a limit sees it.
long long ReadNumberAt(const std::string& text, std::size_t at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  // Growth stops at 1000000000000, so the result stays below ten times that and cannot overflow,
  // yet lies beyond any int limit. Text without digits reads as 0.
  long long value = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
    if (value < 1000000000000LL) value = value * 10 + (text[at] - '0');
  return negative ? -value : value;
}

}  // namespace

// False with an empty refusal means the line is no cast header; false with a text means it is one
// whose values are not accepted. With " samples " as the scan word, "cast 2 samples 101 to 250"
// has its numbers at offsets 5, 15 and 22 and gives cast 2, scans 101 to 250. The header is filled
// only on success.
bool ReadCastHeaderLine(const std::string& line, const char* scanWord, SCastHeader* header, std::string* refusal) {
  refusal->clear();
  const std::size_t word = line.find(scanWord);
  const std::size_t to = line.find(" to ");
  if (word == std::string::npos || to == std::string::npos) return false;
  const std::size_t a = word + std::strlen(scanWord), b = to + 4;
  // Refuses a line whose " to " comes before the scan word, and one that ends right after it with
  // no last scan.
  if (a <= 5 || a >= b || b >= line.size()) return false;
  if (line.size() > kMaxCastHeaderLength) {
    *refusal = CrtFormat("the line is longer than %d characters", static_cast<int>(kMaxCastHeaderLength));
    return false;
  }
  const long long cast = ReadNumberAt(line, 5), first = ReadNumberAt(line, a), last = ReadNumberAt(line, b);
  if (cast < 0 || cast > kMaxCastNumber) {
    *refusal = CrtFormat("cast number %lld is outside 0 to %d", cast, kMaxCastNumber);
    return false;
  }
  if (first < 0 || first > kMaxScanNumber || last < 0 || last > kMaxScanNumber) {
    *refusal = CrtFormat("scan numbers %lld to %lld are outside 0 to %d", first, last, kMaxScanNumber);
    return false;
  }
  if (first > last) {
    *refusal = CrtFormat("first scan %lld comes after last scan %lld", first, last);
    return false;
  }
  header->castNumber = static_cast<int>(cast);
  header->firstScan = static_cast<int>(first);
  header->lastScan = static_cast<int>(last);
  // The line is kept as received, because it is copied into the data file's header.
  header->text = "* " + line + "\r\n";
  return true;
}

CUploadCTD::CUploadCTD(const CSettings* settings) : CUpload(settings) {
  const int ctd = ConfigurationTypeOf(ConfigurationType()).ctdCode;
  // ParseCastHeaders also looks for this word in each header line, so with the wrong one no cast
  // would be recognised.
  progressWord = ctd == 5 || ctd == 8 ? " smpls " : " samples ";
}

std::string CUploadCTD::GetUploadTimeLine() const { return UploadTimeLine(tw::os::CurrentTime()); }

int CUploadCTD::WriteDataFileHeader(const std::string& path, const std::string& castText) {
  std::string userHeader;
  // Settled before the file is opened, so that a refused header leaves no file behind.
  if (!GetUserHeader(m_pSettings ? m_pSettings->m_HeaderOptionCTD : 2, userHeader)) return 0;
  if (!OpenOutput(dataFile, path)) return 0;
  std::string header = GetDataFileTitle();
  header += "* FileName = " + path + "\r\n";
  header += std::string("* Software Version PortalkAF ") + kUploadSoftwareVersion + "\r\n";
  header += serialNumberLines;
  header += GetUploadTimeLine() + "\r\n";
  header += userHeader;
  header += statusLines;
  header += castText;
  header += "\r\n*END*\r\n";
  if (WriteText(dataFile, header)) return 1;
  // The output is let go here, so a caller that gets 0 has no open file to deal with.
  AbandonOutput(dataFile);
  return 0;
}

int CUploadCTD::ParseCastHeaders() {
  castHeaders.clear();
  std::string reply;
  for (char c; m_ReplyQueue.GetBinary(c);) reply += c;
  const char* keyword = "cast";
  // "hdr" is looked for only if "cast" appears nowhere in the reply, so the two kinds of header
  // are never mixed in one list.
  mooredHeaders = reply.find(keyword) == std::string::npos;
  if (mooredHeaders) keyword = "hdr";
  for (std::size_t at = reply.find(keyword); at != std::string::npos; at = reply.find(keyword, at)) {
    // The line starts at the keyword, whatever stood before it, which keeps the cast number at a
    // fixed offset. If the reply ends without a line break, find_first_of gives npos and std::min
    // takes the end of the reply.
    const std::size_t end = std::min(reply.find_first_of("\r\n", at), reply.size());
    const std::string line = reply.substr(at, end - at);
    // Moved on before the checks, since a refused line leaves through continue and would otherwise
    // be found again forever.
    at = end;
    SCastHeader header;
    std::string refusal;
    if (!ReadCastHeaderLine(line, progressWord, &header, &refusal)) {
      if (!refusal.empty())
        Log("Cast header refused (" + refusal + "): '" + line + "'.", CDiagnostics::LOG_ERRORS);
      continue;
    }
    // The first header of a cast number stays; a later one with the same number is logged and
    // dropped.
    if (!castHeaders.emplace(header.castNumber, header).second) {
      Log(CrtFormat("Cast header refused (cast %d came before): '%s'.", header.castNumber, line.c_str()),
                        CDiagnostics::LOG_ERRORS);
      continue;
    }
    OutputDebugString((CrtFormat("Cast Header found: # = %d, first = %d, last = %d\r\n", header.castNumber,
                                 header.firstScan, header.lastScan) +
                       header.text)
                          .c_str());
  }
  if (castHeaders.empty()) return 0;
  // The headers are ordered by cast number, not by arrival: casts received as 2, 1 still give
  // firstCast 1 and lastCast 2. lastScan is that of the highest cast number.
  firstCast = castHeaders.begin()->first;
  firstScan = castHeaders.begin()->second.firstScan;
  lastCast = castHeaders.rbegin()->first;
  lastScan = castHeaders.rbegin()->second.lastScan;
  return static_cast<int>(castHeaders.size());
}

const SCastHeader* CUploadCTD::CastHeader(int castNumber) const {
  const auto found = castHeaders.find(castNumber);
  // The pointer leads into castHeaders and holds only until the headers are cleared or parsed
  // again.
  if (found != castHeaders.end()) return &found->second;
  Log(CrtFormat("No header for cast %d.", castNumber), CDiagnostics::LOG_ERRORS);
  return nullptr;
}

std::string CUploadCTD::GetAllCastHeaders() const {
  std::string text;
  for (const auto& [number, header] : castHeaders) text += header.text;
  return text;
}

int CUploadCTD::GetUploadParameters() {
  const int option = m_pSettings ? m_pSettings->m_UploadOption : UPLOAD_SINGLE_CAST;
  selection = SUploadSelection{option, firstCast, lastCast, 2};
  bool dialog = false;
  switch (option) {
    case UPLOAD_ALL_DATA_SEPARATED_BY_CAST:
    case UPLOAD_CAST_RANGE: dialog = option == UPLOAD_CAST_RANGE; break;
    // With a single cast in memory there is nothing to choose, and the selection stays at
    // firstCast.
    case UPLOAD_SINGLE_CAST: dialog = lastCast > firstCast; break;
    case UPLOAD_ALL_DATA_SINGLE_FILE: break;
    case UPLOAD_SCAN_RANGE:
      // From here first and last are scan numbers, not cast numbers.
      selection = SUploadSelection{UPLOAD_SCAN_RANGE, firstScan, lastScan, 2};
      dialog = true;
      break;
    default: return 0;
  }
  if (dialog) {
    // Set to a value other than 1 beforehand, so that a message nobody answers counts as a
    // refusal.
    selection.result = 2;
    SendToController(WM_PTAF_UPLOAD_PARAMETERS, 0, reinterpret_cast<LPARAM>(&selection));
    if (selection.result != 1) return 0;
  }
  // File numbers follow the cast numbers chosen: casts 3 to 5 set first to 3 and last to 5. For
  // one file both are 0.
  const bool byCast = option == UPLOAD_ALL_DATA_SEPARATED_BY_CAST || option == UPLOAD_CAST_RANGE;
  fileNames.severalFiles = byCast ? 1 : 0;
  fileNames.first = byCast ? selection.first : 0;
  fileNames.last = byCast ? selection.last : 0;
  fileNames.fileKind = outputFileKind;
  return AskFileNames() ? 1 : 0;
}

int CUploadCTD::GetMooredModeParameters() {
  // The range offered is in scans and goes into one file, so the file numbers below are set to 0.
  selection = SUploadSelection{m_pSettings ? m_pSettings->m_UploadOption : UPLOAD_SINGLE_CAST, firstScan, lastScan, 2};
  SendToController(WM_PTAF_MOORED_MODE, 0, reinterpret_cast<LPARAM>(&selection));
  if (selection.result != 1) return 0;
  fileNames.severalFiles = 0;
  fileNames.first = fileNames.last = 0;
  fileNames.fileKind = outputFileKind;
  return AskFileNames() ? 1 : 0;
}

bool CUploadCTD::BeginCtdDialogue() {
  if (!SignalSampler(true)) {
    Log("Upload failed - the sampler did not answer 'ue'.", CDiagnostics::LOG_ERRORS);
    return false;
  }
  if (!m_pController->WakeUpInstrument(false)) {
    TellNotResponding();
    return false;
  }
  if (!SendCommandAndSaveReply("ds\r\n", kStatusIdleMs)) {
    Log("Upload failed - no response to DS command", CDiagnostics::LOG_ERRORS);
    return false;
  }
  // The status is taken over before "DH" is sent, whose reply ParseCastHeaders then reads from the
  // same queue. A short status counts as a failed one.
  if (CopyStatusLines() < kLeastStatusLines) {
    Log("Upload failed - failed to parse DS reply", CDiagnostics::LOG_ERRORS);
    return false;
  }
  if (!SendCommandAndSaveReply("DH\r\n", kHeadersIdleMs)) {
    Log("Upload failed - no response to DH command", CDiagnostics::LOG_ERRORS);
    return false;
  }
  if (!ParseCastHeaders()) {
    Log("Upload failed - failed to parse cast headers", CDiagnostics::LOG_ERRORS);
    return false;
  }
  return true;
}

void CUploadCTD::EndSamplerSignal() {
  // The upload's outcome is not changed by a missing answer; the user is told in an end note
  // instead.
  if (SignalSampler(false)) return;
  AddEndNote("The " + GetDeviceName(ConfigurationType(), kTargetFiringController) +
             " did not answer 'ud'. Check it before the next deployment.");
}

// The scan length is written only on success, and the user has been shown a message whenever 0
// comes back.
int CUploadCTD::TakeConfigurationFile(int* scanLength) {
  const std::unique_ptr<CCTD> configuration = ReadInstrumentConfiguration();
  if (!configuration) {
    ShowMessage("Please select a con or xmlcon file and try again!", kStopIcon);
    return 0;
  }
  if (!TakeSerialNumbers(*configuration)) {
    ShowMessage(
        "Please enter primary temperature and conductivity serial numbers in the .con or .xmlcon file and try again.",
        kStopIcon);
    return 0;
  }
  *scanLength = configuration->GetScanLen();
  return 1;
}

std::unique_ptr<CCTD> CUploadCTD::ReadInstrumentConfiguration() const {
  const std::string path = m_pSettings ? m_pSettings->m_XMLConPath : std::string();
  std::error_code code;
  // With the error code passed in, a path that cannot be examined counts as no file instead of
  // throwing.
  if (path.empty() || !std::filesystem::is_regular_file(path, code)) return nullptr;
  CConfigCTD holder;
  if (!holder.SelectConFile(path.c_str()) || !holder.GetCTD()) return nullptr;
  // The holder ends with this method, so the caller receives a copy of its own.
  return std::unique_ptr<CCTD>(holder.GetCTD()->Clone());
}

bool CUploadCTD::TakeSerialNumbers(const CCTD& configuration) {
  std::string numbers[2];
  for (int sensor = 0; sensor < 2; ++sensor)
    if (const CSensor* s = sensor < configuration.GetSensorCount() ? configuration.GetSensor(sensor) : nullptr)
      numbers[sensor] = s->GetSerialNum();
  // A missing sensor leaves its number empty and is refused like a blank one. serialNumberLines
  // then keeps its former value.
  if (numbers[0].empty() || numbers[1].empty()) return false;
  serialNumberLines = "* Temperature SN = " + numbers[0] + "\r\n* Conductivity SN = " + numbers[1] + "\r\n";
  return true;
}

bool CUploadCTD::SignalSampler(bool starting) {
  CAlgorithm* controller = m_pController;
  const char* command = starting ? "ue\r\n" : "ud\r\n";
  // Target and line settings are set before Reopen, so that the port opens with those of the
  // sampler.
  controller->SetTarget(kTargetFiringController);
  controller->SetLine(kSamplerBaud, kSamplerDataBits, kSamplerParity, 1);
  controller->Reopen(0);
  controller->WakeUpInstrument(false);
  // Awaited on the prompt alone, not on the cancel: "ud" goes out after a
  // cancel too, so that the sampler is never left waiting.
  const bool answered = controller->SendCommandAndWaitForPrompt(command, kSamplerAnswerSeconds) != 0;
  // A missing answer is logged but does not return yet, because the line still has to go back to
  // the CTD. The format prints just the command's two letters, without its line end.
  if (!answered)
    Log(CrtFormat("The %s did not answer '%.2s'.",
                                GetDeviceName(ConfigurationType(), kTargetFiringController).c_str(), command),
                      CDiagnostics::LOG_ERRORS);
  const CSettings* s = m_pSettings.get();
  controller->SetTarget(kTargetCtd);
  controller->SetLine(s ? s->m_BaudRate : 9600, s ? s->m_DataBits : 8, s ? static_cast<char>(s->m_Parity) : 'N', 0);
  controller->Reopen(0);
  // After "ue" the upload wakes the CTD itself before its first command; after "ud" nothing else
  // would follow, so it is done here.
  if (!starting) controller->WakeUpInstrument(false);
  return answered;
}

}  // namespace ptaf
