// The 48-term expression for the density of seawater in SA, CT and p
// (McDougall, Jackett, Wright and Feistel 2003, refitted to TEOS-10; IOC,
// SCOR and IAPSO 2010, appendix A.30), and the quantities of this toolkit
// version that derive from it. Density is a ratio of two polynomials; every
// derivative below is taken from their one table of coefficients.
#include <cmath>

#include "platform/gsw/GswConstants.h"
#include "platform/gsw/Gsw.h"

using namespace tw::gsw;

namespace {

// v01-v20 make the numerator of density (the denominator of specific
// volume), v21-v48 its denominator.
constexpr double v01 = 9.998420897506056e2, v02 = 2.839940833161907e0, v03 = -3.147759265588511e-2,
                 v04 = 1.181805545074306e-3, v05 = -6.698001071123802e0, v06 = -2.986498947203215e-2,
                 v07 = 2.327859407479162e-4, v08 = -3.988822378968490e-2, v09 = 5.095422573880500e-4,
                 v10 = -1.426984671633621e-5, v11 = 1.645039373682922e-7, v12 = -2.233269627352527e-2,
                 v13 = -3.436090079851880e-4, v14 = 3.726050720345733e-6, v15 = -1.806789763745328e-4,
                 v16 = 6.876837219536232e-7, v17 = -3.087032500374211e-7, v18 = -1.988366587925593e-8,
                 v19 = -1.061519070296458e-11, v20 = 1.550932729220080e-10;
// The constant term v21 is 1, which fixes the scale of both polynomials: at sa = ct = p = 0 the
// ratio is simply v01, about 999.84.
constexpr double v21 = 1.0, v22 = 2.775927747785646e-3, v23 = -2.349607444135925e-5,
                 v24 = 1.119513357486743e-6, v25 = 6.743689325042773e-10, v26 = -7.521448093615448e-3,
                 v27 = -2.764306979894411e-5, v28 = 1.262937315098546e-7, v29 = 9.527875081696435e-10,
                 v30 = -1.811147201949891e-11, v31 = -3.303308871386421e-5, v32 = 3.801564588876298e-7,
                 v33 = -7.672876869259043e-9, v34 = -4.634182341116144e-11, v35 = 2.681097235569143e-12,
                 v36 = 5.419326551148740e-6, v37 = -2.742185394906099e-5, v38 = -3.212746477974189e-7,
                 v39 = 3.191413910561627e-9, v40 = -1.931012931541776e-12, v41 = -1.105097577149576e-7,
                 v42 = 6.211426728363857e-10, v43 = -1.119011592875110e-10, v44 = -1.941660213148725e-11,
                 v45 = -1.864826425365600e-14, v46 = 1.119522344879478e-14, v47 = -1.200507748551599e-15,
                 v48 = 6.057902487546866e-17;

// Density = top / bottom.
struct Ratio {
  double sa, ct, p, sqrtSa, top, bottom;
  // The square root needs sa >= 0; a negative value gives NaN, which spreads to both polynomials
  // and so to each result built on them.
  Ratio(double sa_, double ct_, double p_) : sa(sa_), ct(ct_), p(p_), sqrtSa(std::sqrt(sa_)) {
    // Nested so that no powers need computing: first the terms in ct alone, then those with sa,
    // where sqrtSa makes the power 1.5, then those with p and p squared. A term changed here must
    // also change in the derivatives below and in DynamicEnthalpyOf, which writes the same
    // polynomials out again.
    top = v01 + ct * (v02 + ct * (v03 + v04 * ct)) +
          sa * (v05 + ct * (v06 + v07 * ct) + sqrtSa * (v08 + ct * (v09 + ct * (v10 + v11 * ct)))) +
          p * (v12 + ct * (v13 + v14 * ct) + sa * (v15 + v16 * ct) +
               p * (v17 + ct * (v18 + v19 * ct) + v20 * sa));
    // Unlike the numerator this has a term in sa squared (v36) and goes up to p cubed (v47, v48).
    // v46 sits inside the ct bracket, so it multiplies sa * ct * p * p and appears in all three
    // derivatives.
    bottom = v21 + ct * (v22 + ct * (v23 + ct * (v24 + v25 * ct))) +
             sa * (v26 + ct * (v27 + ct * (v28 + ct * (v29 + v30 * ct))) + v36 * sa +
                   sqrtSa * (v31 + ct * (v32 + ct * (v33 + ct * (v34 + v35 * ct))))) +
             p * (v37 + ct * (v38 + ct * (v39 + v40 * ct)) + sa * (v41 + v42 * ct) +
                  p * (v43 + ct * (v44 + v45 * ct + v46 * sa) + p * (v47 + v48 * ct)));
  }
  double TopByCt() const {
    // Each power of ct comes down as a factor, so v04 * ct^3 gives 3 * v04 * ct^2; terms without
    // ct drop out.
    return v02 + ct * (2 * v03 + 3 * v04 * ct) +
           sa * (v06 + 2 * v07 * ct + sqrtSa * (v09 + ct * (2 * v10 + 3 * v11 * ct))) +
           p * (v13 + 2 * v14 * ct + v16 * sa + p * (v18 + 2 * v19 * ct));
  }
  double BottomByCt() const {
    return v22 + ct * (2 * v23 + ct * (3 * v24 + 4 * v25 * ct)) +
           sa * (v27 + ct * (2 * v28 + ct * (3 * v29 + 4 * v30 * ct)) +
                 sqrtSa * (v32 + ct * (2 * v33 + ct * (3 * v34 + 4 * v35 * ct)))) +
           p * (v38 + ct * (2 * v39 + 3 * v40 * ct) + v42 * sa +
                p * (v44 + 2 * v45 * ct + v46 * sa + v48 * p));
  }
  double TopBySa() const {
    // The factor 1.5 * sqrtSa is the derivative of sa to the power 1.5. Nothing is divided by
    // sqrtSa, so the result stays finite at sa = 0.
    return v05 + ct * (v06 + v07 * ct) + 1.5 * sqrtSa * (v08 + ct * (v09 + ct * (v10 + v11 * ct))) +
           p * (v15 + v16 * ct + v20 * p);
  }
  double BottomBySa() const {
    return v26 + ct * (v27 + ct * (v28 + ct * (v29 + v30 * ct))) +
           1.5 * sqrtSa * (v31 + ct * (v32 + ct * (v33 + ct * (v34 + v35 * ct)))) + 2 * v36 * sa +
           p * (v41 + ct * (v42 + v46 * p));
  }
  double TopByP() const {
    return v12 + ct * (v13 + v14 * ct) + sa * (v15 + v16 * ct) +
           2 * p * (v17 + ct * (v18 + v19 * ct) + v20 * sa);
  }
  double BottomByP() const {
    // The square and cubic terms in p give 2 * p and 3 * p * p; one p is taken outside the
    // bracket.
    return v37 + ct * (v38 + ct * (v39 + v40 * ct)) + sa * (v41 + v42 * ct) +
           p * (2 * (v43 + ct * (v44 + v45 * ct + v46 * sa)) + 3 * p * (v47 + v48 * ct));
  }
};

// Enthalpy less cp0 CT: the integral of specific volume over pressure from 0
// to p, in closed form for the 48-term ratio.
TW_GSW_HOT double DynamicEnthalpyOf(double sa, double ct, double p) {
  const double sqrtSa = std::sqrt(sa);
  // Specific volume is written as (a0 + a1 p + a2 p^2 + a3 p^3) / (b0 + 2 b1 p + b2 p^2), with
  // coefficients that depend on sa and ct alone, so that it can be integrated over p.
  const double a0 = v21 + ct * (v22 + ct * (v23 + ct * (v24 + v25 * ct))) +
                    sa * (v26 + ct * (v27 + ct * (v28 + ct * (v29 + v30 * ct))) + v36 * sa +
                          sqrtSa * (v31 + ct * (v32 + ct * (v33 + ct * (v34 + v35 * ct)))));
  const double a1 = v37 + ct * (v38 + ct * (v39 + v40 * ct)) + sa * (v41 + v42 * ct);
  const double a2 = v43 + ct * (v44 + v45 * ct + v46 * sa);
  const double a3 = v47 + v48 * ct;
  const double b0 = v01 + ct * (v02 + ct * (v03 + v04 * ct)) +
                    sa * (v05 + ct * (v06 + v07 * ct) + sqrtSa * (v08 + ct * (v09 + ct * (v10 + v11 * ct))));
  // Half the linear coefficient, so that the roots of the denominator come from b1 * b1 - b0 * b2
  // without factors of 4.
  const double b1 = 0.5 * (v12 + ct * (v13 + v14 * ct) + sa * (v15 + v16 * ct));
  const double b2 = v17 + ct * (v18 + v19 * ct) + v20 * sa;
  const double b1sq = b1 * b1;
  // Real as long as b0 * b2 stays below b1sq. At sa = ct = 0, b0 is v01, positive, and b2 is v17,
  // negative, so the difference is positive. b2 is also a divisor below and must not be zero.
  const double sqrtDisc = std::sqrt(b1sq - b0 * b2);
  // Dividing the cubic by the quadratic leaves the remainder n + m * p; the quotient is integrated
  // directly as the first term of the result.
  const double n = a0 + (2 * a3 * b0 * b1 / b2 - a2 * b0) / b2;
  const double m = a1 + (4 * a3 * b1sq / b2 - a3 * b0 - 2 * a2 * b1) / b2;
  // ca and cb multiply to b0 * b2 and differ by 2 * sqrtDisc, which splits the last part of the
  // integral into a single logarithm.
  const double ca = b1 - sqrtDisc;
  const double cb = b1 + sqrtDisc;
  const double part = (n * b2 - m * b1) / (b2 * (cb - ca));
  // The quotient, the logarithm of the denominator and the logarithm from its roots are added up.
  // Each is zero at p = 0, so the result starts from 0 there. The leading factor converts the
  // pressure unit of the integration to pascals.
  return kDbarToPa * (p * (a2 - 2 * a3 * b1 / b2 + 0.5 * a3 * p) / b2 +
                      (m / (2 * b2)) * std::log(1 + p * (2 * b1 + b2 * p) / b0) +
                      part * std::log(1 + (b2 * p * (cb - ca)) / (ca * (cb + b2 * p))));
}

}  // namespace

