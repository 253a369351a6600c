#pragma once
// The record the derive module fills for a run and hands, file by file, to
// DoDerive, the library's one entry.
#include "platform/calc/Calc.h"
#include "processing/algorithms/frame/StepdeckData.h"

struct SDeriveData : public SStepdeckData {
  SDeriveData() = default;
  ~SDeriveData() override { m_CalcArray.Empty(); }

  // The variables to derive (identifier, ordinal, unit), in the order of
  // their columns; owned.
  CCalcArray m_CalcArray;
};

// Derives the record's input file: its columns, then the derived variables,
// then the flag. 1 when the file was processed (also after a stop or a
// variable it does not know), 0 after a failure was shown.
int DoDerive(SDeriveData* record);
