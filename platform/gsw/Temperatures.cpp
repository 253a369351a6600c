// Conservative and potential temperature and entropy, from the Gibbs function.
// The iterations are the toolkit's modified Newton-Raphson steps (McDougall
// and Wotherspoon 2013): a fixed count that reaches machine precision over
// the ocean's range, so every call costs the same.
#include <cmath>

#include "platform/gsw/GibbsFunction.h"
#include "platform/gsw/GswConstants.h"
#include "platform/gsw/Gsw.h"

using namespace tw::gsw;

namespace {

// The first guess of potential temperature: a fit in (SA, t, p, p_ref) whose
// error the iterations then remove.
template <typename T>
T FirstGuessOfPotentialTemperature(T sa, T t, T p, T pRef) {
  const T s1 = sa * 35.0 / kSso;
  return t + (p - pRef) * (8.65483913395442e-6 - s1 * 1.41636299744881e-6 -
                           (p + pRef) * 7.38286467135737e-9 +
                           t * (-8.38241357039698e-6 + s1 * 2.83933368585534e-8 +
                                t * 1.77803965218656e-8 + (p + pRef) * 1.71155619208233e-10));
}

// d(entropy)/d(pt) at the first guess, before the Gibbs function refines it.
template <typename T>
T FirstGuessOfEntropySlope(T sa, T pt) {
  return kCp0 / ((kT0 + pt) * (1.0 - 0.05 * (1.0 - sa / kSso)));
}

// CT is potential enthalpy at p = 0 over cp0; the potential enthalpy of the
// Gibbs function in closed form.
template <typename T>
inline T CtFromPt(const BasicReducedSalinity<T>& s, T pt) {
  const T x2 = s.x2, x = s.x;
  const T y = pt * 0.025;
  const T potentialEnthalpy =
      61.01362420681071 +
      y * (168776.46138048015 +
           y * (-2735.2785605119625 +
                y * (2574.2164453821433 +
                     y * (-1536.6644434977543 +
                          y * (545.7340497931629 + (-50.91091728474331 - 18.30489878927802 * y) * y))))) +
      x2 * (268.5520265845071 +
            y * (-12019.028203559312 +
                 y * (3734.858026725145 +
                      y * (-2046.7671145057618 +
                           y * (465.28655623826234 +
                                (-0.6370820302376359 - 10.650848542359153 * y) * y)))) +
            x * (937.2099110620707 +
                 y * (588.1802812170108 +
                      y * (248.39476522971285 + (-3.871557904936333 - 2.6268019854268356 * y) * y)) +
                 x * (-1687.914374187449 +
                      x * (246.9598888781377 + x * (123.59576582457964 - 48.5891069025409 * x)) +
                      y * (936.3206544460336 +
                           y * (-942.7827304544439 +
                                y * (369.4389437509002 +
                                     (-33.83664947895248 - 9.987880382780322 * y) * y))))));
  return potentialEnthalpy / kCp0;
}

// Potential temperature at p_ref = 0; `reduced` is SA's salinity variable,
// which CT from t uses again. Compiled into each caller, so that each copy of
// a caller for wider vector units has its own (a call would reach the
// baseline copy).
// Of doubles or of several in a vector's lanes.
template <typename T>
[[gnu::always_inline]] inline T PotentialTemperatureAtZero(const BasicReducedSalinity<T>& reduced, T sa, T t, T p) {
  T pt0 = FirstGuessOfPotentialTemperature(sa, t, p, T{});
  T slope = FirstGuessOfEntropySlope(sa, pt0);
  const T trueEntropyPart = EntropyPart(reduced, t, p);
  for (int step = 0; step < 2; ++step) {
    const T pt0Old = pt0;
    const T entropyDiff = EntropyPartZeroP(reduced, pt0Old) - trueEntropyPart;
    pt0 = pt0Old - entropyDiff / slope;
    const T pt0Mean = 0.5 * (pt0 + pt0Old);
    slope = -GibbsTTZeroP(reduced, pt0Mean);
    pt0 = pt0Old - entropyDiff / slope;
  }
  return pt0;
}

}  // namespace

