/*
 * Builds the Data Setup template and then both pages as locals that last for the whole sheet run;
 * the file page comes first because the data page keeps a pointer to it.
 */
#include "processing/modules/heatlag/Heatlag.h"

#include "processing/framework/StepdeckPropSheet.h"
#include "processing/modules/heatlag/HeatlagPages.h"

int CHeatlag::DispHeatlagDlg(int autoStart, int minimized, int fromBatch) {
  CBuildDlg dataTemplate;
  CHeatlag_DataPage::BuildTemplate(dataTemplate);
  CBuildDlg::AdjustPlacementForPropertySheet({&dataTemplate});
  CHeatlag_FilePropPage filePage(this);
  CHeatlag_DataPage dataPage(dataTemplate, &Setup(), &filePage);
  return RunModuleSheet(*this, filePage, dataPage, autoStart, minimized, fromBatch);
}
