#pragma once
// The launcher's menu bar, built in code: "&Instruments" (the instrument
// table and "E&xit"), "&Tools", "&Options" and "&Help".
#include "platform/mfc/Afx.h"

namespace portalkLaunch {

inline constexpr UINT ID_HELP_CONTENTS = 32771;
inline constexpr UINT ID_HELP_ABOUT = 32772;
inline constexpr UINT ID_TOOLS_DIAGNOSTICS = 32773;
inline constexpr UINT ID_OPTIONS_CONNECT_AT_STARTUP = 32775;
inline constexpr UINT ID_INSTRUMENTS_EXIT = 32778;

class CPortalkMenu {
 public:
  // Builds the five menus; false when one could not be made.
  bool Build();
  CMenu& GetMenuBar() { return m_menuBar; }
  CMenu& GetInstruments() { return m_instruments; }

 private:
  CMenu m_menuBar, m_instruments, m_tools, m_options, m_help;
};

}  // namespace portalkLaunch
