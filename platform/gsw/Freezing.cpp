// Freezing temperatures, latent heats and gravity as toolkit version 3.01
// gives them: the freezing Conservative Temperature and the latent heat of
// melting are its polynomial fits to the exact Gibbs-function results.
#include <cmath>

#include "platform/gsw/GswConstants.h"
#include "platform/gsw/Gsw.h"

using namespace tw::gsw;

namespace {

// The latent heats share one form: a polynomial in x = sqrt(SA/(40 uPS)) and
// a scaled second variable y, with 28 coefficients.
using LatentHeatCoefficients = double[28];

TW_GSW_HOT double LatentHeatPolynomial(const LatentHeatCoefficients& c, double x, double y) {
  return c[0] +
         x * (c[1] + c[4] * y +
              x * (c[3] + y * (c[7] + c[12] * y) +
                   x * (c[6] + y * (c[11] + y * (c[17] + c[24] * y)) +
                        x * (c[10] + y * (c[16] + c[23] * y) + x * (c[15] + c[22] * y + c[21] * x))))) +
         y * (c[2] + y * (c[5] + c[8] * x +
                          y * (c[9] + x * (c[13] + c[18] * x) +
                               y * (c[14] + x * (c[19] + c[25] * x) + y * (c[20] + c[26] * x + c[27] * y)))));
}

constexpr LatentHeatCoefficients kMelting = {
    3.334265169240710e5,  -2.789444646733159e0, -1.822150156453350e4, -4.984585692734338e3,
    -7.371966528571920e1, -7.605802553358546e3, 1.195857305019339e3,  1.233720336206392e3,
    2.294798676591890e2,  9.655751370889338e2,  -5.792068522727968e2, -1.649446955902331e3,
    -1.029021448430547e3, -3.171558017172501e2, -1.751401389905041e2, 6.836527214265952e2,
    1.078283734113611e3,  5.613896351265648e2,  6.968934948667265e2,  1.793032021946783e2,
    8.692558481134256e1,  -2.371103254714944e2, -5.775033277201674e2, -3.019749254648732e2,
    -6.420420579160927e2, -2.657570848596042e2, -1.646738151143109e1, 4.618228988300871e0};

constexpr LatentHeatCoefficients kEvaporation = {
    2.499065844825125e6,  -1.544590633515099e-1, -9.096800915831875e4, 1.665513670736000e2,
    4.589984751248335e1,  1.894281502222415e1,   1.192559661490269e3,  -6.631757848479068e3,
    -1.104989199195898e2, -1.207006482532330e3,  -3.148710097513822e3, 7.437431482069087e2,
    2.519335841663499e3,  1.186568375570869e1,   5.731307337366114e2,  1.213387273240204e3,
    1.062383995581363e3,  -6.399956483223386e2,  -1.541083032068263e3, 8.460780175632090e1,
    -3.233571307223379e2, -2.031538422351553e2,  4.351585544019463e1,  -8.062279018001309e2,
    7.510134932437941e2,  1.797443329095446e2,   -2.389853928747630e1, 1.021046205356775e2};

// Salinity unit of both fits: 40 uPS g/kg.
constexpr double kLatentHeatSalinityUnit = 40.0 * kUps;

// Gravity at the sea surface (m/s^2) and its vertical gradient factor.
constexpr double kGravityGamma = 2.26e-7;
double SurfaceGravity(double lat) {
  const double x = std::sin(lat * M_PI / 180.0);
  const double sin2 = x * x;
  return 9.780327 * (1.0 + (5.2792e-3 + (2.32e-5 * sin2)) * sin2);
}

}  // namespace

extern "C" {

TW_GSW_HOT double gsw_ct_freezing(double sa, double p, double saturation_fraction) {
  constexpr double c0 = 0.017947064327968736, c1 = -6.076099099929818, c2 = 4.883198653547851,
                   c3 = -11.88081601230542, c4 = 13.34658511480257, c5 = -8.722761043208607,
                   c6 = 2.082038908808201, c7 = -7.389420998107497, c8 = -2.110913185058476,
                   c9 = 0.2295491578006229, c10 = -0.9891538123307282, c11 = -0.08987150128406496,
                   c12 = 0.3831132432071728, c13 = 1.054318231187074, c14 = 1.065556599652796,
                   c15 = -0.7997496801694032, c16 = 0.3850133554097069, c17 = -2.078616693017569,
                   c18 = 0.8756340772729538, c19 = -2.079022768390933, c20 = 1.596435439942262,
                   c21 = 0.1338002171109174, c22 = 1.242891021876471;
  // The fit holds up to 10000 dbar and 120 g/kg, below the line joining
  // (0 g/kg, 13571 dbar) and (120 g/kg, 5000 dbar).
  if (!(p <= 10000.0 && sa <= 120.0 && p + sa * 71.428571428571402 <= 13571.42857142857))
    return kGswInvalid;
  const double saR = sa * 1e-2;
  const double x = std::sqrt(saR);
  const double pR = p * 1e-4;
  double ct = c0 + saR * (c1 + x * (c2 + x * (c3 + x * (c4 + x * (c5 + c6 * x))))) +
              pR * (c7 + pR * (c8 + c9 * pR)) +
              saR * pR *
                  (c10 + pR * (c12 + pR * (c15 + c21 * saR)) + saR * (c13 + c17 * pR + c19 * saR) +
                   x * (c11 + pR * (c14 + c18 * pR) + saR * (c16 + c20 * pR + c22 * saR)));
  // Dissolved air lowers the freezing point in proportion to its saturation.
  constexpr double a = 0.014289763856964;  // 0.502500117621 / SSO
  constexpr double b = 0.057000649899720;
  ct -= saturation_fraction * 1e-3 * (2.4 - a * sa) * (1.0 + b * (1.0 - sa / kSso));
  return ct;
}

double gsw_t_freezing(double sa, double p, double saturation_fraction) {
  const double ct = gsw_ct_freezing(sa, p, saturation_fraction);
  if (IsInvalid(ct)) return kGswInvalid;
  return gsw_t_from_ct(sa, ct, p);
}

double gsw_latentheat_melting(double sa, double p) {
  return LatentHeatPolynomial(kMelting, std::sqrt(sa / kLatentHeatSalinityUnit), p * 1e-4);
}

double gsw_latentheat_evap_ct(double sa, double ct) {
  return LatentHeatPolynomial(kEvaporation, std::sqrt(sa / kLatentHeatSalinityUnit), ct / 40.0);
}

double gsw_z_from_p(double p, double lat) {
  // Height solves the quadratic of the dynamic enthalpy of standard water
  // (SSO, 0 C) against gravity that varies with depth.
  const double b = SurfaceGravity(lat);
  const double a = -0.5 * kGravityGamma * b;
  const double c = gsw_dynamic_enthalpy(kSso, 0.0, p);
  return -2.0 * c / (b + std::sqrt(b * b - 4.0 * a * c));
}

double gsw_grav(double lat, double p) {
  return SurfaceGravity(lat) * (1.0 - kGravityGamma * gsw_z_from_p(p, lat));
}

}  // extern "C"
