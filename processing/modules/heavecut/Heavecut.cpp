/*
 * Builds the data page's template, then both pages over the module's one setup, and returns the
 * result of the framework's sheet, which runs while these locals live.
 */
#include "processing/modules/heavecut/Heavecut.h"

#include "processing/framework/StepdeckPropSheet.h"
#include "processing/modules/heavecut/HeavecutPages.h"

int CHeavecut::DispHeavecutDlg(int autoStart, int minimized, int fromBatch) {
  CBuildDlg dataTemplate;
  CHeavecutDataPage::BuildTemplate(dataTemplate);
  CBuildDlg::AdjustPlacementForPropertySheet({&dataTemplate});
  CHeavecutFilePropPage filePage(this);
  CHeavecutDataPage dataPage(dataTemplate, &Setup(), &filePage);
  return RunModuleSheet(*this, filePage, dataPage, autoStart, minimized, fromBatch);
}
