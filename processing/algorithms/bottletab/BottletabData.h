#pragma once
// The record the bottle summary module fills for a run and hands, file by
// file, to DoBottletab, the library's one entry.
#include <vector>

#include "platform/calc/Calc.h"
#include "processing/algorithms/frame/StepdeckData.h"

struct SBottletabData : public SStepdeckData {
  SBottletabData() = default;
  ~SBottletabData() override {
    m_AvgArray.Empty();
    m_DerivedArray.Empty();
  }

  // Non-zero: two more lines per bottle with the minima and maxima.
  int m_bOutputMinMax = 0;
  // One entry per input variable that can be averaged, in input order, and
  // whether it is selected.
  CCalcArray m_AvgArray;
  std::vector<int> m_SelectArray;
  // The variables computed from the bottle means, in output order; owned.
  CCalcArray m_DerivedArray;
  int m_bApplyOxygenTauCorrection = 0;
};

// Summarizes the record's bottle scan file (.ros) into a bottle summary
// (.btl): 1 once the header was written and the scans walked (also when the
// walk ended early), 0 when a file could not be opened or the header or the
// checks failed.
int DoBottletab(SBottletabData* record);
