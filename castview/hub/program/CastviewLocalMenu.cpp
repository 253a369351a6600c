/*
 * Builds the main frame's menu bar, keeps the recent setup files in its File menu and grays the
 * two Configure items while they may not be used. BuildMenu makes and fills the popups, then hangs
 * them on the bar; from then on Windows destroys them together with the bar. Cleanup and
 * CRecentSetupFilesMenu::Release follow that ownership, so that no handle is destroyed twice. The
 * notices about the monitor dialog and the cast store flags, from which UpdateConfigureItems works
 * out both items afresh.
 */
#include "castview/hub/program/CastviewLocalMenu.h"

#include "castview/hub/program/CastviewApp.h"
#include "castview/hub/program/MainFrame.h"
#include "platform/os/DebugOutput.h"

namespace CV2004 {

void AppendMenuItems(CMenu& menu, std::initializer_list<SMenuItem> items) {
  for (const SMenuItem& item : items) {
    // A separator's text is never read, so its entry may hold a null pointer.
    if (item.id == 0) menu.AppendMenu(MF_SEPARATOR);
    else menu.AppendMenu(MF_STRING, item.id, item.text);
  }
}

// The list numbers its commands from the first id, and IndexOfCommand relies on the same start and
// count.
CRecentSetupFilesMenu::CRecentSetupFilesMenu(const std::string& iniFilePath)
    : m_list(ID_RECENT_FILE_FIRST, iniFilePath.c_str(), "Recent PSA files", kRecentFileCount) {}

bool CRecentSetupFilesMenu::AppendTo(CMenu& fileMenu) {
  // The popup is made even when the list turns out empty, so Add has a menu to build into. A popup
  // that already exists is used again.
  if (!m_popup.GetSafeHmenu() && !m_popup.CreatePopupMenu()) return false;
  if (m_list.InitFromIniFile() > 0) {
    m_list.BuildPopupMenu(m_popup);
    fileMenu.AppendMenu(MF_SEPARATOR);
    fileMenu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_popup.GetSafeHmenu()), "Recent Setup Files");
    // From here the popup belongs to the File menu and goes when that menu is destroyed; Release
    // reads this flag to know it.
    m_bAttached = true;
  }
  return true;
}

void CRecentSetupFilesMenu::Add(const std::string& path) {
  // Update comes first in the condition, so the list takes the path even while there is no popup;
  // the rebuild needs both a successful update and a popup.
  if (m_list.Update(path.c_str()) && m_popup.GetSafeHmenu()) m_list.BuildPopupMenu(m_popup);
}

std::string CRecentSetupFilesMenu::Get(int index) const { return m_list.GetAt(index); }

int CRecentSetupFilesMenu::IndexOfCommand(UINT id) {
  // 61254 gives 0, 61263 gives 9, and 61264 gives -1. The lower bound must be tested before the
  // subtraction, because the ids are unsigned and a smaller one would wrap round to a huge number.
  if (id < ID_RECENT_FILE_FIRST || id >= ID_RECENT_FILE_FIRST + kRecentFileCount) return -1;
  return static_cast<int>(id - ID_RECENT_FILE_FIRST);
}

void CRecentSetupFilesMenu::Release(bool barDestroyed) {
  // Detach only forgets the handle, while DestroyMenu frees it. Either way the handle is null
  // afterwards, so a second call does nothing.
  if (barDestroyed && m_bAttached) m_popup.Detach();
  else if (m_popup.GetSafeHmenu()) m_popup.DestroyMenu();
  m_bAttached = false;
}

namespace {

void RedrawMenuBar() {
  // Windows does not repaint the bar by itself when one of its items changes. The frame may not
  // exist yet or may have lost its window, and then there is nothing to draw.
  if (CMainFrame* frame = GetMainFrame(); frame && frame->GetSafeHwnd()) frame->DrawMenuBar();
}

}  // namespace

CCastviewLocalMenu::CCastviewLocalMenu() {
  m_pRecentFiles = std::make_unique<CRecentSetupFilesMenu>(GetIniFilePath());
}

CCastviewLocalMenu::~CCastviewLocalMenu() {
  OutputDebugString("CCastviewLocalMenu::~CCastviewLocalMenu()\n");
  // Must run before the recent list is reset, since it releases that list's popup. It may already
  // have been called: the handles are null by then and a second run changes nothing.
  Cleanup();
  m_pRecentFiles.reset();
}

