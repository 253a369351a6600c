/*
 * Runs the terminal window's dialogue with an instrument on RS-485. Received characters enter
 * through OnRxChar and go to the running script or to the queue thread with its XML parser; the
 * parser's report returns as a window message and releases the SendCommandEx that waits for it.
 * Requests and Stop are addressed to the effective ID, while typed and pasted text goes out as it
 * is. m_nTaskFlags records what is running, and m_reportLock guards the result, semaphore and
 * number of the current request. OnFinalConstruct builds parser, queue thread and link in that
 * order; Cleanup releases waiting requests before it joins threads.
 */
#include "terminals/portalkv2/portalk485/Algorithm.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/mfc/Clipboard.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "terminal/link/Application.h"
#include "terminal/link/CommandView.h"
#include "terminal/link/PortalkEdit.h"
#include "terminal/link/Settings.h"
#include "terminal/link/XMLNode.h"
#include "terminals/portalkv2/portalk485/Rs485Protocol.h"
#include "terminals/portalkv2/portalk485/UploadThread.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT485 {

using TWUtility::CDiagnostics;
using namespace PT95;

namespace {

// Together the longest wait for the queue thread before a new request: 7 pauses of 50 ms, 350 ms
// in all.
constexpr int kReadyTries = 7;
constexpr DWORD kReadyPauseMs = 50;
// Plain commands and pasted text, between characters.
constexpr int kCommandPauseMs = 20;

void Log(const std::string& text, int level) { CDiagnostics::Log(text.c_str(), level); }

}  // namespace

BEGIN_MESSAGE_MAP(CAlgorithm, TWTerminal::CAlgorithm)
  ON_COMMAND(ID_SERIAL_PORT_CONNECT, &CAlgorithm::OnSerialPortConnect)
  ON_UPDATE_COMMAND_UI(ID_SERIAL_PORT_CONNECT, &CAlgorithm::OnUpdateConnect)
  ON_COMMAND(ID_SERIAL_PORT_DISCONNECT, &CAlgorithm::OnSerialPortDisconnect)
  ON_UPDATE_COMMAND_UI(ID_SERIAL_PORT_DISCONNECT, &CAlgorithm::OnUpdateOpenAndIdle)
  ON_COMMAND(ID_SERIAL_PORT_CONFIGURE, &CAlgorithm::OnSerialPortConfigure)
  ON_UPDATE_COMMAND_UI(ID_SERIAL_PORT_CONFIGURE, &CAlgorithm::OnUpdateConfigure)
  ON_COMMAND(ID_COMMAND_SEND_BREAK, &CAlgorithm::OnSendBreak)
  ON_UPDATE_COMMAND_UI(ID_COMMAND_SEND_BREAK, &CAlgorithm::OnUpdateOpenAndIdle)
  ON_COMMAND(ID_COMMAND_SEND_STOP, &CAlgorithm::OnSendStop)
  ON_UPDATE_COMMAND_UI(ID_COMMAND_SEND_STOP, &CAlgorithm::OnUpdateSendStop)
  ON_UPDATE_COMMAND_UI(ID_COMMAND_SET_LOCAL_TIME, &CAlgorithm::OnUpdateSetTime)
  ON_UPDATE_COMMAND_UI(ID_COMMAND_SET_UTC_TIME, &CAlgorithm::OnUpdateSetTime)
  ON_COMMAND(ID_TOOLS_SEND_SCRIPT, &CAlgorithm::OnSendScript)
  ON_UPDATE_COMMAND_UI(ID_TOOLS_SEND_SCRIPT, &CAlgorithm::OnUpdateSendScript)
  ON_COMMAND(ID_EDIT_COPY_TEXT, &CAlgorithm::OnEditCopy)
  ON_COMMAND(ID_EDIT_CUT_TEXT, &CAlgorithm::OnEditCut)
  ON_COMMAND(ID_EDIT_PASTE_TEXT, &CAlgorithm::OnEditPaste)
  ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE_TEXT, &CAlgorithm::OnUpdateIdle)
  ON_COMMAND(ID_UPLOAD, &CAlgorithm::OnUpload)
  ON_UPDATE_COMMAND_UI(ID_UPLOAD, &CAlgorithm::OnUpdateUpload)
