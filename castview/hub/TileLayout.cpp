#include "castview/hub/TileLayout.h"

#include <algorithm>
#include <cmath>

namespace CV2004 {

namespace {

// The tiles along the direction that is filled first (`lines` of at most
// `perLine` windows); `across` is the size shared along a line, `along` the
// size of a line.
struct SGrid {
  int lines;
  int perLine;
};

// The first count is ceil(sqrt n); the second floor(sqrt n) when that many
// lines still hold every window, else ceil(sqrt n) too.
SGrid GridFor(int count) {
  const int low = static_cast<int>(std::floor(std::sqrt(static_cast<double>(count))));
  const int high = low * low == count ? low : low + 1;
  return {high, low * high >= count ? low : high};
}

}  // namespace

std::vector<RECT> HorizontalTiles(int count, const RECT& area, int statusHeight) {
  std::vector<RECT> tiles;
  if (count <= 0) return tiles;
  const SGrid grid = GridFor(count);  // rows, columns
  const int width = area.right - area.left;
  const int rowHeight = std::max(0, (area.bottom - area.top - statusHeight) / grid.lines);
  const int top = area.top + statusHeight;
  for (int row = 0, placed = 0; row < grid.lines && placed < count; ++row) {
    const int left = count - placed;
    const int inRow = row == grid.lines - 1 && left < grid.perLine ? left : std::min(grid.perLine, left);
    const int columnWidth = width / (inRow < grid.perLine ? inRow : grid.perLine);
    for (int column = 0; column < inRow; ++column, ++placed) {
      const LONG x = area.left + column * columnWidth, y = top + row * rowHeight;
      tiles.push_back(RECT{x, y, x + columnWidth, y + rowHeight});
    }
  }
  return tiles;
}

std::vector<RECT> VerticalTiles(int count, const RECT& area, int statusHeight) {
  std::vector<RECT> tiles;
  if (count <= 0) return tiles;
  const SGrid grid = GridFor(count);  // columns, rows
  const int columnWidth = (area.right - area.left) / grid.lines;
  const int height = std::max(0, area.bottom - area.top - statusHeight);
  const int top = area.top + statusHeight;
  for (int column = 0, placed = 0; column < grid.lines && placed < count; ++column) {
    const int left = count - placed;
    const int inColumn = std::min(grid.perLine, left);
    const int rowHeight = height / (inColumn < grid.perLine ? inColumn : grid.perLine);
    for (int row = 0; row < inColumn; ++row, ++placed) {
      const LONG x = area.left + column * columnWidth, y = top + row * rowHeight;
      tiles.push_back(RECT{x, y, x + columnWidth, y + rowHeight});
    }
  }
  return tiles;
}

std::vector<POINT> CascadeCorners(int count, const RECT& area, int statusHeight, int stepX, int stepY) {
  std::vector<POINT> corners;
  for (int i = 0; i < count; ++i) corners.push_back(POINT{area.left + i * stepX, area.top + statusHeight + i * stepY});
  return corners;
}

}  // namespace CV2004
