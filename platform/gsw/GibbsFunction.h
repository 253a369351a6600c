#pragma once
// The TEOS-10 Gibbs function of seawater (IAPWS-08 saline part with the
// IAPWS-09 pure-water part), in the derivatives the conversions need, and the
// pieces of entropy the potential-temperature iterations compare.
namespace tw::gsw {

// Derivatives of the specific Gibbs energy at (SA g/kg, t deg C, p dbar), in
// SI units (J/kg per K, per K^2, per K Pa).
double GibbsT(double sa, double t, double p);
double GibbsTT(double sa, double t, double p);
double GibbsTP(double sa, double t, double p);

// x^2 = SA/(40 uPS) and x: the Gibbs function's salinity variable, which a
// conversion computes once for all its steps at one SA.
struct ReducedSalinity {
  double x2, x;
  explicit ReducedSalinity(double sa);
};

// Entropy less its terms in SA alone: those cancel when entropies at the same
// SA are compared, as every potential-temperature iteration does.
double EntropyPart(const ReducedSalinity& s, double t, double p);
// The same, and GibbsTT, at p = 0, in their short forms: potential
// temperature and CT call them in every step.
double EntropyPartZeroP(const ReducedSalinity& s, double pt0);
double GibbsTTZeroP(const ReducedSalinity& s, double pt0);

}  // namespace tw::gsw
