/*
 * Builds the reply texts and parses the upload commands that the classic families share. The
 * classic_text functions keep no state of their own: they format what the caller's SClassicState
 * holds, or read a command into a block request. The scan-range methods split the memory among its
 * casts, and the cast list and header rely on them. CClassicFamily's own methods answer
 * diagnostics, sample lines and plain "dd" requests from the same state, and Create picks the
 * family for a type name.
 */
#include "platform/instruments/ClassicFamily.h"

#include <cstdio>
#include <cstdlib>

namespace tw::instruments {

namespace classic_text {

namespace {
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Times are broken down in UTC, so replies do not depend on the host's time zone. gmtime_r fills a
// local struct rather than the shared static one of gmtime, so threads cannot overwrite each
// other's result.
std::tm Parts(std::time_t when) {
  std::tm parts{};
  gmtime_r(&when, &parts);
  return parts;
}
}  // namespace

std::string Date(std::time_t when) {
  const std::tm parts = Parts(when);
  char text[32];
  std::snprintf(text, sizeof text, "%02d %s %04d  %02d:%02d:%02d", parts.tm_mday, kMonths[parts.tm_mon],
                parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

std::string MonthDay(std::time_t when) {
  const std::tm parts = Parts(when);
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d", parts.tm_mon + 1, parts.tm_mday);
  return text;
}

std::string TimeOfDay(std::time_t when) {
  const std::tm parts = Parts(when);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

// Starts with a comma so that it can be appended directly to a sample's text.
std::string SampleTime(std::time_t when) {
  const std::tm parts = Parts(when);
  char text[40];
  std::snprintf(text, sizeof text, ", %02d %s %04d, %02d:%02d:%02d", parts.tm_mday, kMonths[parts.tm_mon],
                parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

// Takes two decimal numbers with one comma between them and nothing after: "1,100" gives 1 and
// 100, while "1," and "1,100x" fail. The outputs are written only on success.
bool ReadRange(const std::string& text, uint32_t* first, uint32_t* last) {
  char* end = nullptr;
  const unsigned long a = std::strtoul(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != ',') return false;
  const char* second = end + 1;
  const unsigned long b = std::strtoul(second, &end, 10);
  if (end == second || *end) return false;
  *first = static_cast<uint32_t>(a);
  *last = static_cast<uint32_t>(b);
  return true;
}

long RateOfCode(char code) {
  switch (code) {
    case '1': return 600;
    case '2': return 1200;
    case '3': return 9600;
    case '4': return 19200;
    case '5': return 38400;
    default: return 0;
  }
}

// The digit after "dd" is a rate code, the rest is the range: "dd31,100" means 9600 baud, samples
// 1 to 100. A plain reading of "dd12,100" starts at 12, this one at 2 with 600 baud, so the two
// forms cannot be told apart by text alone. The rate is stored before the range is read, so use
// the request only when this returns true.
bool ReadCodedBlock(const std::string& command, SBlockRequest* request) {
  if (command.rfind("dd", 0) != 0 || command.size() < 3) return false;
  request->baud = RateOfCode(command[2]);
  return request->baud != 0 && ReadRange(command.substr(3), &request->first, &request->last);
}

std::string ShortStatus(const char* modelWord, const char* version, const SClassicState& s) {
  int characters = s.reportedSampleCharacters;
  // A negative count means no override: the length of the first scan's text is used, or 22 without
  // scans. An override of 0 is reported as 0.
  if (characters < 0) characters = s.cast && s.cast->GetScanCount() > 0 ? static_cast<int>(s.cast->ScanText(0).size()) : 22;
  char text[256];
  std::snprintf(text, sizeof text, "%s,%s,%s,%u,%u,%d,%s", modelWord, s.serialNumber.c_str(), version, s.scans,
                s.casts, characters, s.logging ? "Y" : "N");
  return text;
}

std::string CastLines(const SClassicState& s) {
  std::string text;
  for (uint32_t cast = 1; cast <= s.casts; ++cast) {
    char line[160];
    // Casts are numbered from 1 and start an hour apart, so cast 3 begins 7200 seconds after
    // castStart.
    std::snprintf(line, sizeof line, "cast %3u %s samples %u to %u, avg = 1, stop = mag switch", cast,
                  Date(s.castStart + static_cast<std::time_t>(cast - 1) * 3600).c_str(), s.FirstScanOf(cast),
                  s.LastScanOf(cast));
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

std::string ShortHeader(const SClassicState& s, uint32_t cast) {
  if (cast < 1 || cast > s.casts) return {};
  char line[160];
  std::snprintf(line, sizeof line, "cast %u %s,samples,%u,%u,avg = 1", cast,
                Date(s.castStart + static_cast<std::time_t>(cast - 1) * 3600).c_str(), s.FirstScanOf(cast),
                s.LastScanOf(cast));
  return line;
}

// Without a configuration only the title line is returned; empty sensor slots are skipped.
std::string SensorList(const std::string& firmware, const SClassicState& s) {
  std::string text = firmware + "  SERIAL NO. " + s.serialNumber;
  if (!s.configuration) return text;
  for (int i = 0; i < s.configuration->GetSensorCount(); ++i) {
    const CSensor* sensor = s.configuration->GetSensor(i);
    if (!sensor) continue;
    text += std::string("\r\n") + sensor->GetSensorName() + ":  S/N " + sensor->GetSerialNum() + ", " +
            sensor->GetCalDate();
  }
  return text;
}

}  // namespace classic_text

uint32_t SClassicState::FirstScanOf(uint32_t castNumber) const {
  const uint32_t perCast = casts ? scans / casts : 0;
  return (castNumber - 1) * perCast + 1;
}

// The last cast takes the remainder of the division: 100 scans in 3 casts give 1 to 33, 34 to 66
// and 67 to 100.
uint32_t SClassicState::LastScanOf(uint32_t castNumber) const {
  const uint32_t perCast = casts ? scans / casts : 0;
  return castNumber == casts ? scans : castNumber * perCast;
}

// Readings come from the cast's first scan, so repeating a command gives the same answer. An
// unknown command returns an empty text.
std::string CClassicFamily::Diagnostic(const std::string& command, const SClassicState& s) const {
  const SWaterState water = s.cast && s.cast->GetScanCount() > 0 ? s.cast->Water(0) : SWaterState();
  char text[256];
  if (command == "ts") {
    std::snprintf(text, sizeof text, "%8.4f, %8.5f, %8.3f", water.temperature90, water.conductivity / 10.0,
                  water.pressure);
  } else if (command == "tsr") {
    // Raw counts are linear in the water values: 10 degrees gives 534288.0.
    std::snprintf(text, sizeof text, "%7.1f, %9.3f, %6d, %5d", 524288.0 + water.temperature90 * 1000.0,
                  2700.0 + water.conductivity * 100.0, 12345, 2013);
  } else if (command == "j") {
    std::snprintf(text, sizeof text, "%s  vbatt = 13.0", classic_text::Date(s.castStart).c_str());
  } else if (command == "fr") {
    std::snprintf(text, sizeof text, "f0 = %9.3f  f1 = %9.3f", 3000.0 + water.temperature90 * 100.0,
                  5000.0 + water.conductivity * 100.0);
  } else if (command == "vr") {
    std::snprintf(text, sizeof text, "v0 = 2.4812  v1 = 0.0012  v2 = 4.9973  v3 = 0.0008");
  } else {
    return {};
  }
  return text;
}

std::string CClassicFamily::SampleLine(const SClassicState& s, uint32_t sample) const {
  // Checked before the subtraction below, which is unsigned and would wrap for a number under the
  // family's first sample.
  if (!s.cast || sample < FirstSample()) return {};
  return s.cast->ScanText(static_cast<int>(sample - FirstSample()));
}

// Leaves request->baud as the caller set it, since this form names no rate.
bool CClassicFamily::BlockRequest(const std::string& command, bool /*addressed*/, const SClassicState& /*state*/,
                                  SBlockRequest* request) const {
  if (command.rfind("dd", 0) != 0) return false;
  return classic_text::ReadRange(command.substr(2), &request->first, &request->last);
}

std::unique_ptr<CClassicFamily> CClassicFamily::Create(const std::string& type) {
  // The first factory to return a family wins, so the order matters if two accept the same type.
  for (auto make : {CreateTwl69plusFamily, CreateTwl69Family, CreateTwl66Family, CreateTwl81Family, CreateTwl83Family, CreateStatusFamily})
    if (auto family = make(type)) return family;
  return nullptr;
}

}  // namespace tw::instruments
