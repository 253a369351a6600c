/*
 * Runs the USB terminal window: it opens the device, sends typed lines and commands to it, and
 * shows and optionally captures what comes back. A reader thread fills a queue, and a second
 * thread empties it into OnRxChar, while typing, commands and window messages are handled on the
 * window's thread. A successful write leaves the busy flag set until the end of the command or the
 * loss of the device is reported by message. Cleanup has to end both threads before the handles
 * they use are closed.
 */
#include "terminals/portalkv2/portalkusb_terminal/Algorithm.h"

#include <cstring>
#include <ctime>

#include "platform/mfc/Clipboard.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/MultimediaTimers.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Sync.h"
#include "platform/os/SystemError.h"
#include "platform/usb/UsbDevice.h"
#include "terminal/link/Application.h"
#include "terminal/link/PortalkEdit.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/portalkusb_terminal/CommandView.h"
#include "terminals/portalkv2/portalkusb_terminal/TerminalCaption.h"
#include "terminals/portalkv2/portalkusb_terminal/USBCharQueueThread.h"
#include "terminals/portalkv2/portalkusb_terminal/USBReaderThread.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace portalkUSB {

using TWUtility::CDiagnostics;

namespace {

constexpr char kCaption[] = "PortalkUSB Terminal";
// Given as the default when the settings are read, so that an absent entry differs from an empty
// one.
constexpr char kNotFound[] = "<NOT_FOUND>";
constexpr char kConnectFirst[] = "Please connect to a device first.";

void Inform(CWnd* owner, const char* text) {
  ::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text, kCaption, MB_OK | MB_ICONINFORMATION);
}

// Null while there is no main frame, or when its command pane is of another class; callers must
// test for it.
CCommandView* CommandView() {
  PT95::CPortalk95MainFrm* frame = PT95::GetMainFrame();
  return frame ? dynamic_cast<CCommandView*>(frame->GetCommandView()) : nullptr;
}

void SetTerminalCaption(const std::string& caption) {
  PT95::CPortalk95MainFrm* frame = PT95::GetMainFrame();
  if (frame && frame->GetSerialPortFrame()) frame->GetSerialPortFrame()->SetWindowText(caption.c_str());
}

void SetStatusText(int part, const char* text) {
  if (PT95::CPortalk95MainFrm* frame = PT95::GetMainFrame()) frame->SetStatusPaneText(part, text);
}

void FocusSendCommandsFrame() {
  PT95::CPortalk95MainFrm* frame = PT95::GetMainFrame();
  if (frame && frame->GetSendCommandsFrame()) frame->GetSendCommandsFrame()->SetFocus();
}

// Runs on a timer thread, so it does no more than set the atomic flag whose address SetTime passed
// as user data.
void TimerFired(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  reinterpret_cast<std::atomic<bool>*>(user)->store(true);
}

}  // namespace

BEGIN_MESSAGE_MAP(CAlgorithm, CWnd)
  ON_COMMAND(PT95::ID_EDIT_COPY_TEXT, &CAlgorithm::OnEditCopy)
  ON_COMMAND(PT95::ID_EDIT_CUT_TEXT, &CAlgorithm::OnEditCut)
  ON_COMMAND(PT95::ID_EDIT_PASTE_TEXT, &CAlgorithm::OnEditPaste)
  ON_UPDATE_COMMAND_UI(PT95::ID_EDIT_PASTE_TEXT, &CAlgorithm::OnUpdateEditPaste)
  ON_UPDATE_COMMAND_UI(PT95::ID_COMMAND_SET_LOCAL_TIME, &CAlgorithm::OnUpdateSetTime)
  ON_UPDATE_COMMAND_UI(PT95::ID_COMMAND_SET_UTC_TIME, &CAlgorithm::OnUpdateSetTime)
END_MESSAGE_MAP()

CAlgorithm::CAlgorithm(const CCommandLineInfoUSB& commandLine) : m_commandLine(commandLine) {}

CAlgorithm::~CAlgorithm() { Cleanup(); }

BOOL CAlgorithm::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CWnd::PreCreateWindow(cs)) return FALSE;
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  cs.style &= ~WS_BORDER;
  return TRUE;
}

