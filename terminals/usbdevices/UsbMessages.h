#pragma once
// The window messages of PortalkUSB that its workers send and post.
#include "platform/os/Messages.h"

namespace usbDevices {

inline constexpr UINT WM_USB_PROGRESS = WM_USER + 535;            // 1559: index, percent
inline constexpr UINT WM_USB_READER_DONE = WM_USER + 536;         // 1560: reader index
inline constexpr UINT WM_INSTRUMENT_STATE_DONE = WM_USER + 537;   // 1561
inline constexpr UINT WM_ALL_STATES_DONE = WM_USER + 538;         // 1562: 1 and a text when it could not run
inline constexpr UINT WM_SET_STATUS_TEXT = WM_USER + 541;         // 1565: text
inline constexpr UINT WM_PROGRESS_TEXT = WM_USER + 543;           // 1567: percent, text
inline constexpr UINT WM_ENABLE_FOR_TASK = WM_USER + 546;         // 1570
inline constexpr UINT WM_HARDWARE_DATA_DONE = WM_USER + 549;      // 1573
inline constexpr UINT WM_IDENTIFY_DONE = WM_USER + 550;           // 1574

}  // namespace usbDevices
