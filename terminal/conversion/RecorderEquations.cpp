/*
 * Converts raw recorder counts to engineering units and recorder seconds to calendar values. The
 * functions keep no state; what one needs from another, such as the temperature for conductivity,
 * is passed in by the caller. The three sensor equations return a fixed negative number when no
 * usable result exists, so callers must check for it. Both time functions rest on YearAndDay.
 */
#include "terminal/conversion/RecorderEquations.h"

#include <cmath>

namespace TWTerminal {

namespace {

// One leap year and three ordinary ones: 366 + 3 * 365.
constexpr int kDaysOfFourYears = 1461;

bool IsLeapYear(int year) { return year % 4 == 0; }
int DaysOfYear(int year) { return IsLeapYear(year) ? 366 : 365; }

// Year and zero-based day of the year of a day counted from 1 January 2000.
void YearAndDay(uint32_t days, int& year, int& dayOfYear) {
  // Whole four-year groups are skipped first, so the loop below runs at most three times. Day 366
  // stays in the first group, loses the 366 days of 2000 and becomes day 0 of 2001.
  year = 2000 + 4 * static_cast<int>(days / kDaysOfFourYears);
  int rest = static_cast<int>(days % kDaysOfFourYears);
  while (rest >= DaysOfYear(year)) {
    rest -= DaysOfYear(year);
    ++year;
  }
  dayOfYear = rest;
}

}  // namespace

double ThermistorTemperature(double count, const SThermistorCoefficients& c) {
  if (count <= 0) return -99.0;
  const double l = std::log(count);
  const double t = 1.0 / (c.a0 + l * (c.a1 + l * (c.a2 + l * c.a3))) - 273.15;
  // The finite test also catches a divisor of zero.
  return std::isfinite(t) && std::fabs(t) <= 1000.0 ? t : -99.0;
}

double StrainGaugePressure(double n, double t, const SStrainGaugeCoefficients& c) {
  // Here t is the raw temperature count of the gauge, not degrees; y is the temperature derived
  // from it, which corrects first the zero and then the span of n.
  const double y = c.ptempa0 + c.ptempa1 * t + c.ptempa2 * t * t;
  const double x = n - c.ptca0 - c.ptca1 * y - c.ptca2 * y * y;
  const double compensated = x * c.ptcb0 / (c.ptcb0 + c.ptcb1 * y + c.ptcb2 * y * y);
  const double psia = c.pa0 + c.pa1 * compensated + c.pa2 * compensated * compensated;
  // Takes off one atmosphere in psi, then converts to decibars: 114.7 psia gives 68.94759 before
  // the offset.
  const double p = (psia - 14.7) * 0.6894759 + c.pOffset;
  return std::isfinite(p) && std::fabs(p) <= 20000.0 ? p : -9999.0;
}

double FrequencyConductivity(double count, double t90, double p, const SConductivityCoefficients& c) {
  const double f = count / 256.0;
  // A count of 2560 is exactly 10 Hz and is still converted.
  if (f < 10.0) return -1.0;
  const double fk = f * std::sqrt(1.0 + c.wbotc * t90) / 1000.0;
  const double f2 = fk * fk;
  return (c.g + c.h * f2 + c.i * f2 * fk + c.j * f2 * f2) / (1.0 + c.tcor * t90 + c.pcor * p);
}

double RecorderDepth(double p, double latitude) {
  // Degrees to radians.
  const double s = std::sin(latitude / 57.29578);
  const double x = s * s;
  const double g = 9.780318 * (1.0 + (5.2788e-3 + 2.36e-5 * x) * x);
  const double numerator = (((-1.82e-15 * p + 2.279e-10) * p - 2.2512e-5) * p + 9.72659) * p;
  const double divisor = g + 1.092e-6 * p;
  return divisor != 0.0 ? numerator / divisor : numerator;
}

double SecondsToJulianDays(uint32_t seconds, uint32_t firstSampleSeconds, bool reset) {
  int year = 0, day = 0;
  YearAndDay(seconds / 86400u, year, day);
  // Days count from 1: second 129600 is noon of 2 January 2000, day 1 plus half a day, and gives
  // 2.5.
  double julian = day + 1 + (seconds % 86400u) / 86400.0;
  if (!reset) {
    int firstYear = 0, firstDay = 0;
    YearAndDay(firstSampleSeconds / 86400u, firstYear, firstDay);
    // Adds the length of each year since the first sample's, so 1 January 2001 after a start in
    // 2000 gives 367.0 rather than 1.0.
    for (int y = firstYear; y < year; ++y) julian += DaysOfYear(y);
  }
  return julian;
}

SRecorderDateTime RecorderDateTime(uint32_t seconds) {
  SRecorderDateTime t;
  int dayOfYear = 0;
  YearAndDay(seconds / 86400u, t.year, dayOfYear);
  static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  t.month = 1;
  for (int m = 0; m < 12; ++m) {
    // February gains its leap day here: day 59 of the year is 29 February in 2000 but 1 March in
    // 2001.
    const int length = kMonthDays[m] + (m == 1 && IsLeapYear(t.year) ? 1 : 0);
    if (dayOfYear < length) break;
    dayOfYear -= length;
    ++t.month;
  }
  t.day = dayOfYear + 1;
  const uint32_t secondOfDay = seconds % 86400u;
  t.hour = static_cast<int>(secondOfDay / 3600);
  t.minute = static_cast<int>(secondOfDay / 60 % 60);
  t.second = static_cast<int>(secondOfDay % 60);
  return t;
}

}  // namespace TWTerminal
