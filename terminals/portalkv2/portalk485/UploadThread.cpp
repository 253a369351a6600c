// The upload thread's run: the executed tag, the status and memory summary,
// the options asked on the controller's thread, the instrument's state into
// a temporary file of the run's own, the data file with the stored headers
// (TWL 66plus on RS-485), the user's header and the blocks, and the
// conversion of a whole file.
#include "terminals/portalkv2/portalk485/UploadThread.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "terminal/conversion/Convert.h"
#include "terminal/conversion/Convert81.h"
#include "terminal/conversion/ConvertOxbowPlus.h"
#include "terminal/link/CommandView.h"
#include "terminal/link/ReplyLimits.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TempFolder.h"
#include "terminal/link/TerminalUtilities.h"
#include "terminal/link/XMLNode.h"
#include "terminal/link/XMLSmartNodeForUpload.h"
#include "terminals/portalkv2/portalk232/UploadOptions.h"
#include "terminals/portalkv2/portalk485/Algorithm.h"
#include "terminals/portalkv2/portalk485/Portalk485App.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ReplyReading.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT485 {

using TWUtility::CDiagnostics;

namespace {

constexpr char kWriter[] = "OBPlusV2_RS232";
// Serves as the poll interval while a block's reply comes in, as the pause after a block size is
// halved, and as part of the wait before a receive buffer is flushed.
constexpr DWORD kPollMs = 100;
// Waited after a header request whether it was answered or failed, so the line rests before the
// next range or the second try.
constexpr DWORD kHeadersPauseMs = 2000;
constexpr DWORD kExecutedTagSettleMs = 1000;
constexpr int kHeadersPerRequest = 100;

void Log(const std::string& text, int level = CDiagnostics::LOG_ERRORS) { CDiagnostics::Log(text.c_str(), level); }

// A path without a separator is returned whole, as it is already a bare name.
std::string FileNameOf(const std::string& path) {
  const std::size_t at = tw::os::LastPathSeparator(path);
  return at == std::string::npos ? path : path.substr(at + 1);
}

}  // namespace

// Works on its own copy, so the command that is sent keeps its line end: "GetSD\r\n" comes back as
// "GetSD", and a text of nothing but line ends comes back empty.
std::string WithoutLineEnd(std::string command) {
  while (!command.empty() && (command.back() == '\r' || command.back() == '\n')) command.pop_back();
  return command;
}

void RegisterUploadTemplates() { PT95::CUploadPropertyPage::RegisterTemplate(); }

CUploadThread::CUploadThread(IUploadController& controller, TWTerminal::CUploadParameters* parameters)
    : m_controller(controller), m_pParameters(parameters) {
  SetNickname("CUploadThread");
}

// The thread works on this object's members, which are destroyed right after this body, so the
// wait has to end first.
CUploadThread::~CUploadThread() { WaitForThread(); }

bool CUploadThread::Cancelled() const { return m_controller.IsUploadCancelled(); }

// Without a main frame the text is dropped, so a run does not depend on the window being there.
void CUploadThread::Status(int pane, const std::string& text) {
  if (PT95::CPortalk95MainFrm* frame = PT95::GetMainFrame()) frame->SetStatusPaneText(pane, text.c_str());
}

// SendMessage returns when the window's handler has returned, so the upload thread stands still
// until then and the request that follows is not sent before it.
void CUploadThread::WakeUp() { m_controller.GetControllerWindow().SendMessage(WM_WAKE_UP, 0, 0); }

const char* CUploadThread::WriterComment() const { return kWriter; }
const char* CUploadThread::ProgramElement() const { return kProgramName; }

void CUploadThread::Say(const char* text, int level) const {
  const std::string said = Message(text);
  if (!said.empty()) CDiagnostics::Log(said.c_str(), level);
}

// Waits for the reply (wait = 1) and captures no inner tag, so after a 1 the caller can take the
// parsed element by the same name from ReplyElement. The 0 leaves the gap between characters to
// the parser's own limit.
int CUploadThread::Request(const std::string& command, const char* target, const char* element) {
  return m_controller.UploadRequest(command.c_str(), target, element, nullptr, nullptr, 0, 1,
                                    TWTerminal::CCharQueueThread::kDefaultTaskLimitMs);
}

// Null when there is no main frame, so callers test it before use.
TWTerminal::CTerminalProgressBar* CUploadThread::ProgressBar() const {
  return PT95::GetMainFrame() ? PT95::GetMainFrame()->GetProgressBar() : nullptr;
}

