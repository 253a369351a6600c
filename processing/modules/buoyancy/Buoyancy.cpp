#include "processing/modules/buoyancy/Buoyancy.h"

#include "processing/framework/StepdeckPropSheet.h"
#include "processing/modules/buoyancy/BuoyancyPages.h"

int CBuoyancy::DispBuoyancyDlg(int autoStart, int minimized, int fromBatch) {
  CBuildDlg dataTemplate;
  CBuoyancyDataPage::BuildTemplate(dataTemplate);
  CBuildDlg::AdjustPlacementForPropertySheet({&dataTemplate});
  CBuoyancyFilePropPage filePage(this);
  CBuoyancyDataPage dataPage(dataTemplate, &Setup(), &filePage);
  return RunModuleSheet(*this, filePage, dataPage, autoStart, minimized, fromBatch);
}
