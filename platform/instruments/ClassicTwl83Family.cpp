// The classic moored recorders of temperature and pressure, the TWL 83 on a
// direct line and the TWL 83-IM (reached directly or behind an inductive
// modem), and the TWL 78 deep-ocean reference thermometer. Their memory is
// the simulated water, a sample every interval from the cast's start.
//
// The TWL 83s tell their firmware and sample number ("samplenumber = N," the
// number the next sample takes, samples counted from 1) with "ds", their
// calibration with "dc" (the TWL 83-IM's seventeen coefficients "TA0 =" ...
// "POFFSET ="), and the layout of their binary memory with "*db" ("interval,
// format,tdiv,toff,pdiv,poff"). A text block "dd<first>,<last>" holds one
// line a sample (temperature, pressure, time), the TWL 83's after three
// notes (start time, sample interval, first sample); a binary block
// "db<first>,<last>" (the TWL 83-IM: "db<rate>,<first>,<last>", sent at that
// rate) holds the records of the layout the conversion library decodes,
// then their CRC-32, most significant byte first. The TWL 83-IM answers
// "testbaud=<rate>" at that rate.
//
// The TWL 78 tells its memory as "memory = N" and sends samples 0 to N - 1,
// one line each (temperature and time), with "dd<first>,<last>".
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/instruments/ClassicFamily.h"
#include "platform/instruments/Twl83Records.h"

namespace tw::instruments {

namespace {

using classic_text::Date;

enum class EKind { kTwl83, kTwl83IM, kTwl78 };

class CTwl83Family : public CClassicFamily {
 public:
  explicit CTwl83Family(EKind kind) : m_kind(kind) {}

  std::string Status(const SClassicState& s) const override {
    char text[512];
    if (m_kind == EKind::kTwl78) {
      std::snprintf(text, sizeof text, "%s  SERIAL NO. %s  %s\r\nmemory = %u\r\nnot logging", Firmware(),
                    s.serialNumber.c_str(), Date(s.castStart).c_str(), s.scans);
      return text;
    }
    std::snprintf(text, sizeof text,
                  "%s  SERIAL NO. %s  %s\r\n"
                  "sample interval = %g seconds\r\n"
                  "samplenumber = %u, free = %u\r\n"
                  "%s",
                  Firmware(), s.serialNumber.c_str(), Date(s.castStart).c_str(), Interval(s), s.scans + 1,
                  s.scans < 100000 ? 100000 - s.scans : 0, s.logging ? "logging" : "not logging");
    return text;
  }

  std::string Coefficients(const SClassicState& s) const override {
    std::string text = classic_text::SensorList(Firmware(), s);
    if (m_kind == EKind::kTwl83IM) {
      for (std::size_t i = 0; i < twl83::kCoefficientNames.size(); ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "\r\n    %s = %.9e", twl83::kCoefficientNames[i],
                      twl83::kModemCoefficients[i]);
        text += line;
      }
    }
    return text;
  }

  std::string BinaryParameters(const SClassicState& s) const override {
    if (m_kind == EKind::kTwl78) return {};
    char text[128];
    const twl83::SLinearScales& k = twl83::kLinearScales;
    std::snprintf(text, sizeof text, "%d,%d,%g,%g,%g,%g", static_cast<int>(Interval(s)), Format(),
                  k.temperatureDivisor, k.temperatureOffset, k.pressureDivisor, k.pressureOffset);
    return text;
  }

  uint32_t FirstSample() const override { return m_kind == EKind::kTwl78 ? 0 : 1; }

  std::string SampleLine(const SClassicState& s, uint32_t sample) const override {
    const twl83::SSample value = SampleOf(s, sample);
    if (m_kind == EKind::kTwl78) {
      char text[32];
      std::snprintf(text, sizeof text, "%9.4f", value.temperature);
      return text + classic_text::SampleTime(static_cast<std::time_t>(value.time));
    }
    // The line the conversion library writes for the same sample, without its line end.
    std::string line = twl83::TextLine(value, true);
    return line.substr(0, line.size() - 2);
  }

  std::string BlockLead(const SClassicState& s, uint32_t first) const override {
    if (m_kind != EKind::kTwl83) return {};
    char text[160];
    const std::string start = Date(static_cast<std::time_t>(SampleOf(s, first).time));
    std::snprintf(text, sizeof text, "start time = %s %s\r\nsample interval = %g seconds\r\nstart sample number = %u\r\n",
                  start.substr(0, 11).c_str(), start.substr(13).c_str(), Interval(s), first);
    return text;
  }

  bool BlockRequest(const std::string& command, bool addressed, const SClassicState& state,
                    SBlockRequest* request) const override {
    if (command.rfind("db", 0) != 0 || m_kind == EKind::kTwl78)
      return CClassicFamily::BlockRequest(command, addressed, state, request);
    // The binary command carries no address, and the TWL 83-IM's names its rate.
    std::string range = command.substr(2);
    request->kind = SBlockRequest::EKind::kBinary;
    request->baud = 0;
    if (m_kind == EKind::kTwl83IM) {
      char* end = nullptr;
      request->baud = std::strtol(range.c_str(), &end, 10);
      if (end == range.c_str() || *end != ',' || request->baud <= 0) return false;
      range = end + 1;
    }
    return !addressed && classic_text::ReadRange(range, &request->first, &request->last) && request->first >= 1 &&
           request->first <= request->last;
  }

  std::string BinaryBlock(const SClassicState& s, uint32_t first, uint32_t last) const override {
    std::vector<twl83::SSample> samples;
    for (uint32_t n = first; n <= last && n <= s.scans; ++n) samples.push_back(SampleOf(s, n));
    const std::vector<uint8_t> block = m_kind == EKind::kTwl83 ? twl83::EncodeBlock83(Format(), samples)
                                                               : twl83::EncodeBlock83IM(Format(), samples);
    return std::string(block.begin(), block.end());
  }

  bool TestsBaud() const override { return m_kind == EKind::kTwl83IM; }

 private:
  const char* Firmware() const {
    switch (m_kind) {
      case EKind::kTwl83: return "TWL 83 V 1.7";
      case EKind::kTwl83IM: return "TWL 83IM V 2.3";
      default: return "TWL 78 V 1.2";
    }
  }
  // Both TWL 83s record temperature and pressure; the TWL 83's blocks begin with their start time.
  static int Format() { return 1; }
  static double Interval(const SClassicState& s) { return s.cast ? s.cast->Interval() : 10.0; }
  twl83::SSample SampleOf(const SClassicState& s, uint32_t sample) const {
    twl83::SSample value;
    if (!s.cast) return value;
    // The memory's samples from the first (0 or 1) are the cast's scans from 0.
    const SWaterState water = s.cast->Water(static_cast<int>(sample - FirstSample()));
    value.temperature = water.temperature90;
    value.pressure = water.pressure;
    value.time = static_cast<int64_t>(s.castStart) + static_cast<int64_t>(std::llround(water.seconds));
    return value;
  }

  EKind m_kind;
};

}  // namespace

std::unique_ptr<CClassicFamily> CreateTwl83Family(const std::string& type) {
  if (type == "TWL83") return std::make_unique<CTwl83Family>(EKind::kTwl83);
  if (type == "TWL83IM") return std::make_unique<CTwl83Family>(EKind::kTwl83IM);
  if (type == "TWL78") return std::make_unique<CTwl83Family>(EKind::kTwl78);
  return nullptr;
}

}  // namespace tw::instruments
