// PortalkUSB_Terminal: the terminal of one USB instrument, started by
// PortalkUSB with the device's symbolic link.
#include "platform/screen/ScreenRenderer.h"
#include "terminals/portalkv2/portalkusb_terminal/PortalkUSB_App.h"
#include "terminals/portalkv2/portalkusb_terminal/StopSignals.h"
#include "tools/utilities/usage/HelpRequest.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv,
                                   "usage: PortalkUSB_Terminal /SymbolicLink=<device path> [/DeviceType=<type>]\n"
                                   "                           [/SerialNumber=<n>] [/FirmwareVersion=<version>]\n"
                                   "  The terminal of one USB instrument, as PortalkUSB starts it: the device\n"
                                   "  is opened by its interface path (TW_USB_ROOT names a folder of fake\n"
                                   "  devices laid out as sysfs); the device type chooses its command set.\n"
                                   "  Switches begin with / or -, their names in any letter case.\n")) {
    return 0;
  }
  // Before any thread starts: a stop signal closes the main window.
  portalkUSB::WatchStopSignals();
  const tw::screen::ScreenScope screen;  // the windows on the screen when there is one
  portalkUSB::CPortalkUSB_App app;
  return tw::mfc::RunApplication(app, argc, argv);
}
