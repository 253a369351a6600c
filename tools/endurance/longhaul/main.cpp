// LonghaulEstimator [/485Minnows] [/TWLInternalTest]
#include "platform/screen/ScreenRenderer.h"
#include "tools/utilities/usage/HelpRequest.h"
#include "tools/endurance/longhaul/LonghaulWizardApp.h"

// Help is answered first, so asking for usage starts neither screen nor wizard. The screen scope
// is declared before the application object and is therefore destroyed after it. The exit code is
// the one RunApplication returns.
int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv,
                                   "usage: LonghaulEstimator [/485Minnows] [/TWLInternalTest]\n  The wizard that estimates how long a moored instrument's batteries and memory last.\n  /485Minnows lets TWL 81 Minnows be chosen on an RS-485 link; /TWLInternalTest\n  offers saving the estimate as a test script.\n")) {
    return 0;
  }
  const tw::screen::ScreenScope screen;  // the wizard on the screen when there is one
  CLonghaulWizardApp app;
  return tw::mfc::RunApplication(app, argc, argv);
}
