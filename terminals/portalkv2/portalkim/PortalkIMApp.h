#pragma once
// PortalkIM's application: row 3 of the terminals' table, its command line
// (the shared switches, then a second pass for its own), settings file,
// help and diagnostics log, the splash screen and the ports found, and the
// hidden main frame to which it posts the start of the chain that builds
// the frames and the controller.
#include <memory>

#include "terminal/link/TerminalCommandLineInfo.h"
#include "terminals/portalkv2/portalkim/CommandLineInfo95.h"
#include "terminals/portalkv2/shell/ShellApp.h"

namespace pt66im {

inline constexpr const char* kProgramName = "PortalkIM";
inline constexpr const char* kVersion = "2.3.0";
inline constexpr int kAboutYear = 2013;

class COBPlusV2_IM_App : public PT95::CPortalkShellApp {
 public:
  COBPlusV2_IM_App();

  BOOL InitInstance() override;

  const char* GetProgramName() const override { return kProgramName; }
  const char* GetVersionText() const override { return kVersion; }
  int GetAboutYear() const override { return kAboutYear; }
  std::unique_ptr<PT95::IShellCommandView> CreateCommandView() override;
  std::unique_ptr<PT95::IShellController> CreateController() override;

  TWTerminal::CTerminalCommandLineInfo& GetCommandLine() { return m_commandLine; }
  const CCommandLineInfo95& GetOwnSwitches() const { return m_ownSwitches; }

 private:
  TWTerminal::CTerminalCommandLineInfo m_commandLine;
  CCommandLineInfo95 m_ownSwitches;
};

// Registers resource 128, the splash screen's and the dialogs' templates.
void RegisterPortalkIMResources();

}  // namespace pt66im
