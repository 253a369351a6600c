/*
 * Turns scan values into the units the seawater library expects, then derives salinity and
 * sigma-theta from them. Callers convert first: the two Derived functions take converted values
 * and do not look at unit ids.
 */
#include "processing/chartix/DerivedSeawater.h"

#include <algorithm>

#include "tools/seawater/TarnwellCalculator.h"

namespace chartix {

namespace {
constexpr double kPsiPerDecibar = 1.450377;
constexpr double kIpts68PerIts90 = 1.00024;
constexpr double kPlottedLimit = 99.0;

double Limited(double value) { return std::clamp(value, -kPlottedLimit, kPlottedLimit); }
}  // namespace

double PressureToDecibars(double value, int unitID) { return unitID == 48 ? value / kPsiPerDecibar : value; }

double TemperatureToIpts68(double value, int unitID) {
  switch (unitID) {
    case 6: return value * kIpts68PerIts90;
    case 8: return (value - 32.0) / 1.8;
    // Scale first, then standard: 50 deg F becomes 10 deg C and then 10.0024 on IPTS-68.
    case 9: return (value - 32.0) / 1.8 * kIpts68PerIts90;
    default: return value;
  }
}

double ConductivityToSiemensPerMetre(double value, int unitID) {
  switch (unitID) {
    case 41: return value / 10.0;
    case 62: return value / 10000.0;
    default: return value;
  }
}

double DerivedSalinity(double conductivity, double temperature68, double pressure) {
  if (conductivity <= 0.0) return 0.0;
  // The term reaches 0 near -46.7 deg C; such temperatures never reach the library.
  if (1.0 + 0.0162 * (temperature68 - 15.0) <= 0.0) return -kPlottedLimit;
  return Limited(nsTWLCalc::Salinity(conductivity, temperature68, pressure));
}

double DerivedSigmaTheta(double salinity, double temperature68, double pressure) {
  const double theta = nsTWLCalc::PoTemp(salinity, temperature68, pressure, 0.0);
  return Limited(nsTWLCalc::Density(salinity, theta, 0.0));
}

}  // namespace chartix
