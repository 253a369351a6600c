/*
 * Holds the chosen variables in m_places, one place per grid row with its own variable copy,
 * digits, colours and column width, and paints the grid from them. SetpSelCalcData has to run
 * before SetupGrid, because it fixes the dialog, the settings and the column count that SetupGrid
 * builds from. The grid control's mouse, key and edit events are turned into calls on
 * CSelCalcGridAct, which changes a place and then repaints it through ShowRow. Used rows stay
 * contiguous from row 0, with m_nRowsUsed as the first free one. The settings' rows are replaced
 * only in SaveToSettings, so edits in the grid don't reach them before that.
 */
#include "castview/displays/SelCalcGrid.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "castview/displays/CalcTreeAct.h"
#include "castview/displays/ReceivedDataRules.h"
#include "platform/calc/Calc.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/mfc/TextMetrics.h"
#include "platform/os/DebugOutput.h"

namespace CV2004 {

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kMostDigits = kMostDecimalDigits;

// Makes an object of the same calc ID and copies the contents into it. The caller owns the result.
// Null comes back for a null input or when creating or copying fails, and a half-made copy is then
// freed by the unique_ptr.
CCalc* CopyOf(const CCalc* calc) {
  if (!calc) return nullptr;
  std::unique_ptr<CCalc> copy(CreateCalcObject(calc->GetCalcID()));
  if (!copy || !CopyCalcObject(copy.get(), calc)) return nullptr;
  return copy.release();
}

// The colour dialog from `initial`; true with the chosen colour on OK.
// The colour grid's two heading rows: 11 pixels each, or room for the
// letters of the grid's font and the cell's margin where they are taller.
int HeadingRowHeight() {
  // For example, a text height of 16 with 3 of internal leading gives 13 + 2 = 15 pixels, while 11
  // with 3 gives 10 and is raised to 11.
  const TEXTMETRIC metrics = tw::mfc::MetricsOf(tw::mfc::StockFont(ANSI_VAR_FONT));
  return std::max(11, static_cast<int>(metrics.tmHeight - metrics.tmInternalLeading) + 2);
}

// On Cancel `chosen` is left untouched, so callers must test the result before using the colour.
bool ChooseColorFrom(CWnd* parent, COLORREF initial, COLORREF& chosen) {
  CColorDialog dialog(initial, CC_RGBINIT, parent);
  if (dialog.DoModal() != IDOK) return false;
  chosen = dialog.GetColor();
  return true;
}

}  // namespace

// CSelCalcGridCtrl -------------------------------------------------------------

void CSelCalcGridCtrl::OnSetup() {
  // HeadingRowHeight measures this same stock font, so a different font here needs the same change
  // there.
  SetDefFont(tw::mfc::StockFont(ANSI_VAR_FONT));
  SetDoubleBufferMode(TRUE);
  SetCurrentCellMode(2);
  SetUserSizingMode(0);
}

COLORREF CSelCalcGridCtrl::OnGetDefBackColor(int section) {
  return section == UG_GRID ? kWhite : CUGCtrlDlg::OnGetDefBackColor(section);
}

// Moves within one row are ignored, so the buttons and the tree selection are refreshed only when
// the row differs.
void CSelCalcGridCtrl::OnCellChange(int /*oldCol*/, int /*newCol*/, long oldRow, long newRow) {
  if (oldRow != newRow) m_act.OnCurrentRowChanged(newRow);
}

// Editing starts on the press, not on the release, and with key 0 because no character was typed.
void CSelCalcGridCtrl::OnLClicked(int col, long row, int updn, RECT*, POINT*, BOOL) {
  if (updn && col == kSelCalcDigitsColumn && m_act.IsRowUsed(row)) StartEdit(col, row, 0);
}

void CSelCalcGridCtrl::OnDClicked(int col, long row, RECT*, POINT*, BOOL) {
  if (!m_act.HasColor() || !m_act.IsRowUsed(row)) return;
  if (col != kSelCalcTextColumn && col != kSelCalcBackColumn) return;
  COLORREF color = 0;
  if (ChooseColorFrom(m_act.GetDialog(), m_act.GetColor(col, row), color)) m_act.SetColor(col, row, color);
}

