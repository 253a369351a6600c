/*
 * Turns regular looks at the USB root into device-change messages. A registration for USB devices
 * owns a thread that lists the devices each period, compares them with its previous list and sends
 * the window a message for each difference. The handle given out is the registration's pointer,
 * and a locked set of these pointers tells which handles are live.
 */
#include "platform/usb/DeviceNotification.h"

#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/os/Sync.h"
#include "platform/os/SystemError.h"
#include "platform/os/Thread.h"
#include "platform/usb/SetupApi.h"
#include "platform/usb/UsbDevices.h"

namespace {

// The devices present, by interface path, with how often each was plugged in.
std::map<std::string, uint32_t> DevicesPresent() {
  std::map<std::string, uint32_t> present;
  for (const tw::usb::SUsbDevice& device : tw::usb::ListUsbDevices(tw::usb::UsbRoot()))
    present[device.symbolicLink] = device.plugCount;
  return present;
}

void Tell(HWND window, WPARAM event, const std::string& link) {
  // The record is cut to the link's length: a link of 10 characters takes 11 bytes from the start
  // of dbcc_name, terminator included.
  std::vector<char> record(offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name) + link.size() + 1);
  auto* notice = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_A*>(record.data());
  notice->dbcc_size = static_cast<DWORD>(record.size());
  notice->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  notice->dbcc_reserved = 0;
  notice->dbcc_classguid = GUID_DEVINTERFACE_USB_DEVICE;
  std::memcpy(notice->dbcc_name, link.c_str(), link.size() + 1);
  // SendMessage returns only once the window has handled the message, so the local record outlives
  // its use and the watching thread stands still meanwhile.
  SendMessage(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(notice));
}

class CRegistration {
 public:
  // The first list is taken here, before the thread starts, so devices already present are not
  // told as arrivals.
  explicit CRegistration(HWND window)
      : m_window(window), m_stop(CreateEvent(nullptr, TRUE, FALSE, nullptr)), m_present(DevicesPresent()) {}

  bool Start() {
    if (!m_stop) return false;
    m_thread.Reset(tw::os::StartThread([this] { return Watch(); }));
    return static_cast<bool>(m_thread);
  }

  void Stop() {
    if (m_stop) SetEvent(m_stop.Get());
    // The watching thread may be inside SendMessage to a window of the calling thread. A plain
    // wait would then leave each waiting for the other.
    if (m_thread) tw::os::WaitHandlingSentMessages(m_thread.Get(), [] { return false; });
  }

 private:
  DWORD Watch() {
    // The timeout is the tick and a signaled stop event ends the loop. A stop set during a round
    // is seen only after that round's messages are sent.
    while (WaitForSingleObject(m_stop.Get(), tw::usb::kWatchPeriodMs) == WAIT_TIMEOUT) {
      const std::map<std::string, uint32_t> now = DevicesPresent();
      // Removals go out before arrivals: a link whose plug count went from 1 to 2 is told as
      // removed here, then as arrived below.
      for (const auto& [link, plugCount] : m_present) {
        const auto still = now.find(link);
        if (still == now.end() || still->second != plugCount) Tell(m_window, DBT_DEVICEREMOVECOMPLETE, link);
      }
      for (const auto& [link, plugCount] : now) {
        const auto before = m_present.find(link);
        if (before == m_present.end() || before->second != plugCount) Tell(m_window, DBT_DEVICEARRIVAL, link);
      }
      // Replaced only after both loops, since each compares against the old list.
      m_present = now;
    }
    return 0;
  }

  const HWND m_window;
  tw::os::UniqueHandle m_stop;
  tw::os::UniqueHandle m_thread;
  std::map<std::string, uint32_t> m_present;  // the watching thread's
};

std::mutex g_registrationsLock;
std::set<CRegistration*> g_registrations;

}  // namespace

HDEVNOTIFY RegisterDeviceNotificationA(HWND recipient, LPVOID filter, DWORD flags) {
  const auto* header = static_cast<const DEV_BROADCAST_HDR*>(filter);
  // The size must reach up to the name because the class GUID before it is read below. The mask
  // covers the two lowest bits, so DEVICE_NOTIFY_ALL_INTERFACE_CLASSES (4) passes.
  if (!recipient || !IsWindow(recipient) || !header || (flags & 0x3) != DEVICE_NOTIFY_WINDOW_HANDLE ||
      header->dbch_size < offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // Only USB device interfaces exist here: a window asking for another class
  // is registered and never told anything.
  const auto* interfaceFilter = static_cast<const DEV_BROADCAST_DEVICEINTERFACE_A*>(filter);
  const bool usb = (flags & DEVICE_NOTIFY_ALL_INTERFACE_CLASSES) ||
                   interfaceFilter->dbcc_classguid == GUID_DEVINTERFACE_USB_DEVICE;
  auto* registration = new CRegistration(recipient);
  // Without a USB class no thread is started, yet the handle is valid and is unregistered in the
  // same way.
  if (usb && !registration->Start()) {
    delete registration;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(g_registrationsLock);
  g_registrations.insert(registration);
  return registration;
}

BOOL UnregisterDeviceNotification(HDEVNOTIFY notification) {
  auto* registration = static_cast<CRegistration*>(notification);
  {
    std::lock_guard<std::mutex> lock(g_registrationsLock);
    // The pointer is only looked up, not followed, so an unknown or null handle fails here. Of two
    // calls with one handle, only the one that erases it goes on to delete.
    if (!g_registrations.erase(registration)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
  }
  // Runs after the lock is released: a message handled during the wait may itself register or
  // unregister, which takes the same non-recursive mutex.
  registration->Stop();
  delete registration;
  return TRUE;
}
