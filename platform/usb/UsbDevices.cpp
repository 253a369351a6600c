#include "platform/usb/UsbDevices.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace tw::usb {

namespace {

namespace fs = std::filesystem;

std::mutex g_rootLock;
std::string g_root;  // SetUsbRoot's, guarded by g_rootLock

// `text` with its control characters shown as "?": what the root names
// goes into paths and captions that must not carry them.
std::string Printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

// The first line of a sysfs attribute, at most kMaxDeviceText bytes, with
// control characters shown as "?"; "" when it is missing.
std::string ReadAttribute(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "";
  std::string text(kMaxDeviceText, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  const std::size_t end = text.find('\n');
  if (end != std::string::npos) text.resize(end);
  return Printable(std::move(text));
}

bool ParseHex16(const std::string& text, uint16_t* value) {
  if (text.empty() || text.size() > 4) return false;
  unsigned parsed = 0;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    parsed = parsed * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                                     ? c - '0'
                                                     : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
  }
  *value = static_cast<uint16_t>(parsed);
  return true;
}

// The tty of one interface folder: "tty/<name>" (an ACM modem) or a folder
// "tty<...>" of its own (a USB-serial adapter).
std::string TtyOfInterface(const fs::path& interfaceFolder) {
  std::error_code code;
  for (const fs::directory_entry& entry : fs::directory_iterator(interfaceFolder / "tty", code))
    return entry.path().filename().string();
  code.clear();
  for (const fs::directory_entry& entry : fs::directory_iterator(interfaceFolder, code)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("tty", 0) == 0 && name.size() > 3 && entry.is_directory(code)) return name;
  }
  return "";
}

bool IsDeviceName(const std::string& name) {
  // Devices are "<bus>-<port>[.<port>...]" and root hubs "usb<bus>"; the
  // interfaces beside them hold ":" and half-made entries begin with ".".
  return !name.empty() && name[0] != '.' && name.find(':') == std::string::npos;
}

std::optional<SUsbDevice> ReadDevice(const std::string& name, const fs::path& folder,
                                     const std::string& nodeFolder) {
  SUsbDevice device;
  device.name = name;
  if (!ParseHex16(ReadAttribute(folder / "idVendor"), &device.vendorId) ||
      !ParseHex16(ReadAttribute(folder / "idProduct"), &device.productId))
    return std::nullopt;
  device.folder = folder.string();
  device.serialNumber = ReadAttribute(folder / "serial");
  device.manufacturer = ReadAttribute(folder / "manufacturer");
  device.product = ReadAttribute(folder / "product");
  device.plugCount = static_cast<uint32_t>(std::strtoul(ReadAttribute(folder / "devnum").c_str(), nullptr, 10));
  // Its interfaces are the folders "<name>:<configuration>.<interface>", in order.
  std::vector<fs::path> interfaces;
  std::error_code code;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, code)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(device.name + ":", 0) == 0 && entry.is_directory(code)) interfaces.push_back(entry.path());
  }
  std::sort(interfaces.begin(), interfaces.end());
  for (const fs::path& interface : interfaces) {
    if (device.interfaceDescription.empty()) device.interfaceDescription = ReadAttribute(interface / "interface");
    if (device.node.empty()) {
      const std::string tty = TtyOfInterface(interface);
      if (!tty.empty()) device.node = nodeFolder + "/" + tty;
    }
  }
  char id[32];
  std::snprintf(id, sizeof id, "USB\\VID_%04X&PID_%04X\\", device.vendorId, device.productId);
  device.instanceId = id + Printable(device.name);
  device.symbolicLink =
      MakeSymbolicLink(device.vendorId, device.productId, InstancePart(device.serialNumber, device.name));
  return device;
}

}  // namespace

std::string UsbRoot() {
  {
    std::lock_guard<std::mutex> lock(g_rootLock);
    if (!g_root.empty()) return g_root;
  }
  const char* root = std::getenv("TW_USB_ROOT");
  return root && *root ? root : "/sys";
}

void SetUsbRoot(const std::string& root) {
  std::lock_guard<std::mutex> lock(g_rootLock);
  g_root = root;
}

std::string DeviceNodeFolder(const std::string& root) {
  std::error_code code;
  if (fs::equivalent(root, "/sys", code)) return "/dev";
  return root + "/dev";
}

std::string MakeSymbolicLink(uint16_t vendorId, uint16_t productId, const std::string& instancePart) {
  char head[48];
  std::snprintf(head, sizeof head, "\\\\?\\usb#vid_%04x&pid_%04x#", vendorId, productId);
  return head + instancePart + "#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
}

std::string InstancePart(const std::string& serialNumber, const std::string& name) {
  // The path is split at "#", "\" and "{" by those who read it; a serial
  // number of other characters than these stands for the device only
  // when it leaves the path within its bound.
  const std::size_t room = kMaxSymbolicLink - MakeSymbolicLink(0, 0, "").size();
  const bool fits = !serialNumber.empty() && serialNumber.size() <= room &&
                    std::all_of(serialNumber.begin(), serialNumber.end(), [](char c) {
                      return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
                    });
  return fits ? serialNumber : Printable(name);
}

std::vector<SUsbDevice> ListUsbDevices(const std::string& root) {
  std::vector<SUsbDevice> devices;
  const std::string nodeFolder = DeviceNodeFolder(root);
  std::error_code code;
  std::vector<fs::path> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(root) / "bus/usb/devices", code))
    if (IsDeviceName(entry.path().filename().string())) folders.push_back(entry.path());
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {
    // The system's entries are links to the device's folder elsewhere in sysfs.
    const fs::path real = fs::canonical(folder, code);
    if (code) {
      code.clear();
      continue;  // unplugged while being listed
    }
    std::optional<SUsbDevice> device = ReadDevice(folder.filename().string(), real, nodeFolder);
    if (device) devices.push_back(std::move(*device));
  }
  return devices;
}

std::optional<SUsbDevice> FindUsbDevice(const std::string& root, const std::string& link) {
  for (SUsbDevice& device : ListUsbDevices(root))
    if (strcasecmp(device.symbolicLink.c_str(), link.c_str()) == 0) return std::move(device);
  return std::nullopt;
}

}  // namespace tw::usb
