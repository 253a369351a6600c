#pragma once
// PortalkAF2's resource numbers and the command ids of its menus that are
// not the controller's tool-bar commands (those are in Algorithm.h).
#include "platform/mfc/Afx.h"

namespace ptaf {

inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT IDD_SPLASH = 195;
inline constexpr UINT IDB_SPLASH = 196;
inline constexpr const char* kProgramName = "PortalkAF2";
inline constexpr const char* kProgramVersion = "2.1.4";
inline constexpr int kAboutYear = 2013;
inline constexpr const char* kHelpFile = "PortalkAFV2.chm";

enum EMenuCommand : UINT {
  ID_TOOLBAR_TOP = 32791,
  ID_TOOLBAR_LEFT = 32792,
  ID_APP_EXIT_PTAF = 32793,
  ID_SELECT_ALL_PTAF = 32796,
  ID_HELP_TOPICS_PTAF = 32802,
  ID_HEADER_FORM = 32815,
  ID_FILE_OPEN_SETUP = 32816,
  ID_FILE_SAVE_SETUP_AS = 32818,
  ID_FILE_SAVE_SETUP = 32824,
  ID_ERROR_LOG = 32829,
  ID_CYCLE_BAUDS = 32832,
  ID_SELECTED_BAUD_ONLY = 32833,
  ID_CYCLE_DATA_BITS = 32838,
  ID_SELECTED_DATA_BITS_ONLY = 32839,
  ID_MENU_DISCONNECT = 32840,
  ID_MENU_CAPTURE = 32841,
  ID_RECENT_SETUP_FIRST = 32842,
  ID_RECENT_SETUP_LAST = 32851,
  ID_CURRENT_CONFIGURATION = 32852,
  ID_DISPLAY_INI_FILE = 32853,
  ID_SEND_SCRIPT = 32854,
  ID_SET_BAUD_RATE = 32856,
  ID_RECENT_UPLOADS = 32857,
  ID_FILE_OPEN_OLD_INI = 32858,
  ID_EDIT_COPY_PTAF = 57634,
  ID_EDIT_PASTE_PTAF = 57637,
  ID_APP_ABOUT_PTAF = 57664,
};

// The icons, the splash picture, the frame's title and accelerators, once.
void RegisterPortalkAFResources();

}  // namespace ptaf
