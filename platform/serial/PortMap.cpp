/*
 * A port number is turned into a device path by asking the sources in turn and stopping at the
 * first that has an entry, even an empty one. The process's own map, guarded by one mutex, is the
 * only state kept here.
 */
#include "platform/serial/PortMap.h"

#include <map>
#include <mutex>

#include "platform/os/KnownFolders.h"
#include "platform/os/Profile.h"

namespace tw::serial {

namespace {

std::mutex g_mapLock;
std::map<int, std::string>& ProcessMap() {
  static auto* map = new std::map<int, std::string>;  // threads may outlive statics
  return *map;
}

}  // namespace

std::string PortName(int port) { return "COM" + std::to_string(port + 1); }

std::string PortMapSettingsFile() {
  return tw::os::LocalAppDataFolder() + "/Tarnwell/Serial.ini";
}

std::string PortDevice(int port) {
  if (port < 0 || port >= kPortCount) return "";
  {
    // The lock covers the map lookup alone, so setters do not wait while the environment and the
    // file are read.
    std::lock_guard<std::mutex> lock(g_mapLock);
    auto it = ProcessMap().find(port);
    if (it != ProcessMap().end()) return it->second;
  }
  // Names count from 1 but devices from 0: port 2 is looked up as TW_COM3, then COM3, and falls
  // back to /dev/ttyS2.
  const std::string key = PortName(port);
  if (std::optional<std::string> fromEnvironment = tw::os::EnvironmentVariable("TW_" + key))
    return *fromEnvironment;
  if (std::optional<std::string> fromFile =
          tw::os::ReadProfileString(PortMapSettingsFile(), "Ports", key))
    return *fromFile;
  const std::optional<std::string> noSystemPorts = tw::os::EnvironmentVariable("TW_NO_SYSTEM_SERIAL_PORTS");
  if (noSystemPorts && !noSystemPorts->empty() && *noSystemPorts != "0") return "";
  return "/dev/ttyS" + std::to_string(port);
}

void SetPortDevice(int port, const std::string& device) {
  std::lock_guard<std::mutex> lock(g_mapLock);
  ProcessMap()[port] = device;
}

void ClearPortDevice(int port) {
  std::lock_guard<std::mutex> lock(g_mapLock);
  ProcessMap().erase(port);
}

}  // namespace tw::serial
