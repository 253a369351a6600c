// PortalkAF2: the terminal of the water samplers that close their bottles by
// themselves (the auto-fire module, the Sipper, the Holdfast) and of the CTD
// behind them.
#include "platform/screen/ScreenRenderer.h"
#include "terminals/autofire/PortalkAFApp.h"
#include "tools/utilities/usage/HelpRequest.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv,
                                   "usage: PortalkAF2 [/TWLInternalTest]\n"
                                   "  The terminal of the auto-fire module, the Sipper and the Holdfast and of the\n"
                                   "  CTD behind them: connect, send commands, capture, keep the deployment settings\n"
                                   "  in program setup files (.psa). Settings are kept in PortalkAF.ini in\n"
                                   "  Tarnwell/IniFiles of the local application data.\n"
                                   "  The serial port COMn is the device TW_COMn names, else /dev/ttyS<n-1>.\n")) {
    return 0;
  }
  const tw::screen::ScreenScope screen;  // the windows on the screen when there is one
  ptaf::CPortalkAFApp app;
  return tw::mfc::RunApplication(app, argc, argv);
}
