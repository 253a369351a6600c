// Until the plot's setup sheet and its range and colour dialogs are built,
// each answers as a dialog cancelled at once, and says so in the log: the
// plot keeps its settings.
#include "castview/displays/XYPlotDialogs.h"

#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {
int NotAvailable(const char* which) {
  TWUtility::CDiagnostics::Log(which, TWUtility::CDiagnostics::LOG_ERRORS);
  return 0;
}
}  // namespace

int RunXYPlotSetupDialog(CCTD*, CXYPlotSetupData*, BOOL, int, CWnd*) {
  return NotAvailable("The plot setup dialog is not available.");
}
int RunXYPlotModifyRangesDialog(CXYPlotSetupData*, int, CWnd*) {
  return NotAvailable("The plot range dialog is not available.");
}
int RunXYPlotModifyColorsDialog(CXYPlotSetupData*, int, BOOL, CWnd*) {
  return NotAvailable("The plot colour dialog is not available.");
}

}  // namespace CV2004
