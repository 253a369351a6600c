/*
 * Runs one modal picker for both line types and symbols; the flag passed by the two Disp functions
 * selects the text table shown and the setup array written. The constructor builds the template,
 * OnInitDialog preselects a stored value, and OnOK writes the choice through the setup reference
 * into each entry of one overlay set or one axis column. A row of 0 or more selects a set, and a
 * negative row lets the column decide.
 */
#include "processing/chartix/SelectLineDlg.h"

#include <algorithm>
#include <cstdio>

#include "platform/builddlg/DynDlg.h"
#include "processing/chartix/PlotSetupValues.h"

namespace {

constexpr UINT IDC_PICK_LIST = 301;

class CSelectOverlayValueDlg : public CDynDlg {
 public:
  // The TS flag is read once here, so the dialog shows and stores the same column for as long as
  // it runs.
  CSelectOverlayValueDlg(CChartixPsu& setup, int row, int column, bool symbols)
      : m_Setup(setup), m_nRow(row), m_nColumn(column), m_bSymbols(symbols), m_bTS(setup.IsTSPlot()) {
    const SValueTable& table = Table();
    CBuildDlg b;
    b.SetDlg(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE,
             OverlayDialogTitle(symbols ? "Line Symbols" : "Line Types", setup, row, column).c_str());
    b.SetMargins(8, 6);
    b.SetComboBox(IDC_PICK_LIST, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                  b.FindMaxExtent(table.texts, table.count) + 20, symbols ? 128 : 112);
    b.SetX(8, IDC_PICK_LIST);
    b.SetY(6, IDC_PICK_LIST);
    b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 40, 14);
    b.SetControl(IDCANCEL, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 40, 14);
    if (symbols) {
      // The first button hangs on the list and the second on the first, so each pair has to be
      // positioned in this order.
      b.PosBelowCombo(IDCANCEL, IDC_PICK_LIST, 8, CBuildDlg::kAlignRight);
      b.PosLeft(IDOK, IDCANCEL, 4, CBuildDlg::kAlignTop);
    } else {
      b.PosBelowCombo(IDOK, IDC_PICK_LIST, 8, CBuildDlg::kAlignLeft);
      b.PosRight(IDCANCEL, IDOK, 4, CBuildDlg::kAlignTop);
    }
    SetTemplate(b);
  }

 protected:
  BOOL OnInitDialog() override {
    CDynDlg::OnInitDialog();
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_PICK_LIST));
    const SValueTable& table = Table();
    AddTableTexts(list, table);
    // A single entry stands for the whole set or column: row 2 shows Entry(2, 0), and a negative
    // row shows set 0's entry of the column. OK then makes the entries equal even if they differed
    // before.
    const int entry = m_nRow >= 0 ? COverlaySetup::Entry(m_nRow, 0) : COverlaySetup::Entry(0, Column());
    const int stored = Array()[entry];
    list->SetCurSel(table.Contains(stored) ? stored : -1);
    return TRUE;
  }
  void OnOK() override {
    const auto* list = static_cast<const CComboBox*>(GetDlgItem(IDC_PICK_LIST));
    const int choice = list->GetCurSel();
    // Without a choice nothing is stored: a value outside the table never gets in.
    if (Table().Contains(choice)) {
      // A set fills columns 0 to 3 and leaves the TS column 4 as it was.
      if (m_nRow >= 0)
        for (int c = 0; c < 4; ++c) Array()[COverlaySetup::Entry(m_nRow, c)] = choice;
      else
        for (int r = 0; r < COverlaySetup::kRows; ++r) Array()[COverlaySetup::Entry(r, Column())] = choice;
    }
    CDynDlg::OnOK();
  }

 private:
  const SValueTable& Table() const { return m_bSymbols ? kSymbolTable : kLineTypeTable; }
  int* Array() { return m_bSymbols ? m_Setup.m_OverlaySetup.m_SymbolArray : m_Setup.m_OverlaySetup.m_LineArray; }
  // Keeps the index inside the table: column 7 becomes 3 and -1 becomes 0, while a TS plot ignores
  // the argument.
  int Column() const { return m_bTS ? 4 : std::clamp(m_nColumn, 0, 3); }

  CChartixPsu& m_Setup;
  int m_nRow, m_nColumn;
  bool m_bSymbols, m_bTS;
};

}  // namespace

std::string OverlayColumnHeading(const CChartixPsu& setup, int column) {
  if (setup.IsTSPlot()) return "TS";
  char text[32];
  std::snprintf(text, sizeof text, "%c Axis %d", setup.IsSingleX() ? 'Y' : 'X', column + 1);
  return text;
}

std::string OverlayDialogTitle(const char* prefix, const CChartixPsu& setup, int row, int column) {
  // The row wins over the column: row 2 with "Line Types" gives "Line Types, Set 3".
  if (row >= 0) return std::string(prefix) + ", Set " + std::to_string(row + 1);
  return std::string(prefix) + ", " + OverlayColumnHeading(setup, column);
}

bool DispSelectLineDlg(CChartixPsu& setup, int row, int column) {
  CSelectOverlayValueDlg dialog(setup, row, column, false);
  return dialog.DoModal() == IDOK;
}

bool DispSelectSymbolDlg(CChartixPsu& setup, int row, int column) {
  CSelectOverlayValueDlg dialog(setup, row, column, true);
  return dialog.DoModal() == IDOK;
}
