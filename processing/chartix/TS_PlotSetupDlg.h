#pragma once
// The TS plot's contour settings: variable, values, labels, line and colour.
#include "processing/chartix/ChartixPsu.h"

// Runs the dialog on the setup's TS record, which OK changes in place (the
// boxes up to a refused one are taken even when the user then cancels).
void DispTS_PlotSetupDlg(CChartixPsu& setup);
