/*
 * Builds and runs the main window around two child frames, a status bar and a progress bar.
 * Creation makes the bars; the final-construct message later makes the child frames, connects the
 * command view to the controller, lays everything out and starts the second setup step of both
 * frames. Commands go to the controller's window, then to the command view's, and reach the
 * message map here when both refuse them. The controller and the command view belong to the child
 * frames, so they are looked up at each use and may be null.
 */
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/builddlg/StandardDialogs.h"
#include "platform/mfc/WindowModel.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/utility/Help.h"
#include "terminal/conversion/Convert.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/shell/DialogFolders.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT95 {

namespace {

using TWUtility::CDiagnostics;

}  // namespace

// These entries are reached after the controller and the command view have declined the command,
// so either of them can take over an identifier listed here. A command with no update entry stays
// enabled, since MFC finds a handler for it.
BEGIN_MESSAGE_MAP(CPortalk95MainFrm, CMDIFrameWnd)
  ON_COMMAND(ID_TOOLS_DIAGNOSTICS, &CPortalk95MainFrm::OnDiagnostics)
  ON_COMMAND(ID_TOOLS_CONVERT_XML_DATA_FILE, &CPortalk95MainFrm::OnConvertXmlDataFile)
  ON_COMMAND(ID_FILE_UNLOAD_COMMAND_FILE, &CPortalk95MainFrm::OnUnloadCommandFile)
  ON_COMMAND(ID_CAPTURE, &CPortalk95MainFrm::OnCapture)
  ON_UPDATE_COMMAND_UI(ID_CAPTURE, &CPortalk95MainFrm::OnUpdateSerialPortFrameExists)
  ON_COMMAND(ID_COMMAND_ABORT, &CPortalk95MainFrm::OnAbort)
  ON_UPDATE_COMMAND_UI(ID_COMMAND_ABORT, &CPortalk95MainFrm::OnUpdateSerialPortFrameExists)
  ON_COMMAND(ID_COMMAND_SET_LOCAL_TIME, &CPortalk95MainFrm::OnSetLocalTime)
  ON_COMMAND(ID_COMMAND_SET_UTC_TIME, &CPortalk95MainFrm::OnSetUtcTime)
  ON_COMMAND(ID_SERIAL_PORT_DISCONNECT_AND_RECONNECT, &CPortalk95MainFrm::OnDisconnectAndReconnect)
  ON_UPDATE_COMMAND_UI(ID_SERIAL_PORT_DISCONNECT_AND_RECONNECT, &CPortalk95MainFrm::OnUpdateDisconnectAndReconnect)
  ON_COMMAND(ID_OPTIONS_PROMPT_LAUNCH_UNITIZE, &CPortalk95MainFrm::OnPromptLaunchUnitize)
  ON_UPDATE_COMMAND_UI(ID_OPTIONS_PROMPT_LAUNCH_UNITIZE, &CPortalk95MainFrm::OnUpdatePromptLaunchUnitize)
  ON_COMMAND(ID_OPTIONS_BRIEF_HEADER_FOR_OXBOWS, &CPortalk95MainFrm::OnBriefHeaderForOxbows)
  ON_UPDATE_COMMAND_UI(ID_OPTIONS_BRIEF_HEADER_FOR_OXBOWS, &CPortalk95MainFrm::OnUpdateBriefHeaderForOxbows)
  ON_COMMAND(ID_HELP_TOPICS, &CPortalk95MainFrm::OnHelpTopics)
  ON_COMMAND(ID_ABOUT, &CPortalk95MainFrm::OnAbout)
  ON_COMMAND(ID_EXIT, &CPortalk95MainFrm::OnExit)
END_MESSAGE_MAP()

CPortalk95MainFrm::CPortalk95MainFrm() = default;
// The bars are clear of the converters only if they are the ones registered here; a status bar set
// by someone else is left alone.
CPortalk95MainFrm::~CPortalk95MainFrm() {
  // The converters keep the bars they were given: they go with this frame.
  if (TWTerminal::CConvert::GetStatusBarForMessages() == &m_wndStatusBar)
    TWTerminal::CConvert::SetGUI(nullptr, nullptr, nullptr);
}

