/*
 * Makes fake devices appear under a root and disappear again by writing folders and nodes.
 * Plugging in picks free names, makes the node, fills the entry in a hidden folder and renames it
 * into place; unplugging renames it out of sight, deletes it and removes the node last. Both calls
 * hold one process-wide lock from start to end. A plug that fails leaves `*entry` unwritten; one
 * that succeeds hands over the listening socket, if there is one, through it.
 */
#include "platform/usb/FakeRoot.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/usb/UnixSockets.h"
#include "platform/usb/UsbDevices.h"

namespace tw::usb {

namespace {

namespace fs = std::filesystem;

// Names are chosen and taken under one lock, so that devices plugged in at
// once from several threads get names of their own.
std::mutex g_plugLock;
// Counts the plugs of this process for PlugNumber: in process 4321 the third plug gives 4321 *
// 1000 + 3 = 4321003.
std::atomic<uint32_t> g_plugCount{0};

bool WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text << '\n';
  return static_cast<bool>(out);
}

// Four lower-case digits with leading zeros, as sysfs writes IDs: 0x483 becomes "0483".
std::string Hex4(uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", value);
  return text;
}

// Port numbers start at 1 and node numbers at 0: with "1-1" and "1-2" taken the answer is "1-3".
// The name is only free while g_plugLock is held.
std::string FirstFree(const fs::path& folder, const std::string& prefix) {
  std::error_code code;
  for (int n = prefix == "1-" ? 1 : 0;; ++n) {
    const std::string name = prefix + std::to_string(n);
    // exists() follows links, so a node whose pseudo-terminal has closed looks absent to it;
    // is_symlink() still sees the name as taken.
    if (!fs::exists(folder / name, code) && !fs::is_symlink(folder / name, code)) return name;
  }
}

// What tells a device plugged in again from the one before: unique to this
// plug in this process, and unlike another process's.
uint32_t PlugNumber() { return static_cast<uint32_t>(getpid() % 100000) * 1000u + ++g_plugCount % 1000u; }

}  // namespace

bool PlugFakeDevice(const std::string& root, const SFakeUsbDevice& device, const std::string& ptySlave,
                    SFakeUsbEntry* entry, std::string* error) {
  std::lock_guard<std::mutex> lock(g_plugLock);
  const fs::path devices = fs::path(root) / "bus/usb/devices";
  const fs::path nodes = DeviceNodeFolder(root);
  std::error_code code;
  fs::create_directories(devices, code);
  fs::create_directories(nodes, code);
  if (code) {
    *error = "cannot make the fake root " + root + ": " + code.message();
    return false;
  }
  SFakeUsbEntry made;
  made.name = device.name.empty() ? FirstFree(devices, "1-") : device.name;
  const std::string nodeName = device.nodeName.empty() ? FirstFree(nodes, "ttyACM") : device.nodeName;
  made.node = (nodes / nodeName).string();
  // Checked before the node is touched, so that a refused plug changes nothing of the device
  // already there.
  if (fs::exists(devices / made.name, code)) {
    *error = "a device is plugged in at " + made.name + " already";
    return false;
  }

  // The node first, so the device can be opened as soon as it is listed.
  fs::remove(made.node, code);
  if (ptySlave.empty()) {
    made.listener = ListenUnixSocket(made.node);
    if (made.listener < 0) {
      *error = "cannot listen at " + made.node + ": " + std::strerror(errno);
      return false;
    }
  } else {
    fs::create_symlink(ptySlave, made.node, code);
    if (code) {
      *error = "cannot make the node " + made.node + ": " + code.message();
      return false;
    }
  }

  // Built beside its final place under a hidden name such as ".1-3.new". The same folder means the
  // same file system, so the rename below shows the whole entry in one step. The remove_all clears
  // what an interrupted plug may have left.
  const fs::path building = devices / ("." + made.name + ".new");
  fs::remove_all(building, code);
  const fs::path interface = building / (made.name + ":1.0");
  fs::create_directories(interface / "tty" / nodeName, code);
  bool written = !code && WriteText(building / "idVendor", Hex4(device.vendorId)) &&
                 WriteText(building / "idProduct", Hex4(device.productId)) &&
                 WriteText(building / "busnum", "1") &&
                 WriteText(building / "devnum", std::to_string(PlugNumber())) &&
                 WriteText(interface / "bInterfaceClass", "02") &&
                 WriteText(interface / "tty" / nodeName / "uevent", "DEVNAME=" + nodeName);
  // An empty text writes no file at all, which is how the device reports that it has none.
  if (written && !device.serialNumber.empty()) written = WriteText(building / "serial", device.serialNumber);
  if (written && !device.manufacturer.empty()) written = WriteText(building / "manufacturer", device.manufacturer);
  if (written && !device.product.empty()) written = WriteText(building / "product", device.product);
  if (written && !device.interfaceDescription.empty())
    written = WriteText(interface / "interface", device.interfaceDescription);
  if (written) fs::rename(building, devices / made.name, code);
  if (!written || code) {
    *error = "cannot write the entry of " + made.name + " in " + root;
    fs::remove_all(building, code);
    fs::remove(made.node, code);
    if (made.listener >= 0) close(made.listener);
    return false;
  }
  made.symbolicLink = MakeSymbolicLink(device.vendorId, device.productId, InstancePart(device.serialNumber, made.name));
  *entry = made;
  return true;
}

void UnplugFakeDevice(const std::string& root, const SFakeUsbEntry& entry) {
  std::lock_guard<std::mutex> lock(g_plugLock);
  const fs::path devices = fs::path(root) / "bus/usb/devices";
  // Moved aside first, since deleting a folder tree takes several steps that a program could
  // observe. If the rename fails, the entry is deleted where it stands.
  const fs::path going = devices / ("." + entry.name + ".gone-" + std::to_string(getpid()));
  std::error_code code;
  fs::rename(devices / entry.name, going, code);
  fs::remove_all(code ? devices / entry.name : going, code);
  fs::remove(entry.node, code);
}

}  // namespace tw::usb
