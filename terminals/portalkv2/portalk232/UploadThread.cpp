// The upload thread's run: the instrument's state, the options and the
// header asked on the controller's thread, the data files of the choice,
// and the end every road comes to.
#include "terminals/portalkv2/portalk232/UploadThread.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "terminal/conversion/Convert.h"
#include "terminal/link/CommandView.h"
#include "terminal/link/TempFolder.h"
#include "terminal/link/TerminalUtilities.h"
#include "terminal/link/XMLNode.h"
#include "terminals/portalkv2/portalk232/Algorithm.h"
#include "terminals/portalkv2/portalk232/Rs232Protocol.h"
#include "terminals/portalkv2/shell/ReplyReading.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT95 {

using TWUtility::CDiagnostics;

namespace {

// Slept after each unanswered try for the Executed tag, the last one included, so three silent
// tries add six seconds before the run goes on.
constexpr DWORD kExecutedRetryMs = 2000;
constexpr DWORD kTwl95StopSettleMs = 200;
constexpr int kExecutedTries = 3;

void Log(const std::string& text, int level = CDiagnostics::LOG_ERRORS) { CDiagnostics::Log(text.c_str(), level); }

}  // namespace

// Neither pointer is owned: the destructor frees neither of them, so the controller and both
// records must outlive the thread. The parameters must not be null, since the run dereferences
// them without a test.
CUploadThread::CUploadThread(CAlgorithm& controller, TWTerminal::CUploadParameters* parameters,
                             TWTerminal::CCommandProcessorParams* commandParameters)
    : m_controller(controller), m_pParameters(parameters), m_pCommandParameters(commandParameters) {
  SetNickname("CUploadThread");
}

// The wait comes first because the running thread uses this object's members and the file list.
// Clearing the list or letting the members go any earlier would take them away under the run.
CUploadThread::~CUploadThread() {
  WaitForThread();
  ClearFileList();
}

bool CUploadThread::Cancelled() const { return m_controller.IsUploadCancelled(); }

// Without a main frame the text is dropped silently, so the run does not depend on a window being
// there.
void CUploadThread::Status(int pane, const std::string& text) {
  if (CPortalk95MainFrm* frame = GetMainFrame()) frame->SetStatusPaneText(pane, text.c_str());
}

// Returns only whether the request was answered. The reply itself stays in the controller's
// parser, where ReplyElement looks it up by name, so an answered request can still yield a null
// element and callers test for both.
int CUploadThread::Request(const std::string& command, const char* target, const char* element) {
  return m_controller.SendCommandEx(command.c_str(), target, element, kResultRequest, nullptr, nullptr, 0, 1, 0, nullptr);
}

TWTerminal::CXMLElement* CUploadThread::ReplyElement(const char* name) {
  TWTerminal::CCommandParserXML* parser = m_controller.GetParser();
  return parser ? parser->GetChildByName(name) : nullptr;
}

// A reply without a device type changes nothing, so the type from GetHD stands when GetSD brings
// none. A type that is present replaces the name, both family flags and the converter type
// together, which keeps them in step. It also overrides what SetTWL72plus set before the start.
void CUploadThread::TakeDeviceType(TWTerminal::CXMLElement* element, bool log) {
  const std::string type = AttributeValue(element, rs232::kDeviceTypeAttribute).substr(0, 63);
  if (type.empty()) return;
  m_strDeviceType = type;
  // Both names take the same road: the Stop command instead of the wake-up message, three state
  // rows instead of four, no hardware data check, and the starting baud rate restored at the end.
  m_bTWL95 = type == "TWL95" || type == "TWL61377";
  m_bTWL72plus = type == "TWL72plus";
  m_nConvertType = TWTerminal::CConvert::GetConvertType(type.c_str(), 1);
  if (log) Log("Uploading for device type '" + type + "'.", CDiagnostics::LOG_INFORMATION);
}

