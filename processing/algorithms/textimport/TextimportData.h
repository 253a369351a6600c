#pragma once
// The record the text import module fills for a run and hands, file by
// file, to DoTextimport, the library's one entry.
#include "platform/calc/Calc.h"
#include "platform/utility/EditHelpers.h"
#include "processing/algorithms/frame/StepdeckData.h"

struct STextimportData : public SStepdeckData {
  int m_nIntervalUnit = 0;  // 0 seconds, 1 decibars, 2 meters
  double m_dInterval = 1.0;
  // One variable per input column, in column order; owned.
  CCalcArray m_CalcArray;
};

// The rules of the settings, which the Data Setup page, the setup file's
// reader and this library keep alike.
namespace TextimportRules {
inline constexpr TWUtility::SValueRule kScanInterval{"Scan interval value", 1, 0.0};
}  // namespace TextimportRules

// Writes the record's input, a text file of numeric columns, as an ASCII
// .cnv with a header built from the variable list; 1 when done or stopped,
// 0 after the failure was shown.
int DoTextimport(STextimportData* record);
