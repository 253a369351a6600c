/*
 * Builds the frame's parts, routes commands to them and keeps the setup in step with what the user
 * does. OnCreate makes the status window, the clients and the bottle-fire part in that order,
 * because the later ones use the earlier; Cleanup takes them down in reverse. A command is offered
 * to the bottle-fire part, the hub and the frame's own table in turn. Moves and changes reach the
 * setup only while m_nMovingWindowsForNewSettings is zero, so that applying a setup does not count
 * as editing it. Closing goes through ConfirmExit and Cleanup before the window is destroyed.
 */
#include "castview/rem/program/RemoteMainFrame.h"

#include "castview/hub/CommandTable.h"

#include "castview/hub/ClientManager.h"
#include "castview/rem/ConfigureServerAddress.h"
#include "castview/rem/RemoteExit.h"
#include "castview/rem/SelectDataSourceDlg.h"
#include "castview/rem/program/RemoteSetupStore.h"
#include "castview/rem/program/RemoteShellCommands.h"
#include "platform/os/DebugOutput.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CVRem {

using TWUtility::CDiagnostics;

CRemoteMainFrame::CRemoteMainFrame(CRemoteSetupStore& setup) : m_setup(setup) {}

CRemoteMainFrame::~CRemoteMainFrame() = default;

// Returning -1 makes the creation of the frame's window fail, so each part that cannot be made
// ends the start here.
int CRemoteMainFrame::OnCreate(LPCREATESTRUCT createStruct) {
  if (CFrameWnd::OnCreate(createStruct) == -1) return -1;
  m_pStatusWindow = std::make_unique<CRemoteStatusWindow>(this);
  if (!m_pStatusWindow->Create()) {
    m_pStatusWindow.reset();
    return -1;
  }
  // Stays hidden until ApplyStatusWindowSetting shows it as the setup says.
  m_pStatusWindow->ShowWindow(SW_HIDE);
  m_pClients = std::make_unique<CRemoteClients>(m_setup, this, m_pStatusWindow.get());
  if (!m_pClients->Create()) return -1;
  // The handler may keep a pointer to this frame, because the frame owns the clients and the hub
  // in them.
  m_pClients->Hub().SetSetupModifiedHandler([this] { MarkSetupChanged(); });
  m_pBottleFire = std::make_unique<CRemoteBottleFire>(m_setup.Current(), [this] { MarkSetupChanged(); });
  if (!m_pBottleFire->Create(this)) {
    m_pBottleFire.reset();
    return -1;
  }
  m_pBottleFire->SetStatusSink(m_pStatusWindow->GetBottleFireSink());
  // The hub keeps the dialog's place with the display windows in the setup
  // and hands it over once a setup's windows are made.
  CBottleFireDialog::SetPositionRecord(&m_pClients->Hub().BottleFireDialogPosition());
  m_pClients->Hub().SetBottleFireDialogPositionHandler([] { CBottleFireDialog::RestoreFromProgramSetup(); });
  return 0;
}

void CRemoteMainFrame::OnSize(UINT type, int cx, int cy) {
  CFrameWnd::OnSize(type, cx, cy);
  // A size message can arrive while the frame is still being created, before there is a hub. A
  // minimised frame is left out because its client area would shrink the hub to nothing.
  if (type == SIZE_MINIMIZED || !m_pClients || !m_pClients->Hub().GetSafeHwnd()) return;
  // The hub's area fills the frame; the status window lies at its top.
  CRect client;
  GetClientRect(&client);
  m_pClients->Hub().MoveWindow(0, 0, client.Width(), client.Height());
  m_pClients->Hub().PositionStatusWindow();
}

void CRemoteMainFrame::SetLocalMenu(std::unique_ptr<CRemoteMenu> menu) {
  m_pMenu = std::move(menu);
  // A null menu takes the menu bar off the frame.
  SetMenu(m_pMenu ? m_pMenu->GetMenuBar() : nullptr);
}

