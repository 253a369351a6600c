#pragma once
// The serial ports and baud rates Portalk232 offers: which of COM1 to COM255
// the serial-port library reports as present (free or in use by another
// program), found at start-up and again on request, and the program's
// table of ten baud rates, which the port dialog lists and the connect
// cycles through.
namespace PT95 {

inline constexpr int kPortCount = 255;

struct SBaudRate {
  const char* text;
  int value;
};
inline constexpr int kBaudRateCount = 10;
// 33600, not 28800.
inline constexpr SBaudRate kBaudRates[kBaudRateCount] = {
    {"600", 600},     {"1200", 1200},   {"2400", 2400},   {"4800", 4800},   {"9600", 9600},
    {"19200", 19200}, {"33600", 33600}, {"38400", 38400}, {"57600", 57600}, {"115200", 115200},
};

// Clears the presence table and tests the 255 ports in order.
void DiscoverSerialPorts();
// Whether port `port` (0 for COM1) was present at the last discovery.
bool IsSerialPortPresent(int port);

// The rate after `baud` in the table (115200 wraps to 600); 0 when `baud`
// is not in the table.
int GetNextBaudRate(int baud);
// The last row: 115200.
int GetHighestBaudRate();

}  // namespace PT95
