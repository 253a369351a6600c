/*
 * Runs the main window from creation to shutdown and links the controller to the tool bar, menu
 * and status bar. OnCreate makes the child windows, and a message it posts later initializes the
 * controller, then the tool bar, then the layout. Commands pass through OnCmdMsg to the controller
 * and then to the frame's own map, while the controller reports back through the IControllerFrame
 * methods at the end. Settings and the ini path come from CProgramSetupManager. Closing asks about
 * unsaved settings first, and Cleanup then releases things in a fixed order, once.
 */
#include "terminals/autofire/MainFrame.h"

#include <algorithm>

#include "platform/mfc/WindowModel.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Profile.h"
#include "platform/os/Shell.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/PortalkAFResources.h"
#include "terminals/autofire/PortalkAF_Splash.h"
#include "terminals/autofire/ProgramSetupManager.h"
#include "terminals/autofire/ProgramState.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

namespace {

// Lies above WM_USER, in the range a window class may use for itself; WindowProc takes it before
// the base class sees it.
constexpr UINT WM_PTAF_POST_CREATE = 1037;
constexpr const char* kToolBarSection = "Tool Bar Settings";
constexpr const char* kToolBarKey = "position";
// The status panes' weights (their sum is 18).
constexpr double kPaneWeights[CMainFrame::kStatusPanes] = {3, 5, 2, 2.5, 2.5, 3};
// Must stay equal to the sum of kPaneWeights, or the last pane would end short of the client's
// right edge or beyond it.
constexpr double kPaneWeightSum = 18;

struct SMenuItem {
  UINT id;
  const char* text;  // null: a separator
};

// An entry with null text becomes a separator and its id is ignored.
void AppendItems(CMenu& menu, std::initializer_list<SMenuItem> items) {
  for (const SMenuItem& item : items) {
    if (item.text) menu.AppendMenu(MF_STRING, item.id, item.text);
    else menu.AppendMenu(MF_SEPARATOR);
  }
}

// The bar takes over the popup's handle: destroying the bar destroys the popup too, which is why
// Cleanup detaches the popups and does not destroy them.
void AppendPopup(CMenu& bar, CMenu& popup, const char* text) {
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.GetSafeHmenu()), text);
}

}  // namespace

// A type outside the table gives an empty name. Any `which` other than 2 is treated as 1.
std::string GetConfigurationDeviceName(int type, int which) {
  if (type < 0 || type >= kConfigurationTypeCount) return {};
  return GetDeviceName(type, which == 2 ? 2 : 1);
}

// The cast gives null both when there is no main window and when it is of another class, so
// callers must test the result.
CMainFrame* GetMainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// ---- the menu

CPortalkAF_Menu::CPortalkAF_Menu(const std::string& iniFile)
    : m_pRecent(std::make_unique<TWUtility::CMostRecentlyUsedMenu>(ID_RECENT_SETUP_FIRST, iniFile.c_str(),
                                                                   kRecentSection, kRecentCount)) {}

// May follow an explicit Cleanup; the wrappers then hold no handles and the second pass releases
// nothing.
CPortalkAF_Menu::~CPortalkAF_Menu() { Cleanup(); }

