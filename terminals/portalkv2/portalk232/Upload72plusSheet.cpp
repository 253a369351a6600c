/*
 * Builds the two-page upload sheet of the TWL 72plus, runs it modally and returns the id it ended
 * with. The sheet creates and deletes both pages, while the options and the form stay the caller's
 * and must outlive it.
 */
#include "terminals/portalkv2/portalk232/Upload72plusSheet.h"

#include "platform/builddlg/BuildDlg.h"

namespace PT95 {

CUpload72plusPropertySheet::CUpload72plusPropertySheet(S72plusUploadOptions* options, CV2004::SHeaderForm* form,
                                                       CWnd* parent)
    : CUploadSheetBase("Upload Data", parent), m_pOptions(options) {
  m_pFilePage = new CUpload72plusDialog(options, this);
  CBuildDlg builder;
  CV2004::BuildHeaderFormPageTemplate(builder);
  m_pHeaderPage = new CV2004::CHeaderFormConfigurationPropertyPage(builder, form);
}

CUpload72plusPropertySheet::~CUpload72plusPropertySheet() {
  delete m_pFilePage;
  delete m_pHeaderPage;
}

void CUpload72plusPropertySheet::OnUpload() {
  // The header page's result is not looked at; only the file page's Validate can keep the sheet
  // open.
  m_pHeaderPage->SaveAndValidate();
  if (!m_pFilePage) {
    EndDialog(IDCANCEL);
    return;
  }
  if (m_pFilePage->Validate()) EndDialog(IDC_SHEET_UPLOAD);
}

int ShowUpload72plusSheet(S72plusUploadOptions& options, CV2004::SHeaderForm& form, CWnd* parent) {
  CUpload72plusPropertySheet sheet(&options, &form, parent);
  sheet.AddPage(sheet.GetFilePage());
  sheet.AddPage(sheet.GetHeaderPage());
  return static_cast<int>(sheet.DoModal());
}

}  // namespace PT95
