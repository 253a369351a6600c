#include "tools/seawater/TarnwellCalculator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "tools/seawater/DepthFormula.h"
#include "tools/seawater/Helpers.h"
#include "tools/seawater/PotentialTemperature.h"
#include "tools/seawater/Pss78.h"
#include "tools/seawater/SurfaceDensity.h"

namespace nsTWLCalc {

double Salinity(double c, double t, double p) { return Pss78Salinity(c, t, p); }

double SalinityDiff(double c, double s, double t, double p) { return Salinity(c, t, p) - s; }

double Density(double s, double t, double p) {
  if (s <= 0.0) s = 1e-6;
  const double sr = std::sqrt(s);
  const double pb = p / 10.0;

  const double rho0 = SurfaceDensity(s, sr, t);

  // At zero pressure the pressure term divides rho0 by exactly 1 wherever the
  // bulk modulus is finite and not zero, which holds for |t| <= 40 and
  // s <= 100: there its pure water part is above 8989, its S term not
  // negative and its S^1.5 term above -1588, and a and b are finite, so the
  // bulk modulus is k0 > 7400 and 1 - 0 / k0 is 1. Sigma-theta and sigma-t
  // ask every scan. Other values (NaN and infinities among them) take the
  // whole formula.
  if (pb == 0.0 && SurfaceSigmaIsPlain(s, t)) return rho0 - 1000.0;

  // Secant bulk modulus K(S, T, p), p in bars.
  const double kW = 19652.21 + t * (148.4206 + t * (-2.327105 + t * (1.360477e-2 + t * -5.155288e-5)));
  const double aW = 3.239908 + t * (1.43713e-3 + t * (1.16092e-4 + t * -5.77905e-7));
  const double bW = 8.50935e-5 + t * (-6.12293e-6 + t * 5.2787e-8);
  const double k0 = kW + s * (54.6746 + t * (-0.603459 + t * (1.09987e-2 + t * -6.1670e-5))) +
                    s * sr * (7.944e-2 + t * (1.6483e-2 + t * -5.3009e-4));
  const double a = aW + s * (2.2838e-3 + t * (-1.0981e-5 + t * -1.6078e-6)) + 1.91075e-4 * s * sr;
  const double b = bW + s * (-9.9348e-7 + t * (2.0816e-8 + t * 9.1697e-10));
  const double bulk = k0 + pb * (a + pb * b);

  // Where the pressure term cannot be formed the one-atmosphere density
  // itself is the answer callers have always been given.
  if (bulk == 0.0) return rho0;
  const double compression = 1.0 - pb / bulk;
  if (compression == 0.0) return rho0;
  return rho0 / compression - 1000.0;
}

double Depth(int kind, double p, double latitude) {
  if (kind == 1) return p * 1.019716;
  return SeawaterDepth(p, SquaredSineOfLatitude(latitude));
}

double Gravity(double latitude) {
  const double x = SquaredSineOfLatitude(latitude);
  return 9.780318 * (1.0 + 5.2788e-3 * x + 2.36e-5 * x * x);
}

double SndVelC(double s, double t, double p) {
  const double pb = p / 10.0;
  if (s < 0.0) s = 0.0;
  const double sr = std::sqrt(s);

  // S^2 term.
  const double d = 1.727e-3 - 7.9836e-6 * pb;
  // S^(3/2) term.
  const double b1 = 7.3637e-5 + 1.7945e-7 * t;
  const double b0 = -1.922e-2 - 4.42e-5 * t;
  const double b = b0 + b1 * pb;
  // S term.
  const double a3 = (-3.389e-13 * t + 6.649e-12) * t + 1.100e-10;
  const double a2 = ((7.988e-12 * t - 1.6002e-10) * t + 9.1041e-9) * t - 3.9064e-7;
  const double a1 = (((-2.0122e-10 * t + 1.0507e-8) * t - 6.4885e-8) * t - 1.2580e-5) * t + 9.4742e-5;
  const double a0 = (((-3.21e-8 * t + 2.006e-6) * t + 7.164e-5) * t - 1.262e-2) * t + 1.389;
  const double a = ((a3 * pb + a2) * pb + a1) * pb + a0;
  // Pure water term.
  const double c3 = (-2.3643e-12 * t + 3.8504e-10) * t - 9.7729e-9;
  const double c2 = (((1.0405e-12 * t - 2.5335e-10) * t + 2.5974e-8) * t - 1.7107e-6) * t + 3.1260e-5;
  const double c1 = (((-6.1185e-10 * t + 1.3621e-7) * t - 8.1788e-6) * t + 6.8982e-4) * t + 0.153563;
  const double c0 = ((((3.1464e-9 * t - 1.47800e-6) * t + 3.3420e-4) * t - 5.80852e-2) * t + 5.03711) * t + 1402.388;
  const double c = ((c3 * pb + c2) * pb + c1) * pb + c0;

  return c + (a + b * sr + d * s) * s;
}

double SndVelD(double s, double t, double p) {
  // Gauge pressure in kg/cm^2.
  const double P = p / 9.80665;
  const double t2 = t * t, t3 = t2 * t;
  const double s2 = s * s;
  const double p2 = P * P, p3 = p2 * P;
  return 1402.392 + 5.01109398873 * t - 0.0550946843172 * t2 + 0.00022153596924 * t3 + 1.32952290781 * s +
         0.000128955756844 * s2 + 0.156059257041 * P + 2.44998688441e-5 * p2 - 8.3392332513e-9 * p3 +
         0.00635191613389 * t * P - 0.0127562783426 * s * t + 2.65484716608e-8 * t2 * p2 -
         1.59349479045e-6 * t * p2 + 5.22116437235e-10 * t * p3 - 4.38031096213e-7 * t3 * P -
         1.61674495909e-9 * s2 * p2 + 9.6840315641e-5 * s * t2 + 4.85639620015e-6 * s2 * t * P -
         0.000340597039004 * s * t * P;
}

double SndVelW(double s, double t, double p) {
  // Absolute pressure in kg/cm^2, salinity as its departure from 35.
  const double P = (p + 10.1325) * 0.1019716;
  const double d = s - 35.0;
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  const double p2 = P * P, p3 = p2 * P, p4 = p3 * P;
  return 1449.14 + 4.5721 * t - 0.044532 * t2 - 0.00026045 * t3 + 7.9851e-6 * t4 + 1.39799 * d +
         0.00169202 * d * d - 0.011244 * d * t + 7.7711e-7 * d * t2 + 0.16072 * P - 0.00018607 * P * t +
         7.4812e-6 * P * t2 + 4.5283e-8 * P * t3 + 7.7016e-5 * P * d + 3.158e-8 * P * d * t +
         1.579e-9 * P * d * t2 + 1.0268e-5 * p2 - 2.5294e-7 * p2 * t + 1.8563e-9 * p2 * t2 -
         1.2943e-7 * p2 * d + 3.5216e-9 * p3 - 1.9646e-10 * p3 * t - 3.3603e-12 * p4;
}

double VolAn(double sigma, double p) {
  const double pb = p / 10.0;
  // Secant bulk modulus of standard seawater (S 35, 0 degC) and its specific
  // volume at one atmosphere.
  const double kStd = 21582.27 + 3.35940552 * pb + 5.03217e-5 * pb * pb;
  if (kStd == 0.0) return p * 1e8;
  const double rho = sigma + 1000.0;
  const double specificVolume = rho == 0.0 ? p : 1.0 / rho;
  return (specificVolume - 0.00097266204 * (1.0 - pb / kStd)) * 1e8;
}

double PoTemp(double s, double t0, double p0, double pRef) {
  // The variables derived from one scan often ask for the same potential
  // temperature twice (sigma-theta and theta): the last one is kept, by
  // its arguments' bits, per thread.
  struct SLast {
    bool kept = false;
    uint64_t arguments[4] = {};
    double theta = 0.0;
  };
  thread_local SLast last;
  const uint64_t arguments[4] = {std::bit_cast<uint64_t>(s), std::bit_cast<uint64_t>(t0), std::bit_cast<uint64_t>(p0),
                                 std::bit_cast<uint64_t>(pRef)};
  if (last.kept && std::equal(std::begin(arguments), std::end(arguments), std::begin(last.arguments)))
    return last.theta;
  last.kept = true;
  std::copy(std::begin(arguments), std::end(arguments), std::begin(last.arguments));
  last.theta = PotentialTemperatureStep(s, t0, p0, pRef);
  return last.theta;
}

double OxS(double t, double s) {
  const double tk = t + 273.15;
  if (tk < 0.0) return 99.0;
  double x = tk / 100.0;
  if (x < 1e-6) x = 1e-6;
  const double inverse = tk == 0.0 ? 0.0 : 100.0 / tk;
  return std::exp(-173.4292 + 249.6339 * inverse + 143.3483 * std::log(x) - 21.8492 * x +
                  s * (-0.033096 + 0.014259 * x - 0.0017 * x * x));
}

double Secant(double x0, double x1, double tolerance, double s, double t, double p) {
  double f1 = SalinityDiff(x1, s, t, p);
  double d = x0 - x1;
  double x = x0;
  if (std::fabs(d) <= tolerance) return x0;
  for (int round = 0; round < 1000; ++round) {
    const double f = SalinityDiff(x, s, t, p);
    const double step = f == f1 ? 0.0 : -f * d / (f - f1);
    x += step;
    d = step;
    f1 = f;
    if (std::fabs(step) <= tolerance) break;
  }
  return x;
}

int RangeCheck(int index, double value) {
  struct Range {
    double lowest;
    double highest;
  };
  // Rows in the order the setters use them: pressure, temperature IPTS-68,
  // temperature ITS-90, conductivity, salinity, reference pressure, latitude.
  static constexpr Range kRanges[] = {
      {-15000.0, 15000.0}, {-1000.0, 1000.0}, {-1000.0, 1000.0}, {0.0, 100.0},
      {0.0, 100.0},        {-15000.0, 15000.0}, {-100.0, 100.0},
  };
  if (index < 0 || index >= static_cast<int>(std::size(kRanges))) return 0;
  const Range& range = kRanges[index];
  return value >= range.lowest && value <= range.highest ? 1 : 0;
}

}  // namespace nsTWLCalc
