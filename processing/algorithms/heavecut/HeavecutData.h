#pragma once
// The record the loop edit module fills for a run and hands, file by file,
// to DoHeavecut, the library's one entry.
#include <string>

#include "platform/config/Range.h"
#include "platform/utility/EditHelpers.h"
#include "processing/algorithms/frame/StepdeckData.h"

struct SHeavecutData : public SStepdeckData {
  CRange<int> m_MinVelocityType{0, 0, 1};  // 0 a fixed minimum velocity, 1 a percent of the mean speed
  double m_dMinVelocity = 0.25;            // m/s
  double m_dWindowSize = 300.0;            // seconds of the mean speed
  double m_dPercent = 20.0;                // of the mean speed
  double m_dSurfaceSoakDepth = 5.0;        // m; the module's, not used here
  double m_dMinSoakDepth = 2.0;            // m
  double m_dMaxSoakDepth = 20.0;           // m
  int m_bRemoveSurfaceSoak = 1;
  int m_bUseDeckPressure = 0;              // shown in the header only
  int m_bExcludeBadScans = 1;
};

// The rules of the settings, which the Data Setup page, the setup file's
// reader and this library keep alike. The soak depths' bounds are the
// surface soak depth.
namespace HeavecutRules {
inline constexpr TWUtility::SValueRule kMinVelocity{"Minimum CTD velocity [m/s]", 2, 0.0};
inline constexpr TWUtility::SValueRule kWindowSize{"Window size [s]", 1, 0.0};
inline constexpr TWUtility::SValueRule kPercent{"Percent of mean speed", 1, 0.0};
inline constexpr TWUtility::SValueRule kSurfaceSoakDepth = TWUtility::RangeRule("Surface soak depth [m]", 1, 100);
inline constexpr TWUtility::SValueRule MinSoakDepth(double soakDepth) { return {"Minimum soak depth [m]", 3, soakDepth}; }
inline constexpr TWUtility::SValueRule MaxSoakDepth(double soakDepth) { return {"Maximum soak depth [m]", 1, soakDepth}; }
}  // namespace HeavecutRules

// What the first setting that its rule refuses must be; empty when all pass.
std::string HeavecutSettingsRefusal(int velocityType, double minVelocity, double windowSize, double percent,
                                    double soakDepth, double minSoakDepth, double maxSoakDepth);

// Edits the record's input file; 1 when processed or stopped, 0 after the
// failure was shown.
int DoHeavecut(SHeavecutData* record);
