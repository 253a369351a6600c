/*
 * Runs the overlay setup dialog, which edits the offsets between files and opens a grid for
 * colours, symbols or line types. One grid dialog class serves all three, told apart by
 * EOverlayTable; its constructor lays out the controls, and the grid control calls back into it to
 * fill cells and to handle double clicks and the space key. Cell edits stay in the grid until OK
 * copies them to the setup, while edits made through a heading reach the setup at once. The
 * functions at the end show the dialogs modally and work on the caller's setup in place.
 */
#include "processing/chartix/OverlaySetupDlg.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/builddlg/DynDlg.h"
#include "platform/utility/EditHelpers.h"
#include "platform/utility/Help.h"
#include "processing/chartix/ColorWheelDlg.h"
#include "processing/chartix/PlotSetupValues.h"
#include "processing/chartix/SelectLineDlg.h"

namespace {

// The two dialogs number their controls separately, so 301 to 303 may occur in both. Labels 302 to
// 305 and boxes 306 to 309 are runs of four, reached by adding the axis number; nothing else may
// be given an id inside them.
enum : UINT {
  IDC_OVERLAY_HELP = 301, IDC_OVERLAY_LABEL = 302, IDC_OVERLAY_OFFSET = 306, IDC_OVERLAY_COLORS = 310,
  IDC_OVERLAY_SYMBOLS = 311, IDC_OVERLAY_LINES = 312,
  IDC_GRID_DEFAULTS = 301, IDC_GRID_HELP = 302, IDC_GRID = 303,
};
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;

// Holds the setup by reference, so the setup must outlive the dialog. The grids opened from here
// store into that same setup, and what they stored remains when this dialog is cancelled.
class COverlaySetupDlg : public CDynDlg {
 public:
  explicit COverlaySetupDlg(CChartixPsu& setup) : m_Setup(setup) {
    CBuildDlg b;
    b.SetDlg(kDialog, "Overlay Setup");
    b.SetMargins(8, 6);
    const int buttonWidth = b.FindExtent("Line Symbols...") + 12;
    // The id of the last control placed in the left column. 0 means none yet: the next control
    // then gets a fixed position instead of one below another. On a TS plot, which has no offset
    // boxes, that is the first button.
    UINT above = 0;
    if (!setup.IsTSPlot()) {
      for (int i = 0; i < 4; ++i) {
        const UINT label = IDC_OVERLAY_LABEL + static_cast<UINT>(i), box = IDC_OVERLAY_OFFSET + static_cast<UINT>(i);
        const std::string text = OverlayColumnHeading(setup, i) + " offset";
        // Every label gets the width of the same sample text, so that the boxes to the right of
        // them line up.
        b.SetControl(label, WC_STATIC, WS_VISIBLE | SS_LEFT, text.c_str(), b.FindExtent("Y Axis 4 offset") + 8, 10);
        if (above == 0) b.SetX(8, label), b.SetY(8, label);
        else b.PosBelow(label, above, 6, CBuildDlg::kAlignLeft);
        b.SetControl(box, WC_EDIT, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, "", 48, 12);
        b.PosRight(box, label, 4, CBuildDlg::kAlignTop);
        above = label;
      }
    }
    const UINT buttons[] = {IDC_OVERLAY_COLORS, IDC_OVERLAY_SYMBOLS, IDC_OVERLAY_LINES};
    const char* texts[] = {"Line Colors...", "Line Symbols...", "Line Types..."};
    for (int i = 0; i < 3; ++i) {
      b.SetControl(buttons[i], WC_BUTTON, kButton, texts[i], buttonWidth, 14);
      if (above == 0) b.SetX(8, buttons[i]), b.SetY(8, buttons[i]);
      else b.PosBelow(buttons[i], above, i == 0 ? 10 : 4, CBuildDlg::kAlignLeft);
      above = buttons[i];
    }
    b.SetControl(IDC_OVERLAY_HELP, WC_BUTTON, kButton, "Help", 40, 14);
    b.PosBelow(IDC_OVERLAY_HELP, above, 10, CBuildDlg::kAlignLeft);
    b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 40, 14);
    b.PosRight(IDOK, IDC_OVERLAY_HELP, 4, CBuildDlg::kAlignTop);
    b.SetControl(IDCANCEL, WC_BUTTON, kButton, "Cancel", 40, 14);
    b.PosRight(IDCANCEL, IDOK, 4, CBuildDlg::kAlignTop);
    SetTemplate(b);
  }

