// The hub as the window the display windows live in: the Window menu's
// commands, the focus passed along the display windows and the modeless
// dialogs, the status window at the top of the area, and the main window's
// moves passed on to the displays.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "castview/displays/DisplaySettingsFile.h"
#include "castview/displays/DisplayWindowKinds.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/HubLock.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/hub/SelectDisplayToPrintDlg.h"
#include "castview/hub/ShellControls.h"
#include "castview/hub/TileLayout.h"
#include "castview/hub/marks/NmeaDataDialog.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/os/DebugOutput.h"
#include "platform/utility/FileDialogVistaOptional.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

// Description and pattern are separated by a bar and the list ends with two, the form MFC file
// dialogs parse.
constexpr const char* kDsaFilter = "ASCII display setup files (*.dsa)|*.dsa||";

// Moves a window to a rectangle in screen coordinates, whether it is a
// child of its parent or a window of its own.
void MoveToScreenRect(CWnd* window, RECT rect) {
  // MoveWindow wants parent client coordinates for a child and screen coordinates for a top-level
  // window. A parent alone does not decide it, since GetParent also answers the owner of a popup;
  // hence the WS_CHILD test.
  if (CWnd* parent = window->GetParent(); parent && (window->GetStyle() & WS_CHILD)) parent->ScreenToClient(&rect);
  window->MoveWindow(&rect, TRUE);
}

// A window's client area in screen coordinates.
RECT ClientAreaOnScreen(CWnd* window) {
  RECT area{};
  window->GetClientRect(&area);
  window->ClientToScreen(&area);
  return area;
}

// Null and windows without a handle count as not shown. The window's own style bit is read, so a
// hidden parent does not make the answer false.
bool IsShown(CWnd* window) { return window && window->GetSafeHwnd() && (window->GetStyle() & WS_VISIBLE); }

// A minimised or maximised window back to its normal size; true when it was one.
bool RestoreIfNeeded(CWnd* window) {
  if (!window->IsIconic() && !window->IsZoomed()) return false;
  window->ShowWindow(SW_RESTORE);
  return true;
}

void GiveFocus(CWnd* window) {
  if (window->IsIconic()) window->ShowWindow(SW_RESTORE);
  window->SetFocus();
}

int WindowIDOfDialog(HWND dialog) {
  // The permanent map is searched because a temporary wrapper would not be a CTabToDialog. Any
  // other dialog gets 0, which MoveFocus cannot match as the active window.
  auto* tabTo = dynamic_cast<CTabToDialog*>(CWnd::FromHandlePermanent(dialog));
  return tabTo ? static_cast<int>(tabTo->m_nWindowID) : 0;
}

// What the display windows ask of the hub and, through it, of the program.
class CHubDisplayWindowHost : public CDisplayWindowHost {
 public:
  // The hub owns this adapter through m_pDisplayWindowHost, so the plain back pointer needs no
  // release here.
  explicit CHubDisplayWindowHost(CClientManagerImp* hub) : m_pHub(hub) {}
  void BringModelessDialogsToTop() override { m_pHub->GetHost()->BringModelessDialogsToTop(); }
  // On false the caller's rectangle is left untouched; the same holds for
  // GetHubClientRectOnScreen.
  bool GetMainFrameRect(RECT* rect) override {
    CWnd* main = m_pHub->GetHost()->GetMainWindow();
    if (!main || !main->GetSafeHwnd()) return false;
    main->GetWindowRect(rect);
    return true;
  }
  bool GetHubClientRectOnScreen(RECT* rect) override {
    if (!m_pHub->GetSafeHwnd()) return false;
    *rect = ClientAreaOnScreen(m_pHub);
    return true;
  }
  int GetVisibleStatusWindowHeight() override { return m_pHub->GetVisibleStatusWindowHeight(); }
  void CycleFocus(int from) override { m_pHub->CycleFocus(from); }
  bool IsDataProviderStopped() override { return m_pHub->GetHost()->IsDataProviderStopped(); }
  void CenterWindow(CWnd* window) override { m_pHub->CenterWindow(window); }
  // ChangeDisplayCount ignores unknown display types and holds the count at zero or above.
  void IncrementDisplayCount(int displayType) override { m_pHub->ChangeDisplayCount(displayType, 1); }
  void DecrementDisplayCount(int displayType) override { m_pHub->ChangeDisplayCount(displayType, -1); }
  void MarkProgramSetupChanged() override { m_pHub->MarkSetupModified(); }

