// PortalkUSB: the USB device manager, which finds the maker's USB
// instruments, shows and changes their set-up, uploads their memory, and
// starts the terminal or the TWL 97 logger software for one of them.
#include "platform/screen/ScreenRenderer.h"
#include "terminals/usbdevices/UsbDevicesApp.h"
#include "tools/utilities/usage/HelpRequest.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv,
                                   "usage: PortalkUSB [/DeviceType=TWL97|TWL83plus|TWL83plusIM] [/InternalTWL] [/ECTest]\n"
                                   "  The USB device manager: lists the instruments of the device type that are\n"
                                   "  plugged in (TW_USB_ROOT names a folder of fake devices laid out as sysfs),\n"
                                   "  shows and changes their set-up, uploads their memory and starts their\n"
                                   "  terminal. /InternalTWL shows Execute and Options, /ECTest the E. C. Test.\n"
                                   "  Switches begin with / or -, their names in any letter case.\n")) {
    return 0;
  }
  const tw::screen::ScreenScope screen;  // the windows on the screen when there is one
  usbDevices::CUsbDevicesApp app;
  return tw::mfc::RunApplication(app, argc, argv);
}
