#pragma once
// PortalkUSB ends the terminals it started with a stop signal (SIGTERM, and
// SIGINT or SIGHUP from a terminal): the program takes it as WM_CLOSE to its
// main window, so the device's threads are joined and the device let go as
// when the window is closed by hand. A signal that comes before the main
// window is made ends the program at once (nothing is open yet).
#include "platform/os/Messages.h"

namespace portalkUSB {

// Blocks the stop signals in this thread (and every thread started from it
// later) and starts the thread that waits for them. Call first in main.
void WatchStopSignals();
// The window a stop signal closes.
void SetStopSignalWindow(HWND window);

}  // namespace portalkUSB