// The messages special to this window are taken before the message map. Whichever thread sent
// them, their handlers run on the thread that owns the window.
LRESULT CAlgorithm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CONTROLLER_FINAL_CONSTRUCT: return OnFinalConstruct();
    case TWTerminal::WM_PORTALK_EDIT_TYPED_CHAR: OnTypedChar(static_cast<char>(wParam)); return 0;
    case TWTerminal::WM_PORTALK_EDIT_FOCUS: return 1;
    case WM_USB_EXECUTED: return OnExecuted();
    case WM_USB_READER_ENDED: OnReaderEnded(); return 0;
    default: return CWnd::WindowProc(message, wParam, lParam);
  }
}

// The result of Connect is not looked at: without a device the window still opens, and OnTypedChar
// and SendCommand answer that nothing is connected.
int CAlgorithm::OnFinalConstruct() {
  CRect client;
  GetClientRect(&client);
  TWTerminal::PORTALK_EDIT_CREATION_PARAMETERS params{};
  params.hwndOwner = m_hWnd;
  params.pController = this;
  params.szName = "Terminal Window for PortalkUSB";
  params.width = client.Width();
  params.height = client.Height();
  params.bLocalEcho = 1;
  m_hTerminal = TWTerminal::CreateEditControl(&params);
  SizeTerminalWindow();
  Connect();
  // Set after the terminal window has been made, because OnSetFocus passes the focus on from then
  // on.
  m_bCreated = 1;
  if (m_hTerminal) ::SetFocus(m_hTerminal);
  return 1;
}

