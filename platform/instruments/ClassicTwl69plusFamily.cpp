// The TWL 69plus family (TWL 69plus, TWL 89, TWL 66plus): a status with the
// memory's counts, the short status "*ds" as comma fields (the model word,
// serial number, firmware, samples, casts, the characters of a sample and
// whether it logs), one header line a cast, and the short header of a cast
// with its first and last sample.
#include <cstdio>

#include "platform/instruments/ClassicFamily.h"

namespace tw::instruments {

namespace {

using classic_text::Date;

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
    return classic_text::ShortStatus(m_text.modelWord, m_text.version, s);
  }
  std::string Headers(const SClassicState& s) const override { return classic_text::CastLines(s); }
  std::string ShortHeader(const SClassicState& s, uint32_t cast) const override {
    return classic_text::ShortHeader(s, cast);
  }

  std::string Calibration(const SClassicState& s) const override {
    return classic_text::SensorList(m_text.firmware, s);
  }

  uint32_t RepeatedLines() const override { return m_text.repeatedLines; }

 private:
  SModelText m_text;
};

}  // namespace

std::unique_ptr<CClassicFamily> CreateTwl69plusFamily(const std::string& type) {
  if (type == "TWL69plus")
    return std::make_unique<CTwl69plusFamily>(SModelText{"TWL 69plus V 1.4", "OBP69", "1.4", false});
  if (type == "TWL89") return std::make_unique<CTwl69plusFamily>(SModelText{"TWL 89 V 1.2", "OBP89", "1.2", false, 3});
  if (type == "TWL66plus")
    return std::make_unique<CTwl69plusFamily>(SModelText{"TWL 66plus V 1.1", "OBP66", "1.1", true});
  return nullptr;
}

}  // namespace tw::instruments
