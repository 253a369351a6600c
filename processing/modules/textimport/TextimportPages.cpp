/*
 * Keeps the column names of the setup in step with the input files. The file page stores the first
 * file's column count, cuts surplus names and leaves off files with another count; the data page
 * edits the scan interval and passes that count to the name dialog. CanStartProcessing then asks
 * for one supported name per column, so a file has to be checked before names are chosen or a run
 * begins.
 */
#include "processing/modules/textimport/TextimportPages.h"

#include "platform/calc/CalcDlg.h"
#include "platform/calc/VariableTable.h"
#include "platform/os/NumberFormat.h"
#include "platform/utility/EditHelpers.h"
#include "processing/algorithms/textimport/TextimportData.h"
#include "processing/framework/DataPageLayout.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/modules/textimport/ColumnCount.h"
#include "processing/modules/textimport/Textimport.h"

namespace {

using P = CTextimportDataPage;
using TextimportRules::kScanInterval;

// The position in this list is the value stored in m_ScanIntervalVariable, so the order must stay
// seconds, decibars, meters.
const char* const kIntervalVariables[] = {"Time, seconds", "Pressure, decibars", "Depth, meters"};
const Stepdeck::SLabelledRow kRows[] = {
    {P::IDC_VARIABLE_LABEL, "Scan interval variable", P::IDC_VARIABLE, true},
    {P::IDC_VALUE_LABEL, kScanInterval.name, P::IDC_VALUE},
};

}  // namespace

CTextimportFilePropPage::CTextimportFilePropPage(CTextimport* module) : CFilePropPageOf<CTextimportPsu>(module) {}

int CTextimportFilePropPage::CheckInputFile(const std::string& path) {
  if (CheckInputFileExists(path)) return 1;
  const int count = textimport::CountColumnsReported(path);
  if (count == 0) return 0;
  CCalcArray& names = Setup().m_CalcArray;
  // Surplus names are handled here, while too few are left for CanStartProcessing to refuse. With
  // three names and a two-column file, extra is 1 and the last name goes. Answering No returns 0
  // with the names and the stored count unchanged; if InconsistentWarning() is false, the names go
  // without a question.
  if (count < names.GetSize()) {
    const int extra = names.GetSize() - count;
    if (InconsistentWarning()) {
      const std::string text = tw::os::CrtFormat(
          "The input files selected have fewer columns than the previous selections.\nIs it OK to remove the %d extra "
          "column names from the data setup.\n",
          extra);
      if (MessageBox(text.c_str(), "Data Setup Has Become Inconsistent", MB_YESNO | MB_ICONWARNING) != IDYES) return 0;
    }
    while (names.GetSize() > count) names.RemoveAt(names.GetSize() - 1);
  }
  // Set once the file is accepted, since the comparison of further files, the start check and the
  // name dialog all work from it.
  m_ColumnCount = count;
  return count;
}

int CTextimportFilePropPage::CheckInputFiles(const std::string& directory, std::vector<std::string>& list) {
  const std::string firstGiven = list.empty() ? std::string() : list.front();
  // The checks work on a copy, so a refusal returns with the caller's list as it was.
  std::vector<std::string> checked = list;
  if (CFilePropPage::CheckInputFiles(directory, checked) == 0) return 0;
  // The first file is kept without being counted again, and the loop relies on m_ColumnCount
  // already holding its count. Taking front() also needs a list that is not empty whenever the
  // base check returns nonzero.
  std::vector<std::string> kept{checked.front()}, differing;
  for (std::size_t i = 1; i < checked.size(); ++i) {
    const int count = textimport::CountColumnsReported(directory + "/" + checked[i]);
    if (count == 0) continue;  // told already, and not named again
    (count == m_ColumnCount ? kept : differing).push_back(checked[i]);
  }
  // With counts of 5, 5 and 6, the third file lands in differing; if the edited list is accepted,
  // the first two are returned to the caller.
  if (!AcceptEditedList(firstGiven, differing, "number of columns", ": Different Number of Columns")) return 0;
  list = kept;
  return static_cast<int>(kept.size());
}

