/*
 * Answers device installation queries from the USB devices found under the root.
 * SetupDiGetClassDevsExA takes a snapshot of them into a heap-allocated set, whose address is the
 * handle; the enumerating calls then give out records that hold 1-based positions in it, and the
 * other calls turn those records back into devices. Every use of a set goes through WithSet, which
 * checks the handle against the live sets and keeps them locked meanwhile. A registry key holds
 * its own copy of the product name, so it outlives the set it was opened from.
 */
#include "platform/usb/SetupApi.h"

#include <strings.h>

#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/usb/UsbDevices.h"

namespace {

using tw::usb::SUsbDevice;

// Devices are only ever appended, so the positions in records given out earlier stay right when a
// later call adds more.
struct SDeviceInfoSet {
  std::vector<SUsbDevice> devices;
};

// The sets alive, so that a destroyed or made-up one is refused.
std::mutex g_setsLock;
// Guarded by g_setsLock, as are the contents of each set in it.
std::set<SDeviceInfoSet*> g_sets;

HDEVINFO const kInvalidSet = reinterpret_cast<HDEVINFO>(INVALID_HANDLE_VALUE);

// A device's interface key: the values it holds.
class CInterfaceKey : public KernelObject {
 public:
  // The name never changes after this, so queries from several threads need no lock of the key's
  // own.
  explicit CInterfaceKey(std::string friendlyName) : m_friendlyName(std::move(friendlyName)) {}
  bool TrySatisfyWait(bool) override { return false; }
  bool IsWaitable() const override { return false; }
  // Empty when the key holds no such value.
  std::string Value(const char* name) const {
    // Value names are compared without regard to case, as registry names are. A null name, which
    // would mean a key's default value, finds nothing here.
    return name && strcasecmp(name, "FriendlyName") == 0 ? m_friendlyName : "";
  }