END_MESSAGE_MAP()

CAlgorithm::CAlgorithm(const TWTerminal::CTerminalCommandLineInfo& commandLine) : m_commandLine(commandLine) {
  // The lock must exist before the first request or report, and it is deleted last in the
  // destructor for the same reason.
  InitializeCriticalSection(&m_reportLock);
  ReadFromIniFile(GetHeaderForm());
}

// Cleanup comes first because it stops the threads that use the members released below. It does
// nothing if OnDestroy already ran it.
CAlgorithm::~CAlgorithm() {
  Cleanup();
  m_pUploadThread.reset();
  WriteToIniFile(GetHeaderForm());
  m_pQueueThread.reset();
  m_pLink.reset();
  if (m_hReportSemaphore) CloseHandle(m_hReportSemaphore);
  DeleteCriticalSection(&m_reportLock);
}

bool CAlgorithm::IsConnected() const { return m_pLink && m_pLink->IsSerialPortConnected(); }

// A fixed ID wins over a detected one, even when both are known. IsIdKnown follows the same
// choice: with m_bUseFixedID set, a detected ID doesn't count as known.
int CAlgorithm::GetEffectiveId() const { return m_bUseFixedID ? m_nFixedID.load() : m_nDetectedID.load(); }

bool CAlgorithm::IsIdKnown() const { return m_bUseFixedID ? m_bFixedIDKnown != 0 : m_bHaveDetectedID != 0; }

// Null when there is no frame, no command view yet, or a view of another class, so callers have to
// test it.
TWTerminal::CCommandView* CAlgorithm::CommandView() const {
  CPortalk95MainFrm* frame = GetMainFrame();
  IShellCommandView* view = frame ? frame->GetCommandView() : nullptr;
  return view ? dynamic_cast<TWTerminal::CCommandView*>(&view->GetViewWindow()) : nullptr;
}

void CAlgorithm::SetStatus(const char* text, int pane) {
  if (CPortalk95MainFrm* frame = GetMainFrame()) frame->SetStatusPaneText(pane, text);
}

// Posted, not sent: the caller doesn't wait for the view, and a message for a view without a
// window is dropped.
void CAlgorithm::PostToCommandView(UINT message, WPARAM wParam, LPARAM lParam) {
  if (TWTerminal::CCommandView* view = CommandView(); view && view->m_hWnd) view->PostMessage(message, wParam, lParam);
}

// ---- the six operations

void CAlgorithm::OnRxChar(char c) {
  // Relaxed order is enough for a plain count; no other data is published through it.
  m_nReceived.fetch_add(1, std::memory_order_relaxed);
  if (m_bEcho && m_hTerminalWindow)
    ::SendMessage(m_hTerminalWindow, TWTerminal::WM_PORTALK_EDIT_SHOW_CHAR,
                  static_cast<WPARAM>(static_cast<intptr_t>(c)), 0);
  // A script reads the replies itself, so while one runs the queue thread and its parser get no
  // characters.
  if (m_nTaskFlags & kTaskScript) {
    m_sendScript.OnRxChar(c);
  } else if (m_pQueueThread) {
    // The character is stored before the signal, so the woken thread finds it in the queue.
    m_receiveQueue.Put(c);
    m_pQueueThread->Signal();
  }
  // The capture takes each character, whichever way it went above.
  m_capture.Put(c);
}

// Sends a plain command without waiting for its end; EndTaskSendCommand clears the flag later. The
// caller adds the address, as OnSendStop does.
void CAlgorithm::SendCommand(CString text) {
  if (!m_pQueueThread || !m_pLink) return;
  m_pQueueThread->Ready();
  m_nTaskFlags |= kTaskCommand;
  // The task begins before the text goes out, so that the first characters of the reply already
  // belong to it. The flush drops leftovers of earlier traffic that would be taken for the reply.
  m_pQueueThread->BeginTaskSendCommand();
  m_pLink->FlushComReceiveBuffer();
  m_pLink->SendString(text, kCommandPauseMs);
}

