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
  CMenu m_file, m_display, m_realTime, m_realTimeControl, m_archived, m_tools, m_options, m_help, m_recent;
  std::unique_ptr<TWUtility::CMostRecentlyUsedMenu> m_pRecentFiles;
  int m_bMonitorDialogShown = 0;
  int m_bCastRunning = 0;
};

}  // namespace CV2004
