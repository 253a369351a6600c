/*
 * Runs the whole program inside InitInstance: it makes sure somebody can use the window, registers
 * the resources, shows the splash screen and then runs the sheet modally. Registration has to come
 * first, since the splash picture and the page templates are looked up by number. Both ways out
 * return FALSE, which keeps the framework from starting a message loop of its own.
 */
#include "tools/seawater/reckonaii/ReckonaIII_App.h"

#include <cstdio>

#include "castview/hub/splash/CastviewSplashScreen.h"
#include "platform/mfc/Renderer.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "platform/utility/Help.h"
#include "tools/seawater/reckonaii/Calculate.h"
#include "tools/seawater/reckonaii/ReckonaPropertySheet.h"
#include "tools/seawater/reckonaii/ReckonaResource.h"

// Left empty on purpose of effect: the base class would otherwise act on standard switches and
// file names.
void CReckonaCmdLineInfo::ParseParam(const char*, BOOL, BOOL) {}

CReckonaIII_App::CReckonaIII_App() : CWinApp("ReckonaII"), m_strProgramFolder(tw::os::ProgramFolder()) {}

BOOL CReckonaIII_App::InitInstance() {
  // The calculator is all input; without a screen (or a test) to take it
  // on, the program says so and ends instead of waiting for nobody.
  if (!tw::mfc::CurrentRenderer().HasUser()) {
    std::fprintf(stderr, "ReckonaII: there is no screen to show the calculator on.\n");
    // The normal end returns FALSE too, so only the exit code tells a caller that the start
    // failed.
    m_nExitCode = 1;
    return FALSE;
  }
  Reckona::RegisterResources();
  if (!m_strProgramFolder.empty())
    TWUtility::CHelp::InitializeHtmlHelpPath(tw::os::JoinPath(m_strProgramFolder, "TWLZezuDozuessing.chm").c_str());

  CV2004::SplashScreenValues splash;
  splash.programName = kProgramName;
  splash.version = kProgramVersion;
  splash.year = 2013;
  splash.dialogTemplate = Reckona::IDD_SPLASH;
  splash.bitmap = Reckona::IDB_SPLASH;
  splash.icon = Reckona::IDR_MAINFRAME;
  CV2004::CCastviewSplashScreen::SetProgramValues(splash);
  CV2004::CCastviewSplashScreen::DisplaySplashScreen();
  if (m_nSplashMilliseconds) ::Sleep(m_nSplashMilliseconds);
  CV2004::CCastviewSplashScreen::HideSplashScreen();

  ParseCommandLine(m_cmdInfo);
  {
    CReckonaPropertySheet sheet;
    m_pMainWnd = &sheet;
    sheet.DoModal();
    // Cleared before the sheet is destroyed at the end of the block, so the application holds no
    // pointer to a dead window.
    m_pMainWnd = nullptr;
  }
  CCalculate::DeleteInstance();
  // The program ends with the sheet.
  return FALSE;
}

namespace Reckona {

std::string ProgramFolder() {
  // Null both without an application object and with one of another class.
  auto* app = dynamic_cast<CReckonaIII_App*>(AfxGetApp());
  return app ? app->m_strProgramFolder : tw::os::ProgramFolder();
}

}  // namespace Reckona
