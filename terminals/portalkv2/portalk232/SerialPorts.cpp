/*
 * Keeps one presence flag for each COM port and steps through the baud-rate table.
 * IsSerialPortPresent only reads what DiscoverSerialPorts last stored, so no port counts as
 * present before the first discovery.
 */
#include "terminals/portalkv2/portalk232/SerialPorts.h"

#include <array>
#include <atomic>

#include "platform/serial/SuperCom.h"

namespace PT95 {

namespace {

// Written by the user-interface thread (start-up, the port dialog), read by it.
std::array<std::atomic<bool>, kPortCount> g_present{};

}  // namespace

void DiscoverSerialPorts() {
  for (auto& present : g_present) present = false;
  for (int port = 0; port < kPortCount; ++port) {
    const int state = ComPortPresent(port);
    g_present[static_cast<std::size_t>(port)] = state == COM_PORT_FREE || state == COM_PORT_IN_USE;
  }
}

bool IsSerialPortPresent(int port) { return port >= 0 && port < kPortCount && g_present[static_cast<std::size_t>(port)]; }

int GetNextBaudRate(int baud) {
  // From 115200 in row 9, (9 + 1) % 10 gives row 0, hence 600.
  for (int row = 0; row < kBaudRateCount; ++row)
    if (kBaudRates[row].value == baud) return kBaudRates[(row + 1) % kBaudRateCount].value;
  return 0;
}

int GetHighestBaudRate() { return kBaudRates[kBaudRateCount - 1].value; }

}  // namespace PT95
