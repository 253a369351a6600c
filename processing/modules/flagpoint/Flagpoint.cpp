/*
 * Opens the mark scan window and prepares each file's record for DoFlagpoint. The data page is
 * built from a finished template and points at the file page, so both come first.
 */
#include "processing/modules/flagpoint/Flagpoint.h"

#include "processing/framework/StepdeckPropSheet.h"
#include "processing/modules/flagpoint/FlagpointPages.h"

int CFlagpoint::DispFlagpointDlg(int autoStart, int minimized, int fromBatch) {
  CBuildDlg dataTemplate;
  CFlagpointDataPage::BuildTemplate(dataTemplate);
  CBuildDlg::AdjustPlacementForPropertySheet({&dataTemplate});
  CFlagpointFilePropPage filePage(this);
  CFlagpointDataPage dataPage(dataTemplate, &Setup(), &filePage);
  return RunModuleSheet(*this, filePage, dataPage, autoStart, minimized, fromBatch, false);
}

int CFlagpoint::ProcessFile(SStepdeckData* record, int index) {
  std::string output = Setup().GetOutputFilePath(index) + ".bsr";
  // Returns before the record is touched, so DoFlagpoint does not run.
  if (!CheckOutputOverwrite(output)) return 1;  // the user kept the old file
  record->m_strOutputPath = output;
  record->m_strInputPath = Setup().GetInputFilePath(index);
  // The cast is unchecked: the record must really be an SFlagpointData.
  return DoFlagpoint(static_cast<SFlagpointData*>(record));
}
