#pragma once
// The one-atmosphere density of seawater (Millero and Poisson 1981, pure
// water after SMOW): the one formula of the project, in line, for the
// seawater library's Density and for the callers that take the sigma-theta
// of many scans at once.

namespace nsTWLCalc {

// Density (kg/m^3) at 0 dbar of salinity s (positive; sr its square root)
// and temperature t (IPTS-68). Of doubles, or of vectors of them (Lanes.h),
// lane by lane with the same operations and so the same bits.
template <typename T>
[[gnu::always_inline]] inline T SurfaceDensity(T s, T sr, T t) {
  const T rhoW =
      999.842594 + t * (6.793952e-2 + t * (-9.095290e-3 + t * (1.001685e-4 + t * (-1.120083e-6 + t * 6.536332e-9))));
  return rhoW + s * (0.824493 + t * (-4.0899e-3 + t * (7.6438e-5 + t * (-8.2467e-7 + t * 5.3875e-9)))) +
         s * sr * (-5.72466e-3 + t * (1.0227e-4 + t * -1.6546e-6)) + 4.8314e-4 * s * s;
}

// Where sigma at 0 dbar is the surface density less 1000 (Density's
// pressure term then divides by exactly 1): |t| <= 40 and s <= 100, of the
// salinity after Density's floor of 1e-6.
inline bool SurfaceSigmaIsPlain(double s, double t) { return t <= 40.0 && t >= -40.0 && s <= 100.0; }

}  // namespace nsTWLCalc