void CUploadThread::BeginRun() {
  // The run starts out as failed, so a step that returns without a text of its own still ends with
  // one. FinishRun compares against exactly this sentence to see whether something more precise
  // was set; the wording has to stay the same in both places.
  m_strFinalText = "Upload failed - see Diagnostics.";
  m_strReason.clear();
  m_bSucceeded = false;
  m_strDeviceType.clear();
  m_strSerialNumber.clear();
  m_nConvertType = 0;
  m_controller.SetUploadRunning(1);
  Status(0, "Obtaining Status Data");
  m_controller.PostToCommandView(WM_COMMAND_VIEW_UPLOAD, static_cast<WPARAM>(-1), -1);
  m_pHeader = std::make_unique<PT95::SUserHeaderInsert>();
}

DWORD CUploadThread::ThreadFunction() {
  BeginRun();
  TWTerminal::CTerminalProgressBar* progress = ProgressBar();
  // The steps sit in a lambda so that each early return still passes through FinishRun, which
  // undoes what was begun here: the task flags, the echo, the progress bar and the state file.
  const auto run = [&]() -> bool {
    m_controller.BeginUploadTask();
    WakeUp();
    if (Cancelled()) {
      Log("Upload cancelled (3).", CDiagnostics::LOG_INFORMATION);
      return false;
    }
    // A missing reply is only warned about and the run goes on; GetSD below is the first request
    // whose failure ends it.
    if (!Request("OutputExecutedTag=1\r\n", "<Executed", "Executed"))
      Log("WARNING: (4) upload requires <Executed/> tag.", CDiagnostics::LOG_WARNINGS);
    Sleep(kExecutedTagSettleMs);
    if (!ReadStatus()) return false;
    TWTerminal::CUploadParameters& p = *m_pParameters;
    // Also reached when the memory summary held no readable Bytes, since ParseStatus turns that
    // into 0.
    if (p.m_nBytes == 0) {
      Log("Upload failed (11) - bytes = 0.");
      m_strFinalText = "Upload failed (11) - bytes = 0.";
      return false;
    }
    // The thread waits here until the options dialog is answered, and a result of 0 ends the run
    // as cancelled. The selection, scan range and output path are read from the options record
    // only after this call.
    if (!m_controller.GetControllerWindow().SendMessage(WM_UPLOAD_DIALOG, static_cast<WPARAM>(p.m_nBytes), p.m_nBytes)) {
      m_strFinalText = "Upload cancelled (12).";
      return false;
    }
    // The dialog may have stayed open for long, so the instrument is woken again before its state
    // is asked.
    WakeUp();
    Status(0, "Initializing the file.");
    // Echo stays off from here through the blocks; FinishRun turns it on again however the run
    // ends.
    m_controller.SetEcho(0);
    if (progress) {
      progress->BeginTimedUpdates();
    }
    Status(0, "Writing Instrument State");
    if (!WriteInstrumentState()) return false;
    if (Cancelled()) {
      Log("Upload cancelled. (13)\n", CDiagnostics::LOG_INFORMATION);
      return false;
    }
    const std::string path = p.GetOutputPath();
    if (p.m_nSelection == TWTerminal::UPLOAD_SCAN_RANGE) {
      // Scans count from 1 and addresses from 0. With 10 bytes a sample, first scan 5 and 20
      // scans, the upload starts at address 40 and takes 200 bytes; a first scan below 1 starts at
      // address 0. The cast comes before the multiplication so that the product is formed in 64
      // bits.
      const long long first = p.m_nFirstScan < 1 ? 0 : static_cast<long long>(p.m_nSampleLength) * (p.m_nFirstScan - 1);
      const long long count = static_cast<long long>(p.m_nSampleLength) * p.m_nNumberOfScans;
      if (!WriteInstrumentData(first, count, path)) {
        Log("Upload failed (16) for scan number range.");
        return false;
      }
    } else if (!WriteInstrumentData(0, p.m_nBytes, path)) {
      return false;
    }
    m_strFinalText = "Upload completed.";
    return true;
  };
  FinishRun(run());
  return 0;
}

// Replaces the text only while it is still the general failure sentence, so a precise one, such as
// ReportCut's byte count, stays. Cancellation is tested first: a step that broke off because of an
// Abort may have noted a reason too, and the user should read that the upload was cancelled.
void CUploadThread::FinishRun(bool success) {
  if (!success && Cancelled() && m_strFinalText == "Upload failed - see Diagnostics.")
    m_strFinalText = "Upload cancelled.";
  else if (!success && m_strFinalText == "Upload failed - see Diagnostics.")
    m_strFinalText = TWTerminal::TextWithReason(m_strFinalText, ReasonOfFailure());
  m_controller.SetEcho(1);
  // Every end stops the bar, wherever the run stopped: one that never started it is left empty too.
  if (TWTerminal::CTerminalProgressBar* progress = ProgressBar()) progress->EndTimedUpdates();
  m_controller.EndUploadTask();
  m_controller.PostToCommandView(WM_COMMAND_VIEW_UPLOAD, 0, 0);
  Status(0, m_strFinalText);
  Status(2, "");
  // The state file was the run's own.
  if (!m_strStatePath.empty()) ::DeleteFile(m_strStatePath.c_str());
  // Let go after the file is deleted, so a stop signal arriving before that still finds the file
  // held. Clearing the path then keeps a later run from deleting a name that is no longer its own.
  m_stateRemoval.Release();
  m_strStatePath.clear();
  m_pHeader.reset();
  // Set before the running flag drops, so whoever waits for that flag finds the result and the
  // final text in place.
  m_bSucceeded = success;
  m_controller.SetUploadRunning(0);
  // Comes last, when the flags, the panes and the state file are settled, because the thread waits
  // in this call until the offer has been handled.
  if (success) m_controller.GetControllerWindow().SendMessage(WM_OFFER_CONVERSION, 0, 0);
}