// Double-clicking a heading acts on the whole column: Digits resets every used row after a
// question, and a colour heading gives one chosen colour to the used rows. The colour dialog
// starts from row 0, which exists even in an empty grid because the capacity is at least 1.
void CSelCalcGridCtrl::OnTH_DClicked(int col, long /*row*/, RECT*, POINT*, BOOL) {
  if (col == kSelCalcDigitsColumn) {
    CWnd* dialog = m_act.GetDialog();
    if (dialog && dialog->MessageBox("Do you want to reset all cells to the variable defaults?", "Reset Decimal Digits",
                                     MB_YESNO | MB_ICONQUESTION) == IDYES)
      m_act.ResetAllDigits();
    return;
  }
  if (!m_act.HasColor() || (col != kSelCalcTextColumn && col != kSelCalcBackColumn)) return;
  COLORREF color = 0;
  if (!ChooseColorFrom(m_act.GetDialog(), m_act.GetColor(col, 0), color)) return;
  for (long row = 0; row < m_act.GetRowsUsed(); ++row) m_act.SetColor(col, row, color);
}

// In the digits column the typed key is passed on to open the editor. Elsewhere a space acts as a
// double-click, and OnDClicked itself turns away columns that hold no colour. The null pointers
// are fine there because it doesn't read them.
void CSelCalcGridCtrl::OnCharDown(UINT* vcKey, BOOL /*processed*/) {
  if (!vcKey) return;
  const int col = GetCurrentCol();
  const long row = GetCurrentRow();
  if (!m_act.IsRowUsed(row)) return;
  if (col == kSelCalcDigitsColumn) {
    StartEdit(col, row, static_cast<int>(*vcKey));
  } else if (*vcKey == ' ') {
    OnDClicked(col, row, nullptr, nullptr, FALSE);
  }
}

int CSelCalcGridCtrl::OnEditStart(int col, long row, CWnd** /*edit*/) {
  return col == kSelCalcDigitsColumn && m_act.IsRowUsed(row) ? TRUE : FALSE;
}

// Returning FALSE keeps the editor open for a correction; a cancelled edit always ends and leaves
// the digits as they were.
int CSelCalcGridCtrl::OnEditFinish(int col, long row, CWnd* /*edit*/, LPCTSTR text, BOOL cancelFlag) {
  if (cancelFlag) return TRUE;
  if (col != kSelCalcDigitsColumn || !m_act.IsRowUsed(row)) return TRUE;
  // The leading integer counts ("2.5" is 2), as the C library reads it.
  const char* begin = text ? text : "";
  char* end = nullptr;
  const long digits = std::strtol(begin, &end, 10);
  CWnd* dialog = m_act.GetDialog();
  // Nothing was parsed, as with "abc" or empty text. A number too large for a long does not land
  // here: strtol clamps it, and the range test below refuses it.
  if (end == begin) {
    if (dialog) dialog->MessageBox("Decimal digits requires an integer value.", "Input Error", MB_OK | MB_ICONWARNING);
    return FALSE;
  }
  if (digits < 0 || digits > kMostDigits) {
    char message[80];
    std::snprintf(message, sizeof message, "Decimal digits must be >= %d and <= %d.", 0, kMostDigits);
    if (dialog) dialog->MessageBox(message, "Input Error", MB_OK | MB_ICONWARNING);
    return FALSE;
  }
  m_act.SetDigits(row, static_cast<int>(digits));
  return TRUE;
}

// CSelCalcGridAct -------------------------------------------------------------

CSelCalcGridAct::CSelCalcGridAct(int kind, int capacity)
    : m_nKind(kind), m_nCapacity(std::max(capacity, 1)), m_places(static_cast<std::size_t>(m_nCapacity)), m_grid(*this) {}

// The buttons only borrow the dialog's control windows. Without Detach the CButton destructors
// would destroy windows they did not create.
CSelCalcGridAct::~CSelCalcGridAct() {
  m_delete.Detach();
  m_deleteAll.Detach();
  m_data.Detach();
  m_navigation.Detach();
}

