/*
 * Brings the program up in one fixed sequence: resources, command line, splash, ports, setup
 * manager, then the main frame. Each step that can fail ends start-up by returning FALSE, and from
 * the splash onwards it hides the splash first. The two menu commands handled here are disabled
 * while the frame's controller is busy.
 */
#include "terminals/autofire/PortalkAFApp.h"

#include <cstdio>

#include "platform/builddlg/StandardDialogs.h"
#include "platform/mfc/Renderer.h"
#include "platform/os/Clock.h"
#include "platform/utility/Help.h"
#include "processing/launchers/folders/Folders.h"
#include "terminals/autofire/MainFrame.h"
#include "terminals/autofire/PortalkAFResources.h"
#include "terminals/autofire/PortalkAF_Splash.h"
#include "terminals/autofire/ProgramSetupManager.h"
#include "terminals/autofire/ProgramState.h"

namespace ptaf {

namespace {
// The splash stays up at least this long.
constexpr DWORD kSplashMs = 2000;
}  // namespace

BEGIN_MESSAGE_MAP(CPortalkAFApp, CWinApp)
  ON_COMMAND(ID_APP_ABOUT_PTAF, &CPortalkAFApp::OnAppAbout)
  ON_UPDATE_COMMAND_UI(ID_APP_ABOUT_PTAF, &CPortalkAFApp::OnUpdateIdle)
  ON_COMMAND(ID_ERROR_LOG, &CPortalkAFApp::OnErrorLog)
  ON_UPDATE_COMMAND_UI(ID_ERROR_LOG, &CPortalkAFApp::OnUpdateIdle)
END_MESSAGE_MAP()

CPortalkAFApp::CPortalkAFApp() : CWinApp(kProgramName) {}

BOOL CPortalkAFApp::InitInstance() {
  // Comes first because the splash and the frame below refer to these resources by number.
  RegisterPortalkAFResources();
  // Nobody to answer the first-run dialog or to work the terminal.
  if (!tw::mfc::CurrentRenderer().HasUser()) {
    std::fprintf(stderr, "%s: there is nobody at the screen to work the terminal; it needs a screen.\n", kProgramName);
    m_nExitCode = 1;
    return FALSE;
  }
  TWUtility::CheckOldIniPath("PortalkAF.ini");
  TWUtility::CheckOldIniPath("TW_ConfigCTD.ini");
  SetRegistryKey("Local AppWizard-Generated Applications");
  // Starts from fresh options, which ParseCommandLine then fills; the test mode on the next line
  // depends on them.
  m_CmdLineInfo = CCmdLineInfo();
  ParseCommandLine(m_CmdLineInfo);
  SetInternalTestMode(m_CmdLineInfo.m_bInternalTestMode != 0);
  CPortalkAF_Splash::DisplaySplashScreen();
  TWUtility::CHelp::InitializeHtmlHelpPath(kHelpFile, nullptr);
  ScanComPorts();
  CProgramSetupManager::Reset();
  // Runs before the frame exists, so a failure has only the splash to take down.
  if (!CProgramSetupManager::Initialize()) {
    CPortalkAF_Splash::HideSplashScreen();
    return FALSE;
  }
  auto* frame = new CMainFrame;
  if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW, nullptr)) {
    // Deleted here only if no window was made: in MFC, a frame with a window deletes itself when
    // that window is destroyed.
    if (!frame->m_hWnd) delete frame;
    CPortalkAF_Splash::HideSplashScreen();
    return FALSE;
  }
  m_pMainWnd = frame;
  m_hIcon = LoadIcon(IDR_MAINFRAME);
  if (m_hIcon) frame->SetIcon(m_hIcon, FALSE);
  frame->CreateMainMenu();
  frame->UpdateTitle(CProgramSetupManager::CurrentSettings(), CProgramSetupManager::Modified());
  if (CSettings* settings = CProgramSetupManager::CurrentSettings()) frame->UpdateRecentSetupFiles(settings->m_SetupFilePath);
  frame->ShowWindow(SW_HIDE);
  frame->UpdateWindow();
  // Blocks start-up before the message loop begins, with the frame still hidden, so the splash has
  // its two seconds.
  Sleep(kSplashMs);
  return TRUE;
}

void CPortalkAFApp::WinHelp(DWORD_PTR data, UINT command) { TWUtility::CHelp::LaunchHtmlHelp(data, command); }

void CPortalkAFApp::OnAppAbout() {
  TWBuildDlg::CAboutDlg::DisplayAboutDialog(IDR_MAINFRAME, kProgramName, kProgramVersion, kAboutYear, m_pMainWnd);
}

void CPortalkAFApp::OnErrorLog() { CProgramSetupManager::OnErrorLog(); }

void CPortalkAFApp::OnUpdateIdle(CCmdUI* cmdUI) {
  const CMainFrame* frame = GetMainFrame();
  // A missing frame or controller counts as idle, so the commands stay enabled.
  cmdUI->Enable(!frame || !frame->GetController() || !frame->GetController()->IsBusy());
}

}  // namespace ptaf
