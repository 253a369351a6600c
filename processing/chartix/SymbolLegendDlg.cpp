/*
 * Shows the symbol of each file on each axis in a modeless grid and lets a double click move or
 * switch off one highlight. DispSymbolLegendDlg constructs the object; CreateLegend then builds
 * the template and the window, and OnInitDialog fills the symbol list and creates the grid. The
 * grid calls back into the dialog through its reference, and ToggleHighlight keeps the remembered
 * cell, the grid and the plot in step.
 */
#include "processing/chartix/SymbolLegendDlg.h"

#include <algorithm>
#include <cstdio>

#include "platform/utility/Help.h"
#include "processing/chartix/PlotSetupValues.h"
#include "processing/chartix/PlotView.h"

namespace {

enum : UINT { IDC_SYMBOL_LABEL = 201, IDC_SYMBOL_GRID = 301, IDC_SYMBOL_NAV = 302, IDC_SYMBOL_HELP = 303,
              IDC_SYMBOL_LIST = 304 };
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

}  // namespace

// Index -1 addresses the headings. The cells get their text and white background through
// SetHighlight with false, which does nothing unless the grid's window exists.
void SymbolLegendGrid::OnSetup() {
  SetNumberCols(m_Legend.Columns());
  SetNumberRows(m_Legend.Rows());
  QuickSetText(-1, -1, "File");
  for (int c = 0; c < m_Legend.Columns(); ++c) QuickSetText(c, -1, m_Legend.ColumnHeading(c).c_str());
  for (long r = 0; r < m_Legend.Rows(); ++r) {
    QuickSetText(-1, r, m_Legend.FileName(static_cast<int>(r)).c_str());
    QuickSetAlignment(-1, r, UG_ALIGNLEFT);
    for (int c = 0; c < m_Legend.Columns(); ++c) m_Legend.SetHighlight(static_cast<int>(r), c, false);
  }
}

void SymbolLegendGrid::OnDClicked(int col, long row, RECT*, POINT*, BOOL) {
  // The grid reports column before row, while the dialog takes the row first. A click on a heading
  // arrives as -1 and is ignored there.
  m_Legend.ToggleHighlight(static_cast<int>(row), col);
}

// The highlight symbol is a copy: the list changes it without touching the setup, and ClosedValue
// hands it on. The grid measures stay zero until CreateLegend works them out.
CSymbolLegendDlg::CSymbolLegendDlg(CChartix* module, CWnd* plotWindow)
    : CPlotLegendDlg(module, plotWindow, 0),
      m_nHighlightSymbol(module->m_WorkingPsu.m_OverlaySetup.m_HighlightSymbol),
      m_Assist(0, 0, std::vector<int>{}, 0, 0, 0) {}

CSymbolLegendDlg* DispSymbolLegendDlg(CChartix* module, CWnd* plotWindow) { return new CSymbolLegendDlg(module, plotWindow); }

BOOL CSymbolLegendDlg::CreateLegend() {
  CBuildDlg b;
  b.SetDlg(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, "Plot Legend");
  b.SetFont("MS Sans Serif", 8);
  b.SetMargins(8, 6);
  const int symbolWidth = b.FindMaxExtent(kSymbolTable.texts, kSymbolTable.count);
  // At most two columns and 1 to 10 rows go into the measures: 14 files give 10 rows and a last
  // argument of 11, no files give 1 row and 0.
  m_Assist = CGridAssist(RowHeadingWidth(b, 0), 11,
                         std::vector<int>(static_cast<std::size_t>(std::min(m_nColumns, 2)), symbolWidth + 8), 11,
                         std::clamp(m_nRows, 1, 10), m_nRows > 10 ? 11 : 0);
  b.SetControl(IDC_SYMBOL_LABEL, WC_STATIC, WS_VISIBLE | SS_LEFT, "Highlight symbol", b.FindExtent("Highlight symbol") + 4, 10);
  b.SetX(8, IDC_SYMBOL_LABEL);
  b.SetY(8, IDC_SYMBOL_LABEL);
  b.SetComboBox(IDC_SYMBOL_LIST, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, symbolWidth + 20, 128);
  b.PosRight(IDC_SYMBOL_LIST, IDC_SYMBOL_LABEL, 4, CBuildDlg::kAlignTop);
  m_Assist.AddPlaceholder(b, IDC_SYMBOL_GRID);
  b.PosBelowCombo(IDC_SYMBOL_GRID, IDC_SYMBOL_LABEL, 8, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_SYMBOL_HELP, WC_BUTTON, kButton, "Help", 40, 14);
  b.PosBelow(IDC_SYMBOL_HELP, IDC_SYMBOL_GRID, 8, CBuildDlg::kAlignLeft);
  b.SetControl(IDCANCEL, WC_BUTTON, kButton, "Cancel", 40, 14);
  b.PosBelow(IDCANCEL, IDC_SYMBOL_GRID, 8, CBuildDlg::kAlignRight);
  // The open symbol list ends no lower than the Cancel button.
  int drop = 128;
  while (drop > 8 && b.GetY(IDC_SYMBOL_LIST) + drop > b.GetY(IDCANCEL) + b.GetHeight(IDCANCEL)) drop -= 8;
  // Needs the final place of Cancel. With the list at 8 and Cancel ending at 100, the height falls
  // from 128 in steps of 8 to 88, as 8 + 88 = 96 fits and 8 + 96 = 104 does not.
  b.SetSize(IDC_SYMBOL_LIST, b.GetWidth(IDC_SYMBOL_LIST), drop);
  return CreateModelessDynDlg(b, m_pPlotWindow);
}