bool CCastviewLocalMenu::BuildMenu(DWORD osMajorVersion) {
  CMenu* menus[] = {&m_menuBar, &m_file, &m_display, &m_realTime, &m_realTimeControl, &m_archived,
                    &m_tools,    &m_options, &m_help};
  if (!m_menuBar.CreateMenu()) return false;
  // All the popups must exist before the bar is put together below, because it is given their
  // handles. The bar is skipped, as it was made above by CreateMenu rather than as a popup.
  for (CMenu* menu : menus) {
    if (menu != &m_menuBar && !menu->CreatePopupMenu()) return false;
  }
  AppendMenuItems(m_file, {{61213, "&Open Setup File..."},
                       {61214, "&Save Setup File"},
                       {61215, "Save Setup File &As..."},
                       {61216, "&Restore Setup File"},
                       {0, nullptr},
                       {32779, "&Print..."},
                       {0, nullptr}});
  // Added by itself because AppendMenuItems can only make enabled items.
  m_file.AppendMenu(MF_STRING | MF_GRAYED, 61217, "E&xit");
  // Placed after "Exit", so the separator and "Recent Setup Files" end the File menu. An empty
  // list also returns true and adds nothing.
  if (m_pRecentFiles && !m_pRecentFiles->AppendTo(m_file)) return false;
  AppendMenuItems(m_display, {{61227, "Add New &Fixed Display Window..."},
                          {61228, "Add New &Scrolled Display Window..."},
                          {61229, "Add New &Plot Display Window..."},
                          {61315, "&Import Display Settings (.dsa file)..."},
                          {32780, "&Modify..."},
                          {0, nullptr},
                          {61230, "&Horizontal Tiles"},
                          {61231, "&Vertical Tiles"},
                          {61232, "&Cascade"},
                          {61333, "&Restore All"},
                          {61332, "Ma&ximize All Plots"},
                          {61341, "&Erase All Plots"},
                          {0, nullptr},
                          {61235, "NMEA &Display"},
                          {61269, "&Status"},
                          {32782, "&Alarms"}});
  AppendMenuItems(m_realTime, {{61211, "Star&t..."}, {61212, "Sto&p"}, {61243, "Start &Archiving"}});
  // "NMEA Display" has the id 61235 here and in the Display menu, so both items send the same
  // command. The text after a tab is only shown beside the item; it does not make the key work.
  AppendMenuItems(m_realTimeControl, {{61233, "Fire &Bottle Control"},
                                  {61234, "&Mark Scan Control"},
                                  {61235, "NMEA &Display"},
                                  {0, nullptr},
                                  {32781, "&Reset control positions"},
                                  {0, nullptr},
                                  {61251, "Pump O&n\tCtrl+F2"},
                                  {61252, "Pump Of&f\tCtrl+F4"}});
  AppendMenuItems(m_archived, {{61209, "Start..."},
                           {61210, "Stop"},
                           {0, nullptr},
                           {61208, "&Pause\tCtrl+P"},
                           {61206, "&Faster\tCtrl+F"},
                           {61207, "&Slower\tCtrl+S"},
                           {61205, "&No Wait\tCtrl+N"}});
  AppendMenuItems(m_tools, {{61357, "Con&vert shared file output .xml file to spreadsheet format..."},
                        {0, nullptr},
                        {61358, "Display log file for &Castview"},
                        {61359, "Display log file for Castview&Acq"}});
  AppendMenuItems(m_options, {{61236, "&Prompt to save program setup changes"},
                          {61320, "&Automatically save program setup changes on exit"},
                          {61237, "Confirm &Instrument Configuration Change"},
                          {61356, "Confirm &Display Setup Change"},
                          {0, nullptr},
                          {61239, "Confirm &Output File Overwrite"},
                          {61250, "Check Scan &Length"},
                          {61247, "Compare Serial &Numbers"},
                          {61334, "&Maximized plot may cover Castview"}});
  // Windows Vista has major version 6 and Windows XP has 5, so the item is left out on XP.
  if (osMajorVersion > 5) m_options.AppendMenu(MF_STRING, 61360, "&Vista style file dialogs");
  AppendMenuItems(m_help, {{61240, "&Topics..."}, {0, nullptr}, {61241, "&About Castview..."}});

  // With MF_POPUP, AppendMenu takes the popup's handle where an ordinary item has its command id.
  const auto popup = [](CMenu& menu) { return reinterpret_cast<UINT_PTR>(menu.GetSafeHmenu()); };
  m_menuBar.AppendMenu(MF_POPUP, popup(m_file), "&File");
  // This item and the next are commands standing directly on the bar, without a popup, which is
  // why graying them calls for a redraw of the bar.
  m_menuBar.AppendMenu(MF_STRING, 61244, "Configure &Inputs...");
  m_menuBar.AppendMenu(MF_STRING, 61245, "Configure &Outputs...");
  m_menuBar.AppendMenu(MF_POPUP, popup(m_display), "&Display");
  m_menuBar.AppendMenu(MF_POPUP, popup(m_realTime), "&Real-Time Data");
  m_menuBar.AppendMenu(MF_POPUP, popup(m_realTimeControl), "Real-Time &Control");
  m_menuBar.AppendMenu(MF_POPUP, popup(m_archived), "&Archived Data");
  m_menuBar.AppendMenu(MF_POPUP, popup(m_tools), "&Tools");
  m_menuBar.AppendMenu(MF_POPUP, popup(m_options), "O&ptions");
  m_menuBar.AppendMenu(MF_POPUP, popup(m_help), "&Help");
  return true;
}

