// CastviewRem: shows, on another computer, the converted data Castview
// publishes, in Castview's own display windows.
#include "castview/rem/program/RemoteApp.h"
#include "platform/screen/ScreenRenderer.h"
#include "tools/utilities/usage/HelpRequest.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv,
                                   "usage: CastviewRem [/InternalTest=setup.psa] [/QueueTest]\n"
                                   "  Remote display of the converted data a Castview publishes.\n"
                                   "  /InternalTest=file  open this program setup and try the automatic start\n"
                                   "  /QueueTest          never wait for the display queues\n"
                                   "  Options begin with / or -.\n")) {
    return 0;
  }
  const tw::screen::ScreenScope screen;  // the windows on the screen when there is one
  CVRem::CRemoteApp app;
  return tw::mfc::RunApplication(app, argc, argv);
}