BOOL CSymbolLegendDlg::OnInitDialog() {
  CPlotLegendDlg::OnInitDialog();
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_SYMBOL_LIST));
  AddTableTexts(list, kSymbolTable);
  list->SetCurSel(kSymbolTable.Contains(m_nHighlightSymbol) ? m_nHighlightSymbol : -1);
  CreateGrid(m_Grid, m_Assist, IDC_SYMBOL_GRID);
  MoveToStoredPlace();
  return TRUE;
}

std::string CSymbolLegendDlg::CellText(int row, int column) const {
  // A TS plot has one symbol per file, kept in column 4, so the asked column is ignored.
  return kSymbolTable.Text(m_Setup.m_OverlaySetup.GetSymbol(row, m_bTS ? 4 : column));
}

void CSymbolLegendDlg::SetHighlight(int row, int column, bool on) {
  // The remembered cell starts at -1, -1, so ToggleHighlight relies on this test when it clears a
  // cell that was never set.
  if (row < 0 || row >= m_nRows || column < 0 || column >= m_nColumns || !m_Grid.GetSafeHwnd()) return;
  m_Grid.QuickSetText(column, row, on ? kSymbolTable.Text(m_nHighlightSymbol) : CellText(row, column).c_str());
  m_Grid.QuickSetBackColor(column, row, on ? static_cast<COLORREF>(m_Setup.m_OverlaySetup.m_HighlightColor) : RGB(255, 255, 255));
}

void CSymbolLegendDlg::ToggleHighlight(int row, int column) {
  if (row < 0 || column < 0) return;
  // Clicking cell (0, 1) twice switches it on and off. Clicking (2, 0) while (0, 1) is lit
  // restores that cell first and then lights the new one.
  if (row == m_nRow && column == m_nColumn) {
    m_bHighlightOn = !m_bHighlightOn;
  } else {
    SetHighlight(m_nRow, m_nColumn, false);
    m_bHighlightOn = true;
  }
  m_nRow = row;
  m_nColumn = column;
  SetHighlight(row, column, m_bHighlightOn);
  if (m_Grid.GetSafeHwnd()) m_Grid.RedrawAll();
  Highlight(row, column, m_Setup.m_OverlaySetup.m_HighlightColor, m_nHighlightSymbol);
}

void CSymbolLegendDlg::OnCancel() {
  // Toggling the remembered cell takes the same-cell branch, which switches the highlight off
  // while the window still exists.
  if (m_bHighlightOn) ToggleHighlight(m_nRow, m_nColumn);
  DestroyWindow();
}

BOOL CSymbolLegendDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_SYMBOL_LIST && HIWORD(wParam) == CBN_SELCHANGE) {
    const int choice = static_cast<const CComboBox*>(GetDlgItem(IDC_SYMBOL_LIST))->GetCurSel();
    // The new symbol applies from the next highlight; a cell already lit keeps its text until it
    // is clicked again.
    if (kSymbolTable.Contains(choice)) m_nHighlightSymbol = choice;
    return TRUE;
  }
  if (LOWORD(wParam) == IDC_SYMBOL_HELP) {
    TWUtility::CHelp::LaunchHtmlHelp(1287, TWUtility::CHelp::kContext);
    return TRUE;
  }
  return CPlotLegendDlg::OnCommand(wParam, lParam);
}
