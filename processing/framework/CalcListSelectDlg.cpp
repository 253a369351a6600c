/*
 * Lays out and runs a modal grid of check boxes, one row per variable. SelectVariables builds the
 * template first, then constructs the dialog over it; the grid itself is created only in
 * OnInitDialog, over the placeholder the template reserved. From then on the check box cells hold
 * the state, and the buttons change them through SetAll. OnOK copies the cells back into the
 * caller's vector, so leaving by Cancel loses them. Row i, variable i and flag i belong together
 * throughout.
 */
#include "processing/framework/CalcListSelectDlg.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kNameWidth = 160;  // the row headings
constexpr int kRowHeight = 11;   // rows and the heading
constexpr int kScrollBarWidth = 11;
constexpr int kButtonWidth = 42;
constexpr int kButtonHeight = 14;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

}  // namespace

// Controls are placed relative to ones already set, so the order matters: grid, then the buttons
// beside it, then Cancel, then OK.
CGridAssist BuildCalcListGridTemplate(CBuildDlg& b, LPCTSTR title, std::vector<int> columnWidths, int rows,
                                      UINT gridId, UINT clearAllId, UINT selectAllId) {
  constexpr int kMaxVisibleRows = CCalcListSelectDlg::kMaxVisibleRows;
  b.SetDlg(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, title ? title : "");
  b.SetMargins(8, 6);
  // An empty list still gets the height of one row. 15 rows fit without a scroll bar; 20 rows show
  // 15 and widen the grid by 11 for the bar.
  const CGridAssist assist(kNameWidth, kRowHeight, std::move(columnWidths), kRowHeight,
                           std::clamp(rows, 1, kMaxVisibleRows), rows > kMaxVisibleRows ? kScrollBarWidth : 0);
  assist.AddPlaceholder(b, gridId);
  b.SetX(8, gridId);
  b.SetY(8, gridId);
  b.SetControl(clearAllId, WC_BUTTON, kButton, "&Clear All", kButtonWidth, kButtonHeight);
  if (selectAllId != 0) {
    b.SetControl(selectAllId, WC_BUTTON, kButton, "&Select All", kButtonWidth, kButtonHeight);
    b.PosRight(selectAllId, gridId, 8, CBuildDlg::kAlignTop);
    // With both buttons present, Clear All hangs under Select All; without a selectAllId it takes
    // the top place itself.
    b.PosBelow(clearAllId, selectAllId, 4, CBuildDlg::kAlignLeft);
  } else {
    b.PosRight(clearAllId, gridId, 8, CBuildDlg::kAlignTop);
  }
  // OK and Cancel go below whichever ends lower, Cancel under Clear All.
  const auto bottom = [&](UINT id) { return b.GetY(id) + b.GetHeight(id); };
  // With few rows the buttons reach lower than the grid, so the taller side decides where Cancel
  // goes.
  const UINT lower = bottom(gridId) >= bottom(clearAllId) ? gridId : clearAllId;
  b.SetControl(IDCANCEL, WC_BUTTON, kButton, "Cancel", kButtonWidth, kButtonHeight);
  b.PosBelow(IDCANCEL, lower, 8, CBuildDlg::kAlignKeep);
  // Lines up the right edges: the left edge of Clear All plus its width, less the width of Cancel.
  b.SetX(b.GetX(clearAllId) + b.GetWidth(clearAllId) - b.GetWidth(IDCANCEL), IDCANCEL);
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", kButtonWidth, kButtonHeight);
  b.PosLeft(IDOK, IDCANCEL, 4, CBuildDlg::kAlignTop);
  return assist;
}

// A null entry yields an empty name instead of being skipped, so that row numbers still match
// variable indexes.
std::vector<std::string> CalcListNames(const CCalcArray& variables) {
  std::vector<std::string> names;
  for (int i = 0; i < variables.GetSize(); ++i)
    names.push_back(variables.GetAt(i) ? variables.GetAt(i)->FullName() : std::string());
  return names;
}

CalcListSelectGrid::CalcListSelectGrid(std::vector<std::string> names, std::vector<int> ticks, std::string heading)
    : m_names(std::move(names)), m_ticks(std::move(ticks)), m_heading(std::move(heading)) {
  // Makes one flag per name: missing flags become 0 and surplus ones are dropped, so OnSetup can
  // index both vectors by row.
  m_ticks.resize(m_names.size(), 0);
}

