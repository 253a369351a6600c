/*
 * Hands this program's name, version, year and resource numbers to the suite's shared splash
 * window and passes the show and hide calls on to it. The values are set again before each
 * display.
 */
#include "terminals/autofire/PortalkAF_Splash.h"

#include "castview/hub/splash/CastviewSplashScreen.h"
#include "platform/os/NumberFormat.h"
#include "terminals/autofire/PortalkAFResources.h"

namespace ptaf {

std::string CPortalkAF_Splash::VersionLine() {
  return tw::os::CrtFormat("PortalkAF2 version %s", kProgramVersion) +
         tw::os::CrtFormat(" - Copyright (c) %d Tarnwell", kAboutYear);
}

void CPortalkAF_Splash::DisplaySplashScreen() {
  CV2004::SplashScreenValues values;
  values.programName = kProgramName;
  values.version = kProgramVersion;
  values.year = kAboutYear;
  values.dialogTemplate = IDD_SPLASH;
  values.bitmap = IDB_SPLASH;
  values.icon = IDR_MAINFRAME;
  values.text = VersionLine();
  CV2004::CCastviewSplashScreen::SetProgramValues(values);
  CV2004::CCastviewSplashScreen::DisplaySplashScreen();
}

void CPortalkAF_Splash::HideSplashScreen() { CV2004::CCastviewSplashScreen::HideSplashScreen(); }

// Asks the shared window, so no state is kept here.
bool CPortalkAF_Splash::IsShown() { return CV2004::CCastviewSplashScreen::Current() != nullptr; }

}  // namespace ptaf
