#pragma once
// The record the window filter module fills for a run and hands, file by
// file, to DoKernelsmooth, the library's one entry.
#include <string>
#include <vector>

#include "platform/calc/Calc.h"
#include "platform/utility/EditHelpers.h"
#include "processing/algorithms/frame/StepdeckData.h"

// One column's filter, as the module keeps it in its setup.
struct CKernelsmoothParam {
  enum EType { kNone = 0, kBoxcar = 1, kCosine = 2, kGaussian = 3, kMedian = 4, kTriangle = 5 };
  int FilterType = kNone;
  int WindowSize = 5;      // scans
  double HalfWidth = 1.0;  // seconds, Gaussian only
  double Offset = 0.0;     // seconds, Gaussian only
};

// The rules of a filter's parameters, which the filter dialogs, the setup
// file's reader and this library keep alike. The weights divide by the half
// width, so it must be above 0.
namespace KernelsmoothRules {
inline constexpr TWUtility::SValueRule kWindowSize = TWUtility::RangeRule("Window size [scans]", 1, 512);
inline constexpr TWUtility::SValueRule kHalfWidth{"Half width [s]", 1, 0.0};
inline constexpr TWUtility::SValueRule kOffset{"Offset [s]", 2, 0.0};
}  // namespace KernelsmoothRules

// What the first parameter of a filter that its rule refuses must be (the
// window for every filter, half width and offset for the Gaussian); empty
// when all pass or the filter is none.
std::string KernelsmoothParamRefusal(const CKernelsmoothParam& param);

struct SKernelsmoothData : public SStepdeckData {
  SKernelsmoothData() = default;
  ~SKernelsmoothData() override { m_CalcArray.Empty(); }

  int m_bExcludeBadScans = 0;  // scans the flag marks bad are left out of every window
  // One entry per filterable column of the input (all but time, counts and
  // the flag); owned. Only its length is used here.
  CCalcArray m_CalcArray;
  std::vector<CKernelsmoothParam> m_FilterParams;  // per entry, in its order
};

// Filters the record's input file; 1 when processed or stopped, 0 after the
// failure was shown.
int DoKernelsmooth(SKernelsmoothData* record);

// The normalised weights of a window of n scans (n odd) of the weighted
// types; dt, halfWidth and offset in seconds (Gaussian only).
std::vector<double> KernelsmoothWeights(int type, int n, double dt, double halfWidth, double offset);
