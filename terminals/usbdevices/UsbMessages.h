#pragma once
// The window messages of PortalkUSB that its workers send and post.
#include "platform/os/Messages.h"

namespace usbDevices {

inline constexpr UINT WM_USB_PROGRESS = WM_USER + 535;            // 1559: index, percent
inline constexpr UINT WM_USB_READER_DONE = WM_USER + 536;         // 1560: reader index
inline constexpr UINT WM_INSTRUMENT_STATE_DONE = WM_USER + 537;   // 1561
inline constexpr UINT WM_ALL_STATES_DONE = WM_USER + 538;         // 1562: 1 and a text when it could not run
inline constexpr UINT WM_REMOVE_PANEL = WM_USER + 539;            // 1563: to a panel
inline constexpr UINT WM_CONFIGURATION_DONE = WM_USER + 540;      // 1564: to a panel
inline constexpr UINT WM_SET_STATUS_TEXT = WM_USER + 541;         // 1565: text
inline constexpr UINT WM_REFRESH_AFTER_UPDATE = WM_USER + 542;    // 1566; wParam 1: the update succeeded
inline constexpr UINT WM_PROGRESS_TEXT = WM_USER + 543;           // 1567: percent, text
inline constexpr UINT WM_UPLOAD_THREAD_EXIT = WM_USER + 544;      // 1568: job index
inline constexpr UINT WM_UPLOAD_PROGRESS_TEXT = WM_USER + 545;    // 1569: percent, text (the upload manager's)
inline constexpr UINT WM_ENABLE_FOR_TASK = WM_USER + 546;         // 1570: sender, 0 disable / 1 enable
inline constexpr UINT WM_FIND_RANGE_PROGRESS = WM_USER + 547;     // 1571: percent, text
inline constexpr UINT WM_SELECT_SINGLE_DEVICE = WM_USER + 548;    // 1572
inline constexpr UINT WM_HARDWARE_DATA_DONE = WM_USER + 549;      // 1573
inline constexpr UINT WM_IDENTIFY_DONE = WM_USER + 550;           // 1574
inline constexpr UINT WM_TEST_DONE = WM_USER + 551;               // 1575: instance
inline constexpr UINT WM_SHOW_INFO = WM_USER + 552;               // 1576: text
// The capture file could not be written (posted by a reader's capture).
inline constexpr UINT WM_CAPTURE_FAILED = WM_USER + 560;          // 1584

}  // namespace usbDevices