void CAlgorithm::EndTaskSendCommand(int code) {
  if (m_pQueueThread) m_pQueueThread->EndTaskSendCommand(static_cast<unsigned>(code));
  ClearFlags(kTaskCommand);
}

void CAlgorithm::EndTaskSendCommandEx(int code) {
  {
    tw::os::CriticalSectionLock hold(m_reportLock);
    // The result is stored before the semaphore is released, because the waiting thread reads it
    // as soon as it wakes.
    m_nReportResult = code;
    // The semaphore holds at most one count. A second report for the same request finds it full,
    // which is harmless and not logged. A request that doesn't wait has no semaphore, and this
    // step is skipped.
    if (m_hReportSemaphore && !ReleaseSemaphore(m_hReportSemaphore, 1, nullptr) &&
        GetLastError() != ERROR_TOO_MANY_POSTS)
      CDiagnostics::LogError("ReleaseSemaphore failed.", GetLastError(), CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    if (m_pQueueThread) m_pQueueThread->EndTaskSendCommandEx();
    m_commandParams.m_bReplyReported = 1;
  }
  ClearFlags(kTaskRequest);
}

// Lets a caller that passed wait as 0 to SendCommandEx poll for the report instead of blocking on
// it.
bool CAlgorithm::IsReplyReported() {
  tw::os::CriticalSectionLock hold(m_reportLock);
  return m_commandParams.m_bReplyReported != 0;
}

void CAlgorithm::EndRequest() {
  if (m_pQueueThread) m_pQueueThread->EndAllParsing();
}

int CAlgorithm::GetReportResult() {
  tw::os::CriticalSectionLock hold(m_reportLock);
  return m_nReportResult;
}

// Takes away just the given bits, so ending a request leaves a running script's flag in place;
// ResetFlags drops them all.
void CAlgorithm::ClearFlags(int bits) { m_nTaskFlags &= ~bits; }

// The argument is ignored. The view gets the same -1 that OnSendScript posts when a script can't
// start, the counterpart of the 0 posted before it.
void CAlgorithm::ResetFlags(int) {
  m_nTaskFlags = 0;
  PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS, static_cast<WPARAM>(-1), -1);
}

// ---- requests

bool CAlgorithm::WaitForQueueThread() {
  for (int tries = 0; !m_pQueueThread->Ready() && tries < kReadyTries; ++tries) Sleep(kReadyPauseMs);
  return m_pQueueThread->Ready() != 0;
}

