#pragma once
// Command, control and timer identifiers of Portalk's windows.
#include "platform/mfc/Afx.h"

namespace portalk {

enum : UINT {
  IDR_PORTALK = 100,
  // File
  IDM_EXIT = 2001,
  // Configure: the 22 types in type order, then the header prompts
  IDM_CONFIGURE_FIRST = 2010,
  IDM_CONFIGURE_LAST = IDM_CONFIGURE_FIRST + 21,
  IDM_HEADER_FORM = 2040,
  // Communications
  IDM_CONNECT = 2100,
  IDM_DISCONNECT = 2101,
  IDM_BREAK = 2102,
  IDM_BAUD_FIRST = 2110,  // 300 ... 38400
  IDM_BAUD_LAST = IDM_BAUD_FIRST + 7,
  IDM_PARITY_FIRST = 2120,  // None, Even, Odd
  IDM_PARITY_LAST = IDM_PARITY_FIRST + 2,
  IDM_DATABITS_FIRST = 2130,  // 7, 8
  IDM_DATABITS_LAST = IDM_DATABITS_FIRST + 1,
  IDM_CYCLE_BAUD = 2140,
  IDM_DEFAULT_BAUD_ONLY = 2141,
  IDM_CAPTURE = 2150,
  // Utilities
  IDM_STATUS = 2200,
  IDM_DIAGNOSTICS = 2201,
  IDM_CONVERT = 2202,
  // Data
  IDM_INIT_LOG = 2300,
  IDM_LOG_DATA = 2301,
  IDM_STOP = 2302,
  IDM_HEADERS = 2303,
  IDM_COEFFS = 2304,
  IDM_UPLOAD = 2305,
  // View
  IDM_VIEW_TOOLBAR = 2400,
  IDM_VIEW_STATUSBAR = 2401,
  // Help
  IDM_HELP_CONTENTS = 2500,
  IDM_ABOUT = 2501,
  // The toolbar's 12 buttons, in order (Connect ... Disconnect)
  IDT_FIRST = 2600,
  IDT_LAST = IDT_FIRST + 11,
  // The status bar's 9 panels
  IDS_PANEL_FIRST = 2700,
  IDS_PANEL_LAST = IDS_PANEL_FIRST + 8,
  // Accelerators
  IDR_ACCELERATORS = 101,
};

// The main window's timers: Timer1 ends a response wait, Timer2 the waits
// of the log commands.
enum : UINT_PTR { kTimer1 = 1, kTimer2 = 2, kTimer1Bound = 3 };

}  // namespace portalk
