#pragma once
// The seawater and oxygen formulas of the library, in the units its callers
// convert to: conductivity S/m, temperature degrees Celsius on IPTS-68 where
// not said otherwise, pressure decibars, salinity PSS-78, densities as sigma
// (kg/m^3 - 1000). The EOS-80 routines are the seawater library's; these
// give them the library's conventions (depth kinds, density units).
#include "tools/seawater/DepthFormula.h"
#include "tools/seawater/Pss78.h"

// Practical salinity from conductivity, temperature and pressure: the
// seawater library's formula, in line, since every scan of a conversion
// takes a salinity or two.
inline double Salinity(double c, double t68, double p) { return nsTWLCalc::Pss78Salinity(c, t68, p); }
// The salinities of `count` waters, several at a time in vectors' lanes,
// each with the bits of Salinity of that water alone: a caller of a block of
// scans has their steps run beside each other.
void Salinities(const double* c, const double* t68, const double* p, int count, double* s);
// The salinities of those of `count` (at most N) waters whose conductivity,
// temperature and pressure `take(i, &c, &t68, &p)` gives (true), worked out
// together by Salinities and each handed to `give(i, s)`.
template <int N, class Take, class Give>
void SalinitiesOf(int count, Take&& take, Give&& give) {
  int which[N], waiting = 0;
  double c[N], t68[N], p[N], s[N];
  for (int i = 0; i < count; ++i)
    if (take(i, &c[waiting], &t68[waiting], &p[waiting])) which[waiting++] = i;
  // Salinities reads the first `waiting` waters only, which are filled; the
  // compiler cannot know that, and clearing the arrays for it costs more than
  // the scans' copies into them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
  Salinities(c, t68, p, waiting, s);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  for (int k = 0; k < waiting; ++k) give(which[k], s[k]);
}
// Sigma at S, T and p.
double Density(double s, double t68, double p);
// The density variable in a density unit: 11 density (kg/m^3), 53
// sigma-theta, 54 sigma-t, 55 / 56 / 57 potential density at 1000 / 2000 /
// 4000 dbar less 1000; any other unit 0.
double CalcDensity(double s, double t68, double p, int unitID);
// Potential temperature (IPTS-68) of water at p brought to pRef.
double PoTemp(double s, double t68, double p, double pRef);
// Depth in metres: kind 0 fresh water, 1 salt water.
double Depth(int kind, double p, double latitude);
// Salt-water depth in metres where sin^2 of the latitude is known (a caller
// that keeps it from scan to scan: nsTWLCalc::CSquaredSineOfLatitude).
// In line: a depth column takes it every scan.
inline double SaltWaterDepth(double p, double squaredSineOfLatitude) {
  return nsTWLCalc::SeawaterDepth(p, squaredSineOfLatitude);
}
// Sound velocity (m/s) after Chen and Millero, Del Grosso, and Wilson.
double SndVelC(double s, double t68, double p);
double SndVelD(double s, double t68, double p);
double SndVelW(double s, double t68, double p);
// Specific volume anomaly (1e-8 m^3/kg) from in-situ sigma and p.
double VolAn(double sigma, double p);
// Gravity (m/s^2) at a latitude.
double Gravity(double latitude);
// Oxygen saturation (ml/l) after Weiss, T on IPTS-68.
double OxS(double t68, double s);
// Oxygen solubility (ml/l) after Garcia and Gordon (Benson and Krause
// data), T on ITS-90.
double OxSol(double t90, double s);
// Nitrogen saturation (ml/l) after Weiss, T on IPTS-68.
double N2_SaturationCalc(double t68, double s);

// Mean and standard deviation (n - 1 in the divisor; 0 for fewer than two
// values) of n values.
void MeanSDev(const double* values, double* mean, double* deviation, int n);
// The standard deviation from a sum, a sum of squares and a count, the
// same way; never below 0.
double SDev(double sum, double sumOfSquares, int n);

