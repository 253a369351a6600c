#pragma once
// The dialogs a plot window opens on a copy of its settings: the plot setup
// sheet (also for a new plot), the range dialog and the colour dialog. Each
// answers 1 when it closed with OK; the Apply buttons of the range and
// colour dialogs post 1375 and 1377 to the parent window meanwhile.
#include "platform/mfc/Afx.h"

class CCTD;

namespace CV2004 {

class CXYPlotSetupData;

// The plot setup sheet; 0 at once without settings, configuration or parent.
int RunXYPlotSetupDialog(CCTD* configuration, CXYPlotSetupData* settings, BOOL newPlot, int plotNumber,
                         CWnd* parent);
// The range dialog on the view ranges of a copy; 0 without settings.
int RunXYPlotModifyRangesDialog(CXYPlotSetupData* settings, int plotNumber, CWnd* parent);
// The colour dialog, with its Apply button when `allowApply`.
int RunXYPlotModifyColorsDialog(CXYPlotSetupData* settings, int plotNumber, BOOL allowApply, CWnd* parent);

}  // namespace CV2004
