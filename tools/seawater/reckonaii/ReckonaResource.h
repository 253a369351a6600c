#pragma once
// Resource and control numbers of the seawater calculator.

namespace Reckona {

inline constexpr int IDR_MAINFRAME = 128;  // the program icon
inline constexpr int IDD_SPLASH = 129;
inline constexpr int IDD_EOS80 = 130;
inline constexpr int IDD_TEOS10 = 131;
inline constexpr int IDB_SPLASH = 132;
inline constexpr int IDD_ABOUTBOX = 100;

inline constexpr int IDM_ABOUTBOX = 16;  // the system menu's About entry
inline constexpr int WM_RECKONA_SETFONT = 1124;
inline constexpr int HELP_TOPIC_SHEET = 3000;

// EOS-80 inputs and their labels.
inline constexpr int IDC_PRESSURE = 1000;
inline constexpr int IDC_TEMPERATURE68 = 1001;
inline constexpr int IDC_TEMPERATURE90 = 1002;
inline constexpr int IDC_CONDUCTIVITY = 1003;
inline constexpr int IDC_SALINITY = 1004;
inline constexpr int IDC_REFERENCE_PRESSURE = 1005;
inline constexpr int IDC_LATITUDE = 1006;
inline constexpr int IDC_EOS80_LABEL_FIRST = 1045;  // 1045 to 1051, in the inputs' order

// TEOS-10 inputs and their labels.
inline constexpr int IDC_TEOS_SP = 1012;
inline constexpr int IDC_TEOS_T = 1013;
inline constexpr int IDC_TEOS_P = 1014;
inline constexpr int IDC_TEOS_PREF = 1015;
inline constexpr int IDC_TEOS_LATITUDE = 1016;
inline constexpr int IDC_TEOS_LONGITUDE = 1017;
inline constexpr int IDC_TEOS_SA = 1024;
inline constexpr int IDC_TEOS_SR = 1033;
inline constexpr int IDC_TEOS_SATURATION = 1034;
inline constexpr int IDC_TEOS_LABEL_FIRST = 1035;  // 1035 to 1043, in the inputs' order

inline constexpr int IDC_RESULTS = 1019;
inline constexpr int IDC_REPORT = 1044;
inline constexpr int IDC_ABOUT_VERSION = 1032;
inline constexpr int IDC_EOS80_INTRO = 1052;
inline constexpr int IDC_TEOS_INTRO = 1053;
inline constexpr int IDC_ABOUT_ICON = 1054;

// Register the templates, icon and pictures (once per process).
void RegisterResources();

}  // namespace Reckona
