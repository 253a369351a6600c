#pragma once
// The overlay setup dialogs: the offsets between files, and the grids of the
// overlay colours, line types and symbols per overlay set and axis.
#include "processing/chartix/ChartixPsu.h"

void DispOverlaySetupDlg(CChartixPsu& setup);
void DispOverlayColorsDlg(CChartixPsu& setup);
void DispOverlayLinesDlg(CChartixPsu& setup);
void DispOverlaySymbolsDlg(CChartixPsu& setup);
