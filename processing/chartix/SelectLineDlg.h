#pragma once
// The line type and symbol pickers of the overlay grids: one choice for a
// whole overlay set (row, columns 0 to 3) or a whole axis column (all ten
// rows; the TS plot's column 4 for a TS plot type).
#include "processing/chartix/ChartixPsu.h"

// True when the user pressed OK and the choice is in the setup's LineArray.
bool DispSelectLineDlg(CChartixPsu& setup, int row, int column);
// True when the user pressed OK and the choice is in the setup's SymbolArray.
bool DispSelectSymbolDlg(CChartixPsu& setup, int row, int column);

// An overlay table column's heading: "TS", or "%c Axis %d" with Y for the
// single-X plot types and X for the others, numbered from 1.
std::string OverlayColumnHeading(const CChartixPsu& setup, int column);
// "<prefix>, Set %d", "<prefix>, TS" or "<prefix>, %c Axis %d".
std::string OverlayDialogTitle(const char* prefix, const CChartixPsu& setup, int row, int column);
