#pragma once
// The TS plot routines that Chartix and Castview's plots share: temperature scales, the
// density and specific volume anomaly of the contours, and the points of one
// contour line inside the plot's rectangle. Temperatures are ITS-90 degrees
// Celsius unless a unit is given; the density is the seawater library's.

namespace TWPlot {

// Temperature units that the scale conversions know.
inline constexpr int kUnitIpts68C = 5;
inline constexpr int kUnitIpts68F = 8;
inline constexpr int kUnitIts90F = 9;

double ToTemperature90(double value, int unit);
double FromTemperature90(double value, int unit);

// Density anomaly (kg/m^3 less 1000) by EOS-80 at the pressure in decibars.
double ComputeSigmaEOS80(double salinity, double temperature90, double pressure);
// Specific volume anomaly at pressure 0, 1e-8 m^3/kg.
double ComputeSpecificVolumeAnomaly(double salinity, double temperature90);
// Variable 0: density anomaly; any other: specific volume anomaly.
double ComputeContourVariable(double salinity, double temperature90, int variable);

// The salinity (temperature) at which the contour variable equals value, by
// secant steps until a step is 1e-9 or less or after 9999 steps.
double FindSalinityForContour(double temperature90, double value, int variable);
double FindTemperatureForContour(double salinity, double value, int variable);

// The n points of the contour line of value inside the rectangle, or 0 when
// it crosses no pair of the rectangle's edges (the arrays stay untouched).
int ComputeContourEndpoints(double value, double tMin, double tMax, double sMin, double sMax, int n,
                            double* temperatures, double* salinities, int variable);

}  // namespace TWPlot
