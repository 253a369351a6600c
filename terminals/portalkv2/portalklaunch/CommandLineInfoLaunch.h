#pragma once
// The launcher's command line: the terminals' shared switches, and
// "TWL97C++" (the whole word, in any letter case), which makes the TWL 97
// item start the USB device manager instead of the logger software.
#include "terminal/link/TerminalCommandLineInfo.h"

namespace portalkLaunch {

class CCommandLineInfoLaunch : public TWTerminal::CTerminalCommandLineInfo {
 public:
  void ParseParam(const char* param, BOOL flag, BOOL last) override;
  BOOL IsSwitch(const char* word) const override;

  int m_bTWL97CPlusPlus = 0;
};

}  // namespace portalkLaunch