// Fixed and scrolled displays get the two colour columns besides name and digits; other types get
// name and digits only. Null settings count as type 0. The pointers are only kept, not owned.
void CSelCalcGridAct::SetpSelCalcData(CGridDlg* dialog, CGridAssist* assist, CSelCalcData* settings) {
  m_pDialog = dialog;
  m_pAssist = assist;
  m_pSettings = settings;
  const int type = settings ? settings->GetDisplayType() : 0;
  if (type == kDisplayTypeFixed || type == kDisplayTypeScrolled) {
    OutputDebugString("CSelCalcGridAct::SetpSelCalcData - doing a grid with color\n");
    m_nColorFlag = 1;
    m_nColumns = 4;
  } else {
    OutputDebugString("CSelCalcGridAct::SetpSelCalcData - doing a grid WITHOUT color\n");
    m_nColorFlag = 2;
    m_nColumns = 2;
  }
}

BOOL CSelCalcGridAct::SetupGrid() {
  if (!m_pDialog || !m_pAssist) return FALSE;
  // A dialog without one of these controls leaves that button unattached, which is why later uses
  // test GetSafeHwnd first.
  auto attach = [&](CButton& button, UINT id) {
    if (CWnd* control = m_pDialog->GetDlgItem(id)) button.Attach(control->GetSafeHwnd());
  };
  attach(m_delete, IDC_SELCALC_DELETE);
  attach(m_deleteAll, IDC_SELCALC_DELETE_ALL);
  attach(m_data, IDC_SELCALC_DATA);
  attach(m_navigation, IDC_SELCALC_GRID_NAV);
  if (m_data.GetSafeHwnd()) {
    m_data.EnableWindow(FALSE);
    m_data.ShowWindow(SW_HIDE);
  }
  if (!m_pDialog->CreateGrid(m_grid, *m_pAssist, IDC_SELCALC_GRID)) return FALSE;
  m_grid.ModifyStyle(0, WS_VSCROLL);
  m_grid.SetNumberCols(m_nColumns);
  m_grid.SetNumberRows(m_nCapacity);
  if (HasColor()) {
    // Heading row -1 lies next to the cells and -2 above it. "Color" spans the Text and Back
    // columns in the upper row, while the other headings are joined over both rows.
    m_grid.SetTH_NumberRows(2);
    m_grid.SetTH_RowHeight(-1, HeadingRowHeight());
    m_grid.SetTH_RowHeight(-2, HeadingRowHeight());
    m_grid.QuickSetText(kSelCalcNameColumn, -2, "Variable Name [unit]");
    m_grid.JoinCells(kSelCalcNameColumn, -2, kSelCalcNameColumn, -1);
    m_grid.QuickSetText(kSelCalcDigitsColumn, -2, "Digits");
    m_grid.JoinCells(kSelCalcDigitsColumn, -2, kSelCalcDigitsColumn, -1);
    m_grid.QuickSetText(kSelCalcTextColumn, -2, "Color");
    m_grid.JoinCells(kSelCalcTextColumn, -2, kSelCalcBackColumn, -2);
    m_grid.QuickSetText(kSelCalcTextColumn, -1, "Text");
    m_grid.QuickSetText(kSelCalcBackColumn, -1, "Back");
    m_grid.QuickSetText(-1, -2, "#");
    m_grid.JoinCells(-1, -2, -1, -1);
  } else {
    m_grid.QuickSetText(kSelCalcNameColumn, -1, "Variable Name [unit]");
    m_grid.QuickSetText(kSelCalcDigitsColumn, -1, "Digits");
    m_grid.QuickSetText(-1, -1, "#");
  }
  for (long row = 0; row < m_nCapacity; ++row)
    m_grid.QuickSetText(-1, row, std::to_string(row + 1).c_str());

  m_nRowsUsed = 0;
  if (m_pSettings) {
    for (int i = 0; i < m_pSettings->GetCalcCount() && m_nRowsUsed < m_nCapacity; ++i) {
      const CSelCalcRow* row = m_pSettings->m_rows[i];
      // Skipped entries leave no gap: settings rows A, null, B fill places 0 and 1. Entries beyond
      // the capacity are not loaded.
      if (!row || !row->m_pCalc) continue;
      SPlace& place = m_places[static_cast<std::size_t>(m_nRowsUsed++)];
      place.calc.reset(CopyOf(row->m_pCalc));
      place.digits = row->m_nDecimalDigits;
      place.text = row->m_crText;
      place.back = row->m_crBackground;
      // Only the scrolled view's rows carry a column width; for others the place keeps its initial
      // values.
      if (const auto* column = dynamic_cast<const CSelCalcRow4ScrolledView*>(row)) {
        place.columnWidthSet = column->m_bColumnWidthSet;
        place.columnWidth = column->m_nColumnWidth;
      }
    }
    // In dialog units 4 by 8 is one average character of the dialog's font, so these become its
    // width and height in pixels. MapDialogRect needs the dialog window to exist already.
    CRect cell(0, 0, 4, 8);
    m_pDialog->MapDialogRect(&cell);
    m_pSettings->m_nPixelX = cell.Width();
    m_pSettings->m_nPixelY = cell.Height();
  }
  ShowAllRows();
  m_grid.GotoCell(kSelCalcNameColumn, 0);
  // Called directly because GotoCell reports a row change only when the row really differs, and
  // the current row may already be 0.
  UpdateButtons();
  return TRUE;
}

