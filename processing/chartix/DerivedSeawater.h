#pragma once
// The salinity and sigma-theta that Chartix derives for a temperature and
// conductivity sensor pair, from the values of a scan in the file's units.
// The formulas are the seawater library's; here are only the unit
// conversions, the guards and the limits of a plotted value.

namespace chartix {

// Decibars from a pressure column's value (unit 48: pounds per square inch).
double PressureToDecibars(double value, int unitID);
// IPTS-68 degrees Celsius from a temperature column's value (units 6 ITS-90
// deg C, 8 IPTS-68 deg F, 9 ITS-90 deg F; others as they are).
double TemperatureToIpts68(double value, int unitID);
// Siemens per metre from a conductivity column's value (41 mS/cm, 62 uS/cm).
double ConductivityToSiemensPerMetre(double value, int unitID);

// Practical salinity (PSS-78): 0 for a conductivity of 0 or less, -99 where
// the temperature term 1 + 0.0162 (T - 15) is 0 or less; within -99..99.
double DerivedSalinity(double conductivity, double temperature68, double pressure);
// Sigma-theta (kg/m^3 less 1000) at reference pressure 0; within -99..99.
double DerivedSigmaTheta(double salinity, double temperature68, double pressure);

}  // namespace chartix
