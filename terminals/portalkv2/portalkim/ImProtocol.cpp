/*
 * Words the commands for the modem and the instruments as text and reads an ID out of an answer;
 * it keeps no state and does not touch the port.
 */
#include "terminals/portalkv2/portalkim/ImProtocol.h"

#include <cctype>
#include <cstdio>

namespace pt66im::im {

std::string Addressed(char prefix, int id, const char* command) {
  char text[160];
  // A null command gives the prefix and ID alone, and text beyond 159 characters is cut.
  std::snprintf(text, sizeof text, "%c%02d%s", prefix, id, command ? command : "");
  return text;
}

std::string RemoteStatus(int id) { return Addressed(kRemotePrefix, id, "DS\r\n"); }
std::string InstrumentStop(int id) { return Addressed(kInstrumentPrefix, id, "Stop\r\n"); }
std::string InstrumentConfigurationData(int id) { return Addressed(kInstrumentPrefix, id, kGetCD); }

std::string DateTimeCommand(int id, const std::tm& parts) {
  char text[64];
  // std::tm counts months from 0 and years from 1900, hence the two additions.
  std::snprintf(text, sizeof text, "#%02dDateTime=%02d%02d%04d%02d%02d%02d\r\n", id, parts.tm_mon + 1, parts.tm_mday,
                parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

int ParseIdAnswer(const std::string& afterText) {
  // The third character is required: "07" alone gives -1, "07" with a CR gives 7.
  if (afterText.size() <= 2) return -1;
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  if (!digit(afterText[0]) || !digit(afterText[1]) || static_cast<unsigned char>(afterText[2]) >= '!') return -1;
  return (afterText[0] - '0') * 10 + (afterText[1] - '0');
}

}  // namespace pt66im::im