// Fills the popups first, then the recent-files list, and hangs them on the bar last. The returned
// handle still has to be attached to a window, which CreateMainMenu does.
HMENU CPortalkAF_Menu::Build(bool internalTestMode) {
  for (CMenu* popup : {&m_File, &m_Configure, &m_Communications, &m_Setup, &m_Options, &m_Tools, &m_Help,
                       &m_RecentSetupFiles, &m_Status})
    popup->CreatePopupMenu();
  m_Bar.CreateMenu();
  AppendItems(m_File, {{ID_FILE_OPEN_SETUP, "&Open Setup File..."},
                       {ID_FILE_OPEN_OLD_INI, "Open old configuration file (.ini) from PortalkAF < 2.0..."},
                       {ID_FILE_SAVE_SETUP, "&Save Setup File"},
                       {ID_FILE_SAVE_SETUP_AS, "Save Setup File &As..."},
                       {0, nullptr},
                       {ID_APP_EXIT_PTAF, "E&xit"}});
  m_Configure.AppendMenu(MF_STRING, ID_CURRENT_CONFIGURATION, "&Current Configuration...");
  m_Configure.AppendMenu(MF_SEPARATOR);
  const SConfigurationType* rows = ConfigurationTypes();
  for (int row = 0; row < kConfigurationTypeCount; ++row) {
    // Hidden configuration types are offered only in internal test mode.
    if (rows[row].hidden && !internalTestMode) continue;
    m_Configure.AppendMenu(MF_STRING, static_cast<UINT>(rows[row].menuCommand),
                           (std::string(rows[row].name) + "...").c_str());
  }
  m_Configure.AppendMenu(MF_SEPARATOR);
  m_Configure.AppendMenu(MF_STRING, ID_HEADER_FORM, "&Header Form...");
  AppendItems(m_Communications, {{ID_MENU_CONNECT_AFM, "Connect &AFM"},
                                 {ID_MENU_CONNECT_SIPPER, "Connect &Sipper"},
                                 {ID_MENU_CONNECT_HOLDFAST, "Connect &Holdfast"},
                                 {ID_MENU_CONNECT_CTD, "Connect &CTD"},
                                 {ID_VIEW_CTD, "&View CTD"},
                                 {0, nullptr},
                                 {ID_CYCLE_BAUDS, "Cycle through &baud rates when connecting"},
                                 {ID_SELECTED_BAUD_ONLY, "Connect at selected baud rate &only"},
                                 {0, nullptr},
                                 {ID_CYCLE_DATA_BITS, "Cycle through data bits and &parity when connecting"},
                                 {ID_SELECTED_DATA_BITS_ONLY, "Connect at selected data bits and parity o&nly"},
                                 {0, nullptr},
                                 {ID_MENU_DISCONNECT, "&Disconnect"},
                                 {0, nullptr},
                                 {ID_MENU_CAPTURE, "Cap&ture"},
                                 {ID_STOP, "Stop &instrument response"},
                                 {ID_CANCEL, "Cancel PortalkA&F current operation."}});
  AppendItems(m_Setup, {{ID_SET_TIME, "Set instrument &time..."},
                        {ID_SET_BAUD_RATE, "Set instrument &baud rate..."},
                        {ID_INITIALIZE_LOGGING, "&Initialize logging..."}});
  AppendItems(m_Status, {{ID_STATUS, "&Status"}, {ID_HEADERS, "&Headers"}, {ID_CLOSURE_PARAMETERS, "&Closure Parameters"}});
  AppendItems(m_Options, {{ID_TOOLBAR_TOP, "Tool bar at &top"}, {ID_TOOLBAR_LEFT, "Tool bar at &left"}});
  AppendItems(m_Tools, {{ID_ERROR_LOG, "&Error log..."},
                        {ID_RECENT_UPLOADS, "&Recently uploaded files..."},
                        {ID_DIAGNOSTICS, "&Diagnostics tests..."}});
  if (internalTestMode)
    AppendItems(m_Tools, {{0, nullptr},
                          {ID_DISPLAY_INI_FILE, "Display PortalkAF_V2.ini in Notepad"},
                          {0, nullptr},
                          {ID_SEND_SCRIPT, "&Send script..."}});
  AppendItems(m_Help, {{ID_HELP_TOPICS_PTAF, "&Topics..."}, {0, nullptr}, {ID_APP_ABOUT_PTAF, "&About PortalkAF..."}});
  // The list has to be loaded before it is built into the popup. With no entries the popup stays
  // off the File menu, and m_bRecentAppended stays false so that Cleanup destroys it.
  m_pRecent->InitFromIniFile();
  if (m_pRecent->BuildPopupMenu(m_RecentSetupFiles) > 0) {
    m_File.AppendMenu(MF_SEPARATOR);
    AppendPopup(m_File, m_RecentSetupFiles, "Recent Setup Files");
    m_bRecentAppended = true;
  }
  AppendPopup(m_Bar, m_File, "&File");
  AppendPopup(m_Bar, m_Configure, "Confi&gure");
  AppendPopup(m_Bar, m_Communications, "Co&mmunications");
  AppendPopup(m_Bar, m_Setup, "S&etup");
  AppendPopup(m_Bar, m_Status, "&Status");
  m_Bar.AppendMenu(MF_STRING, ID_PROGRAM, "&Program");
  m_Bar.AppendMenu(MF_STRING, ID_ARM, "&Arm");
  m_Bar.AppendMenu(MF_STRING, ID_UPLOAD, "&Upload");
  AppendPopup(m_Bar, m_Options, "&Options");
  AppendPopup(m_Bar, m_Tools, "&Tools");
  AppendPopup(m_Bar, m_Help, "&Help");
  return m_Bar.GetSafeHmenu();
}

