#pragma once
// Two doubles in the lanes of a vector (GCC's vector extension), for the
// formulas written once for a double and for two of them: the same
// operations lane by lane, and so the same bits, where a caller works out
// two waters at once.
#include <cmath>

namespace nsTWLCalc {

using Lanes = double __attribute__((vector_size(16)));

inline double SquareRoot(double v) { return std::sqrt(v); }
// Correctly rounded in each lane, as std::sqrt.
inline Lanes SquareRoot(Lanes v) {
#if defined(__SSE2__)
  return __builtin_ia32_sqrtpd(v);
#else
  return Lanes{std::sqrt(v[0]), std::sqrt(v[1])};
#endif
}

// `chosen` where `condition` holds, else `other`: of doubles, or lane by
// lane of the lanes, where both sides are worked out.
inline double Choose(bool condition, double chosen, double other) { return condition ? chosen : other; }
template <typename Mask>
inline Lanes Choose(Mask condition, Lanes chosen, Lanes other) {
  return condition ? chosen : other;
}

}  // namespace nsTWLCalc
