/*
 * Gives display windows their common behaviour: system keys, focus, staying clear of the main
 * window's menu, and saving settings to a file. Everything about the main frame is asked of one
 * replaceable host object, while window ids, the window list and the shutdown state come from the
 * client manager, which may be absent. The menu check posts a message to its own window, and the
 * handler of that message does the moving. On closing, OfferToSaveDsa compares the settings with
 * their file and calls ExportDisplaySettings if the user agrees.
 */
#include "castview/displays/DisplayWindowBase.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "castview/displays/DisplayHelpers.h"
#include "castview/displays/DisplaySettingsFile.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/KnownFolders.h"
#include "platform/utility/FileDialogVistaOptional.h"
#include "processing/launchers/folders/Folders.h"

namespace CV2004 {

std::string CDisplayWindowHost::GetTempFolder() { return tw::os::TempFolder(); }

void CDisplayWindowHost::MarkProgramSetupChanged() {
  if (CProgramSetupManager* setup = GetProgramSetupManager()) setup->SetModified();
}

namespace {

CDisplayWindowHost g_defaultHost;
// Never null: setting a null host brings back the default one. The host isn't owned, so it has to
// stay alive until another is set.
CDisplayWindowHost* g_host = &g_defaultHost;

constexpr UINT kAltSpace = 32;
constexpr UINT kAltF4 = 115;
constexpr UINT kTab = 9;
constexpr DWORD kDsaDialogFlags = 0x800006;

void DebugRect(const char* label, const RECT& r) {
  char line[160];
  std::snprintf(line, sizeof line, "\t%s left = %d, top = %d, right = %d, bottom = %d\n", label,
                static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                static_cast<int>(r.bottom));
  OutputDebugString(line);
}

// Without a client manager or its host the answer is false, so the program counts as running.
bool IsShuttingDown() {
  CClientManager* hub = GetClientManager();
  return hub && hub->GetHost() && hub->GetHost()->IsMainFrameCleaningUp();
}

CWnd* MainWindow() {
  CClientManager* hub = GetClientManager();
  return hub && hub->GetHost() ? hub->GetHost()->GetMainWindow() : nullptr;
}

// The top of the hub's area below the status window, and that area.
bool ClearArea(RECT& client, LONG& top) {
  CDisplayWindowHost& host = GetDisplayWindowHost();
  if (!host.GetHubClientRectOnScreen(&client)) return false;
  top = client.top + host.GetVisibleStatusWindowHeight();
  return true;
}

}  // namespace

void SetDisplayWindowHost(CDisplayWindowHost* host) { g_host = host ? host : &g_defaultHost; }
CDisplayWindowHost& GetDisplayWindowHost() { return *g_host; }

CDisplayWindowBase::CDisplayWindowBase() : m_szTitle{} {
  if (CClientManager* hub = GetClientManager()) m_nWindowID = hub->GetNextWindowID();
}

CDisplayWindowBase::~CDisplayWindowBase() {
  CClientManager* hub = GetClientManager();
  // Takes the window out of the hub's list. Once a close has been requested the entry is left
  // alone here.
  if (hub && m_bListed && !m_bCloseRequest.load()) hub->SetDisplayWindowLocked(m_nListIndex, nullptr);
}

BOOL CDisplayWindowBase::CreateDisplayWindow(DWORD style, const RECT& rect, CWnd* parent) {
  return CreateEx(0, nullptr, "", style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                  parent ? parent->GetSafeHwnd() : nullptr, nullptr);
}

void CDisplayWindowBase::SetTitle(const std::string& title) {
  // The title is passed as an argument, so a percent sign in it is harmless. Text beyond 519
  // characters is cut.
  std::snprintf(m_szTitle, sizeof m_szTitle, "%s", title.c_str());
}

void CDisplayWindowBase::StorePlacementIn(CDisplaySettings* settings) {
  if (!settings) return;
  WINDOWPLACEMENT placement{};
  // Windows requires the length to be filled in before the call. On failure the whole structure is
  // zeroed, length included, so a zero length marks a placement that was not read.
  placement.length = sizeof(WINDOWPLACEMENT);
  if (!GetWindowPlacement(&placement)) placement = WINDOWPLACEMENT{};
  settings->m_windowPlacement = placement;
}

void CDisplayWindowBase::RequestClose() {
  // The request is stored first, so a thread that sees m_bReady cleared by this call can also see
  // why.
  m_bCloseRequest.store(1);
  m_bReady.store(0);
}

void CDisplayWindowBase::OnChar(UINT ch, UINT /*repeat*/, UINT /*flags*/) {
  if (ch == kTab) GetDisplayWindowHost().CycleFocus(m_nListIndex);
}

// Alt+Space is dropped without opening the display's menu. Every other key that arrives as a
// system key, F10 for example, brings that menu up, except Alt+F4.
void CDisplayWindowBase::OnSysKeyDown(UINT key, UINT /*repeat*/, UINT /*flags*/) {
  OutputDebugString("CDisplayWindow::OnSysKeyDown\n");
  if (key == kAltSpace) return;
  if (key == kAltF4) {
    // Posted rather than sent, so this handler has returned before the window starts to close.
    PostMessage(WM_CLOSE, 0, 0);
    return;
  }
  BringUpAMenu();
}

void CDisplayWindowBase::OnSetFocus(CWnd* /*oldWnd*/) {
  // Lets a display take the focus without raising the dialogs or becoming the hub's active window.
  if (m_bFocusOff) return;
  OutputDebugString("CDisplayWindow::OnSetFocus()\n");
  GetDisplayWindowHost().BringModelessDialogsToTop();
  if (CClientManager* hub = GetClientManager()) hub->SetActiveWindowID(m_nWindowID);
}

BOOL CDisplayWindowBase::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Only the low word holds the command id, so the command works alike from a menu and from an
  // accelerator.
  if (LOWORD(wParam) == ID_EXPORT_DISPLAY_SETTINGS) {
    OutputDebugString("CDisplayWindow::OnExportDisplaySettings()\n");
    ExportDisplaySettings();
    return TRUE;
  }
  return CDisplayWindow::OnCommand(wParam, lParam);
}