 private:
  CClientManagerImp* m_pHub;
};

}  // namespace

// Made at the first request and kept, so the windows share one host for as long as the hub lives.
CDisplayWindowHost* CClientManagerImp::GetDisplayWindowHostOfHub() {
  if (!m_pDisplayWindowHost) m_pDisplayWindowHost = std::make_unique<CHubDisplayWindowHost>(this);
  return m_pDisplayWindowHost.get();
}

BOOL CClientManagerImp::PreCreateWindow(CREATESTRUCT& createStruct) {
  // The area the displays live in is sunk into the frame: a client edge
  // in place of the plain border.
  createStruct.style &= ~WS_BORDER;
  createStruct.dwExStyle |= WS_EX_CLIENTEDGE;
  // The base class gets the styles already changed, so the changes have to come before this call.
  return CClientManager::PreCreateWindow(createStruct);
}

void CClientManagerImp::MarkSetupModified() {
  if (CProgramSetupManager* manager = GetProgramSetupManager()) manager->SetModified();
}

// Answers a copy without null entries and windows whose handle is gone, so an index into it need
// not match m_displayWindows. The lock ends with this call; a caller that needs the list to stay
// as it is while using the copy holds the lock itself, which works because the lock is re-entrant.
std::vector<CDisplayWindow*> CClientManagerImp::ListedWindows() {
  CHubLock hold(&m_hubLock);
  std::vector<CDisplayWindow*> windows;
  for (CDisplayWindow* window : m_displayWindows)
    if (window && window->GetSafeHwnd()) windows.push_back(window);
  return windows;
}

// ---- the status window and moves

int CClientManagerImp::GetVisibleStatusWindowHeight() {
  CWnd* status = m_pHost->GetHubStatusWindow();
  if (!IsShown(status)) return 0;
  RECT rect{};
  status->GetWindowRect(&rect);
  return rect.bottom - rect.top;
}

// Stretches the status window across the top of the client area, keeping its height. That height
// stays in m_nStatusWindowHeight after the window is hidden, and OnStatusWindowShownOrHidden
// relies on this. FALSE means nothing was placed.
BOOL CClientManagerImp::PositionStatusWindow() {
  CWnd* status = m_pHost->GetHubStatusWindow();
  if (!IsShown(status) || !GetSafeHwnd()) return FALSE;
  const RECT area = ClientAreaOnScreen(this);
  RECT own{};
  status->GetWindowRect(&own);
  m_nStatusWindowHeight = own.bottom - own.top;
  MoveToScreenRect(status, RECT{area.left, area.top, area.right, area.top + m_nStatusWindowHeight});
  return TRUE;
}

// The vertical step comes first. A step of 0, 0 still reaches the maximised windows, while the
// others are left alone. The message is sent, not posted, so each window has handled it before the
// next one is told.
void CClientManagerImp::NotifyWindowsOfMove(int dy, int dx) {
  CHubLock hold(&m_hubLock);
  for (CDisplayWindow* window : ListedWindows())
    if (dy != 0 || dx != 0 || window->IsZoomed())
      window->SendMessage(WM_HUB_MAIN_WINDOW_HAS_MOVED, static_cast<WPARAM>(dy), static_cast<LPARAM>(dx));
}

BOOL CClientManagerImp::RememberClientArea() {
  // With both areas equal, the next move is measured from here. The answer tells whether the
  // status window was placed, not whether the area was remembered.
  if (GetSafeHwnd()) m_lastClientArea = m_currentClientArea = ClientAreaOnScreen(this);
  return PositionStatusWindow();
}

