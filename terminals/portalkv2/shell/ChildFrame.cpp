/*
 * Two child frames each own one object from the application and pass focus and commands on to its
 * window. The shared base reaches that window through HeldWindow(), which answers from the derived
 * frame's owning pointer and is null while that pointer is empty. Setup has two steps: OnCreate
 * makes the object and its window, then a final-construct message caught in WindowProc lets the
 * held window finish after the main frame has laid the frames out. The serial-port frame's second
 * step also ends the splash screen and reveals the main window.
 */
#include "terminals/portalkv2/shell/ChildFrame.h"

#include <cstdio>

#include "castview/hub/splash/CastviewSplashScreen.h"
#include "platform/os/DebugOutput.h"
#include "terminal/link/CommandView.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT95 {

namespace {

void TraceRect(const char* what, const RECT& r) {
  char text[160];
  std::snprintf(text, sizeof text, "%s: left = %d, top = %d, right = %d, bottom = %d\n", what,
                static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right), static_cast<int>(r.bottom));
  OutputDebugString(text);
}

}  // namespace

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CMDIChildWnd::PreCreateWindow(cs)) return FALSE;
  // Cleared after the base call, so the sunken edge is gone even when the base class adds it.
  cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
  return TRUE;
}

BOOL CChildFrame::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // The object can exist before its window does, so the handle is tested as well as the pointer. A
  // command the held window refuses falls through to the frame's own routing.
  if (CWnd* held = HeldWindow(); held && held->m_hWnd && held->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  return CMDIChildWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

void CChildFrame::OnSetFocus(CWnd* oldWnd) {
  if (CWnd* held = HeldWindow(); held && held->m_hWnd) held->SetFocus();
  else CMDIChildWnd::OnSetFocus(oldWnd);
}

void CChildFrame::OnMoving(UINT side, LPRECT rect) {
  CMDIChildWnd::OnMoving(side, rect);
  TraceRect("CChildFrame::OnMoving proposed", *rect);
  // The proposed rectangle is in screen coordinates but the layout rectangle is in the main
  // frame's client coordinates, so a copy is converted. With a layout left of 304 and a client
  // origin at screen x 100, the frame is held at 404.
  CRect kept = m_layoutRect;
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) main->ClientToScreen(&kept);
  TraceRect("CChildFrame::OnMoving kept", kept);
  *rect = kept;
}

bool CChildFrame::CreateHeldWindow(CWnd& window) {
  // The empty rectangle is enough: a frame stretches the child with the first pane's identifier
  // over its client area when it recalculates its layout.
  return window.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this,
                       AFX_IDW_PANE_FIRST) != FALSE;
}

// ---- the send-commands frame

CWnd* CSendCommandsFrame::HeldWindow() { return m_pCommandView ? &m_pCommandView->GetViewWindow() : nullptr; }

int CSendCommandsFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CChildFrame::OnCreate(cs) == -1) return -1;
  CPortalkShellApp* app = GetShellApp();
  m_pCommandView = app ? app->CreateCommandView() : nullptr;
  if (!m_pCommandView || !CreateHeldWindow(m_pCommandView->GetViewWindow())) {
    // The object is dropped before creation is refused with -1, so HeldWindow() is null from here
    // on.
    m_pCommandView.reset();
    return -1;
  }
  OutputDebugString("CSendCommandsFrame::OnCreate has created the m_wndCommandView\n");
  return 0;
}

LRESULT CSendCommandsFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SEND_COMMANDS_FRAME_FINAL_CONSTRUCT) {
    // Sent, not posted: the command view has finished its setup when the main frame's own
    // SendMessage returns.
    if (m_pCommandView) m_pCommandView->GetViewWindow().SendMessage(TWTerminal::WM_COMMAND_VIEW_FINAL_CONSTRUCT, wParam, lParam);
    return 0;
  }
  return CMDIChildWnd::WindowProc(message, wParam, lParam);
}

// ---- the serial-port frame

CWnd* CSerialPortFrame::HeldWindow() { return m_pController ? &m_pController->GetControllerWindow() : nullptr; }

int CSerialPortFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CChildFrame::OnCreate(cs) == -1) return -1;
  CPortalkShellApp* app = GetShellApp();
  m_pController = app ? app->CreateController() : nullptr;
  if (!m_pController || !CreateHeldWindow(m_pController->GetControllerWindow())) {
    m_pController.reset();
    return -1;
  }
  return 0;
}

// The controller finishes its setup while the main window is still hidden; then the splash screen
// goes and the main window appears. Without a controller nothing here runs, the splash and show
// steps included.
void CSerialPortFrame::OnFinalConstruct() {
  if (!m_pController) return;
  CWnd& controller = m_pController->GetControllerWindow();
  controller.SendMessage(WM_CONTROLLER_FINAL_CONSTRUCT, 0, 0);
  // Tested after the message has been handled, so a controller window that is gone by then is not
  // given the focus.
  if (controller.m_hWnd) controller.SetFocus();
  CV2004::CCastviewSplashScreen::HideSplashScreen();
  CWnd* main = AfxGetMainWnd();
  if (!main || !main->m_hWnd) {
    TWUtility::CDiagnostics::Log("Failed to obtain a pointer to the main window.", TWUtility::CDiagnostics::LOG_ERRORS);
    return;
  }
  main->ShowWindow(SW_SHOW);
  main->UpdateWindow();
}

LRESULT CSerialPortFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SERIAL_PORT_FRAME_FINAL_CONSTRUCT) {
    OnFinalConstruct();
    return 0;
  }
  return CMDIChildWnd::WindowProc(message, wParam, lParam);
}

}  // namespace PT95
