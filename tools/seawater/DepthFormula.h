#pragma once
// Depth of seawater from pressure (Saunders and Fofonoff 1976, UNESCO 1983),
// split at the sine of the latitude: a converter keeps one latitude for all
// the scans of a cast and takes its sine once.
#include <cmath>

namespace nsTWLCalc {

// sin^2 of a latitude in degrees.
inline double SquaredSineOfLatitude(double latitude) {
  const double sinLat = std::sin(latitude / 57.29578);
  return sinLat * sinLat;
}

// Metres of seawater at pressure p (dbar) where sin^2 of the latitude is x.
inline double SeawaterDepth(double p, double x) {
  const double g = 9.780318 * (1.0 + (5.2788e-3 + 2.36e-5 * x) * x) + 1.092e-6 * p;
  const double numerator = (((-1.82e-15 * p + 2.279e-10) * p - 2.2512e-5) * p + 9.72659) * p;
  if (g == 0.0) return numerator;
  return numerator / g;
}

// The sin^2 of the last latitude asked, kept by its owner.
class CSquaredSineOfLatitude {
 public:
  double operator()(double latitude) {
    if (!(latitude == m_latitude)) {  // a NaN latitude is never kept
      m_square = SquaredSineOfLatitude(latitude);
      m_latitude = latitude;
    }
    return m_square;
  }

 private:
  double m_latitude = std::nan("");
  double m_square = 0.0;
};

}  // namespace nsTWLCalc
