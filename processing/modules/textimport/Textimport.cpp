/*
 * Opens the module's window from two pages and admits .asc input alone; the pages and the template
 * are locals, so the sheet must be finished with them when RunModuleSheet returns.
 */
#include "processing/modules/textimport/Textimport.h"

#include "processing/framework/StepdeckPropSheet.h"
#include "processing/modules/textimport/TextimportPages.h"

int CTextimport::DispTextimportDlg(int autoStart, int minimized, int fromBatch) {
  CBuildDlg dataTemplate;
  CTextimportDataPage::BuildTemplate(dataTemplate);
  CBuildDlg::AdjustPlacementForPropertySheet({&dataTemplate});
  CTextimportFilePropPage filePage(this);
  CTextimportDataPage dataPage(dataTemplate, &Setup(), &filePage);
  return RunModuleSheet(*this, filePage, dataPage, autoStart, minimized, fromBatch, false);
}

int CTextimport::ValidateInputFile(const char* path) { return ValidateInputExtension(path, "asc"); }
