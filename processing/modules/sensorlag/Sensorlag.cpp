/*
 * Builds and fits the Data Setup template first, since the data page is constructed from it, then
 * runs both pages in one sheet and returns its result.
 */
#include "processing/modules/sensorlag/Sensorlag.h"

#include "processing/framework/StepdeckPropSheet.h"
#include "processing/modules/sensorlag/SensorlagPages.h"

int CSensorlag::DispSensorlagDlg(int autoStart, int minimized, int fromBatch) {
  CBuildDlg dataTemplate;
  CSensorlag_DataPage::BuildTemplate(dataTemplate);
  CBuildDlg::AdjustPlacementForPropertySheet({&dataTemplate});
  CSensorlag_FilePropPage filePage(this);
  CSensorlag_DataPage dataPage(dataTemplate, &Setup(), &filePage);
  return RunModuleSheet(*this, filePage, dataPage, autoStart, minimized, fromBatch);
}
