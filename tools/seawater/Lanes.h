#pragma once
// Two, four or eight doubles in the lanes of vectors (GCC's vector
// extension), for the formulas written once for a double and for several of
// them: the same operations lane by lane, and so the same bits, where a
// caller works out several waters at once. Four lanes fill a vector of the
// wider units where the caller's copy is built for them, eight two such
// vectors; elsewhere they run as pairs.
#include <cmath>
#include <cstddef>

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
using Lanes8 = double __attribute__((vector_size(64)));

inline double SquareRoot(double v) { return std::sqrt(v); }
// Correctly rounded in each lane, as std::sqrt.
inline Lanes SquareRoot(Lanes v) {
#if defined(__SSE2__)
  return __builtin_ia32_sqrtpd(v);
#else
  return Lanes{std::sqrt(v[0]), std::sqrt(v[1])};
#endif
}
// Pair by pair, whose instruction every copy of a caller has. A template,
// so that only the callers of wider lanes have it.
template <typename Wide>
  requires(sizeof(Wide) > sizeof(Lanes) && sizeof(Wide) % sizeof(Lanes) == 0)
inline Wide SquareRoot(Wide v) {
  Wide roots;
  for (std::size_t k = 0; k < sizeof(Wide) / sizeof(double); k += 2) {
    const Lanes pair = SquareRoot(Lanes{v[k], v[k + 1]});
    roots[k] = pair[0];
    roots[k + 1] = pair[1];
  }
  return roots;
}

// `chosen` where `condition` holds, else `other`: of doubles, or lane by
// lane of the lanes, where both sides are worked out.
inline double Choose(bool condition, double chosen, double other) { return condition ? chosen : other; }
template <typename Mask>
inline Lanes Choose(Mask condition, Lanes chosen, Lanes other) {
  return condition ? chosen : other;
}
template <typename Mask, typename Wide>
  requires(sizeof(Wide) > sizeof(Lanes))
inline Wide Choose(Mask condition, Wide chosen, Wide other) {
  return condition ? chosen : other;
}

}  // namespace nsTWLCalc
