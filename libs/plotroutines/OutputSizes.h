#pragma once
// The sizes of a plot's printed or written output: units, the conversions
// between them, sizes in hundredths of a millimetre and the defaults taken
// from the screen. Both the plotting module and the plot displays use them.
#include "platform/os/Messages.h"

namespace TWPlot {

// Units of an entered size.
inline constexpr int kUnitsMillimetres = 0;
inline constexpr int kUnitsInches = 1;
inline constexpr int kUnitsPoints = 2;

inline double InchesToMillimetres(double inches) { return inches * 25.4; }
inline double PointsToMillimetres(double points) { return points * 25.4 / 72.0; }
// A size in the units in millimetres (printer's points of 1/72 inch); an
// unknown unit counts as millimetres.
double ToMillimetres(int units, double value);
// Width and height in the units, in hundredths of a millimetre: whole numbers,
// rounded half up (truncate(x * 100 + 0.5)).
void SizeToHiMetric(double width, double height, int units, double* cx, double* cy);

// The unit change of the displays' output pages: the value scaled by the
// millimetres per unit, 1, 25.4 and 0.3514598 (so one inch shows as 72.27
// points, while a size entered in points prints at 72 to the inch).
double ConvertOutputUnits(double value, int fromUnits, int toUnits);

// The device resolution of the window's context divided by its size in
// millimetres, horizontally and vertically (0 where the size is unknown).
void GetPixelsPerMillimetre(HWND window, double* horizontal, double* vertical);
// The window's client size in pixels, in hundredths of a millimetre (whole
// numbers, rounded half up).
void GetWindowSizeHiMetric(HWND window, double* cx, double* cy);

// Half the screen: in millimetres at the screen's pixels per millimetre, and
// in whole pixels (truncated).
double HalfScreenMillimetres(int screenPixels, double pixelsPerMillimetre);
int HalfScreenPixels(int screenPixels);
// Half the primary screen in millimetres at the desktop window's resolution,
// the default of entered print and metafile sizes.
void HalfScreenSize(double* width, double* height);

}  // namespace TWPlot
