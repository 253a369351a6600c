#pragma once
// The Practical Salinity Scale 1978 (UNESCO 1983): the one formula of the
// project, in line, for the seawater library's Salinity and for the
// calculation library's, which conversion and the processing libraries take
// for every scan.
#include <cmath>
#include <limits>

#include "tools/seawater/Lanes.h"

namespace nsTWLCalc {

// Salinity (PSU) from conductivity (S/m), T68 and pressure (dbar); 0
// where the conductivity is not positive, -99 where the temperature
// correction has no value. Of doubles, or of several waters in a vector's
// lanes (Lanes.h): every branch is a choice between values both worked out,
// so each lane has the bits of its water alone. Always in line, so that a
// caller's copy for wider vector units has its own.
template <typename T>
[[gnu::always_inline]] inline T Pss78Salinity(T c, T t, T p) {
  constexpr double kStandardConductivity = 42.914;  // S 35, 15 degC, 0 dbar, mS/cm (10 x S/m)
  constexpr double a0 = 0.0080, a1 = -0.1692, a2 = 25.3851, a3 = 14.0941, a4 = -7.0261, a5 = 2.7081;
  constexpr double b0 = 0.0005, b1 = -0.0056, b2 = -0.0066, b3 = -0.0375, b4 = 0.0636, b5 = -0.0144;
  constexpr double c0 = 0.6766097, c1 = 2.00564e-2, c2 = 1.104259e-4, c3 = -6.9698e-7, c4 = 1.0031e-9;
  constexpr double d1 = 3.426e-2, d2 = 4.464e-4, d3 = 4.215e-1, d4 = -3.107e-3;
  constexpr double e1 = 2.070e-5, e2 = -6.370e-10, e3 = 3.989e-15;
  constexpr double k = 0.0162;
  const T zero = T{}, one = zero + 1.0;

  const T r = c * 10.0 / kStandardConductivity;

  const T rpDenominator = 1.0 + d1 * t + d2 * t * t + (d3 + d4 * t) * r;
  const T rp = Choose(rpDenominator == 0.0, c, 1.0 + p * (e1 + e2 * p + e3 * p * p) / rpDenominator);
  const T rt = c0 + t * (c1 + t * (c2 + t * (c3 + t * c4)));

  // A zero product leaves no ratio; it is treated like a ratio that is not
  // positive.
  const T divisor = rp * rt;
  T ratio = Choose(divisor == 0.0, zero, r / divisor);
  ratio = Choose(ratio <= 0.0, one * 1e-6, ratio);

  // The half powers Rt^(i/2) from one square root: five calls of pow cost
  // four times the whole formula and differ from these only in the last bit.
  const T q1 = SquareRoot(ratio), q2 = ratio, q3 = ratio * q1, q4 = ratio * ratio, q5 = q4 * q1;
  const T sumA = a0 + a1 * q1 + a2 * q2 + a3 * q3 + a4 * q4 + a5 * q5;
  const T sumB = b0 + b1 * q1 + b2 * q2 + b3 * q3 + b4 * q4 + b5 * q5;

  const T dt = t - 15.0;
  const T kDenominator = 1.0 + k * dt;
  // Near -46.7 degC the sum cancels 1 against about -1, and what is left is
  // rounding (a few units in the last place of 1, whether or not multiply and
  // add are fused), not a divisor: dividing by it would give salinities of
  // 1e22.
  constexpr double kVanishing = 4.0 * std::numeric_limits<double>::epsilon();
  const T salinity = Choose(kDenominator <= kVanishing && kDenominator >= -kVanishing, one * -99.0,
                            sumA + dt / kDenominator * sumB);
  return Choose(c <= 0.0, zero, salinity);
}

}  // namespace nsTWLCalc
