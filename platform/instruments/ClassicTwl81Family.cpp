// The TWL 81 moored CTD recorder: a status of labelled values with its
// sample number ("samplenumber = N," the number the next sample takes,
// samples counted from 0), its log state and what it outputs; its sensors
// and coefficients with "dc"; and blocks "dd<first>,<last>" of engineering
// values, temperature and conductivity and the sample's time, each block
// after three notes: its start time, the sample interval and the first
// sample's number.
#include <cstdio>

#include "platform/instruments/ClassicFamily.h"

namespace tw::instruments {

namespace {

using classic_text::Date;

class CTwl81Family : public CClassicFamily {
 public:
  std::string Status(const SClassicState& s) const override {
    char text[512];
    std::snprintf(text, sizeof text,
                  "TWL 81 V 2.3  SERIAL NO. %s  %s\r\n"
                  "%s, sample interval = %g seconds\r\n"
                  "samplenumber = %u, free = %u\r\n"
                  "do not output salinity\r\n"
                  "do not output sound velocity",
                  s.serialNumber.c_str(), Date(s.castStart).c_str(), s.logging ? "logging" : "not logging",
                  Interval(s), s.scans, s.scans < 50000 ? 50000 - s.scans : 0);
    return text;
  }

  std::string Coefficients(const SClassicState& s) const override {
    return classic_text::SensorList("TWL 81 V 2.3", s);
  }

  uint32_t FirstSample() const override { return 0; }

  std::string SampleLine(const SClassicState& s, uint32_t sample) const override {
    if (!s.cast) return {};
    const SWaterState water = s.cast->Water(static_cast<int>(sample));
    char text[64];
    std::snprintf(text, sizeof text, "%9.4f, %9.5f", water.temperature90, water.conductivity);
    return text + classic_text::SampleTime(SampleTimeOf(s, sample));
  }

  std::string BlockLead(const SClassicState& s, uint32_t first) const override {
    char text[160];
    const std::string start = Date(SampleTimeOf(s, first));
    // "05 Mar 2024  14:00:00" with one blank before the time.
    std::snprintf(text, sizeof text, "start time = %s %s\r\nsample interval = %g seconds\r\nstart sample number = %u\r\n",
                  start.substr(0, 11).c_str(), start.substr(13).c_str(), Interval(s), first);
    return text;
  }

 private:
  static double Interval(const SClassicState& s) { return s.cast ? s.cast->Interval() : 10.0; }
  static std::time_t SampleTimeOf(const SClassicState& s, uint32_t sample) {
    return s.castStart + static_cast<std::time_t>(s.cast ? s.cast->Water(static_cast<int>(sample)).seconds : 0);
  }
};

}  // namespace

std::unique_ptr<CClassicFamily> CreateTwl81Family(const std::string& type) {
  if (type == "TWL81") return std::make_unique<CTwl81Family>();
  return nullptr;
}

}  // namespace tw::instruments