// Returns 0 when the summary is missing or empty, or when Bytes can't be read. The values are
// gathered in locals and stored only at the end, so a failed reading leaves the parameters as they
// were.
int CUploadThread::ReadMemorySummary(TWTerminal::CXMLElement* status) {
  TWTerminal::CXMLElement* summary = status->GetChildByName("MemorySummary");
  if (!summary || summary->GetNumberOfChildren() == 0) {
    Log("Upload - failed to parse <MemorySummary> in <StatusData>.");
    return 0;
  }
  TWTerminal::CUploadParameters& p = *m_pParameters;
  struct SField {
    const char* name;
    int* value;
    bool required;
  };
  int bytes = 0, samples = 0, samplesFree = 0, sampleLength = 0, profiles = 0, bytesFree = 0;
  const SField fields[] = {{"Bytes", &bytes, true},          {"Samples", &samples, true},
                           {"SamplesFree", &samplesFree, false}, {"SampleLength", &sampleLength, false},
                           {"Profiles", &profiles, false},   {"BytesFree", &bytesFree, false}};
  for (const SField& field : fields) {
    TWTerminal::CXMLElement* element = summary->GetChildByName(field.name);
    // A missing child counts as -1, the same as a negative reading, and both are stored as 0. That
    // keeps "not readable" apart from a true 0: a Bytes of 0 passes here and is refused later by
    // the run with its own text.
    const long long value = element ? ReadNodeNumber(element, 10, 31) : -1;
    *field.value = value > 0 ? static_cast<int>(value) : 0;
    if (value < 0 && field.required) {
      Log(std::string("Upload - failed to parse ") + field.name + " in <MemorySummary>.");
      // Of the two required fields only Bytes ends the reading. An unreadable Samples is logged
      // and goes on as 0.
      if (field.value == &bytes) return 0;
    }
  }
  p.m_nBytes = bytes;
  p.m_nSamples = samples;
  p.m_nSamplesFree = samplesFree;
  p.m_nSampleLength = sampleLength;
  p.m_nProfiles = profiles;
  p.m_nBytesFree = bytesFree;
  return 1;
}

// Looks for the first calibration with id Oxygen and format TWL85F0. Finding none is no failure:
// the result is 1 and m_pOxygenSensor stays null. The result is 0 when the request, the reply or
// the coefficients fail.
int CUploadThread::ReadOxygenSensor() {
  if (!Request(rs232::kGetCalibration, "<CalibrationCoefficients", "CalibrationCoefficients")) {
    m_strFinalText = "Upload failed - can't send GetCC.";
    return 0;
  }
  TWTerminal::CXMLElement* calibration = ReplyElement("CalibrationCoefficients");
  if (!calibration) {
    m_strFinalText = "Upload failed - failed to parse GetCC reply.";
    return 0;
  }
  for (int i = 0; i < calibration->GetNumberOfChildren(); ++i) {
    auto* sensor = dynamic_cast<TWTerminal::CXMLElement*>(calibration->GetChild(i));
    if (!sensor || sensor->GetName() != "Calibration" || AttributeValue(sensor, "id") != "Oxygen" ||
        AttributeValue(sensor, "format") != "TWL85F0")
      continue;
    // The thread keeps ownership and the parameters get the bare pointer, so the sensor has to
    // live until the data files are done. The run frees it in its last steps.
    m_pOxygenSensor = std::make_unique<COxTWL_F_Sensor>();
    if (!TWTerminal::ParseOxygenCoefficients(m_pOxygenSensor.get(), sensor)) return 0;
    m_pParameters->SetOxygenSensor(m_pOxygenSensor.get());
    return 1;
  }
  return 1;
}

int CUploadThread::StopTwl95() {
  if (!Request(rs232::kStop, rs232::kWakeUp, rs232::kExecutedElement)) {
    m_strFinalText = "Upload failed - failed to send Stop command to the TWL95.";
    return 0;
  }
  Sleep(kTwl95StopSettleMs);
  return 1;
}

// The instrument must answer the command twice, a second apart, before the port on this side
// changes its rate. If either answer fails, the port keeps its old rate.
int CUploadThread::SetInstrumentBaudRate(int baud) {
  const std::string command = rs232::SetBaudRateCommand(baud);
  if (!Request(command, rs232::kWakeUp, rs232::kExecutedElement)) {
    Log("Upload failed - failed to send SetBaudRate command.");
    return 0;
  }
  Sleep(1000);
  if (!Request(command, rs232::kWakeUp, rs232::kExecutedElement)) {
    Log("Upload failed - failed to send SetBaudRate confirmation.");
    return 0;
  }
  if (!m_controller.ChangeBaudRate(baud)) {
    Log("Upload Failed: failed to change baud rate.");
    return 0;
  }
  Sleep(1000);
  return 1;
}

