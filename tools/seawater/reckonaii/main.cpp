// ReckonaII: the seawater calculator "Reckona III".
#include "platform/screen/ScreenRenderer.h"
#include "tools/seawater/reckonaii/ReckonaIII_App.h"

int main(int argc, char** argv) {
  const tw::screen::ScreenScope screen;  // the sheet on the screen when there is one
  CReckonaIII_App app;
  return tw::mfc::RunApplication(app, argc, argv);
}
