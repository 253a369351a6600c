/*
 * Starts the program: InitInstance registers the resources, reads the command line and settings,
 * opens the log, finds the serial ports and creates the main frame. The two factory methods give
 * the shared shell this program's own command view and controller. The command line is a member
 * because the settings file, the global instance and the controller all draw on it, so it must be
 * parsed before any of them is set up.
 */
#include "terminals/portalkv2/portalk232/Portalk95App.h"

#include <string>

#include "castview/hub/splash/CastviewSplashScreen.h"
#include "platform/mfc/Resources.h"
#include "platform/os/Clock.h"
#include "platform/utility/Help.h"
#include "processing/launchers/folders/Folders.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/portalk232/Algorithm.h"
#include "terminals/portalkv2/portalk232/CommandView.h"
#include "terminals/portalkv2/portalk232/ConfigureSerialPort.h"
#include "terminals/portalkv2/portalk232/SerialPorts.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "terminals/portalkv2/shell/ShellResources.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT95 {

using TWUtility::CDiagnostics;

namespace {

constexpr UINT IDD_SPLASH = 152;
constexpr UINT IDB_SPLASH = 153;
constexpr unsigned kApplicationRow = 1;
// The splash screen stays up this long while the frames are built.
constexpr DWORD kSplashMs = 4000;

}  // namespace

void RegisterPortalk232Resources() {
  // The static's initializer runs once, on the first call, so later calls register nothing again.
  static const bool registered = [] {
    RegisterShellResources(kProgramName);
    if (!tw::mfc::FindBitmapResource(IDB_SPLASH)) tw::mfc::AddBitmapResource(IDB_SPLASH, "Portalk232", 606, 362);
    CV2004::SplashScreenValues splash;
    splash.programName = kProgramName;
    splash.version = kVersion;
    splash.year = kAboutYear;
    splash.dialogTemplate = IDD_SPLASH;
    splash.bitmap = IDB_SPLASH;
    splash.icon = IDR_MAINFRAME;
    splash.text = std::string(kProgramName) + " version " + kVersion + " - Copyright (c) " + std::to_string(kAboutYear) +
                  " Tarnwell";
    CV2004::CCastviewSplashScreen::SetProgramValues(splash);
    CConfigureSerialPort::RegisterTemplate();
    return true;
  }();
  (void)registered;
}

CPortalk95App::CPortalk95App() : CPortalkShellApp(kProgramName) {}

std::unique_ptr<IShellCommandView> CPortalk95App::CreateCommandView() { return std::make_unique<CCommandView>(); }

std::unique_ptr<IShellController> CPortalk95App::CreateController() {
  return std::make_unique<CAlgorithm>(m_commandLine);
}

// The base's name is needed here: this overload hides the one that takes a command line.
void CPortalk95App::UseSettingsFile() { CPortalkShellApp::UseSettingsFile(m_commandLine); }

// The order matters. The command line is parsed first because it can name the settings file, and
// that file is chosen before the diagnostics settings are read and the log is started. Returning
// FALSE ends the program without entering its message loop.
BOOL CPortalk95App::InitInstance() {
  RegisterPortalk232Resources();
  if (!CheckSomebodyAtTheScreen()) return FALSE;
  TWTerminal::SetApplication(kApplicationRow);
  ParseCommandLine(m_commandLine);
  // The address of a member is handed out, so it stays valid as long as the application object
  // does.
  TWTerminal::CTerminalCommandLineInfo::SetGlobalInstance(&m_commandLine);
  UseSettingsFile();
  FindProgramFolder();
  TWUtility::CHelp::InitializeHtmlHelpPath("Portalk232.chm");
  ReadDiagnosticsSettings();
  StartDiagnosticsLog();
  // The title was already judged during parsing, but the complaint waits until here because the
  // log has only just been started.
  if (!m_commandLine.m_bIniFileTitleValid) {
    const std::string line = "Invalid title for .ini file specified on the command line - " +
                             m_commandLine.m_strIniFileTitle.str() + ".  Defaulting to PortalkV2.ini.";
    CDiagnostics::Log(line.c_str(), CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  }
  SetRegistryKey("Local AppWizard-Generated Applications");
  CV2004::CCastviewSplashScreen::DisplaySplashScreen();
  // Run before the main frame exists, so that the ports are known by the time the port dialog
  // lists them.
  DiscoverSerialPorts();
  if (!CreateMainFrame()) return FALSE;
  // Posted, not sent, so this call returns at once and the frame handles the message from the
  // message loop.
  m_pMainWnd->PostMessage(WM_MAIN_FRAME_FINAL_CONSTRUCT, 0, 0);
  Sleep(kSplashMs);
  return TRUE;
}

}  // namespace PT95