extern "C" {

TW_GSW_HOT double gsw_rho(double sa, double ct, double p) {
  const Ratio r(sa, ct, p);
  return r.top / r.bottom;
}

TW_GSW_HOT double gsw_alpha(double sa, double ct, double p) {
  const Ratio r(sa, ct, p);
  // Minus the relative change of density with ct. For top / bottom this is BottomByCt / bottom -
  // TopByCt / top, here over one common divisor; it is positive where warming makes the water
  // lighter.
  return (r.top * r.BottomByCt() - r.bottom * r.TopByCt()) / (r.bottom * r.top);
}

TW_GSW_HOT double gsw_beta(double sa, double ct, double p) {
  const Ratio r(sa, ct, p);
  // The relative change of density with sa, with the opposite sign order to gsw_alpha: positive
  // where salt makes the water denser.
  return (r.bottom * r.TopBySa() - r.top * r.BottomBySa()) / (r.bottom * r.top);
}

double gsw_specvol(double sa, double ct, double p) { return 1.0 / gsw_rho(sa, ct, p); }

double gsw_specvol_anom(double sa, double ct, double p) {
  // The reference is taken at the same pressure, so the anomaly is zero at sa = kSso and ct = 0
  // whatever p is.
  return gsw_specvol(sa, ct, p) - gsw_specvol(kSso, 0.0, p);
}

TW_GSW_HOT double gsw_sound_speed(double sa, double ct, double p) {
  const Ratio r(sa, ct, p);
  // The quotient rule gives the derivative of density by p; this is its reciprocal, the square of
  // the speed but for the pressure unit.
  const double dpDrho = (r.bottom * r.bottom) / (r.TopByP() * r.bottom - r.BottomByP() * r.top);
  // p is in decibars, and 1 dbar is 10^4 Pa, whose square root is the factor 100.
  return 100.0 * std::sqrt(dpDrho);
}

TW_GSW_HOT double gsw_kappa(double sa, double ct, double p) {
  const Ratio r(sa, ct, p);
  // The relative change of density with p is the difference of the relative changes of top and
  // bottom; 1e-4 turns it from per decibar into per pascal.
  return 1e-4 * (r.TopByP() / r.top - r.BottomByP() / r.bottom);
}

double gsw_dynamic_enthalpy(double sa, double ct, double p) { return DynamicEnthalpyOf(sa, ct, p); }

double gsw_enthalpy(double sa, double ct, double p) {
  return kCp0 * ct + DynamicEnthalpyOf(sa, ct, p);
}

double gsw_internal_energy(double sa, double ct, double p) {
  // Enthalpy less pressure times specific volume. The pressure here must be absolute, in pascals,
  // so kP0 is added to the converted p and the product does not vanish at p = 0.
  return gsw_enthalpy(sa, ct, p) - (kP0 + kDbarToPa * p) * gsw_specvol(sa, ct, p);
}

}  // extern "C"