// Sends one addressed request and has the parser look for popTag in the reply. With wait set it
// returns 1 only if the tag was found, and 0 on a miss, a timeout or a failed start. The code must
// be neither 0 nor kResultTimedOut, since those two results are read below as not found and timed
// out. A waiting call must not block the window's own thread: the report arriving as
// WM_PARSER_REPORT is handled there.
int CAlgorithm::SendCommandEx(const char* command, const char* target, const char* popTag, int code,
                              const char* pushTag, TWTerminal::CXMLSmartNode* smartNode, int secondsBetweenChars,
                              int wait, DWORD overallMs) {
  if (!m_pQueueThread || !m_pLink) return 0;
  // A queue thread still busy after the wait is made to give up its old parse; the new request
  // isn't refused for it.
  if (!WaitForQueueThread()) m_pQueueThread->EndAllParsing();

  HANDLE semaphore = nullptr;
  unsigned sequence = 0;
  {
    tw::os::CriticalSectionLock hold(m_reportLock);
    m_commandParams.m_bReplyReported = 0;
    m_nReportResult = 0;
    // A new semaphore for every request, and a new number: a report of an
    // earlier one that comes late is known by its number and dropped.
    if (m_hReportSemaphore) CloseHandle(m_hReportSemaphore);
    // Cleared at once, so that a failed CreateSemaphore leaves no closed handle behind for
    // EndTaskSendCommandEx to release.
    m_hReportSemaphore = nullptr;
    if (wait) {
      m_hReportSemaphore = CreateSemaphore(nullptr, 0, 1, nullptr);
      if (!m_hReportSemaphore) {
        CDiagnostics::LogError("CAlgorithm::ReCreateTheSemaphore() failed.", GetLastError(), CDiagnostics::LOG_ERRORS);
        return 0;
      }
    }
    // The wait below uses this local copy, taken under the lock, and not the member.
    semaphore = m_hReportSemaphore;
    m_commandParams.Cleanup();
    // If request 5 has ended and request 6 is under way, a report that carries 5 no longer matches
    // m_nSequence, and OnParserReport drops it.
    sequence = ++m_nSequence;
    m_commandParams.m_nSequence = sequence;
  }
  // Zero keeps the value that Cleanup left in the parameters.
  if (secondsBetweenChars) m_commandParams.m_nMaxSecondsBetweenChars = secondsBetweenChars;
  m_commandParams.m_hWndReport = m_hWnd;
  TWTerminal::CopyCString2buffer(command, m_commandParams.m_szCommand, sizeof m_commandParams.m_szCommand);
  auto* pop = new TWTerminal::CCommandProcessorLookForTags;
  std::snprintf(pop->m_szTag, sizeof pop->m_szTag, "%s", popTag ? popTag : "");
  pop->m_nResultCode = code;
  m_commandParams.AddTagToLookForOnPop(pop);
  // The push tag needs a node to go with it; if either is missing, the reply is searched for
  // popTag alone.
  if (pushTag && smartNode) {
    auto* push = new TWTerminal::CCommandProcessorLookForTags;
    std::snprintf(push->m_szTag, sizeof push->m_szTag, "%s", pushTag);
    push->m_pSmartNode = smartNode;
    m_commandParams.AddTagToLookForOnPush(push);
  }

  m_nTaskFlags |= kTaskRequest;
  // Flush, begin, then send. Old bytes must be gone before parsing starts, and parsing must be on
  // before the instrument can answer.
  m_pLink->FlushComReceiveBuffer();
  if (!m_pQueueThread->BeginTaskSendCommandEx(target, overallMs)) {
    ClearFlags(kTaskRequest);
    return 0;
  }
  // A request made while the program closes (or a connect or upload is
  // cancelled) is ended at once: nothing may be left waiting for a report.
  const bool cancelled = (code == kResultGetHD && ConnectCancelled() && m_nConnectState != kConnectIdle) ||
                         (code == kResultRequest && m_bUploadRunning && IsUploadCancelled());
  if (m_bShuttingDown || cancelled) {
    m_pQueueThread->EndAllParsing();
  } else {
    const std::string addressed = rs485::Addressed(GetEffectiveId(), command ? command : "");
    m_pLink->SendString(addressed.c_str(), kTypedLinePauseMs);
  }
  // Without wait, 1 means only that the request was started. kTaskRequest stays set until
  // EndTaskSendCommandEx clears it.
  if (!wait) return 1;

  int result = 0;
  // This wait has no limit of its own. It relies on a report for each request that was begun, be
  // it a found tag, a timeout or EndAllParsing.
  if (WaitForSingleObject(semaphore, INFINITE) == WAIT_OBJECT_0) {
    int reported = 0;
    {
      // Taking the lock also holds this thread until EndTaskSendCommandEx has finished its block,
      // so m_bReplyReported is set by the time the caller goes on.
      tw::os::CriticalSectionLock hold(m_reportLock);
      reported = m_nReportResult;
    }
    if (reported == 0) {
      // A fixed-ID connect tries at rate after rate: its misses are not news.
      if (!(m_bUseFixedID && code == kResultGetHD))
        Log(tw::os::CrtFormat("SendCommandEx failed - target %s not found.", target ? target : ""),
            CDiagnostics::LOG_INFORMATION);
    } else if (reported == kResultTimedOut) {
      // The line end is stripped so that the log message stays on one line.
      std::string sent = command ? command : "";
      while (!sent.empty() && (sent.back() == '\r' || sent.back() == '\n')) sent.pop_back();
      Log("XML parser timed out while parsing " + sent + ".", CDiagnostics::LOG_INFORMATION);
    } else {
      result = 1;
    }
  }
  ClearFlags(kTaskRequest);
  return result;
}

