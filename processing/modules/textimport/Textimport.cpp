#include "processing/modules/textimport/Textimport.h"

#include <strings.h>

#include <filesystem>

#include "platform/os/NumberFormat.h"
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

int CTextimport::ValidateInputFile(const char* path) {
  const std::string extension = std::filesystem::path(path != nullptr ? path : "").extension().string();
  if (strcasecmp(extension.c_str(), ".asc") == 0) return 1;
  return CommandLineError('I', tw::os::CrtFormat("Must terminate the %s program.", DisplayName()) +
                                   "\nInput files must use a '.asc' extension.");
}
