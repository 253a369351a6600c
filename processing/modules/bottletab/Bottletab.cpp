/*
 * Runs the bottle summary from its property sheet down to the work on a single file. Both pages
 * edit the module's own setup, from which ProcessFile then takes the paths for the record it
 * passes to DoBottletab.
 */
#include "processing/modules/bottletab/Bottletab.h"

#include "platform/config/CTDImportExport.h"
#include "platform/os/NumberFormat.h"
#include "processing/framework/StepdeckPropSheet.h"
#include "processing/modules/bottletab/BottletabPages.h"

int CBottletab::DispBottletabDlg(int autoStart, int minimized, int fromBatch) {
  CBuildDlg dataTemplate;
  CBottletab_DataPage::BuildTemplate(dataTemplate);
  // Done before the page is built, since the page takes its layout from this template.
  CBuildDlg::AdjustPlacementForPropertySheet({&dataTemplate});
  CBottletab_FilePropPage filePage(this);
  CBottletab_DataPage dataPage(dataTemplate, &Setup(), &filePage);
  return RunModuleSheet(*this, filePage, dataPage, autoStart, minimized, fromBatch);
}

// A null path counts as one without extension and is refused; the extension is lowered first, so
// CAST.ROS passes.
int CBottletab::ValidateInputFile(const char* path) {
  if (Config2004::LowerExtension(path != nullptr ? path : "") == "ros") return 1;
  return CommandLineError('I', tw::os::CrtFormat("Must terminate the %s program.", DisplayName()) +
                                   "\nInput files must use a '." + "ros" + "' extension.");
}

int CBottletab::ProcessFile(SStepdeckData* base, int index) {
  auto* record = static_cast<SBottletabData*>(base);
  std::string output = Setup().GetBottleSummaryPath(index);
  if (!CheckOutputOverwrite(output)) return 1;  // the user kept the old summary
  record->m_strOutputPath = output;
  record->m_strInputPath = m_pPsu->GetInputFilePath(index);
  return DoBottletab(record);
}