// Returns the first top-level element of that name in the last reply, or null if there is none or
// no parser. The element stays in the parser's tree, so the caller must not delete it.
TWTerminal::CXMLElement* CAlgorithm::ReplyElement(const char* name) {
  for (int i = 0; m_pParser && i < m_pParser->GetTopLevelNodeCount(); ++i) {
    auto* element = dynamic_cast<TWTerminal::CXMLElement*>(m_pParser->GetTopLevelNode(i));
    if (element && element->GetName() == name) return element;
  }
  return nullptr;
}

void CAlgorithm::WakeUp() {
  if (!m_pLink) return;
  CWaitCursor wait;
  m_pLink->SendString(rs485::kWakeUp, rs485::kWakeUpPauseMs);
}

// ---- construction and messages

LRESULT CAlgorithm::OnFinalConstruct() {
  // The parser comes first because the queue thread below holds a reference to it.
  m_pParser = new TWTerminal::CCommandParserXML;
  if (!m_pParser->CreateParserWindow(this, TWTerminal::kParserControlId)) {
    delete m_pParser;
    m_pParser = nullptr;
    Log("Failed to instantiate the CCommandParserXML.", CDiagnostics::LOG_ERRORS);
    const std::string text =
        std::string(TWTerminal::GetApplicationData(static_cast<unsigned>(TWTerminal::GetApplication()))->m_szProgramName) +
        " cannot contiuue - failed to create the command processor.";
    TWTerminal::PortalkMessageBox(text.c_str(), MB_ICONSTOP);
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
    return 0;
  }
  m_pQueueThread = std::make_unique<TWTerminal::CCharQueueThread>(m_receiveQueue, m_searchableQueue, *m_pParser,
                                                                   m_commandParams, this, CommandView());
  if (!m_pQueueThread->Start()) return 0;

  ReadLinkKeys();

  m_pLink = std::make_unique<TWTerminal::CSuperComReadWrite>();
  CRect client;
  GetClientRect(&client);
  TWTerminal::PORTALK_EDIT_CREATION_PARAMETERS edit{};
  edit.hwndOwner = m_hWnd;
  edit.pController = this;
  edit.nIdentifier = static_cast<int>(kTerminalWindowId);
  edit.szName = "Terminal Window for OBPlusV2_RS232";
  edit.nMenuOrChildId = kTerminalWindowId;
  edit.width = client.Width();
  edit.height = client.Height();
  m_hTerminalWindow = TWTerminal::CreateEditControl(&edit);
  // The controller and the terminal window are attached before the reading thread starts, so the
  // first character received already has somewhere to go.
  m_pLink->SetAlgorithm(this);
  m_pLink->SetEditControlHwnd(m_hTerminalWindow);
  if (!m_pLink->StartThread()) {
    Log("Failed to start a thread to read the serial port.", CDiagnostics::LOG_ERRORS);
    return 1;
  }

  CWnd* main = AfxGetMainWnd();
  // -1 marks a port or rate that the settings don't hold. The configure dialog is then opened by a
  // posted command, which runs only after this construction has returned.
  if (m_nBaudRate == -1 || m_nPort == -1) {
    m_bConfigureAtStartup = 1;
    if (main) main->PostMessage(WM_COMMAND, ID_SERIAL_PORT_CONFIGURE, 0);
  } else {
    m_bConfigureAtStartup = 0;
    if (m_commandLine.m_bConnectAtStartup) {
      if (main) main->PostMessage(WM_COMMAND, ID_SERIAL_PORT_CONNECT, 0);
    } else {
      // Without a connect at startup the port is still opened, so the person can type to the
      // instrument; a failure shows only in the status bar.
      CWaitCursor wait;
      if (!OpenPort(m_nPort, m_nBaudRate, 0)) SetStatus(TWTerminal::OpenPortFailedText(GetLink()).c_str());
    }
  }

  ResizeTerminalWindow();
  CPortalk95MainFrm* frame = GetMainFrame();
  if (!m_sendScript.FinalConstruct(this, CommandView(), m_pLink.get(), frame ? frame->GetStatusBar() : nullptr,
                                   frame ? frame->GetProgressBar() : nullptr, m_hTerminalWindow))
    Log("CSendScript::FinalConstruct() failed in CAlgorithm::OnFinalConstruct().", CDiagnostics::LOG_ERRORS);
  // From here on OnSetFocus hands the keyboard focus to the terminal window.
  m_bReady = 1;
  if (m_hTerminalWindow) ::SetFocus(m_hTerminalWindow);
  return 1;
}

