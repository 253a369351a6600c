#pragma once
// The TEOS-10 constants the routines share.
// The routines are chains of polynomials and few branches. Where the
// processor has the wider vector units (x86-64-v3), a second copy of each
// busy routine uses them; the copy is picked once, when the library is
// loaded. Multiply and add are never fused, so both copies give the same
// bits.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TW_GSW_HOT __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define TW_GSW_HOT
#endif

namespace tw::gsw {

inline constexpr double kSso = 35.16504;            // Standard Ocean Reference Salinity, g/kg
inline constexpr double kUps = kSso / 35.0;         // Reference Salinity per unit Practical Salinity
inline constexpr double kCp0 = 3991.86795711963;    // heat capacity defining CT, J/(kg K)
inline constexpr double kSfac = 0.0248826675584615; // 1/(40 uPS): the Gibbs function's salinity scale
inline constexpr double kT0 = 273.15;               // Celsius zero, K
inline constexpr double kP0 = 101325.0;             // standard atmosphere, Pa
inline constexpr double kDbarToPa = 1e4;
// Results at or above this are the toolkit's invalid marker, not values.
inline constexpr double kInvalidLimit = 1e10;

inline bool IsInvalid(double x) { return !(x < kInvalidLimit && x > -kInvalidLimit); }

}  // namespace tw::gsw
