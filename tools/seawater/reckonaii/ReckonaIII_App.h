#pragma once
// The seawater calculator's application: help file, splash screen, command
// line, and the sheet run modally until the user leaves it.
#include <string>

#include "platform/mfc/Afx.h"

inline constexpr const char* kProgramName = "Reckona III";
inline constexpr const char* kProgramVersion = "3.0";

// No switch changes what the program does.
class CReckonaCmdLineInfo : public CCommandLineInfo {
 public:
  void ParseParam(const char* param, BOOL flag, BOOL last) override;
};

class CReckonaIII_App : public CWinApp {
 public:
  CReckonaIII_App();
  BOOL InitInstance() override;

  // How long the splash screen stays up at start.
  DWORD m_nSplashMilliseconds = 2000;
  // The program's own folder, where the report viewer is found; empty when
  // the program's path is unknown.
  std::string m_strProgramFolder;
  CReckonaCmdLineInfo m_cmdInfo;
};

namespace Reckona {
// The running calculator's folder (the program's own when another program runs the pages).
std::string ProgramFolder();
}  // namespace Reckona
