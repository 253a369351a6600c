#include "terminals/portalkv2/portalk232/Rs232Protocol.h"

#include <algorithm>
#include <cstdio>

namespace PT95::rs232 {

namespace {

// Replaces '-' by '_' in the first `count` occurrences of `name` at or after
// `from`; the positions after each one replaced.
void MendOccurrences(std::string& text, const std::string& name, int count) {
  std::size_t at = 0;
  for (int done = 0; done < count; ++done) {
    at = text.find(name, at);
    if (at == std::string::npos) return;
    std::replace(text.begin() + static_cast<std::ptrdiff_t>(at),
                 text.begin() + static_cast<std::ptrdiff_t>(at + name.size()), '-', '_');
    at += name.size();
  }
}

}  // namespace

std::string MendConfigurationDataNames(std::string text) {
  // The longer name first: its mended form no longer holds the shorter one.
  MendOccurrences(text, "OutputSigmaT-V-I", 2);
  MendOccurrences(text, "OutputSigmaT-V", 2);
  return text;
}

std::string CastHeaderCommand(int cast) {
  char text[48];
  std::snprintf(text, sizeof text, "DH%d,%d\r\n", cast, cast);
  return text;
}

EClockFamily ClockFamily(int twl95, int twl72plus, int twl83plus) {
  if (twl95) return EClockFamily::kTwl95;
  if (twl72plus) return EClockFamily::kTwl72plus;
  if (twl83plus) return EClockFamily::kTwl83plus;
  return EClockFamily::kOther;
}

int ClockCommandLength(EClockFamily family) {
  switch (family) {
    case EClockFamily::kTwl95: return 27;
    case EClockFamily::kTwl72plus: return 31;
    case EClockFamily::kTwl83plus: return 26;
    case EClockFamily::kOther: break;
  }
  return 23;
}

std::string ClockCommand(EClockFamily family, const std::tm& t) {
  const int year = t.tm_year + 1900, month = t.tm_mon + 1;
  char text[64];
  switch (family) {
    case EClockFamily::kTwl95:
      std::snprintf(text, sizeof text, "SetTime=%04d-%02d-%02dT%02d:%02d:%02d\r\n", year, month, t.tm_mday, t.tm_hour,
                    t.tm_min, t.tm_sec);
      break;
    case EClockFamily::kTwl72plus:
      std::snprintf(text, sizeof text, "SetDateTime=%04d-%02d-%02dT%02d:%02d:%02d\r\n", year, month, t.tm_mday,
                    t.tm_hour, t.tm_min, t.tm_sec);
      break;
    case EClockFamily::kTwl83plus:
      std::snprintf(text, sizeof text, "SetDateTime=%02d%02d%04d%02d%02d%02d\r\n", month, t.tm_mday, year, t.tm_hour,
                    t.tm_min, t.tm_sec);
      break;
    case EClockFamily::kOther:
      std::snprintf(text, sizeof text, "DateTime=%02d%02d%04d%02d%02d%02d\r\n", month, t.tm_mday, year, t.tm_hour,
                    t.tm_min, t.tm_sec);
      break;
  }
  return text;
}

}  // namespace PT95::rs232
