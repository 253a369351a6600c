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

// Entropy less its terms in SA alone: those cancel when entropies at the same
// SA are compared, as every potential-temperature iteration does.
double EntropyPart(double sa, double t, double p);
// The same, and GibbsTT, at p = 0, in their short forms: potential
// temperature and CT call them in every step.
double EntropyPartZeroP(double sa, double pt0);
double GibbsTTZeroP(double sa, double pt0);

}  // namespace tw::gsw
