#include "processing/modules/derive/Derive.h"

#include "platform/calc/StaticDataPage.h"
#include "processing/framework/HeadPropPage.h"
#include "processing/framework/StepdeckPropSheet.h"
#include "processing/modules/derive/DerivePages.h"

int CDerive::DispDeriveDlg(int autoStart, int minimized, int fromBatch) {
  CBuildDlg dataTemplate;
  CDerive_DataPage::BuildTemplate(dataTemplate);
  CBuildDlg miscTemplate;
  CalcCTD::BuildMiscellaneousTabTemplate(&miscTemplate, 2);
  CBuildDlg::AdjustPlacementForPropertySheet({&dataTemplate, &miscTemplate});

  CStepdeckPropSheet sheet(DisplayName(), this);
  CDerive_FilePropPage filePage(this);
  filePage.SetRunFlags(minimized, fromBatch, autoStart);
  CDerive_DataPage dataPage(dataTemplate, &Setup(), &filePage);
  CalcCTD::CCalcStaticDataPropertyPage miscPage(miscTemplate);
  CHeadPropPage headPage(m_pPsu.get(), filePage.GetTemplate());
  sheet.AddPage(&filePage);
  sheet.AddPage(&dataPage);
  sheet.AddPage(&miscPage);
  sheet.AddPage(&headPage);
  m_pMiscPage = &miscPage;
  sheet.DoModal();
  m_pMiscPage = nullptr;
  return filePage.m_bCompleted;
}

void CDerive::OnSetupLoaded() {
  if (m_pMiscPage != nullptr) m_pMiscPage->CalcObjects2PropertyPage();
}

void CDerive::OnSetupSaving() {
  if (m_pMiscPage != nullptr) m_pMiscPage->PropertyPage2CalcObjects();
}
