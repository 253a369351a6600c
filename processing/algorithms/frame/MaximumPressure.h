#pragma once
// The scan of a cast's greatest pressure, where the split and section
// libraries cut a profile into its downcast and upcast.
#include "processing/algorithms/frame/CnvPass.h"

// Whether a calculation identifier is one of the pressures a profile is cut by.
bool IsPressureVariable(int calcID);
// The last column of such a pressure in the input; -1 when there is none.
int LastPressureColumn(const CCnvPass& pass);

struct SMaximumPressure {
  double pressure = -100000.0;  // the largest pressure so far
  long index = -1;              // its scan, counted from 0; -1 when none was found
  long long position = 0;       // the input position just after that scan
};

// Reads the scans from the input's position to its end; the first scan of
// a pressure above every pressure before it is the maximum. With
// `excludeBad`, scans flagged bad are passed over. Progress goes out and
// the stop flag is read as in every scan loop; false when stopped (or when
// a read failed, which the pass reports).
bool FindMaximumPressure(CCnvPass& pass, int pressureColumn, bool excludeBad, SMaximumPressure& maximum);
