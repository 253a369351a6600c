#include "processing/framework/ModuleDataPage.h"

#include "platform/utility/EditHelpers.h"
#include "processing/framework/FilePropPage.h"

CModuleDataPage::CModuleDataPage(CBuildDlg& builder, CFilePropPage* filePage)
    : CDynPropertyPage(builder, "Data Setup"), m_pFilePage(filePage) {
  // The File Setup page keeps it up to date and greys it during a run.
  if (filePage != nullptr) filePage->m_pModuleDataPage = this;
}

BOOL CModuleDataPage::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  InitControls();
  LoadControls();
  m_bLoaded = true;
  return TRUE;
}

void CModuleDataPage::Reload() {
  if (m_bLoaded) LoadControls();
}

void CModuleDataPage::EnableForRun(bool enable) {
  if (!m_bLoaded) return;
  for (UINT id : ControlIds()) {
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->EnableWindow(enable ? TRUE : FALSE);
  }
  if (enable) LoadControls();
}

bool CModuleDataPage::TakeControls() {
  if (!m_bLoaded) return true;
  // A refused value is told by the reader; the page decides to stay.
  TWUtility::CEditErrorModes modes(FALSE, TRUE);
  return ReadControls();
}

BOOL CModuleDataPage::OnKillActive() {
  const bool valid = TakeControls() && CDynPropertyPage::OnKillActive();
  m_pFilePage->m_bMayStart = valid ? 1 : 0;
  return valid ? TRUE : FALSE;
}
