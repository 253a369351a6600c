#pragma once
// The resource numbers of PortalkUSB: its icon, the main window's template
// and controls, and the images of its buttons.
#include "platform/mfc/WinDef.h"

namespace usbDevices {

inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT IDD_USBDEVICES_DIALOG = 157;

// The main window's controls.
inline constexpr int IDC_EXIT = 1000;
inline constexpr int IDC_UPLOAD = 1001;
inline constexpr int IDC_UPLOAD_ALL = 1002;
inline constexpr int IDC_CAPTURE = 1003;
inline constexpr int IDC_DIAGNOSTICS = 1004;
inline constexpr int IDC_ABOUT = 1005;
inline constexpr int IDC_HELP_BUTTON = 1006;
inline constexpr int IDC_DEVICE_LIST = 1007;
inline constexpr int IDC_TERMINAL = 1008;
inline constexpr int IDC_LEFT_GROUP = 1009;
inline constexpr int IDC_CANCEL_TASK = 1010;
inline constexpr int IDC_REFRESH = 1019;
inline constexpr int IDC_MIDDLE_GROUP = 1020;
inline constexpr int IDC_PROGRESS = 1021;
inline constexpr int IDC_STATUS = 1022;
inline constexpr int IDC_STATUS_GROUP = 1024;
inline constexpr int IDC_RIGHT_GROUP = 1025;
inline constexpr int IDC_MIDDLE_AREA = 1026;
inline constexpr int IDC_RIGHT_AREA = 1027;
inline constexpr int IDC_EXECUTE = 1141;
inline constexpr int IDC_OPTIONS = 1142;
inline constexpr int IDC_CONNECTED_DEVICES = 1176;
inline constexpr int IDC_CAPTURE_LABEL = 1177;
inline constexpr int IDC_CONVERT = 1181;
inline constexpr int IDC_EC_TEST = 1203;

// The main window's design size in dialog units and its buttons' row.
inline constexpr int kDesignWidth = 641;
inline constexpr int kDesignHeight = 356;
inline constexpr int kButtonWidth = 42;
inline constexpr int kButtonHeight = 36;
inline constexpr int kButtonTop = 2;
inline constexpr int kButtonStep = 48;
inline constexpr int kFirstButtonLeft = 7;
inline constexpr int kSecondRowLeft = 391;

}  // namespace usbDevices
