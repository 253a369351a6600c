#include "terminals/portalkv2/portalk485/Portalk485App.h"

#include <string>

#include "platform/utility/Help.h"
#include "processing/launchers/folders/Folders.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/portalk485/Algorithm.h"
#include "terminals/portalkv2/portalk485/CommandView.h"
#include "terminals/portalkv2/portalk485/ConfigureSerialPort.h"
#include "terminals/portalkv2/portalk485/UploadThread.h"
#include "terminals/portalkv2/shell/ShellIds.h"
#include "terminals/portalkv2/shell/ShellResources.h"

namespace PT485 {

void RegisterPortalk485Resources() {
  PT95::RegisterShellResources(kProgramName);
  CConfigureSerialPort::RegisterTemplate();
  RegisterUploadTemplates();
}

CPortalk485App::CPortalk485App() : CPortalkShellApp(kProgramName) {}

std::unique_ptr<PT95::IShellCommandView> CPortalk485App::CreateCommandView() { return std::make_unique<CCommandView>(); }

std::unique_ptr<PT95::IShellController> CPortalk485App::CreateController() {
  return std::make_unique<CAlgorithm>(m_commandLine);
}

BOOL CPortalk485App::InitInstance() {
  RegisterPortalk485Resources();
  if (!CheckSomebodyAtTheScreen()) return FALSE;
  TWTerminal::SetApplication(kApplicationRow);
  ParseCommandLine(m_commandLine);
  TWTerminal::CTerminalCommandLineInfo::SetGlobalInstance(&m_commandLine);
  if (m_commandLine.m_bIniFileTitleValid && !m_commandLine.m_strIniFileTitle.IsEmpty()) {
    const std::string name = m_commandLine.m_strIniFileTitle.str() + ".ini";
    TWUtility::CheckOldIniPath(name.c_str());
    TWTerminal::SetIniFileName(name.c_str());
  } else {
    TWTerminal::SetIniFileName("PortalkV2.ini");
  }
  FindProgramFolder();
  TWUtility::CHelp::InitializeHtmlHelpPath("Portalk485.chm");
  ReadDiagnosticsSettings();
  StartDiagnosticsLog();
  SetRegistryKey("Local AppWizard-Generated Applications");
  if (!CreateMainFrame()) return FALSE;
  m_pMainWnd->PostMessage(PT95::WM_MAIN_FRAME_FINAL_CONSTRUCT, 0, 0);
  return TRUE;
}

}  // namespace PT485