void CSelCalcGridAct::ShowRow(long row) {
  const SPlace& place = m_places[static_cast<std::size_t>(row)];
  // A row can count as used and still have no variable, when copying it from the settings failed;
  // it is then painted like an empty one.
  const bool used = IsRowUsed(row) && place.calc;
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  const COLORREF window = ::GetSysColor(COLOR_WINDOW);
  m_grid.QuickSetText(kSelCalcNameColumn, row, used ? place.calc->FullName().c_str() : "");
  // A received variable keeps the digits it is sent with: no number to show.
  const bool showDigits = used && !GetReceivedDataRules();
  m_grid.QuickSetText(kSelCalcDigitsColumn, row, showDigits ? std::to_string(place.digits).c_str() : "");
  m_grid.QuickSetBackColor(kSelCalcNameColumn, row, used ? window : face);
  m_grid.QuickSetBackColor(kSelCalcDigitsColumn, row, used ? window : face);
  if (HasColor()) {
    m_grid.QuickSetBackColor(kSelCalcTextColumn, row, used ? place.text : face);
    m_grid.QuickSetBackColor(kSelCalcBackColumn, row, used ? place.back : face);
  }
  m_grid.RedrawRow(row);
}

void CSelCalcGridAct::ShowAllRows() {
  for (long row = 0; row < m_nCapacity; ++row) ShowRow(row);
}

void CSelCalcGridAct::UpdateButtons() {
  // Before the grid window exists there is no current row, and -1 stands for that, which leaves
  // Delete disabled.
  const long current = m_grid.GetSafeHwnd() ? m_grid.GetCurrentRow() : -1;
  if (m_delete.GetSafeHwnd()) m_delete.EnableWindow(IsRowUsed(current));
  if (m_deleteAll.GetSafeHwnd()) m_deleteAll.EnableWindow(m_nRowsUsed > 0);
}

// Selects the row's variable in the tree, so the tree follows the grid. The tree assistant is
// optional here.
void CSelCalcGridAct::OnCurrentRowChanged(long row) {
  UpdateButtons();
  if (IsRowUsed(row) && m_pTreeAct) m_pTreeAct->SelectCalc(m_places[static_cast<std::size_t>(row)].calc.get());
}

// With three rows used the cursor goes to row 3, labelled 4. A full grid has no such row, so the
// cursor stays where it is. A negative current column, such as the side heading, becomes column 0.
void CSelCalcGridAct::MoveToNextFreeRow() {
  if (IsFull())
    UpdateButtons();
  else
    m_grid.GotoCell(m_grid.GetCurrentCol() < 0 ? 0 : m_grid.GetCurrentCol(), m_nRowsUsed);
  UpdateButtons();
}

