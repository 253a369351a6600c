#pragma once
// The line settings of a serial device, set and read with termios. Reading
// works on either end of a pseudo-terminal: the master shows what the slave's
// opener set (data bits and parity included), which is how a simulated
// instrument knows at what rate and framing the other side talks.
#include <string>

namespace tw::serial {

struct SLineSettings {
  long baud = 9600;
  int dataBits = 8;
  int stopBits = 1;
  char parity = 'N';  // 'N', 'E', 'O', 'M', 'S'
  bool xonXoffOut = false;
  bool xonXoffIn = false;
  bool rtsCts = false;

  // Bits on the line per character: start, data, parity and stop bits.
  int BitsPerCharacter() const { return 1 + dataBits + (parity == 'N' ? 0 : 1) + stopBits; }
  bool SameFraming(const SLineSettings& other) const {
    return baud == other.baud && dataBits == other.dataBits && stopBits == other.stopBits &&
           parity == other.parity;
  }
};

// "9600 8N1"
std::string DescribeLine(const SLineSettings& line);

// Whether the values exist (rate 50 to 4000000, 5 to 8 data bits, 1 or 2 stop
// bits, a known parity letter).
bool IsValidLine(const SLineSettings& line);

// Raw mode (no character changed, added or taken out, no echo, no signals,
// reads return what has come) with the line's rate, framing and flow control.
// False with errno when the device refuses.
bool ApplyLine(int fd, const SLineSettings& line);
// Raw mode with the device's current rate and framing kept.
bool MakeRaw(int fd);
bool ReadLine(int fd, SLineSettings* line);

}  // namespace tw::serial
