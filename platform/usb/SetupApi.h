#pragma once
// The device installation calls a program makes to find USB devices by their
// device interface class, as it would on the system the suite was written
// for: a device information set of the devices present, their instance IDs,
// their interfaces with the interface paths (symbolic links) that CreateFileA
// opens, and the three names a device may carry. The devices are those of
// the root (UsbDevices.h); each has one interface of the class
// GUID_DEVINTERFACE_USB_DEVICE, so the i-th interface of a set belongs to its
// i-th device.
//
// A device's names: the interface key's "FriendlyName" value is its product
// string; SPDRP_FRIENDLYNAME is its manufacturer followed by its product
// (present when it reports a manufacturer); SPDRP_DEVICEDESC is the
// description of its interface (present when it has one).
#include <cstddef>
#include <cstdint>

#include "platform/com/Com.h"
#include "platform/os/Handles.h"
#include "platform/os/Messages.h"
#include "platform/os/SystemError.h"

// {A5DCBF10-6530-11D2-901F-00C04FB951ED}
inline constexpr GUID GUID_DEVINTERFACE_USB_DEVICE = {
    0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};

using HDEVINFO = void*;
// A registry key of a device interface: a handle, closed with RegCloseKey.
using HKEY = HANDLE;
using REGSAM = DWORD;

inline constexpr DWORD DIGCF_DEFAULT = 0x00000001;
inline constexpr DWORD DIGCF_PRESENT = 0x00000002;
inline constexpr DWORD DIGCF_ALLCLASSES = 0x00000004;
inline constexpr DWORD DIGCF_PROFILE = 0x00000008;
inline constexpr DWORD DIGCF_DEVICEINTERFACE = 0x00000010;

inline constexpr DWORD SPDRP_DEVICEDESC = 0x00000000;
inline constexpr DWORD SPDRP_MFG = 0x0000000B;
inline constexpr DWORD SPDRP_FRIENDLYNAME = 0x0000000C;

inline constexpr DWORD REG_SZ = 1;
inline constexpr REGSAM KEY_READ = 0x20019;

struct SP_DEVINFO_DATA {
  DWORD cbSize;
  GUID ClassGuid;
  DWORD DevInst;
  uintptr_t Reserved;
};
using PSP_DEVINFO_DATA = SP_DEVINFO_DATA*;

struct SP_DEVICE_INTERFACE_DATA {
  DWORD cbSize;
  GUID InterfaceClassGuid;
  DWORD Flags;
  uintptr_t Reserved;
};
using PSP_DEVICE_INTERFACE_DATA = SP_DEVICE_INTERFACE_DATA*;

// The path continues past the record's end, as far as its size allows.
struct SP_DEVICE_INTERFACE_DETAIL_DATA_A {
  DWORD cbSize;  // sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)
  char DevicePath[1];
};
using PSP_DEVICE_INTERFACE_DETAIL_DATA_A = SP_DEVICE_INTERFACE_DETAIL_DATA_A*;

// An empty set; INVALID_HANDLE_VALUE (as an HDEVINFO) on failure.
HDEVINFO SetupDiCreateDeviceInfoList(const GUID* classGuid, HWND parent);
// The devices with an interface of the class (DIGCF_DEVICEINTERFACE) added
// to `set` (returned), or to a new set when `set` is INVALID_HANDLE_VALUE.
// Only the local machine is served: a machine name fails with
// ERROR_INVALID_PARAMETER.
HDEVINFO SetupDiGetClassDevsExA(const GUID* classGuid, LPCSTR enumerator, HWND parent, DWORD flags,
                                HDEVINFO set, LPCSTR machineName, void* reserved);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO set);
// ERROR_NO_MORE_ITEMS past the last device.
BOOL SetupDiEnumDeviceInfo(HDEVINFO set, DWORD index, PSP_DEVINFO_DATA device);
BOOL SetupDiGetDeviceInstanceIdA(HDEVINFO set, PSP_DEVINFO_DATA device, LPSTR buffer, DWORD size,
                                 DWORD* requiredSize);
// With `device` null, the index counts the interfaces of the whole set.
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO set, PSP_DEVINFO_DATA device, const GUID* interfaceClass,
                                 DWORD index, PSP_DEVICE_INTERFACE_DATA interface);
// ERROR_INSUFFICIENT_BUFFER with the size needed in `requiredSize` when the
// record is too small (or null); `device` (may be null) gets the interface's device.
BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO set, PSP_DEVICE_INTERFACE_DATA interface,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail, DWORD detailSize,
                                      DWORD* requiredSize, PSP_DEVINFO_DATA device);
HKEY SetupDiOpenDeviceInterfaceRegKey(HDEVINFO set, PSP_DEVICE_INTERFACE_DATA interface, DWORD reserved,
                                      REGSAM access);
// ERROR_INVALID_DATA when the device has no such property.
BOOL SetupDiGetDeviceRegistryPropertyA(HDEVINFO set, PSP_DEVINFO_DATA device, DWORD property,
                                       DWORD* propertyRegDataType, BYTE* buffer, DWORD size,
                                       DWORD* requiredSize);

// Registry calls on a device interface's key; results are error codes.
// ERROR_FILE_NOT_FOUND for a value the key does not hold, ERROR_MORE_DATA
// (with the size needed) for a buffer too small.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegCloseKey(HKEY key);
