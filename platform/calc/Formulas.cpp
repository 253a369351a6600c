#include "platform/calc/Formulas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "tools/seawater/DepthFormula.h"
#include "tools/seawater/Lanes.h"
#include "tools/seawater/PotentialTemperature.h"
#include "tools/seawater/Pss78.h"
#include "tools/seawater/SurfaceDensity.h"
#include "tools/seawater/TarnwellCalculator.h"

namespace {

using nsTWLCalc::Lanes4;
using nsTWLCalc::Lanes8;

// The waters of `count` from the i-th in the lanes of a vector V: lane k
// takes water at[k]; past the end the last water stands in for the missing
// ones (its result is written again with the same bits). Each formula is a
// chain of dependent steps: potential temperature, the longest, goes eight
// waters at a time (two vectors of the wider units, whose chains overlap),
// salinity and sigma-theta four (in eight, their many terms no longer fit
// the registers).
template <typename V>
struct SWaters {
  static constexpr int kLanes = static_cast<int>(sizeof(V) / sizeof(double));
  int at[kLanes];
  SWaters(int i, int count) {
    for (int k = 0; k < kLanes; ++k) at[k] = std::min(i + k, count - 1);
  }
  // Made whole from the values, not lane by lane in memory: a vector read
  // back from narrower writes waits for them.
  [[gnu::always_inline]] V Gather(const double* v) const {
    return GatherOf(v, std::make_index_sequence<static_cast<std::size_t>(kLanes)>());
  }
  [[gnu::always_inline]] void Scatter(V lanes, double* v) const {
    for (int k = 0; k < kLanes; ++k) v[at[k]] = lanes[k];
  }

 private:
  template <std::size_t... K>
  [[gnu::always_inline]] V GatherOf(const double* v, std::index_sequence<K...>) const {
    return V{v[at[K]]...};
  }
};

}  // namespace

TW_WIDE_LANES void Salinities(const double* c, const double* t68, const double* p, int count, double* s) {
  using Waters = SWaters<Lanes4>;
  for (int i = 0; i < count; i += Waters::kLanes) {
    const Waters w(i, count);
    w.Scatter(nsTWLCalc::Pss78Salinity(w.Gather(c), w.Gather(t68), w.Gather(p)), s);
  }
}

double Density(double s, double t68, double p) { return nsTWLCalc::Density(s, t68, p); }

double CalcDensity(double s, double t68, double p, int unitID) {
  switch (unitID) {
    case 11:
      return nsTWLCalc::Density(s, t68, p) + 1000.0;
    case 53:
      return CalcCTD::SigmaTheta(s, t68, p);
    case 54:
      return nsTWLCalc::Density(s, t68, 0.0);
    case 55:
    case 56:
    case 57: {
      const double reference = unitID == 55 ? 1000.0 : unitID == 56 ? 2000.0 : 4000.0;
      return nsTWLCalc::Density(s, nsTWLCalc::PoTemp(s, t68, p, reference), reference);
    }
    default:
      return 0.0;
  }
}

double PoTemp(double s, double t68, double p, double pRef) { return nsTWLCalc::PoTemp(s, t68, p, pRef); }

// The seawater library counts kind 1 as fresh water; this library 0.
double Depth(int kind, double p, double latitude) { return nsTWLCalc::Depth(kind == 0 ? 1 : 0, p, latitude); }

double SndVelC(double s, double t68, double p) { return nsTWLCalc::SndVelC(s, t68, p); }
double SndVelD(double s, double t68, double p) { return nsTWLCalc::SndVelD(s, t68, p); }
double SndVelW(double s, double t68, double p) { return nsTWLCalc::SndVelW(s, t68, p); }
double VolAn(double sigma, double p) { return nsTWLCalc::VolAn(sigma, p); }
double Gravity(double latitude) { return nsTWLCalc::Gravity(latitude); }
double OxS(double t68, double s) { return nsTWLCalc::OxS(t68, s); }

double OxSol(double t90, double s) {
  // Garcia and Gordon (1992), their fit of the Benson and Krause data in ml/l.
  const double ts = std::log((298.15 - t90) / (273.15 + t90));
  const double a = 2.00907 + ts * (3.22014 + ts * (4.0501 + ts * (4.94457 + ts * (-0.256847 + ts * 3.88767))));
  const double b = -0.00624523 + ts * (-0.00737614 + ts * (-0.010341 + ts * -0.00817083));
  return std::exp(a + s * b - 4.88682e-7 * s * s);
}

