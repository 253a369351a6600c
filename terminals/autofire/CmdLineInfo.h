#pragma once
// PortalkAF2's command line: one switch, the internal test mode ("/" or "-"
// and a word whose first 15 characters are "TWLInternalTest" in any case).
// Every other word is ignored: no file named there is opened.
#include "platform/mfc/Afx.h"

namespace ptaf {

class CCmdLineInfo : public CCommandLineInfo {
 public:
  ~CCmdLineInfo() override = default;
  void ParseParam(const char* param, BOOL flag, BOOL last) override;
  // Any word starting with "/" or "-" is a switch here (only one is known).
  BOOL IsSwitch(const char* word) const override { return word && (word[0] == '/' || word[0] == '-'); }

  int m_bInternalTestMode = 0;
};

}  // namespace ptaf