// Works in two parts. The lambda asks for hardware data, status, options and instrument state in
// that order, then hands over to RunSelection, or to UploadTwl72plusFiles for a TWL 72plus.
// Whatever it returns, the steps after it restore echo, progress, busy flag and baud rate and
// settle the final text. A new failure exit belongs inside the lambda, because a return from the
// function itself would skip that cleanup.
DWORD CUploadThread::ThreadFunction() {
  OutputDebugString("UploadThread::ThreadFunction() starting up.\n");
  // This general text also serves as a marker: the end compares against it to see whether a step
  // has set a text of its own. Changing the wording here means changing both comparisons below as
  // well.
  m_strFinalText = "Upload failed - see Diagnostics.";
  m_strReason.clear();
  m_bSucceeded = false;
  m_strDeviceType.clear();
  m_strSerialNumber.clear();
  // m_bTWL72plus is not reset with the others, because the controller may have set it before the
  // start.
  m_bTWL95 = 0;
  m_pOxygenSensor.reset();
  bool success = false;
  Status(0, "Obtaining hardware data");
  m_controller.PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS_FOR_UPLOAD, static_cast<WPARAM>(-1), -1);
  // Made before either road begins, since the TWL 72plus road uses the header without testing for
  // null.
  m_pHeader = std::make_unique<SUserHeaderInsert>();
  m_controller.SetBusyFlags(CAlgorithm::kBusyUpload);
  TWTerminal::CTerminalProgressBar* progress = GetMainFrame() ? GetMainFrame()->GetProgressBar() : nullptr;
  const auto run = [&]() -> bool {
    if (!Request(rs232::kWakeUp, rs232::kWakeUp, rs232::kExecutedElement)) {
      m_strFinalText = "Upload failed - can't send CR LF.";
      return false;
    }
    if (Cancelled()) return false;
    if (!Request(rs232::kGetHardwareData, rs232::kHardwareDataTarget, rs232::kHardwareDataElement)) {
      m_strFinalText = "Upload failed - can't send GetHD.";
      return false;
    }
    if (Cancelled()) return false;
    // None of these failures ends the run, because the GetSD reply further down can still supply
    // the device type.
    if (TWTerminal::CXMLElement* hardware = ReplyElement(rs232::kHardwareDataElement); !hardware)
      Log("Upload - failed to parse GetHD reply.");
    else if (hardware->GetNumberOfAttributes() == 0)
      Log("GetHD reply is missing information.");
    else
      TakeDeviceType(hardware, true);
    if (m_bTWL72plus) {
      const bool uploaded = UploadTwl72plusFiles();
      // A failure keeps the text that the file copy left, unless the user cancelled.
      m_strFinalText = uploaded ? "Upload completed." : Cancelled() ? "Upload cancelled." : m_strFinalText;
      // Returning false also means that WM_UPLOAD_FINISHED is not sent and m_bSucceeded stays
      // false, so on this road the final text alone tells a completed upload.
      return false;  // no offer of data conversion on this road
    }
    // The answer is wanted but not required: after three silent tries the run still goes on to
    // GetSD.
    for (int tries = 0; tries < kExecutedTries; ++tries) {
      if (Request(rs232::kOutputExecutedTag, "<Executed", rs232::kExecutedElement)) break;
      Sleep(kExecutedRetryMs);
    }
    Status(0, "Obtaining Status Data");
    if (!Request(rs232::kGetStatusData, "<StatusData", "StatusData")) {
      m_strFinalText = "Upload failed - can't send GetSD.";
      return false;
    }
    if (Cancelled()) return false;
    TWTerminal::CXMLElement* status = ReplyElement("StatusData");
    if (!status) {
      Log("Upload - failed to parse GetSD reply.");
    } else if (status->GetNumberOfAttributes() == 0) {
      Log("GetSD reply is missing information.");
    } else {
      // The type was already logged from the GetHD reply, so it is taken here without a second
      // line.
      TakeDeviceType(status, false);
      m_strSerialNumber = AttributeValue(status, rs232::kSerialNumberAttribute).substr(0, 31);
    }
    TWTerminal::CUploadParameters& p = *m_pParameters;
    // A reply cut short says nothing of the memory: that is no empty instrument.
    if (!status || !ReadMemorySummary(status)) return false;
    if (p.m_nBytes == 0) {
      m_strFinalText = "Upload failed - bytes = 0.";
      return false;
    }
    // Has to come after the device type, which decides the converter type, and before Initialize,
    // which is handed the sensor.
    if (m_nConvertType == TWTerminal::CONVERT_PAYLOAD && !ReadOxygenSensor()) return false;
    // The memory summary survives the new start of the record.
    const TWTerminal::CUploadParameters summary = p;
    p.Initialize(m_pOxygenSensor.get());
    p.m_nBytes = summary.m_nBytes;
    p.m_nProfiles = summary.m_nProfiles;
    p.m_nSamples = summary.m_nSamples;
    p.m_nSampleLength = summary.m_nSampleLength;
    p.m_nSamplesFree = summary.m_nSamplesFree;
    p.m_nBytesFree = summary.m_nBytesFree;
    p.SetDeviceType(m_strDeviceType.c_str());
    p.SetSerialNumber(m_strSerialNumber.c_str());
    // Remembered for the restoring at the end. With no link it is 0, and 0 switches that restoring
    // off.
    m_nStartingBaud = m_controller.GetLink() ? m_controller.GetLink()->GetBaud() : 0;
    p.m_nCurrentBaudRate = m_nStartingBaud;
    if (m_strDeviceType == "TWL69plus" || m_strDeviceType == "TWL66plus" || m_strDeviceType == "TWL Glider Payload CTD")
      m_controller.GetLink()->SendString(rs232::kDisplayHeaders, 0);
    // The call returns when the controller's thread has dealt with the message, so the choice that
    // RunSelection reads is settled by then. A zero answer is taken as the user's cancel.
    if (!m_controller.SendMessage(WM_UPLOAD_OPTIONS, static_cast<WPARAM>(p.m_nBytes), p.m_nBytes)) {
      m_strFinalText = "Upload cancelled.";
      return false;
    }
    if (m_bTWL95) {
      if (!StopTwl95()) return false;
    } else {
      m_controller.SendMessage(WM_UPLOAD_WAKE_UP, 0, 0);
    }
    Status(0, "Initializing the file.");
    m_controller.SetEcho(0);
    if (progress) progress->BeginTimedUpdates();
    Status(0, "Writing Instrument State");
    // The state file must be whole before any data file is begun, because its content is copied
    // into each of them.
    if (!WriteInstrumentState() || Cancelled()) return false;
    return RunSelection();
  };
  success = run();
  // The end every road comes to.
  m_controller.SetEcho(1);
  if (progress) progress->EndTimedUpdates();
  m_controller.ClearFlags(CAlgorithm::kBusyUpload);
  // The file is deleted before its removal guard is released, so a stop signal in between still
  // finds it covered. Clearing the path keeps a later run from deleting the same name again.
  if (!m_strStatePath.empty()) {
    ::DeleteFile(m_strStatePath.c_str());
    m_stateRemoval.Release();
    m_strStatePath.clear();
  }
  m_controller.PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS_FOR_UPLOAD, 0, 0);
  // A text set by a failing step is kept even if the user cancelled as well. Only the general text
  // is replaced, by the cancel text or by itself with the reason added.
  if (success) m_strFinalText = "Upload completed.";
  else if (Cancelled() && m_strFinalText == "Upload failed - see Diagnostics.") m_strFinalText = "Upload cancelled.";
  else if (m_strFinalText == "Upload failed - see Diagnostics.")
    m_strFinalText = TWTerminal::TextWithReason(m_strFinalText, ReasonOfFailure());
  Status(0, m_strFinalText);
  Status(2, "");
  m_pHeader.reset();
  // Reached only by the TWL95 family with a known starting rate that differs from the present one:
  // a run begun at 9600 that ends at 38400 goes back to 9600. The result is not used, since the
  // final text is already shown and a failure is logged by the method.
  if (m_bTWL95 && m_nStartingBaud && m_controller.GetLink() && m_controller.GetLink()->GetBaud() != m_nStartingBaud)
    SetInstrumentBaudRate(m_nStartingBaud);
  m_pOxygenSensor.reset();
  // Set before the message goes out, so that whoever handles WM_UPLOAD_FINISHED already sees the
  // result of this run.
  m_bSucceeded = success;
  if (success) m_controller.SendMessage(WM_UPLOAD_FINISHED, 0, 0);
  return 0;
}