namespace CalcCTD {

inline constexpr double kFeetPerMetre = 3.28084;
inline constexpr double kPsiPerDecibar = 1.450377;
inline constexpr double kT68PerT90 = 1.00024;
inline constexpr double kOxygenMgPerMl = 1.4291;
inline constexpr double kNitrogenMgPerMl = 1.25043;
inline constexpr double kOxygenUmolPerMl = 44.66;  // ml/l to umol/l

inline double T90ToT68(double t90) { return t90 * kT68PerT90; }
inline double T68ToT90(double t68) { return t68 / kT68PerT90; }
inline double CelsiusToFahrenheit(double t) { return t * 1.8 + 32.0; }
inline double FahrenheitToCelsius(double t) { return (t - 32.0) / 1.8; }
// A temperature on IPTS-68 in one of the temperature units 5, 6, 8 and 9;
// any other unit gives it unchanged.
inline double TemperatureInUnit(double t68, int unitID) {
  switch (unitID) {
    case 6:
      return T68ToT90(t68);
    case 8:
      return CelsiusToFahrenheit(t68);
    case 9:
      return CelsiusToFahrenheit(T68ToT90(t68));
    default:
      return t68;
  }
}
// Oxygen in ml/l to umol/kg with the sigma-theta of the water.
inline double OxygenMlToUmolKg(double ml, double sigmaTheta) { return ml * 44660.0 / (sigmaTheta + 1000.0); }
// Sigma-theta of S and T68 at p.
double SigmaTheta(double s, double t68, double p);
// The same of S and its potential temperature at 0 dbar (IPTS-68), for a
// caller that has that at hand.
double SigmaThetaOfTheta(double s, double theta68);
// The potential temperatures at 0 dbar (IPTS-68) of `count` waters, and the
// sigma-thetas of those waters of their potential temperatures, several at
// a time in vectors' lanes: each with the bits of PoTemp and
// SigmaThetaOfTheta of that water alone.
void PotentialTemperaturesAtZero(const double* s, const double* t68, const double* p, int count, double* theta68);
void SigmaThetasOfTheta(const double* s, const double* theta68, int count, double* sigmaTheta);

// Coefficients of a TWL 85 oxygen sensor (voltage output).
struct SOxTWLCoefficients {
  double Soc = 0.0;
  double Voffset = 0.0;
  double Tau20 = 0.0;  // 2007 equation; also the time constant of the older one
  double A = 0.0, B = 0.0, C = 0.0, E = 0.0;
  double D1 = 0.0, D2 = 0.0;
  double H1 = 0.0, H2 = 0.0, H3 = 0.0;
  double Boc = 0.0, Tcor = 0.0, Pcor = 0.0;  // older equation
  int bUseNewerEquation = 1;
  int bEnableHysteresisCorrection = 0;  // the sensor's own switch
};

// Coefficients of an oxygen current sensor (polarographic membrane sensor).
struct SOxCurrentCoefficients {
  double m = 0.0, b = 0.0;
  double k = 0.0, c = 0.0;  // oxygen sensor temperature = k * voltage + c
  double tcor = 0.0, pcor = 0.0;
  double tau = 0.0;  // lag of the current (the sensor's K)
  double wt = 0.0;   // weight of the sensor's own temperature
};

// TWL 85 oxygen (ml/l), older equation: [Soc ((V + Voffset) + Tau20 dV/dt)
// + Boc exp(-0.03 T)] exp(Tcor T) sat exp(Pcor P), T68 and sat = OxS.
double OxygenTWL(const SOxTWLCoefficients& k, double p, double t68, double volts, double saturation, double slope);
// TWL 85 oxygen (ml/l), 2007 equation: Soc (V + Voffset + tau(T, P) dV/dt)
// sat (1 + A T + B T^2 + C T^3) exp(E P / (T + 273.15)), tau = Tau20
// exp(D1 P + D2 (T - 20)), T90 and sat = OxSol.
double OxygenTWL2007(const SOxTWLCoefficients& k, double p, double t90, double volts, double saturation,
                     double slope);
// Oxygen from a current sensor (ml/l): [m (I + tau dI/dt) + b] sat
// exp(tcor (T + wt (Tox - T))) exp(pcor P); without a sensor temperature the
// water's temperature stands for it.
double OxygenCurrent(const SOxCurrentCoefficients& k, int hasSensorTemperature, double p, double t68,
                     double current, double sensorTemperature, double saturation, double slope);
// One step of the pressure hysteresis correction of an oxygen signal (offset
// included): (x - C x_prev + C D y_prev) / D with D = 1 + H1 (exp(P / H2) - 1)
// and C = exp(-dt / H3). H2 or H3 of 0 leave the signal as it is.
double OxygenHysteresisStep(double x, double xPrevious, double yPrevious, double dt, double p, double h1, double h2,
                            double h3);

}  // namespace CalcCTD
