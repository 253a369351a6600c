#pragma once
// The record the sensor alignment module fills for a run and hands, file
// by file, to DoSensorlag, the library's one entry.
#include <vector>

#include "platform/calc/Calc.h"
#include "processing/algorithms/frame/StepdeckData.h"

// The columns that are never aligned (time, scan count, pressure, depth,
// flag, ...), ended by -1 as the modules' header readers take it.
inline constexpr int kSensorlagExcludedVariables[] = {8, 9, 11, 17, 20, 41, 42, 64, 65, 67, 69, 72, 73, 84, 85, -1};

// The most columns one run advances (non-zero advances), which the advance
// dialog, the setup file's reader and this library keep alike.
inline constexpr int kSensorlagMostAdvanced = 10;
// The number of non-zero advances.
inline int CountAdvanced(const std::vector<double>& advances) {
  int count = 0;
  for (double advance : advances) count += advance != 0.0 ? 1 : 0;
  return count;
}

struct SSensorlag_Data : public SStepdeckData {
  SSensorlag_Data() = default;
  ~SSensorlag_Data() override { m_CalcArray.Empty(); }

  // The input's columns in file order, without those that are never
  // aligned (time, scan count, pressure, depth, flag, ...); owned. Only its
  // length is used here.
  CCalcArray m_CalcArray;
  // Seconds per entry of the list: positive takes the column's value at
  // each scan from a later scan, negative from an earlier one.
  std::vector<double> m_AdvanceValues;
};

// Aligns the record's input file; 1 when processed or stopped, 0 after the
// failure was shown.
int DoSensorlag(SSensorlag_Data* record);
