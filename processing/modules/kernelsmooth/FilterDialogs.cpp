/*
 * Lets the user choose a window filter for each variable in a grid and edit its numbers in a small
 * dialog. SpecifyWindowFilters runs the list dialog over a copy of the caller's filters, and the
 * grid writes into that copy through a reference. A pick in the type list, a double click or the
 * space bar on a Parameters cell all lead to EditRow, which opens the parameter dialog and redraws
 * the row. The caller's filters change only in the list dialog's OnOK. Names and filters are
 * matched by row index, so both must have the same length.
 */
#include "processing/modules/kernelsmooth/FilterDialogs.h"

#include "platform/os/NumberFormat.h"
#include "platform/utility/EditHelpers.h"
#include "processing/framework/CalcListSelectDlg.h"
#include "processing/framework/DataPageLayout.h"
#include "processing/modules/kernelsmooth/KernelsmoothPsu.h"

namespace {

using G = CGaussianFilterDlg;
namespace R = KernelsmoothRules;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

}  // namespace

INT_PTR EditFilterParameters(int type, CKernelsmoothParam& param, CWnd* parent) {
  // No filter has no parameters, so no dialog opens and the caller gets the same answer as for a
  // cancelled one.
  if (type == CKernelsmoothParam::kNone) return IDCANCEL;
  const bool gaussian = type == CKernelsmoothParam::kGaussian;
  const std::string title =
      gaussian ? std::string("Gaussian Filter Parameters") : std::string(FilterTypeText(type)) + " Filter Parameter";
  CBuildDlg b;
  CGaussianFilterDlg::BuildTemplate(b, gaussian, title.c_str());
  CGaussianFilterDlg dialog(b, param, gaussian, parent);
  return dialog.DoModal();
}

void CGaussianFilterDlg::BuildTemplate(CBuildDlg& b, bool gaussian, const char* title) {
  b.SetDlg(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, title);
  b.SetMargins(8, 6);
  const Stepdeck::SLabelledRow rows[] = {
      {IDC_WINDOW_LABEL, R::kWindowSize.name, IDC_WINDOW_SIZE},
      {IDC_HALF_WIDTH_LABEL, R::kHalfWidth.name, IDC_HALF_WIDTH},
      {IDC_OFFSET_LABEL, R::kOffset.name, IDC_OFFSET},
  };
  // The window size must stay the first row, because the one-row form for the other filters takes
  // just the start of the table. The returned id is the control that the buttons are placed under.
  const UINT last = Stepdeck::AddLabelledRows(b, rows, gaussian ? 3 : 1, 0);
  b.SetControl(IDCANCEL, WC_BUTTON, kButton, "Cancel", 42, 14);
  // Cancel is placed first, since OK is positioned relative to it.
  b.PosBelow(IDCANCEL, last, 12, CBuildDlg::kAlignLeft);
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 42, 14);
  b.PosRight(IDOK, IDCANCEL, 4, CBuildDlg::kAlignTop);
}

CGaussianFilterDlg::CGaussianFilterDlg(CBuildDlg& builder, CKernelsmoothParam& param, bool gaussian, CWnd* parent)
    : CDynDlg(builder, parent), m_param(param), m_bGaussian(gaussian) {}

BOOL CGaussianFilterDlg::OnInitDialog() {
  CDynDlg::OnInitDialog();
  TWUtility::IntToEdit(m_param.WindowSize, GetDlgItem(IDC_WINDOW_SIZE));
  // The half width and offset boxes exist in the Gaussian form only, so they are filled, and read
  // in OnOK, only there.
  if (m_bGaussian) {
    TWUtility::DoubleToEdit(m_param.HalfWidth, GetDlgItem(IDC_HALF_WIDTH), "%1.3f");
    TWUtility::DoubleToEdit(m_param.Offset, GetDlgItem(IDC_OFFSET), "%1.3f");
  }
  return TRUE;
}

