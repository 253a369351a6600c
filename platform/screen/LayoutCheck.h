#pragma once
// What a person would see wrong in a window as the screen renderer draws it:
// a control whose text (or a choice of its list, or a tab) does not fit it
// in the font it is drawn with, a control that lies partly outside the
// window it belongs to, and controls that cover one another or a group
// box's caption. Windows that tests open are checked with it, and rendered
// to PNG on the way so that a person can look at them.
#include <string>
#include <vector>

#include "platform/mfc/WinDef.h"

namespace tw::screen {

// The faults of the visible controls of `hwnd` (hidden pages and controls
// do not count), one line each naming the control by identifier and text.
// Renders the window offscreen, with its menu bar; to `png` when not empty.
std::vector<std::string> FindLayoutFaults(HWND hwnd, const std::string& png = {});

}  // namespace tw::screen
