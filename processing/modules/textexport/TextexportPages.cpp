/*
 * Lets the user choose what the text export writes. Both pages work on the same CTextexportPsu:
 * the file page fills its variable list from an input file and decides whether a run may start,
 * while the data page loads its controls from the setup and reads them back. The two output check
 * boxes reach the setup at the click, and the file page is told at once; the layout values wait
 * for ReadControls.
 */
#include "processing/modules/textexport/TextexportPages.h"

#include "platform/utility/EditHelpers.h"
#include "processing/framework/CalcListSelectDlg.h"
#include "processing/framework/DataPageLayout.h"
#include "processing/modules/textexport/Textexport.h"
#include "processing/modules/textexport/TimeFormatDlg.h"

namespace {

using P = CTextexportDataPage;

using TextexportRules::kLinesPerPage;
// The position of a text is the value stored in the setup: LoadControls selects by it and
// ReadControls stores it back, so "Top of each page" is 1. Reordering the texts would change the
// meaning of saved setups.
const char* const kLabelColumns[] = {"Top of the file", "Top of each page", "No column labels"};
const char* const kSeparators[] = {"Space", "Tab", "Semicolon", "Colon"};

const Stepdeck::SLabelledRow kLayoutRows[] = {
    {P::IDC_LINES_LABEL, kLinesPerPage.name, P::IDC_LINES_PER_PAGE},
    {P::IDC_LABELS_LABEL, "Label columns", P::IDC_LABEL_COLUMNS, true},
    {P::IDC_SEPARATOR_LABEL, "Column separator", P::IDC_SEPARATOR, true},
};
const Stepdeck::SLabelledRow kFirstColumnRows[] = {
    {P::IDC_NAME_LABEL, "First column name", P::IDC_FIRST_NAME},
    {P::IDC_VALUE_LABEL, "First column value", P::IDC_FIRST_VALUE},
};
const Stepdeck::SLabelledRow kFlagRows[] = {{P::IDC_FLAG_LABEL, "New bad flag value", P::IDC_NEW_FLAG}};

void Enable(CWnd* page, UINT id, bool on) {
  if (CWnd* w = page->GetDlgItem(static_cast<int>(id))) w->EnableWindow(on ? TRUE : FALSE);
}

void FillList(CWnd* page, UINT id, const char* const* items, int count, int chosen) {
  auto* list = static_cast<CComboBox*>(page->GetDlgItem(static_cast<int>(id)));
  if (list == nullptr) return;
  // Emptying the list first keeps a second LoadControls from doubling its items.
  list->ResetContent();
  for (int i = 0; i < count; ++i) list->AddString(items[i]);
  list->SetCurSel(chosen);
}

}  // namespace

CTextexportFilePropPage::CTextexportFilePropPage(CTextexport* module) : CCnvFilePropPageOf<CTextexportPsu>(module) {}

int CTextexportFilePropPage::CheckInputFile(const std::string& path) {
  return TakeFileVariables(path, nullptr, Setup().m_CalcArray, Setup().m_SelectArray, 1);
}

std::string CTextexportFilePropPage::OutputExtension() const {
  const CTextexportPsu& s = Setup();
  if (s.m_HeaderFile && !s.m_DataFile) return "hdr";
  if (s.m_DataFile && !s.m_HeaderFile) return "asc";
  return std::string();
}

// Needs the two file flags already stored in the setup, since it reads them there and not from the
// check boxes. With neither file wanted the name is emptied.
void CTextexportFilePropPage::RefreshOutputFile() {
  if (Setup().m_HeaderFile || Setup().m_DataFile)
    ProposeOutputFile();
  else
    Setup().m_OutputFile.clear();
  UpdateOutputFileRow();
}

// A header file alone is enough to start, even when the data file is wanted too and no variable is
// selected. An empty m_SelectArray counts as nothing selected.
int CTextexportFilePropPage::CanStartProcessing() {
  const CTextexportPsu& s = Setup();
  bool variables = false;
  for (int flag : s.m_SelectArray) variables = variables || flag != 0;
  if (s.m_HeaderFile || (s.m_DataFile && variables)) return 1;
  // With the data file wanted the variables are missing, else the file itself.
  return RefuseNothingToDo("Output has not been selected.", s.m_DataFile ? P::IDC_SELECT_VARIABLES : P::IDC_DATA_FILE,
                           s.m_DataFile != 0);
}

