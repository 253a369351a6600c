#pragma once
// Command, control and timer identifiers of PortalkAF's main window.
#include "platform/mfc/Afx.h"

namespace portalkaf {

enum : UINT {
  // File
  IDM_FILE_OPEN = 3001,
  IDM_FILE_CLOSE = 3002,  // "Save Instrument Configuration..."
  IDM_FILE_EXIT = 3003,
  // Configure: the eleven pairs (TWLConf 0 to 10), then the header form
  IDM_TWLCONF_FIRST = 3010,
  IDM_TWLCONF_LAST = IDM_TWLCONF_FIRST + 10,
  IDM_CONFIG_HEAD_FORM = 3030,
  // Communications
  IDM_COMM_CONNECT_CTD = 3100,  // mnuCommConnect(0)
  IDM_COMM_CONNECT_AFM = 3101,  // mnuCommConnect(1)
  IDM_DISCONNECT = 3102,
  IDM_BAUD_FIRST = 3110,  // Baud(0) to Baud(7): 300 ... 38400
  IDM_BAUD_LAST = IDM_BAUD_FIRST + 7,
  IDM_PARITY_FIRST = 3120,  // Parity(1) to Parity(3): None, Even, Odd
  IDM_PARITY_LAST = IDM_PARITY_FIRST + 2,
  IDM_DATABITS_FIRST = 3130,  // Databits(1), Databits(2): 7, 8
  IDM_DATABITS_LAST = IDM_DATABITS_FIRST + 1,
  IDM_CYCLE_ON = 3140,
  IDM_CYCLE_OFF = 3141,
  IDM_COMM_CAPTURE = 3150,
  // Utilities
  IDM_UTILITIES_STATUS = 3200,
  IDM_UTILITIES_DIAGNOSE = 3201,
  IDM_BOTTLE_PARMS = 3202,
  IDM_UTILITIES_PROGRAM = 3203,
  IDM_UTILITIES_ARM = 3204,
  // Data
  IDM_DATA_INIT_LOG = 3300,
  IDM_DATA_LOG = 3301,
  IDM_STOP = 3302,
  IDM_DATA_HEADERS = 3303,
  IDM_DATA_UPLOAD = 3304,
  // View
  IDM_VIEW_TOOLBAR = 3400,
  IDM_VIEW_STATUSBAR = 3401,
  // Help
  IDM_HELP_CONTENTS = 3500,
  IDM_HELP_ABOUT = 3501,
  // The toolbar's 13 buttons, in order
  IDT_FIRST = 3600,
  IDT_LAST = IDT_FIRST + 12,
  // The status bar's 9 panels
  IDS_PANEL_FIRST = 3700,
  IDS_PANEL_LAST = IDS_PANEL_FIRST + 8,
  // The pop-up menus that EnableButtons enables (Baud Rate, Parity, Data Bits)
  IDM_COMM_BAUD = 3800,
  IDM_COMM_PARITY = 3801,
  IDM_COMM_DATABITS = 3802,
};

}  // namespace portalkaf
