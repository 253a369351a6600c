// Absolute, Reference, Preformed and Practical Salinity. Absolute Salinity
// is Reference Salinity raised by the atlas's anomaly ratio, except in the
// Baltic Sea, whose anomaly comes from river water of its own composition
// (Feistel et al. 2010) and follows a fixed line in SP instead.
#include <cmath>

#include "platform/gsw/GswConstants.h"
#include "platform/gsw/Gsw.h"
#include "platform/gsw/SaarAtlas.h"

using namespace tw::gsw;

namespace {

// Preformed Salinity leaves out the part of the anomaly that is not salt
// conducting electricity: r1 = 0.35 of the ratio.
constexpr double kPreformedShare = 0.35;
// Baltic Absolute Salinity at zero Practical Salinity, g/kg.
constexpr double kBalticOffset = 0.087;

double LinearInterpolation(const double* x, const double* y, int n, double x0) {
  int k = 0;
  if (x0 > x[0] && x0 < x[n - 1]) {
    while (!(x0 >= x[k] && x0 < x[k + 1])) ++k;
  } else if (x0 >= x[n - 1]) {
    k = n - 2;
  }
  const double r = (x0 - x[k]) / (x[k + 1] - x[k]);
  return y[k] + r * (y[k + 1] - y[k]);
}

// The Baltic: east of a western line through (12.6 E, 50 N), (7 E, 59 N),
// (26 E, 69 N) and west of an eastern one through (45 E, 50 N), (26 E, 69 N).
bool InBaltic(double lon, double lat) {
  static constexpr double westLon[3] = {12.6, 7.0, 26.0}, westLat[3] = {50.0, 59.0, 69.0};
  static constexpr double eastLon[2] = {45.0, 26.0}, eastLat[2] = {50.0, 69.0};
  if (!(7.0 < lon && lon < 45.0 && 50.0 < lat && lat < 69.0)) return false;
  return LinearInterpolation(westLat, westLon, 3, lat) <= lon &&
         lon <= LinearInterpolation(eastLat, eastLon, 2, lat);
}

}  // namespace

extern "C" {

double gsw_saar(double p, double lon, double lat) {
  const SaarAtlas* atlas = ProcessAtlas();
  return atlas ? atlas->Saar(p, lon, lat) : kGswInvalid;
}

double gsw_deltasa_atlas(double p, double lon, double lat) {
  const SaarAtlas* atlas = ProcessAtlas();
  return atlas ? atlas->DeltaSa(p, lon, lat) : kGswInvalid;
}

double gsw_sr_from_sp(double sp) {
  const double sr = 1.004715428571429 * sp;
  return sr >= kInvalidLimit ? kGswInvalid : sr;
}

double gsw_sp_from_sr(double sr) {
  const double sp = 0.995306702338459 * sr;
  return sp > kInvalidLimit ? kGswInvalid : sp;
}

double gsw_sa_from_sp(double sp, double p, double lon, double lat) {
  const double saar = gsw_saar(p, lon, lat);
  if (IsInvalid(saar)) return kGswInvalid;
  if (InBaltic(lon, lat)) return ((kSso - kBalticOffset) / 35.0) * sp + kBalticOffset;
  return kUps * sp * (1.0 + saar);
}

double gsw_sp_from_sa(double sa, double p, double lon, double lat) {
  const double saar = gsw_saar(p, lon, lat);
  if (IsInvalid(saar)) return kGswInvalid;
  if (InBaltic(lon, lat)) return (35.0 / (kSso - kBalticOffset)) * (sa - kBalticOffset);
  return (35.0 / kSso) * sa / (1.0 + saar);
}

double gsw_sstar_from_sa(double sa, double p, double lon, double lat) {
  // In the Baltic the atlas's ratio is zero, so Sstar = SA there.
  const double saar = gsw_saar(p, lon, lat);
  if (IsInvalid(saar)) return kGswInvalid;
  return sa * (1.0 - kPreformedShare * saar) / (1.0 + saar);
}

double gsw_deltasa_from_sp(double sp, double p, double lon, double lat) {
  const double sa = gsw_sa_from_sp(sp, p, lon, lat);
  if (IsInvalid(sa)) return kGswInvalid;
  const double deltaSa = sa - gsw_sr_from_sp(sp);
  return deltaSa > kInvalidLimit ? kGswInvalid : deltaSa;
}

}  // extern "C"
