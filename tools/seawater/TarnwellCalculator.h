#pragma once
// Seawater properties after EOS-80 (UNESCO 1983): practical salinity (PSS-78),
// density, depth, gravity, sound velocity (Chen and Millero, Del Grosso,
// Wilson), specific volume anomaly, potential temperature and oxygen
// solubility (Weiss).
//
// Units: pressure dbar, temperature degC on IPTS-68, conductivity S/m,
// salinity PSS-78, latitude degrees, density as sigma (kg/m^3 - 1000).
//
// No function reports an error. Degenerate inputs give the fixed values that
// callers of this library already know: Salinity gives -99 where its
// temperature factor vanishes, Density gives the one-atmosphere density (not
// sigma) where its pressure term vanishes.

#define TWLCALC_API __attribute__((visibility("default")))

namespace nsTWLCalc {

// Sigma of seawater at S, T68 and p (kg/m^3 - 1000).
TWLCALC_API double Density(double s, double t68, double p);

// Practical salinity from conductivity (S/m), T68 and p.
TWLCALC_API double Salinity(double c, double t68, double p);

// Depth (m) at pressure p and latitude: kind 1 fresh water, any other kind
// salt water.
TWLCALC_API double Depth(int kind, double p, double latitude);

// Sound velocity (m/s) after Chen and Millero, Del Grosso and Wilson.
TWLCALC_API double SndVelC(double s, double t68, double p);
TWLCALC_API double SndVelD(double s, double t68, double p);
TWLCALC_API double SndVelW(double s, double t68, double p);

// Specific volume anomaly (1e-8 m^3/kg) from in-situ sigma and p.
TWLCALC_API double VolAn(double sigma, double p);

// Local gravity (m/s^2) at a latitude.
TWLCALC_API double Gravity(double latitude);

// Oxygen solubility (ml/l) at T68 and S.
TWLCALC_API double OxS(double t68, double s);

// The conductivity at which Salinity(c, t68, p) equals s, by the secant
// method from the estimates x0 and x1.
TWLCALC_API double Secant(double x0, double x1, double tolerance, double s, double t68, double p);

// Potential temperature (degC IPTS-68) of water at p, brought to pRef.
TWLCALC_API double PoTemp(double s, double t68, double p, double pRef);

// 1 when index names a row of the range table (0 to 6) and value lies within
// its bounds, else 0.
TWLCALC_API int RangeCheck(int index, double value);

}  // namespace nsTWLCalc