 protected:
  BOOL OnInitDialog() override {
    CDynDlg::OnInitDialog();
    if (!m_Setup.IsTSPlot())
      for (int i = 0; i < 4; ++i)
        TWUtility::DoubleToEdit(m_Setup.m_OverlaySetup.m_Offset[i], GetDlgItem(IDC_OVERLAY_OFFSET + i), "%g");
    // Exactly one of the two buttons is enabled: symbols for monochrome or symbol-only plots,
    // colours for the others. Line types stay available in both cases.
    const bool symbols = m_Setup.m_MonchromePlot || m_Setup.m_PlotSymbolsOnly;
    GetDlgItem(IDC_OVERLAY_COLORS)->EnableWindow(!symbols);
    GetDlgItem(IDC_OVERLAY_SYMBOLS)->EnableWindow(symbols);
    return TRUE;
  }
  void OnOK() override {
    // Box after box; a refused one (told by the helper) leaves those before it stored.
    if (!m_Setup.IsTSPlot())
      for (int i = 0; i < 4; ++i)
        if (!TWUtility::EditToDouble(GetDlgItem(IDC_OVERLAY_OFFSET + i), m_Setup.m_OverlaySetup.m_Offset[i])) return;
    // Reached only when all the offsets were accepted; the return above skips this call and so
    // keeps the dialog open.
    CDynDlg::OnOK();
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    switch (LOWORD(wParam)) {
      case IDC_OVERLAY_COLORS: DispOverlayColorsDlg(m_Setup); return TRUE;
      case IDC_OVERLAY_SYMBOLS: DispOverlaySymbolsDlg(m_Setup); return TRUE;
      case IDC_OVERLAY_LINES: DispOverlayLinesDlg(m_Setup); return TRUE;
      case IDC_OVERLAY_HELP: TWUtility::CHelp::LaunchHtmlHelp(1281, TWUtility::CHelp::kContext); return TRUE;
      default: return CDynDlg::OnCommand(wParam, lParam);
    }
  }

 private:
  CChartixPsu& m_Setup;
};

// Which table a grid edits.
enum class EOverlayTable { Colors, Lines, Symbols };

// Declared ahead because the two classes need each other: the grid refers to its owner, and the
// owner has the grid as a member. The grid's methods that call the owner are therefore defined
// after both classes.
class COverlayGridDlg;

// Keeps no settings of its own and passes each edit on to the owner. An index of -1 stands for a
// heading: row -1 holds the column headings and column -1 the row headings.
class OverlayGrid : public CUGCtrlDlg {
 public:
  explicit OverlayGrid(COverlayGridDlg& owner) : m_Owner(owner) {}
  void OnSetup() override;
  void OnDClicked(int col, long row, RECT*, POINT*, BOOL) override;
  void OnTH_DClicked(int col, long, RECT*, POINT*, BOOL) override;
  void OnSH_DClicked(int, long row, RECT*, POINT*, BOOL) override;
  void OnKeyDown(UINT* key, BOOL processed) override;

 private:
  COverlayGridDlg& m_Owner;
};