void CRemoteMainFrame::UpdateTitle() { SetWindowText(m_setup.Title().c_str()); }

void CRemoteMainFrame::MarkSetupChanged() {
  // Without this test, a setup would be marked as modified by the very moves that put its windows
  // in place.
  if (IsMovingWindowsForNewSettings()) return;
  m_setup.SetModified();
  UpdateTitle();
}

void CRemoteMainFrame::ApplyStatusWindowSetting() {
  if (m_pStatusWindow && m_pStatusWindow->GetSafeHwnd())
    m_pStatusWindow->ShowWindow(m_setup.Current().m_bStatusWindowIsVisible ? SW_SHOW : SW_HIDE);
}

void CRemoteMainFrame::ApplyProgramSetup(bool restored) {
  CRemoteProgramSetupData& setup = m_setup.Current();
  // The windows now move to the places the setup gives them, some of them
  // through messages of their own; the mark stands until message 1378,
  // posted behind those, comes back.
  ++m_nMovingWindowsForNewSettings;
  ApplyStatusWindowSetting();
  const RECT& rect = setup.m_mainWindowPosition;
  // An empty rectangle, such as one with all sides 0, names no place, and the main window stays
  // where it is.
  if (rect.right - rect.left > 0 && rect.bottom - rect.top > 0)
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  // The hub then hands the Remote Bottle Fire dialog its place.
  if (m_pClients) {
    if (restored) m_pClients->RestoreDisplayWindows();
    else m_pClients->RebuildDisplayWindows(TRUE);
    // The displays follow the main window's moves from this place on.
    m_pClients->Hub().RememberClientArea();
  }
  setup.m_calcData.SetCalcLibraryStaticData();
  UpdateTitle();
  PostMessage(WM_FINISHED_MOVING_WINDOWS_FOR_NEW_SETTINGS, 0, 0);
}

void CRemoteMainFrame::OnFinishedMovingWindowsForNewSettings() {
  // A count and not a flag, because setups can be applied in quick succession: after two the count
  // is 2, the first message lowers it to 1 and moves are still ignored, and the second brings it
  // to 0.
  if (m_nMovingWindowsForNewSettings > 0) --m_nMovingWindowsForNewSettings;
}

void CRemoteMainFrame::OnMove(int x, int y) {
  CFrameWnd::OnMove(x, y);
  const bool hub = m_pClients && m_pClients->Hub().GetSafeHwnd();
  // The windows of a setup being applied have their own places; otherwise
  // the display windows move with the main window, as in Castview.
  if (IsMovingWindowsForNewSettings()) {
    if (hub) m_pClients->Hub().RememberClientArea();
    // Leaves before the position is recorded below, so the place given by the setup is not
    // overwritten.
    return;
  }
  // A minimised window's place is none the other windows go to, nor the one
  // the setup keeps: restored, it is back where they went from.
  if (IsIconic()) return;
  if (hub) m_pClients->Hub().PostMessage(CV2004::WM_HUB_MAIN_WINDOW_HAS_MOVED, 0, 0);
  // A frame not yet shown still passes its moves to the hub, but its place is not written to the
  // setup.
  if (!IsWindowVisible()) return;
  CRect rect;
  GetWindowRect(&rect);
  // A reference into the setup, so it holds the old place until it is assigned below, and the
  // difference must be taken first. From top 100, left 50 to top 120, left 40 the dialog gets 20
  // and -10. With no width recorded there is no old place to measure from, and the dialog is left
  // alone.
  RECT& last = m_setup.Current().m_mainWindowPosition;
  // The bottle-fire dialog keeps its place beside the main window.
  if (last.right - last.left > 0) CBottleFireDialog::FollowMainWindow(rect.top - last.top, rect.left - last.left);
  last = rect;
  UpdateTitle();
}

