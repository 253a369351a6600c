// StepdeckLaunch [setup.psu | configuration.con]
#include "platform/screen/ScreenRenderer.h"
#include "processing/launchers/stepdecklaunch/LaunchApp.h"
#include "tools/utilities/usage/HelpRequest.h"

// A usage request ends the program here with 0, before a screen is set up or an application object
// exists. Otherwise the exit code is whatever RunApplication returns for the launcher.
int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv,
                                   "usage: StepdeckLaunch [setup.psu | configuration.con]\n"
                                   "  Opens the launcher of the processing modules. With a binary setup file (.psu)\n"
                                   "  the module it belongs to opens with it; with an instrument configuration (.con)\n"
                                   "  that configuration's dialog opens. The modules must be registered\n"
                                   "  (twregsvr <module library>).\n")) {
    return 0;
  }
  // Declared before app, so it is destroyed after it and covers the whole life of the launcher.
  const tw::screen::ScreenScope screen;  // the launcher on the screen when there is one
  CStepdeckLaunchApp app;
  return tw::mfc::RunApplication(app, argc, argv);
}
