#pragma once
// The output size helpers Chartix shares with the displays: the screen's
// pixels per millimetre, a window's size in hundredths of a millimetre, and
// inches and points in millimetres; and a value as the pages and windows show
// it in its variable's print format.
#include <string>

#include "platform/os/Messages.h"

namespace chartix {

// The device resolution of the window's context divided by its size in
// millimetres, horizontally and vertically.
void GetPixelsPerMillimetre(HWND window, double* horizontal, double* vertical);
// The window's client size in pixels, in hundredths of a millimetre (whole
// numbers, rounded half up).
void GetWindowSizeHiMetric(HWND window, double* cx, double* cy);

inline double InchesToMillimetres(double inches) { return inches * 25.4; }
inline double PointsToMillimetres(double points) { return points * 25.4 / 72.0; }

// `value` in a print format of one double as the suite's C library writes it
// (the form the edit boxes show), without the trailing blanks that a
// left-aligned field width leaves.
std::string FormatWithoutTrailingBlanks(const std::string& format, double value);

}  // namespace chartix
