#pragma once
// Two or four doubles in the lanes of a vector (GCC's vector extension), for
// the formulas written once for a double and for several of them: the same
// operations lane by lane, and so the same bits, where a caller works out
// two or four waters at once. Four lanes fill the wider vector units where
// the caller's copy is built for them, and run as two pairs elsewhere.
#include <cmath>

// A second copy of a busy function of lanes, for processors with the wider
// vector units (x86-64-v3), picked once when its library is loaded. Multiply
// and add are never fused in the suite, so both copies give the same bits.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TW_WIDE_LANES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define TW_WIDE_LANES
#endif

namespace nsTWLCalc {

using Lanes = double __attribute__((vector_size(16)));
using Lanes4 = double __attribute__((vector_size(32)));

inline double SquareRoot(double v) { return std::sqrt(v); }
// Correctly rounded in each lane, as std::sqrt.
inline Lanes SquareRoot(Lanes v) {
#if defined(__SSE2__)
  return __builtin_ia32_sqrtpd(v);
#else
  return Lanes{std::sqrt(v[0]), std::sqrt(v[1])};
#endif
}
// As two pairs, whose instruction every copy of a caller has. A template,
// so that only the callers of four lanes have it.
template <typename Four>
  requires(sizeof(Four) == sizeof(Lanes4))
inline Four SquareRoot(Four v) {
  const Lanes low = SquareRoot(Lanes{v[0], v[1]}), high = SquareRoot(Lanes{v[2], v[3]});
  return Four{low[0], low[1], high[0], high[1]};
}

// `chosen` where `condition` holds, else `other`: of doubles, or lane by
// lane of the lanes, where both sides are worked out.
inline double Choose(bool condition, double chosen, double other) { return condition ? chosen : other; }
template <typename Mask>
inline Lanes Choose(Mask condition, Lanes chosen, Lanes other) {
  return condition ? chosen : other;
}
template <typename Mask>
inline Lanes4 Choose(Mask condition, Lanes4 chosen, Lanes4 other) {
  return condition ? chosen : other;
}

}  // namespace nsTWLCalc
