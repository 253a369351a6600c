/*
 * Runs the terminal's serial link: it passes received characters to whoever is waiting for them,
 * sends commands and requests to the instrument, and answers the window's messages and menu
 * commands. `OnRxChar` feeds the prompt searches, the script or the queue thread, which works with
 * the XML parser; the parser's report comes back through `WindowProc` to `EndTaskSendCommandEx`,
 * which wakes a `SendCommandEx` that waits on the semaphore. `m_nBusyFlags` and `m_nConnectState`
 * decide where characters go and what Abort stops, while `m_reportLock` guards the report's result
 * and its semaphore. `OnFinalConstruct` must build the parser, queue thread and link in that
 * order, and `Cleanup` ends whatever waits before it stops the threads.
 */
#include "terminals/portalkv2/portalk232/Algorithm.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/config/SensorKinds.h"
#include "platform/mfc/Clipboard.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "terminal/link/Application.h"
#include "terminal/link/CommandView.h"
#include "terminal/link/PortalkEdit.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/portalk232/CommandLineInfo232.h"
#include "terminals/portalkv2/portalk232/Rs232Protocol.h"
#include "terminals/portalkv2/portalk232/UploadThread.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT95 {

using TWUtility::CDiagnostics;

namespace {

constexpr UINT WM_MAIN_FRAME_READER_FAILED = 0x611;
// `SendCommandEx` gives a busy queue thread up to 7 pauses of 50 ms, 350 ms in all, before it ends
// the parsing by force.
constexpr int kReadyTries = 7;
constexpr DWORD kReadyPauseMs = 50;
constexpr int kCommandPauseMs = 20;

void Log(const std::string& text, int level) { CDiagnostics::Log(text.c_str(), level); }

}  // namespace

// MFC calls an update handler before it shows an item and greys the item by its answer. An
// ON_COMMAND without one, such as copy, leaves the item enabled while this window is on the
// command route.
BEGIN_MESSAGE_MAP(CAlgorithm, TWTerminal::CAlgorithm)
  ON_COMMAND(ID_SERIAL_PORT_CONNECT, &CAlgorithm::OnSerialPortConnect)
  ON_UPDATE_COMMAND_UI(ID_SERIAL_PORT_CONNECT, &CAlgorithm::OnUpdateConnect)
  ON_COMMAND(ID_SERIAL_PORT_DISCONNECT, &CAlgorithm::OnSerialPortDisconnect)
  ON_UPDATE_COMMAND_UI(ID_SERIAL_PORT_DISCONNECT, &CAlgorithm::OnUpdateConnectedAndIdle)
  ON_COMMAND(ID_SERIAL_PORT_CONFIGURE, &CAlgorithm::OnSerialPortConfigure)
  ON_UPDATE_COMMAND_UI(ID_SERIAL_PORT_CONFIGURE, &CAlgorithm::OnUpdateLinkAndIdle)
  ON_COMMAND(ID_COMMAND_SEND_BREAK, &CAlgorithm::OnSendBreak)
  ON_UPDATE_COMMAND_UI(ID_COMMAND_SEND_BREAK, &CAlgorithm::OnUpdateConnectedAndIdle)
  ON_COMMAND(ID_COMMAND_SEND_STOP, &CAlgorithm::OnSendStop)
  ON_UPDATE_COMMAND_UI(ID_COMMAND_SEND_STOP, &CAlgorithm::OnUpdateConnectedAndIdle)
  ON_UPDATE_COMMAND_UI(ID_COMMAND_SET_LOCAL_TIME, &CAlgorithm::OnUpdateSetTime)
  ON_UPDATE_COMMAND_UI(ID_COMMAND_SET_UTC_TIME, &CAlgorithm::OnUpdateSetTime)
  ON_COMMAND(ID_TOOLS_SEND_SCRIPT, &CAlgorithm::OnSendScript)
  ON_UPDATE_COMMAND_UI(ID_TOOLS_SEND_SCRIPT, &CAlgorithm::OnUpdateSendScript)
  ON_COMMAND(ID_EDIT_COPY_TEXT, &CAlgorithm::OnEditCopy)
  ON_COMMAND(ID_EDIT_CUT_TEXT, &CAlgorithm::OnEditCut)
  ON_COMMAND(ID_EDIT_PASTE_TEXT, &CAlgorithm::OnEditPaste)
  ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE_TEXT, &CAlgorithm::OnUpdateConnectedAndIdle)
  ON_COMMAND(ID_UPLOAD, &CAlgorithm::OnUpload)
  ON_UPDATE_COMMAND_UI(ID_UPLOAD, &CAlgorithm::OnUpdateUpload)
