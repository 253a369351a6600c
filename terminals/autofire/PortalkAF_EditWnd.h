#pragma once
// PortalkAF2's terminal window: the terminal library's edit window (one
// window procedure for all terminals) with the auto-fire terminal's options:
// a text limit of 28000 characters (trimmed past 24500 to about 12250, the
// newest at the end), text selected by dragging the mouse with the next
// received character still going to the end, 2030 selecting the whole text
// and the right button ignored. Received characters come as 2025, typed ones
// go to the controller as 2026; nothing edits the text. The controller
// attaches a CPortalkAF_EditWnd to it to give it the focus.
#include "platform/mfc/Afx.h"
#include "terminal/link/PortalkEdit.h"
#include "terminals/autofire/Messages.h"

namespace ptaf {

inline constexpr int kTerminalTextLimit = 28000;
inline constexpr const char* kTerminalWindowTitle = "Terminal Window for PortalkAF2";

static_assert(TWTerminal::WM_PORTALK_EDIT_SHOW_CHAR == WM_PTAF_SHOW_CHAR);
static_assert(TWTerminal::WM_PORTALK_EDIT_TYPED_CHAR == WM_PTAF_TYPED_CHAR);
static_assert(TWTerminal::WM_PORTALK_EDIT_SELECT_ALL == WM_PTAF_SELECT_ALL);

// The terminal window as a child of `controller` at (0, 0) with the given
// size, no horizontal scroll bar and no echo; typed characters go to the
// controller's window. Null when it cannot be made.
HWND CreateTerminalEditControl(CWnd* controller, int width, int height);

class CPortalkAF_EditWnd : public CWnd {
 public:
  CPortalkAF_EditWnd() = default;
  ~CPortalkAF_EditWnd() override;

 protected:
  // Only for a window it was made to own: the controller attaches it to the
  // edit window, and detaches and deletes it itself.
  void PostNcDestroy() override;
};

}  // namespace ptaf