BOOL CPortalk95MainFrm::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CMDIFrameWnd::PreCreateWindow(cs)) return FALSE;
  // Removed after the base call for the same reason as in the child frames: the base class may add
  // the edge.
  cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
  return TRUE;
}

int CPortalk95MainFrm::OnCreate(LPCREATESTRUCT cs) {
  if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
  // Four separators give four plain text panes; their widths are set in Layout().
  static const UINT kPanes[kStatusPanes] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};
  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
      !m_wndStatusBar.SetIndicators(kPanes, kStatusPanes)) {
    OutputDebugString("Failed to create the status bar.\n");
    return -1;
  }
  // In the status bar, over its second pane: a child of the bar, so that
  // the two never lie over each other as siblings.
  if (!m_wndProgressBar.CreatePortalk92ProgressBar(&m_wndStatusBar)) {
    OutputDebugString("Failed to create the progress bar.\n");
    return -1;
  }
  return 0;
}

IShellController* CPortalk95MainFrm::GetController() const {
  return m_pSerialPortFrame ? m_pSerialPortFrame->GetController() : nullptr;
}

IShellCommandView* CPortalk95MainFrm::GetCommandView() const {
  return m_pSendCommandsFrame ? m_pSendCommandsFrame->GetCommandView() : nullptr;
}

template <class Frame>
Frame* CPortalk95MainFrm::CreateChildFrame(const char* title) {
  auto* frame = new Frame;
  if (!frame->LoadFrame(IDR_MAINFRAME, WS_CHILD | WS_CAPTION | WS_VISIBLE, this)) {
    // A frame whose window was never made does not delete itself.
    if (!frame->m_hWnd) delete frame;
    return nullptr;
  }
  // The child frame shares the application's accelerator table. It is set after LoadFrame, which
  // loads a table of its own, and is null when there is no shell application.
  frame->m_hAccelTable = GetShellApp() ? GetShellApp()->GetAccelerators() : nullptr;
  frame->SetWindowText(title);
  return frame;
}

// Runs when the start-up message arrives, after the main frame and its bars exist. It returns 0
// when either child frame is missing, and neither is kept then.
LRESULT CPortalk95MainFrm::OnFinalConstruct() {
  m_pSendCommandsFrame = CreateChildFrame<CSendCommandsFrame>("Send Commands");
  const char* terminalTitle = GetShellApp() ? GetShellApp()->GetTerminalFrameTitle() : "Serial Port - Not Connected";
  // The second frame is not attempted when the first failed.
  m_pSerialPortFrame = m_pSendCommandsFrame ? CreateChildFrame<CSerialPortFrame>(terminalTitle) : nullptr;
  if (!m_pSendCommandsFrame || !m_pSerialPortFrame) {
    for (CChildFrame* frame : {static_cast<CChildFrame*>(m_pSendCommandsFrame), static_cast<CChildFrame*>(m_pSerialPortFrame)})
      if (frame) frame->DestroyWindow();
    // The frame objects delete themselves with their windows, so the pointers are cleared to keep
    // the getters from handing out dead frames.
    m_pSendCommandsFrame = nullptr;
    m_pSerialPortFrame = nullptr;
    return 0;
  }
  // The command view gets its controller before the message below lets it finish its setup.
  if (IShellCommandView* view = GetCommandView()) view->SetController(GetController());
  SetWindowText(GetShellApp() ? GetShellApp()->GetProgramName() : "");
  Layout();
  // The send-commands frame finishes inside this call, while the serial-port frame's message waits
  // in the queue until this function has returned. The main window is shown by that later step, so
  // it appears with both frames in place.
  m_pSendCommandsFrame->SendMessage(WM_SEND_COMMANDS_FRAME_FINAL_CONSTRUCT, 0, 0);
  m_pSerialPortFrame->PostMessage(WM_SERIAL_PORT_FRAME_FINAL_CONSTRUCT, 0, 0);
  return 1;
}