// True means that a reply came, not that it was complete. A gap in it is logged by ParseStatus,
// and a byte count of 0 is what stops the run in ThreadFunction.
bool CUploadThread::ReadStatus() {
  if (!Request("GetSD\r\n", "<StatusData", "StatusData")) {
    Log("Upload failed (5) - can't send GetSD.");
    return false;
  }
  if (Cancelled()) {
    Log("Upload cancelled (6).", CDiagnostics::LOG_INFORMATION);
    return false;
  }
  ParseStatus();
  return true;
}

void CUploadThread::ParseStatus() {
  m_strDeviceType.clear();
  m_strSerialNumber.clear();
  m_nConvertType = 0;
  m_nHeaders = 0;
  // The numbers are gathered in a local record and copied at the end, so the shared options record
  // is initialized and filled on the same path whether or not the reply could be read.
  TWTerminal::CUploadParameters summary;
  TWTerminal::CXMLElement* status = m_controller.ReplyElement("StatusData");
  if (!status) {
    Say("Upload (7) - failed to parse GetSD reply.");
  } else if (status->GetNumberOfChildren() == 0 && status->GetNumberOfAttributes() == 0) {
    Say("GetSD reply is missing information (10).");
  } else {
    m_strDeviceType = PT95::AttributeValue(status, "DeviceType").substr(0, 63);
    // Without a device type the convert type stays 0. ParseHardwareData and Convert choose by this
    // value later, so the status has to be read before either.
    if (!m_strDeviceType.empty()) m_nConvertType = TWTerminal::CConvert::GetConvertType(m_strDeviceType.c_str(), 1);
    m_strSerialNumber = PT95::AttributeValue(status, "SerialNumber").substr(0, 31);
    TWTerminal::CXMLElement* memory = status->GetChildByName("MemorySummary");
    if (!memory || memory->GetNumberOfChildren() == 0) {
      Say("Upload (9) - failed to parse <MemorySummary> in <StatusData>.");
    } else {
      // With `logged` false a missing value becomes 0 without a word in the log, as for Headers
      // and Profiles.
      struct SField {
        const char* name;
        int* value;
        bool logged;
      };
      const SField fields[] = {{"Bytes", &summary.m_nBytes, true},
                               {"Samples", &summary.m_nSamples, true},
                               {"SamplesFree", &summary.m_nSamplesFree, true},
                               {"SampleLength", &summary.m_nSampleLength, true},
                               {"Headers", &m_nHeaders, false},
                               {"Profiles", &summary.m_nProfiles, false}};
      for (const SField& field : fields) {
        // A negative number counts as unreadable. For Bytes, -1 stores 0 and logs message (8), 0
        // stores 0 silently, and 3000000000 is held at 2147483647 so that it fits the int.
        const long long value = PT95::ReadNodeNumber(memory->GetChildByName(field.name), 10, 31);
        *field.value = value > 0 ? static_cast<int>(std::min<long long>(value, INT32_MAX)) : 0;
        if (value < 0 && field.logged)
          Say(tw::os::CrtFormat("Upload (8) - failed to parse %s in <MemorySummary>.", field.name));
      }
    }
  }
  TWTerminal::CUploadParameters& p = *m_pParameters;
  // Runs before the assignments below, so that nothing it sets can overwrite the values just read.
  p.Initialize(nullptr);
  p.m_nBytes = std::max(summary.m_nBytes, 0);
  p.m_nProfiles = std::max(summary.m_nProfiles, 0);
  p.m_nSamples = std::max(summary.m_nSamples, 0);
  p.m_nSampleLength = std::max(summary.m_nSampleLength, 0);
  p.m_nSamplesFree = std::max(summary.m_nSamplesFree, 0);
  p.SetDeviceType(m_strDeviceType.c_str());
  p.SetSerialNumber(m_strSerialNumber.c_str());
}

