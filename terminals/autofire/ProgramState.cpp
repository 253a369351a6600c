/*
 * Holds program-wide state behind accessors. The port table and the configuration holder are
 * function-local statics, so each is built on its first use.
 */
#include "terminals/autofire/ProgramState.h"

#include <atomic>

#include "platform/serial/SuperCom.h"

namespace ptaf {

namespace {
// The serial layer knows port numbers up to 254.
constexpr int kPortsAsked = 255;
std::atomic<bool> g_internalTestMode{false};
}  // namespace

SPortTable& PortTable() {
  static SPortTable table;
  return table;
}

void ScanComPorts() {
  SPortTable& table = PortTable();
  // A repeated scan starts from nothing. Ports 0 to 254 are asked, so the last of the 256 marks
  // stays false.
  table.present.fill(false);
  for (int port = 0; port < kPortsAsked; ++port) {
    const int state = ComPortPresent(port);
    table.present[static_cast<std::size_t>(port)] = state == COM_PORT_FREE || state == COM_PORT_IN_USE;
  }
  table.scanned = true;
}

bool IsInternalTestMode() { return g_internalTestMode; }
void SetInternalTestMode(bool on) { g_internalTestMode = on; }

CConfigCTD& ConfigCTDHolder() {
  static CConfigCTD holder;
  return holder;
}

}  // namespace ptaf
