#pragma once
// Where the Window menu's arrangements put the display windows: rectangles
// in the hub's area (screen coordinates), below the status window when it
// is shown, in the order of the display window list.
#include <vector>

#include "platform/mfc/Afx.h"

namespace CV2004 {

// Rows of tiles filled left to right, top row first; the windows left for
// a short last row share its whole width.
std::vector<RECT> HorizontalTiles(int count, const RECT& area, int statusHeight);
// Columns of tiles filled top to bottom, left column first; the windows
// left for a short last column share its whole height.
std::vector<RECT> VerticalTiles(int count, const RECT& area, int statusHeight);
// The top left corners of cascaded windows: each `stepX` right of and
// `stepY` below the one before.
std::vector<POINT> CascadeCorners(int count, const RECT& area, int statusHeight, int stepX, int stepY);

}  // namespace CV2004