// Gathered afresh at each call, so menu items are judged by the present state. Without clients,
// the two data fields keep the defaults of SRemoteMenuState.
SRemoteMenuState CRemoteMainFrame::MenuState() const {
  SRemoteMenuState state;
  const CRemoteProgramSetupData& setup = m_setup.Current();
  state.setupModified = m_setup.IsModified();
  state.statusWindowVisible = setup.m_bStatusWindowIsVisible != 0;
  state.confirmProgramSetupChange = setup.m_nConfirmProgramSetupChange;
  state.doNotErasePlotsOnConnect = setup.m_bDoNotErasePlotsOnConnect;
  state.maximizedPlotMayCover = setup.m_bMaximizedPlotMayCoverCastview;
  state.modal = CV2004::IsModalStateActive() != FALSE;
  if (m_pClients) {
    state.dataPartitionActive = !m_pClients->IsStopped();
    state.dataReceiving = m_pClients->Provider().CanDisconnect() != FALSE;
  }
  state.bottleFireConnected = m_pBottleFire && m_pBottleFire->IsConnected();
  return state;
}

bool CRemoteMainFrame::IsFrameCommand(UINT id) const {
  if (IsRemoteShellCommand(id)) return true;
  switch (id) {
    case ID_REMOTE_EXIT:
    case ID_REMOTE_TCPIP_PORTS:
    case ID_REMOTE_DATA_SOURCE:
    case ID_REMOTE_DISPLAY_STATUS:
    case ID_REMOTE_PROMPT_TO_SAVE:
    case ID_REMOTE_SAVE_ON_EXIT:
    case ID_REMOTE_DO_NOT_ERASE_PLOTS:
    case ID_REMOTE_MAXIMIZED_PLOT_MAY_COVER: return true;
    case ID_REMOTE_CONNECT:
    // RunCommand uses m_pClients for these two without testing it and relies on this answer.
    case ID_REMOTE_DISCONNECT: return m_pClients != nullptr;
    default: return false;
  }
}

// Cases that leave with return do not touch the setup here; those that break go on to the title
// update at the end.
void CRemoteMainFrame::RunCommand(UINT id) {
  if (IsRemoteShellCommand(id)) {
    RunRemoteShellCommand(*this, m_setup, id);
    return;
  }
  CRemoteProgramSetupData& setup = m_setup.Current();
  switch (id) {
    // Posted, so the frame closes only after this command has been dealt with, and by the same way
    // as any other WM_CLOSE.
    case ID_REMOTE_EXIT: PostMessage(WM_CLOSE, 0, 0); return;
    case ID_REMOTE_CONNECT: m_pClients->Connect(); return;
    case ID_REMOTE_DISCONNECT: m_pClients->Disconnect(); return;
    case ID_REMOTE_TCPIP_PORTS: {
      const SRemoteMenuState state = MenuState();
      bool changed = false;
      RunTcpIpPortsDialog(this, setup, state.dataPartitionActive, state.bottleFireConnected, &changed);
      break;
    }
    case ID_REMOTE_DATA_SOURCE: {
      bool changed = false;
      RunDataSourceDialog(this, setup, m_pClients ? &m_pClients->Provider() : nullptr, &changed);
      break;
    }
    case ID_REMOTE_DISPLAY_STATUS:
      setup.m_bStatusWindowIsVisible = setup.m_bStatusWindowIsVisible ? 0 : 1;
      ApplyStatusWindowSetting();
      if (m_pClients) m_pClients->OnStatusWindowShownOrHidden();
      break;
    // Bit 1 stands for the prompt and bit 2 for saving on exit, and each command flips its own bit
    // alone: with 3, this one gives 2, and a second time 3 again.
    case ID_REMOTE_PROMPT_TO_SAVE: setup.m_nConfirmProgramSetupChange ^= 1; break;
    case ID_REMOTE_SAVE_ON_EXIT: setup.m_nConfirmProgramSetupChange ^= 2; break;
    case ID_REMOTE_DO_NOT_ERASE_PLOTS:
      setup.m_bDoNotErasePlotsOnConnect = setup.m_bDoNotErasePlotsOnConnect ? 0 : 1;
      break;
    case ID_REMOTE_MAXIMIZED_PLOT_MAY_COVER:
      setup.m_bMaximizedPlotMayCoverCastview = setup.m_bMaximizedPlotMayCoverCastview ? 0 : 1;
      break;
    default: return;
  }
  // Each of these changes the setup, which the title shows.
  UpdateTitle();
}