void CAlgorithm::ResizeTerminalWindow() {
  if (!m_hTerminalWindow) return;
  CRect client;
  GetClientRect(&client);
  ::MoveWindow(m_hTerminalWindow, 0, 0, client.Width(), client.Height(), TRUE);
}

void CAlgorithm::OnSize(UINT type, int cx, int cy) {
  TWTerminal::CAlgorithm::OnSize(type, cx, cy);
  // A minimized window has an empty client area; resizing then would shrink the terminal window to
  // nothing.
  if (type != SIZE_MINIMIZED) ResizeTerminalWindow();
}

void CAlgorithm::OnSetFocus(CWnd*) {
  if (m_bReady && m_hTerminalWindow) ::SetFocus(m_hTerminalWindow);
}

// Draws nothing, as the terminal window covers the area. The BeginPaint and EndPaint pair is still
// needed: it validates the region, without which Windows would keep sending WM_PAINT.
void CAlgorithm::OnPaint() {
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
    // Port numbers count from 0, so port 0 is shown as COM1.
    if (opened && m_pLink)
      std::snprintf(title, sizeof title, "Serial Port - COM%d, Baud Rate %d", m_pLink->GetPort() + 1, m_pLink->GetBaud());
    else
      std::snprintf(title, sizeof title, "Serial Port - Not Connected");
    frame->SetWindowText(title);
  }
  // Nothing running will report it: the person is told here, with the port.
  if (!opened && why == TWTerminal::kPortLineGone && IsIdle() && m_pLink)
    SetStatus(TWTerminal::LineGoneText(m_pLink->GetPort()).c_str());
  // m_bUnloadOnClose is set by the Disconnect command. A port closed while a connect is under way
  // keeps the command set, because the connect state isn't idle then.
  if (!opened && m_bUnloadOnClose && m_nConnectState == kConnectIdle) PostToCommandView(WM_LOAD_COMMAND_SET, 0, 0);
}