std::string CPortalkAF_Menu::GetRecentSetupFile(int index) const { return m_pRecent ? m_pRecent->GetAt(index) : ""; }

// Rebuilds the popup even if Build left it off the File menu, but does not add it there; only
// Build does that.
void CPortalkAF_Menu::UpdateRecentSetupFiles(const std::string& path) {
  if (!m_pRecent || path.empty()) return;
  m_pRecent->Update(path.c_str());
  if (m_RecentSetupFiles.GetSafeHmenu()) m_pRecent->BuildPopupMenu(m_RecentSetupFiles);
}

// Detach drops a handle without destroying the menu. Without it the CMenu destructors would
// destroy menus that belong to the window.
void CPortalkAF_Menu::Cleanup() {
  // The bar and the popups on it go with the frame's window; a recent-files
  // popup that never joined the File menu is this object's own.
  for (CMenu* popup : {&m_File, &m_Configure, &m_Communications, &m_Setup, &m_Options, &m_Tools, &m_Help, &m_Status,
                       &m_Bar})
    popup->Detach();
  if (m_bRecentAppended) m_RecentSetupFiles.Detach();
  else m_RecentSetupFiles.DestroyMenu();
}

// ---- the frame

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_COMMAND(ID_TOOLBAR_TOP, &CMainFrame::OnToolBarTop)
  ON_UPDATE_COMMAND_UI(ID_TOOLBAR_TOP, &CMainFrame::OnUpdateToolBarTop)
  ON_COMMAND(ID_TOOLBAR_LEFT, &CMainFrame::OnToolBarLeft)
  ON_UPDATE_COMMAND_UI(ID_TOOLBAR_LEFT, &CMainFrame::OnUpdateToolBarLeft)
  ON_COMMAND(ID_APP_EXIT_PTAF, &CMainFrame::OnExit)
  ON_COMMAND(ID_HELP_TOPICS_PTAF, &CMainFrame::OnHelpTopics)
  ON_UPDATE_COMMAND_UI(ID_HELP_TOPICS_PTAF, &CMainFrame::OnUpdateIdle)
  ON_COMMAND_RANGE(ID_RECENT_SETUP_FIRST, ID_RECENT_SETUP_LAST, &CMainFrame::OnRecentSetupFile)
  ON_UPDATE_COMMAND_UI_RANGE(ID_RECENT_SETUP_FIRST, ID_RECENT_SETUP_LAST, &CMainFrame::OnUpdateIdle)
  ON_COMMAND(ID_DISPLAY_INI_FILE, &CMainFrame::OnDisplayIniFile)
  ON_UPDATE_COMMAND_UI(ID_DISPLAY_INI_FILE, &CMainFrame::OnUpdateIdle)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() : m_pController(std::make_unique<CAlgorithm>()) {
  // Positions 0 and 4 put the bar at the top and 1 puts it at the left, as LayoutChildren reads
  // them. A missing key reads as 0, and a stored 2 becomes 0 as well.
  const int stored = static_cast<int>(
      GetPrivateProfileInt(kToolBarSection, kToolBarKey, 0, CProgramSetupManager::IniFilePath().c_str()));
  // A position that lays nothing out would leave the controller without a place.
  m_nToolBarPosition = stored == 0 || stored == 1 || stored == 4 ? stored : 0;
}

// The members, the controller among them, are destroyed only after this one-second pause.
CMainFrame::~CMainFrame() {
  OutputDebugString("CMainFrame::~CMainFrame() called.\n");
  Sleep(1000);
  OutputDebugString("CMainFrame::~CMainFrame() finished.\n");
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  // Has to follow the base call, because CFrameWnd adds the sunken client edge there.
  cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
  return TRUE;
}