// Turns the user's choice into start address, byte count and path for WriteInstrumentData,
// directly or through UploadProfile and UploadScanRange. A final 0 in those calls means that the
// data belongs to no single cast.
bool CUploadThread::RunSelection() {
  TWTerminal::CUploadParameters& p = *m_pParameters;
  const std::string path = p.GetOutputPath();
  switch (p.m_nSelection) {
    case TWTerminal::UPLOAD_ALL_SINGLE_FILE: return WriteInstrumentData(0, p.m_nBytes, path, 0) != 0;
    case TWTerminal::UPLOAD_ALL_BY_CAST:
    case TWTerminal::UPLOAD_CAST_RANGE: {
      const bool all = p.m_nSelection == TWTerminal::UPLOAD_ALL_BY_CAST;
      const int first = all ? 1 : p.m_nFirstCast;
      // Casts count from 1 and the last is included: first cast 3 with 4 casts gives 3 to 6, and
      // all of 12 profiles gives 1 to 12. A range past the last profile is not cut here.
      // UploadProfile refuses the first cast beyond it.
      const int last = all ? p.m_nProfiles : p.m_nFirstCast + p.m_nNumberOfCasts - 1;
      if (all && p.m_nProfiles == 0) {
        // Nothing is written and nothing offered for conversion: there is nothing to upload.
        m_strFinalText = "Upload - the instrument holds no casts to upload.";
        Log(m_strFinalText);
        return false;
      }
      // The first failing cast ends the loop. Files of the casts before it are left in place.
      for (int cast = first; cast <= last; ++cast) {
        if (!UploadProfile(cast, p.GetPathForProfileNumber(cast).str())) {
          Log(tw::os::CrtFormat("Upload failed for cast %d.\n", cast));
          return false;
        }
      }
      return true;
    }
    case TWTerminal::UPLOAD_SCAN_RANGE:
      if (UploadScanRange()) return true;
      Log("Upload failed for scan number range.");
      return false;
    case TWTerminal::UPLOAD_ADDRESS_RANGE:
      return WriteInstrumentData(p.m_nFirstByte, p.m_nNumberOfBytes, path, 0) != 0;
    case TWTerminal::UPLOAD_SINGLE_CAST:
      // A single cast goes to the chosen output path itself, not to a name made from the cast
      // number.
      if (UploadProfile(p.m_nSingleCast, path)) return true;
      Log(tw::os::CrtFormat("Upload failed for cast %d.\n", p.m_nSingleCast));
      return false;
    default:
      return true;
  }
}

