#pragma once
// The record of the low-pass filter step, handed file by file to DoFilter,
// the library's one entry.
#include <vector>

#include "platform/calc/Calc.h"
#include "processing/algorithms/frame/StepdeckData.h"

struct SFilterData : public SStepdeckData {
  SFilterData() = default;
  ~SFilterData() override { m_CalcArray.Empty(); }

  double m_dTimeConstantA = 0.03;  // seconds
  double m_dTimeConstantB = 0.15;  // seconds
  // One entry per filterable column of the input (all but time, counts and
  // the flag); owned. Only its length is used here.
  CCalcArray m_CalcArray;
  std::vector<int> m_FilterChoice;  // per entry: 0 none, 1 filter A, 2 filter B
};

// Filters the record's input file; 1 when processed or stopped, 0 after the
// failure was shown.
int DoFilter(SFilterData* record);

// Exported beside the entry for its callers; there is nothing to clean up.
void cleanup();