// Column -1 holds the row headings and row -1 the column headings; the check boxes are in column
// 0.
void CalcListSelectGrid::OnSetup() {
  SetDefFont(tw::mfc::StockFont(ANSI_VAR_FONT));
  SetNumberCols(1);
  SetNumberRows(static_cast<long>(m_names.size()));
  SetCurrentCellMode(3);  // focus rectangle and highlight
  SetUserSizingMode(0);
  UseHints(TRUE);
  QuickSetText(-1, -1, "Variable Name [unit]");
  QuickSetText(0, -1, m_heading.c_str());
  for (long row = 0; row < static_cast<long>(m_names.size()); ++row) {
    QuickSetText(-1, row, m_names[static_cast<std::size_t>(row)].c_str());
    QuickSetAlignment(-1, row, UG_ALIGNLEFT);
    QuickSetCellType(0, row, UGCT_CHECKBOX);
    QuickSetBool(0, row, m_ticks[static_cast<std::size_t>(row)] != 0);
  }
}

COLORREF CalcListSelectGrid::OnGetDefBackColor(int section) {
  return section == UG_GRID ? RGB(255, 255, 255) : CUGCtrlDlg::OnGetDefBackColor(section);
}

void CalcListSelectGrid::SetAll(BOOL ticked) {
  for (long row = 0; row < GetNumberRows(); ++row) QuickSetBool(0, row, ticked);
  RedrawAll();
}

std::vector<int> CalcListSelectGrid::GetTicks() {
  std::vector<int> ticks(static_cast<std::size_t>(GetNumberRows()));
  for (long row = 0; row < GetNumberRows(); ++row) ticks[static_cast<std::size_t>(row)] = QuickGetBool(0, row) ? 1 : 0;
  return ticks;
}

// The base receives m_grid before it is constructed, which works because the base constructor only
// binds the reference. The grid works on its own copy of the ticks, while m_ticks refers to the
// caller's vector.
CCalcListSelectDlg::CCalcListSelectDlg(CBuildDlg& builder, const CGridAssist& assist, const CCalcArray& variables,
                                       std::vector<int>& ticks, std::string heading, CWnd* parent)
    : CCalcListGridDlg(builder, assist, m_grid, IDC_GRID, parent),
      m_ticks(ticks),
      m_grid(CalcListNames(variables), ticks, std::move(heading)) {}

BOOL CCalcListSelectDlg::SelectVariables(const CCalcArray& variables, std::vector<int>& ticks, LPCTSTR title,
                                         LPCTSTR heading, CWnd* parent) {
  const std::string column = heading ? heading : "";
  CBuildDlg b;
  const CGridAssist assist = BuildCalcListGridTemplate(b, title, {b.FindExtent(column.c_str()) + 12},
                                                       variables.GetSize(), IDC_GRID, IDC_CLEAR_ALL, IDC_SELECT_ALL);
  CCalcListSelectDlg dialog(b, assist, variables, ticks, column, parent);
  return dialog.DoModal() == IDOK;
}

BOOL CCalcListGridDlg::OnInitDialog() {
  CGridDlg::OnInitDialog();
  // If the grid cannot be created the dialog still opens, and TRUE leaves the initial focus to the
  // dialog manager.
  if (!CreateGrid(m_rGrid, m_assist, m_nGridId)) return TRUE;
  // Uses the same limit as the template, so the scroll style goes with the width reserved for the
  // bar.
  if (m_rGrid.GetNumberRows() > CCalcListSelectDlg::kMaxVisibleRows) m_rGrid.ModifyStyle(0, WS_VSCROLL);
  m_rGrid.SetFocus();
  return FALSE;  // the focus is the grid's
}

void CCalcListSelectDlg::OnOK() {
  // Without a grid window there are no cells to read, and the caller's ticks stay as they were.
  if (m_grid.GetSafeHwnd()) {
    const std::vector<int> ticks = m_grid.GetTicks();
    // The vector only grows: with 3 variables and 5 ticks, the first 3 are overwritten and the
    // last 2 stay.
    if (m_ticks.size() < ticks.size()) m_ticks.resize(ticks.size());
    std::copy(ticks.begin(), ticks.end(), m_ticks.begin());
  }
  CCalcListGridDlg::OnOK();
}

BOOL CCalcListSelectDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == IDC_SELECT_ALL || LOWORD(wParam) == IDC_CLEAR_ALL)) {
    // The comparison doubles as the new state: TRUE for Select All, FALSE for Clear All.
    m_grid.SetAll(LOWORD(wParam) == IDC_SELECT_ALL);
    return TRUE;
  }
  return CCalcListGridDlg::OnCommand(wParam, lParam);
}