END_MESSAGE_MAP()

CAlgorithm::CAlgorithm(const CCommandLineInfo232& commandLine)
    : CAlgorithm(static_cast<const TWTerminal::CTerminalCommandLineInfo&>(commandLine)) {
  // The delegated constructor has already run. These are only the switches; `OnFinalConstruct`
  // copies the three instrument ones to the members it uses.
  m_bSwitchTWL95 = commandLine.m_bTWL95;
  m_bSwitchTWL72plus = commandLine.m_bTWL72plus;
  m_bSwitchTWL83plus = commandLine.m_bTWL83plus;
  m_bProofOfConcept = commandLine.m_bProofOfConcept;
}

// The locks come first, since `OnRxChar` and the report functions take them. The settings read
// here are written back by the destructor.
CAlgorithm::CAlgorithm(const TWTerminal::CTerminalCommandLineInfo& commandLine) : m_commandLine(commandLine) {
  InitializeCriticalSection(&m_reportLock);
  InitializeCriticalSection(&m_promptLock);
  ReadFromIniFile(GetHeaderForm());
}

// `Cleanup` does nothing here if `OnDestroy` has already run it. The threads and the link go
// before the locks, because their callbacks enter `m_promptLock` and `m_reportLock`.
CAlgorithm::~CAlgorithm() {
  Cleanup();
  m_pUploadThread.reset();
  WriteToIniFile(GetHeaderForm());
  m_pQueueThread.reset();
  m_pLink.reset();
  if (m_hReportSemaphore) CloseHandle(m_hReportSemaphore);
  DeleteCriticalSection(&m_promptLock);
  DeleteCriticalSection(&m_reportLock);
}

bool CAlgorithm::IsConnected() const { return m_pLink && m_pLink->IsSerialPortConnected(); }

// Null while there is no main frame or command view, or when the view's window is of another
// class; callers must test for it.
TWTerminal::CCommandView* CAlgorithm::CommandView() const {
  CPortalk95MainFrm* frame = GetMainFrame();
  IShellCommandView* view = frame ? frame->GetCommandView() : nullptr;
  return view ? dynamic_cast<TWTerminal::CCommandView*>(&view->GetViewWindow()) : nullptr;
}

void CAlgorithm::SetStatus(const char* text, int pane) {
  if (CPortalk95MainFrm* frame = GetMainFrame()) frame->SetStatusPaneText(pane, text);
}

void CAlgorithm::PostToCommandView(UINT message, WPARAM wParam, LPARAM lParam) {
  // Posted, not sent, so a worker thread never waits for the view here. The handle is tested
  // because a message posted to a null window goes to the calling thread's own queue.
  if (TWTerminal::CCommandView* view = CommandView(); view && view->m_hWnd) view->PostMessage(message, wParam, lParam);
}

// ---- the six operations

void CAlgorithm::OnRxChar(char c) {
  // A bare count that orders no other data, so relaxed is enough.
  m_nReceived.fetch_add(1, std::memory_order_relaxed);
  // The echo is sent, not posted: the caller waits until the terminal window has taken the
  // character.
  if (m_bEcho && m_hTerminalWindow)
    ::SendMessage(m_hTerminalWindow, TWTerminal::WM_PORTALK_EDIT_SHOW_CHAR,
                  static_cast<WPARAM>(static_cast<intptr_t>(c)), 0);
  // One of three receivers gets the character: the prompt searches, else a running script, else
  // the queue thread. During a connect's prompt wait the parser therefore sees nothing.
  if (m_nConnectState & 1) {
    // Waiting for the prompt: the character goes to the prompt searches only.
    tw::os::CriticalSectionLock hold(m_promptLock);
    const int prompt = m_promptSearch.Search(c);
    // Both searches must see every character to keep their place in the text. Called within the
    // `||` below, this one would miss the character that completes the other.
    const int executed = m_executedSearch.Search(c);
    if (prompt || executed) m_bPromptFound = 1;
  } else if (m_nBusyFlags & kBusyScript) {
    m_sendScript.OnRxChar(c);
  } else if (m_pQueueThread) {
    // Stored before the signal, so the thread finds the character when it wakes.
    m_receiveQueue.Put(c);
    m_pQueueThread->Signal();
  }
  // Outside the choice above, so the capture gets each character whoever else received it.
  m_capture.Put(c);
  if (m_bRawCollection) m_rawCollectionQueue.Put(c);
}

