/*
 * Corrects oxygen frequencies one sample at a time, feeding each corrected value back into the
 * next step. FinalConstruct must succeed first: it copies the sensor, takes the coefficients from
 * the copy and clears the history. doHysteresis then carries the previous input and previous
 * corrected value from call to call, so samples must come in order, and a new series needs a new
 * FinalConstruct.
 */
#include "terminal/conversion/OxygenHysteresis.h"

#include <cmath>
#include <cstdio>

#include "platform/config/TW_ConfigCTD.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

COxygenHysteresis::~COxygenHysteresis() = default;

int COxygenHysteresis::FinalConstruct(const COxTWL_Base* sensor, double timeStep) {
  m_pSensor.reset();
  m_bFirstSample = true;
  m_dLastResult = m_dPreviousCorrected = m_dCurrentInput = m_dPreviousInput = 0;
  m_dTimeStep = timeStep;
  // The cast gives null both for a null sensor and for one of another type, so one test covers
  // both.
  const auto* frequencySensor = dynamic_cast<const COxTWL_F_Sensor*>(sensor);
  if (!frequencySensor) {
    TWUtility::CDiagnostics::Log("Oxygen hysteresis correction not applied: no frequency oxygen sensor.",
                                 TWUtility::CDiagnostics::LOG_ERRORS);
    return 0;
  }
  m_pSensor.reset(CreateSensorObject(sensor->GetSensorID()));
  if (!m_pSensor || !CopySensorObject(m_pSensor.get(), sensor)) {
    m_pSensor.reset();
    return 0;
  }
  // The unchecked cast relies on the dynamic_cast above: the copy was created from the same sensor
  // ID.
  const auto& copy = static_cast<const COxTWL_F_Sensor&>(*m_pSensor);
  m_dFOffset = copy.FOffset;
  m_dH1 = copy.H1;
  m_dH2 = copy.H2;
  m_dH3 = copy.H3;
  // The filter divides by H2 and H3: with either zero it has no meaning, and
  // the raw frequency is better than infinities in the data.
  if (m_dH2 == 0 || m_dH3 == 0 || !std::isfinite(m_dH2) || !std::isfinite(m_dH3) || !std::isfinite(timeStep)) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "Oxygen hysteresis correction not applied: H2 = %g and H3 = %g must both be nonzero.", m_dH2, m_dH3);
    TWUtility::CDiagnostics::Log(line, TWUtility::CDiagnostics::LOG_ERRORS);
    m_pSensor.reset();
    return 0;
  }
  return 1;
}

double COxygenHysteresis::doHysteresis(double pressure, double frequency) {
  // Without a usable sensor the frequency passes through unchanged.
  if (!m_pSensor) return frequency;
  m_dCurrentInput = frequency + m_dFOffset;
  double corrected = m_dCurrentInput;
  // The first sample has no history, so it is its own corrected value and seeds the filter.
  if (m_bFirstSample)
    m_bFirstSample = false;
  else
    corrected = OxygenTWL_Hysteresis(m_dCurrentInput, m_dPreviousCorrected, m_dPreviousInput, m_dTimeStep, pressure);
  m_dPreviousInput = m_dCurrentInput;
  m_dPreviousCorrected = corrected;
  m_dLastResult = corrected;
  return corrected - m_dFOffset;
}

double COxygenHysteresis::OxygenTWL_Hysteresis(double currentInput, double previousCorrected, double previousInput,
                                               double timeStep, double pressure) const {
  const double d = 1 + m_dH1 * (std::exp(pressure / m_dH2) - 1);
  const double c = std::exp(-timeStep / m_dH3);
  // At pressure 0, d is 1, so as long as the previous corrected value equals the previous input,
  // the result equals the current input and nothing is corrected.
  return (currentInput - c * previousInput + c * d * previousCorrected) / d;
}

}  // namespace TWTerminal