 private:
  const std::string m_friendlyName;
};

// Runs `use` on the live set behind `handle` under the sets' lock; FALSE with
// ERROR_INVALID_HANDLE for any other handle.
template <class Use>
BOOL WithSet(HDEVINFO handle, Use use) {
  // The mutex is not recursive: `use` must not call anything that takes it again, such as
  // SetupDiCreateDeviceInfoList.
  std::lock_guard<std::mutex> lock(g_setsLock);
  auto* set = static_cast<SDeviceInfoSet*>(handle);
  // The handle is only compared as an address here; it is not dereferenced until it is known to be
  // a live set.
  if (!g_sets.count(set)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return use(*set);
}

// The device a device record names; null (ERROR_INVALID_PARAMETER or
// ERROR_INVALID_USER_BUFFER) when it names none of this set.
const SUsbDevice* DeviceOf(const SDeviceInfoSet& set, const SP_DEVINFO_DATA* device) {
  if (!device) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (device->cbSize != sizeof(SP_DEVINFO_DATA)) {
    SetLastError(ERROR_INVALID_USER_BUFFER);
    return nullptr;
  }
  // Reserved carries the address of the set that filled the record, so a record from another set
  // is refused even when its number would fit. DevInst counts from 1, which lets a zeroed record
  // be told from the first device.
  if (device->Reserved != reinterpret_cast<uintptr_t>(&set) || device->DevInst == 0 ||
      device->DevInst > set.devices.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The pointer leads into the vector and holds only under the sets' lock, because adding devices
  // may move them.
  return &set.devices[device->DevInst - 1];
}

// An interface record carries its device's position plus one in Reserved: 1 is the first device,
// and 0 marks a record that was never filled.
const SUsbDevice* DeviceOfInterface(const SDeviceInfoSet& set, const SP_DEVICE_INTERFACE_DATA* interface) {
  if (!interface) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (interface->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
    SetLastError(ERROR_INVALID_USER_BUFFER);
    return nullptr;
  }
  if (interface->Reserved == 0 || interface->Reserved > set.devices.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return &set.devices[interface->Reserved - 1];
}

// Leaves cbSize alone, since that is the caller's to set and is checked before this runs.
void FillDevice(const SDeviceInfoSet& set, std::size_t index, SP_DEVINFO_DATA* device) {
  device->ClassGuid = GUID_DEVINTERFACE_USB_DEVICE;
  device->DevInst = static_cast<DWORD>(index + 1);
  device->Reserved = reinterpret_cast<uintptr_t>(&set);
}

// Copies a text with its terminator into a caller's buffer.
BOOL CopyOut(const std::string& text, char* buffer, DWORD size, DWORD* required) {
  // The terminator counts: a text of 3 characters needs 4 bytes, and a buffer of 3 is refused with
  // nothing copied. `required` is set in both cases, so a first call with a null buffer asks for
  // the size.
  const DWORD needed = static_cast<DWORD>(text.size() + 1);
  if (required) *required = needed;
  if (!buffer || size < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, text.c_str(), needed);
  return TRUE;
}

}  // namespace

// The class and the parent window play no part; the set starts empty and belongs to the caller
// until SetupDiDestroyDeviceInfoList.
HDEVINFO SetupDiCreateDeviceInfoList(const GUID*, HWND) {
  auto* set = new SDeviceInfoSet;
  std::lock_guard<std::mutex> lock(g_setsLock);
  g_sets.insert(set);
  return set;
}

HDEVINFO SetupDiGetClassDevsExA(const GUID* classGuid, LPCSTR, HWND parent, DWORD flags, HDEVINFO set,
                                LPCSTR machineName, void*) {
  if (machineName && *machineName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return kInvalidSet;
  }
  // Only USB device interfaces exist here; a set of another class is empty.
  std::vector<SUsbDevice> found;
  // The class is compared only without DIGCF_ALLCLASSES; without DIGCF_DEVICEINTERFACE nothing is
  // listed whatever the class. Such a call still succeeds, with no devices added.
  const bool usbInterfaces = (flags & DIGCF_DEVICEINTERFACE) &&
                             ((flags & DIGCF_ALLCLASSES) || (classGuid && *classGuid == GUID_DEVINTERFACE_USB_DEVICE));
  if (usbInterfaces) found = tw::usb::ListUsbDevices(tw::usb::UsbRoot());
  HDEVINFO target = set;
  // Null is taken like the invalid handle and gives a new set. This has to come before WithSet, as
  // making a set takes the same lock.
  if (target == kInvalidSet || !target) target = SetupDiCreateDeviceInfoList(classGuid, parent);
  const BOOL added = WithSet(target, [&](SDeviceInfoSet& into) {
    for (SUsbDevice& device : found) into.devices.push_back(std::move(device));
    return TRUE;
  });
  // Reached with a `set` that is not alive; WithSet has left ERROR_INVALID_HANDLE as the reason.
  if (!added) return kInvalidSet;
  SetLastError(ERROR_SUCCESS);
  return target;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO handle) {
  auto* set = static_cast<SDeviceInfoSet*>(handle);
  {
    std::lock_guard<std::mutex> lock(g_setsLock);
    if (!g_sets.erase(set)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
  }
  // Deleting outside the lock is enough: a WithSet call that was using the set has finished, and
  // once erased no later one can reach it.
  delete set;
  return TRUE;
}

BOOL SetupDiEnumDeviceInfo(HDEVINFO handle, DWORD index, PSP_DEVINFO_DATA device) {
  return WithSet(handle, [&](const SDeviceInfoSet& set) {
    if (!device || device->cbSize != sizeof(SP_DEVINFO_DATA)) {
      SetLastError(device ? ERROR_INVALID_USER_BUFFER : ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    // Callers count up from 0 until this error, so it marks the normal end of a listing.
    if (index >= set.devices.size()) {
      SetLastError(ERROR_NO_MORE_ITEMS);
      return FALSE;
    }
    FillDevice(set, index, device);
    return TRUE;
  });
}

BOOL SetupDiGetDeviceInstanceIdA(HDEVINFO handle, PSP_DEVINFO_DATA device, LPSTR buffer, DWORD size,
                                 DWORD* requiredSize) {
  return WithSet(handle, [&](const SDeviceInfoSet& set) {
    const SUsbDevice* found = DeviceOf(set, device);
    return found ? CopyOut(found->instanceId, buffer, size, requiredSize) : FALSE;
  });
}

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO handle, PSP_DEVINFO_DATA device, const GUID* interfaceClass,
                                 DWORD index, PSP_DEVICE_INTERFACE_DATA interface) {
  return WithSet(handle, [&](const SDeviceInfoSet& set) {
    if (!interface || interface->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
      SetLastError(interface ? ERROR_INVALID_USER_BUFFER : ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    std::size_t position = index;
    if (device) {
      // One interface a device.
      if (!DeviceOf(set, device)) return FALSE;
      // For the record with DevInst 3, index 0 gives position 2, the third device. A higher index
      // is sent past the end so that the check below answers ERROR_NO_MORE_ITEMS.
      position = index == 0 ? device->DevInst - 1 : set.devices.size();
    }
    if (!interfaceClass || !(*interfaceClass == GUID_DEVINTERFACE_USB_DEVICE) || position >= set.devices.size()) {
      SetLastError(ERROR_NO_MORE_ITEMS);
      return FALSE;
    }
    interface->InterfaceClassGuid = GUID_DEVINTERFACE_USB_DEVICE;
    interface->Flags = 0x1;  // SPINT_ACTIVE
    interface->Reserved = position + 1;
    return TRUE;
  });
}

BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO handle, PSP_DEVICE_INTERFACE_DATA interface,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail, DWORD detailSize,
                                      DWORD* requiredSize, PSP_DEVINFO_DATA device) {
  return WithSet(handle, [&](const SDeviceInfoSet& set) {
    const SUsbDevice* found = DeviceOfInterface(set, interface);
    if (!found) return FALSE;
    // The size runs from the record's start to the path's terminator: with a four-byte DWORD, a
    // path of 60 characters needs 4 + 60 + 1 = 65 bytes. cbSize is a different thing, the fixed
    // size of the declared record.
    const DWORD needed =
        static_cast<DWORD>(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) + found->symbolicLink.size() + 1);
    // Set before the buffer is looked at, so the usual first call with a null record learns the
    // size from its failure.
    if (requiredSize) *requiredSize = needed;
    if (detail && detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)) {
      SetLastError(ERROR_INVALID_USER_BUFFER);
      return FALSE;
    }
    if (!detail || detailSize < needed) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    if (device) {
      if (device->cbSize != sizeof(SP_DEVINFO_DATA)) {
        SetLastError(ERROR_INVALID_USER_BUFFER);
        return FALSE;
      }
      FillDevice(set, interface->Reserved - 1, device);
    }
    std::memcpy(detail->DevicePath, found->symbolicLink.c_str(), found->symbolicLink.size() + 1);
    return TRUE;
  });
}

HKEY SetupDiOpenDeviceInterfaceRegKey(HDEVINFO handle, PSP_DEVICE_INTERFACE_DATA interface, DWORD, REGSAM) {
  std::string friendlyName;
  const BOOL found = WithSet(handle, [&](const SDeviceInfoSet& set) {
    const SUsbDevice* device = DeviceOfInterface(set, interface);
    // Copied while the lock is held, since the device may move or go with its set afterwards. An
    // empty product still opens a key; the query on it then finds no value.
    if (device) friendlyName = device->product;
    return device ? TRUE : FALSE;
  });
  if (!found) return INVALID_HANDLE_VALUE;
  HKEY key = tw::os::MakeHandle<CInterfaceKey>(std::move(friendlyName));
  return key ? key : INVALID_HANDLE_VALUE;
}

BOOL SetupDiGetDeviceRegistryPropertyA(HDEVINFO handle, PSP_DEVINFO_DATA device, DWORD property,
                                       DWORD* propertyRegDataType, BYTE* buffer, DWORD size, DWORD* requiredSize) {
  return WithSet(handle, [&](const SDeviceInfoSet& set) {
    const SUsbDevice* found = DeviceOf(set, device);
    if (!found) return FALSE;
    std::string value;
    switch (property) {
      case SPDRP_FRIENDLYNAME:
        // Manufacturer "Maker" and product "Scope" give "Maker Scope". With no manufacturer the
        // value stays empty even when there is a product, and the call fails below.
        if (!found->manufacturer.empty())
          value = found->manufacturer + (found->product.empty() ? "" : " " + found->product);
        break;
      case SPDRP_MFG: value = found->manufacturer; break;
      case SPDRP_DEVICEDESC: value = found->interfaceDescription; break;
      default: break;
    }
    if (value.empty()) {
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    // Set before the copy, so a call that only asks for the size learns the type too.
    if (propertyRegDataType) *propertyRegDataType = REG_SZ;
    return CopyOut(value, reinterpret_cast<char*>(buffer), size, requiredSize);
  });
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  tw::os::HeldObject<CInterfaceKey> object(key);
  if (!object) return static_cast<LONG>(ERROR_INVALID_HANDLE);
  const std::string value = object->Value(valueName);
  if (value.empty()) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
  if (type) *type = REG_SZ;
  const DWORD needed = static_cast<DWORD>(value.size() + 1);
  // With neither a size nor a buffer the call only tells whether the value exists; a buffer of
  // unknown size is refused.
  if (!size) return data ? static_cast<LONG>(ERROR_INVALID_PARAMETER) : static_cast<LONG>(ERROR_SUCCESS);
  // The caller's room has to be read before `*size` is overwritten with the size needed.
  const DWORD room = *size;
  *size = needed;
  if (!data) return static_cast<LONG>(ERROR_SUCCESS);
  if (room < needed) return static_cast<LONG>(ERROR_MORE_DATA);
  std::memcpy(data, value.c_str(), needed);
  return static_cast<LONG>(ERROR_SUCCESS);
}

LONG RegCloseKey(HKEY key) {
  tw::os::HeldObject<CInterfaceKey> object(key);
  // Only handles of interface keys are closed here; CloseHandle alone would take other kinds as
  // well.
  if (!object) return static_cast<LONG>(ERROR_INVALID_HANDLE);
  return CloseHandle(key) ? static_cast<LONG>(ERROR_SUCCESS) : static_cast<LONG>(GetLastError());
}
