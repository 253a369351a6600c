#pragma once
// The memory of the classic TWL 83 and TWL 83-IM recorders as their binary
// upload sends it: records of a temperature count (20 bits), a pressure
// count (20 bits; the TWL 83-IM's signed, with a 16-bit count of the
// pressure sensor's temperature) and the sample's time (seconds since 1
// January 1980, little-endian), the TWL 83's formats 0 and 1 with one start
// time before the records in place of the times; every block ends with the
// CRC-32 of what precedes it, most significant byte first. The TWL 83's
// counts are linear in temperature and pressure (the scales its "*db"
// reply tells), the TWL 83-IM's those of a thermistor and a strain-gauge
// pressure sensor under its seventeen calibration coefficients.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tw::instruments::twl83 {

struct SSample {
  double temperature = 0.0;  // ITS-90, degrees C
  double pressure = 0.0;     // decibars
  int64_t time = 0;          // seconds since 1970 (UTC)
};

// The TWL 83's scales: count = (value + offset) * divisor.
struct SLinearScales {
  double temperatureDivisor, temperatureOffset, pressureDivisor, pressureOffset;
};
inline constexpr SLinearScales kLinearScales{10000.0, 5.0, 1000.0, 10.0};

// The TWL 83-IM's coefficients as "dc" names them, and their values.
inline constexpr std::array<const char*, 17> kCoefficientNames = {
    "TA0", "TA1", "TA2", "TA3", "PTHA0", "PTHA1", "PTHA2", "PTCA0", "PTCA1",
    "PTCA2", "PTCB0", "PTCB1", "PTCB2", "PA0", "PA1", "PA2", "POFFSET"};
extern const std::array<double, 17> kModemCoefficients;

// Seconds since 1 January 1980 of a time since 1970.
uint32_t SecondsSince1980(int64_t time);

// The text line the recorder prints for a sample: "%8.4f" temperature,
// ", %8.3f" pressure where it records one, the time as ", dd Mon yyyy,
// hh:mm:ss", then CR LF.
std::string TextLine(const SSample& sample, bool pressure);

// A block of records of `format` (TWL 83: 0 to 3, TWL 83-IM: 0 and 1) with its
// check sum; empty for a format that does not exist.
std::vector<uint8_t> EncodeBlock83(int format, const std::vector<SSample>& samples);
std::vector<uint8_t> EncodeBlock83IM(int format, const std::vector<SSample>& samples);

}  // namespace tw::instruments::twl83
