#pragma once
// The pressure columns of a cast and the scan of its greatest pressure,
// where the split and section libraries cut a profile into its downcast and
// upcast and bin average finds its turning point.
#include "processing/algorithms/frame/CnvPass.h"

// Whether a calculation identifier is one of the instrument's pressures
// (strain gauge, quartz, temperature compensated, or plain pressure).
bool IsPressure(int calcID);
// Whether it is one of the variables a profile is cut by: a pressure or depth.
bool IsPressureOrDepth(int calcID);
// The last column of a pressure or depth in the input; -1 when there is none.
int LastPressureColumn(const CCnvPass& pass);

// Pressure and depth beyond this, in any unit (decibars, psi, metres, feet),
// no instrument reports: such a value (an infinity, a number, 1e20) is as bad
// as the bad flag wherever a cast is cut or binned by it.
inline constexpr double kMostLevel = 100000.0;
// Whether a pressure or depth is a level of a cast: neither the bad flag nor
// beyond kMostLevel either way.
bool IsSaneLevel(double value);

struct SMaximumPressure {
  double pressure = -100000.0;  // the largest pressure so far
  long index = -1;              // its scan, counted from 0; -1 when none was found
  long long position = 0;       // the input position just after that scan
};

// Reads the scans from the input's position to its end; the first scan of
// a pressure above every pressure before it is the maximum; a bad value
// (-9.99e-29, or not IsSaneLevel) is none; without a pressure column there is none. With `excludeBad`, scans flagged bad are passed over. Progress goes out and
// the stop flag is read as in every scan loop; false when stopped (or when
// a read failed, which the pass reports).
bool FindMaximumPressure(CCnvPass& pass, int pressureColumn, bool excludeBad, SMaximumPressure& maximum);
