#pragma once
// EOS-80 potential temperature (Bryden's adiabatic gradient, one fourth-order
// Runge-Kutta step over the whole pressure change): the one formula of the
// project, in line, for the seawater library's PoTemp and for the callers
// that take it for many scans at once, whose independent steps then run
// beside each other.

namespace nsTWLCalc {

// Adiabatic temperature gradient (degC per dbar) at S, T68 and p; taken
// four times for every potential temperature. Of a double, or of a vector of
// them (GCC's vector extension), lane by lane with the same operations and
// so the same bits.
template <typename T>
[[gnu::always_inline]] inline T ATGrad(T s, T t, T p) {
  const T ds = s - 35.0;
  return (((-2.1687e-16 * t + 1.8676e-14) * t - 4.6206e-13) * p +
          ((2.7759e-12 * t - 1.1351e-10) * ds + ((-5.4481e-14 * t + 8.733e-12) * t - 6.7795e-10) * t + 1.8741e-8)) *
             p +
         (-4.2393e-8 * t + 1.8932e-6) * ds + ((6.6228e-10 * t - 6.836e-8) * t + 8.5258e-6) * t + 3.5803e-5;
}

// Potential temperature (IPTS-68) of water of salinity s and temperature t0
// at p0, brought to pRef; of doubles or of vectors of them, as ATGrad.
template <typename T>
[[gnu::always_inline]] inline T PotentialTemperatureStep(T s, T t0, T p0, T pRef) {
  const T h = pRef - p0;
  T xk = h * ATGrad(s, t0, p0);
  T t = t0 + 0.5 * xk;
  T q = xk;
  T p = p0 + 0.5 * h;
  xk = h * ATGrad(s, t, p);
  t = t + 0.29289322 * (xk - q);
  q = 0.58578644 * xk + 0.121320344 * q;
  xk = h * ATGrad(s, t, p);
  t = t + 1.707106781 * (xk - q);
  q = 3.414213562 * xk - 4.121320344 * q;
  p = p + 0.5 * h;
  xk = h * ATGrad(s, t, p);
  return t + (xk - 2.0 * q) / 6.0;
}

}  // namespace nsTWLCalc