double N2_SaturationCalc(double t68, double s) {
  // Weiss (1970), nitrogen in ml/l from moist air.
  const double x = (t68 + 273.15) / 100.0;
  return std::exp(-172.4965 + 248.4262 / x + 143.0738 * std::log(x) - 21.7120 * x +
                  s * (-0.049781 + x * (0.025018 - 0.0034861 * x)));
}

double SDev(double sum, double sumOfSquares, int n) {
  if (n < 2) return 0.0;
  const double variance = (sumOfSquares - sum * sum / n) / (n - 1);
  return variance > 0.0 ? std::sqrt(variance) : 0.0;
}

void MeanSDev(const double* values, double* mean, double* deviation, int n) {
  double m = 0.0, d = 0.0;
  if (values != nullptr && n > 0) {
    for (int i = 0; i < n; ++i) m += values[i];
    m /= n;
    if (n > 1) {
      // About the mean, so large offsets cost no precision.
      double squares = 0.0;
      for (int i = 0; i < n; ++i) squares += (values[i] - m) * (values[i] - m);
      d = std::sqrt(squares / (n - 1));
    }
  }
  if (mean != nullptr) *mean = m;
  if (deviation != nullptr) *deviation = d;
}

namespace CalcCTD {

double SigmaTheta(double s, double t68, double p) { return SigmaThetaOfTheta(s, nsTWLCalc::PoTemp(s, t68, p, 0.0)); }

double SigmaThetaOfTheta(double s, double theta68) { return nsTWLCalc::Density(s, theta68, 0.0); }

TW_WIDE_LANES void PotentialTemperaturesAtZero(const double* s, const double* t68, const double* p, int count,
                                               double* theta68) {
  using Waters = SWaters<Lanes8>;
  for (int i = 0; i < count; i += Waters::kLanes) {
    const Waters w(i, count);
    w.Scatter(nsTWLCalc::PotentialTemperatureStep(w.Gather(s), w.Gather(t68), w.Gather(p), Lanes8{}), theta68);
  }
}

TW_WIDE_LANES void SigmaThetasOfTheta(const double* s, const double* theta68, int count, double* sigmaTheta) {
  using Waters = SWaters<Lanes4>;
  for (int i = 0; i < count; i += Waters::kLanes) {
    const Waters w(i, count);
    // The density's floor of salinity, and the plain surface sigma in every
    // lane; a water outside its range takes the whole formula.
    Lanes4 salinity = w.Gather(s);
    salinity = salinity <= 0.0 ? Lanes4{} + 1e-6 : salinity;
    const Lanes4 t = w.Gather(theta68);
    w.Scatter(nsTWLCalc::SurfaceDensity(salinity, nsTWLCalc::SquareRoot(salinity), t) - 1000.0, sigmaTheta);
    for (int k = 0; k < Waters::kLanes; ++k)
      if (!nsTWLCalc::SurfaceSigmaIsPlain(salinity[k], t[k])) sigmaTheta[w.at[k]] = SigmaThetaOfTheta(s[w.at[k]], t[k]);
  }
}

double OxygenTWL(const SOxTWLCoefficients& k, double p, double t68, double volts, double saturation, double slope) {
  const double signal = k.Soc * ((volts + k.Voffset) + k.Tau20 * slope) + k.Boc * std::exp(-0.03 * t68);
  return signal * std::exp(k.Tcor * t68) * saturation * std::exp(k.Pcor * p);
}

double OxygenTWL2007(const SOxTWLCoefficients& k, double p, double t90, double volts, double saturation,
                     double slope) {
  const double tau = k.Tau20 * std::exp(k.D1 * p + k.D2 * (t90 - 20.0));
  const double temperatureTerm = 1.0 + t90 * (k.A + t90 * (k.B + t90 * k.C));
  return k.Soc * (volts + k.Voffset + tau * slope) * saturation * temperatureTerm *
         std::exp(k.E * p / (t90 + 273.15));
}

double OxygenCurrent(const SOxCurrentCoefficients& k, int hasSensorTemperature, double p, double t68,
                     double current, double sensorTemperature, double saturation, double slope) {
  const double tox = hasSensorTemperature ? sensorTemperature : t68;
  return (k.m * (current + k.tau * slope) + k.b) * saturation * std::exp(k.tcor * (t68 + k.wt * (tox - t68))) *
         std::exp(k.pcor * p);
}

double OxygenHysteresisStep(double x, double xPrevious, double yPrevious, double dt, double p, double h1, double h2,
                            double h3) {
  if (h2 == 0.0 || h3 == 0.0) return x;
  const double d = 1.0 + h1 * (std::exp(p / h2) - 1.0);
  const double c = std::exp(-dt / h3);
  return (x - c * xPrevious + c * d * yPrevious) / d;
}

}  // namespace CalcCTD
