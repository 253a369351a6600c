#include "platform/instruments/Twl83Records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/os/Crc32.h"

namespace tw::instruments::twl83 {

// A thermistor read as ln(count): 1/T = TA0 + TA1 L + TA2 L^2 + TA3 L^3; the
// pressure sensor's temperature a hundredth of a degree a count; its
// pressure 0.03 psi a sixteenth of a count, 14.7 psia at the surface (so
// the counts reach some 677 decibars).
const std::array<double, 17> kModemCoefficients = {
    4.253399e-04, 2.364625e-04, -7.886265e-07, 8.775000e-08,  // TA0 to TA3
    0.0,          0.01,         0.0,                          // PTHA0 to PTHA2
    0.0,          0.0,          0.0,                          // PTCA0 to PTCA2
    1.0,          0.0,          0.0,                          // PTCB0 to PTCB2
    14.7,         0.03,         0.0,                          // PA0 to PA2
    0.0};                                                     // POFFSET

namespace {

constexpr int64_t kSeconds1970To1980 = 315532800;
constexpr uint32_t kMax20Bits = 0xFFFFFu;
constexpr double kDecibarsPerPsi = 0.6894759;

uint32_t Count20(double value) {
  const double rounded = std::round(value);
  return rounded <= 0.0 ? 0u : rounded >= kMax20Bits ? kMax20Bits : static_cast<uint32_t>(rounded);
}

// Temperature in the high 20 bits of bytes 0 to 2, pressure in the low 20 of 2 to 4.
void PutCounts(std::vector<uint8_t>& out, uint32_t temperature, uint32_t pressure, bool withPressure) {
  out.push_back(static_cast<uint8_t>(temperature >> 12));
  out.push_back(static_cast<uint8_t>(temperature >> 4));
  out.push_back(static_cast<uint8_t>((temperature & 0x0Fu) << 4 | (withPressure ? (pressure >> 16) & 0x0Fu : 0u)));
  if (!withPressure) return;
  out.push_back(static_cast<uint8_t>(pressure >> 8));
  out.push_back(static_cast<uint8_t>(pressure));
}

void PutLittleEndian32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> WithCrc(std::vector<uint8_t> block) {
  const uint32_t crc = ~tw::os::UpdateCrc32Register(tw::os::kCrc32Start, block.data(), block.size());
  for (int i = 3; i >= 0; --i) block.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  return block;
}

// The thermistor count of a temperature: the L at which the polynomial
// gives 1/T (Newton's method from the middle of the range), as a count.
uint32_t ThermistorCount(double temperature) {
  const double* c = kModemCoefficients.data();
  const double target = 1.0 / (temperature + 273.15);
  double L = 12.0;
  for (int i = 0; i < 40; ++i) {
    const double g = c[0] + c[1] * L + c[2] * L * L + c[3] * L * L * L - target;
    const double slope = c[1] + 2 * c[2] * L + 3 * c[3] * L * L;
    if (slope == 0.0) break;
    L -= g / slope;
  }
  return Count20(std::exp(L));
}

// The pressure sensor's counts: its temperature's (16 bits) and the
// pressure's (20 bits, two's complement) under the compensation of that temperature.
void PressureCounts(const SSample& s, uint32_t* pressure, uint16_t* temperature) {
  const double* c = kModemCoefficients.data();
  const double ptc = std::clamp(std::round((s.temperature - c[4]) / c[5]), 0.0, 65535.0);
  *temperature = static_cast<uint16_t>(ptc);
  const double pt = c[4] + c[5] * ptc + c[6] * ptc * ptc;
  const double psia = (s.pressure - c[16]) / kDecibarsPerPsi + 14.7;
  double y = 0.0;
  if (c[15] == 0.0) {
    y = (psia - c[13]) / c[14];
  } else {
    const double disc = c[14] * c[14] - 4 * c[15] * (c[13] - psia);
    y = (-c[14] + std::sqrt(std::max(disc, 0.0))) / (2 * c[15]);
  }
  const double x = y * (c[10] + c[11] * pt + c[12] * pt * pt) / c[10];
  const double n = std::clamp(std::round(16.0 * (x + c[7] + c[8] * pt + c[9] * pt * pt)), -524288.0, 524287.0);
  *pressure = static_cast<uint32_t>(static_cast<int32_t>(n)) & kMax20Bits;
}

}  // namespace

uint32_t SecondsSince1980(int64_t time) {
  return static_cast<uint32_t>(std::max<int64_t>(time - kSeconds1970To1980, 0));
}

std::string TextLine(const SSample& sample, bool pressure) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t when = static_cast<std::time_t>(sample.time);
  std::tm parts{};
  gmtime_r(&when, &parts);
  char text[96];
  int n = std::snprintf(text, sizeof text, "%8.4f", sample.temperature);
  if (pressure) n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ", %8.3f", sample.pressure);
  std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ", %02d %s %04d, %02d:%02d:%02d\r\n",
                parts.tm_mday, kMonths[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour, parts.tm_min,
                parts.tm_sec);
  return text;
}

std::vector<uint8_t> EncodeBlock83(int format, const std::vector<SSample>& samples) {
  if (format < 0 || format > 3) return {};
  const bool pressure = format == 1 || format == 3;
  const bool startTime = format < 2;
  const SLinearScales& k = kLinearScales;
  std::vector<uint8_t> block;
  if (startTime) PutLittleEndian32(block, samples.empty() ? 0 : SecondsSince1980(samples.front().time));
  for (const SSample& s : samples) {
    PutCounts(block, Count20((s.temperature + k.temperatureOffset) * k.temperatureDivisor),
              Count20((s.pressure + k.pressureOffset) * k.pressureDivisor), pressure);
    if (!startTime) PutLittleEndian32(block, SecondsSince1980(s.time));
  }
  return WithCrc(std::move(block));
}

std::vector<uint8_t> EncodeBlock83IM(int format, const std::vector<SSample>& samples) {
  if (format != 0 && format != 1) return {};
  const bool pressure = format == 1;
  std::vector<uint8_t> block;
  for (const SSample& s : samples) {
    uint32_t pressureCount = 0;
    uint16_t pressureTemperature = 0;
    if (pressure) PressureCounts(s, &pressureCount, &pressureTemperature);
    PutCounts(block, ThermistorCount(s.temperature), pressureCount, pressure);
    if (pressure) {
      block.push_back(static_cast<uint8_t>(pressureTemperature >> 8));
      block.push_back(static_cast<uint8_t>(pressureTemperature));
    }
    PutLittleEndian32(block, SecondsSince1980(s.time));
  }
  return WithCrc(std::move(block));
}

}  // namespace tw::instruments::twl83
