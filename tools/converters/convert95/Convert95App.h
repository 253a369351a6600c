#pragma once
// The Convert95 program: its settings in the terminal suite's settings file,
// its diagnostics log, the converter's tag map and the window. With nobody at
// the screen it converts the upload named on its command line at once and
// tells the outcome on standard error and in its exit code.
#include "platform/builddlg/StandardDialogs.h"
#include "platform/mfc/App.h"
#include "terminal/link/TerminalCommandLineInfo.h"

namespace PT95 {

class CConvert95CommandLineInfo : public TWTerminal::CTerminalCommandLineInfo {
 public:
  void ParseParam(const char* param, BOOL flag, BOOL last) override;
};

class CConvert95App : public CWinApp {
 public:
  CConvert95App();
  BOOL InitInstance() override;
  int ExitInstance() override;

  TWBuildDlg::SDiagnosticsDlgParamaters m_diagnostics;
  CConvert95CommandLineInfo m_commandLine;

 private:
  // The conversion of a run without a user: its exit code.
  int ConvertWithoutUser(const char* path);
};

}  // namespace PT95
