// PortalkIM: the terminal that reaches moored instruments through a local
// inductive modem (a SIM or an IMM) on a serial port.
#include "platform/screen/ScreenRenderer.h"
#include "terminals/portalkv2/portalkim/PortalkIMApp.h"
#include "tools/utilities/usage/HelpRequest.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv,
                                   "usage: PortalkIM [/inifile=title] [/ConnectAtStartup=0|1] [/DeviceType=type]\n"
                                   "                 [/Version=text] [/FirmwareVersion=text] [/debug]\n"
                                   "  The inductive-modem terminal: connect through a SIM or an IMM to the remote\n"
                                   "  modem and the instrument behind it, send commands, capture.\n"
                                   "  /inifile=title        the settings file title.ini (default PortalkV2.ini)\n"
                                   "  /ConnectAtStartup=0   only open the stored port at start-up\n"
                                   "  The serial port COMn is the device TW_COMn names, else /dev/ttyS<n-1>.\n"
                                   "  Switches begin with / or -, their names in any letter case.\n")) {
    return 0;
  }
  const tw::screen::ScreenScope screen;  // the windows on the screen when there is one
  pt66im::COBPlusV2_IM_App app;
  return tw::mfc::RunApplication(app, argc, argv);
}
