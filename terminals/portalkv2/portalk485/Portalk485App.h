#pragma once
// Portalk485's application: row 2 of the terminals' table ("RS485"), the
// terminals' command line, the settings file ("PortalkV2.ini" or the title
// of /inifile=), help, the diagnostics log, and the hidden main frame to
// which it posts the start of the chain that builds the frames and the
// controller. No splash screen.
#include <memory>

#include "terminal/link/TerminalCommandLineInfo.h"
#include "terminals/portalkv2/shell/ShellApp.h"

namespace PT485 {

inline constexpr const char* kProgramName = "Portalk485";
inline constexpr const char* kVersion = "2.3.0";
inline constexpr const char* kBuildDate = "11-Sep-2013";
inline constexpr int kAboutYear = 2013;
inline constexpr unsigned kApplicationRow = 2;

class CPortalk485App : public PT95::CPortalkShellApp {
 public:
  CPortalk485App();

  BOOL InitInstance() override;

  const char* GetProgramName() const override { return kProgramName; }
  const char* GetVersionText() const override { return kVersion; }
  int GetAboutYear() const override { return kAboutYear; }
  std::unique_ptr<PT95::IShellCommandView> CreateCommandView() override;
  std::unique_ptr<PT95::IShellController> CreateController() override;

  TWTerminal::CTerminalCommandLineInfo& GetCommandLine() { return m_commandLine; }

 private:
  TWTerminal::CTerminalCommandLineInfo m_commandLine;
};

// Registers resource 128 and the dialogs' templates.
void RegisterPortalk485Resources();

}  // namespace PT485
