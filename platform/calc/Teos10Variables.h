#pragma once
// The TEOS-10 variables of the table (identifiers 8000 to 8022), computed
// from one sensor pair's water through the Gibbs SeaWater routines. Data
// conversion and the TEOS-10 derive both take their values from here.
namespace CalcCTD {

// One pair's water: in-situ temperature (ITS-90), Practical Salinity,
// pressure (dbar), position (degrees east and north), and its Absolute
// Salinity and Conservative Temperature. Any of them may be the bad flag.
struct STeos10Water {
  double t;
  double sp;
  double p;
  double longitude;
  double latitude;
  double sa;
  double ct;
};

// SA from SP, pressure and position, then CT from SA, t and pressure; each
// the bad flag when an input is bad or the routine cannot give it.
void ComputeAbsoluteSalinityAndCT(STeos10Water* water);
// The same for each of `count` waters, each with the bits of the one alone:
// their CTs eight at a time, whose steps then run beside each other.
void ComputeAbsoluteSalinityAndCT(STeos10Water* waters, int count);

// True for the TEOS-10 identifiers; false for any other.
bool IsTeos10Variable(int calcID);

// The value of TEOS-10 variable `calcID` in unit `unitID` (the density's
// unit picks its reference pressure): the bad flag when an input it needs is
// bad or the routine gives its invalid result; false for an identifier that
// is not a TEOS-10 variable.
bool Teos10Value(int calcID, int unitID, const STeos10Water& water, double* value);

}  // namespace CalcCTD
