// ReckonaII: the seawater calculator "Reckona III".
#include "platform/screen/ScreenRenderer.h"
#include "tools/utilities/usage/HelpRequest.h"
#include "tools/seawater/reckonaii/ReckonaIII_App.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv,
                                   "usage: ReckonaII\n  The seawater calculator Reckona III: EOS-80 and TEOS-10 properties of seawater\n  from the values typed into its window. It takes no switches.\n")) {
    return 0;
  }
  const tw::screen::ScreenScope screen;  // the sheet on the screen when there is one
  CReckonaIII_App app;
  return tw::mfc::RunApplication(app, argc, argv);
}
