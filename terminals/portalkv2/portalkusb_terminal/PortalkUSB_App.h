#pragma once
// PortalkUSB_Terminal's application: row 8 of the terminals' table, its
// command line, the settings file PortalkV2.ini, help and the diagnostics
// log, and the main frame of the shell with its own resource 128 (menu,
// accelerators, icon and title), to which it posts the start of the chain
// that builds the frames and the controller.
#include <memory>

#include "terminals/portalkv2/portalkusb_terminal/CommandLineInfoUSB.h"
#include "terminals/portalkv2/shell/ShellApp.h"

namespace portalkUSB {

inline constexpr const char* kProgramName = "PortalkUSB Terminal";
inline constexpr const char* kVersion = "2.4.1";
inline constexpr int kAboutYear = 2014;

class CPortalkUSB_App : public PT95::CPortalkShellApp {
 public:
  CPortalkUSB_App();

  BOOL InitInstance() override;

  const char* GetProgramName() const override { return kProgramName; }
  const char* GetVersionText() const override { return kVersion; }
  int GetAboutYear() const override { return kAboutYear; }
  const char* GetTerminalFrameTitle() const override { return "USB - Not Connected"; }
  std::unique_ptr<PT95::IShellCommandView> CreateCommandView() override;
  std::unique_ptr<PT95::IShellController> CreateController() override;

  CCommandLineInfoUSB& GetCommandLine() { return m_commandLine; }

 private:
  CCommandLineInfoUSB m_commandLine;
};

// Resource 128 of this program.
void RegisterPortalkUSBTerminalResources();

}  // namespace portalkUSB
