/*
 * Makes the menu bar and its four popups first, fills the popups, and hangs them on the bar last.
 * The instrument items come from the instrument table, so the order of its rows fixes both the
 * order of the items and their command numbers.
 */
#include "terminals/portalkv2/portalklaunch/PortalkMenu.h"

#include "terminals/portalkv2/portalklaunch/InstrumentTable.h"

namespace portalkLaunch {

bool CPortalkMenu::Build() {
  if (!m_menuBar.CreateMenu() || !m_instruments.CreatePopupMenu() || !m_tools.CreatePopupMenu() ||
      !m_options.CreatePopupMenu() || !m_help.CreatePopupMenu())
    return false;
  // The command number is the first one plus the row: row 3 gets ID_FIRST_INSTRUMENT + 3.
  for (int row = 0; row < kInstrumentRowCount; ++row) {
    m_instruments.AppendMenu(MF_STRING, ID_FIRST_INSTRUMENT + row, kInstrumentRows[row].menuText);
    if (kInstrumentRows[row].separatorAfter) m_instruments.AppendMenu(MF_SEPARATOR);
  }
  // Exactly one separator stands before "E&xit", whether or not the last row brings its own.
  if (!kInstrumentRows[kInstrumentRowCount - 1].separatorAfter) m_instruments.AppendMenu(MF_SEPARATOR);
  m_instruments.AppendMenu(MF_STRING, ID_INSTRUMENTS_EXIT, "E&xit");
  m_tools.AppendMenu(MF_STRING, ID_TOOLS_DIAGNOSTICS, "&Diagnostics log...");
  m_options.AppendMenu(MF_STRING, ID_OPTIONS_CONNECT_AT_STARTUP, "&Connect at startup");
  m_help.AppendMenu(MF_STRING, ID_HELP_CONTENTS, "&Contents");
  m_help.AppendMenu(MF_STRING, ID_HELP_ABOUT, "&About PortalkV2");
  m_menuBar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_instruments.GetSafeHmenu()), "&Instruments");
  m_menuBar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_tools.GetSafeHmenu()), "&Tools");
  m_menuBar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_options.GetSafeHmenu()), "&Options");
  m_menuBar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(m_help.GetSafeHmenu()), "&Help");
  return true;
}

}  // namespace portalkLaunch
