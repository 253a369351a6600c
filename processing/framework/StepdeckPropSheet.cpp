/*
 * Shows a module's pages in one modal property sheet and gives that sheet a menu bar, a Start
 * button and a list of recent setup files. RunModuleSheet adds the file page first, since the
 * sheet finds it again as page 0 and hands it most of the menu commands as messages or button
 * clicks. The sheet itself keeps the option switches and the recent list, which is read from the
 * settings file on construction and written back on change. While it is open the module holds its
 * window handle, and the destructor clears that again. Exit and the window's Close share one path,
 * in which the active page and then the file page may refuse.
 */
#include "processing/framework/StepdeckPropSheet.h"

#include <algorithm>
#include <cstdio>

#include "platform/builddlg/StandardDialogs.h"
#include "platform/mfc/Resources.h"
#include "platform/os/Profile.h"
#include "processing/algorithms/frame/StepdeckMessages.h"
#include "processing/framework/FilePropPage.h"
#include "processing/framework/HeadPropPage.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/framework/Stepdeck.h"
#include "processing/framework/StepdeckSettings.h"

namespace {

// Bounds the reading, the trimming and so the menu entries. The command range ID_SD_RECENT_FIRST
// to ID_SD_RECENT_LAST must be at least this wide, as OnCommand treats only ids within it as
// recent files.
constexpr int kMaxRecentFiles = 10;

}  // namespace

CStepdeckPropSheet::CStepdeckPropSheet(LPCTSTR caption, CStepdeck* module)
    : CPropertySheet(caption), m_pModule(module) {
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
  m_strIniPath = CStepdeckSettings::FindIniPath();
  // The recent-files list of this module, oldest entries beyond ten dropped.
  for (int i = 0; i < kMaxRecentFiles; ++i) {
    char buffer[1024] = {};
    const std::string key = "File" + std::to_string(i + 1);
    // A missing key gives an empty string and is skipped, so gaps close up: with only File1 and
    // File3 present the list has two entries. A path beyond 1023 characters would arrive cut off.
    GetPrivateProfileString(RecentSection().c_str(), key.c_str(), "", buffer, sizeof buffer, m_strIniPath.c_str());
    if (buffer[0] != '\0') m_RecentFiles.emplace_back(buffer);
  }
}

CStepdeckPropSheet::~CStepdeckPropSheet() {
  if (m_hMenuBar != nullptr && !m_hWnd) DestroyMenu(m_hMenuBar);
  // The sheet and its pages are gone: the module no longer has windows to tell.
  if (m_pModule != nullptr) m_pModule->m_hProgressWnd = m_pModule->m_hOverwriteWnd = m_pModule->m_hSheetWnd = nullptr;
}

// The display name is part of the section name, so modules sharing one settings file keep separate
// lists. A changed display name starts an empty list.
std::string CStepdeckPropSheet::RecentSection() const {
  return std::string("Most Recently Used Setup Files for ") + (m_pModule != nullptr ? m_pModule->DisplayName() : "");
}

// Null when the sheet has no pages or when page 0 is of another type; callers test for that before
// they use the page.
CFilePropPage* CStepdeckPropSheet::FilePage() const {
  return GetPageCount() > 0 ? dynamic_cast<CFilePropPage*>(GetPage(0)) : nullptr;
}

