#pragma once
// What a window that paints its own text in rows (a character-cell terminal)
// says it has painted, so that the screen map can tell a test which lines a
// person can read there: each row by its line number (counted from the
// window's first line, so a newer line has a higher number) with its
// rectangle in the window's client coordinates and its text as drawn.
#include <string>
#include <vector>

#include "platform/mfc/WinDef.h"

namespace tw::mfc {

struct ShownLine {
  long long number = 0;
  RECT rect{0, 0, 0, 0};
  std::string text;
};

// The registered message a window answers with its lines: lParam points to a
// std::vector<ShownLine> to fill; the result is 1 when the window answered.
inline constexpr const char* kShownLinesMessage = "TwShownLines";

}  // namespace tw::mfc
