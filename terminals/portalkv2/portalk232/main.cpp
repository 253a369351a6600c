// Portalk232: the RS-232 terminal that wakes an instrument, finds the rate it
// was left at, sends it commands and uploads and converts its memory.
#include "platform/screen/ScreenRenderer.h"
#include "terminals/portalkv2/portalk232/Portalk95App.h"
#include "tools/utilities/usage/HelpRequest.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv,
                                   "usage: Portalk232 [/inifile=title] [/ConnectAtStartup=0|1] [/DeviceType=type]\n"
                                   "                  [/ProofOfConcept] [/Xmx... /Xms... /Duser.timezone=...]\n"
                                   "                  [/cal] [/loop] [/debug]\n"
                                   "  The RS-232 terminal of the instruments: connect, send commands, capture,\n"
                                   "  upload and convert.\n"
                                   "  /inifile=title        the settings file title.ini (default PortalkV2.ini)\n"
                                   "  /ConnectAtStartup=0   only open the stored port at start-up\n"
                                   "  /DeviceType=TWL95     also TWL72plus or TWL83plus: the instrument's family\n"
                                   "  /ProofOfConcept       open the upload options without an instrument\n"
                                   "  The serial port COMn is the device TW_COMn names, else /dev/ttyS<n-1>.\n"
                                   "  Switches begin with / or -, their names in any letter case.\n")) {
    return 0;
  }
  const tw::screen::ScreenScope screen;  // the windows on the screen when there is one
  PT95::CPortalk95App app;
  return tw::mfc::RunApplication(app, argc, argv);
}
