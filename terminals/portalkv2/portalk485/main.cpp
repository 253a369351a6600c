// Portalk485: the terminal of an RS-485 line of instruments, each with its
// ID: finds the instrument's rate and ID, sends it commands, sets its clock,
// and uploads and converts its memory.
#include "platform/screen/ScreenRenderer.h"
#include "terminals/portalkv2/portalk485/Portalk485App.h"
#include "tools/utilities/usage/HelpRequest.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv,
                                   "usage: Portalk485 [/inifile=title] [/ConnectAtStartup=0|1]\n"
                                   "                  [/Xmx... /Xms... /Duser.timezone=...] [/cal] [/loop] [/debug]\n"
                                   "  The RS-485 terminal of the instruments: find an instrument's rate and ID\n"
                                   "  (or use a fixed ID), send it commands, capture, set its clock, upload and\n"
                                   "  convert.\n"
                                   "  /inifile=title        the settings file title.ini (default PortalkV2.ini)\n"
                                   "  /ConnectAtStartup=0   only open the stored port at start-up\n"
                                   "  The serial port COMn is the device TW_COMn names, else /dev/ttyS<n-1>.\n"
                                   "  Switches begin with / or -, their names in any letter case.\n")) {
    return 0;
  }
  const tw::screen::ScreenScope screen;  // the windows on the screen when there is one
  PT485::CPortalk485App app;
  return tw::mfc::RunApplication(app, argc, argv);
}