// Asks the instrument where the cast lies and how long it is, then uploads that stretch of memory.
// The number must lie between 1 and the profile count from the memory summary.
int CUploadThread::UploadProfile(int profile, const std::string& path) {
  OutputDebugString(tw::os::CrtFormat("UploadProfile - #%d.\n", profile).c_str());
  if (profile < 1 || profile > m_pParameters->m_nProfiles) {
    Log("UploadProfile - invalid profile number.");
    return 0;
  }
  if (!Request(rs232::ProfileAddressCommand(profile), "<ProfileAddr", "ProfileAddr")) {
    Log("UploadProfile - failed to send the GetProfileAddr command.");
    return 0;
  }
  TWTerminal::CXMLElement* address = ReplyElement("ProfileAddr");
  if (!address || address->GetNumberOfChildren() == 0) {
    Log("Can't upload the profile.  ProfileAddr node is missing or invalid.");
    return 0;
  }
  TWTerminal::CXMLElement* addr = address->GetChildByName("Addr");
  const long long start = addr ? ReadNodeInt(addr) : 0;
  // Address 0 is accepted for cast 1 alone, which may begin at the start of memory. For a later
  // cast a 0 is treated as an address that could not be read.
  if (!addr || (start == 0 && profile != 1)) {
    Log("Failed to get starting address of profile.");
    return 0;
  }
  const long long length = ReadNodeInt(address->GetChildByName("Len"));
  if (length == 0) {
    Log("Failed to get profile length.");
    return 0;
  }
  return WriteInstrumentData(start, length, path, profile);
}

