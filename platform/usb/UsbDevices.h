#pragma once
// The USB devices present, as sysfs shows them: the system's own (/sys), or
// a folder laid out like it that a test or a simulated instrument fills
// (FakeRoot.h). Each device carries the names the programs know it by on
// the system they were written for: an instance ID and a device interface
// path (its symbolic link) holding "VID_xxxx&PID_yyyy", so that a program
// matching its devices by that text, or making a caption of the path, works
// unchanged.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tw::usb {

// The root: the folder SetUsbRoot set in this process, else the environment
// variable TW_USB_ROOT, else the system's "/sys".
std::string UsbRoot();
// For tests and simulated instruments in the process; "" goes back to the
// environment's root.
void SetUsbRoot(const std::string& root);
// Where the nodes that a root's ttys name live: "/dev" for the system's
// sysfs, "<root>/dev" for any other root.
std::string DeviceNodeFolder(const std::string& root);

// The longest device interface path a program's buffers take (519 and the
// terminator); a serial number that would make it longer, or that holds a
// character a path of this form cannot carry, is left out of it.
inline constexpr std::size_t kMaxSymbolicLink = 519;
// The longest text of a device (serial number, names) that is read.
inline constexpr std::size_t kMaxDeviceText = 255;

struct SUsbDevice {
  std::string name;    // sysfs name: bus and port path ("1-1.2")
  std::string folder;  // its folder in the root
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  std::string serialNumber;  // "" when the device reports none
  std::string manufacturer;
  std::string product;
  std::string interfaceDescription;  // of its first interface that has one
  uint32_t plugCount = 0;            // devnum: a device plugged in again has a new one
  std::string instanceId;            // "USB\VID_0403&PID_9670\1-1.2"
  std::string symbolicLink;          // "\\?\usb#vid_0403&pid_9670#FT12AB#{a5dcbf10-...}"
  std::string node;                  // the tty its interface has ("" none)
};

// "\\?\usb#vid_0403&pid_9670#<instance part>#{a5dcbf10-6530-11d2-901f-00c04fb951ed}"
std::string MakeSymbolicLink(uint16_t vendorId, uint16_t productId, const std::string& instancePart);
// The serial number when it can stand in a device interface path, else the
// sysfs name (bus and port path).
std::string InstancePart(const std::string& serialNumber, const std::string& name);

// Every device of the root in name order; an empty list when the root has no
// USB bus (a machine without one, or a root not laid out yet).
std::vector<SUsbDevice> ListUsbDevices(const std::string& root);
// The device whose symbolic link is `link`, without regard to case.
std::optional<SUsbDevice> FindUsbDevice(const std::string& root, const std::string& link);

}  // namespace tw::usb
