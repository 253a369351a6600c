#pragma once
// Portalk232's application: its row of the terminals' table, its command
// line, settings file, help and diagnostics log, the splash screen and the
// ports found, and the hidden main frame to which it posts the start of the
// chain that builds the frames and the controller.
#include <memory>

#include "terminals/portalkv2/portalk232/CommandLineInfo232.h"
#include "terminals/portalkv2/shell/ShellApp.h"

namespace PT95 {

inline constexpr const char* kProgramName = "Portalk232";
inline constexpr const char* kVersion = "2.3.0";
inline constexpr int kAboutYear = 2013;

class CPortalk95App : public CPortalkShellApp {
 public:
  CPortalk95App();

  BOOL InitInstance() override;

  const char* GetProgramName() const override { return kProgramName; }
  const char* GetVersionText() const override { return kVersion; }
  int GetAboutYear() const override { return kAboutYear; }
  std::unique_ptr<IShellCommandView> CreateCommandView() override;
  std::unique_ptr<IShellController> CreateController() override;

  CCommandLineInfo232& GetCommandLine() { return m_commandLine; }
  // The settings file: the command line's title and ".ini", else "PortalkV2.ini".
  void UseSettingsFile();

 private:
  CCommandLineInfo232 m_commandLine;
};

// Registers resource 128, the splash screen's and the dialogs' templates once.
void RegisterPortalk232Resources();

}  // namespace PT95