LRESULT CClientManagerImp::OnMainWindowHasMoved(WPARAM wParam, LPARAM lParam) {
  char line[96];
  std::snprintf(line, sizeof line, "CClientManagerImp::OnMainWindowHasMoved(wParam = %d, lParam = %d)\n",
                static_cast<int>(wParam), static_cast<int>(lParam));
  OutputDebugString(line);
  PositionStatusWindow();
  // Only a message with both parameters zero leads to a measurement; any other just places the
  // status window again.
  if (wParam != 0 || lParam != 0 || !GetSafeHwnd()) return 0;
  m_currentClientArea = ClientAreaOnScreen(this);
  const RECT& last = m_lastClientArea;
  // An empty last area means there is nothing to measure from, so no step is passed on. Otherwise
  // the step is new minus old: a corner going from top 100, left 50 to top 130, left 40 gives dy =
  // 30, dx = -10.
  if (last.right - last.left > 0 || last.bottom - last.top > 0)
    NotifyWindowsOfMove(m_currentClientArea.top - last.top, m_currentClientArea.left - last.left);
  // Must follow the notification, because `last` refers to this very field and would otherwise
  // give a step of zero.
  m_lastClientArea = m_currentClientArea;
  return 0;
}

LRESULT CClientManagerImp::OnStatusWindowShownOrHidden() {
  const bool shown = PositionStatusWindow() != FALSE;
  // With a status window 40 pixels high, showing it sends the displays 40 down and hiding it sends
  // them 40 up. When hidden, the height is the one kept from the last placing.
  NotifyWindowsOfMove(shown ? m_nStatusWindowHeight : -m_nStatusWindowHeight, 0);
  if (GetSafeHwnd()) SetFocus();
  return 1;
}

void CClientManagerImp::OnSize(UINT type, int cx, int cy) {
  CClientManager::OnSize(type, cx, cy);
  if (type == SIZE_RESTORED) {
    PositionStatusWindow();
    // The zero step reaches just the maximised displays.
    NotifyWindowsOfMove(0, 0);
  } else if (type == SIZE_MAXIMIZED) {
    PositionStatusWindow();
  }
}

void CClientManagerImp::OnSetFocus(CWnd* oldWnd) {
  CClientManager::OnSetFocus(oldWnd);
  // ID 0 stands for the hub itself; from there MoveFocus starts at the first place.
  SetActiveWindowID(0);
}

LRESULT CClientManagerImp::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_HUB_MAIN_WINDOW_HAS_MOVED:
      return OnMainWindowHasMoved(wParam, lParam);
    case WM_STATUS_WINDOW_SHOWN_OR_HIDDEN:
      return OnStatusWindowShownOrHidden();
    case WM_WINDOWS_SETTINGS_CHANGED: {
      CHubLock hold(&m_hubLock);
      for (CDisplayWindow* window : ListedWindows())
        if (auto* display = dynamic_cast<CDisplayWindowBase*>(window))
          display->OnWindowsSystemSettingsChange(wParam, lParam);
      return 0;
    }
    default:
      return CClientManager::WindowProc(message, wParam, lParam);
  }
}

// Centres on the hub's whole window rectangle, in screen coordinates. For a hub from 100 to 900
// and a window 300 wide, left is 500 - 150 = 350. Nothing is clamped, so a window larger than the
// hub overhangs it on both sides.
void CClientManagerImp::CenterWindow(CWnd* window) {
  if (!window || !window->GetSafeHwnd() || !GetSafeHwnd()) return;
  RECT hub{}, own{};
  GetWindowRect(&hub);
  window->GetWindowRect(&own);
  const LONG width = own.right - own.left, height = own.bottom - own.top;
  const LONG left = (hub.left + hub.right) / 2 - width / 2, top = (hub.top + hub.bottom) / 2 - height / 2;
  MoveToScreenRect(window, RECT{left, top, left + width, top + height});
}

// ---- commands

void CClientManagerImp::OnUpdateNotModal(CCmdUI* ui) { ui->Enable(!IsModalStateActive()); }

void CClientManagerImp::OnUpdateNeedsConfiguration(CCmdUI* ui) {
  ui->Enable(!IsModalStateActive() && GetConfigCTD()->GetCTD() != nullptr);
}

