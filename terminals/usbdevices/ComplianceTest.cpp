/*
 * Runs an endurance upload: CEuropeanComplianceTest, on the caller's thread, asks for a file,
 * opens the device and builds the parser window, progress counter, reader and worker, while the
 * worker thread talks to the instrument and fills the file. Each command goes out through
 * SendCommandEx(), and the reply is picked up as an element from the shared parser. The handles
 * and events live in one CLinkConnection that both threads use, so it has to outlive them. The
 * worker ends on the exit flag or a failure it cannot get past, and reports with WM_TEST_DONE;
 * Cleanup() then tears everything down in a fixed order.
 */
#include "terminals/usbdevices/ComplianceTest.h"

#include <climits>
#include <cstring>

#include "platform/os/DebugOutput.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/NumberFormat.h"
#include "terminal/conversion/PathRules.h"
#include "terminal/conversion/UploadDataFile.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminal/link/XMLNode.h"
#include "terminals/usbdevices/DeviceList.h"
#include "terminals/usbdevices/UploadNames.h"
#include "terminals/usbdevices/UploadProgress.h"
#include "terminals/usbdevices/UploadThread.h"
#include "terminals/usbdevices/UsbMessages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

using TWUtility::CDiagnostics;

namespace {
void LogDebugging(const char* text) { CDiagnostics::Log(text, CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES); }
}  // namespace

// The base gets the addresses of the connection's handles, not just their values, so the
// connection must stay in place as long as the thread lives. StartTest() fills in m_pReader and
// m_pProgress before it constructs the thread, because they are read from the connection here.
CEuropeanComplianceTestThread::CEuropeanComplianceTestThread(CLinkConnection& connection,
                                                             TWTerminal::CCommandParserXML* parser,
                                                             std::string deviceType, std::string path, int bytes,
                                                             HWND mainWindow)
    : CInstrumentStateWriter(&connection.m_hDevice, &connection.m_hEventShutdown, &connection.m_hEventSignalParserDone,
                             parser, connection.m_pReader, connection.m_pProgress, 0),
      m_strDeviceType(std::move(deviceType)),
      m_strPath(std::move(path)),
      m_nBytes(bytes),
      m_hWndMain(mainWindow) {
  SetNickname("CEuropeanComplianceTestThread");
}

// A short write counts as a failure too. m_bWriteFailed is never cleared once set, which is how
// ThreadFunction() tells a file failure, which ends the test, from an instrument failure, which
// costs only the current pass.
bool CEuropeanComplianceTestThread::Write(const std::string& text) {
  DWORD written = 0;
  if (m_file.Write(text.data(), static_cast<DWORD>(text.size()), &written) && written == text.size()) return true;
  m_bWriteFailed = true;
  return false;
}

void CEuropeanComplianceTestThread::Stop(const std::string& why) {
  m_strStopMessage = "The E. C. Test has stopped: " + why + ".";
  CDiagnostics::Log(m_strStopMessage.c_str(), CDiagnostics::LOG_ERRORS);
  // The text is kept in a member and SendMessage() returns only after the window has handled it,
  // so the pointer stays valid throughout. Nothing is sent once the owner is gone.
  if (!IsOwnerGone()) SendMessage(m_hWndMain, WM_SHOW_INFO, 0, reinterpret_cast<LPARAM>(m_strStopMessage.c_str()));
}

