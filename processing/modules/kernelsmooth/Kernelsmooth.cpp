/*
 * Builds the Data Setup template and runs the sheet; the file page is made first because the data
 * page takes its address along with the module's live setup.
 */
#include "processing/modules/kernelsmooth/Kernelsmooth.h"

#include "processing/framework/StepdeckPropSheet.h"
#include "processing/modules/kernelsmooth/KernelsmoothPages.h"

int CKernelsmooth::DispKernelsmoothDlg(int autoStart, int minimized, int fromBatch) {
  CBuildDlg dataTemplate;
  CKernelsmoothDataPage::BuildTemplate(dataTemplate);
  CBuildDlg::AdjustPlacementForPropertySheet({&dataTemplate});
  CKernelsmoothFilePropPage filePage(this);
  CKernelsmoothDataPage dataPage(dataTemplate, &Setup(), &filePage);
  return RunModuleSheet(*this, filePage, dataPage, autoStart, minimized, fromBatch);
}
