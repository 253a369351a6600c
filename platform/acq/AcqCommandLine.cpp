/*
 * Sorts the words into a settings struct in one pass: -Name=value or /Name=value with a known name
 * and a readable value fills its field, and other words go to the ignored list in order.
 */
#include "platform/acq/AcqCommandLine.h"

#include <strings.h>

#include <cstdlib>

namespace tw::acq {

namespace {

std::string Unquoted(std::string value) {
  // Only a matched pair is stripped: a lone quote at one end stays in the value.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}

bool ReadInt(const std::string& text, int* value) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // A number must use up the whole text, so "3x" is refused. Empty text needs its own test,
  // because strtol stops at the NUL there too.
  if (text.empty() || *end != '\0' || v < -1000000 || v > 1000000) return false;
  *value = static_cast<int>(v);
  return true;
}

}  // namespace

SAcqCommandLine ParseAcqCommandLine(const std::vector<std::string>& words) {
  SAcqCommandLine line;
  for (const std::string& word : words) {
    const auto equals = word.find('=');
    if (word.size() < 2 || (word[0] != '-' && word[0] != '/') || equals == std::string::npos) {
      line.ignored.push_back(word);
      continue;
    }
    const std::string name = word.substr(1, equals - 1);
    const std::string value = Unquoted(word.substr(equals + 1));
    int number = 0;
    auto is = [&](const char* option) { return strcasecmp(name.c_str(), option) == 0; };
    // An unreadable value falls through to the last else: "-Level=abc" lands in ignored and level
    // keeps its value.
    if (is("DiagnosticsPath") && !value.empty()) {
      line.diagnosticsPath = value;
    } else if (is("Level") && ReadInt(value, &number)) {
      line.level = number;
    } else if (is("ShowAlarms") && ReadInt(value, &number)) {
      line.showAlarms = number != 0;
    } else if (is("DeckUnit") && ReadInt(value, &number)) {
      line.deckUnit = number != 0;
    } else if (is("IgnoreNMEAChecksum") && ReadInt(value, &number)) {
      line.ignoreNmeaChecksum = number != 0;
    } else {
      line.ignored.push_back(word);
    }
  }
  return line;
}

}  // namespace tw::acq
