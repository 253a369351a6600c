/*
 * Builds the text of the commands sent to the instrument and repairs names in its configuration
 * data. The functions keep no state and touch no port: callers pass in values and send the strings
 * returned. Each command ends in CR LF. For the clock, ClockFamily turns the device flags into a
 * family, and ClockCommandLength and ClockCommand must agree on that family's format, because the
 * caller times the sending by the length.
 */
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
    // The replacement keeps the length, so positions in the text stay valid and the search can go
    // on right after the name.
    std::replace(text.begin() + static_cast<std::ptrdiff_t>(at),
                 text.begin() + static_cast<std::ptrdiff_t>(at + name.size()), '-', '_');
    at += name.size();
  }
}

}  // namespace

std::string MendConfigurationDataNames(std::string text) {
  // The longer name first: its mended form no longer holds the shorter one.
  MendOccurrences(text, "OutputSigmaT-V-I", 2);
  // In the other order, "OutputSigmaT-V-I" would first become "OutputSigmaT_V-I", and the search
  // for the longer name would then miss it.
  MendOccurrences(text, "OutputSigmaT-V", 2);
  return text;
}

std::string CastHeaderCommand(int cast) {
  char text[48];
  // The cast is both the first and the last of the range, so cast 3 gives "DH3,3". Two int values
  // of 11 characters each still fit the buffer.
  std::snprintf(text, sizeof text, "DH%d,%d\r\n", cast, cast);
  return text;
}

std::string WrappedHeadersCommand(int cast) {
  // Zero stands for no particular cast, and the command then goes without a range.
  if (cast == 0) return "GetHeaders:\r\n";
  char text[48];
  std::snprintf(text, sizeof text, "GetHeaders:%d,%d\r\n", cast, cast);
  return text;
}

std::string TextHeadersCommand(const std::string& deviceType) {
  return deviceType == "TWL Glider Payload CTD" ? "uh\r\n" : "GetHeaders:\r\n";
}

std::string SetBaudRateCommand(int baud) { return "SetBaudRate=" + std::to_string(baud) + "\r\n"; }

std::string UploadTypeCommand(int binary) { return binary ? "SetUploadType=1\r\n" : "SetUploadType=0\r\n"; }

std::string ProfileAddressCommand(int cast) { return "GetProfileAddr:" + std::to_string(cast) + "\r\n"; }

std::string BlockCommand(long long address, long long count) {
  return "uploadData:" + std::to_string(address) + "," + std::to_string(count) + "\r\n";
}

EClockFamily ClockFamily(int twl95, int twl72plus, int twl83plus) {
  // If more than one flag is set, the first in this order wins.
  if (twl95) return EClockFamily::kTwl95;
  if (twl72plus) return EClockFamily::kTwl72plus;
  if (twl83plus) return EClockFamily::kTwl83plus;
  return EClockFamily::kOther;
}

// Counts the characters before the CR LF. For kTwl95 that is 8 for "SetTime=" and 19 for the date
// and time, so 27. A change to a format in ClockCommand must be made here too.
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
  // std::tm counts years from 1900 and months from 0. For 14 March 2024 at 09:05:07, tm_year is
  // 124 and tm_mon is 2. The kTwl95 form is then "SetTime=2024-03-14T09:05:07", and the kOther
  // form, with the month first, is "DateTime=03142024090507". The zero padding keeps each form at
  // its fixed length.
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