// Writes the header and the instrument state once, then loops over passes until the exit flag is
// set or the file fails. Each way out goes through Cleanup(), so the file is closed and the window
// is told whichever step failed.
DWORD CEuropeanComplianceTestThread::ThreadFunction() {
  CDiagnostics::Log(tw::os::CrtFormat("Instance %d: uploading data to %s.", GetInstance(), m_strPath.c_str()).c_str(),
                    CDiagnostics::LOG_ERRORS);
  // The length passed includes the terminating null.
  m_file.SetFullPath(m_strPath.c_str(), static_cast<int>(m_strPath.size() + 1));
  DWORD error = 0;
  if (!m_file.CreateInitial(&error)) {
    CDiagnostics::LogError(
        tw::os::CrtFormat("Upload %d failed to initialize the data archive '%s'.", GetInstance(), m_strPath.c_str()).c_str(),
        error, CDiagnostics::LOG_ERRORS);
    Stop("the test file could not be created");
    return Cleanup();
  }
  if (!Write(TWTerminal::CUploadDataFile::HeadText(kUploadWriter, kUploadWriter, kUploadSoftwareVersion,
                                                   kUploadBuildDate, TWTerminal::PortalkUSBFrameStyle()) +
             "<InstrumentState>\r\n")) {
    CDiagnostics::LogError("Failed to write header to the archive.", GetLastError(), CDiagnostics::LOG_ERRORS);
    Stop("the test file could not be written");
    return Cleanup();
  }
  static const char kStarting[] = "Test is starting. Hit 'Cancel' to end the test.";
  SendMessage(m_hWndMain, WM_PROGRESS_TEXT, 0, reinterpret_cast<LPARAM>(kStarting));
  // The escape command is sent before giving up here, and no Stop() message is shown from this
  // point, unlike for the file failures around it.
  if (!WriteInstrumentState(m_file)) {
    SendCommandEx(kEscapeCommand);
    return Cleanup();
  }
  // The raw data element is opened once, ahead of the loop; the passes add only blocks and closing
  // tags.
  if (!Write("</InstrumentState>\r\n") || !Write("\r\n<InstrumentRawData>\r\n")) {
    CDiagnostics::Log("Failed to write data header to the archive.", CDiagnostics::LOG_ERRORS);
    Stop("the test file could not be written");
    return Cleanup();
  }
  SetBinaryUpload(false);
  // The upload format is chosen by a different command on a TWL97 than on the other device types.
  // It has to go out before the first UploadData command, and its result is not checked.
  SendCommandEx(m_strDeviceType == "TWL97" ? "SetFormat=0\r\n" : "SetUploadType=0\r\n");
  while (!GetExitFlag()) {
    ++m_nPasses;
    const bool passed = UploadAllBytes();
    // A pass the instrument failed does not end the test: the escape command is sent, the closing
    // tags are still written, and the next pass starts again at offset 0.
    if (!passed) SendCommandEx(kEscapeCommand);
    // Checked before the closing tags, so nothing more is appended after a failed block write.
    if (m_bWriteFailed) {
      Stop("the test file could not be written (" + std::string(std::strerror(errno)) + ")");
      break;
    }
    if (!Write("</InstrumentRawData>\r\n</TWLDataUploadFile>")) {
      CDiagnostics::LogError("Failed to write closing tags to the archive.", GetLastError(), CDiagnostics::LOG_ERRORS);
      Stop("the test file could not be written (" + std::string(std::strerror(errno)) + ")");
      break;
    }
    m_file.FlushBuffer();
    m_bLastPass = passed;
  }
  return Cleanup();
}

// Asks for the memory block by block. With m_nBytes = 2500 the commands are UploadData:0,1024,
// then UploadData:1024,1024, then UploadData:2048,452. Cancelling returns true, not false, so
// ThreadFunction() sends no escape command for it and still closes the tags before its loop ends.
bool CEuropeanComplianceTestThread::UploadAllBytes() {
  if (CUploadProgress* progress = GetProgress()) progress->Reset(m_nBytes, kComplianceBlockSize, true);
  if (m_nBytes < 1) return true;
  int received = 0;
  for (int offset = 0; offset < m_nBytes; offset += kComplianceBlockSize) {
    if (GetExitFlag()) return true;
    // The last block is cut to what is left; received equals offset at this point because only
    // complete rounds reach the addition below.
    const int chunk = std::min(kComplianceBlockSize, m_nBytes - received);
    const std::string command = tw::os::CrtFormat("UploadData:%d,%d\r\n", offset, chunk);
    bool answered = false;
    // The same block is asked for up to kUploadTries times, with the escape command after each
    // failed try. A cancel leaves the loop at once, without that escape.
    for (int attempt = 0; attempt < kUploadTries && !answered; ++attempt) {
      answered = SendCommandEx(command.c_str(), TRUE) != FALSE;
      if (answered || GetExitFlag()) break;
      SendCommandEx(kEscapeCommand);
    }
    // Without an answer the pass has failed, unless the exit flag explains it; the same holds for
    // a reply that lacks the TWLDataUpload element.
    if (!answered) return GetExitFlag();
    TWTerminal::CXMLElement* block = GetParser()->GetChildByName("TWLDataUpload");
    if (!block) return GetExitFlag();
    // The element is copied to the file as XML straight from the parser, so it must be written
    // before the next command brings another reply.
    if (!block->WriteXML(m_file)) {
      m_bWriteFailed = true;
      return false;
    }
    received += chunk;
  }
  return true;
}

