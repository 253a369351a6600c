#include "terminals/portalkv2/portalk485/Rs485Protocol.h"

#include <cctype>
#include <cstdio>

namespace PT485::rs485 {

bool IsValidId(long id) { return id >= kLowestId && id <= kHighestId; }

int NextBaudRate(int baud) {
  for (int i = 0; i < kBaudRateCount; ++i)
    if (kBaudRates[i] == baud) return kBaudRates[(i + 1) % kBaudRateCount];
  return 0;
}

unsigned IdSearchPauseMs(int baud) { return baud > 0 ? static_cast<unsigned>(1152000 / baud) : 100; }
unsigned FixedIdPauseMs(int baud) { return baud > 0 ? static_cast<unsigned>(576000 / baud) : 100; }

std::optional<int> IdOfAnswer(const std::string& following) {
  if (following.size() < 3) return std::nullopt;
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  // A blank, a control character or a byte above 127 ends the two digits.
  if (!digit(following[0]) || !digit(following[1]) || static_cast<signed char>(following[2]) > 32)
    return std::nullopt;
  return (following[0] - '0') * 10 + (following[1] - '0');
}

bool IsCollidedIdAnswer(const std::string& following) {
  for (std::size_t i = 0; i < 2 && i < following.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(following[i]);
    if (!std::isdigit(c) && c > 32) return true;
  }
  return false;
}

std::string Addressed(int id, const std::string& command) {
  char prefix[8];
  std::snprintf(prefix, sizeof prefix, "#%02d", id);
  return prefix + command;
}

int ClockDelayMs(int baud) { return 260000 / (baud > 0 ? baud : 9600) + 20; }
unsigned ClockTimerMs(int baud) { return static_cast<unsigned>(1000 - ClockDelayMs(baud) % 1000); }
int ClockSecondsAhead(int baud) { return ClockDelayMs(baud) / 1000 + 1; }

std::string ClockCommand(int id, const std::tm& time) {
  char text[64];
  std::snprintf(text, sizeof text, "#%02dDateTime=%02d%02d%04d%02d%02d%02d\r\n", id, time.tm_mon + 1, time.tm_mday,
                time.tm_year + 1900, time.tm_hour, time.tm_min, time.tm_sec);
  return text;
}

}  // namespace PT485::rs485
