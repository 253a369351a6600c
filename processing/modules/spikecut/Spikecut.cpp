/*
 * Lays out the Data Setup template before the data page is made from it, then runs the sheet with
 * both pages working on this module's own setup.
 */
#include "processing/modules/spikecut/Spikecut.h"

#include "processing/framework/StepdeckPropSheet.h"
#include "processing/modules/spikecut/SpikecutPages.h"

int CSpikecut::DispSpikecutDlg(int autoStart, int minimized, int fromBatch) {
  CBuildDlg dataTemplate;
  CSpikecutDataPage::BuildTemplate(dataTemplate);
  CBuildDlg::AdjustPlacementForPropertySheet({&dataTemplate});
  CSpikecutFilePropPage filePage(this);
  CSpikecutDataPage dataPage(dataTemplate, &Setup(), &filePage);
  return RunModuleSheet(*this, filePage, dataPage, autoStart, minimized, fromBatch);
}
