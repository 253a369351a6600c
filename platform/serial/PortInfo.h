#pragma once
// What the serial layer can tell about an open port beyond the library's own
// operations: the line it applied (a pseudo-terminal shows no data bits or
// parity of its own), its counters, and the set-up calls it accepted.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/serial/LineSettings.h"

namespace tw::serial {

struct SPortStatistics {
  uint64_t deviceReads = 0;   // read calls on the device (each fills the buffer with a block)
  uint64_t bytesReceived = 0;
  uint64_t bytesSent = 0;
};

// False when the port is not open.
bool AppliedLineSettings(int port, SLineSettings* line);
bool PortStatistics(int port, SPortStatistics* statistics);
bool IsPortInErrorState(int port);
// The real path of the open port's device ("" when closed).
std::string OpenDevice(int port);
// "ComEnableFIFO(64)", ... in the order made since the port was last opened.
std::vector<std::string> RecordedSetupCalls(int port);

}  // namespace tw::serial
