#pragma once
// What the whole of PortalkAF2 shares and holds once: the serial ports found
// at start-up (256 marks and whether the scan ran), the internal test mode
// of the command line, and the one configuration holder of the instruments'
// .con and .xmlcon files that the configuration pages and the programming
// load through.
#include <array>

#include "platform/config/ConfigCTD.h"

namespace ptaf {

inline constexpr int kPortMarks = 256;

struct SPortTable {
  // Zero-based port numbers: true when the port is there (free or in use).
  std::array<bool, kPortMarks> present{};
  bool scanned = false;
};

SPortTable& PortTable();

// Clears the marks, asks the serial layer about ports 0 to 254 (present or
// in use marks a port) and marks the scan done.
void ScanComPorts();

bool IsInternalTestMode();
void SetInternalTestMode(bool on);

// The program's configuration holder.
CConfigCTD& ConfigCTDHolder();

}  // namespace ptaf