// Rows are the ten overlay sets. Columns are the four axes of an XY plot, or a single one for a TS
// plot, whose values lie in table column 4.
class COverlayGridDlg : public CGridDlg {
 public:
  COverlayGridDlg(CChartixPsu& setup, EOverlayTable table)
      : m_Setup(setup), m_Table(table), m_bTS(setup.IsTSPlot()), m_nColumns(setup.IsTSPlot() ? 1 : 4),
        m_Assist(0, 0, std::vector<int>{}, 0, 0, 0) {
    CBuildDlg b;
    b.SetDlg(kDialog, table == EOverlayTable::Colors ? "Line Colors" : table == EOverlayTable::Lines ? "Line Types" : "Line Symbols");
    b.SetMargins(8, 6);
    const SValueTable* values = Values();
    // Colour cells show no text and get a fixed width; the others must hold the longest choice,
    // with some room to spare.
    const int width = values ? b.FindMaxExtent(values->texts, values->count) + 20 : 40;
    // Replaces the empty assist from the initialiser list, as the column width is known only after
    // the texts were measured. It has to be in place before the placeholder is added.
    m_Assist = CGridAssist(30, 11, std::vector<int>(static_cast<std::size_t>(m_nColumns), width), 11, 10, 0);
    m_Assist.AddPlaceholder(b, IDC_GRID);
    b.SetX(8, IDC_GRID);
    b.SetY(8, IDC_GRID);
    b.SetControl(IDC_GRID_DEFAULTS, WC_BUTTON, kButton, "&Defaults", 40, 14);
    b.PosBelow(IDC_GRID_DEFAULTS, IDC_GRID, 8, CBuildDlg::kAlignLeft);
    b.SetControl(IDC_GRID_HELP, WC_BUTTON, kButton, "Help", 40, 14);
    b.PosRight(IDC_GRID_HELP, IDC_GRID_DEFAULTS, 4, CBuildDlg::kAlignTop);
    b.SetControl(IDCANCEL, WC_BUTTON, kButton, "Cancel", 40, 14);
    b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 40, 14);
    // OK and Cancel under the grid's right edge; a grid narrower than the
    // row of buttons (a TS plot's one column) has them follow Help instead.
    b.PosBelow(IDCANCEL, IDC_GRID, 8, CBuildDlg::kAlignRight);
    b.PosLeft(IDOK, IDCANCEL, 4, CBuildDlg::kAlignTop);
    // Measures whether OK starts less than 8 units after Help ends. If so, both buttons are placed
    // again, OK first, because Cancel is positioned from it.
    if (b.GetX(IDOK) < b.GetX(IDC_GRID_HELP) + b.GetWidth(IDC_GRID_HELP) + 8) {
      b.PosRight(IDOK, IDC_GRID_HELP, 8, CBuildDlg::kAlignTop);
      b.PosRight(IDCANCEL, IDOK, 4, CBuildDlg::kAlignTop);
    }
    SetTemplate(b);
  }

  int Columns() const { return m_nColumns; }
  std::string Heading(int column) const { return OverlayColumnHeading(m_Setup, column); }
  // Grid column 0 of a TS plot stands for table column 4: row 2 gives entry 2 * 5 + 4 = 14, where
  // an XY plot gives 10.
  int Entry(int row, int column) const { return COverlaySetup::Entry(row, m_bTS ? 4 : column); }
  // Null for colours, which have no list of names, so callers have to rule out colours or test for
  // null before using the result.
  const SValueTable* Values() const {
    return m_Table == EOverlayTable::Lines ? &kLineTypeTable : m_Table == EOverlayTable::Symbols ? &kSymbolTable : nullptr;
  }
  int* Array() {
    COverlaySetup& o = m_Setup.m_OverlaySetup;
    return m_Table == EOverlayTable::Colors ? o.m_ColorArray : m_Table == EOverlayTable::Lines ? o.m_LineArray : o.m_SymbolArray;
  }

  // Shows the table's entry in a cell.
  void ShowCell(int column, int row) {
    const int value = Array()[Entry(row, column)];
    // The cell's background is the only place where the grid keeps a colour, and OnOK reads it
    // back from there.
    if (m_Table == EOverlayTable::Colors) m_Grid.QuickSetBackColor(column, row, static_cast<COLORREF>(value));
    else m_Grid.QuickSetText(column, row, Values()->Text(value));
  }
  void EditCell(int column, long row) {
    // Line types and symbols are chosen in the cell's own drop list, so only colours need a
    // dialog. Negative indices are headings.
    if (m_Table != EOverlayTable::Colors || column < 0 || row < 0) return;
    // Starts from the colour in the cell and not the one in the setup, so a choice not yet stored
    // is picked up again.
    CColorDialog dialog(m_Grid.GetCellBackColor(column, row), 0, this);
    if (dialog.DoModal() == IDOK) m_Grid.QuickSetBackColor(column, row, dialog.GetColor()), m_Grid.RedrawAll();
  }
  // A heading sets a whole column (row -1) or row (column -1) straight in the setup.
  void EditHeading(int row, int column) {
    if (m_bTS && row >= 0) return;
    const bool changed = m_Table == EOverlayTable::Colors   ? RunColorWheelDlg(m_Setup, row, column)
                         : m_Table == EOverlayTable::Lines ? DispSelectLineDlg(m_Setup, row, column)
                                                           : DispSelectSymbolDlg(m_Setup, row, column);
    if (!changed) return;
    // Only the row or column that was set is fetched from the setup, so pending edits in other
    // cells survive. With row -1 and column 2 these are the ten cells of column 2.
    for (int r = 0; r < COverlaySetup::kRows; ++r)
      for (int c = 0; c < m_nColumns; ++c)
        if ((row < 0 && c == column) || r == row) ShowCell(c, r);
    m_Grid.RedrawAll();
  }

 protected:
  BOOL OnInitDialog() override {
    CGridDlg::OnInitDialog();
    CreateGrid(m_Grid, m_Assist, IDC_GRID);
    m_Grid.SetFocus();  // the grid starts with the keyboard
    // FALSE tells Windows that the focus was already set; TRUE would move it to the first control.
    return FALSE;
  }
  void OnOK() override {
    for (int r = 0; r < COverlaySetup::kRows; ++r)
      for (int c = 0; c < m_nColumns; ++c) {
        if (m_Table == EOverlayTable::Colors) {
          Array()[Entry(r, c)] = static_cast<int>(m_Grid.GetCellBackColor(c, r));
        } else {
          const int value = Values()->Find(static_cast<const char*>(m_Grid.QuickGetText(c, r)));
          // A text that is not in the table gives -1, and the stored number then stays as it was.
          if (value >= 0) Array()[Entry(r, c)] = value;
        }
      }
    CGridDlg::OnOK();
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDC_GRID_DEFAULTS) {
      // Only the cells are changed here; the setup follows at OK. The values have to match the
      // defaults of COverlaySetup.
      static const int kColors[] = {kColorGreen, kColorNavy, kColorMaroon, kColorPurple};
      static const int kSymbols[] = {3, 9, 5, 11};
      for (int r = 0; r < COverlaySetup::kRows; ++r)
        for (int c = 0; c < m_nColumns; ++c) {
          const int k = m_bTS ? 0 : c;
          if (m_Table == EOverlayTable::Colors) m_Grid.QuickSetBackColor(c, r, static_cast<COLORREF>(kColors[k]));
          else m_Grid.QuickSetText(c, r, Values()->Text(m_Table == EOverlayTable::Lines ? 0 : kSymbols[k]));
        }
      m_Grid.RedrawAll();
      return TRUE;
    }
    if (LOWORD(wParam) == IDC_GRID_HELP) {
      const int topic = m_Table == EOverlayTable::Colors ? 1282 : m_Table == EOverlayTable::Lines ? 1285 : 1284;
      TWUtility::CHelp::LaunchHtmlHelp(topic, TWUtility::CHelp::kContext);
      return TRUE;
    }
    return CGridDlg::OnCommand(wParam, lParam);
  }

 public:
  // Receives *this before the members below are initialised, so OverlayGrid's constructor may do
  // no more than keep the reference.
  OverlayGrid m_Grid{*this};

 private:
  CChartixPsu& m_Setup;
  EOverlayTable m_Table;
  bool m_bTS;
  int m_nColumns;
  CGridAssist m_Assist;
};

