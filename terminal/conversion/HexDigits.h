#pragma once
// The value of a hexadecimal digit by one look-up: the upload readers take
// every digit of an upload through it.
#include <array>

namespace TWTerminal {

inline constexpr auto kHexDigitValues = [] {
  std::array<signed char, 256> values{};
  values.fill(-1);
  for (int c = '0'; c <= '9'; ++c) values[c] = static_cast<signed char>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) values[c] = values[c + 32] = static_cast<signed char>(c - 'A' + 10);
  return values;
}();

// 0 to 15, or -1 for a character that is no hexadecimal digit.
inline int HexDigitValue(char c) { return kHexDigitValues[static_cast<unsigned char>(c)]; }

}  // namespace TWTerminal