// Scans count from 1. With a sample length of 40, first scan 11 and 5 scans, the start is 40 * 10
// = 400 and the count 200. A first scan of 0 or less starts at address 0, like scan 1. The length
// is held as long long so that the products don't overflow an int.
int CUploadThread::UploadScanRange() {
  const TWTerminal::CUploadParameters& p = *m_pParameters;
  const long long length = p.m_nSampleLength;
  const long long start = p.m_nFirstScan > 0 ? length * (p.m_nFirstScan - 1) : 0;
  return WriteInstrumentData(start, length * p.m_nNumberOfScans, p.GetOutputPath(), 0);
}

// ---- the instrument's state, once a run, copied into every data file

int CUploadThread::WriteInstrumentState() {
  const char* folder = TWTerminal::GetTempFolder();
  char path[MAX_PATH] = {};
  if (!folder) {
    Log("GetTempPath failed in CUploadThread::WriteInstrumentState()");
    return 0;
  }
  // A new file of this run alone: two uploads at once never read each other's state.
  if (::GetTempFileName(folder, "HDR", 0, path) == 0) {
    Log("GetTempFileName failed in CUploadThread::WriteInstrumentState");
    return 0;
  }
  // Stored as soon as the file exists, because GetTempFileName creates it. From here on the end of
  // the run deletes it, even if a later step in this method fails.
  m_strStatePath = path;
  m_stateRemoval.Hold(m_strStatePath);
  TWTerminal::CPortalkArchive archive;
  DWORD error = 0;
  if (!archive.SetFullPath(path, static_cast<int>(std::strlen(path) + 1)) || !archive.CreateInitial(&error)) {
    CDiagnostics::LogError("CUploadThread::ThreadFunction - failed to initialize the data file.", error,
                           CDiagnostics::LOG_ERRORS);
    return 0;
  }
  if (!WriteLine(archive, "<InstrumentState>")) {
    Log("WriteOpenTag failed.");
    return 0;
  }
  // The TWL95 family is not asked for the last row of the request table.
  const int rows = m_bTWL95 ? 3 : 4;
  for (int row = 0; row < rows; ++row)
    if (!WriteStateElement(row, archive)) return 0;
  if (!WriteEventCounters(archive)) {
    Log("WriteEventCounters() failed.");
    return 0;
  }
  if (!WriteLine(archive, "</InstrumentState>")) {
    Log("CUploadThread::WriteClosingTag failed.");
    return 0;
  }
  // The result of closing is the method's result, so a state file that can't be closed properly
  // counts as not written.
  return archive.Close();
}

