#pragma once
// The capture of every byte any USB reader of the program receives, to a file
// the user chose. Writing (on the readers' threads) and ending (on the window's
// thread) go through one lock, so no byte goes to a closed file; the bytes
// are written as they came (the file is binary, no line end is changed).
#include "platform/os/Messages.h"

namespace usbDevices {

// Opens the file anew for writing and turns capture on; FALSE (logged with
// the error) when it cannot be opened.
BOOL BeginCapture(const char* path);
// A received byte; a write that fails ends the capture (the file is flushed
// and closed, the failure logged and WM_CAPTURE_FAILED posted to the window
// set here).
void CaptureByte(char byte);
void SetCaptureFailureWindow(HWND window);
// Turns capture off, flushing and closing the file.
void EndCapture();
bool IsCapturing();

}  // namespace usbDevices
