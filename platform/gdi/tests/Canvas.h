#pragma once
// A white bitmap selected into a memory device context, and readers of its
// pixels, for the tests that check what was drawn.
#include <string>

#include "platform/gdi/DC.h"
#include "platform/gdi/QtBridge.h"

namespace tw::gdi::testing {

class Canvas {
 public:
  Canvas(int width, int height) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
  }
  COLORREF At(int x, int y) const { return FromQRgb(bitmap.Data()->image.pixel(x, y)); }
  bool White(int x, int y) const { return At(x, y) == RGB(255, 255, 255); }
  // The smallest rectangle holding every pixel that is not white (empty when none).
  RECT Ink() const {
    const QImage& image = bitmap.Data()->image;
    RECT r{image.width(), image.height(), 0, 0};
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (!White(x, y)) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    if (r.right == 0) return RECT{0, 0, 0, 0};
    return r;
  }
  int Count(COLORREF color) const {
    const QImage& image = bitmap.Data()->image;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (At(x, y) == color) ++n;
    return n;
  }

  CDC dc;
  CBitmap bitmap;
};

inline std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

}  // namespace tw::gdi::testing