LRESULT CDisplayWindowBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DISPLAY_COVERS_MAIN_MENU) return OnDisplayWindowCoversMainMenu();
  if (message == WM_MAIN_WINDOW_HAS_MOVED) return OnMainWindowHasMoved(wParam, lParam);
  return CDisplayWindow::WindowProc(message, wParam, lParam);
}

BOOL CDisplayWindowBase::IsWindowCoveringMainMenuOrStatusBar() {
  CDisplayWindowHost& host = GetDisplayWindowHost();
  host.BringModelessDialogsToTop();
  RECT main{}, client{}, window{};
  LONG limit = 0;
  // Without the rectangles nothing can be judged, and the window counts as clear.
  if (!host.GetMainFrameRect(&main) || !ClearArea(client, limit)) return TRUE;
  GetWindowRect(&window);
  // The window covers the area if it starts above the limit, reaches below the main window's top
  // and overlaps it sideways. With a limit of 140, a window whose top is 120 is reported, but not
  // one that lies wholly to the left of the main window. Touching edges don't count.
  if (window.top < limit && main.top < window.bottom && window.left < main.right && main.left < window.right) {
    OutputDebugString("CDisplayWindow::IsWindowCoveringMainMenuOrStatusBar - covering - bad!\n");
    PostMessage(WM_DISPLAY_COVERS_MAIN_MENU, 0, 0);
    return FALSE;
  }
  OutputDebugString("CDisplayWindow::IsWindowCoveringMainMenuOrStatusBar - not covering - OK!\n");
  return TRUE;
}

LRESULT CDisplayWindowBase::OnDisplayWindowCoversMainMenu() {
  CProgramSetupManager* setup = GetProgramSetupManager();
  // The one case where covering is allowed: a maximized plot with the setup option on. It returns
  // 1 and leaves the window where it is.
  if (IsZoomed() && IsPlotWindow() && setup && setup->GetCurrentSetup().m_bMaximizedPlotMayCoverCastview) return 1;
  CDisplayWindowHost& host = GetDisplayWindowHost();
  RECT main{}, client{}, window{};
  LONG top = 0;
  if (!host.GetMainFrameRect(&main) || !ClearArea(client, top)) return 0;
  GetWindowRect(&window);
  OutputDebugString("CDisplayWindow::OnDisplayWindowCoversMainMenu\n");
  DebugRect("MainFrame:    ", main);
  DebugRect("Client Area:  ", client);
  DebugRect("DisplayWindow:", window);
  if (IsZoomed()) {
    // A maximized window is fitted to the free area only if it meets the client area sideways; one
    // on a neighbouring monitor keeps its place.
    if (window.right >= client.left && client.right >= window.left)
      MoveWindow(client.left, top, client.right - client.left, client.bottom - top, TRUE);
    return 0;
  }
  if (window.top < top && main.top < window.bottom && window.left < main.right && main.left < window.right) {
    OutputDebugString("CDisplayWindow::OnDisplayWindowCoversMainMenu - Let's fix the problem!\n");
    const LONG height = window.bottom - window.top;
    // The window is shifted down and keeps its size: with top at 140, a window from 120 to 420
    // goes to 140 to 440.
    RECT moved{window.left, top, window.right, top + height};
    DebugRect("DisplayWindow:", moved);
    // MoveWindow expects a child's position in its parent's client coordinates, while all the
    // tests above use screen coordinates.
    if (CWnd* parent = GetParent(); parent && (GetStyle() & WS_CHILD)) parent->ScreenToClient(&moved);
    MoveWindow(&moved, TRUE);
  }
  return 0;
}

