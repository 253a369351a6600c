/*
 * Brings the program up and supplies the shell with its command view and its controller.
 * InitInstance is a fixed sequence in which later steps use what earlier ones left: the command
 * line is parsed before the settings file is chosen from it, and the diagnostics settings are read
 * before the log starts. A FALSE from it ends the start-up.
 */
#include "terminals/portalkv2/portalkim/PortalkIMApp.h"

#include <string>

#include "castview/hub/splash/CastviewSplashScreen.h"
#include "platform/os/Clock.h"
#include "platform/utility/Help.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/portalk232/SerialPorts.h"
#include "terminals/portalkv2/portalkim/Algorithm.h"
#include "terminals/portalkv2/portalkim/CommandView.h"
#include "terminals/portalkv2/portalkim/ConfigureSerialPort.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "terminals/portalkv2/shell/ShellResources.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace pt66im {

using TWUtility::CDiagnostics;

namespace {

constexpr unsigned kApplicationRow = 3;
// The splash screen stays up this long while the frames are built.
constexpr DWORD kSplashMs = 4000;

}  // namespace

void RegisterPortalkIMResources() {
  PT95::RegisterShellResources(kProgramName);
  CConfigureSerialPort::RegisterTemplate();
}

COBPlusV2_IM_App::COBPlusV2_IM_App() : CPortalkShellApp(kProgramName) {}

std::unique_ptr<PT95::IShellCommandView> COBPlusV2_IM_App::CreateCommandView() {
  return std::make_unique<CCommandView>();
}

std::unique_ptr<PT95::IShellController> COBPlusV2_IM_App::CreateController() {
  return std::make_unique<CAlgorithm>(m_commandLine);
}

BOOL COBPlusV2_IM_App::InitInstance() {
  RegisterPortalkIMResources();
  RegisterSplashScreen();
  if (!CheckSomebodyAtTheScreen()) return FALSE;
  TWTerminal::SetApplication(kApplicationRow);
  ParseCommandLine(m_commandLine);
  // The global instance is a pointer to this member, so it is valid only as long as the
  // application object lives.
  TWTerminal::CTerminalCommandLineInfo::SetGlobalInstance(&m_commandLine);
  UseSettingsFile(m_commandLine);
  FindProgramFolder();
  TWUtility::CHelp::InitializeHtmlHelpPath("PortalkIM.chm");
  ReadDiagnosticsSettings();
  StartDiagnosticsLog();
  ParseCommandLine(m_ownSwitches);
  SetRegistryKey("Local AppWizard-Generated Applications");
  CV2004::CCastviewSplashScreen::DisplaySplashScreen();
  PT95::DiscoverSerialPorts();
  if (!CreateMainFrame()) return FALSE;
  // Posted, not sent: the message waits in the queue until the message loop runs, which is after
  // InitInstance has returned.
  m_pMainWnd->PostMessage(PT95::WM_MAIN_FRAME_FINAL_CONSTRUCT, 0, 0);
  Sleep(kSplashMs);
  return TRUE;
}

}  // namespace pt66im