void CCastviewLocalMenu::AddRecentFile(const std::string& path) {
  if (m_pRecentFiles) m_pRecentFiles->Add(path);
}

std::string CCastviewLocalMenu::GetRecentFile(int index) const {
  return m_pRecentFiles ? m_pRecentFiles->Get(index) : std::string();
}

void CCastviewLocalMenu::OnMonitorDialogShown() {
  m_bMonitorDialogShown = 1;
  UpdateConfigureItems();
}

void CCastviewLocalMenu::OnMonitorDialogClosed() {
  // Only this flag is cleared: if a cast is still running, "Configure Inputs" stays gray until
  // OnCastEnds.
  m_bMonitorDialogShown = 0;
  UpdateConfigureItems();
}

void CCastviewLocalMenu::OnCastBegins() {
  m_bCastRunning = 1;
  UpdateConfigureItems();
}

void CCastviewLocalMenu::OnCastEnds() {
  m_bCastRunning = 0;
  UpdateConfigureItems();
}

void CCastviewLocalMenu::UpdateConfigureItems() {
  // Before BuildMenu and after Cleanup there is no bar; the flags are still kept, but no item is
  // touched.
  if (!m_menuBar.GetSafeHmenu()) return;
  // An open monitor dialog grays both items, a running cast only the inputs. With a cast running
  // and the dialog closed, 61244 is gray and 61245 enabled.
  m_menuBar.EnableMenuItem(61244, MF_BYCOMMAND | (m_bMonitorDialogShown || m_bCastRunning ? MF_GRAYED : MF_ENABLED));
  m_menuBar.EnableMenuItem(61245, MF_BYCOMMAND | (m_bMonitorDialogShown ? MF_GRAYED : MF_ENABLED));
  RedrawMenuBar();
}

void CCastviewLocalMenu::Cleanup() {
  OutputDebugString("CCastviewLocalMenu::Cleanup() called.\n");
  CMenu* menus[] = {&m_file, &m_display, &m_realTime, &m_realTimeControl, &m_archived,
                    &m_tools, &m_options, &m_help, &m_menuBar};
  // The bar destroys its popups with it; the recent list's popup is only
  // attached while it has entries.
  const bool barDestroyed = m_menuBar.GetSafeHmenu() != nullptr;
  // The answer is saved before the bar goes, because its handle is null after DestroyMenu and
  // Release still needs to know.
  if (barDestroyed) {
    m_menuBar.DestroyMenu();
    for (CMenu* menu : menus) {
      // The popups went with the bar, so their objects must drop the dead handles; otherwise the
      // CMenu destructors would try to destroy them again.
      if (menu != &m_menuBar) menu->Detach();
    }
  } else {
    for (CMenu* menu : menus) {
      if (menu->GetSafeHmenu()) menu->DestroyMenu();
    }
  }
  // Comes last, once the fate of the File menu that may hold the recent popup is settled.
  if (m_pRecentFiles) m_pRecentFiles->Release(barDestroyed);
  OutputDebugString("CCastviewLocalMenu::Cleanup() finished.\n");
}

}  // namespace CV2004