// Returning -1 makes the window's creation fail. The children are made with empty rectangles or
// default places and get their real ones from LayoutChildren. The status bar must exist before the
// labels, which are its children.
int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  if (!m_pController->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, kControllerId))
    return -1;
  m_pController->SetFrame(this);
  // Separator panes load no indicator string; their text comes from SetStatusPaneText.
  static const UINT kPanes[kStatusPanes] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR,
                                            ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};
  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kStatusBarId) ||
      !m_wndStatusBar.SetIndicators(kPanes, kStatusPanes))
    return -1;
  if (!m_wndToolBar.Create(this, kToolBarId)) return -1;
  for (CColorTextWnd* label : {&m_wndCtdLabel, &m_wndSamplerLabel}) {
    // Over the status bar's panes: children of the bar, so that the two never overlap as siblings.
    if (!label->Create("", WS_CHILD | SS_LEFT, CRect(0, 0, 0, 0), &m_wndStatusBar, kLabelId)) return -1;
    // Both labels stay hidden until UpdateConnectionStatus has a connected instrument to show.
    label->ShowWindow(SW_HIDE);
  }
  // Posted, not called, so that the controller is initialized from the message loop after creation
  // has finished.
  PostMessage(WM_PTAF_POST_CREATE, 0, 0);
  return 0;
}

// The order matters: the terminal window is asked of the controller after its Initialize, the tool
// bar needs that window, and the layout needs the finished tool bar. Only then does m_bLayoutReady
// let OnSize lay out the children.
LRESULT CMainFrame::OnPostCreate() {
  m_pController->Initialize();
  CWnd* terminal = CWnd::FromHandle(m_pController->TerminalWindow());
  m_wndToolBar.Initialize(m_pController.get(), terminal);
  LayoutChildren();
  m_bLayoutReady = 1;
  return 1;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PTAF_POST_CREATE) return OnPostCreate();
  return CFrameWnd::WindowProc(message, wParam, lParam);
}

// Each edge is computed from the running sum of weights, so rounding errors do not add up. A width
// of 900 gives 150, 400, 500, 625, 750 and 900, the last being the full width.
void CMainFrame::StatusPaneEdges(int width, int edges[kStatusPanes]) {
  double sum = 0;
  for (int i = 0; i < kStatusPanes; ++i) {
    sum += kPaneWeights[i];
    edges[i] = static_cast<int>(sum * width / kPaneWeightSum);
  }
}

// Divides the client area between tool bar, controller and status bar. The status bar itself is
// not moved here: its present height is read, and only its parts and labels are set.
void CMainFrame::LayoutChildren() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  int statusHeight = 0;
  // The bar's own style, not IsWindowVisible: the first layout comes before
  // the frame is shown, and the pane must end above the bar from then on.
  if (m_wndStatusBar.m_hWnd && (m_wndStatusBar.GetStyle() & WS_VISIBLE)) {
    CRect bar;
    m_wndStatusBar.GetWindowRect(&bar);
    statusHeight = bar.Height();
  }
  // With a client of 800 by 600 and a status bar 20 high, 580 is left. A top bar 40 high puts the
  // controller at y 40 with height 540; a left bar 60 wide puts it at x 60 with width 740 and
  // height 580.
  const int available = client.Height() - statusHeight;
  int barWidth = 0, barHeight = 0;
  // Arrange reports the size the bar needs. The top layout uses only the height and the left
  // layout only the width.
  m_wndToolBar.Arrange(m_nToolBarPosition, client.Width(), available, &barWidth, &barHeight);
  if (m_nToolBarPosition == 0 || m_nToolBarPosition == 4) {
    m_wndToolBar.MoveWindow(client.left, client.top, client.Width(), barHeight, TRUE);
    m_wndToolBar.ShowWindow(SW_SHOW);
    // The clamp to 0 keeps a very small window from giving the controller a negative height.
    m_pController->MoveWindow(client.left, client.top + barHeight, client.Width(), std::max(available - barHeight, 0), TRUE);
  } else if (m_nToolBarPosition == 1) {
    m_wndToolBar.MoveWindow(client.left, client.top, barWidth, available, TRUE);
    m_wndToolBar.ShowWindow(SW_SHOW);
    m_pController->MoveWindow(client.left + barWidth, client.top, std::max(client.Width() - barWidth, 0), available, TRUE);
  }
  int edges[kStatusPanes];
  StatusPaneEdges(client.Width(), edges);
  // The labels are children of the status bar, so without the bar there is nothing more to place.
  if (!m_wndStatusBar.m_hWnd) return;
  m_wndStatusBar.GetStatusBarCtrl().SetParts(kStatusPanes, edges);
  m_wndStatusBar.Invalidate(TRUE);
  // The labels in the bar's own coordinates, inside the first two panes.
  CRect bar;
  m_wndStatusBar.GetClientRect(&bar);
  const int y = bar.top + 2, height = std::max(bar.bottom - 1 - y, 0);
  // Each label keeps 3 pixels from its pane's left edge and 2 from its right. With edges at 150
  // and 400 the first runs from 3 to 148 and the second from 153 to 398; narrow panes give width
  // 0.
  m_wndCtdLabel.MoveWindow(bar.left + 3, y, std::max(edges[0] - 2 - (bar.left + 3), 0), height, TRUE);
  m_wndSamplerLabel.MoveWindow(edges[0] + 3, y, std::max(edges[1] - 2 - (edges[0] + 3), 0), height, TRUE);
  m_wndCtdLabel.Invalidate(TRUE);
  m_wndSamplerLabel.Invalidate(TRUE);
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
  // The base call comes first because it repositions the status bar, whose size LayoutChildren
  // reads.
  CFrameWnd::OnSize(type, cx, cy);
  // Sizes that arrive before OnPostCreate are skipped, since the tool bar is not initialized yet;
  // a minimized window has no area to divide.
  if (m_bLayoutReady && type != SIZE_MINIMIZED) LayoutChildren();
}

