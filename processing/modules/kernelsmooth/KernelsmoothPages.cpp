/*
 * Connects the two pages to the setup. The file page takes the scan interval and the filterable
 * variables from an input file, and the data page shows that interval and opens the filter grid on
 * those variables. The filters lie parallel to the variable list, one per variable, in the same
 * order.
 */
#include "processing/modules/kernelsmooth/KernelsmoothPages.h"

#include "processing/algorithms/frame/CnvPass.h"
#include "processing/framework/DataPageLayout.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/modules/kernelsmooth/FilterDialogs.h"
#include "processing/modules/kernelsmooth/Kernelsmooth.h"

using P = CKernelsmoothDataPage;

CKernelsmoothFilePropPage::CKernelsmoothFilePropPage(CKernelsmooth* module)
    : CCnvFilePropPageOf<CKernelsmoothPsu>(module) {}

int CKernelsmoothFilePropPage::CheckInputFile(const std::string& path) {
  if (CheckInputFileExists(path)) return 1;
  std::string unit, value;
  if (!Stepdeck::ReadCnvIntervalReported(path, unit, value)) return 0;
  if (!TakeFileVariables(path, kUnfilterableVariables, Setup().m_CalcArray, Setup().m_FilterParamArray,
                         CKernelsmoothParam()))
    return 0;
  // Stored only after the variables were taken too, so a file refused above leaves the displayed
  // interval as it was.
  m_strIntervalUnit = unit;
  m_strIntervalValue = value;
  return 1;
}

int CKernelsmoothFilePropPage::CanStartProcessing() {
  // One variable with a filter is enough to start; with none, or with no variables at all, the run
  // is refused and the filter button is named as the control to go to.
  for (const CKernelsmoothParam& param : Setup().m_FilterParamArray)
    if (param.FilterType != CKernelsmoothParam::kNone) return 1;
  return RefuseNothingToDo("Window filters have not been specified.", P::IDC_SPECIFY_FILTERS);
}

void CKernelsmoothDataPage::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_MODALFRAME, "Data Setup");
  b.SetMargins(8, 6);
  // The text is empty here because LoadControls fills it in from the file page; the width of 200
  // leaves room for it.
  b.SetControl(IDC_INTERVAL, WC_STATIC, WS_VISIBLE | SS_LEFT, "", 200, 8);
  b.SetX(8, IDC_INTERVAL);
  b.SetY(8, IDC_INTERVAL);
  Stepdeck::AddCheckBox(b, IDC_EXCLUDE_BAD, "Exclude scans marked bad", IDC_INTERVAL, 8);
  Stepdeck::AddPushButton(b, IDC_SPECIFY_FILTERS, "Specify Window Filters...", IDC_EXCLUDE_BAD, 8);
}

CKernelsmoothDataPage::CKernelsmoothDataPage(CBuildDlg& builder, CKernelsmoothPsu* setup,
                                             CKernelsmoothFilePropPage* filePage)
    : CModuleDataPage(builder, filePage), m_pSetup(setup), m_pKernelsmoothFilePage(filePage) {}

void CKernelsmoothDataPage::LoadControls() {
  // Without an input file there is no interval to show and there are no variables to filter, so
  // the text is hidden and the button greyed.
  const bool files = m_pSetup->GetInputFileCount() > 0;
  const CKernelsmoothFilePropPage& f = *m_pKernelsmoothFilePage;
  SetDlgItemText(IDC_INTERVAL,
                 files ? ("Interval between scans, " + f.m_strIntervalUnit + " = " + f.m_strIntervalValue).c_str() : "");
  if (CWnd* w = GetDlgItem(IDC_INTERVAL)) w->ShowWindow(files ? SW_SHOW : SW_HIDE);
  CheckDlgButton(IDC_EXCLUDE_BAD, m_pSetup->m_ExcludeMarkedBad ? BST_CHECKED : BST_UNCHECKED);
  if (CWnd* w = GetDlgItem(IDC_SPECIFY_FILTERS)) w->EnableWindow(files ? TRUE : FALSE);
}

bool CKernelsmoothDataPage::ReadControls() {
  // The filters are not read here: the grid dialog writes them into the setup itself when it is
  // confirmed.
  m_pSetup->m_ExcludeMarkedBad = IsDlgButtonChecked(IDC_EXCLUDE_BAD) == BST_CHECKED ? 1 : 0;
  return true;
}

BOOL CKernelsmoothDataPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_SPECIFY_FILTERS && HIWORD(wParam) == BN_CLICKED) {
    // Brings the filters to one per variable before the grid opens; added ones start as no filter.
    // The dialog's result is not needed, since Cancel leaves the array as it is.
    m_pSetup->m_FilterParamArray.resize(static_cast<std::size_t>(m_pSetup->m_CalcArray.GetSize()));
    CCalcListKernelsmoothDlg::SpecifyWindowFilters(m_pSetup->m_CalcArray, m_pSetup->m_FilterParamArray, this);
    return TRUE;
  }
  return CModuleDataPage::OnCommand(wParam, lParam);
}
