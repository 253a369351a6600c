#pragma once
// The record the wild edit module fills for a run and hands, file by file,
// to DoSpikecut, the library's one entry.
#include <vector>

#include <string>

#include "platform/calc/Calc.h"
#include "platform/utility/EditHelpers.h"
#include "processing/algorithms/frame/StepdeckData.h"

struct SSpikecutData : public SStepdeckData {
  SSpikecutData() = default;
  ~SSpikecutData() override { m_CalcArray.Empty(); }

  double m_dStdDevPassOne = 2.0;   // the band of the first pass, in standard deviations
  double m_dStdDevPassTwo = 20.0;  // the band of the second pass
  int m_nScansPerBlock = 100;
  double m_dMinDelta = 0.0;        // values this close to the second mean are always kept
  int m_bExcludeBadScans = 0;
  // One entry per editable column of the input (all but time, counts and
  // the flag); owned. Only its length is used here.
  CCalcArray m_CalcArray;
  std::vector<int> m_SelectArray;  // per entry: non-zero edits that column
};

// The rules of the settings, which the Data Setup page, the setup file's
// reader and this library keep alike.
namespace SpikecutRules {
inline constexpr TWUtility::SValueRule kStdDevPassOne{"Standard deviations for pass one", 1, 0.0};
inline constexpr TWUtility::SValueRule kStdDevPassTwo{"Standard deviations for pass two", 1, 0.0};
inline constexpr TWUtility::SValueRule kScansPerBlock{"Scans per block", 1, 0.0};
inline constexpr TWUtility::SValueRule kMinDelta{"Keep data within this distance of the mean", 2, 0.0};
}  // namespace SpikecutRules

// What the first setting that its rule refuses must be; empty when all pass.
std::string SpikecutSettingsRefusal(double stdDevPassOne, double stdDevPassTwo, int scansPerBlock, double minDelta);

// Edits the record's input file; 1 when processed or stopped, 0 after the
// failure was shown.
int DoSpikecut(SSpikecutData* record);
