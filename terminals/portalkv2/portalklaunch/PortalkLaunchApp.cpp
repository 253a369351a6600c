/*
 * Brings the launcher up in a fixed order: resources, command line, settings file, diagnostics
 * log, then the frame window with its menu. The steps lean on one another, since the command line
 * decides which settings file is named and the log's settings are read after that. InitInstance
 * returns FALSE when a step it checks fails, and otherwise leaves the rest of start-up to a
 * message posted to the frame.
 */
#include "terminals/portalkv2/portalklaunch/PortalkLaunchApp.h"

#include "platform/mfc/Resources.h"
#include "platform/os/NumberFormat.h"
#include "platform/utility/Help.h"
#include "processing/launchers/folders/Folders.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/portalklaunch/ChildView.h"
#include "terminals/portalkv2/portalklaunch/MainFrame.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace portalkLaunch {

namespace {
constexpr UINT IDR_MAINFRAME = 128;
constexpr unsigned kApplicationRow = 0;
}  // namespace

void RegisterPortalkLaunchResources() {
  tw::mfc::AddStringResource(IDR_MAINFRAME, kLaunchProgramName);
  // An icon already registered under this number is kept.
  if (!tw::mfc::FindIconResource(IDR_MAINFRAME)) tw::mfc::AddIconResource(IDR_MAINFRAME, kLaunchProgramName, 32);
  RegisterLaunchPicture();
}

CPortalkLaunchApp::CPortalkLaunchApp() : CPortalkShellApp(kLaunchProgramName) {}

std::string CPortalkLaunchApp::GetIniTitle() const {
  return m_commandLine.m_bIniFileTitleValid ? m_commandLine.m_strIniFileTitle.str() : std::string("PortalkV2");
}

// Null before InitInstance has set m_pMainWnd, or when that window is of another class.
CMainFrame* CPortalkLaunchApp::GetLaunchFrame() const { return dynamic_cast<CMainFrame*>(m_pMainWnd); }

BOOL CPortalkLaunchApp::InitInstance() {
  RegisterPortalkLaunchResources();
  if (!CheckSomebodyAtTheScreen()) return FALSE;
  TWTerminal::SetApplication(kApplicationRow);
  SetRegistryKey("Local AppWizard-Generated Applications");
  TWTerminal::SetApplication(kApplicationRow);
  ParseCommandLine(m_commandLine);
  TWTerminal::CTerminalCommandLineInfo::SetGlobalInstance(&m_commandLine);
  // "/inifile=Field" gives "Field.ini"; a title that was refused gives "PortalkV2.ini".
  const std::string iniFile = GetIniTitle() + ".ini";
  TWUtility::CheckOldIniPath(iniFile.c_str());
  TWTerminal::SetIniFileName(iniFile.c_str());
  FindProgramFolder();
  TWUtility::CHelp::InitializeHtmlHelpPath("PortalkV2.chm");
  ReadDiagnosticsSettings();
  StartDiagnosticsLog();
  if (!m_commandLine.m_bIniFileTitleValid)
    TWUtility::CDiagnostics::Log(
        tw::os::CrtFormat("Invalid title for .ini file specified on the command line - %s.  Defaulting to PortalkV2.ini.",
                          m_commandLine.m_strIniFileTitle.GetString())
            .c_str(),
        TWUtility::CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);

  auto* frame = new CMainFrame;
  if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
    if (!frame->m_hWnd) delete frame;
    return FALSE;
  }
  m_pMainWnd = frame;
  m_hSmallIcon = LoadIcon(IDR_MAINFRAME);
  frame->SetIcon(m_hSmallIcon, FALSE);
  if (!frame->InstallMenu()) return FALSE;
  frame->ShowWindow(SW_SHOW);
  frame->UpdateWindow();
  // Posted, not sent: the frame handles it from the message loop, after InitInstance has returned.
  frame->PostMessage(WM_LAUNCH_STARTED, 0, 0);
  return TRUE;
}

}  // namespace portalkLaunch