// Each control is placed after the one its call names, so the calls form a chain from top to
// bottom; `last` carries the identifier returned by AddLabelledEdits into the next link.
void CTextexportDataPage::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_MODALFRAME, "Data Setup");
  b.SetMargins(8, 6);
  Stepdeck::AddCheckBox(b, IDC_HEADER_FILE, "Output header file", 0, 8);
  Stepdeck::AddCheckBox(b, IDC_DATA_FILE, "Output data file", IDC_HEADER_FILE, 6);
  Stepdeck::AddCheckBox(b, IDC_EXCLUDE_BAD, "Exclude scans marked bad", IDC_DATA_FILE, 6);
  const int listWidth = b.FindMaxExtent(kLabelColumns, 3) + 16;
  UINT last = Stepdeck::AddLabelledEdits(b, kLayoutRows, IDC_EXCLUDE_BAD, listWidth);
  Stepdeck::AddPushButton(b, IDC_TIME_FORMATS, "Select Time Conversion Formats...", last, 8);
  Stepdeck::AddCheckBox(b, IDC_ADD_FIRST, "Add first column", IDC_TIME_FORMATS, 8);
  last = Stepdeck::AddLabelledEdits(b, kFirstColumnRows, IDC_ADD_FIRST, listWidth);
  Stepdeck::AddCheckBox(b, IDC_REPLACE_FLAG, "Replace bad flag", last, 8);
  last = Stepdeck::AddLabelledEdits(b, kFlagRows, IDC_REPLACE_FLAG, listWidth);
  Stepdeck::AddPushButton(b, IDC_SELECT_VARIABLES, "Select Output Variables...", last, 8);
}

// Both pointers are borrowed: the setup and the file page must outlive this page.
CTextexportDataPage::CTextexportDataPage(CBuildDlg& builder, CTextexportPsu* setup, CTextexportFilePropPage* filePage)
    : CModuleDataPage(builder, filePage), m_pSetup(setup), m_pFilePage(filePage) {}

std::vector<UINT> CTextexportDataPage::ControlIds() const {
  return {IDC_HEADER_FILE, IDC_DATA_FILE,  IDC_EXCLUDE_BAD,   IDC_LINES_PER_PAGE, IDC_LABEL_COLUMNS,
          IDC_SEPARATOR,   IDC_TIME_FORMATS, IDC_ADD_FIRST,   IDC_FIRST_NAME,     IDC_FIRST_VALUE,
          IDC_REPLACE_FLAG, IDC_NEW_FLAG,  IDC_SELECT_VARIABLES};
}

void CTextexportDataPage::InitControls() {
  // The limit equals the length at which CTextexportPsu cuts these texts when it reads a setup, so
  // a typed text is not shortened on reload.
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_FIRST_NAME))) edit->SetLimitText(259);
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_FIRST_VALUE))) edit->SetLimitText(259);
}