void CGaussianFilterDlg::OnOK() {
  // A refused value is told by the reader; the dialog stays open.
  TWUtility::CEditErrorModes modes(FALSE, TRUE);
  // The boxes are read into a copy, so a valid window size followed by a refused offset leaves the
  // caller's parameters untouched.
  CKernelsmoothParam read = m_param;
  if (!TWUtility::EditToIntRule(GetDlgItem(IDC_WINDOW_SIZE), read.WindowSize, R::kWindowSize)) return;
  if (m_bGaussian && (!TWUtility::EditToDoubleRule(GetDlgItem(IDC_HALF_WIDTH), read.HalfWidth, R::kHalfWidth) ||
                      !TWUtility::EditToDoubleRule(GetDlgItem(IDC_OFFSET), read.Offset, R::kOffset)))
    return;
  m_param.WindowSize = read.WindowSize;
  // In the one-box form these two come back unchanged, as the copy started from them. The filter
  // type is left to EditRow.
  m_param.HalfWidth = read.HalfWidth;
  m_param.Offset = read.Offset;
  CDynDlg::OnOK();
}

CalcListKernelsmoothGrid::CalcListKernelsmoothGrid(std::vector<std::string> names, std::vector<CKernelsmoothParam>& params)
    : m_names(std::move(names)), m_params(params) {
  // Gives each name one entry in the caller's vector: missing ones are added with defaults and
  // surplus ones are dropped. The row checks elsewhere rely on this.
  m_params.resize(m_names.size());
}

// A Gaussian with window 5, half width 1 and offset 0 reads "5, 1.000, 0.000"; a median with
// window 5 reads "5"; no filter leaves the cell blank.
std::string CalcListKernelsmoothGrid::ParameterText(const CKernelsmoothParam& p) {
  if (p.FilterType == CKernelsmoothParam::kNone) return std::string();
  if (p.FilterType == CKernelsmoothParam::kGaussian)
    return tw::os::CrtFormat("%d, %1.3f, %1.3f", p.WindowSize, p.HalfWidth, p.Offset);
  return tw::os::CrtFormat("%d", p.WindowSize);
}

void CalcListKernelsmoothGrid::OnSetup() {
  SetDefFont(tw::mfc::StockFont(ANSI_VAR_FONT));
  SetNumberCols(2);
  SetNumberRows(static_cast<long>(m_names.size()));
  SetCurrentCellMode(3);
  SetUserSizingMode(0);
  QuickSetText(-1, -1, "Variable Name [unit]");
  QuickSetText(kTypeColumn, -1, "Filter Type");
  QuickSetText(kParameterColumn, -1, "Parameters");
  std::string choices;
  // Builds "None", "Boxcar" and so on, separated by newlines, in the order of the type numbers.
  // The position picked in the list is used as the filter type, so this order must not change on
  // its own.
  for (int t = 0; t < kFilterTypeCount; ++t) choices += std::string(t > 0 ? "\n" : "") + FilterTypeText(t);
  for (long row = 0; row < static_cast<long>(m_names.size()); ++row) {
    QuickSetText(-1, row, m_names[static_cast<std::size_t>(row)].c_str());
    QuickSetAlignment(-1, row, UG_ALIGNLEFT);
    QuickSetCellType(kTypeColumn, row, UGCT_DROPLIST);
    QuickSetLabelText(kTypeColumn, row, choices.c_str());
    // Text typed into the cell would never reach the filter, so the numbers are changed through
    // the dialog only.
    QuickSetReadOnly(kParameterColumn, row, TRUE);
    ShowRow(row);
  }
}

// Copies the stored filter into the row's cells, so it is called after the filter has changed. It
// does not check the row; the callers do.
void CalcListKernelsmoothGrid::ShowRow(long row) {
  const CKernelsmoothParam& p = m_params[static_cast<std::size_t>(row)];
  QuickSetText(kTypeColumn, row, FilterTypeText(p.FilterType));
  QuickSetText(kParameterColumn, row, ParameterText(p).c_str());
}

