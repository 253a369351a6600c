#pragma once
// The record the cell thermal-mass module fills for a run and hands, file
// by file, to DoHeatlag, the library's one entry. Every field holds the
// primary sensor's value, then the secondary's.
#include <string>

#include "platform/utility/EditHelpers.h"
#include "processing/algorithms/frame/StepdeckData.h"

struct SHeatlag_Data : public SStepdeckData {
  int m_bCorrect[2] = {0, 0};      // non-zero corrects that conductivity
  int m_nTempSensor[2] = {0, 1};   // 0 the primary temperature, 1 the secondary
  double m_dAlpha[2] = {0.03, 0.03};  // thermal anomaly amplitude
  double m_dTau[2] = {7.0, 7.0};      // thermal anomaly time constant (1/beta), seconds
};

// The rules of a sensor's settings, which the Data Setup page, the setup
// file's reader and this library keep alike.
namespace HeatlagRules {
inline constexpr TWUtility::SValueRule kAlpha{"Thermal anomaly amplitude [alpha]", 2, 0.0};
inline constexpr TWUtility::SValueRule kTau{"Thermal anomaly time constant [1/beta]", 2, 0.0};
inline constexpr TWUtility::SValueRule kTempSensor = TWUtility::RangeRule("Temperature sensor to use", 0, 1);
}  // namespace HeatlagRules

// What the first setting of a sensor that its rule refuses must be; empty when all pass.
std::string HeatlagSettingsRefusal(int tempSensor, double alpha, double tau);

// Corrects the record's input file; 1 when processed or stopped, 0 after the
// failure was shown.
int DoHeatlag(SHeatlag_Data* record);

// The recursive filter's coefficients for a sample interval of dt seconds:
// a = k alpha tau / (1 + k tau) and b = 1 - 2 a / alpha with k = 2 / dt,
// both 0 when either would be.
void HeatlagCoefficients(double alpha, double tau, double dt, double* a, double* b);
