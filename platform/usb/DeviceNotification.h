#pragma once
// Device-change notices to a window, as the system the suite was written for
// sends them: a window registered for the USB device interface class gets
// WM_DEVICECHANGE with DBT_DEVICEARRIVAL when a device appears and
// DBT_DEVICEREMOVECOMPLETE when one goes, lParam pointing at a
// DEV_BROADCAST_DEVICEINTERFACE_A whose dbcc_name is the device's interface
// path (its symbolic link). The message is sent (SendMessage) from a thread of
// the registration that looks at the root (UsbDevices.h) every
// tw::usb::kWatchPeriodMs of the suite clock; the record lives for the call.
// A device unplugged and plugged in again between two looks is told as both.
#include "platform/com/Com.h"
#include "platform/os/Messages.h"

inline constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
inline constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;
inline constexpr DWORD DBT_DEVTYP_DEVICEINTERFACE = 0x00000005;

inline constexpr DWORD DEVICE_NOTIFY_WINDOW_HANDLE = 0x00000000;
inline constexpr DWORD DEVICE_NOTIFY_ALL_INTERFACE_CLASSES = 0x00000004;

struct DEV_BROADCAST_HDR {
  DWORD dbch_size;
  DWORD dbch_devicetype;
  DWORD dbch_reserved;
};

// The name continues past the record's end; dbcc_size counts it with its terminator.
struct DEV_BROADCAST_DEVICEINTERFACE_A {
  DWORD dbcc_size;
  DWORD dbcc_devicetype;
  DWORD dbcc_reserved;
  GUID dbcc_classguid;
  char dbcc_name[1];
};

using HDEVNOTIFY = void*;

// The filter is a DEV_BROADCAST_DEVICEINTERFACE_A of DBT_DEVTYP_DEVICEINTERFACE
// naming its class (any class with DEVICE_NOTIFY_ALL_INTERFACE_CLASSES).
// Null with ERROR_INVALID_PARAMETER for another filter or window, or
// ERROR_INVALID_DATA for a filter of another device type.
HDEVNOTIFY RegisterDeviceNotificationA(HWND recipient, LPVOID filter, DWORD flags);
// Ends the registration: its thread is stopped and joined, the messages it
// sends to the calling thread meanwhile being handled.
BOOL UnregisterDeviceNotification(HDEVNOTIFY notification);

namespace tw::usb {

inline constexpr DWORD kWatchPeriodMs = 250;

}  // namespace tw::usb