// Can be called at any stage of the setup: the child frames are placed once both exist, and the
// bars as soon as they have windows.
void CPortalk95MainFrm::Layout() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  const int quarter = client.Width() / 4;
  if (m_pSendCommandsFrame && m_pSerialPortFrame) {
    const IShellCommandView* view = GetCommandView();
    // The view's width plus 4 pixels goes to the left frame. In a client area 1000 wide with a
    // view of 300, the left frame spans 0 to 304 and the right one 304 to 1000.
    const int split = client.left + (view ? view->GetViewWidth() : 0) + 4;
    // Above the status bar's row.
    const int bottom = client.bottom - StatusRowHeight();
    const CRect left(client.left, client.top, split, bottom);
    const CRect right(split, client.top, client.right, bottom);
    for (auto [frame, rect] : {std::pair<CChildFrame*, CRect>{m_pSendCommandsFrame, left}, {m_pSerialPortFrame, right}}) {
      // Kept in the main frame's client coordinates, before the conversion below, because
      // CChildFrame::OnMoving converts it from there to the screen.
      frame->SetLayoutRect(rect);
      // The frames are children of the client window: its coordinates.
      CRect placed = rect;
      MapWindowPoints(frame->GetParent(), &placed);
      frame->MoveWindow(&placed, TRUE);
    }
  }
  if (m_wndStatusBar.m_hWnd) {
    // Each pane's right edge at the next quarter (the bar adds 6 to a pane's width).
    for (int pane = 0; pane < kStatusPanes; ++pane)
      m_wndStatusBar.SetPaneInfo(pane, ID_SEPARATOR, SBPS_NORMAL, std::max(quarter - 6, 0));
    // The panes are repainted after all four widths are set. At 1000 wide each is given 244, which
    // with the added 6 puts the edges at 250, 500, 750 and 1000.
    m_wndStatusBar.Invalidate(TRUE);
  }
  if (m_wndProgressBar.m_hWnd) {
    // In the frame's coordinates x = quarter + 2, y = height - 18, in the bar's own.
    CRect bar;
    m_wndStatusBar.GetClientRect(&bar);
    // The bar starts 2 pixels into the second pane and ends with it: at 1000 wide it runs from 252
    // to 500. In a status bar 22 high it sits at y = 4, and in one lower than 18 it stays at 0
    // instead of going negative.
    m_wndProgressBar.MoveWindow(quarter + 2, std::max(bar.Height() - kProgressBarHeight, 0), std::max(quarter - 2, 0),
                                kProgressBarHeight, TRUE);
    m_wndProgressBar.Invalidate(TRUE);
  }
}

// Never less than the progress bar's height, which also stands in while the status bar has no
// window, so the child frames leave room for the progress bar.
int CPortalk95MainFrm::StatusRowHeight() const {
  if (!m_wndStatusBar.m_hWnd) return kProgressBarHeight;
  CRect bar;
  m_wndStatusBar.GetWindowRect(&bar);
  return std::max(static_cast<int>(bar.Height()), kProgressBarHeight);
}

void CPortalk95MainFrm::OnSize(UINT type, int cx, int cy) {
  CMDIFrameWnd::OnSize(type, cx, cy);
  // A minimized window has no useful client area, so the last layout is kept until it is restored.
  if (type != SIZE_MINIMIZED) Layout();
}

void CPortalk95MainFrm::OnMove(int x, int y) {
  CMDIFrameWnd::OnMove(x, y);
  Layout();
}

void CPortalk95MainFrm::OnSetFocus(CWnd* oldWnd) {
  // Focus passes down the chain: this frame gives it to the serial-port frame, whose own
  // OnSetFocus gives it to the controller's window.
  if (m_pSerialPortFrame && m_pSerialPortFrame->m_hWnd) m_pSerialPortFrame->SetFocus();
  else CMDIFrameWnd::OnSetFocus(oldWnd);
}

void CPortalk95MainFrm::SetStatusPaneText(int pane, const char* text) {
  if (pane < 0 || pane >= kStatusPanes || !m_wndStatusBar.m_hWnd) return;
  // The bar's texts belong to the frame's thread: a worker's text is handed over.
  const CString shown = text ? text : "";
  // The lambda uses pane and shown by reference, so this relies on the call coming back only after
  // the lambda has run. The text was copied beforehand, which also turns null into an empty text.
  tw::mfc::RunOnWindowThread(m_hWnd, [&](tw::mfc::WindowData&) -> LRESULT {
    m_wndStatusBar.SetPaneText(pane, shown);
    return 0;
  });
}