void CalcListKernelsmoothGrid::EditRow(long row, int type) {
  if (row < 0 || row >= static_cast<long>(m_params.size())) return;
  CKernelsmoothParam& p = m_params[static_cast<std::size_t>(row)];
  // The dialog is given the new type before the row has it, as the type decides which boxes
  // appear. Cancelling a change from Boxcar to Median gives a Median with the old window size.
  EditFilterParameters(type, p, this);
  p.FilterType = type;  // confirmed or not
  ShowRow(row);
  RedrawAll();
}

int CalcListKernelsmoothGrid::OnCellTypeNotify(long id, int col, long row, long msg, long param) {
  // For this message param is the index of the picked entry, which equals the filter type.
  if (id == UGCT_DROPLIST && col == kTypeColumn && msg == UGCT_DROPLISTSELECT) EditRow(row, static_cast<int>(param));
  return TRUE;
}

void CalcListKernelsmoothGrid::OnDClicked(int col, long row, RECT*, POINT*, BOOL) {
  // Headings have row -1, which must be ruled out before the cast to an unsigned index. On a row
  // without a filter no dialog opens.
  if (col == kParameterColumn && row >= 0 && row < static_cast<long>(m_params.size()))
    EditRow(row, m_params[static_cast<std::size_t>(row)].FilterType);
}

void CalcListKernelsmoothGrid::OnCharDown(UINT* vcKey, BOOL) {
  const long row = GetCurrentRow();
  // The space bar does from the keyboard what a double click does.
  if (vcKey != nullptr && *vcKey == ' ' && GetCurrentCol() == kParameterColumn && row >= 0 &&
      row < static_cast<long>(m_params.size()))
    EditRow(row, m_params[static_cast<std::size_t>(row)].FilterType);
}

void CalcListKernelsmoothGrid::ClearAll() {
  for (long row = 0; row < static_cast<long>(m_params.size()); ++row) {
    // Resets the numbers as well as the type. This is still the dialog's copy, so Cancel brings
    // the old filters back.
    m_params[static_cast<std::size_t>(row)] = CKernelsmoothParam();
    ShowRow(row);
  }
  RedrawAll();
}

// Members are built in the order they are declared, and m_edited has to come before m_grid: the
// grid's constructor keeps a reference to it and resizes it.
CCalcListKernelsmoothDlg::CCalcListKernelsmoothDlg(CBuildDlg& builder, const CGridAssist& assist,
                                                   const CCalcArray& variables, std::vector<CKernelsmoothParam>& params,
                                                   CWnd* parent)
    : CCalcListGridDlg(builder, assist, m_grid, IDC_GRID, parent),
      m_params(params),
      m_edited(params),
      m_grid(CalcListNames(variables), m_edited) {}

BOOL CCalcListKernelsmoothDlg::SpecifyWindowFilters(const CCalcArray& variables, std::vector<CKernelsmoothParam>& params,
                                                   CWnd* parent) {
  CBuildDlg b;
  std::vector<const char*> texts;
  for (int t = 0; t < kFilterTypeCount; ++t) texts.push_back(FilterTypeText(t));
  // The type column fits the wider of its heading and the longest filter name; the parameter
  // column is measured with a sample Gaussian text.
  const int typeWidth = std::max(b.FindExtent("Filter Type"), b.FindMaxExtent(texts.data(), kFilterTypeCount)) + 20;
  const int parameterWidth = b.FindExtent("512, 0.000, 0.000") + 12;
  const CGridAssist assist = BuildCalcListGridTemplate(b, "Specify Window Filters", {typeWidth, parameterWidth},
                                                       variables.GetSize(), IDC_GRID, IDC_CLEAR_ALL);
  CCalcListKernelsmoothDlg dialog(b, assist, variables, params, parent);
  return dialog.DoModal() == IDOK;
}

void CCalcListKernelsmoothDlg::OnOK() {
  // The one place where the edits reach the caller; the vector then has one filter per variable.
  m_params = m_edited;
  CCalcListGridDlg::OnOK();
}

BOOL CCalcListKernelsmoothDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_CLEAR_ALL && HIWORD(wParam) == BN_CLICKED) {
    m_grid.ClearAll();
    return TRUE;
  }
  return CCalcListGridDlg::OnCommand(wParam, lParam);
}
