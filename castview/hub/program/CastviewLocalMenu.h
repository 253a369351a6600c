#pragma once
// The main frame's menu bar, built in code, with the recently-used program
// setup files from Castview.ini.
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/mfc/Afx.h"
#include "platform/utility/MostRecentlyUsedMenu.h"

namespace CV2004 {

// A menu's items in order; an id of 0 makes a separator. CastviewRem's menu
// is built the same way.
struct SMenuItem {
  UINT id;
  const char* text;
};
void AppendMenuItems(CMenu& menu, std::initializer_list<SMenuItem> items);

inline constexpr UINT ID_RECENT_FILE_FIRST = 61254;
inline constexpr int kRecentFileCount = 10;

// The recently-used program setup files: the list in the section "Recent
// PSA files" of the program's .ini file and its popup "Recent Setup Files"
// at the end of the File menu, whose items are the commands 61254 (the
// newest) to 61263. Castview's and CastviewRem's menus both have one.
class CRecentSetupFilesMenu {
 public:
  explicit CRecentSetupFilesMenu(const std::string& iniFilePath);
  CRecentSetupFilesMenu(const CRecentSetupFilesMenu&) = delete;
  CRecentSetupFilesMenu& operator=(const CRecentSetupFilesMenu&) = delete;

  // Makes the popup and, when the list has entries, appends a separator and
  // the popup to `fileMenu`; false when the popup cannot be made.
  bool AppendTo(CMenu& fileMenu);
  // Puts the path at the top of the list (and the .ini file) and rebuilds the popup.
  void Add(const std::string& path);
  // Entry `index` (0 the newest); empty when there is none.
  std::string Get(int index) const;
  // The entry the command names, or -1 for another command.
  static int IndexOfCommand(UINT id);
  // Lets go of the popup: a menu bar that was destroyed took an attached
  // popup with it, so only a popup of its own is destroyed here.
  void Release(bool barDestroyed);

 private:
  TWUtility::CMostRecentlyUsedMenu m_list;
  CMenu m_popup;
  bool m_bAttached = false;
};

class CCastviewLocalMenu {
 public:
  CCastviewLocalMenu();
  virtual ~CCastviewLocalMenu();
  CCastviewLocalMenu(const CCastviewLocalMenu&) = delete;
  CCastviewLocalMenu& operator=(const CCastviewLocalMenu&) = delete;

  // Builds the bar and its popups; false when a menu cannot be made.
  bool BuildMenu(DWORD osMajorVersion);
  CMenu* GetMenuBar() { return &m_menuBar; }
  void AddRecentFile(const std::string& path);
  std::string GetRecentFile(int index) const;
  void OnMonitorDialogShown();
  void OnMonitorDialogClosed();
  void OnCastBegins();
  void OnCastEnds();
  bool IsCastRunning() const { return m_bCastRunning != 0; }
  bool IsMonitorDialogShown() const { return m_bMonitorDialogShown != 0; }
  void Cleanup();

 private:
  void UpdateConfigureItems();

  CMenu m_menuBar;
  CMenu m_file, m_display, m_realTime, m_realTimeControl, m_archived, m_tools, m_options, m_help;
  std::unique_ptr<CRecentSetupFilesMenu> m_pRecentFiles;
  int m_bMonitorDialogShown = 0;
  int m_bCastRunning = 0;
};

}  // namespace CV2004
