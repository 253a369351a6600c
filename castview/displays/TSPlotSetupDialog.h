#pragma once
// The TS plot setup dialog: contour variable, start, interval, digits,
// points per line, label position and size, and line type of a plot's TS
// settings, edited on a copy that OK copies back.
#include "castview/displays/XYPlotSetupData.h"

namespace CV2004 {

// The dialog's result (IDOK or IDCANCEL).
INT_PTR RunTSPlotSetupDialog(CXYPlotSetupData& settings);

}  // namespace CV2004