// Sends and returns without waiting; `kBusyCommand` stays set until `EndTaskSendCommand` clears
// it. The flush stands between the start of the task and the sending: earlier leftovers must not
// be read as the reply, and a flush after sending could lose the reply's beginning.
void CAlgorithm::SendCommand(CString text) {
  if (!m_pQueueThread || !m_pLink) return;
  m_pQueueThread->Ready();
  m_nBusyFlags |= kBusyCommand;
  m_pQueueThread->BeginTaskSendCommand();
  m_pLink->FlushComReceiveBuffer();
  m_pLink->SendString(text, kCommandPauseMs);
}

void CAlgorithm::EndTaskSendCommand(int code) {
  if (m_pQueueThread) m_pQueueThread->EndTaskSendCommand(static_cast<unsigned>(code));
  ClearFlags(kBusyCommand);
}

// The result is stored before the semaphore is released, and a woken `SendCommandEx` needs the
// same lock to read it, so it goes on only after the whole report is in place.
void CAlgorithm::EndTaskSendCommandEx(int code) {
  {
    tw::os::CriticalSectionLock hold(m_reportLock);
    m_nReportResult = code;
    // The semaphore holds at most 1, so a second report for the same request fails with
    // ERROR_TOO_MANY_POSTS. That is expected and not logged.
    if (m_hReportSemaphore && !ReleaseSemaphore(m_hReportSemaphore, 1, nullptr) &&
        GetLastError() != ERROR_TOO_MANY_POSTS)
      CDiagnostics::LogError("ReleaseSemaphore failed.", GetLastError(), CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    if (m_pQueueThread) m_pQueueThread->EndTaskSendCommandEx();
    m_commandParams.m_bReplyReported = 1;
  }
  ClearFlags(kBusyRequest);
}

bool CAlgorithm::IsReplyReported() {
  tw::os::CriticalSectionLock hold(m_reportLock);
  return m_commandParams.m_bReplyReported != 0;
}

// Ends a request from outside, so that a `SendCommandEx` waiting for its report is let go.
void CAlgorithm::EndRequest() {
  if (m_pQueueThread) m_pQueueThread->EndAllParsing();
}

void CAlgorithm::ClearFlags(int bits) { m_nBusyFlags &= ~bits; }

void CAlgorithm::ResetFlags(int) {
  m_nBusyFlags = 0;
  PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS, static_cast<WPARAM>(-1), -1);
}

// ---- requests