CString CPortalk95MainFrm::GetStatusPaneText(int pane) const {
  return pane >= 0 && pane < kStatusPanes ? m_wndStatusBar.GetPaneText(pane) : CString();
}

void CPortalk95MainFrm::SetMainTitle(int twl95, int twl72plus, int twl83plus) {
  // Rebuilt from the program name at each call, so suffixes do not pile up. Flags 0, 1, 1 give " -
  // TWL72plus", as the first one set wins.
  CString title = GetShellApp() ? GetShellApp()->GetProgramName() : "";
  if (twl95) title += " - TWL95";
  else if (twl72plus) title += " - TWL72plus";
  else if (twl83plus) title += " - TWL83plus";
  SetWindowText(title);
}

BOOL CPortalk95MainFrm::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // The controller first and then the command view, whichever frame is active.
  if (IShellController* controller = GetController(); controller && controller->GetControllerWindow().m_hWnd &&
                                                      controller->GetControllerWindow().OnCmdMsg(id, code, extra, handlerInfo))
    return TRUE;
  if (IShellCommandView* view = GetCommandView();
      view && view->GetViewWindow().m_hWnd && view->GetViewWindow().OnCmdMsg(id, code, extra, handlerInfo))
    return TRUE;
  // The base class also asks the active child frame, which offers the command to its held window,
  // so a window that refused above may be asked a second time.
  return CMDIFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CPortalk95MainFrm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Answered here so that the sender gets the result of the construction, 1 or 0.
  if (message == WM_MAIN_FRAME_FINAL_CONSTRUCT) return OnFinalConstruct();
  return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

void CPortalk95MainFrm::OnDiagnostics() {
  if (CPortalkShellApp* app = GetShellApp()) app->RunDiagnosticsDialog(this);
}

void CPortalk95MainFrm::OnConvertXmlDataFile() {
  // Must outlive DoModal(): the dialog structure stores a bare pointer into this string.
  const std::string folder = StartFolderOfKey(TWTerminal::KEY_CONVERT_PATH);
  CFileDialog dialog(TRUE, ".xml", nullptr, OFN_PATHMUSTEXIST | OFN_ENABLESIZING, "XML files (*.xml)|*.xml||", this);
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  const INT_PTR result = dialog.DoModal();
  // A cancelled dialog ends quietly; any other result than OK means that the dialog did not run
  // and leaves a trace line.
  if (result != IDOK) {
    if (result != IDCANCEL) OutputDebugString("The file dialog of Convert .XML data file could not be shown.\n");
    return;
  }
  IShellController* controller = GetController();
  // Handed over before each conversion, so that the converters work with the current bars and
  // controller. Without a controller the algorithm is null; the destructor takes the bars back.
  TWTerminal::CConvert::SetGUI(GetProgressBar(), GetStatusBar(), controller ? controller->GetTerminalAlgorithm() : nullptr);
  TWTerminal::CConvert::Convert(dialog.GetPathName());
}

void CPortalk95MainFrm::OnUnloadCommandFile() {
  // Posted, so the menu command is finished before the view begins its work.
  if (IShellCommandView* view = GetCommandView()) view->GetViewWindow().PostMessage(WM_LOAD_COMMAND_SET, 0, 0);
}

void CPortalk95MainFrm::OnCapture() {
  if (IShellController* controller = GetController()) controller->OnCapture();
}

void CPortalk95MainFrm::OnAbort() {
  if (IShellController* controller = GetController()) controller->OnAbort();
}

void CPortalk95MainFrm::OnUpdateSerialPortFrameExists(CCmdUI* cmdUI) { cmdUI->Enable(m_pSerialPortFrame != nullptr); }

