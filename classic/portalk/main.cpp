// Portalk: the classic terminal for one serial instrument at a time.
#include "classic/portalk/main/PortalkApp.h"
#include "platform/screen/ScreenRenderer.h"
#include "tools/utilities/usage/HelpRequest.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv,
                                   "usage: Portalk [-r<upload file name>]\n"
                                   "  The classic terminal: connects to one serial instrument, shows its replies,\n"
                                   "  gives its commands, uploads its memory and converts uploads. With -r the\n"
                                   "  uploads go to the file named (the part before the first \".\" its base name)\n"
                                   "  without asking. Settings are kept in Portalk.ini in the Windows folder.\n")) {
    return 0;
  }
  const tw::screen::ScreenScope screen;  // the windows on the screen when there is one
  portalk::CPortalkApp app;
  return tw::mfc::RunApplication(app, argc, argv);
}