int CAlgorithm::ReCreateTheSemaphore() {
  // The caller holds `m_reportLock`, so no report can release a handle that is being closed. A new
  // semaphore starts at 0, which keeps a late report of an earlier request from ending the next
  // wait. A failed close is logged and does not stop the work.
  if (m_hReportSemaphore && !CloseHandle(m_hReportSemaphore))
    CDiagnostics::LogError("CloseHandle() failed in CAlgorithm::ReCreateTheSemaphore().", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
  m_hReportSemaphore = CreateSemaphore(nullptr, 0, 1, nullptr);
  if (!m_hReportSemaphore) {
    CDiagnostics::LogError("CAlgorithm::ReCreateTheSemaphore() failed.", GetLastError(), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return 1;
}

// Sends a request and tells the parser which tag ends its reply. Without `wait` it returns 1 once
// the request is under way. With `wait` it blocks until a report comes: 0 means the tag was not
// found, and any other code gives 1, a parser time-out included, so 1 alone does not prove a full
// reply.
int CAlgorithm::SendCommandEx(const char* command, const char* target, const char* popTag, int code,
                              const char* pushTag, TWTerminal::CXMLSmartNode* smartNode, int secondsBetweenChars,
                              int wait, int uploadBlock, TWTerminal::CXMLSmartNode* uploadBlockNode,
                              DWORD overallMs) {
  if (!m_pQueueThread || !m_pLink) return 0;
  Sleep(static_cast<DWORD>(kRequestPauseMs));
  for (int tries = 0; !m_pQueueThread->Ready() && tries < kReadyTries; ++tries) Sleep(kReadyPauseMs);
  // Still busy after the tries: the old parsing is ended so that this request can begin.
  if (!m_pQueueThread->Ready()) m_pQueueThread->EndAllParsing();

  HANDLE semaphore = nullptr;
  {
    tw::os::CriticalSectionLock hold(m_reportLock);
    m_commandParams.Cleanup();
    m_commandParams.m_bReplyReported = 0;
    // 0 is also the "target not found" code, so a wait that ends with no code stored counts as a
    // failure and not as the previous request's success.
    m_nReportResult = 0;
    if (wait) {
      if (!ReCreateTheSemaphore()) return 0;
    } else if (m_hReportSemaphore) {
      // With no semaphore, `EndTaskSendCommandEx` skips the release, and nobody waits for it.
      CloseHandle(m_hReportSemaphore);
      m_hReportSemaphore = nullptr;
    }
    semaphore = m_hReportSemaphore;
  }

  m_commandParams.m_bUpload72Block = uploadBlock;
  if (uploadBlock) {
    if (!uploadBlockNode) {
      Log("Bad pointer in SendCommandEx.", CDiagnostics::LOG_ERRORS);
      return 0;
    }
    m_commandParams.m_pUpload72Node = uploadBlockNode;
  }
  // 0 leaves the limit that `m_commandParams` holds after its `Cleanup`.
  if (secondsBetweenChars) m_commandParams.m_nMaxSecondsBetweenChars = secondsBetweenChars;
  m_commandParams.m_hWndReport = m_hWnd;
  TWTerminal::CopyCString2buffer(command, m_commandParams.m_szCommand, sizeof m_commandParams.m_szCommand);
  auto* pop = new TWTerminal::CCommandProcessorLookForTags;
  // snprintf cuts a tag that is too long and still ends it with a null; a null `popTag` becomes an
  // empty one.
  std::snprintf(pop->m_szTag, sizeof pop->m_szTag, "%s", popTag ? popTag : "");
  pop->m_nResultCode = code;
  m_commandParams.AddTagToLookForOnPop(pop);
  // The smart node is attached to the opening tag only when both are given; either alone is
  // ignored.
  if (pushTag && smartNode) {
    auto* push = new TWTerminal::CCommandProcessorLookForTags;
    std::snprintf(push->m_szTag, sizeof push->m_szTag, "%s", pushTag);
    push->m_pSmartNode = smartNode;
    m_commandParams.AddTagToLookForOnPush(push);
  }

  // Set before anything is sent, since the report may come on another thread at once and clear it.
  // Set afterwards, the flag could stay on with no request running.
  m_nBusyFlags |= kBusyRequest;
  m_pLink->FlushComReceiveBuffer();
  if (!m_pQueueThread->BeginTaskSendCommandEx(target, overallMs)) {
    ClearFlags(kBusyRequest);
    return 0;
  }
  // A request made while the program closes (or a connect is cancelled) is
  // ended at once: nothing may be left waiting for a report.
  if (m_bShuttingDown || (code == kResultGetHD && m_nConnectCancel == -1)) m_pQueueThread->EndAllParsing();
  else SendRequestText(command);
  // `kBusyRequest` stays set here; the report clears it.
  if (!wait) return 1;

  int result = 0;
  // There is no time limit, so each way a request can end must lead to a report. One that arrives
  // as WM_PARSER_REPORT is handled on this window's thread, so a waiting call made on that thread
  // would hold up its own answer.
  if (WaitForSingleObject(semaphore, INFINITE) == WAIT_OBJECT_0) {
    int reported = 0;
    {
      tw::os::CriticalSectionLock hold(m_reportLock);
      reported = m_nReportResult;
    }
    switch (reported) {
      case 0:
        Log(tw::os::CrtFormat("SendCommandEx failed - target %s not found.", target ? target : ""),
            CDiagnostics::LOG_INFORMATION);
        result = 0;
        break;
      // Returns at once, so a connect hears of its header request just once: 1 from here, or 0
      // from the end of this function.
      case kResultGetHD:
        FinishedGetHD_OnConnect(1);
        PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS, static_cast<WPARAM>(-1), -1);
        ClearFlags(kBusyRequest);
        return 1;
      case kResultRequest:
        ClearFlags(kBusyRequest);
        return 1;
      case 4: {
        // The line end is cut for the log, so that "GetHD\r\n" is written as "GetHD".
        std::string sent = command ? command : "";
        while (!sent.empty() && (sent.back() == '\r' || sent.back() == '\n')) sent.pop_back();
        Log("XML parser timed out while parsing " + sent + ".", CDiagnostics::LOG_INFORMATION);
        result = 1;
        break;
      }
      default:
        result = 1;
        break;
    }
  }
  if (code == kResultGetHD) FinishedGetHD_OnConnect(0);
  ClearFlags(kBusyRequest);
  return result;
}

// `m_pLink` is not tested here; `SendCommandEx` has done that before it calls.
void CAlgorithm::SendRequestText(const char* command) { m_pLink->SendString(command, kRequestPauseMs); }

// ---- construction and messages

LRESULT CAlgorithm::OnFinalConstruct() {
  m_bTWL95 = m_bSwitchTWL95;
  m_bTWL72plus = m_bSwitchTWL72plus;
  m_bTWL83plus = m_bSwitchTWL83plus;
  if (CPortalk95MainFrm* frame = GetMainFrame()) frame->SetMainTitle(m_bTWL95, m_bTWL72plus, m_bTWL83plus);

  m_pParser = new TWTerminal::CCommandParserXML;
  if (!m_pParser->CreateParserWindow(this, TWTerminal::kParserControlId)) {
    delete m_pParser;
    m_pParser = nullptr;
    Log("Failed to instantiate the CCommandParserXML.", CDiagnostics::LOG_ERRORS);
    const std::string text =
        std::string(TWTerminal::GetApplicationData(static_cast<unsigned>(TWTerminal::GetApplication()))->m_szProgramName) +
        " cannot contiuue - failed to create the command processor.";
    TWTerminal::PortalkMessageBox(text.c_str(), MB_ICONSTOP);
    // Posted, so this function returns before the program begins to close.
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
    return 0;
  }
  // The queue thread is given the parser by reference, which is why the parser is made first.
  m_pQueueThread = std::make_unique<TWTerminal::CCharQueueThread>(m_receiveQueue, m_textCollectionQueue, *m_pParser,
                                                                   m_commandParams, this, CommandView());
  if (!m_pQueueThread->Start()) return 0;
  OnQueueThreadStarted();

  // -1 means that the setting is missing; either one missing leads to the configure command below.
  m_nBaudRate = static_cast<int>(TWTerminal::GetIntFromIniFile(TWTerminal::KEY_BAUD_RATE, -1));
  m_nPort = static_cast<int>(TWTerminal::GetIntFromIniFile(TWTerminal::KEY_SERIAL_PORT, -1));

  m_pLink = std::make_unique<TWTerminal::CSuperComReadWrite>();
  CRect client;
  GetClientRect(&client);
  TWTerminal::PORTALK_EDIT_CREATION_PARAMETERS edit{};
  edit.hwndOwner = m_hWnd;
  edit.pController = this;
  edit.nIdentifier = static_cast<int>(kTerminalWindowId);
  edit.szName = TerminalWindowName();
  edit.nMenuOrChildId = kTerminalWindowId;
  edit.width = client.Width();
  edit.height = client.Height();
  m_hTerminalWindow = TWTerminal::CreateEditControl(&edit);
  // The link learns its receiver and its terminal window before its thread starts, so the first
  // character already has somewhere to go.
  m_pLink->SetAlgorithm(this);
  m_pLink->SetEditControlHwnd(m_hTerminalWindow);
  if (!m_pLink->StartThread()) {
    Log("Failed to start a thread to read the serial port.", CDiagnostics::LOG_ERRORS);
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_MAIN_FRAME_READER_FAILED);
    return 1;
  }

  CWnd* main = AfxGetMainWnd();
  if (m_nBaudRate == -1 || m_nPort == -1) {
    m_bNotConfiguredAtStartup = 1;
    // This command and the connect below are posted, so they run after the rest of this function,
    // with the script and the terminal ready.
    if (main) main->PostMessage(WM_COMMAND, ID_SERIAL_PORT_CONFIGURE, 0);
  } else {
    m_bNotConfiguredAtStartup = 0;
    if (m_commandLine.m_bConnectAtStartup) {
      if (main) main->PostMessage(WM_COMMAND, ID_SERIAL_PORT_CONNECT, 0);
    } else {
      CWaitCursor wait;
      // Without connect at startup the port is only opened, and a failure is shown in the status
      // bar without stopping the start.
      if (!OpenPort(m_nPort, m_nBaudRate)) SetStatus(TWTerminal::OpenPortFailedText(GetLink()).c_str());
    }
  }

  ResizeTerminalWindow();
  CPortalk95MainFrm* frame = GetMainFrame();
  // A missing frame gives null bars. A failure here is logged and the terminal still starts.
  if (!m_sendScript.FinalConstruct(this, CommandView(), m_pLink.get(), frame ? frame->GetStatusBar() : nullptr,
                                   frame ? frame->GetProgressBar() : nullptr, m_hTerminalWindow))
    Log("CSendScript::FinalConstruct() failed in CAlgorithm::OnFinalConstruct().", CDiagnostics::LOG_ERRORS);
  // From here on `OnSetFocus` passes the focus to the terminal window.
  m_bFinalConstructDone = 1;
  if (m_hTerminalWindow) ::SetFocus(m_hTerminalWindow);

  // Made-up figures in place of an instrument's answer, 2 profiles and 30 samples in 1000 bytes,
  // so that the upload options can be shown with nothing connected.
  if (m_bProofOfConcept) {
    COxTWL_F_Sensor sensor;
    m_uploadParameters.Initialize(&sensor);
    m_uploadParameters.m_nBytes = 1000;
    m_uploadParameters.m_nSamples = 30;
    m_uploadParameters.m_nSamplesFree = 99999;
    m_uploadParameters.m_nSampleLength = 30;
    m_uploadParameters.m_nProfiles = 2;
    m_uploadParameters.SetDeviceType("TWL Glider Payload CTD");
    m_uploadParameters.SetSerialNumber("00001");
    m_uploadParameters.m_nBytesFree = 9999999;
    PostMessage(WM_UPLOAD_OPTIONS, 1000, 1000);
  }
  return 1;
}

void CAlgorithm::ResizeTerminalWindow() {
  // Size and move messages can come before the terminal window has been made.
  if (!m_hTerminalWindow) return;
  CRect client;
  GetClientRect(&client);
  ::MoveWindow(m_hTerminalWindow, 0, 0, client.Width(), client.Height(), TRUE);
}

void CAlgorithm::OnSize(UINT type, int cx, int cy) {
  TWTerminal::CAlgorithm::OnSize(type, cx, cy);
  // A minimized window has an empty client area, and the terminal would be shrunk to nothing.
  if (type != SIZE_MINIMIZED) ResizeTerminalWindow();
}

void CAlgorithm::OnMove(int x, int y) {
  TWTerminal::CAlgorithm::OnMove(x, y);
  ResizeTerminalWindow();
}

void CAlgorithm::OnSetFocus(CWnd*) {
  if (m_bFinalConstructDone && m_hTerminalWindow) ::SetFocus(m_hTerminalWindow);
  else OutputDebugString("CAlgorithm::OnSetFocus before the final construction.\n");
}

void CAlgorithm::OnPaint() {
  // Draws nothing, but the pair must stay: it marks the window as painted, and without it Windows
  // would keep sending WM_PAINT.
  PAINTSTRUCT paint;
  ::BeginPaint(m_hWnd, &paint);
  ::EndPaint(m_hWnd, &paint);
}

void CAlgorithm::OnTimer(UINT_PTR id) {
  if (id == TWTerminal::CCharQueueThread::kTimerId && m_pQueueThread) m_pQueueThread->OnTimer(static_cast<unsigned>(id));
  TWTerminal::CAlgorithm::OnTimer(id);
}

void CAlgorithm::OnPortOpenedOrClosed(int opened, WPARAM why) {
  if (CFrameWnd* frame = GetParentFrame()) {
    char title[96];
    if (opened && m_pLink)
      std::snprintf(title, sizeof title, "Serial Port - COM%d, Baud Rate %d", m_pLink->GetPort() + 1, m_pLink->GetBaud());
    else
      std::snprintf(title, sizeof title, "Serial Port - Not Connected");
    frame->SetWindowText(title);
  }
  // Nothing running will report it: the person is told here, with the port.
  if (!opened && why == TWTerminal::kPortLineGone && IsIdle() && m_pLink)
    SetStatus(TWTerminal::LineGoneText(m_pLink->GetPort()).c_str());
  // Only a disconnect that the user asked for sets `m_bUnloadOnClose`; a port closed in the course
  // of a connect leaves the command set as it is.
  if (!opened && m_bUnloadOnClose && m_nConnectState == kConnectIdle) PostToCommandView(WM_LOAD_COMMAND_SET, 0, 0);
}

void CAlgorithm::OnCommandProcessorReport(int code) {
  // The timers stop before the report is passed on, so none of them fires for a request that has
  // ended.
  if (m_pParser) m_pParser->StopTimers();
  EndTaskSendCommandEx(code);
}

// Enter goes out as CR and LF, and Tab is not sent at all but moves the focus to the send commands
// frame. Other keys go to the instrument one by one.
void CAlgorithm::OnTypedKey(int key) {
  if (!m_pLink) return;
  if (key == '\r') {
    // A line typed with the port closed went nowhere: the person is told so.
    if (!m_pLink->SendString("\r\n", kRequestPauseMs) && !m_pLink->IsSerialPortConnected())
      SetStatus(TWTerminal::PortNotOpenText(m_pLink->GetPort()).c_str());
  } else if (key == '\t') {
    if (CPortalk95MainFrm* frame = GetMainFrame(); frame && frame->GetSendCommandsFrame())
      frame->GetSendCommandsFrame()->SetFocus();
  } else {
    m_pLink->SendChar(key);
  }
}

void CAlgorithm::OnUploadWakeUp() {
  CWaitCursor wait;
  if (m_pLink) m_pLink->SendString(rs232::kWakeUp, 0);
  // Gives the instrument two seconds after the wake-up; this window answers nothing in that time.
  Sleep(2000);
}


LRESULT CAlgorithm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CONTROLLER_FINAL_CONSTRUCT: return OnFinalConstruct();
    // The two parameters are crossed: `lParam` says opened or closed, `wParam` says why.
    case TWTerminal::WM_PORT_OPENED_OR_CLOSED: OnPortOpenedOrClosed(static_cast<int>(lParam), wParam); return 0;
    case TWTerminal::WM_PARSER_REPORT: OnCommandProcessorReport(static_cast<int>(wParam)); return 0;
    // Matters only while a connect is going on, which it cancels.
    case TWTerminal::WM_PORT_OPEN_EXCEPTION:
      if (m_nConnectState != kConnectIdle) CancelConnect();
      return 0;
    case WM_UPLOAD_OPTIONS: return OnUploadOptions(wParam, lParam);
    case WM_UPLOAD_WAKE_UP: OnUploadWakeUp(); return 0;
    case WM_UPLOAD_HEADER: return OnUploadHeader(lParam);
    case WM_UPLOAD_FINISHED:
      // LaunchUnitize stands beside the program.
      if (const CPortalkShellApp* app = GetShellApp(); app && !app->GetProgramFolder().empty())
        SetLaunchUnitizeFolder(app->GetProgramFolder().c_str());
      MessageUseTWLZezuDozu(m_uploadParameters);
      return 0;
    case WM_UPLOAD_72PLUS_DIALOG: return OnDisplayUpload72plusDialog(lParam);
    case TWTerminal::WM_PORTALK_EDIT_TYPED_CHAR: OnTypedKey(static_cast<int>(wParam)); return 0;
    case TWTerminal::WM_PORTALK_EDIT_FOCUS:
    case WM_NOTHING_TO_DO:
      return 1;
    case WM_CAPTURE_WRITE_FAILED: {
      // The path is copied before the capture ends, and the capture ends before the box is shown,
      // so writing does not go on behind an open message.
      const std::string path = m_capture.Path();
      EndCapture();
      TWTerminal::PortalkMessageBox(
          tw::os::CrtFormat("Failed to write to the capture file %s - the capture was ended.", path.c_str()).c_str(),
          MB_ICONSTOP);
      return 0;
    }
    default:
      break;
  }
  // The rest goes to the base class, through which the message map above is reached.
  return TWTerminal::CAlgorithm::WindowProc(message, wParam, lParam);
}

