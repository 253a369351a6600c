#pragma once
// What the serial link hands its received characters to and tells of the
// port: a terminal program's controller. The terminals whose controllers are
// TW_Terminal's CAlgorithm get it through that base; a controller of another
// kind (the auto-fire terminal's) implements it itself.
#include <span>

#include "platform/os/Win.h"

namespace TWTerminal {

class CLinkReceiver {
 public:
  virtual ~CLinkReceiver() = default;
  // The characters the reader took from the port at once, on the reader thread.
  virtual void OnRxChars(std::span<const char> chars) = 0;
  // The window that hears that the port was opened or closed, and why it
  // could not be opened; null while there is none.
  virtual HWND GetLinkWindow() const = 0;
};

}  // namespace TWTerminal