// Runs the setup dialog on fresh settings, then makes, shows, numbers and lists the window.
// Leaving early, as when the dialog is cancelled, frees the settings and leaves the setup
// unmarked.
void CClientManagerImp::AddDisplay(int displayType, const char* trace) {
  OutputDebugString(trace);
  if (!MayAddDisplay(displayType)) return;
  CCTD* configuration = GetConfigCTD()->GetCTD();
  const SDisplayWindowKind* kind = FindDisplayWindowKind(displayType);
  if (!kind) return;
  std::unique_ptr<CDisplaySettings> settings(CreateDisplaySettings(displayType));
  // The new window is not counted yet, hence the 1 added: with two displays of this type the
  // dialog is given 3.
  if (!settings || !kind->runNewSetupDialog(configuration, settings.get(), GetDisplayCount(displayType) + 1)) return;
  // Ownership of the settings goes to the create function here, so the failure path below must not
  // free them.
  CDisplayWindowBase* window = kind->create(settings.release(), RECT{}, this, TRUE);
  if (!window) {
    if (displayType == kDisplayTypeFixed || displayType == kDisplayTypeScrolled)
      TWUtility::CDiagnostics::Log(displayType == kDisplayTypeFixed ? "Failed to create the fixed view."
                                                                    : "Failed to create the scrolled view.",
                                   TWUtility::CDiagnostics::LOG_ERRORS);
    return;
  }
  window->ShowWindow(SW_SHOW);
  window->UpdateWindow();
  // The count is read afresh, after creation, rather than reusing the number given to the dialog.
  window->SetWindowNumber(GetDisplayCount(displayType));
  AddDisplayWindow(window);
  MarkSetupModified();
}

// Only a plot needs a selected instrument configuration; the user is told when it is missing.
BOOL CClientManagerImp::MayAddDisplay(int displayType) {
  if (displayType != kDisplayTypePlot || GetConfigCTD()->GetCTD()) return TRUE;
  CastviewMessageBox(nullptr,
                     "Please select an instrument on the Instrument Configuration tab of the Configure Inputs "
                     "dialog and try again.");
  return FALSE;
}

void CClientManagerImp::OnAddFixed() { AddDisplay(kDisplayTypeFixed, "CClientManagerImp::OnAddFixed()\n"); }
void CClientManagerImp::OnAddScroll() { AddDisplay(kDisplayTypeScrolled, "CClientManagerImp::OnAddScroll()\n"); }
void CClientManagerImp::OnAddXYPlot() { AddDisplay(kDisplayTypePlot, "CClientManagerImp::OnAddXYPlot()\n"); }

void CClientManagerImp::OnImportDisplayWindowFromFile() {
  OutputDebugString("CClientManagerImp::OnImportDisplayWindowFromFile\n");
  TWUtility::CFileDialogVistaOptional dialog(TRUE, ".dsa", nullptr, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                                             kDsaFilter, nullptr);
  const std::string folder = GetDsaFolder();
  // The dialog keeps a bare pointer into `folder`, so the string must outlive DoModal.
  if (!folder.empty()) dialog.m_ofn.lpstrInitialDir = folder.c_str();
  EnableDisplayWindows(FALSE);
  const INT_PTR answer = dialog.DoModal();
  // Comes before the answer is tested, so a cancelled dialog also leaves the display windows
  // enabled.
  EnableDisplayWindows(TRUE);
  if (answer != IDOK) return;
  CWaitCursor wait;
  const std::string path = static_cast<const char*>(dialog.GetPathName());
  CDisplaySettings* settings = CDisplaySettingsImportExport().ReadDsaFile(path.c_str());
  // The path has to be set before ClientFromSettings, which takes the settings over and deletes
  // them when they do not fit the configuration. They must not be touched after that call.
  if (settings) settings->SetDsaPath(path.c_str());
  CHubLock hold(&m_hubLock);
  if (settings && ClientFromSettings(settings))
    MarkSetupModified();
  else
    OutputDebugString("Failed to create a client from the settings.\n");
}

// `tiles` gets the window count, the area on screen and the height taken by the status window, and
// must answer at least one screen rectangle per window, in list order. The lock is held throughout
// so that windows and places stay matched.
void CClientManagerImp::ArrangeInTiles(std::vector<RECT> (*tiles)(int, const RECT&, int)) {
  CHubLock hold(&m_hubLock);
  if (!GetSafeHwnd()) return;
  const std::vector<CDisplayWindow*> windows = ListedWindows();
  const std::vector<RECT> places =
      tiles(static_cast<int>(windows.size()), ClientAreaOnScreen(this), GetVisibleStatusWindowHeight());
  for (std::size_t i = 0; i < windows.size(); ++i) {
    // Restored first, since a window moved while maximised would keep its maximised state.
    RestoreIfNeeded(windows[i]);
    MoveToScreenRect(windows[i], places[i]);
  }
  MarkSetupModified();
}

