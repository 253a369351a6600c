#pragma once
// An older settings file as the tests write it: every choice made once, the
// other values as a user left them.
#include <string>
#include <vector>

#include "terminals/autofire/Settings.h"

namespace autofire_test {

// The lines of an older settings file of the words given: every choice made
// once, the other values as a user left them.
inline std::vector<std::string> OldLines(const char* instrument, const char* sampler) {
  std::vector<std::string> lines(ptaf::kOldIniLines, "\r\n");
  const auto set = [&](int i, const std::string& value) { lines[static_cast<std::size_t>(i)] = value + "\r\n"; };
  set(0, std::string("\"") + instrument + "\"");
  set(1, std::string("\"") + sampler + "\"");
  set(2, "9600");
  set(3, "19200");
  set(40, "4800");
  for (int i = 5; i <= 45; ++i)
    if (lines[static_cast<std::size_t>(i)] == "\r\n") set(i, "#FALSE#");
  set(6, "#TRUE#");   // upload option 3
  set(10, "#TRUE#");  // firmware below the threshold
  set(13, "#TRUE#");  // parity odd
  set(15, "#TRUE#");  // 7 data bits
  set(18, "#TRUE#");  // no CTD header
  set(20, "#TRUE#");  // the sampler's default header
  set(23, "\"Ship:\"");
  set(25, "\"Operator:\"");
  set(35, "#TRUE#");
  set(36, "750");
  set(37, "4");
  set(38, "8");
  set(39, "11");
  set(42, "#TRUE#");  // upcast
  set(50, "0");       // the sampler's maximum
  for (int i = 0; i < 24; ++i) {
    set(51 + 2 * i, std::to_string(i + 1));
    set(52 + 2 * i, std::to_string(1000 - 10 * i) + ".5");
  }
  set(101, "#TRUE#");  // alkaline
  return lines;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

}  // namespace autofire_test
