#pragma once
// The pressure hysteresis correction of a frequency oxygen sensor, applied
// sample by sample in acquisition order: a first-order recursive filter whose
// gain follows the pressure (H1, H2) and whose memory decays with the time
// constant H3, in the domain of the frequency plus the sensor's FOffset.
#include <memory>

class COxTWL_Base;
class CSensor;

namespace TWTerminal {

class COxygenHysteresis {
 public:
  COxygenHysteresis() = default;
  virtual ~COxygenHysteresis();
  COxygenHysteresis(const COxygenHysteresis&) = delete;
  COxygenHysteresis& operator=(const COxygenHysteresis&) = delete;

  // Keeps a copy of the sensor's coefficients and the time step (seconds).
  // 0, logged, when the coefficients cannot drive the filter (no sensor, H2
  // or H3 zero, a time step that is not a number): the corrector is then
  // not to be used.
  int FinalConstruct(const COxTWL_Base* sensor, double timeStep);
  // The corrected frequency of the next sample.
  double doHysteresis(double pressure, double frequency);

 private:
  double OxygenTWL_Hysteresis(double currentInput, double previousCorrected, double previousInput, double timeStep,
                              double pressure) const;

  std::unique_ptr<CSensor> m_pSensor;
  bool m_bFirstSample = true;
  double m_dLastResult = 0;
  double m_dPreviousCorrected = 0;
  double m_dCurrentInput = 0;
  double m_dPreviousInput = 0;
  double m_dTimeStep = 0;
  // The coefficients the filter reads, taken from the copy once.
  double m_dFOffset = 0, m_dH1 = 0, m_dH2 = 0, m_dH3 = 0;
};

}  // namespace TWTerminal
