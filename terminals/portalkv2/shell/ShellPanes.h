#pragma once
// The two windows every terminal program puts into the shell's child frames,
// as the shell sees them: the instrument controller (the terminal window
// side) and the command view (the send-commands side). Each program supplies
// its own classes; the shell creates, lays out, routes to and cleans up
// nothing but what these interfaces offer.
#include "platform/mfc/Afx.h"

namespace TWTerminal {
class CAlgorithm;
}

namespace PT95 {

class IShellController {
 public:
  virtual ~IShellController() = default;
  // The controller's window, which the serial-port frame creates and holds.
  virtual CWnd& GetControllerWindow() = 0;
  // The terminal library's controller base, for the conversions' reports;
  // null for a controller that is no such window.
  virtual TWTerminal::CAlgorithm* GetTerminalAlgorithm() = 0;
  // Capture: starts one, or ends the one that runs.
  virtual void OnCapture() = 0;
  virtual void OnAbort() = 0;
  // Sets the instrument's clock (0 local time, 1 UTC) once the user agreed.
  virtual int SetDateTime(int utc) = 0;
  // When the program closes: stops the threads and closes the port.
  virtual void Cleanup() = 0;
};

class IShellCommandView {
 public:
  virtual ~IShellCommandView() = default;
  // The view's window, which the send-commands frame creates and holds.
  virtual CWnd& GetViewWindow() = 0;
  // The width the send-commands frame is laid out for.
  virtual int GetViewWidth() const = 0;
  // The main frame hands the controller over once both frames exist.
  virtual void SetController(IShellController* controller) = 0;
  virtual void CleanupView() = 0;
};

}  // namespace PT95