// The last thing the thread does. The window, instance number and owner check are copied to locals
// before BeginLastAct(), and after that call no member is touched, so the object need not exist
// any longer when WM_TEST_DONE is handled.
DWORD CEuropeanComplianceTestThread::Cleanup() {
  m_file.Close();
  CDiagnostics::Log("CEuropeanComplianceTestThread::Cleanup() is returning.", CDiagnostics::LOG_ERRORS);
  const HWND main = m_hWndMain;
  const WPARAM instance = static_cast<WPARAM>(GetInstance());
  const bool tell = !IsOwnerGone();
  BeginLastAct();
  if (tell) SendMessage(main, WM_TEST_DONE, instance, 0);
  return 0;
}

// The entry is borrowed and must outlive the test. A missing entry or record gives a count of 0,
// which StartTest() refuses before it uses m_pEntry, so a null entry is never dereferenced there.
CEuropeanComplianceTest::CEuropeanComplianceTest(CDeviceListEntry* entry)
    : m_pEntry(entry), m_nBytes(entry && entry->m_pRecord ? entry->m_pRecord->Bytes : 0) {}

CEuropeanComplianceTest::~CEuropeanComplianceTest() {
  LogDebugging("CEuropeanComplianceTest::~CEuropeanComplianceTest() starting.");
  Cleanup("CEuropeanComplianceTest::~CEuropeanComplianceTest()\n");
  LogDebugging("CEuropeanComplianceTest::~CEuropeanComplianceTest() all done.");
}

// Takes type and serial number from the record if there is one, otherwise from the entry itself.
// Type TWL97 with serial 12345678 gives TWL9745678_, then the date and .XML; a serial of five
// characters or fewer is used whole. On cancel the result is false and *path is left alone.
bool CEuropeanComplianceTest::ChooseTestFile(CWnd* parent, const CDeviceListEntry& entry, std::string* path) {
  const std::string type = entry.m_pRecord ? entry.m_pRecord->DeviceType : entry.m_strDeviceType;
  const std::string serial = entry.m_pRecord ? entry.m_pRecord->SerialNumber : entry.m_strSerialNumber;
  const std::string date = TodayText("localtime_s failed - unable to add time to default file names.");
  const std::string name = TWTerminal::SafePathComponent(type + (serial.size() > 5 ? serial.substr(serial.size() - 5) : serial)) +
                           "_" + date + ".XML";
  char stored[MAX_PATH] = "";
  TWTerminal::GetStringFromIniFile(TWTerminal::KEY_UPLOAD_FOLDER_USB, "", stored, sizeof stored);
  // Without a stored upload folder the user's profile folder is proposed; if that is unset too,
  // the dialog gets the bare file name.
  std::string folder = stored[0] ? stored : tw::os::EnvironmentVariable("USERPROFILE").value_or("");
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  const std::string initial = folder + name;
  CFileDialog dialog(FALSE, ".XML", initial.c_str(), OFN_HIDEREADONLY | OFN_ENABLESIZING, "XML files (*.xml)|*.xml||",
                     parent);
  if (dialog.DoModal() != IDOK) return false;
  *path = dialog.GetPathName().str();
  return true;
}