// ---- commands

void CAlgorithm::OnUpdateConnect(CCmdUI* cmdUI) { cmdUI->Enable(m_pLink && !IsConnected() && IsIdle()); }
void CAlgorithm::OnUpdateConnectedAndIdle(CCmdUI* cmdUI) { cmdUI->Enable(IsConnected() && IsIdle()); }
void CAlgorithm::OnUpdateLinkAndIdle(CCmdUI* cmdUI) { cmdUI->Enable(m_pLink && IsIdle()); }
// Also needs a rate below 115200: at 57600 the item is enabled, at 115200 it is grey.
void CAlgorithm::OnUpdateSetTime(CCmdUI* cmdUI) { cmdUI->Enable(IsConnected() && IsIdle() && m_nBaudRate < 115200); }
void CAlgorithm::OnUpdateSendScript(CCmdUI* cmdUI) {
  cmdUI->Enable(m_pLink && !!m_sendScript && IsConnected() && IsIdle());
}

void CAlgorithm::OnSerialPortDisconnect() {
  try {
    // Set before the port closes, because `OnPortOpenedOrClosed` reads it when the close is
    // reported.
    m_bUnloadOnClose = 1;
    if (m_pLink) m_pLink->RS232cleanup();
    Sleep(200);
  } catch (...) {
    Log("CAlgorithm::OnSerialPortDisconnect() caught an ... exception.", CDiagnostics::LOG_ERRORS);
  }
}

