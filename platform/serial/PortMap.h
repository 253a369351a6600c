#pragma once
// Which device each port number (0 is COM1) stands for. In order:
//  1. a device set in this process with SetPortDevice (tests, a simulated
//     instrument started in the process);
//  2. the environment variable TW_COM<n> (n = number + 1);
//  3. the key COM<n> of the [Ports] section of the serial settings file
//     (PortMapSettingsFile);
//  4. /dev/ttyS<number>, unless the environment variable
//     TW_NO_SYSTEM_SERIAL_PORTS is set (not empty, not "0"): the tests set
//     it, so that a port no test mapped is absent on every machine instead
//     of whatever serial device the machine has (which another test process
//     may hold, or which only root may open).
// An entry set to an empty text names no device: the port is absent.
#include <string>

namespace tw::serial {

inline constexpr int kPortCount = 256;

// "COM3" for port 2.
std::string PortName(int port);

// The device the port stands for now.
std::string PortDevice(int port);

// Sets or clears the port's device for this process.
void SetPortDevice(int port, const std::string& device);
void ClearPortDevice(int port);

// <local application data>/Tarnwell/Serial.ini
std::string PortMapSettingsFile();

}  // namespace tw::serial