// Takes ownership of `calc`, which must not be null. The colours are deliberately not set here:
// callers decide whether the row starts black on white or keeps the cell's colours.
void CSelCalcGridAct::PlaceNewVariable(long row, CCalc* calc) {
  SPlace& place = m_places[static_cast<std::size_t>(row)];
  place.calc.reset(calc);
  place.digits = calc->DefaultPrecision();
  place.columnWidthSet = 0;
  place.columnWidth = 0;
}

// Add, Insert and Change take ownership of the variable they are given, so a refused one has to be
// deleted here.
void CSelCalcGridAct::RefuseFull(CCalc* calc, const char* caption) {
  delete calc;
  if (m_pDialog) m_pDialog->MessageBox("Grid is full.", caption, MB_OK | MB_ICONWARNING);
}

void CSelCalcGridAct::AddVariable(CCalc* calc) {
  if (!calc) return;
  if (IsFull()) {
    RefuseFull(calc, "Cannot Add Variable");
    return;
  }
  // Counting the row as used comes before ShowRow, which would otherwise paint it as empty.
  const long row = m_nRowsUsed++;
  PlaceNewVariable(row, calc);
  m_places[static_cast<std::size_t>(row)].text = kBlack;
  m_places[static_cast<std::size_t>(row)].back = kWhite;
  ShowRow(row);
  MoveToNextFreeRow();
}

// On an unused row this is the same as adding at the end. Otherwise the new variable takes the
// current row and those from there on move down by one.
void CSelCalcGridAct::InsertVariable(CCalc* calc) {
  if (!calc) return;
  const long current = m_grid.GetCurrentRow();
  if (!IsRowUsed(current)) {
    AddVariable(calc);
    return;
  }
  if (IsFull()) {
    RefuseFull(calc, "Cannot Insert Variable");
    return;
  }
  const long last = m_nRowsUsed++;
  // With A, B, C used and current 1, `last` is 3 and the rotation brings the free place 3 up to 1,
  // giving A, free, B, C.
  if (m_nKind == kSelCalcGridScrolled) {
    // The scrolled display's rows move whole, colours and widths with them.
    std::rotate(m_places.begin() + current, m_places.begin() + last, m_places.begin() + last + 1);
    m_places[static_cast<std::size_t>(current)].text = kBlack;
    m_places[static_cast<std::size_t>(current)].back = kWhite;
  } else {
    // Only names and digits move: the colours are the cells' own.
    for (long row = last; row > current; --row) {
      // Runs from the bottom up, so each variable is moved out of its place before the one above
      // is moved in.
      m_places[static_cast<std::size_t>(row)].calc = std::move(m_places[static_cast<std::size_t>(row - 1)].calc);
      m_places[static_cast<std::size_t>(row)].digits = m_places[static_cast<std::size_t>(row - 1)].digits;
    }
    // This row has just come into use and has no colours of its own yet, so it starts black on
    // white; the new variable takes over the colours already at `current`.
    m_places[static_cast<std::size_t>(last)].text = kBlack;
    m_places[static_cast<std::size_t>(last)].back = kWhite;
  }
  PlaceNewVariable(current, calc);
  for (long row = current; row <= last; ++row) ShowRow(row);
  UpdateButtons();
}

void CSelCalcGridAct::ChangeVariable(CCalc* calc) {
  if (!calc) return;
  const long current = m_grid.GetCurrentRow();
  if (!IsRowUsed(current)) {
    AddVariable(calc);
    return;
  }
  SPlace& place = m_places[static_cast<std::size_t>(current)];
  place.calc.reset(calc);
  // In the scrolled grid a replaced variable keeps the row's digits, while other kinds take the
  // new variable's default. Colours and column width stay in both cases.
  if (m_nKind != kSelCalcGridScrolled) place.digits = calc->DefaultPrecision();
  ShowRow(current);
  UpdateButtons();
}

