/*
 * Converts entered sizes to millimetres and on to whole hundredths of a millimetre, and derives
 * default sizes from the screen. Entered sizes pass through ToMillimetres and then HiMetric;
 * window and screen sizes are first divided by the pixels per millimetre read from a device
 * context. A resolution of 0 stands for an unknown one, and a millimetre size derived from it
 * becomes 0 instead of dividing by zero.
 */
#include "libs/plotroutines/OutputSizes.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/WinUser.h"

namespace TWPlot {

namespace {

// The cast drops the fraction, so the added 0.5 does the rounding: 50.004 mm gives 5000.9 and then
// 5000.
double HiMetric(double millimetres) {
  return static_cast<double>(static_cast<long long>(millimetres * 100.0 + 0.5));
}

}  // namespace

double ToMillimetres(int units, double value) {
  switch (units) {
    case kUnitsInches: return InchesToMillimetres(value);
    case kUnitsPoints: return PointsToMillimetres(value);
    default: return value;
  }
}

void SizeToHiMetric(double width, double height, int units, double* cx, double* cy) {
  *cx = HiMetric(ToMillimetres(units, width));
  *cy = HiMetric(ToMillimetres(units, height));
}

double ConvertOutputUnits(double value, int fromUnits, int toUnits) {
  // Equal units return the value untouched, since multiplying and dividing by the same factor
  // could change its last bits.
  if (fromUnits == toUnits) return value;
  auto millimetresPerUnit = [](int units) {
    switch (units) {
      case kUnitsInches: return 25.4;
      case kUnitsPoints: return 0.3514598;
      default: return 1.0;
    }
  };
  return value * millimetresPerUnit(fromUnits) / millimetresPerUnit(toUnits);
}

void GetPixelsPerMillimetre(HWND window, double* horizontal, double* vertical) {
  HDC dc = GetDC(window);
  // Held as doubles so that the divisions below keep their fraction: 1920 pixels over 508 mm give
  // about 3.78, not 3.
  const double widthMm = GetDeviceCaps(dc, HORZSIZE);
  const double heightMm = GetDeviceCaps(dc, VERTSIZE);
  *horizontal = widthMm > 0 ? GetDeviceCaps(dc, HORZRES) / widthMm : 0.0;
  *vertical = heightMm > 0 ? GetDeviceCaps(dc, VERTRES) / heightMm : 0.0;
  ReleaseDC(window, dc);
}

void GetWindowSizeHiMetric(HWND window, double* cx, double* cy) {
  RECT client = {};
  GetClientRect(window, &client);
  double horizontal = 0.0, vertical = 0.0;
  GetPixelsPerMillimetre(window, &horizontal, &vertical);
  *cx = horizontal > 0 ? HiMetric((client.right - client.left) / horizontal) : 0.0;
  *cy = vertical > 0 ? HiMetric((client.bottom - client.top) / vertical) : 0.0;
}

// 1920 pixels at 4 pixels per millimetre give 240 mm.
double HalfScreenMillimetres(int screenPixels, double pixelsPerMillimetre) {
  return pixelsPerMillimetre > 0 ? screenPixels * 0.5 / pixelsPerMillimetre : 0.0;
}

int HalfScreenPixels(int screenPixels) { return static_cast<int>(screenPixels * 0.5); }

void HalfScreenSize(double* width, double* height) {
  double horizontal = 0.0, vertical = 0.0;
  GetPixelsPerMillimetre(GetDesktopWindow(), &horizontal, &vertical);
  *width = HalfScreenMillimetres(GetSystemMetrics(SM_CXSCREEN), horizontal);
  *height = HalfScreenMillimetres(GetSystemMetrics(SM_CYSCREEN), vertical);
}

}  // namespace TWPlot
