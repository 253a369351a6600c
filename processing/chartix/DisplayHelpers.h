#pragma once
// The output size helpers Chartix shares with the displays: the screen's
// pixels per millimetre, a window's size in hundredths of a millimetre, and
// inches and points in millimetres; and a value as the pages and windows show
// it in its variable's print format.
#include <string>

#include "libs/plotroutines/OutputSizes.h"

namespace chartix {

using TWPlot::GetPixelsPerMillimetre;
using TWPlot::GetWindowSizeHiMetric;
using TWPlot::InchesToMillimetres;
using TWPlot::PointsToMillimetres;

// `value` in a print format of one double as the suite's C library writes it
// (the form the edit boxes show), without the trailing blanks that a
// left-aligned field width leaves.
std::string FormatWithoutTrailingBlanks(const std::string& format, double value);

}  // namespace chartix