void OverlayGrid::OnSetup() {
  SetDefFont(tw::mfc::StockFont(ANSI_VAR_FONT));
  SetNumberCols(m_Owner.Columns());
  SetNumberRows(COverlaySetup::kRows);
  SetCurrentCellMode(1);
  SetUserSizingMode(0);
  QuickSetText(-1, -1, "File");
  // Each choice ends with a newline, which separates the entries of a drop list: "Thin
  // Solid\nDash\n" and so on. For colours the string stays empty and is not used.
  std::string choices;
  if (const SValueTable* values = m_Owner.Values())
    for (int i = 0; i < values->count; ++i) choices += std::string(values->Text(i)) + "\n";
  for (int c = 0; c < m_Owner.Columns(); ++c) QuickSetText(c, -1, m_Owner.Heading(c).c_str());
  for (long r = 0; r < COverlaySetup::kRows; ++r) {
    // Headings count from 1 while rows count from 0. As the rows repeat after ten files, the row
    // headed 1 also serves the 11th and 21st.
    QuickSetText(-1, r, std::to_string(r + 1).c_str());
    for (int c = 0; c < m_Owner.Columns(); ++c) {
      if (m_Owner.Values() != nullptr) {
        QuickSetCellType(c, r, UGCT_DROPLIST);
        QuickSetLabelText(c, r, choices.c_str());
      }
      m_Owner.ShowCell(c, static_cast<int>(r));
    }
  }
}

void OverlayGrid::OnDClicked(int col, long row, RECT*, POINT*, BOOL) { m_Owner.EditCell(col, row); }
void OverlayGrid::OnTH_DClicked(int col, long, RECT*, POINT*, BOOL) {
  // A negative column, as for the corner cell, belongs to no axis and is ignored.
  if (col >= 0) m_Owner.EditHeading(-1, col);
}
void OverlayGrid::OnSH_DClicked(int, long row, RECT*, POINT*, BOOL) {
  if (row >= 0) m_Owner.EditHeading(static_cast<int>(row), -1);
}
void OverlayGrid::OnKeyDown(UINT* key, BOOL) {
  // Gives the keyboard the same way into a colour cell as a double click.
  if (key != nullptr && *key == VK_SPACE) m_Owner.EditCell(GetCurrentCol(), GetCurrentRow());
}

}  // namespace

// Does not report whether OK or Cancel was chosen; a caller that must know if something changed
// has to compare the setup before and after.
void DispOverlaySetupDlg(CChartixPsu& setup) {
  COverlaySetupDlg dialog(setup);
  dialog.DoModal();
}

void DispOverlayColorsDlg(CChartixPsu& setup) {
  COverlayGridDlg dialog(setup, EOverlayTable::Colors);
  dialog.DoModal();
}

void DispOverlayLinesDlg(CChartixPsu& setup) {
  COverlayGridDlg dialog(setup, EOverlayTable::Lines);
  dialog.DoModal();
}

void DispOverlaySymbolsDlg(CChartixPsu& setup) {
  COverlayGridDlg dialog(setup, EOverlayTable::Symbols);
  dialog.DoModal();
}
