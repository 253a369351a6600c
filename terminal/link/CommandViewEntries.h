#pragma once
// What the receive pipeline needs of the command view: its window, to which
// the end of an interactive command is posted (0x601), and its error line,
// which the errors-and-warnings parser fills from its own thread.
#include "platform/mfc/Afx.h"

namespace TWTerminal {

// wParam -1, lParam -1: enable the command view's controls.
inline constexpr UINT WM_COMMAND_VIEW_CONTROLS = 0x601;

class ICommandViewEntries {
 public:
  virtual ~ICommandViewEntries() = default;
  virtual HWND GetCommandViewWindow() const = 0;
  virtual void DisplayErrorMessage(const CString& text) = 0;
};

}  // namespace TWTerminal
