/*
 * Builds the menu bar and decides, from a snapshot of the program's state, which commands can be
 * chosen and which carry a check mark. The two halves meet only in the command ids: BuildMenu puts
 * an id into a menu, and IsRemoteCommandEnabled answers for an id without touching a menu. The
 * recent setup files live in one member, which is given the ini path at construction, so files can
 * be added or looked up there whether or not the bar has been built.
 */
#include "castview/rem/program/RemoteMenu.h"

#include <initializer_list>

#include "castview/hub/program/CastviewLocalMenu.h"

namespace CVRem {

using CV2004::AppendMenuItems;

// The answer depends on the arguments alone. While a modal dialog is open, every command known
// here except Exit is refused; `check` is still filled in then, because the cases with a check
// mark set it before they look at `modal`.
bool IsRemoteCommandEnabled(UINT id, const SRemoteMenuState& state, int& check) {
  check = -1;
  // A setup is taken in only while nothing is connected: its addresses and
  // ports are those of the connections.
  const bool mayTakeSetup = !state.modal && !state.dataPartitionActive && !state.bottleFireConnected;
  // The recent files have a run of ids and no case labels of their own, so they are recognised by
  // index first. In the switch they would fall to the default and be disabled.
  if (CV2004::CRecentSetupFilesMenu::IndexOfCommand(id) >= 0) return mayTakeSetup;
  switch (id) {
    case ID_REMOTE_OPEN_SETUP:
    case ID_REMOTE_RESTORE_SETUP: return mayTakeSetup;
    case ID_REMOTE_SAVE_SETUP: return !state.modal && state.setupModified;
    case ID_REMOTE_SAVE_SETUP_AS:
    case ID_REMOTE_ABOUT: return !state.modal;
    case ID_REMOTE_PROMPT_TO_SAVE:
      // confirmProgramSetupChange holds two independent flags: bit 0 for the prompt, bit 1 for the
      // automatic save. The default of 1 checks only the prompt item, 2 only the automatic save,
      // and 3 checks both.
      check = (state.confirmProgramSetupChange & 1) ? 1 : 0;
      return !state.modal;
    case ID_REMOTE_SAVE_ON_EXIT:
      check = (state.confirmProgramSetupChange & 2) ? 1 : 0;
      return !state.modal;
    case ID_REMOTE_DO_NOT_ERASE_PLOTS:
      check = state.doNotErasePlotsOnConnect ? 1 : 0;
      return !state.modal;
    case ID_REMOTE_MAXIMIZED_PLOT_MAY_COVER:
      check = state.maximizedPlotMayCover ? 1 : 0;
      return !state.modal;
    case ID_REMOTE_DISPLAY_STATUS:
      check = state.statusWindowVisible ? 1 : 0;
      return !state.modal;
    case ID_REMOTE_CONNECT: return !state.modal && !state.dataPartitionActive;
    // Connect and Disconnect look at different flags, so they are not opposites: with the
    // partition active but nothing being received yet, both are disabled.
    case ID_REMOTE_DISCONNECT: return !state.modal && state.dataReceiving;
    // The data source is chosen only while neither partition is active.
    case ID_REMOTE_DATA_SOURCE: return !state.modal && !state.dataPartitionActive;
    case ID_REMOTE_TCPIP_PORTS:
    case ID_REMOTE_DIAGNOSTICS:
    case ID_REMOTE_VISTA_FILE_DIALOGS: return !state.modal;
    case ID_REMOTE_EXIT: return true;
    default: return false;
  }
}

CRemoteMenu::CRemoteMenu(const std::string& iniFilePath) : m_recentFiles(iniFilePath) {}

// Stops at the first menu that cannot be created, before anything is appended, and leaves those
// already made in their members. The popups must exist before they are filled, and their handles
// before the bar can refer to them.
bool CRemoteMenu::BuildMenu(DWORD osMajorVersion) {
  if (!m_menuBar.CreateMenu()) return false;
  for (CMenu* menu : {&m_file, &m_data, &m_display, &m_bottleFire, &m_options, &m_help}) {
    if (!menu->CreatePopupMenu()) return false;
  }
  AppendMenuItems(m_file, {{ID_REMOTE_OPEN_SETUP, "&Open Setup File..."},
                       {ID_REMOTE_SAVE_SETUP, "&Save Setup File"},
                       {ID_REMOTE_SAVE_SETUP_AS, "Save Setup File &As..."},
                       {ID_REMOTE_RESTORE_SETUP, "&Restore Setup File"},
                       {0, nullptr},
                       {32779, "&Print..."},
                       {0, nullptr},
                       {ID_REMOTE_EXIT, "E&xit"}});
  // Appended after Exit, so the recent files come at the bottom of the File menu.
  if (!m_recentFiles.AppendTo(m_file)) return false;
  AppendMenuItems(m_data, {{ID_REMOTE_DATA_SOURCE, "Data &Source..."},
                       {ID_REMOTE_CONNECT, "Connect"},
                       {ID_REMOTE_DISCONNECT, "Disconnect"}});
  AppendMenuItems(m_display, {{61227, "Add New &Fixed Display Window..."},
                          {61228, "Add New &Scrolled Display Window..."},
                          {61229, "Add New &Plot Display Window..."},
                          {61315, "&Import Display Settings (.dsa file)..."},
                          {0, nullptr},
                          {61230, "&Horizontal Tiles"},
                          {61231, "&Vertical Tiles"},
                          {61232, "&Cascade"},
                          {61333, "&Restore All"},
                          {61332, "Ma&ximize All Plots"},
                          {32791, "&Erase All Plots"},
                          {0, nullptr},
                          {ID_REMOTE_DISPLAY_STATUS, "&Status"}});
  AppendMenuItems(m_bottleFire, {{32789, "&Configure bottle firing..."}, {61233, "&Bottle Fire Control"}});
  AppendMenuItems(m_options, {{ID_REMOTE_PROMPT_TO_SAVE, "&Prompt to save program setup changes"},
                          {ID_REMOTE_SAVE_ON_EXIT, "&Automatically save program setup changes on exit"},
                          {61356, "Confirm &display setup change"},
                          {0, nullptr},
                          {ID_REMOTE_MAXIMIZED_PLOT_MAY_COVER, "&Maximized plot may cover Castview Remote"},
                          {ID_REMOTE_DO_NOT_ERASE_PLOTS, "Do not &erase plots when connecting"},
                          {0, nullptr},
                          {ID_REMOTE_DIAGNOSTICS, "Diagnostics..."}});
  // With major version 5 the item is left out, with 6 it ends the Options menu.
  // IsRemoteCommandEnabled knows nothing of the version and answers for the id either way.
  if (osMajorVersion > 5) m_options.AppendMenu(MF_STRING, ID_REMOTE_VISTA_FILE_DIALOGS, "&Vista style file dialogs");
  AppendMenuItems(m_help, {{61240, "&Topics"}, {0, nullptr}, {ID_REMOTE_ABOUT, "&About Castview Remote..."}});
  // The bar receives the popup's handle, not the CMenu object. The order of the calls below is the
  // order on the bar; TCP/IP Ports stands among them as a plain command with no popup, which is
  // why it bypasses this helper.
  const auto popup = [this](CMenu& menu, const char* text) {
    m_menuBar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(menu.GetSafeHmenu()), text);
  };
  popup(m_file, "&File");
  m_menuBar.AppendMenu(MF_STRING, ID_REMOTE_TCPIP_PORTS, "&TCP/IP Ports");
  popup(m_data, "&Data");
  popup(m_display, "&Display");
  popup(m_bottleFire, "Bottle Fire");
  popup(m_options, "O&ptions");
  popup(m_help, "&Help");
  return true;
}

void CRemoteMenu::AddRecentFile(const std::string& path) { m_recentFiles.Add(path); }

std::string CRemoteMenu::GetRecentFile(int index) const { return m_recentFiles.Get(index); }

}  // namespace CVRem
