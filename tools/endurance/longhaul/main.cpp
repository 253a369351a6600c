// LonghaulEstimator [/485Minnows] [/TWLInternalTest]
#include "platform/screen/ScreenRenderer.h"
#include "tools/endurance/longhaul/LonghaulWizardApp.h"

int main(int argc, char** argv) {
  const tw::screen::ScreenScope screen;  // the wizard on the screen when there is one
  CLonghaulWizardApp app;
  return tw::mfc::RunApplication(app, argc, argv);
}