int CTextimportFilePropPage::CanStartProcessing() {
  const CCalcArray& names = Setup().m_CalcArray;
  // CheckInputFile has already cut surplus names, so a difference here usually means that names
  // are still to be chosen. The refusal is given the id of the button that opens the name dialog.
  if (names.GetSize() != m_ColumnCount)
    return RefuseStart(tw::os::CrtFormat("All %d columns must have a name selected.", m_ColumnCount), "Cannot Start Process",
                       P::IDC_SELECT_NAMES);
  // A null entry stands for a variable this build does not know. It still counts toward the size,
  // so the comparison above lets it through.
  if (names.CheckForNull()) {
    Notice("Data setup contains variables that are not supported in this version of the software.\nPlease go to the "
           "Data Setup tab, press 'Select Column Names...' and select different\nvariable names for the 'Null' columns.",
           "Cannot Start Process", MB_OK | MB_ICONWARNING);
    return 0;
  }
  return 1;
}

void CTextimportDataPage::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_MODALFRAME, "Data Setup");
  b.SetMargins(8, 6);
  const UINT last = Stepdeck::AddLabelledEdits(b, kRows, 0, b.FindMaxExtent(kIntervalVariables, 3) + 24);
  Stepdeck::AddPushButton(b, IDC_SELECT_NAMES, "Select Column Names...", last, 12);
}

CTextimportDataPage::CTextimportDataPage(CBuildDlg& builder, CTextimportPsu* setup, CTextimportFilePropPage* filePage)
    : CModuleDataPage(builder, filePage), m_pSetup(setup), m_pFilePage(filePage) {}

std::vector<UINT> CTextimportDataPage::ControlIds() const { return {IDC_VARIABLE, IDC_VALUE, IDC_SELECT_NAMES}; }

void CTextimportDataPage::InitControls() {
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_VARIABLE))) {
    // Emptied first, so that filling the list again does not double its entries.
    list->ResetContent();
    for (const char* text : kIntervalVariables) list->AddString(text);
  }
}

void CTextimportDataPage::LoadControls() {
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_VARIABLE))) list->SetCurSel(m_pSetup->m_ScanIntervalVariable.GetValue());
  TWUtility::DoubleToEdit(m_pSetup->m_ScanIntervalValue, GetDlgItem(IDC_VALUE), "%g");
  // Without an input file there is no column count to build the name dialog for.
  if (CWnd* w = GetDlgItem(IDC_SELECT_NAMES)) w->EnableWindow(m_pSetup->GetInputFileCount() > 0 ? TRUE : FALSE);
}

bool CTextimportDataPage::ReadControls() {
  // The edit is read into a local, and a refused interval returns before either setup field has
  // changed.
  double interval = m_pSetup->m_ScanIntervalValue;
  if (!TWUtility::EditToDoubleRule(GetDlgItem(IDC_VALUE), interval, kScanInterval)) return false;
  m_pSetup->m_ScanIntervalValue = interval;
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_VARIABLE)); list != nullptr && list->GetCurSel() >= 0)
    m_pSetup->m_ScanIntervalVariable.SetValue(list->GetCurSel());
  return true;
}

BOOL CTextimportDataPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_SELECT_NAMES && HIWORD(wParam) == BN_CLICKED) {
    CalcCTD::CCalcDlg dialog(&m_pSetup->m_CalcArray, nullptr, "Select Column Names", nullptr, this);
    dialog.SetDialogFlags(CalcCTD::kDialogTextImport);
    // If the dialog cannot be built for this number of columns, none is shown, and the click still
    // counts as handled.
    if (dialog.BuildCalcDlg(m_pFilePage->m_ColumnCount)) dialog.DoModal();
    return TRUE;
  }
  return CModuleDataPage::OnCommand(wParam, lParam);
}