void CAlgorithm::OnParserReport(int code, unsigned sequence) {
  if (m_pParser) m_pParser->StopTimers();
  {
    tw::os::CriticalSectionLock hold(m_reportLock);
    if (sequence != m_nSequence) {
      // Of a request that ended already: it releases nothing.
      Log(tw::os::CrtFormat("A late report (%d) of request %u dropped.", code, sequence),
          CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
      return;
    }
  }
  EndTaskSendCommandEx(code);
}

void CAlgorithm::OnTypedKey(int key) {
  if (!m_pLink) return;
  // Enter goes out as carriage return and line feed. The status text appears only if the send
  // failed and the port is closed; a failure on an open port is not reported here.
  if (key == '\r') {
    // A line typed with the port closed went nowhere: the person is told so.
    if (!m_pLink->SendString("\r\n", kTypedLinePauseMs) && !m_pLink->IsSerialPortConnected())
      SetStatus(TWTerminal::PortNotOpenText(m_pLink->GetPort()).c_str());
  } else if (key == '\t') {
    if (CPortalk95MainFrm* frame = GetMainFrame(); frame && frame->GetSendCommandsFrame())
      frame->GetSendCommandsFrame()->SetFocus();
  } else {
    // The user types the address: typed text goes as it is.
    m_pLink->SendChar(key);
  }
}

LRESULT CAlgorithm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CONTROLLER_FINAL_CONSTRUCT: return OnFinalConstruct();
    case TWTerminal::WM_PORT_OPENED_OR_CLOSED: OnPortOpenedOrClosed(static_cast<int>(lParam), wParam); return 0;
    case TWTerminal::WM_PARSER_REPORT:
      OnParserReport(static_cast<int>(wParam), static_cast<unsigned>(lParam));
      return 0;
    case TWTerminal::WM_PORT_OPEN_EXCEPTION:  // 1552: opening the port raised an exception
      if (m_nConnectState != kConnectIdle) CancelConnect();
      return 0;
    case WM_UPLOAD_DIALOG: return OnUploadDialog(wParam, lParam);
    // Lets another thread have the wake-up sent from the window's thread by message.
    case WM_WAKE_UP: WakeUp(); return 0;
    case WM_UPLOAD_HEADER: return OnUploadHeader(lParam);
    case WM_OFFER_CONVERSION:
      if (const CPortalkShellApp* app = GetShellApp(); app && !app->GetProgramFolder().empty())
        SetLaunchUnitizeFolder(app->GetProgramFolder().c_str());
      MessageUseTWLZezuDozu(m_uploadParameters);
      return 0;
    case TWTerminal::WM_PORTALK_EDIT_TYPED_CHAR: OnTypedKey(static_cast<int>(wParam)); return 0;
    case TWTerminal::WM_PORTALK_EDIT_FOCUS: return 1;
    case WM_CAPTURE_WRITE_FAILED: {
      // The path is copied before End(), and the capture is ended before the box opens, since the
      // box handles messages and further characters may arrive while it is up.
      const std::string path = m_capture.Path();
      m_capture.End();
      TWTerminal::PortalkMessageBox(
          tw::os::CrtFormat("Failed to write to the capture file %s - the capture was ended.", path.c_str()).c_str(),
          MB_ICONSTOP);
      return 0;
    }
    default:
      break;
  }
  return TWTerminal::CAlgorithm::WindowProc(message, wParam, lParam);
}

// ---- commands

void CAlgorithm::OnUpdateConfigure(CCmdUI* cmdUI) { cmdUI->Enable(m_pLink && IsIdle()); }
void CAlgorithm::OnUpdateConnect(CCmdUI* cmdUI) { cmdUI->Enable(m_pLink && !IsConnected() && IsIdle()); }
void CAlgorithm::OnUpdateOpenAndIdle(CCmdUI* cmdUI) { cmdUI->Enable(IsConnected() && IsIdle()); }
// Stop is addressed, so it is offered only once an ID is known.
void CAlgorithm::OnUpdateSendStop(CCmdUI* cmdUI) { cmdUI->Enable(IsConnected() && IsIdle() && IsIdKnown()); }
void CAlgorithm::OnUpdateSetTime(CCmdUI* cmdUI) {
  // The clock can be set only below the limit; at exactly kClockRateLimit the commands are already
  // disabled.
  cmdUI->Enable(IsConnected() && IsIdle() && IsIdKnown() && m_nBaudRate < rs485::kClockRateLimit);
}
void CAlgorithm::OnUpdateSendScript(CCmdUI* cmdUI) { cmdUI->Enable(IsConnected() && IsIdle() && !!m_sendScript); }
void CAlgorithm::OnUpdateUpload(CCmdUI* cmdUI) { cmdUI->Enable(IsIdle() && IsIdKnown()); }
void CAlgorithm::OnUpdateIdle(CCmdUI* cmdUI) { cmdUI->Enable(IsIdle()); }

