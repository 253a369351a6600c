#pragma once
// The TEOS-10 constants the routines share.
// The routines are chains of polynomials and few branches: each busy one
// has a copy for the wider vector units.
#include "tools/seawater/Lanes.h"

#define TW_GSW_HOT TW_WIDE_LANES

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