extern "C" {

TW_GSW_HOT double gsw_ct_from_pt(double sa, double pt) { return CtFromPt(ReducedSalinity(sa), pt); }

TW_GSW_HOT double gsw_pt_from_ct(double sa, double ct) {
  // A rational first guess, then one and a half modified Newton steps.
  const ReducedSalinity reduced(sa);
  const double s1 = sa * 35.0 / kSso;
  const double a0 = -1.446013646344788e-2, a1 = -3.305308995852924e-3, a2 = 1.062415929128982e-4,
               a3 = 9.477566673794488e-1, a4 = 2.166591947736613e-3, a5 = 3.828842955039902e-3;
  const double b0 = 1.0, b1 = 6.506097115635800e-4, b2 = 3.830289486850898e-3,
               b3 = 1.247811760368034e-6;
  const double a5ct = a5 * ct, b3ct = b3 * ct;
  const double ctFactor = a3 + a4 * s1 + a5ct;
  const double ptNumerator = a0 + s1 * (a1 + a2 * s1) + ct * ctFactor;
  const double ptDenominator = b0 + b1 * s1 + ct * (b2 + b3ct);
  double pt = ptNumerator / ptDenominator;
  double dctDpt = ptDenominator / (ctFactor + a5ct - (b2 + b3ct + b3ct) * pt);

  double ctDiff = CtFromPt(reduced, pt) - ct;
  double ptOld = pt;
  pt = ptOld - ctDiff / dctDpt;
  const double ptMean = 0.5 * (pt + ptOld);
  dctDpt = -(ptMean + kT0) * GibbsTTZeroP(reduced, ptMean) / kCp0;
  pt = ptOld - ctDiff / dctDpt;

  ctDiff = CtFromPt(reduced, pt) - ct;
  ptOld = pt;
  return ptOld - ctDiff / dctDpt;
}

TW_GSW_HOT double gsw_pt0_from_t(double sa, double t, double p) {
  return PotentialTemperatureAtZero(ReducedSalinity(sa), sa, t, p);
}

TW_GSW_HOT double gsw_pt_from_t(double sa, double t, double p, double p_ref) {
  const ReducedSalinity reduced(sa);
  double pt = FirstGuessOfPotentialTemperature(sa, t, p, p_ref);
  double slope = FirstGuessOfEntropySlope(sa, pt);
  const double trueEntropyPart = EntropyPart(reduced, t, p);
  for (int step = 0; step < 2; ++step) {
    const double ptOld = pt;
    const double entropyDiff = EntropyPart(reduced, ptOld, p_ref) - trueEntropyPart;
    pt = ptOld - entropyDiff / slope;
    const double ptMean = 0.5 * (pt + ptOld);
    slope = -GibbsTT(sa, ptMean, p_ref);
    pt = ptOld - entropyDiff / slope;
  }
  return pt;
}

double gsw_t_from_ct(double sa, double ct, double p) {
  return gsw_pt_from_t(sa, gsw_pt_from_ct(sa, ct), 0.0, p);
}

TW_GSW_HOT double gsw_ct_from_t(double sa, double t, double p) {
  const ReducedSalinity reduced(sa);
  return CtFromPt(reduced, PotentialTemperatureAtZero(reduced, sa, t, p));
}

}  // extern "C"

namespace tw::gsw {

TW_GSW_HOT void CtFromTEight(const double sa[8], const double t[8], const double p[8], double ct[8]) {
  using nsTWLCalc::Lanes8;
  const auto lanes = [](const double v[8]) { return Lanes8{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]}; };
  const Lanes8 saLanes = lanes(sa);
  const BasicReducedSalinity<Lanes8> reduced(saLanes);
  const Lanes8 result = CtFromPt(reduced, PotentialTemperatureAtZero(reduced, saLanes, lanes(t), lanes(p)));
  for (int k = 0; k < 8; ++k) ct[k] = result[k];
}

}  // namespace tw::gsw

extern "C" {

double gsw_entropy_from_t(double sa, double t, double p) { return -GibbsT(sa, t, p); }

double gsw_adiabatic_lapse_rate_from_ct(double sa, double ct, double p) {
  const double t = gsw_t_from_ct(sa, ct, p);
  return -GibbsTP(sa, t, p) / GibbsTT(sa, t, p);
}

}  // extern "C"
