/*
 * Builds the Data Setup template, then the two pages as locals of one call; the file page comes
 * first because the data page keeps a pointer to it.
 */
#include "processing/modules/slabmean/Slabmean.h"

#include "processing/framework/StepdeckPropSheet.h"
#include "processing/modules/slabmean/SlabmeanPages.h"

int CSlabmean::DispSlabmeanDlg(int autoStart, int minimized, int fromBatch) {
  CBuildDlg dataTemplate;
  CSlabmeanDataPage::BuildTemplate(dataTemplate);
  CBuildDlg::AdjustPlacementForPropertySheet({&dataTemplate});
  CSlabmeanFilePropPage filePage(this);
  CSlabmeanDataPage dataPage(dataTemplate, &Setup(), &filePage);
  return RunModuleSheet(*this, filePage, dataPage, autoStart, minimized, fromBatch);
}