// Hands the keyboard focus on to the controller's window, so that keys do not stop at the frame.
void CMainFrame::OnSetFocus(CWnd* oldWnd) {
  if (m_pController && m_pController->m_hWnd) m_pController->SetFocus();
  else CFrameWnd::OnSetFocus(oldWnd);
}

// Update requests for menu items take this path as well as commands. An id that the controller
// handles therefore never reaches the frame's own message map.
BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  if (m_pController && m_pController->m_hWnd && m_pController->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

// ---- title, status, menu

void CMainFrame::UpdateTitle(const CSettings* settings, bool modified) {
  // The title shows "*" before the path for modified settings and "-" otherwise. Without settings
  // the path is empty.
  const std::string path = settings ? settings->m_SetupFilePath : std::string();
  SetWindowText(tw::os::CrtFormat("PortalkAF2 version %s %s %s", kProgramVersion, modified ? "*" : "-", path.c_str()).c_str());
}

void CMainFrame::ShowUploadModeText(int state, int uploadOption, int type) {
  static const char* const kOptions[] = {"All by cast", "Single cast", "By cast range", "All as 1 file", "By scan range"};
  std::string text;
  // These types show no upload mode in any state. For the others it appears in state 1, and for
  // kHoldfast2plus in state 2 too: option 2 in state 1 gives "By cast range".
  const bool none = type == kAFM91 || type == kAFMNoCTD || type == kSipper91 || type == kSipperNoCTD ||
                    type == kAFM72plus || type == kSipper72plus;
  // The range test guards the index into kOptions. When a condition fails, the text stays empty
  // and the pane is cleared, so no old mode is left standing.
  if (!none && (state == 1 || (type == kHoldfast2plus && state == 2)) && uploadOption >= 0 && uploadOption <= 4)
    text = kOptions[uploadOption];
  SetStatusPaneText(4, text);
}

// Shows the connected instrument in a label over its pane and the other one as plain pane text.
// State 0 means none is connected, 1 the CTD and 2 the sampler. Any other state updates the upload
// mode but leaves the names as they were.
void CMainFrame::UpdateConnectionStatus(const CSettings* settings, int state) {
  if (!settings) {
    // Nothing to name without settings.
    for (int pane : {0, 1, 4}) SetStatusPaneText(pane, "");
    m_wndCtdLabel.ShowWindow(SW_HIDE);
    m_wndSamplerLabel.ShowWindow(SW_HIDE);
    return;
  }
  const int type = settings->m_ConfigurationType;
  const std::string ctd = GetConfigurationDeviceName(type, 1), sampler = GetConfigurationDeviceName(type, 2);
  ShowUploadModeText(state, settings->m_UploadOption, type);
  switch (state) {
    case 0:
      SetStatusPaneText(0, ctd);
      SetStatusPaneText(1, sampler);
      m_wndCtdLabel.ShowWindow(SW_HIDE);
      m_wndSamplerLabel.ShowWindow(SW_HIDE);
      break;
    case 1:
      m_wndCtdLabel.SetText(ctd.c_str(), true);
      m_wndCtdLabel.ShowWindow(SW_SHOW);
      // The pane beneath a visible label is blanked, so that the name is not drawn twice.
      SetStatusPaneText(0, "");
      SetStatusPaneText(1, sampler);
      m_wndSamplerLabel.ShowWindow(SW_HIDE);
      break;
    case 2:
      SetStatusPaneText(0, ctd);
      SetStatusPaneText(1, "");
      m_wndSamplerLabel.SetText(sampler.c_str(), true);
      m_wndSamplerLabel.ShowWindow(SW_SHOW);
      m_wndCtdLabel.ShowWindow(SW_HIDE);
      break;
    default: break;
  }
}

// Returns false when there is no bar or Windows does not accept it. m_pMenu is set in either case
// and goes on serving the recent-files list.
bool CMainFrame::CreateMainMenu() {
  m_pMenu = std::make_unique<CPortalkAF_Menu>(CProgramSetupManager::IniFilePath());
  const HMENU bar = m_pMenu->Build(IsInternalTestMode());
  return bar && ::SetMenu(m_hWnd, bar);
}

void CMainFrame::UpdateRecentSetupFiles(const std::string& path) {
  if (m_pMenu) m_pMenu->UpdateRecentSetupFiles(path);
}

void CMainFrame::OpenRecentSetupFile(int index) {
  const std::string path = m_pMenu ? m_pMenu->GetRecentSetupFile(index) : std::string();
  // Also covers a call made before the menu exists.
  if (path.empty()) return;
  CProgramSetupManager::OpenSetupFile(path);
  // The title is taken from the settings that are current after the call, not from the path asked
  // for.
  UpdateTitle(CProgramSetupManager::CurrentSettings(), false);
}

// A pane out of range, or a bar not yet created, gives empty text.
std::string CMainFrame::GetStatusPaneText(int pane) const {
  return m_wndStatusBar.m_hWnd && pane >= 0 && pane < kStatusPanes ? m_wndStatusBar.GetPaneText(pane).str() : "";
}

// ---- commands of the frame

void CMainFrame::SetToolBarPosition(int position) {
  m_nToolBarPosition = position;
  LayoutChildren();
  WritePrivateProfileString(kToolBarSection, kToolBarKey, tw::os::CrtFormat("%d", position).c_str(),
                            CProgramSetupManager::IniFilePath().c_str());
}

void CMainFrame::OnToolBarTop() { SetToolBarPosition(0); }
void CMainFrame::OnToolBarLeft() { SetToolBarPosition(1); }
void CMainFrame::OnUpdateToolBarTop(CCmdUI* cmdUI) { cmdUI->SetCheck(m_nToolBarPosition == 0 ? 1 : 0); }
void CMainFrame::OnUpdateToolBarLeft(CCmdUI* cmdUI) { cmdUI->SetCheck(m_nToolBarPosition == 1 ? 1 : 0); }
// Posting WM_CLOSE sends Exit through OnClose, so it gets the same save prompt as the window's
// close button.
void CMainFrame::OnExit() { PostMessage(WM_CLOSE); }
void CMainFrame::OnHelpTopics() {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(0, 3);
}
// The menu ids are consecutive, so the offset from the first is the list index:
// ID_RECENT_SETUP_FIRST + 2 opens entry 2, the third.
void CMainFrame::OnRecentSetupFile(UINT id) { OpenRecentSetupFile(static_cast<int>(id - ID_RECENT_SETUP_FIRST)); }
// Shared by the items that must not be used while the controller is busy. Without a controller
// they are enabled.
void CMainFrame::OnUpdateIdle(CCmdUI* cmdUI) { cmdUI->Enable(!m_pController || !m_pController->IsBusy()); }

void CMainFrame::OnDisplayIniFile() {
  // The user's text viewer, given the path as one argument.
  if (!tw::os::StartTextViewer(CProgramSetupManager::IniFilePath()))
    OutputDebugString("CMainFrame::OnDisplayIniFile - the text viewer could not be started.\n");
}

// ---- shutdown

void CMainFrame::OnClose() {
  OutputDebugString("CMainFrame::OnMessageWM_CLOSE(WPARAM, LPARAM)--------------\n");
  // Asked before anything is released: when the prompt returns false, the window stays open and
  // fully working.
  if (!CProgramSetupManager::PromptSaveSettings()) return;
  // Runs before DestroyWindow, so that the controller is cleaned up while its window still exists.
  Cleanup();
  DestroyWindow();
}

// Reached from OnClose and again from PostNcDestroy; the flag makes the second call return at
// once.
void CMainFrame::Cleanup() {
  if (m_bCleanedUp) {
    OutputDebugString("CMainFrame::Cleanup() redundant call - returning -----------------------\n");
    return;
  }
  // Set before the work starts, so that a call arriving during the cleanup returns too.
  m_bCleanedUp = 1;
  if (m_pController) {
    // The controller goes first because it reaches the current settings through this frame. The
    // settings are deleted next, and the last log entry has to be written before the diagnostics
    // are closed.
    m_pController->Cleanup();
    CProgramSetupManager::DeleteCurrentSettings();
    CDiagnostics::Log("PortalkAF2 is shutting down.", CDiagnostics::LOG_ERRORS);
    CDiagnostics::Cleanup();
  }
  if (m_pMenu) {
    m_pMenu->Cleanup();
    m_pMenu.reset();
  }
}

// Covers a window destroyed without passing through OnClose. The base call must stay last:
// CFrameWnd deletes the object there, so no member may be touched afterwards.
void CMainFrame::PostNcDestroy() {
  Cleanup();
  CFrameWnd::PostNcDestroy();
}

// ---- what the controller needs

bool CMainFrame::HasToolBarButton(int id) { return m_wndToolBar.FindButton(static_cast<UINT>(id)) != nullptr; }

// A request to enable is honoured only if IsBuiltCommand accepts the id; otherwise the button is
// disabled. EnableMenuItem applies the same rule.
void CMainFrame::EnableToolBarButton(int id, bool enabled) {
  m_wndToolBar.EnableButton(static_cast<UINT>(id), enabled && IsBuiltCommand(id));
}

void CMainFrame::SetToolBarButtonText(int id, const std::string& text) {
  // An id without a button is ignored.
  if (CTBButtonKT* button = m_wndToolBar.FindButton(static_cast<UINT>(id))) button->SetWindowText(text.c_str());
}

void CMainFrame::EnableMenuItem(int id, bool enabled) {
  // Works on the menu attached to the window, and MF_BYCOMMAND also finds items inside the popups.
  // Program, Arm and Upload sit directly on the bar, so a change to them shows only after
  // RedrawMenuBar.
  if (const HMENU bar = ::GetMenu(m_hWnd))
    ::EnableMenuItem(bar, static_cast<UINT>(id), MF_BYCOMMAND | (enabled && IsBuiltCommand(id) ? MF_ENABLED : MF_GRAYED));
}

void CMainFrame::RedrawMenuBar() {
  if (m_hWnd) DrawMenuBar();
}

// Ignores a pane out of range and calls made before the bar exists.
void CMainFrame::SetStatusPaneText(int pane, const std::string& text) {
  if (pane < 0 || pane >= kStatusPanes || !m_wndStatusBar.m_hWnd) return;
  // The text is set on the window's own thread, so other threads may call this. The lambda borrows
  // `pane` and `text` by reference and so has to finish before this method returns.
  tw::mfc::RunOnWindowThread(m_hWnd, [&](tw::mfc::WindowData&) -> LRESULT {
    m_wndStatusBar.SetPaneText(pane, text.c_str());
    return 0;
  });
}

void CMainFrame::SetCaptureButtonState(bool capturing) { m_wndToolBar.CaptureButton().SetCapturing(capturing); }

// The device number serves directly as the state: 0 for none, 1 for the CTD, 2 for the sampler.
void CMainFrame::ShowConnectedDevice(int device) { UpdateConnectionStatus(CProgramSetupManager::CurrentSettings(), device); }

// Takes the splash screen away before the frame appears; UpdateWindow then paints the frame at
// once without waiting for the message loop.
void CMainFrame::FinishStartup() {
  CPortalkAF_Splash::HideSplashScreen();
  ShowWindow(SW_SHOW);
  UpdateWindow();
}

// The settings belong to CProgramSetupManager and are deleted in Cleanup, so the pointer must not
// be kept beyond that.
CSettings* CMainFrame::GetCurrentSettings() { return CProgramSetupManager::CurrentSettings(); }

void CMainFrame::StoreCTDLineSettings(int baud, int dataBits, char parity) {
  CProgramSetupManager::SetCommunicationSettings(baud, dataBits, parity);
}

std::string CMainFrame::GetIniFilePath() { return CProgramSetupManager::IniFilePath(); }

}  // namespace ptaf
