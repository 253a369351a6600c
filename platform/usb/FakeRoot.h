#pragma once
// Fake USB devices in a folder laid out as sysfs (a root for UsbDevices.h):
// what a test or a simulated instrument writes so that programs find, open,
// lose and find again a device without a USB bus. A device is its folder
// "<root>/bus/usb/devices/<bus>-<port>" (idVendor, idProduct, serial,
// manufacturer, product, devnum, and an interface folder with its
// description and "tty/<node>"), and its node "<root>/dev/<node>": a link to
// a pseudo-terminal's slave whose master the far end holds, or a Unix socket
// the far end listens on. An entry appears and goes in one step, so a
// program looking at the root meanwhile never sees half of one.
#include <cstdint>
#include <string>

namespace tw::usb {

struct SFakeUsbDevice {
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  std::string serialNumber;  // "" reports none
  std::string manufacturer;  // "" reports none, as the two below
  std::string product;
  std::string interfaceDescription;
  std::string name;      // bus and port path ("1-3"); "" takes the first free "1-<n>"
  std::string nodeName;  // "" takes the first free "ttyACM<n>"
};

struct SFakeUsbEntry {
  std::string name;          // its folder's name in bus/usb/devices
  std::string node;          // the node's path
  std::string symbolicLink;  // what CreateFileA opens
  int listener = -1;         // a socket node: the listening socket, the caller's to close
};

// Plugs the device in with its node a link to `ptySlave`, or, when that is
// empty, a listening Unix socket (non-blocking; the caller accepts on it).
// False with the reason.
bool PlugFakeDevice(const std::string& root, const SFakeUsbDevice& device, const std::string& ptySlave,
                    SFakeUsbEntry* entry, std::string* error);
// Takes the entry and its node away (the caller closes the far end).
void UnplugFakeDevice(const std::string& root, const SFakeUsbEntry& entry);

}  // namespace tw::usb