void CClientManagerImp::OnArrangeHorizontal() { ArrangeInTiles(&HorizontalTiles); }
void CClientManagerImp::OnArrangeVertical() { ArrangeInTiles(&VerticalTiles); }

void CClientManagerImp::OnArrangeCascade() {
  CHubLock hold(&m_hubLock);
  if (!GetSafeHwnd()) return;
  const std::vector<CDisplayWindow*> windows = ListedWindows();
  // The last two arguments are one and a half scroll bar thicknesses in whole pixels: 17 gives 51
  // / 2 = 25.
  const std::vector<POINT> corners =
      CascadeCorners(static_cast<int>(windows.size()), ClientAreaOnScreen(this), GetVisibleStatusWindowHeight(),
                     3 * ::GetSystemMetrics(SM_CYHSCROLL) / 2, 3 * ::GetSystemMetrics(SM_CXVSCROLL) / 2);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    CDisplayWindow* window = windows[i];
    // Restoring also activates a window, so the others are activated explicitly. Each comes to the
    // front in turn and the last in the list ends on top.
    if (!RestoreIfNeeded(window)) window->SetActiveWindow();
    RECT own{};
    // Measured after restoring, so the size kept is the normal one and not that of the minimised
    // or maximised window.
    window->GetWindowRect(&own);
    MoveToScreenRect(window, RECT{corners[i].x, corners[i].y, corners[i].x + own.right - own.left,
                                  corners[i].y + own.bottom - own.top});
  }
  MarkSetupModified();
}

void CClientManagerImp::OnRestoreAll() {
  CHubLock hold(&m_hubLock);
  bool any = false;
  // The call stands before `|| any` on purpose: the other way round, short-circuiting would skip
  // every window after the first one restored.
  for (CDisplayWindow* window : ListedWindows()) any = RestoreIfNeeded(window) || any;
  if (any) MarkSetupModified();
}

void CClientManagerImp::OnMaximizeAllPlots() {
  CHubLock hold(&m_hubLock);
  bool any = false;
  for (CDisplayWindow* window : ListedWindows())
    if (window->IsXYPlot() && !window->IsZoomed()) {
      window->ShowWindow(SW_SHOWMAXIMIZED);
      any = true;
    }
  if (any) MarkSetupModified();
}

void CClientManagerImp::OnToggleMaximizedPlotMayCoverCastviewFlag() {
  CProgramSetupManager* manager = GetProgramSetupManager();
  // The flag is read here, not changed; without a setup manager it counts as off.
  const bool mayCover = manager && manager->GetCurrentSetup().m_bMaximizedPlotMayCoverCastview;
  CHubLock hold(&m_hubLock);
  for (CDisplayWindow* window : ListedWindows()) {
    if (!window->IsXYPlot() || !window->IsZoomed()) continue;
    if (mayCover) {
      // Maximising a window that is already maximised would not size it again, so it is restored
      // first.
      window->ShowWindow(SW_RESTORE);
      window->ShowWindow(SW_SHOWMAXIMIZED);
    } else {
      // The same zero step that NotifyWindowsOfMove sends to maximised windows.
      window->SendMessage(WM_HUB_MAIN_WINDOW_HAS_MOVED, 0, 0);
    }
  }
}

void CClientManagerImp::OnModifyDisplay() { OnFilePrint(3001, "Please select a display window to modify."); }
void CClientManagerImp::OnPrintDisplay() { OnFilePrint(3003, "Please select a display window to print."); }

// Shared by modifying and printing: the user picks a display and `command` is posted to it. With
// no displays nothing is shown at all.
void CClientManagerImp::OnFilePrint(UINT command, const char* prompt) {
  std::vector<CSelectDisplayToPrintDlg::SEntry> entries;
  int preselected = -1;
  {
    // Held just while the entries are gathered, so that other threads are not kept waiting while
    // the user chooses.
    CHubLock hold(&m_hubLock);
    for (CDisplayWindow* window : ListedWindows()) {
      CString title;
      window->GetWindowText(title);
      // The index counts entries, not IDs; it stays -1 when the last active window is no longer
      // listed.
      if (window->m_nWindowID == m_nLastActiveWindowID) preselected = static_cast<int>(entries.size());
      entries.push_back({window->GetSafeHwnd(), static_cast<const char*>(title), window->m_nWindowID});
    }
  }
  if (entries.empty()) return;
  CSelectDisplayToPrintDlg dialog(std::move(entries), preselected, this);
  dialog.m_strPrompt = prompt;
  EnterModalState();
  const INT_PTR answer = dialog.DoModal();
  LeaveModalState();
  // Works from the handle, not the window object, as the window may have gone while the dialog was
  // open. Posting lets the command run after this handler has returned.
  if (answer == IDOK && dialog.GetChosenWindow())
    ::PostMessage(dialog.GetChosenWindow(), WM_COMMAND, static_cast<WPARAM>(command), 0);
}

