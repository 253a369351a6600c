/*
 * Builds both pages on the stack and returns the result of the framework's sheet.
 */
#include "processing/modules/saltprops/Saltprops.h"

#include "processing/framework/StepdeckPropSheet.h"
#include "processing/modules/saltprops/SaltpropsPages.h"

int CSaltprops::DispSaltpropsDlg(int autoStart, int minimized, int fromBatch) {
  CBuildDlg dataTemplate;
  CSaltprops_DataPage::BuildTemplate(dataTemplate);
  CBuildDlg::AdjustPlacementForPropertySheet({&dataTemplate});
  CSaltprops_FilePropPage filePage(this);
  // Takes the file page's address, so that page is constructed first.
  CSaltprops_DataPage dataPage(dataTemplate, &Setup(), &filePage);
  return RunModuleSheet(*this, filePage, dataPage, autoStart, minimized, fromBatch);
}