void CAlgorithm::OnSendBreak() {
  CWaitCursor wait;
  if (m_pLink) m_pLink->SendFiveSecondBreak();
}

void CAlgorithm::OnSendStop() { SendCommand(rs232::kStop); }

void CAlgorithm::OnEditCopy() {
  // The selected text of the terminal window.
  if (m_hTerminalWindow) ::SendMessage(m_hTerminalWindow, WM_COPY, 0, 0);
}

void CAlgorithm::OnEditPaste() {
  // The pasted text goes to the instrument, not into the terminal window; it shows there only as
  // far as it is echoed.
  const std::string text = tw::mfc::ClipboardBytes(CF_TEXT);
  if (!text.empty() && m_pLink) m_pLink->SendString(text.c_str(), kCommandPauseMs);
}

// Stops one thing, by priority: a connect, else a script, else an upload or request. For the last,
// the cancel flag is set and then an escape and a wake-up are sent to the instrument.
void CAlgorithm::OnAbort() {
  if (m_nConnectState != kConnectIdle) {
    CancelConnect();
  } else if (m_nBusyFlags & kBusyScript) {
    m_sendScript.Abort();
  } else {
    m_bUploadCancel = 1;
    if (m_pLink) {
      m_pLink->SendChar(rs232::kEscape);
      m_pLink->SendString(rs232::kWakeUp, 0);
    }
    // While an upload runs, the command view is not told about its controls here.
    if (!(m_nBusyFlags & kBusyUpload))
      PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS, static_cast<WPARAM>(-1), -1);
  }
  // A request that waits for its reply is released at once (a block of an
  // upload too: the upload ends within it).
  if (m_pQueueThread && (m_nBusyFlags & (kBusyRequest | kBusyCommand | kBusyUpload))) m_pQueueThread->EndAllParsing();
  // Cleared last, as the tests above still need to know what was running.
  m_nBusyFlags = 0;
}