LRESULT CDisplayWindowBase::OnMainWindowHasMoved(WPARAM wParam, LPARAM lParam) {
  char line[96];
  std::snprintf(line, sizeof line, "CDisplayWindow::OnMainWindowHasMoved(wParam = %d, lParam = %d)\n",
                static_cast<int>(wParam), static_cast<int>(lParam));
  OutputDebugString(line);
  // A maximized window doesn't follow the movement; it is fitted to the hub's area anew.
  if (IsZoomed()) return OnDisplayWindowCoversMainMenu();
  // The casts bring back the sign, so movements up or to the left arrive as negative numbers. With
  // 30 down and -50 right, a window at left 200, top 150 goes to left 150, top 180.
  const int down = static_cast<int>(wParam), right = static_cast<int>(lParam);
  if (down == 0 && right == 0) return 0;
  RECT window{};
  GetWindowRect(&window);
  if (CWnd* parent = GetParent(); parent && (GetStyle() & WS_CHILD)) parent->ScreenToClient(&window);
  MoveWindow(window.left + right, window.top + down, window.right - window.left, window.bottom - window.top, TRUE);
  return 0;
}

INT_PTR CDisplayWindowBase::ExportDisplaySettings() {
  CDisplaySettings* settings = GetDisplaySettings();
  const std::string dsaPath = settings ? settings->GetDsaPath() : "";
  // The former file name is proposed only while that file still exists.
  const bool existing = !dsaPath.empty() && IsFile(dsaPath.c_str());
  TWUtility::CFileDialogVistaOptional dialog(FALSE, ".dsa", existing ? dsaPath.c_str() : nullptr, kDsaDialogFlags,
                                             "ASCII display setup files (*.dsa)|*.dsa||", nullptr);
  // The dialog structure holds just a pointer to this text, so the string must live until DoModal
  // has returned.
  const std::string folder = GetDsaFolder();
  if (!folder.empty()) dialog.m_ofn.lpstrInitialDir = folder.c_str();
  INT_PTR result = IDCANCEL;
  {
    // The block ends the modal state before the file is written and before a failure message is
    // shown.
    CHubModalScope modal;
    result = dialog.DoModal();
  }
  if (result == IDOK && settings) {
    CWaitCursor wait;
    const std::string path = dialog.GetPathName().GetString();
    // The settings take the new path only after a complete write, so a failed one leaves them tied
    // to their former file.
    if (CDisplaySettingsImportExport().WriteDsaFile(settings, path.c_str()))
      settings->SetDsaPath(path.c_str());
    else
      CastviewMessageBox(MainWindow(), "Failed to save display settings", "Castview", MB_ICONWARNING);
  }
  return result;
}

BOOL CDisplayWindowBase::OfferToSaveDsa() {
  CProgramSetupManager* setup = GetProgramSetupManager();
  // No question during shutdown or when the setup turns it off. With no setup manager the question
  // is still asked.
  if (IsShuttingDown() || (setup && !setup->GetCurrentSetup().m_bConfirmDisplaySetupChange)) return TRUE;
  CDisplaySettings* settings = GetDisplaySettings();
  bool ask = true;
  if (settings && settings->GetDsaPath()[0] != '\0' && IsFile(settings->GetDsaPath())) {
    // ReadDsaFile hands over ownership. If the file can't be read, the question is asked as if
    // nothing had been saved.
    std::unique_ptr<CDisplaySettings> saved(CDisplaySettingsImportExport().ReadDsaFile(settings->GetDsaPath()));
    if (saved) {
      // The path is set to the same value on both sides, so it can't make the records differ.
      saved->SetDsaPath(settings->GetDsaPath());
      if (DisplaySettingsAreEqual(saved.get(), settings)) ask = false;
    }
  }
  if (!ask) return TRUE;
  CString caption;
  GetWindowText(caption);
  char question[640];
  std::snprintf(question, sizeof question, "Save Settings for %s to a .dsa file?", caption.GetString());
  // The message box counts as the hub's modal state itself.
  const int answer = CastviewMessageBox(this, question, nullptr, MB_YESNOCANCEL);
  if (answer == IDCANCEL) return FALSE;
  // Cancelling the file dialog keeps the window open, just as Cancel in the question does. No lets
  // it close without saving.
  if (answer == IDYES && ExportDisplaySettings() == IDCANCEL) return FALSE;
  return TRUE;
}

}  // namespace CV2004