void CTextexportDataPage::LoadControls() {
  const CTextexportPsu& s = *m_pSetup;
  CheckDlgButton(IDC_HEADER_FILE, s.m_HeaderFile ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_DATA_FILE, s.m_DataFile ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_EXCLUDE_BAD, s.m_ExcludedMarkedBad ? BST_CHECKED : BST_UNCHECKED);
  TWUtility::IntToEdit(s.m_LinesPerPage, GetDlgItem(IDC_LINES_PER_PAGE));
  FillList(this, IDC_LABEL_COLUMNS, kLabelColumns, 3, s.m_LabelColumns.GetValue());
  FillList(this, IDC_SEPARATOR, kSeparators, 4, s.m_ColumnSeparator.GetValue());
  CheckDlgButton(IDC_ADD_FIRST, s.m_AddFirstColumn ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(IDC_FIRST_NAME, s.m_FirstColumnName.c_str());
  SetDlgItemText(IDC_FIRST_VALUE, s.m_FirstColumnValue.c_str());
  CheckDlgButton(IDC_REPLACE_FLAG, s.m_ReplaceBadFlag ? BST_CHECKED : BST_UNCHECKED);
  TWUtility::DoubleToEdit(s.m_BadFlagValue, GetDlgItem(IDC_NEW_FLAG), "%g");
  // Comes last because it reads the check boxes set above.
  EnableControls();
}

// The data check box governs everything but itself, the header check box and the time formats
// button. A dependent field needs its own box as well: with "Add first column" ticked but the data
// file off, name and value are greyed while the tick stays.
void CTextexportDataPage::EnableControls() {
  const bool data = IsDlgButtonChecked(IDC_DATA_FILE) == BST_CHECKED;
  for (UINT id : {IDC_EXCLUDE_BAD, IDC_LINES_PER_PAGE, IDC_LABEL_COLUMNS, IDC_SEPARATOR, IDC_ADD_FIRST, IDC_REPLACE_FLAG})
    Enable(this, id, data);
  const bool first = data && IsDlgButtonChecked(IDC_ADD_FIRST) == BST_CHECKED;
  Enable(this, IDC_FIRST_NAME, first);
  Enable(this, IDC_FIRST_VALUE, first);
  Enable(this, IDC_NEW_FLAG, data && IsDlgButtonChecked(IDC_REPLACE_FLAG) == BST_CHECKED);
  // The variables come from an input file, so without one there is nothing to choose from.
  Enable(this, IDC_SELECT_VARIABLES, data && m_pSetup->GetInputFileCount() > 0);
}

bool CTextexportDataPage::ReadControls() {
  CTextexportPsu& s = *m_pSetup;
  // Both numbers go into locals first, so a refused one returns before any member of the setup is
  // changed. The header and data flags are not read here because OnCommand has already stored
  // them.
  int lines = s.m_LinesPerPage;
  double flag = s.m_BadFlagValue;
  if (!TWUtility::EditToIntRule(GetDlgItem(IDC_LINES_PER_PAGE), lines, kLinesPerPage) ||
      !TWUtility::EditToDouble(GetDlgItem(IDC_NEW_FLAG), flag, "New bad flag value"))
    return false;
  s.m_LinesPerPage = lines;
  s.m_BadFlagValue = flag;
  s.m_ExcludedMarkedBad = IsDlgButtonChecked(IDC_EXCLUDE_BAD) == BST_CHECKED ? 1 : 0;
  // GetCurSel gives -1 when nothing is selected; the stored choice then stays.
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_LABEL_COLUMNS)); list != nullptr && list->GetCurSel() >= 0)
    s.m_LabelColumns.SetValue(list->GetCurSel());
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_SEPARATOR)); list != nullptr && list->GetCurSel() >= 0)
    s.m_ColumnSeparator.SetValue(list->GetCurSel());
  s.m_AddFirstColumn = IsDlgButtonChecked(IDC_ADD_FIRST) == BST_CHECKED ? 1 : 0;
  CString text;
  GetDlgItemText(IDC_FIRST_NAME, text);
  s.m_FirstColumnName = static_cast<const char*>(text);
  GetDlgItemText(IDC_FIRST_VALUE, text);
  s.m_FirstColumnValue = static_cast<const char*>(text);
  s.m_ReplaceBadFlag = IsDlgButtonChecked(IDC_REPLACE_FLAG) == BST_CHECKED ? 1 : 0;
  return true;
}

BOOL CTextexportDataPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED) return CModuleDataPage::OnCommand(wParam, lParam);
  switch (id) {
    case IDC_HEADER_FILE:
    case IDC_DATA_FILE:
      // Stored at once: the File Setup page's output name follows them.
      m_pSetup->m_HeaderFile = IsDlgButtonChecked(IDC_HEADER_FILE) == BST_CHECKED ? 1 : 0;
      m_pSetup->m_DataFile = IsDlgButtonChecked(IDC_DATA_FILE) == BST_CHECKED ? 1 : 0;
      m_pFilePage->RefreshOutputFile();
      EnableControls();
      return TRUE;
    case IDC_ADD_FIRST:
    case IDC_REPLACE_FLAG:
      // Only the greying changes now; the ticks reach the setup in ReadControls.
      EnableControls();
      return TRUE;
    case IDC_TIME_FORMATS:
      textexport::CTimeFormatDlg::Display(*m_pSetup, this);
      return TRUE;
    case IDC_SELECT_VARIABLES:
      // Makes one flag per variable. Existing choices are kept and added ones start selected: 7
      // variables with 5 flags get two more flags of 1, while surplus flags are dropped.
      m_pSetup->m_SelectArray.resize(static_cast<std::size_t>(m_pSetup->m_CalcArray.GetSize()), 1);
      CCalcListSelectDlg::DisplayCalcListSelectDlg(m_pSetup->m_CalcArray, m_pSetup->m_SelectArray,
                                                   "Select Output Variables", "Output", this);
      return TRUE;
    default:
      return CModuleDataPage::OnCommand(wParam, lParam);
  }
}
