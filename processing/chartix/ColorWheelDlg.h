#pragma once
// The colour wheel dialog: spreads colours from a start to an end angle into
// one column (row -1) or one row (column -1) of the overlay colours.
#include "processing/chartix/ChartixPsu.h"

// True when the user pressed OK; the colours and the wheel's record are then in the setup.
bool RunColorWheelDlg(CChartixPsu& setup, int row, int column);
