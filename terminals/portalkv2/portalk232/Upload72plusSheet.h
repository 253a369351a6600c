#pragma once
// The TWL 72plus's upload options: the record the upload thread hands the
// controller (message 0x614), and the "Upload Data" sheet of the file-tree
// page and the header form page, with the upload sheets' row of buttons.
#include "castview/outputs/headerform/HeaderForm.h"
#include "castview/outputs/headerform/HeaderPropertyPage.h"
#include "terminals/autofire/upload72plus/Upload72plusDialog.h"
#include "terminals/portalkv2/portalk232/UploadOptions.h"

namespace PT95 {

// Filled from the settings keys 75 to 77 by the controller; the file list
// goes with it.
struct S72plusUploadOptions : SUpload72plusDialogData {
  S72plusUploadOptions() {
    baudRate = 115200;
    folderOption = 2;
    blockSize = 100000;
    result = -1;
    programName = "Portalk232";
  }
  ~S72plusUploadOptions() { ClearFileList(); }
  S72plusUploadOptions(const S72plusUploadOptions&) = delete;
  S72plusUploadOptions& operator=(const S72plusUploadOptions&) = delete;
};

class CUpload72plusPropertySheet : public CUploadSheetBase {
 public:
  CUpload72plusPropertySheet(S72plusUploadOptions* options, CV2004::SHeaderForm* form, CWnd* parent);
  ~CUpload72plusPropertySheet() override;
  CUpload72plusDialog* GetFilePage() { return m_pFilePage; }
  CV2004::CHeaderFormConfigurationPropertyPage* GetHeaderPage() { return m_pHeaderPage; }

 protected:
  void OnUpload() override;

 private:
  S72plusUploadOptions* m_pOptions;
  CUpload72plusDialog* m_pFilePage;
  CV2004::CHeaderFormConfigurationPropertyPage* m_pHeaderPage;
};

// The sheet run modally: 1080 Upload, 1082 Cancel.
int ShowUpload72plusSheet(S72plusUploadOptions& options, CV2004::SHeaderForm& form, CWnd* parent);

}  // namespace PT95
