#pragma once
// The TWL 87 thermosalinograph sends one text line per sample, its values
// already in engineering units: comma-separated "key=value" items in this
// order, each present as the instrument is set up:
//   t1  temperature (ITS-90, "%8.4f")        always
//   c1  conductivity (S/m, "%8.5f")          with conductivity output
//   s   salinity (PSU, "%8.4f")              with salinity output
//   sv  sound velocity (m/s, "%8.3f")        with sound velocity output
//   t2  intake temperature (TWL 82, "%8.4f") with the junction box and TWL 82
//   lat, lon  NMEA position (degrees, "%9.5f", south and west negative)
//   nt  NMEA time (whole seconds since 1 January 1970)   with NMEA data
// for example "t1= 12.3456, c1= 3.45678, lat= 47.60600, lon=-122.33000, nt=1709647200".
#include <string>

#include "platform/calc/SharedCalc.h"

namespace CalcCTD {

struct S87Values {
  double t1 = 0, c1 = 0, s = 0, sv = 0, t2 = 0, latitude = 0, longitude = 0;
  double nmeaTime = 0;
  bool hasT1 = false, hasC1 = false, hasS = false, hasSV = false, hasT2 = false;
  bool hasPosition = false, hasNmeaTime = false;
};

// The line of the values (no line end).
std::string Format87Line(const S87Values& values);
// Reads a line of at most `length` characters: false when an item is not
// "key=number" of a known key, a key repeats, or t1 is missing.
bool Parse87Line(const char* line, int length, S87Values* values);

class CSharedCalc87 : public CSharedCalc {
 public:
  int Setup(const SCalcConfigInfo& info, const CCTD* configuration, int mode) override;
  // t1 gives variable 115, c1 120, s 122, t2 123, the position 39 and 40,
  // the NMEA time 117 (since 1970) and 125 (since 2000).
  int Decode(int length, const char* scan) override;
  double DecodePressureOnly(int length, const char* scan) override;

 private:
  bool m_bConfigured = false;
};

}  // namespace CalcCTD
