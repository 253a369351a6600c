// PortalkAF: the classic terminal of the auto-fire module, the TWL 96 and the
// TWL 67plus V2, with the CTD an auto-fire unit carries.
#include "classic/portalkaf/main/PortalkAFApp.h"
#include "platform/screen/ScreenRenderer.h"
#include "tools/utilities/usage/HelpRequest.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv,
                                   "usage: PortalkAF\n"
                                   "  The classic terminal of the auto-fire module and the TWL 96 water sampler,\n"
                                   "  with the CTD they carry or alone, and of the TWL 67plus V2: connects to the\n"
                                   "  module or its CTD, shows their replies and captures them. Settings are kept\n"
                                   "  in PortalkAF.ini in the Windows folder.\n")) {
    return 0;
  }
  const tw::screen::ScreenScope screen;  // the windows on the screen when there is one
  portalkaf::CPortalkAFApp app;
  return tw::mfc::RunApplication(app, argc, argv);
}