// Fetches one row of the request table and copies its element into the state file. An unanswered
// request and an answer without the element both use up one of two tries, and a row that fails
// ends the whole state.
int CUploadThread::WriteStateElement(int row, TWTerminal::CPortalkArchive& archive) {
  const rs232::SStateRequest& request = rs232::kStateRequests[row];
  Status(0, std::string("Obtaining ") + request.element);
  TWTerminal::CXMLElement* element = nullptr;
  for (int tries = 0; tries < 2 && !element; ++tries) {
    if (Cancelled()) return 0;
    // An Oxbow Plus whose configuration is no well-formed XML: read as text the second time.
    if (tries == 1 && row == 2 && m_nConvertType == TWTerminal::CONVERT_OXBOW_PLUS) {
      // This call is handed the archive itself, so its success completes the row and the XML
      // writing below is skipped.
      if (m_controller.WriteInstrumentStateBlock_GetCD_TheHardWay(archive)) return 1;
      if (!Cancelled()) NoteReason(std::string("The instrument did not answer ") + request.command + ".");
      return 0;
    }
    if (!Request(std::string(request.command) + "\r\n", (std::string("<") + request.element).c_str(),
                 request.element)) {
      if (!Cancelled()) Log(std::string("Upload failed - can't send ") + request.command + ".");
      continue;
    }
    element = ReplyElement(request.element);
  }
  if (!element) {
    Log(std::string("Upload failed - parsing ") + request.command + ".");
    NoteReason(std::string("The instrument did not answer ") + request.command + ".");
    return 0;
  }
  // The hardware data is checked before it is written, and a failed check ends the upload. The
  // other rows are copied without a look at their content.
  if (row == 0 && !m_bTWL95 && !ParseHardwareData(element)) {
    Log("ParseHardwareData - failed to find necessary information.", CDiagnostics::LOG_INFORMATION);
    return 0;
  }
  if (!element->WriteXML(archive) || !WriteLine(archive, "")) {
    CDiagnostics::LogError((std::string("Failed to write ") + request.command + " to the archive.").c_str(),
                           GetLastError(), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return 1;
}

// Decides whether the hardware data is enough to go on. A missing firmware version only brings a
// warning, missing or empty InternalSensors is a failure, and a missing pressure sensor type is a
// failure only for an Oxbow Plus.
int CUploadThread::ParseHardwareData(TWTerminal::CXMLElement* hardware) {
  if (hardware->GetNumberOfChildren() == 0) {
    Log("HardwareData node is empty.");
    return 0;
  }
  if (TWTerminal::CXMLElement* firmware = hardware->GetChildByName(rs232::kFirmwareVersionElement))
    m_strFirmwareVersion = FirstText(firmware).substr(0, 63);
  else
    Log("WARNING: CUploadthread::ParseHardwareData failed to find FirmwareVersion.", CDiagnostics::LOG_WARNINGS);
  TWTerminal::CXMLElement* sensors = hardware->GetChildByName("InternalSensors");
  if (!sensors || sensors->GetNumberOfChildren() == 0) {
    Log("InternalSensors missing or empty in <HardwareData>.");
    return 0;
  }
  for (int i = 0; i < sensors->GetNumberOfChildren(); ++i) {
    auto* sensor = dynamic_cast<TWTerminal::CXMLElement*>(sensors->GetChild(i));
    if (!sensor || sensor->GetName() != "Sensor" || sensor->GetNumberOfAttributes() == 0) continue;
    // The sensor's id is taken to be its first attribute, whatever that attribute is called.
    const std::string id = sensor->GetAttribute(0)->GetValue().str();
    if (id != "Main Pressure" && id != "Pressure") continue;
    TWTerminal::CXMLElement* type = sensor->GetChildByName("type");
    const std::string kind = type ? FirstText(type) : std::string();
    // A pressure sensor without a type ends the search. The converter type then decides the
    // outcome, as if no pressure sensor had been listed.
    if (kind.empty()) break;
    if (kind != "strain-0" && kind != "quartz-0" && kind != "quartzTC-0" && kind != "none")
      Log("ERROR: Invalid pressure sensor type: " + kind + ". Upload will assume no pressure sensor is present.");
    // Reached for an unknown type too: it is logged, but does not stop the upload.
    return 1;
  }
  if (m_nConvertType != TWTerminal::CONVERT_OXBOW_PLUS) return 1;
  Log("ParseHardwareData failed to find pressure sensor type.");
  return 0;
}

// Accepts either of two replies: one EventCounters element, or an EventSummary that an EventList
// may follow. The request's target is the beginning that all these names share.
int CUploadThread::WriteEventCounters(TWTerminal::CPortalkArchive& archive) {
  for (int tries = 0; tries < 2; ++tries) {
    if (Cancelled()) return 0;
    if (!Request(rs232::kGetEventCounters, "<Event", "tag_not_used")) continue;
    if (TWTerminal::CXMLElement* counters = ReplyElement("EventCounters"))
      if (counters->WriteXML(archive) && WriteLine(archive, "")) return 1;
    if (TWTerminal::CXMLElement* summary = ReplyElement("EventSummary"); summary && summary->WriteXML(archive) &&
                                                                       WriteLine(archive, "")) {
      if (TWTerminal::CXMLElement* list = ReplyElement("EventList")) {
        // No second try here, since the summary is already in the archive and would be written
        // twice.
        if (!list->WriteXML(archive) || !WriteLine(archive, "")) return 0;
      }
      return 1;
    }
  }
  return 0;
}

}  // namespace PT95
