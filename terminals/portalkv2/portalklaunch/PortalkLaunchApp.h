#pragma once
// PortalkLaunch, the entry program of the PortalkV2 terminals: row 0 of the
// terminals' table, its settings file ("PortalkV2.ini" unless its command
// line names a valid title), its diagnostics log, and the launcher window.
#include <memory>
#include <string>

#include "terminals/portalkv2/portalklaunch/CommandLineInfoLaunch.h"
#include "terminals/portalkv2/shell/ShellApp.h"

namespace portalkLaunch {

class CMainFrame;

inline constexpr const char* kLaunchProgramName = "PortalkV2";

class CPortalkLaunchApp : public PT95::CPortalkShellApp {
 public:
  CPortalkLaunchApp();

  BOOL InitInstance() override;

  const char* GetProgramName() const override { return kLaunchProgramName; }
  const char* GetVersionText() const override { return "2.3.0"; }
  int GetAboutYear() const override { return 2013; }
  // The launcher has no panes of the shell.
  std::unique_ptr<PT95::IShellCommandView> CreateCommandView() override { return nullptr; }
  std::unique_ptr<PT95::IShellController> CreateController() override { return nullptr; }

  const CCommandLineInfoLaunch& GetLaunchCommandLine() const { return m_commandLine; }
  // The settings title the terminals are given: the command line's when it
  // is valid, else "PortalkV2".
  std::string GetIniTitle() const;
  CMainFrame* GetLaunchFrame() const;

 private:
  CCommandLineInfoLaunch m_commandLine;
};

// The menu, icon and title of resource 128, and the picture.
void RegisterPortalkLaunchResources();

}  // namespace portalkLaunch