// Gives 1 only when the device is open and both threads run. A failure on the way returns 0 and
// leaves what was already opened to Cleanup. m_bConnected is set last, so the clock commands stay
// disabled until everything has started.
int CAlgorithm::Connect() {
  if (!m_commandLine.m_bSymbolicLink) {
    CDiagnostics::Log("ERROR: Missing required command line argument, 'SymbolicLink='.",
                      CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    return 0;
  }
  const std::string link = m_commandLine.m_strSymbolicLink.str();
  if (link.empty()) {
    CDiagnostics::Log("ERROR: Command line argument 'SymbolicLink=' - zero string length.",
                      CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    return 0;
  }
  // Overlapped, because the reader waits for input on the same handle while WriteToDevice writes
  // to it.
  m_hDevice = CreateFileA(link.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
  // The handle keeps this value, which OnTypedChar, SendCommand and SetTime test before they do
  // anything.
  if (m_hDevice == INVALID_HANDLE_VALUE) {
    CDiagnostics::LogError(tw::os::CrtFormat("ERROR: failed to open /SymbolicLink='%s'.", link.c_str()).c_str(),
                           GetLastError(), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // Started before the reader, which is handed this thread's semaphore.
  m_pQueueThread = std::make_unique<CUSBCharQueueThread>(&m_queue, this);
  if (!m_pQueueThread->StartThread()) {
    CDiagnostics::Log("Failed to start up the CUSBCharQueueThread.", CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    return 0;
  }
  // A manual-reset event, not signalled yet: once Cleanup sets it, it stays set, so the reader
  // cannot miss it.
  m_hStopEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  if (!m_hStopEvent) {
    CDiagnostics::LogError("Failed to create an event for signaling the USB reader thread.", GetLastError(),
                           CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    return 0;
  }
  // The reader gets the addresses of the queue, the handle and the event, so these members must
  // stay in place until it has ended.
  m_pReaderThread =
      std::make_unique<CUSBReaderThread>(&m_queue, &m_hDevice, &m_hStopEvent, m_hWnd, m_pQueueThread->GetSemaphore());
  if (!m_pReaderThread->StartThread()) {
    CDiagnostics::Log("Failed to start up the CUSBReaderThread.", CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    return 0;
  }
  SetTerminalCaption(ConnectedCaption(link, m_commandLine.m_strDeviceType.str(), m_commandLine.m_strSerialNumber.str()));
  if (m_commandLine.m_bDeviceType)
    if (CCommandView* view = CommandView())
      view->LoadCommandFile_OnConnect(m_commandLine.m_strDeviceType.str(), m_commandLine.m_strFirmwareVersion.str());
  m_bConnected = true;
  return 1;
}

// Collects typed characters and sends them as one command at the carriage return. Tab moves the
// focus to the command pane, and Escape goes out alone at once.
void CAlgorithm::OnTypedChar(char c) {
  if (m_hDevice == INVALID_HANDLE_VALUE) {
    // Nothing is kept or sent, but a line ended with nothing open is answered.
    if (c == '\r') SetStatusText(0, kConnectFirst);
    return;
  }
  // A line that reaches 256 characters without a carriage return is dropped.
  if (m_strTypedLine.size() % 256 == 0) m_strTypedLine.clear();
  switch (c) {
    case '\t': FocusSendCommandsFrame(); break;
    case '\r': {
      CDiagnostics::Log(tw::os::CrtFormat("Sending command '%s'.", m_strTypedLine.c_str()).c_str(),
                        CDiagnostics::LOG_INFORMATION);
      // "ds" goes out as "ds\r\n", and an empty line as "\r\n". The text is copied and cleared
      // first, so the next line starts empty however the sending ends.
      const std::string line = m_strTypedLine + "\r\n";
      m_strTypedLine.clear();
      SendCommand(line.c_str(), 0);
      break;
    }
    case 27: SendCommand("\x1B", 0); break;  // the line typed so far stays
    // Only the first character of a line can need the extra carriage return. exchange reads and
    // sets the flag in one step, because OnRxChar changes it from the queue's thread.
    default:
      // The terminal window echoes the character after this: not on the end of the reply's line.
      if (m_strTypedLine.empty() && !m_bTerminalAtLineStart.exchange(true) && m_hTerminal)
        ::SendMessage(m_hTerminal, TWTerminal::WM_PORTALK_EDIT_SHOW_CHAR, '\r', 0);
      m_strTypedLine.push_back(c);
      break;
  }
  if (c == '\r') m_bTerminalAtLineStart = true;
}

// Returns 1 once the text has been written, which does not mean that the instrument has answered;
// OnExecuted reports the end. A null text counts as an empty one, and a text as long as the buffer
// size is already refused.
int CAlgorithm::SendCommand(const char* text, int /*flag*/) {
  CWaitCursor wait;
  if (m_hDevice == INVALID_HANDLE_VALUE) {
    Inform(this, kConnectFirst);
    return 0;
  }
  const std::string command = text ? text : "";
  if (command.empty()) {
    Inform(this, "Please enter a command and try again.");
    return 0;
  }
  if (command.size() >= static_cast<std::size_t>(kCommandBufferSize)) {
    Inform(this, "Command is too long.");
    return 0;
  }
  OutputDebugString(command.c_str());
  if (!WriteToDevice(command)) {
    // Nothing will come back to end the command: the pane is given its controls again.
    m_bBusy = false;
    TellCommandFinished();
    if (m_bReaderEnded) SetStatusText(0, kConnectFirst);  // the device went: the log alone would not say so
    return 0;
  }
  return 1;
}

// Writes the text and waits until it has gone. It sets m_bBusy itself and leaves it set on
// failure, so a caller that gets false must clear it.
bool CAlgorithm::WriteToDevice(const std::string& text) {
  SetLastError(ERROR_SUCCESS);
  OVERLAPPED write{};
  // Signalled when the write completes, which keeps its end apart from that of the reader's
  // requests on the same handle.
  write.hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  m_bBusy = true;
  DWORD written = 0;
  const DWORD length = static_cast<DWORD>(text.size());
  const char* failure = nullptr;
  const BOOL done = WriteFile(m_hDevice, text.data(), length, &written, &write);
  // Three ways lead on from here: finished at once, failed at once, or pending and then waited
  // for. A short count is a failure in each: 5 bytes written of 12 is no success.
  if (done || GetLastError() != ERROR_IO_PENDING) {
    if (!done || written != length) failure = "WriteFile failed (1).";
  } else if (!GetOverlappedResult(m_hDevice, &write, &written, TRUE) || written != length) {
    // The layer ends a write that does not go within its limit.
    failure = "GetOverlappedResult() failed, Send.";
  }
  if (failure) {
    // Read before the calls below can replace it.
    const DWORD error = GetLastError();
    CDiagnostics::LogError(failure, error, CDiagnostics::LOG_ERRORS);
    // ERROR_NOT_FOUND means that nothing was left to cancel, so it is not logged.
    if (!CancelIo(m_hDevice) && GetLastError() != ERROR_NOT_FOUND)
      CDiagnostics::LogError("CancelIo failed for CAlgorithm::SendCommand.", error, CDiagnostics::LOG_ERRORS);
  }
  if (write.hEvent && !CloseHandle(write.hEvent))
    CDiagnostics::LogError("Send failed to close a handle to an event which it created.", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
  return failure == nullptr;
}

// Posted, so the pane handles it after the current step. Without a command pane nothing happens.
void CAlgorithm::TellCommandFinished() {
  if (CCommandView* view = CommandView()) view->PostMessage(WM_COMMAND_FINISHED, static_cast<WPARAM>(-1), -1);
}

// Sends the time so that it arrives as the named second begins. If the clock shows 100 at the
// start, the loop waits for 101, the command names 102, and the 1000 ms timer releases it at about
// 102. The window's thread is held for up to about two seconds.
int CAlgorithm::SetTime(int utc) {
  CWaitCursor wait;
  if (m_hDevice == INVALID_HANDLE_VALUE) {
    Inform(this, kConnectFirst);
    return 0;
  }
  SetLastError(ERROR_SUCCESS);
  m_bBusy = true;
  TIMECAPS caps{};
  if (timeGetDevCaps(&caps, sizeof caps) != TIMERR_NOERROR) {
    CDiagnostics::Log("Cannot set time - timeGetDevCaps failed.", CDiagnostics::LOG_ERRORS);
    m_bBusy = false;  // nothing was written: the clock commands may be chosen again
    return 0;
  }
  // The second after the one that begins now is the one the command names.
  const std::time_t start = tw::os::CurrentTime();
  while (tw::os::CurrentTime() == start) Sleep(1);
  const std::time_t toSend = tw::os::CurrentTime() + 1;
  // The finest period the timer offers, but at least 1 ms and at most its maximum: a minimum of 0
  // gives 1.
  UINT resolution = caps.wPeriodMin > 1 ? caps.wPeriodMin : 1;
  if (resolution > caps.wPeriodMax) resolution = caps.wPeriodMax;
  // Must be matched by timeEndPeriod with the same value on every way out below.
  timeBeginPeriod(resolution);
  // Lives on this stack frame while the timer thread writes to it, so the method must not return
  // before the timer has fired.
  std::atomic<bool> fired{false};
  const MMRESULT timer =
      timeSetEvent(1000, resolution, &TimerFired, reinterpret_cast<DWORD_PTR>(&fired), TIME_ONESHOT | TIME_CALLBACK_FUNCTION);
  if (!timer) {
    timeEndPeriod(resolution);
    CDiagnostics::Log("Cannot set time - timeSetEvent() failed.", CDiagnostics::LOG_ERRORS);
    m_bBusy = false;
    return 0;
  }
  while (!fired) Sleep(1);
  timeKillEvent(timer);
  timeEndPeriod(resolution);
  std::tm parts{};
  if (utc) gmtime_r(&toSend, &parts);
  else localtime_r(&toSend, &parts);
  // Month, day, year, then the time, without separators. tm_mon counts from 0 and tm_year from
  // 1900, so 5 March 2013, 14:07:09 becomes "DateTime=03052013140709".
  const std::string command =
      tw::os::CrtFormat("DateTime=%02d%02d%04d%02d%02d%02d\r\n", parts.tm_mon + 1, parts.tm_mday, parts.tm_year + 1900,
                        parts.tm_hour, parts.tm_min, parts.tm_sec);
  if (!WriteToDevice(command)) {
    m_bBusy = false;
    return 0;
  }
  return 1;
}

// Called for each received byte on the queue's thread; shows it, then adds it to the capture when
// one runs. A byte above 127 is passed with its sign: 0xE9 arrives as -23.
void CAlgorithm::OnRxChar(char c) {
  m_bTerminalAtLineStart = c == '\r' || c == '\n';
  if (m_hTerminal)
    ::SendMessage(m_hTerminal, TWTerminal::WM_PORTALK_EDIT_SHOW_CHAR,
                  static_cast<WPARAM>(static_cast<intptr_t>(static_cast<signed char>(c))), 0);
  // The first test spares the lock when no capture runs. The second is needed because EndCapture
  // may have finished while this thread waited for the lock.
  if (m_nCaptureState == 0) return;
  std::lock_guard<std::mutex> lock(m_captureLock);
  if (m_nCaptureState == 0) return;
  // A full buffer is written out before the byte is stored. Should it still be full, the byte is
  // dropped, not written past the end.
  if (m_nCaptureCount >= kCaptureBufferSize && m_pCapture) FlushCaptureLocked();
  if (m_nCaptureCount < kCaptureBufferSize) m_szCapture[m_nCaptureCount++] = c;
}

// The caller must hold m_captureLock.
void CAlgorithm::FlushCaptureLocked() {
  if (m_nCaptureCount == 0 || !m_pCapture) return;
  DWORD written = 0;
  if (!m_pCapture->Write(m_szCapture, static_cast<DWORD>(m_nCaptureCount), &written) ||
      written != static_cast<DWORD>(m_nCaptureCount))
    CDiagnostics::LogError("Failed to write to the capture file.", GetLastError(), CDiagnostics::LOG_ERRORS);
  // Emptied after a failed write too: those bytes are given up so that the capture can go on.
  m_nCaptureCount = 0;
}

void CAlgorithm::ClearFlags(DWORD mask) { m_dwStateFlags &= ~mask; }

void CAlgorithm::ResetFlags() {
  m_dwStateFlags = 0;
  TellCommandFinished();
}

// m_bBusy is left as it is, so the clock commands stay disabled until the running command ends.
void CAlgorithm::Abort() {
  // Nothing is sent to the instrument: the pane only gets its controls back.
  m_dwStateFlags = 0;
  TellCommandFinished();
}

// After a successful write, this and OnReaderEnded are the places that clear m_bBusy.
int CAlgorithm::OnExecuted() {
  OutputDebugString("<Executed/> has come.");
  TellCommandFinished();
  m_bBusy = false;
  return 1;
}

void CAlgorithm::OnReaderEnded() {
  // The handle stays open, so a later line still reaches WriteToDevice. When that write fails,
  // this flag makes SendCommand say in the status bar that nothing is connected.
  m_bReaderEnded = true;
  SetTerminalCaption(kNotConnectedCaption);
  SetStatusText(0, DeviceGoneText(DeviceName(m_commandLine.m_strSymbolicLink.str(), m_commandLine.m_strDeviceType.str(),
                                             m_commandLine.m_strSerialNumber.str()))
                       .c_str());
  // The device has gone: a command that runs will never see its end tag.
  if (m_bBusy) {
    m_bBusy = false;
    TellCommandFinished();
  }
}

// State 0 means no capture, 2 one that runs and 1 one that is being ended; in state 1 the command
// does nothing.
void CAlgorithm::ToggleCapture() {
  if (m_nCaptureState == 0) BeginCapture(2);
  else if (m_nCaptureState == 2) EndCapture();
}

// Asks for a file, opens it and switches the capture on. Cancelling the dialog or failing to
// create the file returns 0 and leaves the capture state untouched.
int CAlgorithm::BeginCapture(int state) {
  std::string folder = tw::os::EnvironmentVariable("USERPROFILE").value_or("");
  char stored[MAX_PATH] = {};
  TWTerminal::GetStringFromIniFile(TWTerminal::KEY_CAPTURE_PATH, kNotFound, stored, sizeof stored);
  // The folder of the last capture wins over the user's profile folder.
  if (std::string(stored) != kNotFound) folder = stored;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  CFileDialog dialog(FALSE, ".cap", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLESIZING,
                     "Text Files (*.cap)|*.cap||", this);
  // Points into folder, which must not change before the dialog has closed.
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return 0;
  const std::string path = dialog.GetPathName().str();
  const std::string status = tw::os::CrtFormat("%s %s.", "Capturing to", dialog.GetFileName().str().c_str());
  auto archive = std::make_unique<TWTerminal::CPortalkArchive>();
  // The length counts the terminating zero.
  archive->SetFullPath(path.c_str(), static_cast<int>(path.size() + 1));
  DWORD error = 0;
  if (!archive->CreateInitial(&error)) {
    TWTerminal::PortalkMessageBox("Failed to initialize the archive for capture.", MB_ICONERROR);
    return 0;
  }
  {
    // Archive, empty buffer and state change under one lock, so the queue's thread never meets the
    // new state with the old buffer.
    std::lock_guard<std::mutex> lock(m_captureLock);
    m_pCapture = std::move(archive);
    m_nCaptureCount = 0;
    m_nCaptureState = state;
  }
  SetStatusText(3, status.c_str());
  // The folder is kept with its separator: "/home/a/run.cap" stores "/home/a/".
  const std::size_t separator = tw::os::LastPathSeparator(path);
  if (separator != std::string::npos)
    TWTerminal::WriteStringToIniFile(TWTerminal::KEY_CAPTURE_PATH, path.substr(0, separator + 1).c_str());
  return 1;
}

void CAlgorithm::EndCapture() {
  // Any state but 0 still lets OnRxChar append, so bytes that arrive before the lock is taken
  // below are kept.
  m_nCaptureState = 1;
  CWaitCursor wait;
  {
    // What is still buffered is written whole, under the lock the queue thread appends under.
    std::lock_guard<std::mutex> lock(m_captureLock);
    if (m_pCapture) {
      FlushCaptureLocked();
      m_pCapture->Close();
      m_pCapture.reset();
    }
    // Set under the lock, so a byte that waited for it finds the capture over and is left out.
    m_nCaptureState = 0;
  }
  SetStatusText(3, "");
}

// The order matters. The capture is ended first so that its file is complete, then the reader is
// told to stop and waited for, and then the queue's thread, whose semaphore the reader uses. The
// handles are closed after both, because the reader holds their addresses.
void CAlgorithm::Cleanup() {
  if (m_nCaptureState != 0) EndCapture();
  if (m_hStopEvent) SetEvent(m_hStopEvent);
  // The reader may be waiting for room in the queue: from now on a byte is dropped.
  m_queue.Close();
  if (m_pReaderThread) m_pReaderThread->WaitForThread();
  if (m_pQueueThread) m_pQueueThread->StopThread();
  m_pReaderThread.reset();
  m_pQueueThread.reset();
  if (m_hDevice != INVALID_HANDLE_VALUE) CloseHandle(m_hDevice);
  // Marks the device as closed, so a second call, as from the destructor, does not close it again.
  m_hDevice = INVALID_HANDLE_VALUE;
  if (m_hStopEvent) CloseHandle(m_hStopEvent);
  m_hStopEvent = nullptr;
}

void CAlgorithm::SizeTerminalWindow() {
  // WM_SIZE and WM_MOVE can come before the terminal window exists.
  if (!m_hTerminal) return;
  CRect client;
  GetClientRect(&client);
  ::MoveWindow(m_hTerminal, 0, 0, client.Width(), client.Height(), TRUE);
}

void CAlgorithm::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimised window has no useful client area, so the terminal keeps its size.
  if (type == SIZE_MINIMIZED) return;
  SizeTerminalWindow();
  Invalidate();
}

void CAlgorithm::OnMove(int x, int y) {
  CWnd::OnMove(x, y);
  SizeTerminalWindow();
  Invalidate();
}

void CAlgorithm::OnSetFocus(CWnd* oldWnd) {
  if (!m_bCreated) {
    OutputDebugString("CAlgorithm::OnSetFocus before the terminal window exists.");
    CWnd::OnSetFocus(oldWnd);
    return;
  }
  // This window takes no typing itself; the terminal window sends the characters back to it as
  // messages.
  if (m_hTerminal) ::SetFocus(m_hTerminal);
}

void CAlgorithm::OnPaint() {
  // Without this the area would stay invalid and WM_PAINT would keep coming.
  ValidateRect(nullptr);  // the terminal window covers the whole client area
}

void CAlgorithm::OnEditCopy() {
  if (m_hTerminal) ::SendMessage(m_hTerminal, WM_COPY, 0, 0);
}

void CAlgorithm::OnEditPaste() {
  // What pasting should do is not settled: the clipboard is looked at, its text not used.
  const std::string text = tw::mfc::ClipboardBytes(CF_TEXT);
  (void)text;
}

// Open only while no state flag is set; ResetFlags and Abort clear them all.
void CAlgorithm::OnUpdateEditPaste(CCmdUI* cmdUI) { cmdUI->Enable(m_dwStateFlags == 0); }

// Serves the local and the UTC command alike: Connect must have got through, and no command may be
// running.
void CAlgorithm::OnUpdateSetTime(CCmdUI* cmdUI) { cmdUI->Enable(m_bConnected && !m_bBusy); }

}  // namespace portalkUSB
