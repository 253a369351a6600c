/*
 * Measures a line of text unturned, works out the bounding box of the turned text from its four
 * corners, and draws the text with a turned font so that it fills that box. Box and Draw both rest
 * on the private Measure, which keeps placement and drawing in step. Draw puts back the context
 * settings it changes.
 */
#include "platform/chartkit/LabelBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace chartkit {

LOGFONT DeviceFont(CDC& dc, int pointSize, int rotation) {
  LOGFONT font{};
  const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
  // A negative height asks for the character height without internal leading. There are 72 points
  // to an inch, so 12 points at 96 dots per inch give -16.
  font.lfHeight = -static_cast<LONG>(std::lround(pointSize * static_cast<double>(dpi) / 72.0));
  // GDI counts these angles in tenths of a degree.
  font.lfEscapement = rotation * 10;
  font.lfOrientation = rotation * 10;
  font.lfWeight = FW_NORMAL;
  std::strcpy(font.lfFaceName, "Arial");
  return font;
}

LabelBlock::Geometry LabelBlock::Measure(CDC& dc, LOGFONT& font) const {
  // The caller gets the unturned font back as well; Draw reuses it and changes only the angles.
  font = DeviceFont(dc, pointSize, 0);
  CFont unturned;
  unturned.CreateFontIndirect(&font);
  CFont* old = dc.SelectObject(&unturned);
  Geometry g{};
  g.text = dc.GetTextExtent(text.c_str(), static_cast<int>(text.size()));
  dc.SelectObject(old);
  const double a = rotation * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  // Device position of the text's own (u, v) turned counter-clockwise about its origin.
  const double corners[4][2] = {{0, 0}, {static_cast<double>(g.text.cx), 0}, {0, static_cast<double>(g.text.cy)},
                                {static_cast<double>(g.text.cx), static_cast<double>(g.text.cy)}};
  g.minX = g.minY = 1e300;
  g.maxX = g.maxY = -1e300;
  for (const auto& p : corners) {
    // Device y grows downwards, hence the minus sign in y for a counter-clockwise turn. A text of
    // 60 by 14 turned by 90 degrees spans x from 0 to 14 and y from -60 to 0.
    const double x = p[0] * c + p[1] * s;
    const double y = -p[0] * s + p[1] * c;
    g.minX = std::min(g.minX, x), g.maxX = std::max(g.maxX, x);
    g.minY = std::min(g.minY, y), g.maxY = std::max(g.maxY, y);
  }
  return g;
}

SIZE LabelBlock::Measure(CDC& dc) const {
  LOGFONT font;
  const Geometry g = Measure(dc, font);
  return SIZE{static_cast<LONG>(std::lround(g.maxX - g.minX)), static_cast<LONG>(std::lround(g.maxY - g.minY))};
}

RECT LabelBlock::Box(CDC& dc) const {
  const SIZE size = Measure(dc);
  auto start = [](LONG at, LONG extent, Justify j) {
    // Centring halves with integer division: an extent of 15 centred on 100 starts at 93.
    return j == Justify::Start ? at : j == Justify::Centre ? at - extent / 2 : at - extent;
  };
  const LONG left = start(anchor.x, size.cx, horizontal);
  const LONG top = start(anchor.y, size.cy, vertical);
  return RECT{left, top, left + size.cx, top + size.cy};
}

void LabelBlock::Draw(CDC& dc) const {
  if (text.empty()) return;
  LOGFONT font;
  const Geometry g = Measure(dc, font);
  const RECT box = Box(dc);
  font.lfEscapement = font.lfOrientation = rotation * 10;
  CFont turned;
  turned.CreateFontIndirect(&font);
  CFont* old = dc.SelectObject(&turned);
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc.SetTextColor(color);
  const UINT oldAlign = dc.SetTextAlign(TA_TOP | TA_LEFT);
  // TextOut wants the text's origin and not the box's corner, so the box's offset from the origin
  // is taken off. With a minY of -60 and a box top of 100, the origin lies at 160.
  dc.TextOut(static_cast<int>(std::lround(box.left - g.minX)), static_cast<int>(std::lround(box.top - g.minY)),
             text.c_str(), static_cast<int>(text.size()));
  dc.SetTextAlign(oldAlign);
  dc.SetTextColor(oldColor);
  dc.SetBkMode(oldMode);
  // The turned font must leave the context before it is destroyed at the end of the method.
  dc.SelectObject(old);
}

}  // namespace chartkit
