#pragma once
// The record the buoyancy module fills for a run and hands, file by file,
// to DoBuoyancy, the library's one entry.
#include "platform/utility/EditHelpers.h"
#include "processing/algorithms/frame/StepdeckData.h"

struct SBuoyancyData : public SStepdeckData {
  int m_nBuoyancyVariable = 0;  // 0 gravity from the latitude, 1 the gravity below
  double m_dLatitude = 30.0;    // degrees
  double m_dGravity = 9.79324;  // m/s^2
  double m_dWindowSize = 10.0;  // in the unit of the file's interval (decibars)
  // The variables added: E (rad^2/m), E x 10^8, N^2 (rad^2/s^2), N (cycles per hour).
  int m_bStabilityE = 0;
  int m_bStabilityE8 = 0;
  int m_bBuoyancyN2 = 1;
  int m_bBuoyancyN = 1;
};

// The rules of the settings, which the Data Setup page, the setup file's
// reader and this library keep alike.
namespace BuoyancyRules {
inline constexpr TWUtility::SValueRule kLatitude = TWUtility::RangeRule("Latitude", -90.0, 90.0);
inline constexpr TWUtility::SValueRule kGravity = TWUtility::RangeRule("Gravity [m/s^2]", 9.75, 9.85);
inline constexpr TWUtility::SValueRule kWindowSize{"Window size [db]", 1, 0.0};
}  // namespace BuoyancyRules

// Adds the chosen variables to the record's input, a file of pressure bins;
// 1 when done or stopped, 0 after the failure was shown.
int DoBuoyancy(SBuoyancyData* record);
