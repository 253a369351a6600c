/*
 * Runs one upload from waking the instrument to the converted file. RunUpload reads the memory
 * status and cast headers, asks the user what to fetch, stores the instrument state once, and
 * passes the choice to UploadSelection, which turns casts or scans into byte ranges. Each range
 * goes through UploadDataRange, WriteInstrumentData and UploadBlocks to UploadBlock. GetProgress
 * reads fields that the upload changes under progressLock, while received characters are counted
 * atomically. Elements found in m_parser last only until the next request, so they are used before
 * another command is sent.
 */
#include "terminals/autofire/UploadV2.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "terminal/conversion/Convert.h"
#include "terminal/conversion/ConvertOxbowPlus.h"
#include "terminal/link/TempFolder.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/ReplyValues.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;
using tw::os::CrtFormat;

namespace {

constexpr const char* kWriter = "OXPlusV2_RS232";
constexpr const char* kProgram = "PortalkAF";
// The full scale announced for the progress of the state replies. GetProgress reports the reply
// queue's length against it, so it affects the display and not what is read.
constexpr int kStateTotal = 6832;
// Both limits count all tries, the first one included.
constexpr int kCastHeaderTries = 3;
constexpr int kStateTries = 2;

void Log(const std::string& text, int level) { CDiagnostics::Log(text.c_str(), level); }

// Shortens a command for log messages: "GetHD\r\n" becomes "GetHD". Without a '\r', find gives
// npos and substr returns the whole text.
std::string WithoutLineEnd(const std::string& command) { return command.substr(0, command.find('\r')); }

// A decimal value of the memory summary: 0 when it cannot be read.
long long SummaryValue(const TWTerminal::CXMLElement* summary, const char* name, bool required) {
  // `required` decides only whether a missing value is logged; the result is 0 either way.
  const std::optional<std::string> text = ChildText(summary, name, 31);
  if (!text) {
    if (required) Log(CrtFormat("Upload - failed to parse %s in <MemorySummary>.", name), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // A negative number becomes 0. Digits too large for the type make strtoll return its maximum,
  // which the range check in ReadStatus then refuses.
  return std::max(0LL, std::strtoll(text->c_str(), nullptr, 10));
}

struct SStateRequest {
  const char* command;
  const char* element;
};
// The order here is the order of the elements inside <InstrumentState>. Each element name must be
// the root tag of its command's reply, since Request looks it up in the parser by that name.
constexpr SStateRequest kStateRequests[] = {
    {"GetHD\r\n", "HardwareData"},
    {"GetSD\r\n", "StatusData"},
    {"GetCD\r\n", "ConfigurationData"},
    {"GetCC\r\n", "CalibrationCoefficients"},
};

// A short write counts as a failure even when Write itself reports success.
int WriteRaw(TWTerminal::CPortalkArchive& archive, const std::string& text) {
  DWORD written = 0;
  return archive.Write(text.data(), static_cast<DWORD>(text.size()), &written) && written == text.size() ? 1 : 0;
}

}  // namespace

CUploadV2::CUploadV2(const CSettings* settings) : CUploadCTD(settings) { outputFileKind = kUploadXmlFile; }

CUploadV2::~CUploadV2() {
  // The thread must end here and not in the base destructor: by then m_parser and m_params, which
  // the thread and the reply processor use, would already be destroyed. The processor goes next,
  // while the parser it was given still exists.
  WaitForThread();
  replyProcessor.reset();
  RemoveStateFile();
}

// The wait shrinks as the line gets faster: 9600 baud gives 13 + 20 = 33 ms, 1200 baud gives 108 +
// 20 = 128 ms. The max keeps a rate of 0 from dividing by zero.
DWORD CUploadV2::CommandPauseMs(int baud) { return static_cast<DWORD>(130000 / std::max(baud, 1) + 20); }

// The processor parses replies into m_parser, where the other methods look for their elements.
// They use replyProcessor without a null check, so this must succeed before RunUpload starts.
int CUploadV2::InitializeUpload() {
  replyProcessor = CreateUploadReplyProcessor(m_pController, &m_parser, &m_params);
  return replyProcessor ? 1 : 0;
}

int CUploadV2::GetProgress() {
  std::lock_guard<std::mutex> hold(progressLock);
  long long progress = m_bCountTheQueue ? m_ReplyQueue.QueueSize() : m_nBytesDone;
  // Received characters include the tags around the data, so the estimate is capped at the block's
  // size. In hex, 500 characters of a 1000-byte block count as 250 bytes; 2100 characters would
  // give 1050 and are cut to 1000.
  if (m_bBlockInProgress) progress += std::min<long long>(m_nBlockChars.load() / m_nCharsPerByte, m_nBlockCount);
  return static_cast<int>(std::min<long long>(progress, 0x7FFFFFFF));
}

// Characters outside a block are counted too. That does no harm, because UploadBlock resets the
// count and GetProgress ignores it while no block is in progress.
void CUploadV2::OnRxChar(char c) {
  CUploadCTD::OnRxChar(c);
  ++m_nBlockChars;
}

void CUploadV2::SendEscape() { m_pController->SendString("\x1b\r\n", 20); }

// Called at the end of every RunUpload and again by the destructor; the empty path makes the
// second call do nothing. The stop-signal hold is released only after the deletion, so the file is
// never left without a remover in between.
void CUploadV2::RemoveStateFile() {
  if (m_strStatePath.empty()) return;
  ::DeleteFile(m_strStatePath.c_str());
  m_stateRemoval.Release();
  m_strStatePath.clear();
}

TWTerminal::CXMLElement* CUploadV2::Request(const std::string& command, const char* name,
                                            CXMLSmartNodeForUpload* capture) {
  Sleep(CommandPauseMs(m_pController->BaudRate()));
  // The closing bracket is left off because the tag may carry attributes, as StatusData does with
  // DeviceType.
  const std::string target = std::string("<") + name;
  // Null means either that the command failed or that the element is missing. The caller in
  // WriteInstrumentState treats both the same and tries again.
  if (!replyProcessor->SendCommandEx(capture, command.c_str(), target.c_str(), name, false)) return nullptr;
  TWTerminal::CXMLElement* element = m_parser.GetChildByName(name);
  // An element that is there but did not end the reply still counts: the
  // callers tell a missing one by its own message.
  return element;
}

EUploadOutcome CUploadV2::RunUpload() {
  SignalSampler(true);
  Sleep(1000);
  m_pController->WakeUpInstrument(false);
  Sleep(1000);
  // The results of the first two wake-ups are ignored; the third one decides. If it fails, an
  // escape and one more attempt follow before the upload gives up.
  m_pController->WakeUpInstrument(false);
  m_strDeviceType.clear();
  int done = 0;
  // Stays true until the parameter dialog is declined, so that a failure before the question ends
  // as kUploadFailed and not as kUploadCancelled.
  bool asked = true;
  if (!m_pController->WakeUpInstrument(false)) {
    Sleep(500);
    SendEscape();
    Sleep(500);
    if (!m_pController->WakeUpInstrument(false)) {
      Log("Upload failed - the instrument does not answer.", CDiagnostics::LOG_ERRORS);
      goto end;
    }
  }
  if (m_bCancelled || !ReadStatus() || m_bCancelled) goto end;
  // This also catches a status reply that could not be parsed: ReadStatus returns 1 for it but
  // leaves all counts at 0.
  if (m_nBytes == 0) {
    Log("Upload failed - bytes = 0.", CDiagnostics::LOG_ERRORS);
    goto end;
  }
  // The full scan and cast ranges are set before the user is asked, so the limits come from what
  // the instrument reported.
  firstScan = 1;
  lastScan = m_nSamples;
  firstCast = 1;
  lastCast = m_nProfiles;
  Sleep(CommandPauseMs(m_pController->BaudRate()));
  if (!ReadCastHeaders()) goto end;
  {
    // The braces around this constant are needed: C++ does not allow the earlier gotos to jump
    // forward into the scope of an initialized variable. Without settings a single cast is
    // assumed.
    const int option = m_pSettings ? m_pSettings->m_UploadOption : UPLOAD_SINGLE_CAST;
    // The moored-mode question applies only to choices made by cast. Whole memory in one file and
    // scan ranges use the ordinary question even when the headers are moored.
    asked = mooredHeaders && option != UPLOAD_ALL_DATA_SINGLE_FILE && option != UPLOAD_SCAN_RANGE
                ? GetMooredModeParameters() != 0
                : GetUploadParameters() != 0;
  }
  if (!asked) goto end;
  m_pController->SetShowReceivedCharacters(false);
  m_pController->WakeUpInstrument(false);
  {
    std::lock_guard<std::mutex> hold(progressLock);
    m_nBytesDone = 0;
    m_bBlockInProgress = false;
    // While the state is read there is no byte range to measure, so GetProgress switches to the
    // queue's length. The switch is undone below, before the first data range starts.
    m_bCountTheQueue = true;
  }
  m_ReplyQueue.Cleanup();
  m_bCapture = true;
  AnnounceFile(kStateTotal, "Writing the instrument state...");
  done = WriteInstrumentState();
  HideProgress();
  m_ReplyQueue.Cleanup();
  m_bCapture = false;
  {
    std::lock_guard<std::mutex> hold(progressLock);
    m_bCountTheQueue = false;
  }
  // The selection runs only once the state file is complete, because every data file begins with a
  // copy of it.
  if (done && !m_bCancelled) done = UploadSelection();
end:
  // Every path ends here, so the cleanup must also work when nothing was created. The state file
  // is deleted only now because all files of a multi-cast upload read it.
  RemoveStateFile();
  m_pController->SetShowReceivedCharacters(true);
  EndSamplerSignal();
  DeleteCastHeaders();
  if (!asked) return kUploadCancelled;
  // A cancel after the question was answered gives kUploadFailed; kUploadCancelled is returned
  // only when the question itself was declined.
  return done && !m_bCancelled ? kUploadSucceeded : kUploadFailed;
}

// Returns 0 when the command fails or a value is out of range. A reply that arrived but lacks its
// parts returns 1 with m_nBytes at 0, and RunUpload stops on that.
int CUploadV2::ReadStatus() {
  Sleep(CommandPauseMs(m_pController->BaudRate()));
  if (!replyProcessor->SendCommandEx(nullptr, "GetSD\r\n", "<StatusData", "StatusData", false)) {
    Log("SendCommandEx failed for GetSD.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // Cleared before parsing so that counts from an earlier upload cannot survive an incomplete
  // reply.
  m_nBytes = m_nSamples = m_nProfiles = m_nSampleLength = 0;
  TWTerminal::CXMLElement* status = m_parser.GetChildByName("StatusData");
  if (!status) {
    Log("Upload - failed to parse GetSD reply.", CDiagnostics::LOG_ERRORS);
    return 1;
  }
  if (status->GetNumberOfChildren() == 0) {
    Log("GetSD reply is missing information.", CDiagnostics::LOG_ERRORS);
    return 1;
  }
  for (int i = 0; i < status->GetNumberOfAttributes(); ++i) {
    const TWTerminal::CXMLAttribute* attribute = status->GetAttribute(i);
    if (std::string(attribute->GetName().GetString()) == "DeviceType")
      m_strDeviceType = std::string(attribute->GetValue().GetString()).substr(0, 63);
  }
  if (!m_strDeviceType.empty())
    m_nConversionFamily = TWTerminal::CConvert::GetConvertType(m_strDeviceType.c_str(), 1);
  TWTerminal::CXMLElement* summary = status->GetChildByName("MemorySummary");
  if (!summary) {
    Log("Upload - failed to parse <MemorySummary> in <StatusData>.", CDiagnostics::LOG_ERRORS);
    return 1;
  }
  m_nBytes = SummaryValue(summary, "Bytes", true);
  // The counts the instrument gives name casts and scans: beyond the limits
  // of a cast header they are refused, never used to size anything.
  const long long samples = SummaryValue(summary, "Samples", true);
  // SampleLength and Profiles may be absent without a log entry; they then count as 0.
  const long long length = SummaryValue(summary, "SampleLength", false);
  const long long profiles = SummaryValue(summary, "Profiles", false);
  // The check is made on the long long values, before they are narrowed to int below.
  if (samples > kMaxScanNumber || profiles > kMaxCastNumber || length > 0x7FFF || m_nBytes > 0x7FFFFFFF) {
    Log(CrtFormat("Upload failed - the memory summary is out of range (%lld bytes, %lld samples of %lld bytes, "
                  "%lld profiles).",
                  m_nBytes, samples, length, profiles),
        CDiagnostics::LOG_ERRORS);
    // The byte count was stored before the check, so it is cleared again here.
    m_nBytes = 0;
    return 0;
  }
  m_nSamples = static_cast<int>(samples);
  m_nSampleLength = static_cast<int>(length);
  m_nProfiles = static_cast<int>(profiles);
  return 1;
}

int CUploadV2::ReadCastHeaders() {
  for (int attempt = 1; attempt <= kCastHeaderTries; ++attempt) {
    if (!SendCommandAndSaveReply("DH\r\n", 4000)) {
      Log("Upload failed to get response to DH command - may retry.", CDiagnostics::LOG_WARNINGS);
    } else if (ParseCastHeaders() == 0) {
      Log("Upload failed to parse cast headers - may retry.", CDiagnostics::LOG_WARNINGS);
    } else {
      return 1;
    }
    if (m_bCancelled) return 0;
    // After a failed try the escape and the pause come before the next DH. They are skipped after
    // the last try, as no request follows.
    if (attempt < kCastHeaderTries) {
      SendEscape();
      Sleep(2000);
    }
  }
  return 0;
}

int CUploadV2::WriteInstrumentState() {
  const char* folder = TWTerminal::GetTempFolder();
  if (!folder) {
    Log("GetTempPath failed in CUploadV2::WriteInstrumentState()", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // A file of this upload alone, in the terminals' own folder.
  const std::optional<std::string> path = tw::os::CreateTempFile(folder, "HDR");
  if (!path) {
    CDiagnostics::LogError("GetTempFileName failed in CUploadV2::WriteInstrumentState", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // The path is recorded before anything else can fail, so each early return below leaves the file
  // to RemoveStateFile at the end of RunUpload.
  m_strStatePath = *path;
  m_stateRemoval.Hold(m_strStatePath);
  TWTerminal::CPortalkArchive archive;
  DWORD error = 0;
  // The size passed includes the terminating null, hence the + 1.
  if (!archive.SetFullPath(path->c_str(), static_cast<int>(path->size() + 1)) || !archive.CreateInitial(&error)) {
    CDiagnostics::LogError("CUploadV2::ThreadFunction - failed to initialize the data file.", error,
                           CDiagnostics::LOG_ERRORS);
    return 0;
  }
  if (!WriteRaw(archive, "<InstrumentState>\r\n")) {
    Log("WriteOpenTag failed.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  for (const SStateRequest& request : kStateRequests) {
    TWTerminal::CXMLElement* element = nullptr;
    for (int attempt = 0; attempt < kStateTries && !element && !m_bCancelled; ++attempt) {
      element = Request(request.command, request.element);
      // An element that arrived as the user cancelled is dropped, which ends the function through
      // the failure below.
      if (m_bCancelled) element = nullptr;
    }
    const std::string name = WithoutLineEnd(request.command);
    if (!element) {
      Log("Upload failed - parsing " + name + ".", CDiagnostics::LOG_ERRORS);
      return 0;
    }
    if (!element->WriteXML(archive) || !WriteRaw(archive, "\r\n")) {
      CDiagnostics::LogError(("Failed to write " + name + " to the archive.").c_str(), GetLastError(),
                             CDiagnostics::LOG_ERRORS);
      return 0;
    }
  }
  if (!WriteEventCounters(archive)) {
    Log("WriteEventCounters() failed.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // Close is part of success: WriteInstrumentData later reads this file back by its path, so its
  // contents must have been written out.
  if (!WriteRaw(archive, "</InstrumentState>\r\n") || !archive.Close()) {
    CDiagnostics::LogError("CUploadV2::WriteClosingTag failed.", GetLastError(), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return 1;
}

// Accepts two forms of reply: an EventCounters element, or an EventSummary that an EventList may
// follow. The list is optional, so a summary alone is enough.
int CUploadV2::WriteEventCounters(TWTerminal::CPortalkArchive& archive) {
  for (int attempt = 0; attempt < kStateTries; ++attempt) {
    Sleep(CommandPauseMs(m_pController->BaudRate()));
    if (!replyProcessor->SendCommandEx(nullptr, "GetEC\r\n", "<EventCounters", "EventCounters", false)) continue;
    if (TWTerminal::CXMLElement* counters = m_parser.GetChildByName("EventCounters"))
      if (counters->WriteXML(archive)) return 1;
    TWTerminal::CXMLElement* summary = m_parser.GetChildByName("EventSummary");
    if (summary && summary->WriteXML(archive)) {
      if (TWTerminal::CXMLElement* list = m_parser.GetChildByName("EventList")) list->WriteXML(archive);
      return 1;
    }
  }
  return 0;
}

int CUploadV2::UploadSelection() {
  const std::string path = fileNames.GetPath();
  switch (selection.option) {
    case UPLOAD_ALL_DATA_SEPARATED_BY_CAST:
    case UPLOAD_CAST_RANGE: {
      const bool all = selection.option == UPLOAD_ALL_DATA_SEPARATED_BY_CAST;
      // Casts are numbered from 1, and both ends are included: 3 casts give files for 1, 2 and 3.
      // The first failure stops the loop, and files finished before it stay.
      const int first = all ? 1 : selection.first;
      const int last = all ? m_nProfiles : selection.last;
      for (int cast = first; cast <= last; ++cast) {
        if (m_bCancelled) return 0;
        if (!UploadProfile(cast, fileNames.GetNumberedXmlPath(cast))) {
          Log(CrtFormat("Upload failed for cast %d.\n", cast), CDiagnostics::LOG_ERRORS);
          return 0;
        }
      }
      return 1;
    }
    case UPLOAD_SINGLE_CAST:
      if (!UploadProfile(selection.first, path)) {
        Log(CrtFormat("Upload failed for cast %d.\n", selection.first), CDiagnostics::LOG_ERRORS);
        return 0;
      }
      return 1;
    // Cast number 0 stands for "no single cast": it makes WriteInstrumentData ask for all cast
    // headers.
    case UPLOAD_ALL_DATA_SINGLE_FILE: return UploadDataRange(0, m_nBytes, path, 0) ? 1 : 0;
    case UPLOAD_SCAN_RANGE:
      if (!UploadScanRange(path)) {
        Log("Upload failed for scan number range.", CDiagnostics::LOG_ERRORS);
        return 0;
      }
      return 1;
    default: return 1;
  }
}

int CUploadV2::UploadProfile(int cast, const std::string& path) {
  Sleep(CommandPauseMs(m_pController->BaudRate()));
  if (!replyProcessor->SendCommandEx(nullptr, CrtFormat("GetProfileAddr:%d\r\n", cast).c_str(), "<ProfileAddr",
                                     "ProfileAddr", false)) {
    Log("UploadProfile - failed to send the GetProfileAddr command.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  TWTerminal::CXMLElement* profile = m_parser.GetChildByName("ProfileAddr");
  if (!profile || profile->GetNumberOfChildren() == 0) {
    Log("Can't upload the profile.  ProfileAddr node is missing or invalid.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  const std::optional<std::string> address = ChildText(profile, "Addr", 50);
  const long long start = address ? std::strtoll(address->c_str(), nullptr, 10) : 0;
  // Only cast 1 may start at address 0. For a later cast, 0 means that the address was missing or
  // unreadable, since strtoll returns 0 for text without digits. Cast 1 at 0 is accepted, cast 2
  // at 0 is refused.
  if (!address || address->empty() || (start <= 0 && cast != 1) || start < 0) {
    Log("Failed to get starting address of profile.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  const std::optional<std::string> length = ChildText(profile, "Len", 50);
  const long long count = length ? std::strtoll(length->c_str(), nullptr, 10) : 0;
  if (count <= 0) {
    Log("Failed to get profile length.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return UploadDataRange(start, count, path, cast) ? 1 : 0;
}

int CUploadV2::UploadScanRange(const std::string& path) {
  const int first = std::max(selection.first, 1);
  // Widened before the subtraction so that the arithmetic is not done in int.
  const long long scans = static_cast<long long>(selection.last) - first + 1;
  if (scans < 1) {
    Log("Software failure: number of scans to upload < 1.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // Scans count from 1 and addresses from 0. With 10-byte samples, scans 101 to 200 start at 100 *
  // 10 = 1000 and take 100 * 10 = 1000 bytes.
  return UploadDataRange(static_cast<long long>(first - 1) * m_nSampleLength, scans * m_nSampleLength, path, 0);
}

int CUploadV2::UploadDataRange(long long start, long long count, const std::string& path, int cast) {
  Log(CrtFormat("Uploading data to %s.", path.c_str()), CDiagnostics::LOG_INFORMATION);
  AddRecentUpload(path);
  {
    // Both fields are reset under one lock before the new total is announced, so a poll cannot
    // measure the last file's bytes against this file's size.
    std::lock_guard<std::mutex> hold(progressLock);
    m_nBytesDone = 0;
    m_bBlockInProgress = false;
  }
  AnnounceFile(static_cast<int>(std::min<long long>(count, 0x7FFFFFFF)), UploadFileNameOf(path));
  const int result = WriteInstrumentData(start, count, path, cast);
  if (result) Log("Upload succeeded.", CDiagnostics::LOG_INFORMATION);
  HideProgress();
  return result;
}

// Writes the parts in their fixed order: instrument state, cast header, optional user header, raw
// data. The file must be finished before Convert, which opens it by its final path.
int CUploadV2::WriteInstrumentData(long long start, long long count, const std::string& path, int cast) {
  TWTerminal::CUploadDataFile file;
  if (!file.Create(path, kWriter, kProgram, kUploadSoftwareVersion, kUploadBuildDate)) {
    Log("CUploadV2::ThreadFunction - failed to initialize the data file. " + file.GetFailure(),
        CDiagnostics::LOG_ERRORS);
    AddEndNote(file.GetFailure());
    return 0;
  }
  // From here a failure leaves the partial file, which the log names.
  const auto cut = [&](const std::string& why) {
    file.Abandon();
    if (!why.empty()) Log(why, CDiagnostics::LOG_ERRORS);
    // A file that could not grow (a full disk) is told with the file and why.
    if (file.WriteFailed()) AddEndNote(file.GetFailure());
    Log("The upload to '" + path + "' did not end well; what was uploaded is in '" + file.GetPartialPath() + "'.",
        CDiagnostics::LOG_ERRORS);
    return 0;
  };
  if (m_bCancelled) return cut("");
  const std::optional<std::string> state = tw::os::ReadWholeFile(m_strStatePath);
  if (!state || !file.WriteText(*state)) return cut("Failed to copy <InstrumentState> to the archive. " + file.GetFailure());
  // The header runs to its own prompt: the reply before may end late.
  const std::string headerCommand = cast != 0 ? CrtFormat("DH%d,%d\r\n", cast, cast) : std::string("DH\r\n");
  if (!SendCommandAndSaveReply(headerCommand.c_str(), 4000, kDefaultCommandLimitMs, true))
    return cut(cast != 0 ? "Upload failed to get cast header." : "Upload failed to get cast headers.");
  // The answer is taken as a string before the queue is emptied for the next command.
  const std::string castHeader = AnswerText();
  m_ReplyQueue.Cleanup();
  if (!file.WriteCastHeader(castHeader)) return cut("Write failed. " + file.GetFailure());
  const int headerOption = m_pSettings ? m_pSettings->m_HeaderOptionCTD : 2;
  std::string header;
  if (!GetUserHeader(headerOption, header)) {
    // Declining the header counts as a cancel, so the remaining casts of a multi-cast upload are
    // not attempted either.
    m_bCancelled = true;
    return cut("");
  }
  // The instrument may have fallen asleep while the user typed.
  if (headerOption == 0 && !m_pController->WakeUpInstrument(false)) return cut("Upload failed - the instrument does not answer.");
  if (!header.empty() && !file.WriteUserHeaderInsert(header))
    return cut("Failed to write header information. " + file.GetFailure());
  const int format = m_pSettings ? m_pSettings->m_UploadFormat : 0;
  if (!file.BeginRawData()) return cut("Write failed. " + file.GetFailure());
  // The instrument is told the format that UploadBlock picks its capture node by: 0 is hex, any
  // other value binary. Both must come from the same setting, or the data would be decoded the
  // wrong way.
  if (!SendCommandAndSaveReply(CrtFormat("SetUploadType=%d\r\n", format).c_str(), 2000)) return cut("");
  m_ReplyQueue.Cleanup();
  if (!UploadBlocks(file, start, count) || m_bCancelled) return cut("");
  if (!file.Finish()) {
    Log("Upload failed - " + file.GetFailure(), CDiagnostics::LOG_ERRORS);
    AddEndNote(file.GetFailure());
    return 0;
  }
  return Convert(path, cast);
}

// Fetches the range in order; `done` and `address` move only after an accepted block, so the file
// has no gaps. With 1000 bytes and a block size of 400 the requests are 400, 400 and 200.
int CUploadV2::UploadBlocks(TWTerminal::CUploadDataFile& file, long long start, long long count) {
  long long blockSize = m_pSettings ? m_pSettings->m_UploadBlockSize : 0;
  long long done = 0;
  long long address = start;
  int retries = 0;
  const int format = m_pSettings ? m_pSettings->m_UploadFormat : 0;
  while (done < count && blockSize > 0 && !m_bCancelled) {
    if (done + blockSize > count) blockSize = count - done;
    const int result = UploadBlock(file, address, static_cast<int>(blockSize), format);
    if (result == kBlockAccepted) {
      done += blockSize;
      address += blockSize;
      retries = 0;
      continue;
    }
    // Fatal results (no memory, a command that could not be sent, a failed write) would not
    // improve with a smaller block, so they are not retried.
    if (result == kBlockFatal) return 0;
    // The counter is reset only by an accepted block, so after the first halving each size gets
    // one try. A block of 256 that keeps failing is asked three times, then once each at 128, 64
    // and 32, and 16 ends the upload.
    if (retries++ < 2) {
      Log("uploadData failed - trying again, same block size.", CDiagnostics::LOG_INFORMATION);
      continue;
    }
    // The smaller size is kept for the blocks that follow; it does not grow back after a success.
    blockSize /= 2;
    if (blockSize < kMinimumUploadBlockSize) {
      Log(CrtFormat("Upload failed - too many retries - block size is less than minimum of %d.",
                    kMinimumUploadBlockSize),
          CDiagnostics::LOG_ERRORS);
      return 0;
    }
    Sleep(100);
  }
  return m_bCancelled ? 0 : 1;
}

// Adding the bytes and ending the block happen under one lock. Otherwise a poll in between could
// count the block twice or not at all.
int CUploadV2::EndBlock(int result) {
  std::lock_guard<std::mutex> hold(progressLock);
  if (result == kBlockAccepted) m_nBytesDone += m_nBlockCount;
  m_bBlockInProgress = false;
  return result;
}

int CUploadV2::UploadBlock(TWTerminal::CUploadDataFile& file, long long address, int count, int format) {
  // The node goes to the reply's Data tag, which owns it until the Data
  // element takes it; either frees it with the next request.
  CXMLSmartNodeForUpload* node = nullptr;
  if (format) {
    node = new (std::nothrow) CXMLSmartNodeForUploadBinary;
  } else {
    node = new (std::nothrow) CXMLSmartNodeForUploadHex;
  }
  // This return needs no EndBlock because the block has not been marked as in progress yet. Every
  // return after that mark must go through EndBlock.
  if (!node) return kBlockFatal;
  {
    std::lock_guard<std::mutex> hold(progressLock);
    m_nBlockCount = count;
    m_nCharsPerByte = format ? 1 : 2;
    // Reset before the command is sent, so that the first characters of the reply are counted.
    m_nBlockChars = 0;
    m_bBlockInProgress = true;
  }
  const std::string command = CrtFormat("uploadData:%lld,%d", address, count);
  Log(command, CDiagnostics::LOG_INFORMATION);
  Sleep(CommandPauseMs(m_pController->BaudRate()));
  if (!replyProcessor->SendCommandEx(node, (command + "\r\n").c_str(), "<TWLDataUpload", "TWLDataUpload", false)) {
    Log("Upolad failed: can't send uploadData command.", CDiagnostics::LOG_ERRORS);
    Sleep(100);
    SendEscape();
    return EndBlock(kBlockFatal);
  }
  TWTerminal::CXMLElement* block = m_parser.GetChildByName("TWLDataUpload");
  if (!block) {
    Log("Upload failed - did not receive <TWLDataUpload>.", CDiagnostics::LOG_INFORMATION);
    SendEscape();
    return EndBlock(kBlockNoReply);
  }
  const std::optional<std::string> type = ChildText(block, "Type", 32);
  const std::optional<std::string> bytesText = ChildText(block, "Bytes", 32);
  std::optional<std::string> crcText = ChildText(block, "DataCRC", 32);
  if (!type || !bytesText || !crcText) {
    Log("Parse failed - try again with smaller block size.", CDiagnostics::LOG_INFORMATION);
    return EndBlock(kBlockUnreadable);
  }
  // The cast to unsigned char is needed because toupper is undefined for negative values.
  for (char& c : *crcText) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const unsigned long reported = static_cast<unsigned long>(NumberOf(*crcText, 16));
  // The node is read before any other command is sent, since the next request frees it.
  const unsigned long computed = node->Get_crcCode();
  Log(CrtFormat("Checksum:\r\n\t%08lX - reported\r\n\t%08lX - computed.", reported, computed),
      CDiagnostics::LOG_INFORMATION);
  if (reported != computed) {
    Log("Checksum failed.", CDiagnostics::LOG_INFORMATION);
    // Counted even if a later try succeeds, so GetErrorCount shows line quality and not lost
    // blocks.
    ++m_nCrcErrors;
    return EndBlock(kBlockCrcMismatch);
  }
  const long long bytes = static_cast<long long>(NumberOf(*bytesText, 10));
  const int received = node->GetCharsFound();
  // Requested, reported and captured counts must all agree. GetCharsFound is compared with Bytes
  // directly, so it has to count decoded bytes for hex as well, not hex digits.
  if (received != bytes || bytes != count) {
    Log(CrtFormat("Error: Requested %d bytes, result says <Bytes>%lld</Bytes>, actual count = %d", count, bytes,
                  received),
        CDiagnostics::LOG_ERRORS);
    return EndBlock(kBlockCountsDisagree);
  }
  // The file's own check (the block where the one before ended) before it is written.
  if (!file.WriteBlock(*block)) {
    Log("Write failed. " + file.GetFailure(), CDiagnostics::LOG_ERRORS);
    // A write error is fatal. A block refused by the file's own check can be asked again, so it
    // gets a result that UploadBlocks retries.
    return EndBlock(file.WriteFailed() ? kBlockFatal : kBlockCountsDisagree);
  }
  return EndBlock(kBlockAccepted);
}

int CUploadV2::Convert(const std::string& path, int cast) {
  if (m_nConversionFamily == TWTerminal::CONVERT_UNKNOWN) {
    Log(CrtFormat("WARNING: XML data file not converted - device type '%s' not recognized.", m_strDeviceType.c_str()),
        CDiagnostics::LOG_WARNINGS);
    // The data file is already complete, so an unknown device type costs only the .hex file and
    // the upload still succeeds.
    return 1;
  }
  if (m_nConversionFamily != TWTerminal::CONVERT_OXBOW_PLUS) {
    Log("Failed to allocate memory for converting the files.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  const int option = m_pSettings ? m_pSettings->m_UploadOption : UPLOAD_SINGLE_CAST;
  std::string hexPath;
  // Uploads by cast take the numbered name that matches their data file; the others derive the
  // .hex name from the data path.
  if (option == UPLOAD_ALL_DATA_SEPARATED_BY_CAST || option == UPLOAD_CAST_RANGE) {
    hexPath = fileNames.GetNumberedHexPath(cast);
  } else {
    SUploadGetFileNames named;
    named.SetPath(path);
    hexPath = named.GetHexPath();
  }
  TWTerminal::CConvertOxbowPlusSuccinctHeader converter;
  converter.SetInputPath(path.c_str());
  converter.SetOutputPath(hexPath.c_str());
  const int converted = converter.ParseAndConvert();
  if (!converted) Log("Failed to convert '" + path + "' to '" + hexPath + "'.", CDiagnostics::LOG_ERRORS);
  // A failed conversion fails the upload, although the finished data file stays in place.
  return converted;
}

}  // namespace ptaf
