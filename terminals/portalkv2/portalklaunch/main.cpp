// PortalkLaunch: the entry program of the PortalkV2 terminals, which starts
// the terminal of the instrument chosen from its menu.
#include "platform/screen/ScreenRenderer.h"
#include "terminals/portalkv2/portalklaunch/PortalkLaunchApp.h"
#include "tools/utilities/usage/HelpRequest.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv,
                                   "usage: PortalkLaunch [/inifile=<title>] [/TWL97C++] [/Xmx<size>] [/Xms<size>]\n"
                                   "                     [/Duser.timezone=<zone>] [/cal] [/loop] [/debug]\n"
                                   "  The launcher of the PortalkV2 terminals: its Instruments menu starts the\n"
                                   "  terminal of the chosen instrument from this program's folder. /inifile=\n"
                                   "  names the settings file (<title>.ini) it and the terminals use; /TWL97C++\n"
                                   "  makes the TWL 97 item start PortalkUSB.\n")) {
    return 0;
  }
  const tw::screen::ScreenScope screen;  // the windows on the screen when there is one
  portalkLaunch::CPortalkLaunchApp app;
  return tw::mfc::RunApplication(app, argc, argv);
}