// The order matters: the device and events come first, then the parser window, then progress
// counter and reader, and last the worker, which takes all of them. When an early step fails, what
// was opened stays in m_connection until Cleanup().
bool CEuropeanComplianceTest::StartTest(CWnd* parent, CWnd* mainWindow) {
  if (m_nBytes == 0) {
    TWTerminal::PortalkMessageBox("Failed to parse number of bytes. Please hit 'Refresh' and try again.", 0);
    return false;
  }
  std::string path;
  if (!ChooseTestFile(parent, *m_pEntry, &path)) return false;
  CLinkConnection& c = m_connection;
  c.m_hDevice = CreateFileA(m_pEntry->m_strSymbolicLink.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
  if (c.m_hDevice == INVALID_HANDLE_VALUE) {
    CDiagnostics::LogError("StartUpload failed to get a handle to the device.", GetLastError(), CDiagnostics::LOG_ERRORS);
    m_nState = 3;
    return false;
  }
  // Both events are manual-reset and start unsignaled, so a shutdown, once set, stays visible to
  // every thread that waits on it.
  c.m_hEventShutdown = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  if (!c.m_hEventShutdown)
    CDiagnostics::LogError("CreateEvent() FAILED in CEuropeanComplianceTest::CEuropeanComplianceTest().", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
  c.m_hEventSignalParserDone = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  if (!c.m_hEventShutdown || !c.m_hEventSignalParserDone) {
    if (!c.m_hEventSignalParserDone) CDiagnostics::Log("Failed to create event for signaling parser done.", CDiagnostics::LOG_ERRORS);
    return false;
  }
  m_pParser = new (std::nothrow) TWTerminal::CCommandParserXML;
  if (!m_pParser || !m_pParser->CreateParserWindow(parent, TWTerminal::kParserControlId)) {
    // Only a parser whose window could not be made is deleted directly; one with a window is ended
    // by DestroyWindow() in Cleanup().
    delete m_pParser;
    m_pParser = nullptr;
    CDiagnostics::Log("Failed to instantiate the CCommandParserXML.", CDiagnostics::LOG_ERRORS);
    m_nState = 3;
    return false;
  }
  const HWND main = mainWindow->GetSafeHwnd();
  c.m_pProgress = new CUploadProgress(main, INT_MAX, 0);
  auto* reader = new CUSBReadWriteParse(&c.m_hDevice, &c.m_hEventShutdown, &c.m_hEventSignalParserDone, main, 0);
  c.m_pReader = reader;
  CDiagnostics::Log(
      tw::os::CrtFormat("E. C. Test starting, device type = '%s'.", m_pEntry->m_strDeviceType.c_str()).c_str(),
      CDiagnostics::LOG_INFORMATION);
  m_pThread = new CEuropeanComplianceTestThread(c, m_pParser, m_pEntry->m_strDeviceType, path, m_nBytes, main);
  if (!c.Start(reader, m_pThread, "Failed to upload thread.")) {
    // Whether the reader is running tells which of the two threads failed to start; it is asked
    // before Cleanup() is entered, while the reader still exists.
    Cleanup(reader->IsThreadRunning() ? "StartUpload() - failed to start upload thread.\n"
                                      : "StartUpload() - failed to start reader thread.\n");
    return false;
  }
  return true;
}

// Only raises the flag and does not wait. After Cleanup() the pointer is null and this does
// nothing.
void CEuropeanComplianceTest::RequestExit() {
  if (m_pThread) m_pThread->SetExitFlag();
}

// Takes effect once: a failed start may call it and the destructor calls it again, and m_bCleaned
// turns the later call into a log line.
void CEuropeanComplianceTest::Cleanup(const char* caller) {
  OutputDebugString(
      (std::string("CEuropeanComplianceTest::Cleanup() has started.  About to enter the critical section. Called by ") +
       (caller ? caller : ""))
          .c_str());
  LogDebugging("CEuropeanComplianceTest::Cleanup() has entered the critical section.");
  if (m_bCleaned) {
    LogDebugging("CEuropeanComplianceTest::Cleanup() was called previously.");
    return;
  }
  m_bCleaned = true;
  if (m_pThread) {
    LogDebugging("CEuropeanComplianceTest::Cleanup() is about to call m_pUploadThread->SetExitFlag()");
    // The flag goes up before the connection is torn down, so the worker takes its broken-off
    // command for a cancel and does not try again.
    m_pThread->SetExitFlag();
  }
  LogDebugging("CEuropeanComplianceTest::Cleanup() is about to close the handle to the USB device.");
  m_connection.Cleanup();
  m_pThread = nullptr;
  if (m_pParser) {
    LogDebugging("CEuropeanComplianceTest::Cleanup() is about to destroy a window, the parser.");
    // The parser goes last, since the worker holds a pointer to it and reads replies from it until
    // the connection cleanup has ended the threads.
    m_pParser->DestroyWindow();
    m_pParser = nullptr;
  }
  LogDebugging("CEuropeanComplianceTest::Cleanup() all done.");
}

}  // namespace usbDevices