void CSelCalcGridAct::DeleteCurrentRow() {
  const long current = m_grid.GetCurrentRow();
  if (!IsRowUsed(current)) return;
  const long last = --m_nRowsUsed;
  // With A, B, C and current 0, `last` is 2 and the rotation gives B, C, A; the next step clears
  // A's place. Unlike an insert, whole places move here for every kind, colours included.
  std::rotate(m_places.begin() + current, m_places.begin() + current + 1, m_places.begin() + last + 1);
  m_places[static_cast<std::size_t>(last)] = SPlace();
  for (long row = current; row <= last; ++row) ShowRow(row);
  // The cursor keeps its row number, but that row may now be unused, so Delete has to be checked
  // again.
  UpdateButtons();
}

void CSelCalcGridAct::DeleteAllRows() {
  for (SPlace& place : m_places) place = SPlace();
  // Must come before ShowAllRows, since ShowRow tells used rows from empty ones by this count.
  m_nRowsUsed = 0;
  ShowAllRows();
  m_grid.GotoCell(kSelCalcNameColumn, 0);
  UpdateButtons();
}

void CSelCalcGridAct::SetDigits(long row, int digits) {
  if (!IsRowUsed(row)) return;
  m_places[static_cast<std::size_t>(row)].digits = digits;
  ShowRow(row);
}

void CSelCalcGridAct::SetColor(int column, long row, COLORREF color) {
  if (!IsRowUsed(row)) return;
  SPlace& place = m_places[static_cast<std::size_t>(row)];
  (column == kSelCalcTextColumn ? place.text : place.back) = color;
  ShowRow(row);
}

// Unlike SetColor this also reads unused rows, and gives 0 only outside the capacity.
COLORREF CSelCalcGridAct::GetColor(int column, long row) const {
  if (row < 0 || row >= m_nCapacity) return 0;
  const SPlace& place = m_places[static_cast<std::size_t>(row)];
  return column == kSelCalcTextColumn ? place.text : place.back;
}

void CSelCalcGridAct::ResetAllDigits() {
  for (long row = 0; row < m_nRowsUsed; ++row) {
    SPlace& place = m_places[static_cast<std::size_t>(row)];
    if (place.calc) place.digits = place.calc->DefaultPrecision();
    ShowRow(row);
  }
}

void CSelCalcGridAct::ScaleColumnWidths(double factor) {
  // Only widths marked as set are scaled, and the fraction is dropped: 75 at 1.5 gives 112.
  // Repeated scaling can therefore drift downwards.
  for (SPlace& place : m_places)
    if (place.columnWidthSet == 1) place.columnWidth = static_cast<int32_t>(place.columnWidth * factor);
}

// Replaces the settings' rows with the grid's and returns how many were saved. The old rows can go
// first because the places hold their own copies.
int CSelCalcGridAct::SaveToSettings(CBuildDlg* builder) {
  if (!m_pSettings) return 0;
  m_pSettings->DeleteRows();
  int widest = 0;
  for (long row = 0; row < m_nRowsUsed; ++row) {
    const SPlace& place = m_places[static_cast<std::size_t>(row)];
    if (!place.calc) continue;
    std::unique_ptr<CSelCalcRow> saved;
    if (m_nKind == kSelCalcGridScrolled) {
      auto column = std::make_unique<CSelCalcRow4ScrolledView>();
      column->m_bColumnWidthSet = place.columnWidthSet;
      column->m_nColumnWidth = place.columnWidth;
      saved = std::move(column);
    } else {
      saved = std::make_unique<CSelCalcRow>();
    }
    // Saves another copy, so the grid keeps its variables and the settings don't share objects
    // with it.
    saved->SetCalc(CopyOf(place.calc.get()));
    saved->m_nDecimalDigits = place.digits;
    // Without colour columns the saved row keeps the colours it was constructed with.
    if (HasColor()) {
      saved->m_crText = place.text;
      saved->m_crBackground = place.back;
    }
    if (builder) widest = std::max(widest, builder->FindExtent(place.calc->FullName().c_str()));
    m_pSettings->m_rows.Add(saved.release());
  }
  // The widest full name as the builder measures it, or 0 when no builder is given.
  m_pSettings->m_nMaxExtent = builder ? widest : 0;
  return static_cast<int>(m_pSettings->m_rows.GetSize());
}

}  // namespace CV2004