// Without a controller the question is not even asked. The flag goes to SetDateTime as it is: 0
// for local time, 1 for UTC. Any answer but Yes sends nothing.
void CPortalk95MainFrm::AskAndSetDateTime(const char* question, int utc) {
  IShellController* controller = GetController();
  if (!controller) return;
  const char* caption = GetShellApp() ? GetShellApp()->GetProgramName() : "";
  if (::MessageBox(m_hWnd, question, caption, MB_YESNO | MB_ICONQUESTION) == IDYES) controller->SetDateTime(utc);
}

void CPortalk95MainFrm::OnSetLocalTime() { AskAndSetDateTime("Send command to set date and time to local time?", 0); }
void CPortalk95MainFrm::OnSetUtcTime() { AskAndSetDateTime("Send command to set date and time to UTC time?", 1); }

void CPortalk95MainFrm::OnDisconnectAndReconnect() {
  // Both are sent rather than posted, so the handler for disconnecting has returned before
  // connecting starts. They travel the ordinary command route and so reach the controller first.
  SendMessage(WM_COMMAND, ID_SERIAL_PORT_DISCONNECT, 0);
  SendMessage(WM_COMMAND, ID_SERIAL_PORT_CONNECT, 0);
}

void CPortalk95MainFrm::OnUpdateDisconnectAndReconnect(CCmdUI* cmdUI) {
  // Whenever Disconnect may run.
  CCmdUI disconnect;
  disconnect.m_nID = ID_SERIAL_PORT_DISCONNECT;
  // Asks the command route about Disconnect with a CCmdUI of its own, then copies the answer to
  // the combined command. It is disabled when nobody answers for Disconnect, as well as when the
  // one who answers disables it.
  const BOOL handled = OnCmdMsg(ID_SERIAL_PORT_DISCONNECT, CN_UPDATE_COMMAND_UI, &disconnect, nullptr);
  cmdUI->Enable(handled && disconnect.m_bEnabled);
}

void CPortalk95MainFrm::OnPromptLaunchUnitize() {
  TWTerminal::SetOption_PromptLaunchUnitize(!TWTerminal::GetOption_PromptLaunchUnitize());
}

void CPortalk95MainFrm::OnUpdatePromptLaunchUnitize(CCmdUI* cmdUI) {
  cmdUI->SetCheck(TWTerminal::GetOption_PromptLaunchUnitize() ? 1 : 0);
}

void CPortalk95MainFrm::OnBriefHeaderForOxbows() {
  TWTerminal::SetOption_BriefHeaderForOxbows(!TWTerminal::GetOption_BriefHeaderForOxbows());
}

void CPortalk95MainFrm::OnUpdateBriefHeaderForOxbows(CCmdUI* cmdUI) {
  cmdUI->SetCheck(TWTerminal::GetOption_BriefHeaderForOxbows() ? 1 : 0);
}

void CPortalk95MainFrm::OnHelpTopics() { TWUtility::CHelp::LaunchHtmlHelp(0, TWUtility::CHelp::kContents); }

void CPortalk95MainFrm::OnAbout() {
  const CPortalkShellApp* app = GetShellApp();
  if (!app) return;
  TWBuildDlg::CAboutDlg::DisplayAboutDialog(IDR_MAINFRAME, app->GetProgramName(), app->GetVersionText(),
                                            app->GetAboutYear(), this);
}

// Takes the same path as the window's close button and lets the menu command return before
// OnClose() runs.
void CPortalk95MainFrm::OnExit() { PostMessage(WM_CLOSE); }

// The order matters: the controller and the view clean up while their windows still exist, the
// last line is logged before the log is closed, and the window goes last, taking the child frames
// and the objects they own with it.
void CPortalk95MainFrm::OnClose() {
  if (IShellController* controller = GetController()) controller->Cleanup();
  if (IShellCommandView* view = GetCommandView()) view->CleanupView();
  char line[128];
  std::snprintf(line, sizeof line, "%s is shutting down.", GetShellApp() ? GetShellApp()->GetProgramName() : "");
  CDiagnostics::Log(line, CDiagnostics::LOG_INFORMATION);
  CDiagnostics::Cleanup();
  // Holds the window's thread for one second, during which no messages are handled.
  Sleep(1000);
  DestroyWindow();
}

}  // namespace PT95