void CAlgorithm::OnCapture() {
  // Switches between off and on; in any other state of the capture the command does nothing.
  if (m_capture.State() == kCaptureOff) BeginCapture(kCaptureOn);
  else if (m_capture.State() == kCaptureOn) EndCapture();
}

// Called by `OnDestroy` and again by the destructor; the flag makes the second call do nothing.
void CAlgorithm::Cleanup() {
  if (m_bCleanedUp) return;
  m_bCleanedUp = true;
  // Set before the waits are ended, so that a request begun from now on is ended by
  // `SendCommandEx` itself instead of waiting.
  m_bShuttingDown = 1;
  if (m_capture.State() != kCaptureOff) EndCapture();
  // A connect still going is told to stop, and a request it waits on is ended.
  m_nConnectCancel = -1;
  // Must come before the connect and upload threads are stopped: one of them may be in the endless
  // wait of `SendCommandEx`, and joining it would then never return.
  if (m_pQueueThread) m_pQueueThread->EndAllParsing();
  JoinConnectThread();
  StopUploadThread();
  if (m_pLink) {
    m_pLink->SetShuttingDown(-1);
    // The link loses its receiver before its thread is ended, so it has no `CAlgorithm` left to
    // hand characters to.
    m_pLink->SetAlgorithm(nullptr);
    m_pLink->CleanupThread();
  }
  // No character reaches the parser any more before it goes.
  if (m_pQueueThread) m_pQueueThread->StopThread();
  // Only after the queue thread has stopped, since that thread works with the parser. The pointer
  // is then cleared, and `OnCommandProcessorReport` tests it.
  if (m_pParser && m_pParser->m_hWnd) m_pParser->DestroyWindow();
  m_pParser = nullptr;
}

void CAlgorithm::OnDestroy() {
  // Before the parser's window (a child) goes with this one.
  Cleanup();
  TWTerminal::CAlgorithm::OnDestroy();
}

}  // namespace PT95
