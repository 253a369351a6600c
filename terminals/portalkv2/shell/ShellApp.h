#pragma once
// The application base of the terminal programs that share the shell: each
// program's application object derives from it and tells the shell its name,
// version and year and makes its two panes; the base keeps what every one
// of them keeps (the program folder, the diagnostics settings, the main
// frame) and the steps of start-up they share.
#include <memory>
#include <string>

#include "platform/builddlg/StandardDialogs.h"
#include "platform/mfc/Afx.h"
#include "terminal/link/TerminalCommandLineInfo.h"
#include "terminals/portalkv2/shell/ShellPanes.h"

namespace PT95 {

class CPortalk95MainFrm;

class CPortalkShellApp : public CWinApp {
 public:
  explicit CPortalkShellApp(const char* programName);
  ~CPortalkShellApp() override;

  // The program's facts: the name of its window, log lines and About box.
  virtual const char* GetProgramName() const = 0;
  virtual const char* GetVersionText() const = 0;
  virtual int GetAboutYear() const = 0;
  // The panes of the two child frames, made when each frame is created.
  virtual std::unique_ptr<IShellCommandView> CreateCommandView() = 0;
  virtual std::unique_ptr<IShellController> CreateController() = 0;
  // The serial-port frame's title until the controller connects.
  virtual const char* GetTerminalFrameTitle() const { return "Serial Port - Not Connected"; }

  // Null when the main frame does not exist.
  CPortalk95MainFrm* GetMainFrame() const;
  // The folder of the program, with its separator at the end: where the
  // command-set files and the programs the terminal starts are.
  const std::string& GetProgramFolder() const { return m_strProgramFolder; }
  void SetProgramFolder(const std::string& folder);
  TWBuildDlg::SDiagnosticsDlgParamaters& GetDiagnosticsSettings() { return m_diagnostics; }
  HACCEL GetAccelerators() const { return m_hAccelerators; }

  // Steps of start-up the programs share.
  // Without anyone at the screen (and no test driving it) the terminal
  // would wait for nobody: says so on standard error. False then.
  bool CheckSomebodyAtTheScreen();
  // The folder of the running program.
  void FindProgramFolder();
  // The settings file: the command line's title and ".ini", else "PortalkV2.ini".
  static void UseSettingsFile(const TWTerminal::CTerminalCommandLineInfo& commandLine);
  // The splash screen's values: the program's name, version and year on
  // template 152 with bitmap 153 (made under the program's name when missing).
  void RegisterSplashScreen() const;
  // Keys 51 to 53 of the settings file: the log path (the default path when
  // the key is missing), whether to keep a log at all (default on) and its
  // level (default 2); help topic 10 and the Help button shown.
  void ReadDiagnosticsSettings();
  // When a log is kept: starts it and logs "<program> is starting up.".
  void StartDiagnosticsLog();
  // "Diagnostics log...": the dialog over the settings; on OK the log is
  // started anew (when one is kept) and the three keys are stored.
  void RunDiagnosticsDialog(CWnd* owner);
  // Makes the main frame from resource 128, hidden, with the small icon; it
  // becomes the main window. False when it cannot be made.
  bool CreateMainFrame();

 protected:
  std::string m_strProgramFolder;
  TWBuildDlg::SDiagnosticsDlgParamaters m_diagnostics;
  HICON m_hSmallIcon = nullptr;
  HACCEL m_hAccelerators = nullptr;
};

// The running terminal program and its main frame; null before they exist.
CPortalkShellApp* GetShellApp();
CPortalk95MainFrm* GetMainFrame();

}  // namespace PT95
