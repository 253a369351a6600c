#pragma once
// The record the bin average module fills for a run and hands, file by
// file, to DoSlabmean, the library's one entry.
#include "platform/config/Range.h"
#include "platform/utility/EditHelpers.h"
#include "processing/algorithms/frame/StepdeckData.h"

struct SSlabmeanData : public SStepdeckData {
  // 0 pressure, 1 pressure without interpolation, 2 depth, 3 scan number,
  // 4 time in seconds, 5 time in hours, 6 depth without interpolation.
  int m_nBinType = 0;
  // In the bin variable's unit: decibars or psi, meters or feet, scans, seconds, hours.
  double m_dBinSize = 1.0;
  // Non-zero: a column "nbin" before the flag holds each bin's scan count.
  int m_bIncludeScansPerBin = 0;
  // Non-zero: scans whose flag is the bad flag are left out.
  int m_bExcludeBadScans = 1;
  // Scans at the start of the data that are not read.
  int m_nScansToSkip = 0;
  // 0 upcast and downcast, 1 downcast only, 2 upcast only.
  CRange<int> m_CastToProcess{0, 0, 2};
  int m_bIncludeSurfaceBin = 0;
  double m_dSurfaceBinMin = 0.0;    // exclusive
  double m_dSurfaceBinMax = 0.0;    // inclusive
  double m_dSurfaceBinValue = 0.0;  // where the interpolated surface bin is written
};

// The rules of the settings, which the Data Setup page, the setup file's
// reader and this library keep alike.
namespace SlabmeanRules {
inline constexpr TWUtility::SValueRule kBinSize{"Bin size", 1, 0.0};
inline constexpr TWUtility::SValueRule kScansToSkip{"Scans to skip over", 2, 0.0};
}  // namespace SlabmeanRules

// Averages the record's input file into bins; 1 when processed or stopped
// while binning, 0 after a failure (shown, but for a failed search for the
// maximum and a stop during it).
int DoSlabmean(SSlabmeanData* record);
