#pragma once
// The record a caller of the strip library fills for a run and hands, file
// by file, to DoStrip, the library's one entry.
#include <vector>

#include "platform/calc/Calc.h"
#include "processing/algorithms/frame/StepdeckData.h"

struct SStripData : public SStepdeckData {
  // One variable per input column but the last (the flag), in column order; owned.
  CCalcArray m_CalcArray;
  // One switch per list entry: non-zero keeps that column.
  std::vector<int> m_KeepArray;
};

// Writes the record's input without the columns not kept; the last column,
// the flag, is always kept. 1 when done or stopped, 0 after the failure was shown.
int DoStrip(SStripData* record);