BOOL CRemoteMainFrame::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // The answer for a bottle-fire command is final: even FALSE is returned as it is, and neither
  // the hub nor the frame sees the command.
  if (m_pBottleFire && CRemoteBottleFire::IsBottleFireCommand(id))
    return m_pBottleFire->OnCmdMsg(id, code, extra, handlerInfo);
  if (m_pClients && m_pClients->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  // The state is collected inside the callback, when the enabled state is asked for, and
  // RunCommand is likewise handed over as a callback.
  if (IsFrameCommand(id) &&
      CV2004::AnswerTableCommand(code, extra, handlerInfo,
                                 [&](int& check) { return IsRemoteCommandEnabled(id, MenuState(), check); },
                                 [&] { RunCommand(id); }))
    return TRUE;
  return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

int CRemoteMainFrame::ConfirmExit() {
  SExitState state;
  // With no clients there is nothing running, which counts as stopped.
  state.stopped = !m_pClients || m_pClients->IsStopped();
  state.setupNamesFile = m_setup.NamesFile();
  state.modified = m_setup.IsModified();
  state.confirmBits = m_setup.Current().m_nConfirmProgramSetupChange;
  // The CVRem:: is needed: inside the class the plain name finds this member, which takes no
  // arguments. The two callbacks let the exit questions save the setup without knowing the frame
  // or the store.
  return CVRem::ConfirmExit(GetSafeHwnd(), state, [this] { return SaveRemoteSetup(*this, m_setup); },
                            [this] { return SaveRemoteSetupAs(*this, m_setup); });
}

void CRemoteMainFrame::Cleanup() {
  // Makes a repeated call do nothing, so the parts are ended only once.
  if (m_bCleanedUp) return;
  m_bCleanedUp = 1;
  OutputDebugString("CRemoteMainFrame::Cleanup() called.\n");
  // Goes before the status window, whose sink it was given in OnCreate.
  if (m_pBottleFire) m_pBottleFire->Cleanup();
  m_pBottleFire.reset();
  // The record lies inside the hub, so the pointer to it is withdrawn before the clients are
  // destroyed.
  CBottleFireDialog::SetPositionRecord(nullptr);
  // The provider's threads end before the windows their scans go to.
  if (m_pClients) m_pClients->Destroy();
  // Last of the three, since the clients hold a pointer to this window and the provider's
  // partitions report to its sink.
  if (m_pStatusWindow && m_pStatusWindow->GetSafeHwnd()) m_pStatusWindow->DestroyWindow();
  m_pStatusWindow.reset();
}

void CRemoteMainFrame::OnCloseMessage() {
  // Any other answer leaves the frame and its connections as they were.
  if (ConfirmExit() != kConfirmExitExit) return;
  // Runs while the frame's window still exists, so the child windows are taken down in the order
  // set there and not by the frame's own destruction.
  Cleanup();
  DestroyWindow();
}

LRESULT CRemoteMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Kept from CFrameWnd, whose own handling could destroy the frame without the exit questions or
  // Cleanup.
  if (message == WM_CLOSE) {
    OnCloseMessage();
    return 0;
  }
  if (message == WM_FINISHED_MOVING_WINDOWS_FOR_NEW_SETTINGS) {
    OnFinishedMovingWindowsForNewSettings();
    return 0;
  }
  return CFrameWnd::WindowProc(message, wParam, lParam);
}

}  // namespace CVRem
