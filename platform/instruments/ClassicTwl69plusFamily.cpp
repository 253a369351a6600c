// The TWL 69plus family (TWL 69plus, TWL 89, TWL 66plus): a status with the
// memory's counts, the short status "*ds" as comma fields (the model word,
// serial number, firmware, samples, casts, the characters of a sample and
// whether it logs), one header line a cast, and the short header of a cast
// with its first and last sample.
#include <cstdio>

#include "platform/instruments/ClassicFamily.h"

namespace tw::instruments {

namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string Date(std::time_t when) {
  std::tm parts{};
  gmtime_r(&when, &parts);
  char text[32];
  std::snprintf(text, sizeof text, "%02d %s %04d  %02d:%02d:%02d", parts.tm_mday, kMonths[parts.tm_mon],
                parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

struct SModelText {
  const char* firmware;   // the status's first words
  const char* modelWord;  // field 0 of the short status
  const char* version;
  bool moored;
  uint32_t repeatedLines = 0;
};

class CTwl69plusFamily : public CClassicFamily {
 public:
  explicit CTwl69plusFamily(const SModelText& text) : m_text(text) {}

  std::string Status(const SClassicState& s) const override {
    char text[512];
    std::snprintf(text, sizeof text,
                  "%s  SERIAL NO. %s  %s\r\n"
                  "vbatt = 13.0, vlith = 3.3, ioper = 61.0 ma, ipump = 0.0 ma\r\n"
                  "status = %s, outputformat = %d\r\n"
                  "samples = %u, free = %u, casts = %u\r\n"
                  "mode = %s",
                  m_text.firmware, s.serialNumber.c_str(), Date(s.castStart).c_str(),
                  s.logging ? "logging" : "not logging", s.outputFormat, s.scans,
                  s.scans < 409000 ? 409000 - s.scans : 0, s.casts, m_text.moored ? "moored" : "profile");
    return text;
  }

  std::string ShortStatus(const SClassicState& s) const override {
    char text[256];
    std::snprintf(text, sizeof text, "%s,%s,%s,%u,%u,%d,%s", m_text.modelWord, s.serialNumber.c_str(),
                  m_text.version, s.scans, s.casts, SampleCharacters(s), s.logging ? "Y" : "N");
    return text;
  }

  std::string Headers(const SClassicState& s) const override {
    std::string text;
    for (uint32_t cast = 1; cast <= s.casts; ++cast) {
      char line[160];
      std::snprintf(line, sizeof line, "cast %3u %s samples %u to %u, avg = 1, stop = mag switch", cast,
                    Date(s.castStart + static_cast<std::time_t>(cast - 1) * 3600).c_str(), s.FirstScanOf(cast),
                    s.LastScanOf(cast));
      if (!text.empty()) text += "\r\n";
      text += line;
    }
    return text;
  }

  std::string ShortHeader(const SClassicState& s, uint32_t cast) const override {
    if (cast < 1 || cast > s.casts) return {};
    char line[160];
    std::snprintf(line, sizeof line, "cast %u %s,samples,%u,%u,avg = 1", cast,
                  Date(s.castStart + static_cast<std::time_t>(cast - 1) * 3600).c_str(), s.FirstScanOf(cast),
                  s.LastScanOf(cast));
    return line;
  }

  std::string Calibration(const SClassicState& s) const override {
    std::string text = std::string(m_text.firmware) + "  SERIAL NO. " + s.serialNumber;
    if (!s.configuration) return text;
    for (int i = 0; i < s.configuration->GetSensorCount(); ++i) {
      const CSensor* sensor = s.configuration->GetSensor(i);
      if (!sensor) continue;
      text += std::string("\r\n") + sensor->GetSensorName() + ":  S/N " + sensor->GetSerialNum() + ", " +
              sensor->GetCalDate();
    }
    return text;
  }

  uint32_t RepeatedLines() const override { return m_text.repeatedLines; }

  std::string Diagnostic(const std::string& command, const SClassicState& s) const override {
    const SWaterState water = s.cast && s.cast->GetScanCount() > 0 ? s.cast->Water(0) : SWaterState();
    char text[256];
    if (command == "ts") {
      std::snprintf(text, sizeof text, "%8.4f, %8.5f, %8.3f", water.temperature90, water.conductivity / 10.0,
                    water.pressure);
    } else if (command == "tsr") {
      std::snprintf(text, sizeof text, "%7.1f, %9.3f, %6d, %5d", 524288.0 + water.temperature90 * 1000.0,
                    2700.0 + water.conductivity * 100.0, 12345, 2013);
    } else if (command == "j") {
      std::snprintf(text, sizeof text, "%s  vbatt = 13.0", Date(s.castStart).c_str());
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

 private:
  static int SampleCharacters(const SClassicState& s) {
    if (s.reportedSampleCharacters >= 0) return s.reportedSampleCharacters;
    return s.cast && s.cast->GetScanCount() > 0 ? static_cast<int>(s.cast->ScanText(0).size()) : 22;
  }
  SModelText m_text;
};

}  // namespace

uint32_t SClassicState::FirstScanOf(uint32_t castNumber) const {
  const uint32_t perCast = casts ? scans / casts : 0;
  return (castNumber - 1) * perCast + 1;
}

uint32_t SClassicState::LastScanOf(uint32_t castNumber) const {
  const uint32_t perCast = casts ? scans / casts : 0;
  return castNumber == casts ? scans : castNumber * perCast;
}

std::unique_ptr<CClassicFamily> CClassicFamily::Create(const std::string& type) {
  if (type == "TWL69plus")
    return std::make_unique<CTwl69plusFamily>(SModelText{"TWL 69plus V 1.4", "OBP69", "1.4", false});
  if (type == "TWL89") return std::make_unique<CTwl69plusFamily>(SModelText{"TWL 89 V 1.2", "OBP89", "1.2", false, 3});
  if (type == "TWL66plus")
    return std::make_unique<CTwl69plusFamily>(SModelText{"TWL 66plus V 1.1", "OBP66", "1.1", true});
  return nullptr;
}

}  // namespace tw::instruments
