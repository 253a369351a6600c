#pragma once
// Resource and control identifiers of the endurance wizard.
#include "platform/mfc/WinDef.h"

namespace Longhaul {

// Resources.
inline constexpr UINT IDS_INTRO_TITLE = 102;
inline constexpr UINT IDS_PRODUCT = 103;
inline constexpr UINT IDB_WIZARD = 129;
inline constexpr UINT IDI_WIZARD = 134;

// Dialog resources of the pages.
inline constexpr UINT IDD_INTRO = 103;
inline constexpr UINT IDD_MOOR_MODEL = 104;
inline constexpr UINT IDD_BATTERY = 105;
inline constexpr UINT IDD_PRESSURE = 106;
inline constexpr UINT IDD_SAMPLE_RATE = 107;
inline constexpr UINT IDD_PUMP = 108;
inline constexpr UINT IDD_SENSOR_LIST = 109;
inline constexpr UINT IDD_FINISH = 110;
inline constexpr UINT IDD_81_SAMPLING = 111;
inline constexpr UINT IDD_83_SAMPLING = 112;
inline constexpr UINT IDD_97_SAMPLE_RATE = 136;

// The report box, on every page after the interface page.
inline constexpr int IDC_RESULTS = 1000;

// First page: one radio button per model index.
inline constexpr int IDC_MODEL_FIRST = 1010;
inline constexpr int IDC_MODEL_LAST = IDC_MODEL_FIRST + 8;
inline constexpr int IDC_INTRO_TEXT = 1019;

// Interface page.
inline constexpr int IDC_RS232 = 1020;
inline constexpr int IDC_RS485 = 1021;
inline constexpr int IDC_IM = 1022;
inline constexpr int IDC_FIRMWARE_LABEL = 1023;
inline constexpr int IDC_FIRMWARE = 1024;
inline constexpr int IDC_MODEL_TEXT = 1025;
inline constexpr int IDC_MOOR_TEXT = 1026;

// Pressure sensor page.
inline constexpr int IDC_PRESSURE_LABEL = 1030;
inline constexpr int IDC_PRESSURE_TYPE = 1031;
inline constexpr int IDC_PAROS_LABEL = 1032;
inline constexpr int IDC_PAROS_TIME = 1033;

// Moored pump page.
inline constexpr int IDC_PUMP_LABEL = 1040;
inline constexpr int IDC_PUMP_TYPE = 1041;
inline constexpr int IDC_PUMP_MODE1 = 1042;
inline constexpr int IDC_PUMP_MODE2 = 1043;

// Sampling pages (the same identifier for the same entry on every page).
inline constexpr int IDC_INTERVAL_LABEL = 1050;
inline constexpr int IDC_INTERVAL = 1051;
inline constexpr int IDC_NCYCLES_LABEL = 1052;
inline constexpr int IDC_NCYCLES = 1053;
inline constexpr int IDC_DELAY_BEFORE_LABEL = 1054;
inline constexpr int IDC_DELAY_BEFORE = 1055;
inline constexpr int IDC_DELAY_AFTER_LABEL = 1056;
inline constexpr int IDC_DELAY_AFTER = 1057;
inline constexpr int IDC_QUERIED_LABEL = 1058;
inline constexpr int IDC_QUERIED = 1059;
inline constexpr int IDC_COMM_RATE_LABEL = 1060;
inline constexpr int IDC_COMM_RATE = 1061;
inline constexpr int IDC_AUTONOMOUS = 1070;
inline constexpr int IDC_POLLED = 1071;
inline constexpr int IDC_SERIAL_SYNC = 1072;
inline constexpr int IDC_TRANSMIT_RT = 1073;
inline constexpr int IDC_RECEIVE_LINE = 1074;
inline constexpr int IDC_MODE_INTERVAL = 1080;
inline constexpr int IDC_MODE_CONTINUOUS = 1081;
inline constexpr int IDC_MODE_POLLED_LOW = 1082;
inline constexpr int IDC_MODE_POLLED_HIGH = 1083;

// Auxiliary sensor page: nine rows of a type list and a current edit.
inline constexpr int kSensorRows = 9;
inline constexpr int IDC_AUX_COUNT_LABEL = 1090;
inline constexpr int IDC_AUX_COUNT = 1091;
inline constexpr int IDC_AUX_TYPE_LABEL = 1092;
inline constexpr int IDC_AUX_CURRENT_LABEL = 1093;
inline constexpr int IDC_AUX_TYPE_FIRST = 1100;
inline constexpr int IDC_AUX_CURRENT_FIRST = 1110;

// Battery page.
inline constexpr int IDC_BATTERY_LABEL = 1120;
inline constexpr int IDC_BATTERY_TYPE = 1121;
inline constexpr int IDC_TEMP_LABEL = 1122;
inline constexpr int IDC_TEMP = 1123;
inline constexpr int IDC_PRESS_LABEL = 1124;
inline constexpr int IDC_PRESS = 1125;
inline constexpr int IDC_TAU_LABEL = 1126;
inline constexpr int IDC_TAU = 1127;
inline constexpr int IDC_TAU_NOTE = 1128;

// Finish page.
inline constexpr int IDC_VIEW_TEXT = 1130;
inline constexpr int IDC_SAVE_SCRIPT = 1131;

// Makes the wizard's strings, bitmap, icon and page templates known (once).
void RegisterResources();

}  // namespace Longhaul
