#pragma once
// The engineering-unit equations of the moored recorders' converters (TWL 81
// and TWL 83plus), on raw counts as they stand in memory. Temperature is
// ITS-90 degrees C, pressure decibars.
#include <cstdint>

namespace TWTerminal {

struct SThermistorCoefficients {
  double a0 = 0, a1 = 0, a2 = 0, a3 = 0;
};

struct SStrainGaugeCoefficients {
  double ptempa0 = 0, ptempa1 = 0, ptempa2 = 0;
  double ptca0 = 0, ptca1 = 0, ptca2 = 0;
  double ptcb0 = 0, ptcb1 = 0, ptcb2 = 0;
  double pa0 = 0, pa1 = 0, pa2 = 0;
  double pOffset = 0;
};

struct SConductivityCoefficients {
  double g = 0, h = 0, i = 0, j = 0, wbotc = 0, pcor = 0, tcor = 0;
};

// T = 1 / (a0 + a1 L + a2 L^2 + a3 L^3) - 273.15 with L = ln(count); -99
// beyond 1000 degrees (and where the logarithm or the division fails).
double ThermistorTemperature(double count, const SThermistorCoefficients& c);
// The compensated strain gauge, psia to decibars with the offset added;
// -9999 beyond 20000 decibars.
double StrainGaugePressure(double count, double temperatureCount, const SStrainGaugeCoefficients& c);
// Conductivity from count / 256 Hz; -1 below 10 Hz.
double FrequencyConductivity(double count, double t90, double p, const SConductivityCoefficients& c);
// The UNESCO depth (m) at a pressure, gravity taken at the latitude.
double RecorderDepth(double p, double latitude);

// Julian day of a time in seconds since 1 January 2000 (1.0 at the start
// of 1 January), counted on from the first sample's year unless `reset`.
// The calendar is that of 2000 to 2099 (every fourth year a leap year).
double SecondsToJulianDays(uint32_t seconds, uint32_t firstSampleSeconds, bool reset);

// The calendar date and time of a time in seconds since 1 January 2000.
struct SRecorderDateTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
SRecorderDateTime RecorderDateTime(uint32_t seconds);

}  // namespace TWTerminal
