#pragma once
// Helpers of the seawater functions; the library keeps them to itself.

namespace nsTWLCalc {

// Adiabatic temperature gradient (degC per dbar) at S, T68 and p. In line:
// PoTemp takes it four times for every potential temperature.
[[gnu::always_inline]] inline double ATGrad(double s, double t, double p) {
  const double ds = s - 35.0;
  return (((-2.1687e-16 * t + 1.8676e-14) * t - 4.6206e-13) * p +
          ((2.7759e-12 * t - 1.1351e-10) * ds + ((-5.4481e-14 * t + 8.733e-12) * t - 6.7795e-10) * t + 1.8741e-8)) *
             p +
         (-4.2393e-8 * t + 1.8932e-6) * ds + ((6.6228e-10 * t - 6.836e-8) * t + 8.5258e-6) * t + 3.5803e-5;
}

// Salinity(c, t68, p) - s: the function whose root Secant seeks.
double SalinityDiff(double c, double s, double t68, double p);

}  // namespace nsTWLCalc