// ---- focus

void CClientManagerImp::MoveFocus(bool forward, bool withDialogs) {
  struct SPlace {
    CWnd* window;
    int id;
  };
  // The order is the displays as listed, then the NMEA, mark and bottle-fire dialogs where they
  // exist. The entries may hold temporary MFC wrappers, so they must not be kept beyond this call.
  std::vector<SPlace> places;
  for (CDisplayWindow* window : ListedWindows()) places.push_back({window, window->m_nWindowID});
  if (withDialogs) {
    // The hub's own NMEA client, when it has one: asking never makes one.
    auto* nmea = static_cast<CNmeaDataManager*>(m_clients[kNmeaManager]);
    CWnd* nmeaDialog = nmea ? nmea->GetDialog() : nullptr;
    const HWND dialogs[] = {nmeaDialog ? nmeaDialog->GetSafeHwnd() : nullptr, m_pHost->GetMarkDialog(),
                            m_pHost->GetBottleFireDialog()};
    for (HWND dialog : dialogs)
      if (dialog && ::IsWindow(dialog)) places.push_back({CWnd::FromHandle(dialog), WindowIDOfDialog(dialog)});
  }
  if (!forward) std::reverse(places.begin(), places.end());
  // For IDs 4, 7, 9 with 7 active, next is 2: window 9 going forward, window 4 in the reversed
  // list. With 9 active going forward, next is 3, past the end, and the hub takes the focus. An
  // active ID not found leaves next at 0, the first place.
  std::size_t next = 0;
  if (m_nActiveWindowID != 0)
    for (std::size_t i = 0; i < places.size(); ++i)
      if (places[i].id == m_nActiveWindowID) next = i + 1;
  if (next < places.size()) {
    GiveFocus(places[next].window);
  } else if (m_nActiveWindowID != 0 && GetSafeHwnd()) {
    SetFocus();
  }
}

void CClientManagerImp::OnNextWindow() { MoveFocus(true, true); }
void CClientManagerImp::OnPreviousWindow() { MoveFocus(false, true); }
void CClientManagerImp::OnNextDisplayWindow() { MoveFocus(true, false); }
void CClientManagerImp::OnPreviousDisplayWindow() { MoveFocus(false, false); }

// `from` is an index into m_displayWindows, or -1 for the hub itself, and Shift reverses the
// direction. FALSE is answered only during clean-up; TRUE does not mean that a window was found.
BOOL CClientManagerImp::CycleFocus(int from) {
  if (m_bCleaningUp) return FALSE;
  CDisplayWindow* found = nullptr;
  {
    CHubLock hold(&m_hubLock);
    // The raw list is used, because `from` counts its null entries too; the loops step over them.
    const int count = static_cast<int>(m_displayWindows.size());
    const bool backwards = ::GetKeyState(VK_SHIFT) < 0;
    if (backwards) {
      // Going backwards from the hub starts at the last window: with 3 windows, -1 gives index 2.
      // From index 0 the loop does not run, and the focus returns to the hub.
      for (int i = (from == -1 ? count : from) - 1; i >= 0 && !found; --i)
        found = m_displayWindows[static_cast<std::size_t>(i)];
    } else {
      for (int i = from + 1; i < count && !found; ++i) found = m_displayWindows[static_cast<std::size_t>(i)];
    }
  }
  if (found) {
    if (found->IsIconic()) {
      found->ShowWindow(SW_RESTORE);
    } else {
      found->SetActiveWindow();
      found->SetFocus();
    }
  } else if (from != -1) {
    OutputDebugString("Time to set focus to the app's main window\n");
    if (GetSafeHwnd()) SetFocus();
  }
  return TRUE;
}

}  // namespace CV2004
