#include "processing/chartix/DataPropPage.h"

#include "processing/chartix/AxisPropPage.h"
#include "processing/chartix/Chartix.h"
#include "processing/chartix/ChartixFilePropPage.h"
#include "processing/chartix/PlotSetupValues.h"

void CDataPropPage::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(WS_CHILD | WS_CAPTION, "Plot Setup");
  b.SetMargins(8, 6);
  b.SetControl(201, WC_STATIC, WS_VISIBLE | SS_LEFT, "Plot type", 48, 10);
  b.SetX(8, 201), b.SetY(8, 201);
  b.SetComboBox(IDC_PLOT_TYPE, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                b.FindMaxExtent(kPlotTypeTable.texts, kPlotTypeTable.count) + 20, 80);
  b.PosRight(IDC_PLOT_TYPE, 201, 4, CBuildDlg::kAlignTop);
}

CDataPropPage::CDataPropPage(CBuildDlg& builder, CChartix* module, CChartixFilePropPage* filePage)
    : CDynPropertyPage(builder, "Plot Setup"), m_pModule(module), m_pFilePage(filePage) {}

BOOL CDataPropPage::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_PLOT_TYPE));
  for (int i = 0; i < kPlotTypeTable.count; ++i) types->AddString(kPlotTypeTable.Text(i));
  FillControls();
  return TRUE;
}

void CDataPropPage::FillControls() {
  static_cast<CComboBox*>(GetDlgItem(IDC_PLOT_TYPE))->SetCurSel(m_pModule->Setup().m_PlotType);
  m_bOpened = 1;
}

void CDataPropPage::OnPlotType() {
  const int type = static_cast<const CComboBox*>(GetDlgItem(IDC_PLOT_TYPE))->GetCurSel();
  if (type < 0) return;
  CChartixPsu& s = m_pModule->Setup();
  s.m_PlotType.SetValue(type);
  m_pFilePage->RebuildAxisPages(s.IsTSPlot(), s.IsSingleX());
  m_pFilePage->RefreshAllAxisPages();
}

BOOL CDataPropPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_PLOT_TYPE && HIWORD(wParam) == CBN_SELCHANGE) {
    OnPlotType();
    return TRUE;
  }
  return CDynPropertyPage::OnCommand(wParam, lParam);
}

BOOL CDataPropPage::OnKillActive() {
  CDynPropertyPage::OnKillActive();
  if (CAxisPropPage* first = m_pFilePage->AxisPage(0); first != nullptr && first->IsOpened())
    first->UpdateDateTimeControls();
  m_pFilePage->m_bControlsValid = 1;
  return TRUE;
}
