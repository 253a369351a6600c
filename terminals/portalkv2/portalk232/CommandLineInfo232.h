#pragma once
// Portalk232's command line: the terminals' shared switches and its own,
// "/DeviceType=" (TWL95, TWL72plus or TWL83plus exactly as written; the
// switch's name in any case) and "/ProofOfConcept", the controller's test mode.
#include "terminal/link/TerminalCommandLineInfo.h"

namespace PT95 {

class CCommandLineInfo232 : public TWTerminal::CTerminalCommandLineInfo {
 public:
  void ParseParam(const char* param, BOOL flag, BOOL last) override;
  BOOL IsSwitch(const char* word) const override;

  int m_bTWL95 = 0;
  int m_bTWL72plus = 0;
  int m_bTWL83plus = 0;
  int m_bProofOfConcept = 0;
};

}  // namespace PT95
