// StepdeckLaunch [setup.psu | configuration.con]
#include "processing/launchers/stepdecklaunch/LaunchApp.h"

int main(int argc, char** argv) {
  CStepdeckLaunchApp app;
  return tw::mfc::RunApplication(app, argc, argv);
}