void CAlgorithm::OnSerialPortDisconnect() {
  try {
    // Set before the port is closed, because OnPortOpenedOrClosed looks at it when the closing is
    // announced.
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

void CAlgorithm::OnSendStop() { SendCommand(rs485::Addressed(GetEffectiveId(), rs485::kStop).c_str()); }

void CAlgorithm::OnEditCopy() {
  if (m_hTerminalWindow) ::SendMessage(m_hTerminalWindow, WM_COPY, 0, 0);
}

// Pasted text goes straight to the link, with no address added and no task begun, so the pasted
// lines must bring their own addresses.
void CAlgorithm::OnEditPaste() {
  const std::string text = tw::mfc::ClipboardBytes(CF_TEXT);
  if (!text.empty() && m_pLink) m_pLink->SendString(text.c_str(), kCommandPauseMs);
}

void CAlgorithm::OnSendScript() {
  CString path;
  if (TWTerminal::CSendScript::PromptForPath(m_hWnd, path) != IDOK) return;
  PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS, 0, 0);
  // The flag is set before the script begins, since OnRxChar routes by it and the first reply may
  // come at once. If the script can't start, the flag and the view's controls are put back.
  m_nTaskFlags |= kTaskScript;
  if (!m_sendScript.BeginScript(path)) {
    m_nTaskFlags = 0;
    PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS, static_cast<WPARAM>(-1), -1);
  }
}

// Ends one thing, in this order: a connect, else a script, else whatever remains, which includes
// an upload through m_bAbort.
void CAlgorithm::OnAbort() {
  if (m_nConnectState != kConnectIdle) {
    CancelConnect();
  } else if (m_nTaskFlags & kTaskScript) {
    m_sendScript.Abort();
    m_nTaskFlags = 0;
  } else {
    m_uploadParameters.m_bAbort = 1;
    m_nTaskFlags = 0;
    PostToCommandView(TWTerminal::WM_COMMAND_VIEW_CONTROLS, static_cast<WPARAM>(-1), -1);
  }
  // A request that waits for its reply is released at once (an upload's too:
  // the upload ends within the block it is in).
  if (m_pQueueThread) m_pQueueThread->EndAllParsing();
}

void CAlgorithm::OnCapture() {
  // Acts as a toggle between off and on; in any other capture state the command does nothing.
  if (m_capture.State() == PT95::CTerminalCapture::kOff) m_capture.Begin(PT95::CTerminalCapture::kOn);
  else if (m_capture.State() == PT95::CTerminalCapture::kOn) m_capture.End();
}

// Called from OnDestroy and again from the destructor, so it runs its steps only once. The stop
// flags are raised first, then EndAllParsing releases a thread waiting in SendCommandEx, and only
// then are the threads joined. Joined earlier, a thread in that endless wait might never finish.
void CAlgorithm::Cleanup() {
  if (m_bCleanedUp) return;
  m_bCleanedUp = true;
  m_bShuttingDown = 1;
  if (m_capture.State() != PT95::CTerminalCapture::kOff) m_capture.End();
  m_nConnectCancel = -1;
  m_uploadParameters.m_bAbort = 1;
  if (m_pQueueThread) m_pQueueThread->EndAllParsing();
  JoinConnectThread();
  StopUploadThread();
  if (m_pLink) {
    m_pLink->SetShuttingDown(-1);
    // The link is detached from this object before its thread is cleaned up, as the object is on
    // its way out.
    m_pLink->SetAlgorithm(nullptr);
    m_pLink->CleanupThread();
  }
  // The queue thread works on the parser by reference, so it must have stopped before the parser's
  // window is destroyed.
  if (m_pQueueThread) m_pQueueThread->StopThread();
  if (m_pParser && m_pParser->m_hWnd) m_pParser->DestroyWindow();
  m_pParser = nullptr;
}

// The base class comes second, so that Cleanup still has the window and its members to work with.
void CAlgorithm::OnDestroy() {
  Cleanup();
  TWTerminal::CAlgorithm::OnDestroy();
}

}  // namespace PT485
