#pragma once
// Helpers of the seawater functions; the library keeps them to itself.

namespace nsTWLCalc {

// Salinity(c, t68, p) - s: the function whose root Secant seeks.
double SalinityDiff(double c, double s, double t68, double p);

}  // namespace nsTWLCalc