// Needs the sheet's window, and must run before anything that changes or checks menu items,
// because the menu handles are made here. Entries that depend on the module's kind are left out
// altogether rather than greyed.
void CStepdeckPropSheet::BuildMenus() {
  m_hMenuBar = CreateMenu();
  m_hFileMenu = CreatePopupMenu();
  AppendMenu(m_hFileMenu, MF_STRING, ID_SD_START, "Start &Process");
  AppendMenu(m_hFileMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(m_hFileMenu, MF_STRING, ID_SD_OPEN, "&Open...");
  AppendMenu(m_hFileMenu, MF_STRING, ID_SD_SAVE, "&Save");
  AppendMenu(m_hFileMenu, MF_STRING, ID_SD_SAVE_AS, "Save &As...");
  AppendMenu(m_hFileMenu, MF_STRING, ID_SD_RESTORE, "&Restore");
  AppendMenu(m_hFileMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(m_hFileMenu, MF_STRING, ID_SD_DEFAULT_FILE, "Default &File Setup");
  AppendMenu(m_hFileMenu, MF_STRING, ID_SD_DEFAULT_DATA, "Default &Data Setup");
  AppendMenu(m_hFileMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(m_hFileMenu, MF_STRING, ID_SD_EXIT, "E&xit");
  AppendMenu(m_hMenuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(m_hFileMenu), "&File");

  const int kind = m_pModule != nullptr ? m_pModule->GetKind() : 0;
  m_hOptionsMenu = CreatePopupMenu();
  AppendMenu(m_hOptionsMenu, MF_STRING, ID_SD_CONFIRM_PSU, "Confirm &Program Setup Change");
  if (Stepdeck::ModuleTakesConfiguration(kind)) {
    AppendMenu(m_hOptionsMenu, MF_STRING, ID_SD_CONFIRM_CON, "Confirm &Instrument Configuration Change");
  }
  if (KindHasOverwriteWarning(kind)) AppendMenu(m_hOptionsMenu, MF_STRING, ID_SD_OVERWRITE, "&Overwrite Output File Warning");
  if (KindHasInconsistentDataWarning(kind)) {
    AppendMenu(m_hOptionsMenu, MF_STRING, ID_SD_INCONSISTENT, "Inconsistent &Data Setup Warning");
  }
  AppendMenu(m_hOptionsMenu, MF_STRING, ID_SD_DIAGNOSTICS, "Di&agnostics...");
  if (HasVistaOption()) AppendMenu(m_hOptionsMenu, MF_STRING, ID_SD_VISTA, "&Vista style file dialogs");
  AppendMenu(m_hMenuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(m_hOptionsMenu), "&Options");

  m_hHelpMenu = CreatePopupMenu();
  AppendMenu(m_hHelpMenu, MF_STRING, ID_SD_HELP_CONTENTS, "&Contents and Index...");
  AppendMenu(m_hHelpMenu, MF_STRING, ID_SD_HELP_TOPIC, "Current &Topic...");
  AppendMenu(m_hHelpMenu, MF_SEPARATOR, 0, nullptr);
  const std::string about = std::string("&About ") + (m_pModule != nullptr ? m_pModule->DisplayName() : "") + "...";
  AppendMenu(m_hHelpMenu, MF_STRING, ID_SD_ABOUT, about.c_str());
  AppendMenu(m_hMenuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(m_hHelpMenu), "&Help");
  // Only now, with the File menu complete, so that the recent files come below Exit.
  RebuildRecentMenu();
  ::SetMenu(m_hWnd, m_hMenuBar);
  // The menu bar takes its height from the client area: the window grows by
  // it, so that the pages and the buttons below them keep their room.
  CRect window;
  GetWindowRect(&window);
  SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + ::GetSystemMetrics(SM_CYMENU),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ModifyStyle(0, WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
}

// The submenu is made when there is first something to show, so an empty list leaves no empty
// submenu behind. Later calls keep the same popup and only replace its items, which avoids a
// second separator and a second submenu.
void CStepdeckPropSheet::RebuildRecentMenu() {
  if (m_hRecentMenu == nullptr) {
    if (m_RecentFiles.empty()) return;
    m_hRecentMenu = CreatePopupMenu();
    AppendMenu(m_hFileMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m_hFileMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(m_hRecentMenu), "Recent Setup Files");
  }
  while (GetMenuItemCount(m_hRecentMenu) > 0) DeleteMenu(m_hRecentMenu, 0, MF_BYPOSITION);
  for (size_t i = 0; i < m_RecentFiles.size(); ++i) {
    const std::string text = "&" + std::to_string(i + 1) + " " + m_RecentFiles[i];
    // The position in the list is coded into the command id; OnCommand subtracts
    // ID_SD_RECENT_FIRST to get it back. Menu and list must therefore be changed together.
    AppendMenu(m_hRecentMenu, MF_STRING, ID_SD_RECENT_FIRST + i, text.c_str());
  }
}

// Moves or inserts the path at the front: A, B, C becomes C, A, B when C is used. Paths are
// compared exactly, so two spellings that differ in case are two entries. It may be called before
// the menus exist; BuildMenus then shows the list.
void CStepdeckPropSheet::AddRecentFile(const std::string& path) {
  if (path.empty()) return;
  // The file already first in the list (every batch run of one setup) leaves
  // the settings file alone: the list is written as a whole, the section
  // removed first, each write a new settings file synced to disk.
  if (!m_RecentFiles.empty() && m_RecentFiles.front() == path) return;
  m_RecentFiles.erase(std::remove(m_RecentFiles.begin(), m_RecentFiles.end(), path), m_RecentFiles.end());
  m_RecentFiles.insert(m_RecentFiles.begin(), path);
  if (m_RecentFiles.size() > kMaxRecentFiles) m_RecentFiles.resize(kMaxRecentFiles);
  // A null key deletes the whole section, so the entries are numbered afresh from File1 with no
  // old ones left over.
  WritePrivateProfileString(RecentSection().c_str(), nullptr, nullptr, m_strIniPath.c_str());
  for (size_t i = 0; i < m_RecentFiles.size(); ++i) {
    const std::string key = "File" + std::to_string(i + 1);
    WritePrivateProfileString(RecentSection().c_str(), key.c_str(), m_RecentFiles[i].c_str(), m_strIniPath.c_str());
  }
  if (m_hFileMenu != nullptr) RebuildRecentMenu();
}

BOOL CStepdeckPropSheet::OnInitDialog() {
  CPropertySheet::OnInitDialog();
  BuildMenus();
  // Apply hidden, Cancel in its place, OK widened left of it.
  CWnd* apply = GetDlgItem(ID_APPLY_NOW);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  CWnd* ok = GetDlgItem(IDOK);
  CRect cancelRect, okRect;
  if (cancel != nullptr && ok != nullptr) {
    CRect applyRect;
    cancel->GetWindowRect(&cancelRect);
    if (apply != nullptr) {
      apply->GetWindowRect(&applyRect);
      apply->ShowWindow(SW_HIDE);
      ScreenToClient(&applyRect);
      cancel->MoveWindow(&applyRect);
      // The rectangle is in client coordinates by now, as both branches ensure; the positions
      // below are computed from it.
      cancelRect = applyRect;
    } else {
      ScreenToClient(&cancelRect);
    }
    // With a Cancel button 75 wide at left 300, OK becomes 100 wide and spans 194 to 294, leaving
    // a gap of 6. The Start button is 112 wide and spans 6 to 118.
    const int width = cancelRect.Width() * 4 / 3;
    ok->GetWindowRect(&okRect);
    ScreenToClient(&okRect);
    const CRect widened(cancelRect.left - 6 - width, okRect.top, cancelRect.left - 6, okRect.bottom);
    ok->MoveWindow(&widened);
    const CRect startRect(6, okRect.top, 6 + cancelRect.Width() * 3 / 2, okRect.bottom);
    m_StartButton.Create("Start Process", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, startRect, this,
                         IDC_SD_START_BUTTON);
  }
  // StopProcessing uses this handle to ask the sheet to close when the thread does not end.
  if (m_pModule != nullptr) m_pModule->m_hSheetWnd = m_hWnd;
  // The module's icon, which page 0 gave as it opened.
  if (HICON icon = tw::mfc::FindIconResource(m_nIconResource)) {
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
  }
  UpdateExitTexts();
  // The sheet ends at once as cancelled, without the closing questions of the file page.
  if (m_bShutdown) {
    const std::string text = m_strShutdownText.empty() ? "This program must be shutdown." : m_strShutdownText;
    MessageBox(text.c_str(), m_pModule != nullptr ? m_pModule->DisplayName() : "", MB_OK | MB_ICONERROR);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  if (FilePage() != nullptr && FilePage()->m_bMinimized) ShowWindow(SW_MINIMIZE);
  if (HasVistaOption()) CheckMenuItem(m_hOptionsMenu, ID_SD_VISTA, m_nVistaStyle ? MF_CHECKED : MF_UNCHECKED);
  // Items that BuildMenus left out for this kind are simply not found by CheckMenuItem, so the
  // kind need not be tested again.
  CheckMenuItem(m_hOptionsMenu, ID_SD_CONFIRM_PSU, m_bConfirmPsuChanges ? MF_CHECKED : MF_UNCHECKED);
  CheckMenuItem(m_hOptionsMenu, ID_SD_CONFIRM_CON, m_bConfirmConChanges ? MF_CHECKED : MF_UNCHECKED);
  CheckMenuItem(m_hOptionsMenu, ID_SD_OVERWRITE, m_bOverwriteWarning ? MF_CHECKED : MF_UNCHECKED);
  CheckMenuItem(m_hOptionsMenu, ID_SD_INCONSISTENT, m_bInconsistentWarning ? MF_CHECKED : MF_UNCHECKED);
  return TRUE;
}

// Without confirmation the texts announce that leaving saves. The doubled ampersand shows as a
// single one, while the one before the x marks the access key. It must be called again whenever
// the confirm option changes.
void CStepdeckPropSheet::UpdateExitTexts() {
  if (m_hFileMenu != nullptr) {
    ModifyMenu(m_hFileMenu, ID_SD_EXIT, MF_BYCOMMAND | MF_STRING, ID_SD_EXIT,
               m_bConfirmPsuChanges ? "E&xit" : "Save && E&xit");
  }
  if (CWnd* ok = GetDlgItem(IDOK)) ok->SetWindowText(m_bConfirmPsuChanges ? "Exit" : "Save && Exit");
}

// Keeps the value and its check mark in step. Any nonzero value counts as on, so a 2 goes to 0 and
// then to 1, not back to 2.
void CStepdeckPropSheet::ToggleOption(int& option, UINT command) {
  option = option ? 0 : 1;
  CheckMenuItem(m_hOptionsMenu, command, option ? MF_CHECKED : MF_UNCHECKED);
}

// Does nothing until the menus are built. Start and Stop share one command id; only the text
// changes, and the page decides which is meant.
void CStepdeckPropSheet::SetProcessingState(bool running) {
  if (m_hFileMenu == nullptr) return;
  ModifyMenu(m_hFileMenu, ID_SD_START, MF_BYCOMMAND | MF_STRING, ID_SD_START,
             running ? "Stop &Process" : "Start &Process");
  const UINT state = running ? MF_GRAYED : MF_ENABLED;
  for (UINT id : {ID_SD_OPEN, ID_SD_SAVE, ID_SD_SAVE_AS, ID_SD_RESTORE, ID_SD_DEFAULT_FILE}) {
    EnableMenuItem(m_hFileMenu, id, MF_BYCOMMAND | state);
  }
  // The File menu at position 0 stays usable, so that Stop can be reached; Options and Help are
  // greyed as a whole. They are addressed by position because popups here have no command id.
  for (int i = 0; i < GetMenuItemCount(m_hMenuBar); ++i) {
    if (i > 0) EnableMenuItem(m_hMenuBar, static_cast<UINT>(i), MF_BYPOSITION | state);
  }
  if (m_hRecentMenu != nullptr) {
    for (int i = 0; i < GetMenuItemCount(m_hRecentMenu); ++i) {
      EnableMenuItem(m_hRecentMenu, static_cast<UINT>(i), MF_BYPOSITION | state);
    }
  }
  // Looked up by id, since the button is not created when OK or Cancel was missing.
  if (CWnd* start = GetDlgItem(IDC_SD_START_BUTTON)) start->SetWindowText(running ? "Stop Process" : "Start Process");
  ::DrawMenuBar(m_hWnd);
}

bool CStepdeckPropSheet::LeaveDataPage() {
  // The pages take their controls when they are left: before a save or an
  // exit the active one must, and may refuse (also the File Setup page,
  // whose module may have entries of its own there).
  CPropertyPage* page = GetActivePage();
  // Called directly, so the page stays active. The MFC default reads the controls and returns
  // FALSE when their validation fails.
  return page == nullptr || page->OnKillActive();
}

BOOL CStepdeckPropSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  CFilePropPage* page = FilePage();
  HWND target = page != nullptr ? page->GetSafeHwnd() : nullptr;
  // Imitates a press of the page's own button, so menu and button run the same handler. Ctl turns
  // the framework's control number into the one this page uses.
  auto click = [&](UINT control) {
    if (target != nullptr) ::SendMessage(target, WM_COMMAND, MAKEWPARAM(page->Ctl(control), BN_CLICKED), 0);
  };
  auto message = [&](UINT frameworkMessage) { return page != nullptr ? page->PageMessage(frameworkMessage) : 0u; };
  if (id >= ID_SD_RECENT_FIRST && id <= ID_SD_RECENT_LAST) {
    ::SendMessage(target, message(WM_STEPDECK_OPEN_RECENT), id - ID_SD_RECENT_FIRST, 0);
    return TRUE;
  }
  switch (id) {
    case ID_SD_START: ::SendMessage(target, message(WM_STEPDECK_START_STOP), 0, 0); return TRUE;
    // Posted, not sent: the button's click is finished before the page starts or stops the run.
    case IDC_SD_START_BUTTON: ::PostMessage(target, message(WM_STEPDECK_START_STOP), 0, 0); return TRUE;
    case ID_SD_OPEN:
      if (LeaveDataPage()) click(CFilePropPage::IDC_OPEN);
      return TRUE;
    case ID_SD_SAVE:
      if (LeaveDataPage()) click(CFilePropPage::IDC_SAVE);
      return TRUE;
    case ID_SD_SAVE_AS:
      if (LeaveDataPage()) click(CFilePropPage::IDC_SAVE_AS);
      return TRUE;
    // Does not ask the active page first, so an entry it would refuse cannot block a restore.
    case ID_SD_RESTORE: click(CFilePropPage::IDC_RESTORE); return TRUE;
    case ID_SD_DEFAULT_FILE:
      if (LeaveDataPage()) ::SendMessage(target, message(WM_STEPDECK_DEFAULT_FILE_SETUP), 0, 0);
      return TRUE;
    case ID_SD_DEFAULT_DATA: ::SendMessage(target, message(WM_STEPDECK_DEFAULT_DATA_SETUP), 0, 0); return TRUE;
    case ID_SD_EXIT: OnSheetOK(); return TRUE;
    case ID_SD_CONFIRM_PSU:
      ToggleOption(m_bConfirmPsuChanges, id);
      UpdateExitTexts();
      return TRUE;
    case ID_SD_CONFIRM_CON: ToggleOption(m_bConfirmConChanges, id); return TRUE;
    case ID_SD_OVERWRITE: ToggleOption(m_bOverwriteWarning, id); return TRUE;
    case ID_SD_INCONSISTENT: ToggleOption(m_bInconsistentWarning, id); return TRUE;
    case ID_SD_DIAGNOSTICS:
      if (page != nullptr) page->OnDiagnostics();
      return TRUE;
    case ID_SD_VISTA:
      if (HasVistaOption()) ToggleOption(m_nVistaStyle, id);
      return TRUE;
    case ID_SD_ABOUT:
      TWBuildDlg::CAboutDlg::DisplayAboutDialog(m_nIconResource, m_pModule != nullptr ? m_pModule->DisplayName() : "",
                                                "7.23.1", 2013, this);
      return TRUE;
    case ID_SD_HELP_CONTENTS:
    case ID_SD_HELP_TOPIC: return TRUE;
    default: break;
  }
  return CPropertySheet::OnCommand(wParam, lParam);
}

// Close is handled completely here and never reaches the base class. The short way out needs a
// thread, a set stop flag and processing still under way, the state in which StopProcessing gives
// up after 20 rounds of 250 ms, or 5 seconds.
LRESULT CStepdeckPropSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    // A thread that would not stop closes the window without questions;
    // otherwise the system menu's Close is Exit.
    if (m_pModule != nullptr && m_pModule->m_hThread != nullptr && m_pModule->m_nStopFlag != 0 &&
        m_pModule->IsProcessing()) {
      EndDialog(IDCANCEL);
    } else {
      OnSheetOK();
    }
    return 0;
  }
  return CPropertySheet::WindowProc(message, wParam, lParam);
}

// The order matters: the active page takes its controls before the file page's closing step runs.
// Either may refuse, and the sheet then stays open.
void CStepdeckPropSheet::OnSheetOK() {
  CFilePropPage* page = FilePage();
  if (!LeaveDataPage()) return;
  if (page != nullptr && !page->OnCloseOK()) return;
  EndDialog(IDOK);
}

// The active page is not asked to take its controls, so an invalid entry does not prevent
// cancelling.
void CStepdeckPropSheet::OnSheetCancel() {
  CFilePropPage* page = FilePage();
  if (page != nullptr && !page->OnCloseCancel()) return;
  EndDialog(IDCANCEL);
}

int RunModuleSheet(CStepdeck& module, CFilePropPage& filePage, CPropertyPage& dataPage, int autoStart, int minimized,
                   int fromBatch, bool headerView) {
  // The braces select the overload that takes a list, so this does not call itself.
  return RunModuleSheet(module, filePage, {&dataPage}, autoStart, minimized, fromBatch, headerView);
}

int RunModuleSheet(CStepdeck& module, CFilePropPage& filePage, std::initializer_list<CPropertyPage*> setupPages,
                   int autoStart, int minimized, int fromBatch, bool headerView) {
  CStepdeckPropSheet sheet(module.DisplayName(), &module);
  // Must come before DoModal, because OnInitDialog already looks at the file page's minimized
  // flag.
  filePage.SetRunFlags(minimized, fromBatch, autoStart);
  CHeadPropPage headPage(module.m_pPsu.get(), filePage.GetTemplate());
  // Has to be the first page added, as FilePage looks only at page 0. The sheet stores plain
  // pointers, so the caller's pages must live until DoModal returns.
  sheet.AddPage(&filePage);
  for (CPropertyPage* page : setupPages) sheet.AddPage(page);
  if (headerView) sheet.AddPage(&headPage);
  sheet.DoModal();
  // The result is the file page's completion flag, whichever way the sheet was closed; what
  // DoModal returns is not used.
  return filePage.m_bCompleted;
}