int CUploadThread::CreateStateFile(TWTerminal::CPortalkArchive& archive) {
  const char* folder = TWTerminal::GetTempFolder();
  if (!folder) {
    Say("GetTempPath failed (20) in CUploadThread::WriteInstrumentState()");
    return 0;
  }
  // A file of this run alone, made anew: two uploads at once never read each other's state.
  char path[MAX_PATH] = {};
  // With 0 as its number the system picks an unused name and creates the empty file at once, so
  // from here on there is a file to remove.
  if (::GetTempFileName(folder, "HDR", 0, path) == 0) {
    CDiagnostics::LogError(Message("GetTempFileName failed (21) in CUploadThread::WriteInstrumentState").c_str(),
                           GetLastError(), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // Path and hold are recorded before the archive is opened, so FinishRun deletes the file even
  // when opening it fails.
  m_strStatePath = path;
  m_stateRemoval.Hold(m_strStatePath);
  if (!archive.SetFullPath(path, static_cast<int>(std::strlen(path) + 1)) || !archive.CreateInitial(nullptr))
    return StateFileFailed(Message("CUploadThread::ThreadFunction - (23) failed to initialize the data file."),
                           "created");
  if (!PT95::WriteLine(archive, "<InstrumentState>")) return StateFileFailed(Message("WriteOpenTag failed (26)."), "written");
  return 1;
}

// Returns 0 so that a caller can hand it on as its own result. An empty `text` skips the log line
// but still notes the reason for the user, as the failed close does.
int CUploadThread::StateFileFailed(const std::string& text, const char* what) {
  // Taken before the log line is written, which may fail for the same full disk.
  const int error = errno;
  const DWORD code = GetLastError();
  if (!text.empty()) CDiagnostics::LogError(text.c_str(), code, CDiagnostics::LOG_ERRORS);
  NoteReason(TWTerminal::FileFailureText(m_strStatePath, what, error));
  return 0;
}

int CUploadThread::WriteInstrumentState() {
  TWTerminal::CPortalkArchive archive;
  if (!CreateStateFile(archive)) return 0;
  // The replies are written in the table's order, each before the next request goes out, so the
  // file's sequence of elements is the table's.
  for (const SStateRequest& request : kStateRequests) {
    const std::string command = WithoutLineEnd(request.command);
    Status(0, std::string("Obtaining ") + request.element);
    TWTerminal::CXMLElement* element = nullptr;
    // Two tries at most, each with its own wake-up. A request that failed, a reply without the
    // element and a HardwareData that did not pass its check all leave `element` null and lead to
    // the second try.
    for (int tries = 0; tries < 2 && !element && !Cancelled(); ++tries) {
      WakeUp();
      if (!Request(request.command, (std::string("<") + request.element).c_str(), request.element)) {
        Log("Upload failed (72) - can't send " + command + ".");
        continue;
      }
      if (Cancelled()) {
        Log("Upload cancelled (73).", CDiagnostics::LOG_INFORMATION);
        break;
      }
      element = m_controller.ReplyElement(request.element);
      if (element && std::strcmp(request.element, "HardwareData") == 0 && !ParseHardwareData(element)) {
        Log("ParseHardwareData (51) - failed to find necessary information.");
        element = nullptr;
      }
    }
    // An Abort before the element came ends here as well; the failure lines are logged, but
    // FinishRun tells the run as cancelled.
    if (!element) {
      Log("Upload failed (50) - parsing " + command + ".");
      NoteReason("The instrument did not answer " + command + ".");
      Log(tw::os::CrtFormat("Upload failed (27) - block '%s' of instrument state.", command.c_str()));
      return 0;
    }
    if (!element->WriteXML(archive) || !PT95::WriteLine(archive, ""))
      return StateFileFailed("Failed to write " + command + " to the archive.", "written");
  }
  if (!PT95::WriteLine(archive, "</InstrumentState>")) return StateFileFailed("WriteClosingTag failed (28).", "written");
  // The state counts as written only once the close has succeeded too, since WriteInstrumentData
  // reads the file back by its path.
  return archive.Close() ? 1 : StateFileFailed("", "closed");
}

// Returns 0 to have the hardware data asked again, 1 to accept it. An empty reply or one without
// internal sensors is refused.
int CUploadThread::ParseHardwareData(TWTerminal::CXMLElement* hardware) {
  if (hardware->GetNumberOfChildren() == 0) {
    Log("HardwareData node is empty.");
    return 0;
  }
  TWTerminal::CXMLElement* sensors = hardware->GetChildByName("InternalSensors");
  if (!sensors || sensors->GetNumberOfChildren() == 0) {
    Log("InternalSensors missing or empty in <HardwareData>.");
    return 0;
  }
  for (int i = 0; i < sensors->GetNumberOfChildren(); ++i) {
    auto* sensor = dynamic_cast<TWTerminal::CXMLElement*>(sensors->GetChild(i));
    if (!sensor || sensor->GetName() != "Sensor" || sensor->GetNumberOfAttributes() == 0) continue;
    // The first attribute is taken as the sensor's id whatever its name, which is why sensors
    // without attributes are skipped above.
    const std::string id = sensor->GetAttribute(0)->GetValue().str();
    if (id != "Main Pressure" && id != "Pressure") continue;
    const std::string kind = PT95::FirstText(sensor->GetChildByName("type"));
    // The first pressure sensor found decides and later ones are not looked at. A missing type
    // goes to the hook just like an unknown one, as its text is not in this list.
    if (kind == "strain-0" || kind == "quartz-0" || kind == "quartzTC-0" || kind == "none") return 1;
    return OnUnknownPressureSensor(kind);
  }
  // Having no pressure sensor is no failure: the data is accepted, with a warning for this one
  // convert type.
  if (m_nConvertType == TWTerminal::CONVERT_OXBOW_PLUS)
    Log("ParseHardwareData failed to find pressure sensor type.", CDiagnostics::LOG_WARNINGS);
  return 1;
}

// The 0 makes WriteInstrumentState ask for the hardware data once more and then give up; an
// override that returns 1 lets the upload go on.
int CUploadThread::OnUnknownPressureSensor(const std::string& kind) {
  Log("Invalid pressure sensor type: " + kind + ".");
  return 0;
}

// Builds the data file in a fixed order: the instrument's state, the stored headers, the user's
// header, then the raw data block by block. The range is kept in members because UploadDataBlock
// needs the whole of it to show progress.
int CUploadThread::WriteInstrumentData(long long start, long long count, const std::string& path) {
  m_nTransferStart = start;
  m_nTransferTotal = count;
  const std::string name = FileNameOf(path);
  Status(2, "Uploading to " + name);
  Log("Uploading to " + name, CDiagnostics::LOG_INFORMATION);
  TWTerminal::CUploadDataFile file;
  if (!file.Create(path, WriterComment(), ProgramElement(), kVersion, kBuildDate)) {
    Say("CUploadThread::ThreadFunction - failed to initialize the data file. " + file.GetFailure());
    NoteReason(file.GetFailure());
    return 0;
  }
  if (Cancelled()) {
    Log("Upload cancelled (33).", CDiagnostics::LOG_INFORMATION);
    return 0;
  }
  // A state file that cannot be read gives the same empty text as one with nothing in it, and both
  // end the upload here.
  const std::string state = tw::os::ReadWholeFile(m_strStatePath).value_or(std::string());
  if (state.empty() || !file.WriteText(state)) {
    Log("Failed to copy <InstrumentState> to the archive. " + file.GetFailure());
    NoteReason(file.GetFailure());
    return 0;
  }
  // From here a failure leaves the partial file and says how much came.
  const auto cut = [&] {
    file.Abandon();
    // After an Abort no cut is reported, so the general text stays and FinishRun turns it into
    // "Upload cancelled.".
    if (!Cancelled()) ReportCut(file, start, count);
    return 0;
  };
  if (!WriteStoredHeaders(file)) return cut();
  // Does not go through `cut`: ReportCut would replace the text AskForHeader set for a user who
  // cancelled.
  if (!AskForHeader(file)) {
    file.Abandon();
    return 0;
  }
  if (!file.BeginRawData()) {
    Log("Upload failed (38) - WriteOpenTag() failed.");
    return cut();
  }
  // Has to come before the blocks, because UploadDataBlock chooses between binary and hex capture
  // by the upload type, which this step may set to 0.
  if (!SetUploadType()) return cut();
  WakeUp();
  if (!UploadBlocks(file, start, count)) return cut();
  // An Abort that arrives after the last block still leaves the file unfinished and unconverted.
  if (Cancelled()) {
    Log("Upload cancelled (43).", CDiagnostics::LOG_INFORMATION);
    file.Abandon();
    return 0;
  }
  if (!file.Finish()) {
    Log("Upload failed - " + file.GetFailure());
    NoteReason(file.GetFailure());
    return 0;
  }
  // The conversion's result becomes the upload's, so a finished file that does not convert ends
  // the run as failed.
  return Convert(path);
}

int CUploadThread::WriteStoredHeaders(TWTerminal::CUploadDataFile& file) {
  // Compares the first 15 characters, the length of the name, so a device type that carries more
  // text after it matches too. Other instruments get no header requests and pass with 1.
  if (m_strDeviceType.compare(0, 15, kTwl66plusRs485) != 0 || WriteHeadersXML(file)) return 1;
  Log("Upload - (36) failed to write headers.", CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  return 0;
}

std::string CUploadThread::ReasonOfFailure() const {
  const std::string gone = TWTerminal::ClosedPortReason(m_controller.GetLink());
  return gone.empty() ? m_strReason : gone;
}

void CUploadThread::ReportCut(const TWTerminal::CUploadDataFile& file, long long start, long long count) {
  const long long uploaded = file.GetBytesWritten();
  // A negative next address means that no block was written, so the first missing byte is the
  // start itself. For 1000 bytes from address 200 with 600 written and 800 as the next address,
  // the text reads "600 of 1000 bytes, the first missing at address 800".
  const long long missing = file.GetNextAddress() >= 0 ? file.GetNextAddress() : start;
  m_strFinalText = tw::os::CrtFormat("Upload failed - %lld of %lld bytes, the first missing at address %lld.", uploaded,
                                     count, missing);
  // A file that could not grow (a full disk) is told with the file and why.
  if (file.WriteFailed()) NoteReason(file.GetFailure());
  // The reason is added here, and since the text is no longer the general sentence FinishRun does
  // not add it a second time.
  m_strFinalText = TWTerminal::TextWithReason(m_strFinalText, ReasonOfFailure());
  Log(m_strFinalText + " '" + file.GetPartialPath() + "' holds what came.");
}

int CUploadThread::WriteHeadersXML(TWTerminal::CUploadDataFile& file) {
  // An instrument that stores no headers has none to give: that is no failure.
  if (m_nHeaders == 0) return 1;
  bool written = false;
  for (int first = 1; first <= m_nHeaders; first += kHeadersPerRequest) {
    // Ranges are inclusive and the last one is cut to the count: 250 headers are asked as 1,100
    // then 101,200 then 201,250.
    const int last = std::min(first + kHeadersPerRequest - 1, m_nHeaders);
    const std::string range = tw::os::CrtFormat("GetHeaders:%d,%d", first, last);
    Status(0, range);
    for (int tries = 0; tries < 2; ++tries) {
      if (Cancelled()) {
        Log("Upload cancelled (62).", CDiagnostics::LOG_INFORMATION);
        return 0;
      }
      if (Request(range + "\r\n", "<Headers", "Headers")) {
        TWTerminal::CXMLElement* headers = m_controller.ReplyElement("Headers");
        if (headers && file.WriteReply(*headers)) written = true;
        Sleep(kHeadersPauseMs);
        break;
      }
      // A range that failed twice is skipped with a warning and the next one is asked.
      if (tries == 1) Log("WARNING: " + range + " failed.", CDiagnostics::LOG_WARNINGS);
      WakeUp();
      Sleep(kHeadersPauseMs);
    }
  }
  // One written range is enough for success; 0 comes back when there were headers to fetch and
  // none reached the file.
  return written;
}

int CUploadThread::AskForHeader(TWTerminal::CUploadDataFile& file) {
  TWTerminal::CTerminalProgressBar* progress = ProgressBar();
  // The bar's timed updates pause while the header dialog is open and start again before the
  // answer is examined, so a cancelled header leaves them running for FinishRun to end.
  if (progress) progress->EndTimedUpdates();
  m_pHeader->Clear();
  // The window's side gets a bare pointer to the record. That holds because SendMessage does not
  // return before the handler is done and the record lives until FinishRun.
  m_controller.GetControllerWindow().SendMessage(WM_UPLOAD_HEADER, 0, reinterpret_cast<LPARAM>(m_pHeader.get()));
  if (progress) progress->BeginTimedUpdates();
  if (m_pHeader->m_bCancelled) {
    Log("Upload cancelled at user's request.", CDiagnostics::LOG_INFORMATION);
    // A text of its own, which FinishRun therefore leaves as it is.
    m_strFinalText = "Upload cancelled at user's request.";
    return 0;
  }
  // An empty header writes no UserHeaderInsert.
  if (!m_pHeader->m_strText.empty() && !file.WriteUserHeaderInsert(m_pHeader->m_strText)) {
    Log("Failed to write header information. " + file.GetFailure());
    NoteReason(file.GetFailure());
    return 0;
  }
  // The instrument may have fallen asleep while the user typed.
  if (m_pHeader->m_bPrompted) WakeUp();
  return !Cancelled();
}

int CUploadThread::SetUploadType() {
  TWTerminal::CUploadParameters& p = *m_pParameters;
  if (m_strDeviceType == kTwl66plusRs485) {
    // It uploads text and takes no upload type.
    p.m_nUploadType = 0;
    return 1;
  }
  const std::string command = tw::os::CrtFormat("SetUploadType=%d\r\n", p.m_nUploadType);
  // Two tries, each after a wake-up. A second failure ends the upload, since the blocks would then
  // be captured by a type the instrument has not confirmed.
  for (int tries = 0; tries < 2; ++tries) {
    WakeUp();
    if (Request(command, "<Executed", "Executed")) return 1;
  }
  Log("Failed to set the upload type (39).");
  return 0;
}

// Address and byte count advance together, and only after a block was checked and written, so a
// retry asks for the same address again. A block size of 0 skips the loop and gives 0 unless
// nothing was to be transferred.
int CUploadThread::UploadBlocks(TWTerminal::CUploadDataFile& file, long long start, long long count) {
  long long blockSize = m_pParameters->m_nBlockSize;
  long long transferred = 0;
  long long address = start;
  int failures = 0;
  while (blockSize != 0 && !Cancelled() && transferred < count) {
    // The last block is cut to what is left: 2500 bytes in blocks of 1000 go as 1000, 1000 and
    // 500.
    if (transferred + blockSize > count) blockSize = count - transferred;
    const int result = UploadDataBlock(file, address, static_cast<int>(blockSize));
    if (result == kBlockDone) {
      transferred += blockSize;
      address += blockSize;
      failures = 0;
      continue;
    }
    // Not repeated: this result stands for a file that could not be written and also for a request
    // that could not be sent.
    if (result == kBlockWriteFailed) {
      Say("(40) Catastrophic error - quitting.");
      return 0;
    }
    // Garbage asked again would be garbage again.
    if (result == kBlockGarbage) return 0;
    // A checksum, a count, a parse that failed, or a reply that never came
    // or stopped coming: the block is asked again, never written.
    if (failures < 2) {
      Say("uploadData failed (41) - trying again, same block size.", CDiagnostics::LOG_INFORMATION);
    } else {
      // From the third failure in a row each further one halves the size. Starting at 1000, the
      // tries are 1000 three times, then 500, 250, 125 and 62; the next half, 31, is below 32, so
      // the upload gives up after 7 tries. A good block resets the failure count but not the size,
      // which stays reduced for the rest of the upload.
      blockSize /= 2;
      if (blockSize < kMinimumBlockSize) {
        NoteReason(tw::os::CrtFormat("The instrument sent no good block at address %lld in %d tries.", address,
                                     failures + 1));
        Say(tw::os::CrtFormat("Upload failed - (42) too many retries - block size is less than minimum of %d.",
                              kMinimumBlockSize));
        return 0;
      }
      OnSmallerBlock();
      Sleep(kPollMs);
    }
    ++failures;
  }
  // The loop also ends on an Abort, so success needs both the full count and no cancellation.
  return !Cancelled() && transferred >= count;
}

int CUploadThread::UploadDataBlock(TWTerminal::CUploadDataFile& file, long long address, int count) {
  const bool binary = m_pParameters->m_nUploadType != 0;
  // The node belongs to the request's look-for tag until the reply takes it.
  TWTerminal::CXMLSmartNodeForUpload* node =
      binary ? static_cast<TWTerminal::CXMLSmartNodeForUpload*>(new TWTerminal::CXMLSmartNodeForUploadBinary)
             : new TWTerminal::CXMLSmartNodeForUploadHex;
  const std::string command = tw::os::CrtFormat("uploadData:%lld,%d\r\n", address, count);
  Log(WithoutLineEnd(command), CDiagnostics::LOG_INFORMATION);
  // The line's speed goes into the time limit for a block of this size; without a link 9600 is
  // assumed.
  const int baud = m_controller.GetLink() ? m_controller.GetLink()->GetBaud() : 9600;
  // Taken before the request goes out, so that the wait below can tell this reply's characters
  // from those received earlier.
  const uint64_t receivedBefore = m_controller.GetReceivedCount();
  // Sent with wait = 0, so the call does not stay until the reply has ended. WaitForBlockReply
  // does the waiting instead, which lets the status pane show progress and an Abort be noticed
  // meanwhile.
  if (!m_controller.UploadRequest(command.c_str(), "<TWLDataUpload", "TWLDataUpload", "Data", node,
                                  BlockSecondsBetweenChars(), 0, TWTerminal::BlockReplyLimitMs(count, baud))) {
    Log("Upolad failed: can't send uploadData command.");
    RecoverFromFailedBlockSend();
    // This result makes UploadBlocks quit at once instead of asking again with a smaller block.
    return kBlockWriteFailed;
  }
  // The reply ends by its element, the parser's gap limit, the request's own
  // limit for a block of this size, the user's Abort, or characters well
  // past what the block can bring.
  const TWTerminal::EBlockReplyEnd end = TWTerminal::WaitForBlockReply(
      m_controller, receivedBefore, count, kPollMs, [this] { return Cancelled(); }, [&](long long received) {
        if (m_nTransferTotal > 0)
          Status(0, PT95::BlockProgressText(address, count, received, binary, m_nTransferStart, m_nTransferTotal));
      });
  if (end == TWTerminal::EBlockReplyEnd::kGarbage) {
    const std::string fault = TWTerminal::GarbageReplySentence(WithoutLineEnd(command), count);
    NoteReason(fault);
    Log(fault);
    // The instrument is told to stop; what it still sends is no reply to wait for.
    RecoverFromFailedBlockSend();
    return kBlockGarbage;
  }
  // Called for a cancelled reply too, before its result is looked at; a garbage reply has gone
  // through RecoverFromFailedBlockSend instead.
  AfterBlockReply();
  if (end == TWTerminal::EBlockReplyEnd::kCancelled) return kBlockMissing;
  // A reply the parser did not finish (its characters stopped, the target never came) is no block.
  TWTerminal::CXMLElement* block = m_controller.ReplyElement("TWLDataUpload");
  if (m_controller.GetReportResult() == kResultTimedOut || !m_controller.GetReportResult()) {
    // Its characters stopped coming, or its start never came: asked again.
    Log("Upload failed - the reply to " + WithoutLineEnd(command) + " did not end.", CDiagnostics::LOG_INFORMATION);
    return kBlockMissing;
  }
  if (!block) {
    Log("Upload failed - did not receive <TWLDataUpload>.");
    return kBlockMissing;
  }
  // Type and Bytes are read as decimal and DataCRC as hexadecimal, so "10" means 10 in the first
  // two and 16 in the last. A negative result marks a value that could not be read.
  const long long type = PT95::ReadNodeNumber(block->GetChildByName("Type"), 10);
  const long long bytes = PT95::ReadNodeNumber(block->GetChildByName("Bytes"), 10);
  const long long crc = PT95::ReadNodeNumber(block->GetChildByName("DataCRC"), 16);
  const TWTerminal::CXMLElement* data = block->GetChildByName("Data");
  // The node is looked for by address among the children of Data and is not dereferenced before it
  // is found there: only its place in the reply shows that the reply took it over and that it can
  // be used.
  const TWTerminal::CXMLSmartNodeForUpload* captured = nullptr;
  for (int i = 0; data && i < data->GetNumberOfChildren(); ++i)
    if (data->GetChild(i) == node) captured = node;
  if (type < 0 || bytes < 0 || crc < 0 || !captured) {
    Say("Parse failed - try again with smaller block size.");
    return kBlockParse;
  }
  Log(tw::os::CrtFormat("Checksum:\r\n\t%08X - reported\r\n\t%08X - computed.", static_cast<unsigned>(crc),
                        static_cast<unsigned>(captured->Get_crcCode())),
      CDiagnostics::LOG_INFORMATION);
  // Compares the instrument's checksum with the one computed from the captured data; a difference
  // has the block asked again.
  if (static_cast<unsigned long>(crc) != captured->Get_crcCode()) {
    Log("Checksum failed.");
    return kBlockCrc;
  }
  // Both the size the instrument states and the characters captured must equal the request. If 500
  // bytes were asked and the reply says 500 but 498 were captured, the block is refused and asked
  // again.
  if (captured->GetCharsFound() != count || bytes != count) {
    Log(tw::os::CrtFormat("Error: Requested %d bytes, result says <Bytes>%lld</Bytes>, actual count = %d", count, bytes,
                          captured->GetCharsFound()));
    return kBlockCount;
  }
  // Reached only after the type, size, checksum and count tests, so a refused block leaves no
  // trace in the file and its retry cannot write it twice.
  if (!file.WriteBlock(*block)) {
    Log("Write failed. " + file.GetFailure());
    return kBlockWriteFailed;
  }
  return kBlockDone;
}

// The pause of 120 ms in all gives characters still on their way time to arrive, so that the flush
// drops them and they do not run into a later reply.
void CUploadThread::RecoverFromFailedBlockSend() {
  Sleep(kPollMs);
  Sleep(20);
  if (m_controller.GetLink()) m_controller.GetLink()->FlushComReceiveBuffer();
}

int CUploadThread::Convert(const std::string& path) {
  PT95::CPortalk95MainFrm* frame = PT95::GetMainFrame();
  // Set before a converter is chosen, as these are shared by the converters; without a main frame
  // the bars are passed as null.
  TWTerminal::CConvert::SetGUI(frame ? frame->GetProgressBar() : nullptr, frame ? frame->GetStatusBar() : nullptr,
                               m_controller.GetTerminalAlgorithm());
  // This type has a converter of its own that takes the path directly. The others, among them an
  // unknown type of 0, go on to the converters below.
  if (m_nConvertType == TWTerminal::CONVERT_MINNOW) return TWTerminal::CConvert81::MakeHexAndXMLCON(path.c_str(), 0);
  const auto run = [&](TWTerminal::CConvert& converter) {
    converter.SetInputPath(path.c_str());
    // The output path is derived from the uploaded file's path, so the converted file follows the
    // name the upload was given.
    converter.SetOutputPath(m_pParameters->GetOutputPath(path.c_str(), 0).GetString());
    const int converted = converter.ParseAndConvert();
    if (!converted) Say("Upload: failed to convert the XML file to a .hex file.");
    return converted;
  };
  // The option changes only which converter is built; input, output and the failure message are
  // the same for both through `run`.
  if (TWTerminal::GetOption_BriefHeaderForOxbows()) {
    TWTerminal::CConvertOxbowPlusSuccinctHeader brief;
    return run(brief);
  }
  TWTerminal::CConvertOxbowPlus full;
  return run(full);
}

}  // namespace PT485
