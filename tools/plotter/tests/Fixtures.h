#pragma once
// Recorder text exports and rendering helpers for the plotter's tests.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/gdi/DC.h"

namespace plot83test {

// A TWL 83 export: an optional header ending in "start sample number" and the
// line after it, then `count` samples one minute apart from 25 Jan 1998
// 08:00:00, temperature 10 + i / 10 (+ a swing), pressure 100 + i when `withPressure`.
inline std::string Export(int count, bool header, bool withPressure, bool swing = false) {
  std::string text;
  if (header) {
    text += "* TWL 83 V 1.1  SN 0831234\r\n* temperature SN = 5678\r\nstart sample number = 1\r\n";
    text += "99.0000, 9999.000, 01 Jan 1990, 00:00:00\r\n";
  }
  for (int i = 0; i < count; ++i) {
    char line[128];
    const double t = 10 + i / 10.0 + (swing ? 2 * std::sin(i / 5.0) : 0.0);
    const int minutes = i % 60, hours = 8 + i / 60;
    if (withPressure)
      std::snprintf(line, sizeof line, "%8.4f, %8.3f, 25 Jan 1998, %02d:%02d:00\r\n", t, 100.0 + i, hours, minutes);
    else
      std::snprintf(line, sizeof line, "%8.4f, 25 Jan 1998, %02d:%02d:00\r\n", t, hours, minutes);
    text += line;
  }
  return text;
}

// A white memory bitmap to draw on.
struct Canvas {
  Canvas(int w, int h) : width(w), height(h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
  }
  int Count(COLORREF c, const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (dc.GetPixel(x, y) == c) ++n;
    return n;
  }
  int width, height;
  CDC dc;
  CBitmap bitmap;
};

}  // namespace plot83test
