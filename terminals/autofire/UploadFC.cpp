/*
 * Saves a sampler's firing records to one file, then checks them. RunUpload wakes the instrument,
 * takes its status and asks for the file name. WriteFireLog writes the header rows, fetches the
 * log between the "ue" and "ud" signals and finishes the file. WarnOfFindings reads that file back
 * and hands its text to CheckFireLog, which works from its arguments alone. The status has to come
 * first, because statusLines is one of the header rows.
 */
#include "terminals/autofire/UploadFC.h"

#include <map>

#include "libs/bottlelog/FireLogRecord.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/Messages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;
using tw::os::CrtFormat;

namespace {

constexpr DWORD kStatusIdleMs = 7000;
constexpr DWORD kLogIdleMs = 3000;
constexpr int kModuleSeconds = 3;
// The log's length is not known before it arrives, so the progress window is given this fixed
// total.
constexpr int kNominalTotal = 3000;
constexpr int kLeastStatusLines = 50;

void Log(const std::string& text, int level) { CDiagnostics::Log(text.c_str(), level); }

}  // namespace

// With 4 programmed bottles and records for positions 1, 2 and 2, the findings are "3 of 4
// programmed bottles" and two records for position 2. An empty result means nothing was found.
std::vector<std::string> CheckFireLog(const std::string& fileText, int programmedBottles, int positions,
                                      const std::string& sampler) {
  // The records follow the header's "*END*" line, each with its stored
  // scans, up to the module's prompt.
  std::size_t at = fileText.find("*END*\r\n");
  // Steps over the seven characters of the mark. A text without it yields no records at all.
  at = at == std::string::npos ? fileText.size() : at + 7;
  int records = 0;
  std::map<int, int> fired;
  std::vector<int> beyond;
  while (at < fileText.size()) {
    std::size_t end = fileText.find('\n', at);
    if (end == std::string::npos) end = fileText.size();
    std::string line = fileText.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line == "A>" || line == "A") break;
    const TWBottleLog::SFireLogRecord r = TWBottleLog::ParseFireLogRecord(line.c_str());
    // Lines with fewer than eight fields, such as the stored scans, are not firing records.
    if (r.fields < 8) continue;
    ++records;
    // Tested at a position's first record, so a position out of range is reported once however
    // often it fired.
    if (++fired[r.position] == 1 && (r.position < 1 || r.position > positions)) beyond.push_back(r.position);
  }
  std::vector<std::string> findings;
  if (records < programmedBottles)
    findings.push_back(CrtFormat("%d of %d programmed bottles have a firing record.", records, programmedBottles));
  for (const auto& [position, count] : fired)
    if (count > 1) findings.push_back(CrtFormat("Bottle position %d has %d firing records.", position, count));
  for (int position : beyond)
    findings.push_back(CrtFormat("Bottle position %d is beyond the %d positions of the %s.", position, positions,
                                 sampler.c_str()));
  return findings;
}

bool CUploadFC::SignalModule(const char* command) {
  // With m_bSipper set no signal is sent, and the step counts as done.
  if (m_bSipper) return true;
  return m_pController->SendCommandAndWaitForPrompt(command, kModuleSeconds) != 0;
}

EUploadOutcome CUploadFC::RunUpload() {
  if (!m_pController->WakeUpInstrument(false)) {
    SendToController(WM_PTAF_NOT_RESPONDING);
    return kUploadFailed;
  }
  if (!SendCommandAndSaveReply("ds\r\n", kStatusIdleMs)) {
    Log("Upload failed - no response to DS command", CDiagnostics::LOG_ERRORS);
    return kUploadFailed;
  }
  if (CopyStatusLines() < kLeastStatusLines) {
    Log("Upload failed - failed to parse DS reply", CDiagnostics::LOG_ERRORS);
    return kUploadFailed;
  }
  fileNames.severalFiles = 0;
  fileNames.first = fileNames.last = 0;
  fileNames.fileKind = kUploadAfmFile;
  if (!AskFileNames()) return kUploadCancelled;
  m_pController->SetShowReceivedCharacters(false);
  const EUploadOutcome outcome = WriteFireLog();
  if (outcome != kUploadSucceeded) Log("Upload failed or was cancelled.", CDiagnostics::LOG_INFORMATION);
  return outcome;
}

EUploadOutcome CUploadFC::WriteFireLog() {
  const std::string path = fileNames.GetPath();
  std::string header;
  // Asked before the output is opened, so a cancel here leaves no partial file behind.
  if (!GetUserHeader(m_pSettings ? m_pSettings->m_HeaderOptionFM : 2, header)) return kUploadCancelled;
  if (!OpenOutput(dataFile, path)) return kUploadFailed;
  const std::string rows[] = {
      DataFileTitle(ConfigurationType()),
      "* FileName = " + path + "\r\n",
      std::string("* Software Version PortalkAF ") + kUploadSoftwareVersion + "\r\n",
      serialNumberLines,
      UploadTimeLine(tw::os::CurrentTime()) + "\r\n",
      header,
      statusLines,
      "*END*\r\n",
  };
  // "*END*" has to be the last row: CheckFireLog starts reading records right after it.
  for (const std::string& row : rows)
    if (!WriteText(dataFile, row)) return kUploadFailed;
  // Woken again, as the questions about file and header lie between the status reply and this
  // point.
  if (!m_pController->WakeUpInstrument(false)) return kUploadFailed;
  Log("Uploading data to '" + path + "'.", CDiagnostics::LOG_INFORMATION);
  AddRecentUpload(path);
  AnnounceFile(kNominalTotal, UploadFileNameOf(path));
  // "dd" is sent only when the module has answered "ue".
  const bool whole = SignalModule("ue\r\n") && SendCommandAndSaveReply("dd\r\n", kLogIdleMs);
  std::string log;
  // The queue is emptied and the progress hidden before the result is tested, so a failure leaves
  // neither behind.
  for (char c; m_ReplyQueue.GetBinary(c);) log += c;
  HideProgress();
  // The reply without its first two characters, as it came.
  if (!whole || !WriteText(dataFile, log.size() > 2 ? log.substr(2) : std::string())) return kUploadFailed;
  // The file is finished only after the module has answered "ud".
  if (!SignalModule("ud\r\n") || !FinishOutput(dataFile)) return kUploadFailed;
  Log("Upload succeeded.", CDiagnostics::LOG_INFORMATION);
  // Comes after FinishOutput because it reads the file by its final path. Findings do not change
  // the outcome: the upload has succeeded.
  WarnOfFindings(path);
  return kUploadSucceeded;
}

void CUploadFC::WarnOfFindings(const std::string& path) {
  const std::optional<std::string> text = tw::os::ReadWholeFile(path);
  // A file that cannot be read back is left unchecked, without a note.
  if (!text) return;
  const int type = ConfigurationType();
  // Without settings the programmed count is 0, so no shortage can be reported; repeated and
  // out-of-range positions still are.
  const std::vector<std::string> findings =
      CheckFireLog(*text, m_pSettings ? m_pSettings->m_NumberOfBottles : 0, ConfigurationTypeOf(type).maxBottles,
                   GetDeviceName(type, kTargetFiringController));
  if (findings.empty()) return;
  std::string note = "Check the fire log before the bottles are drawn:";
  // Each finding gets its own log line, while the user reads them all in one note.
  for (const std::string& finding : findings) {
    note += "\n" + finding;
    Log("Fire log '" + path + "': " + finding, CDiagnostics::LOG_WARNINGS);
  }
  AddEndNote(note);
}

}  // namespace ptaf
