// StepdeckLaunch [setup.psu | configuration.con]
#include "platform/screen/ScreenRenderer.h"
#include "processing/launchers/stepdecklaunch/LaunchApp.h"

int main(int argc, char** argv) {
  const tw::screen::ScreenScope screen;  // the launcher on the screen when there is one
  CStepdeckLaunchApp app;
  return tw::mfc::RunApplication(app, argc, argv);
}
