/*
 * Runs the text export's window and exports one input at a time. DispTextexportDlg builds both
 * pages over the one setup and hands them to RunModuleSheet. ProcessFile settles which output
 * paths the record carries, then passes it to DoTextexport and returns that result.
 */
#include "processing/modules/textexport/Textexport.h"

#include "processing/framework/StepdeckPropSheet.h"
#include "processing/modules/textexport/TextexportPages.h"

int CTextexport::DispTextexportDlg(int autoStart, int minimized, int fromBatch) {
  CBuildDlg dataTemplate;
  CTextexportDataPage::BuildTemplate(dataTemplate);
  CBuildDlg::AdjustPlacementForPropertySheet({&dataTemplate});
  // The data page takes a pointer to the file page, so the file page is built first.
  CTextexportFilePropPage filePage(this);
  CTextexportDataPage dataPage(dataTemplate, &Setup(), &filePage);
  return RunModuleSheet(*this, filePage, dataPage, autoStart, minimized, fromBatch);
}

int CTextexport::ProcessFile(SStepdeckData* base, int index) {
  auto* record = static_cast<STextexportData*>(base);
  const std::string output = Setup().GetOutputFilePath(index);
  record->m_strHeaderFilePath.clear();
  record->m_strDataFilePath.clear();
  const std::pair<int, std::string*> files[] = {{record->m_bWriteHeaderFile, &record->m_strHeaderFilePath},
                                                {record->m_bWriteDataFile, &record->m_strDataFilePath}};
  // Both questions come before DoTextexport runs, so declining the .asc leaves the .hdr unwritten
  // too.
  for (const auto& [wanted, path] : files) {
    if (!wanted) continue;
    std::string candidate = output + (path == &record->m_strHeaderFilePath ? ".hdr" : ".asc");
    if (!CheckOutputOverwrite(candidate)) {
      record->m_strHeaderFilePath.clear();
      record->m_strDataFilePath.clear();
      return 1;  // the user kept the old file: this input is skipped
    }
    *path = candidate;
  }
  record->m_strOutputPath = output;
  record->m_strInputPath = Setup().GetInputFilePath(index);
  return DoTextexport(record);
}
