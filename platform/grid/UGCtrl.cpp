/*
 * Implements a grid control: a sparse map of cells with headings, one current cell, an edit opened
 * in place and its own painting. Headings have negative indices, -1 next to the cells, and share
 * the storage with the columns and rows from 0. Input from WindowProc goes through MoveTo,
 * ClickCell or StartEdit, which consult the On... hooks, change the state and mark the window for
 * repainting; Paint reads that state back. Set the numbers of rows and columns first, since the
 * cell setters refuse a cell outside them.
 */
#include "platform/grid/UGCtrl.h"

#include "platform/gdi/WindowDC.h"

#include <algorithm>
#include <mutex>

namespace tw::grid {

// CreateGrid calls this for each new grid; call_once registers the class a single time, also when
// grids are made on several threads.
void RegisterGridClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc{};
    wc.lpszClassName = kGridClass;
    wc.lpfnWndProc = &DefWindowProcA;
    ::RegisterClass(&wc);
  });
}

}  // namespace tw::grid

namespace {

constexpr UINT kEditId = 0x7EDE;
constexpr int kDefaultColumnWidth = 75;
constexpr int kDefaultSideWidth = 30;

}  // namespace

// The edit a grid opens over a cell: its keys go to the grid's edit
// notifications, and Return, Escape, Tab or losing the focus end the edit.
class GridEdit : public CEdit {
 public:
  explicit GridEdit(CUGCtrl* grid) : grid_(grid) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // While no edit is open this is a plain edit control. StartEdit fills in the text before it
    // sets editing_, and EditFinish clears editing_ before it hides the window, so neither reaches
    // the hooks below.
    if (!grid_->editing_) return CEdit::WindowProc(message, wParam, lParam);
    // In a dialog, Tab, Return and Escape would otherwise be taken by the dialog's keyboard
    // handling and not arrive as WM_CHAR.
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS;
    if (message == WM_KEYDOWN) {
      UINT key = static_cast<UINT>(wParam);
      // The hook may replace the key, or set it to 0 to swallow it.
      grid_->OnEditKeyDown(grid_->editCol_, grid_->editRow_, this, &key);
      if (key == 0) return 0;
      wParam = key;
    }
    if (message == WM_KEYUP) {
      UINT key = static_cast<UINT>(wParam);
      grid_->OnEditKeyUp(grid_->editCol_, grid_->editRow_, this, &key);
      if (key == 0) return 0;
    }
    if (message == WM_CHAR) {
      UINT ch = static_cast<UINT>(wParam);
      if (ch == VK_RETURN || ch == VK_ESCAPE || ch == VK_TAB) {
        const bool cancel = ch == VK_ESCAPE;
        // Finishing leaves editCol_ and editRow_ as they were, so Tab can still work out the next
        // cell from them. It proposes the column to the right, which the hook may change; past the
        // last column StartEdit refuses and no edit opens. After a veto the edit stays open and
        // Tab goes nowhere.
        if (grid_->EditFinish(cancel) == UG_SUCCESS && ch == VK_TAB) {
          int col = grid_->editCol_ + 1;
          long row = grid_->editRow_;
          if (grid_->OnEditContinue(grid_->editCol_, grid_->editRow_, &col, &row)) grid_->StartEdit(col, row, 0);
        }
        return 0;
      }
      // Control characters such as backspace come through here too; the hook can change ch or
      // reject it.
      if (!grid_->OnEditVerify(grid_->editCol_, grid_->editRow_, this, &ch)) return 0;
      wParam = ch;
    }
    if (message == WM_KILLFOCUS && grid_->editing_) {
      const LRESULT r = CEdit::WindowProc(message, wParam, lParam);
      // Tested again, as the edit may have been ended during the call above.
      if (grid_->editing_) grid_->EditFinish(false);
      return r;
    }
    return CEdit::WindowProc(message, wParam, lParam);
  }

 private:
  CUGCtrl* grid_;
};

CUGCtrl::CUGCtrl() : edit_(new GridEdit(this)) {}

CUGCtrl::~CUGCtrl() {
  // The window goes first: its messages are handled by the object deleted on the next line.
  if (edit_->m_hWnd) edit_->DestroyWindow();
  delete edit_;
}

BOOL CUGCtrl::CreateGrid(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  tw::grid::RegisterGridClass();
  if (!CWnd::CreateEx(0, tw::grid::kGridClass, "", style | WS_CHILD | WS_TABSTOP, rect, parent, id)) return FALSE;
  // OnSetup runs once per object, when the window exists, even if the grid is created again later.
  if (!setUp_) {
    setUp_ = true;
    OnSetup();
  }
  return TRUE;
}

BOOL CUGCtrl::AttachGrid(CWnd* parent, UINT id) {
  if (!parent) return FALSE;
  CWnd* placeholder = parent->GetDlgItem(static_cast<int>(id));
  if (!placeholder) return FALSE;
  CRect r;
  placeholder->GetWindowRect(&r);
  // The placeholder's rectangle is in screen coordinates, but a child is created in those of its
  // parent.
  parent->ScreenToClient(&r);
  // The handle is needed to the end. The placeholder gives up its id before the grid is created
  // with it, so that the two are not siblings with the same id, and it is destroyed last because
  // the grid is first ordered behind it.
  const HWND before = placeholder->m_hWnd;
  // The visible, disabled, tab stop and group bits carry over; other bits could mean something
  // else in the grid's class.
  const DWORD style = (placeholder->GetStyle() & (WS_VISIBLE | WS_DISABLED | WS_TABSTOP | WS_GROUP)) | WS_CHILD;
  ::SetWindowLongPtr(before, GWLP_ID, 0);
  if (!CreateGrid(style, r, parent, id)) return FALSE;
  // The grid takes the placeholder's place in the tab order.
  ::SetWindowPos(m_hWnd, before, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::DestroyWindow(before);
  return TRUE;
}

// Shrinking erases nothing: cells past the new end stay in cells_ and show again when the grid
// grows. The current column is pulled back into range, to 0 when no columns are left.
int CUGCtrl::SetNumberCols(int columns, BOOL) {
  if (columns < 0) return UG_ERROR;
  columns_ = columns;
  currentCol_ = std::clamp(currentCol_, 0, std::max(columns_ - 1, 0));
  RedrawAll();
  return UG_SUCCESS;
}

int CUGCtrl::SetNumberRows(long rows, BOOL) {
  if (rows < 0) return UG_ERROR;
  rows_ = rows;
  currentRow_ = std::clamp(currentRow_, 0L, std::max(rows_ - 1, 0L));
  // The top row must stay within the rows too, as Paint and CellFromPoint start from it.
  topRow_ = std::clamp(topRow_, 0L, std::max(rows_ - 1, 0L));
  RedrawAll();
  return UG_SUCCESS;
}

int CUGCtrl::SetColWidth(int column, int width) {
  // Side heading columns run from -sideColumns_ to -1, so with two of them -2 is allowed and -3 is
  // refused.
  if (column < -sideColumns_ || column >= columns_ || width < 0) return UG_ERROR;
  if (column < 0) sideColumnWidths_[column] = width;
  else columnWidths_[column] = width;
  return UG_SUCCESS;
}

int CUGCtrl::GetColWidth(int column) const {
  if (column < 0) {
    auto it = sideColumnWidths_.find(column);
    return it == sideColumnWidths_.end() ? kDefaultSideWidth : it->second;
  }
  auto it = columnWidths_.find(column);
  return it == columnWidths_.end() ? kDefaultColumnWidth : it->second;
}

int CUGCtrl::SetDefRowHeight(int height) {
  if (height < 0) return UG_ERROR;
  defaultRowHeight_ = height;
  return UG_SUCCESS;
}

// Unlike a column width, a height is accepted for a row that does not exist yet. A negative row is
// a heading row.
int CUGCtrl::SetRowHeight(long row, int height) {
  if (height < 0) return UG_ERROR;
  if (row < 0) topRowHeights_[static_cast<int>(row)] = height;
  else rowHeights_[row] = height;
  return UG_SUCCESS;
}

int CUGCtrl::GetRowHeight(long row) const {
  if (row < 0) {
    auto it = topRowHeights_.find(static_cast<int>(row));
    return it == topRowHeights_.end() ? defaultRowHeight_ : it->second;
  }
  auto it = rowHeights_.find(row);
  return it == rowHeights_.end() ? defaultRowHeight_ : it->second;
}

int CUGCtrl::SetTH_NumberRows(int rows) {
  if (rows < 0) return UG_ERROR;
  topRows_ = rows;
  return UG_SUCCESS;
}

int CUGCtrl::SetTH_Height(int height) {
  if (height < 0) return UG_ERROR;
  // The height is shared out in whole pixels: 50 over 3 rows gives 16 each, and GetTH_Height then
  // says 48. The number of heading rows has to be set before, as the loop runs over them.
  for (int r = 1; r <= topRows_; ++r) topRowHeights_[-r] = topRows_ ? height / topRows_ : 0;
  return UG_SUCCESS;
}

int CUGCtrl::GetTH_Height() const {
  int h = 0;
  for (int r = 1; r <= topRows_; ++r) h += GetRowHeight(-r);
  return h;
}

int CUGCtrl::SetTH_RowHeight(int row, int height) { return SetRowHeight(row, height); }

int CUGCtrl::SetSH_NumberCols(int columns) {
  if (columns < 0) return UG_ERROR;
  sideColumns_ = columns;
  return UG_SUCCESS;
}

int CUGCtrl::SetSH_Width(int width) {
  if (width < 0) return UG_ERROR;
  // Shared out like the top heading's height, so the number of side columns has to be set first
  // here as well.
  for (int c = 1; c <= sideColumns_; ++c) sideColumnWidths_[-c] = sideColumns_ ? width / sideColumns_ : 0;
  return UG_SUCCESS;
}

int CUGCtrl::GetSH_Width() const {
  int w = 0;
  for (int c = 1; c <= sideColumns_; ++c) w += GetColWidth(-c);
  return w;
}

int CUGCtrl::SetSH_ColWidth(int column, int width) { return SetColWidth(column, width); }

bool CUGCtrl::ValidCell(int col, long row) const {
  return col >= -sideColumns_ && col < columns_ && row >= -topRows_ && row < rows_;
}

// Creates the cell when it is missing and checks nothing, so ValidCell has to hold beforehand. The
// getters use find instead, so that looking at a cell does not add it.
CUGCell& CUGCtrl::CellAt(int col, long row) { return cells_[{col, row}]; }

int CUGCtrl::QuickSetText(int col, long row, LPCTSTR text) {
  if (!ValidCell(col, row)) return UG_ERROR;
  CellAt(col, row).SetText(text);
  return UG_SUCCESS;
}

// nullptr means outside the grid, an empty text a cell that was never stored.
LPCTSTR CUGCtrl::QuickGetText(int col, long row) {
  if (!ValidCell(col, row)) return nullptr;
  auto it = cells_.find({col, row});
  return it == cells_.end() ? "" : it->second.GetText();
}

int CUGCtrl::QuickGetText(int col, long row, CString* text) {
  LPCTSTR t = QuickGetText(col, row);
  if (!t) return UG_ERROR;
  if (text) *text = t;
  return UG_SUCCESS;
}

int CUGCtrl::QuickSetAlignment(int col, long row, short alignment) {
  if (!ValidCell(col, row)) return UG_ERROR;
  CellAt(col, row).SetAlignment(alignment);
  return UG_SUCCESS;
}

int CUGCtrl::QuickSetTextColor(int col, long row, COLORREF color) {
  if (!ValidCell(col, row)) return UG_ERROR;
  CellAt(col, row).SetTextColor(color);
  return UG_SUCCESS;
}

int CUGCtrl::QuickSetBackColor(int col, long row, COLORREF color) {
  if (!ValidCell(col, row)) return UG_ERROR;
  CellAt(col, row).SetBackColor(color);
  return UG_SUCCESS;
}

int CUGCtrl::QuickSetCellType(int col, long row, long type) {
  if (!ValidCell(col, row)) return UG_ERROR;
  CellAt(col, row).SetCellType(type);
  return UG_SUCCESS;
}

int CUGCtrl::QuickSetLabelText(int col, long row, LPCTSTR text) {
  if (!ValidCell(col, row)) return UG_ERROR;
  CellAt(col, row).SetLabelText(text);
  return UG_SUCCESS;
}

int CUGCtrl::QuickSetBool(int col, long row, BOOL state) {
  if (!ValidCell(col, row)) return UG_ERROR;
  CellAt(col, row).SetBool(state);
  return UG_SUCCESS;
}

BOOL CUGCtrl::QuickGetBool(int col, long row) {
  auto it = cells_.find({col, row});
  return it != cells_.end() && it->second.GetBool();
}

int CUGCtrl::QuickSetReadOnly(int col, long row, BOOL readOnly) {
  if (!ValidCell(col, row)) return UG_ERROR;
  CellAt(col, row).SetReadOnly(readOnly);
  return UG_SUCCESS;
}

// Hands out a copy: changes to it reach the grid through SetCell. A cell never stored comes back
// as a default one.
int CUGCtrl::GetCell(int col, long row, CUGCell* cell) {
  if (!ValidCell(col, row) || !cell) return UG_ERROR;
  auto it = cells_.find({col, row});
  *cell = it == cells_.end() ? CUGCell() : it->second;
  return UG_SUCCESS;
}

int CUGCtrl::SetCell(int col, long row, CUGCell* cell) {
  if (!ValidCell(col, row) || !cell) return UG_ERROR;
  cells_[{col, row}] = *cell;
  return UG_SUCCESS;
}

COLORREF CUGCtrl::GetCellBackColor(int col, long row) {
  CUGCell cell;
  GetCell(col, row, &cell);
  // The hook has the last word over the stored cell, as in Paint and Render, so this is the colour
  // drawn unless the row is highlighted.
  OnGetCell(col, row, &cell);
  return cell.GetBackColor() != UG_DEFAULT_COLOR ? cell.GetBackColor() : OnGetDefBackColor(SectionOf(col, row));
}

int CUGCtrl::JoinCells(int startCol, long startRow, int endCol, long endRow) {
  if (!ValidCell(startCol, startRow) || !ValidCell(endCol, endRow) || startCol > endCol || startRow > endRow) return UG_ERROR;
  // Headings and cells are not joined across.
  if (SectionOf(startCol, startRow) != SectionOf(endCol, endRow)) return UG_ERROR;
  // Two ranges are apart when one ends before the other starts in either direction. Columns 1 to 2
  // and 2 to 3 in the same rows meet at 2 and are refused. A cell is thus in one join at most, and
  // JoinAt can stop at its first match.
  for (const Join& j : joins_)
    if (!(endCol < j.startCol || startCol > j.endCol || endRow < j.startRow || startRow > j.endRow)) return UG_ERROR;
  joins_.push_back(Join{startCol, startRow, endCol, endRow});
  return UG_SUCCESS;
}

int CUGCtrl::UnJoinCells(int col, long row) {
  const auto before = joins_.size();
  std::erase_if(joins_, [&](const Join& j) { return col >= j.startCol && col <= j.endCol && row >= j.startRow && row <= j.endRow; });
  return joins_.size() < before ? UG_SUCCESS : UG_ERROR;
}

// The pointer leads into joins_ and holds until a join is added or removed.
const CUGCtrl::Join* CUGCtrl::JoinAt(int col, long row) const {
  for (const Join& j : joins_)
    if (col >= j.startCol && col <= j.endCol && row >= j.startRow && row <= j.endRow) return &j;
  return nullptr;
}

BOOL CUGCtrl::GetJoinStartCell(int* col, long* row) const {
  const Join* j = JoinAt(*col, *row);
  if (!j) return FALSE;
  *col = j->startCol;
  *row = j->startRow;
  return TRUE;
}

// startCol and startRow are read as the cell to look up before they are overwritten; without a
// join nothing is written.
BOOL CUGCtrl::GetJoinRange(int* startCol, long* startRow, int* endCol, long* endRow) const {
  const Join* j = JoinAt(*startCol, *startRow);
  if (!j) return FALSE;
  *startCol = j->startCol;
  *startRow = j->startRow;
  *endCol = j->endCol;
  *endRow = j->endRow;
  return TRUE;
}

int CUGCtrl::SetDefFont(CFont* font) { return SetDefFont(font ? font->m_hObject : nullptr); }

int CUGCtrl::SetDefFont(HFONT font) {
  // Just the handle is kept, and the grid does not delete it, so the font has to outlive its use
  // here.
  font_ = font;
  if (edit_->m_hWnd) edit_->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font));
  return UG_SUCCESS;
}

long CUGCtrl::GetVisibleRows() const {
  if (!m_hWnd) return rows_;
  CRect client;
  GetClientRect(&client);
  // An estimate from the default row height: 200 pixels with a 20-pixel heading and rows of 18
  // give 10. Heights set for single rows are not considered, and without a window the answer is
  // the full row count.
  const int height = client.Height() - GetTH_Height();
  return defaultRowHeight_ > 0 ? std::max(0, height / defaultRowHeight_) : rows_;
}

bool CUGCtrl::MoveTo(int col, long row) {
  // Has to come before the clamps, whose upper bound would be -1 in an empty grid.
  if (columns_ == 0 || rows_ == 0) return false;
  col = std::clamp(col, 0, columns_ - 1);
  row = std::clamp(row, 0L, rows_ - 1);
  // A target inside a join becomes its start cell, the one that is drawn.
  if (const Join* j = JoinAt(col, row)) {
    col = j->startCol;
    row = j->startRow;
  }
  if (col == currentCol_ && row == currentRow_) return true;
  // This hook takes old column, old row, new column, new row; OnCellChange below takes both
  // columns, then both rows.
  if (!OnCanMove(currentCol_, currentRow_, col, row)) return false;
  const int oldCol = currentCol_;
  const long oldRow = currentRow_;
  currentCol_ = col;
  currentRow_ = row;
  const long visible = std::max(GetVisibleRows(), 1L);
  long top = topRow_;
  if (row < top) top = row;
  // With 10 visible rows and top row 0, going to row 12 gives 12 - 10 + 1 = 3, which makes 12 the
  // last row shown.
  if (row >= top + visible) top = row - visible + 1;
  // A refusal here stops the scrolling but not the move.
  if (top != topRow_ && OnCanViewMove(oldCol, topRow_, col, top)) topRow_ = top;
  OnCellChange(oldCol, col, oldRow, row);
  RedrawAll();
  return true;
}

int CUGCtrl::GotoCell(int col, long row) { return MoveTo(col, row) ? UG_SUCCESS : UG_ERROR; }

int CUGCtrl::SetTopRow(long row) {
  if (row < 0 || row >= std::max(rows_, 1L)) return UG_ERROR;
  if (!OnCanViewMove(currentCol_, topRow_, currentCol_, row)) return UG_ERROR;
  topRow_ = row;
  RedrawAll();
  return UG_SUCCESS;
}

int CUGCtrl::RedrawAll() {
  if (m_hWnd) Invalidate();
  return UG_SUCCESS;
}

// A single cell, row or column repaints the whole grid.
int CUGCtrl::RedrawCell(int, long) { return RedrawAll(); }
int CUGCtrl::RedrawRow(long) { return RedrawAll(); }
int CUGCtrl::RedrawCol(int) { return RedrawAll(); }

// The corner comes from the given cell but the size from its whole join, so pass the start cell to
// get the joined rectangle. One side column of 30 and columns of 75 put column 2 at 30 + 150 =
// 180. A row scrolled off the top gets the position of the top row, because its loop does not run.
RECT CUGCtrl::CellRect(int col, long row) const {
  int left = 0;
  if (col < 0) {
    for (int c = -sideColumns_; c < col; ++c) left += GetColWidth(c);
  } else {
    left = GetSH_Width();
    for (int c = 0; c < col; ++c) left += GetColWidth(c);
  }
  int top = 0;
  if (row < 0) {
    for (long r = -topRows_; r < row; ++r) top += GetRowHeight(r);
  } else {
    top = GetTH_Height();
    for (long r = topRow_; r < row; ++r) top += GetRowHeight(r);
  }
  int width = GetColWidth(col), height = GetRowHeight(row);
  if (const Join* j = JoinAt(col, row)) {
    width = 0;
    for (int c = j->startCol; c <= j->endCol; ++c) width += GetColWidth(c);
    height = 0;
    for (long r = j->startRow; r <= j->endRow; ++r) height += GetRowHeight(r);
  }
  return RECT{left, top, left + width, top + height};
}

bool CUGCtrl::CellFromPoint(POINT point, int* col, long* row) const {
  int x = 0;
  int c = -sideColumns_;
  for (; c < columns_; ++c) {
    // x adds up to the right edge of column c, so the first edge beyond the point gives the
    // column.
    x += GetColWidth(c);
    if (point.x < x) break;
  }
  int y = 0;
  long r = -topRows_;
  for (; r < rows_; ++r) {
    // After the last heading row the walk jumps to the first row shown: with top row 5 it goes -1,
    // 5, 6. Otherwise a click in a scrolled grid would hit a row above.
    if (r == 0 && topRow_ > 0) r = topRow_;
    y += GetRowHeight(r);
    if (point.y < y) break;
  }
  if (c >= columns_ || r >= rows_) return false;
  *col = c;
  *row = r;
  return true;
}

int CUGCtrl::SectionOf(int col, long row) {
  if (col < 0 && row < 0) return UG_CORNERBUTTON;
  if (row < 0) return UG_TOPHEADING;
  if (col < 0) return UG_SIDEHEADING;
  return UG_GRID;
}

int CUGCtrl::StartEdit() { return StartEdit(currentCol_, currentRow_, 0); }

// key is the character that opened the edit and replaces the cell's text; 0 keeps the text and
// selects it.
int CUGCtrl::StartEdit(int col, long row, int key) {
  if (!ValidCell(col, row) || SectionOf(col, row) != UG_GRID) return UG_ERROR;
  // One edit control serves the whole grid, so an open edit must be finished, and accepted, before
  // another starts.
  if (editing_ && EditFinish(false) != UG_SUCCESS) return UG_ERROR;
  CUGCell cell;
  GetCell(col, row, &cell);
  if (cell.GetReadOnly() || cell.GetCellType() != UGCT_NORMAL) return UG_ERROR;
  CWnd* edit = edit_;
  if (!OnEditStart(col, row, &edit)) return UG_ERROR;
  // Created at the first edit and then kept, hidden between edits.
  if (!edit_->m_hWnd && !edit_->Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, kEditId)) return UG_ERROR;
  if (font_) edit_->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font_));
  const RECT r = CellRect(col, row);
  edit_->MoveWindow(&r, FALSE);
  editCol_ = col;
  editRow_ = row;
  edit_->SetWindowText(key ? std::string(1, static_cast<char>(key)).c_str() : cell.GetText());
  // Set before the focus moves, so that the first key already goes through the hooks.
  editing_ = true;
  edit_->ShowWindow(SW_SHOWNA);
  edit_->SetFocus();
  // After a typed character the caret stands behind it and the next key adds to it; otherwise the
  // old text is selected and the next key replaces it.
  edit_->SetSel(key ? 1 : 0, -1);
  return UG_SUCCESS;
}

int CUGCtrl::EditFinish(bool cancel) {
  if (!editing_) return UG_ERROR;
  CString text;
  edit_->GetWindowText(text);
  // The hook is also told about a cancel, but then its answer does not count.
  const BOOL accepted = OnEditFinish(editCol_, editRow_, edit_, text, cancel);
  if (!accepted && !cancel) return UG_ERROR;  // vetoed: the edit stays open
  // Cleared before hiding and refocusing, since losing the focus would otherwise make GridEdit
  // call this again.
  editing_ = false;
  if (!cancel) CellAt(editCol_, editRow_).SetText(text);
  edit_->ShowWindow(SW_HIDE);
  // The grid takes the focus back if it was inside the grid; when the user has gone to another
  // control it is left there.
  if (::IsChild(m_hWnd, ::GetFocus()) || ::GetFocus() == edit_->m_hWnd) SetFocus();
  RedrawAll();
  return UG_SUCCESS;
}

bool CUGCtrl::FinishEdit(bool cancel) { return EditFinish(cancel) == UG_SUCCESS; }

int CUGCtrl::AddMenuItem(int id, LPCTSTR text) {
  if (!menu_.m_hMenu) menu_.CreatePopupMenu();
  // 0 cannot be a command, as the menu returns 0 when nothing is picked.
  if (id == 0 || !text) return menu_.AppendMenu(MF_SEPARATOR) ? UG_SUCCESS : UG_ERROR;
  return menu_.AppendMenu(MF_STRING, static_cast<UINT_PTR>(id), text) ? UG_SUCCESS : UG_ERROR;
}

int CUGCtrl::EmptyMenu() {
  menu_.DestroyMenu();
  menu_.CreatePopupMenu();
  return UG_SUCCESS;
}

// Plays a whole click on a cell given by its indices: the hooks are called for the press (1) and
// then the release (0), with the cell's centre as the point rather than the mouse position.
void CUGCtrl::ClickCell(int col, long row, bool right) {
  if (!ValidCell(col, row)) return;
  if (const Join* j = JoinAt(col, row)) {
    col = j->startCol;
    row = j->startRow;
  }
  if (m_hWnd && ::GetFocus() != m_hWnd && !editing_) SetFocus();
  RECT rect = CellRect(col, row);
  POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  const int section = SectionOf(col, row);
  BOOL processed = FALSE;
  if (section == UG_GRID && !right) {
    MoveTo(col, row);
    CUGCell& cell = CellAt(col, row);
    // A check box flips before the click hooks run, so they find the new state and processed set
    // to TRUE.
    if (cell.GetCellType() == UGCT_CHECKBOX && !cell.GetReadOnly()) {
      cell.SetBool(!cell.GetBool());
      processed = TRUE;
      OnCellTypeNotify(UGCT_CHECKBOX, col, row, UGCT_CHECKBOXSET, cell.GetBool());
    }
  }
  for (int updn : {1, 0}) {
    switch (section) {
      case UG_GRID:
        if (right) OnRClicked(col, row, updn, &rect, &point, processed);
        else OnLClicked(col, row, updn, &rect, &point, processed);
        break;
      case UG_TOPHEADING:
        if (right) OnTH_RClicked(col, row, updn, &rect, &point, processed);
        else OnTH_LClicked(col, row, updn, &rect, &point, processed);
        break;
      case UG_SIDEHEADING:
        if (right) OnSH_RClicked(col, row, updn, &rect, &point, processed);
        else OnSH_LClicked(col, row, updn, &rect, &point, processed);
        break;
      default:
        if (right) OnCB_RClicked(updn, &rect, &point, processed);
        else OnCB_LClicked(updn, &rect, &point, processed);
        break;
    }
  }
  // OnMenuStart comes before the item count, so a menu it fills or empties for this cell is judged
  // as it then stands.
  if (right && menuEnabled_ && OnMenuStart(col, row, section) && menu_.m_hMenu && menu_.GetMenuItemCount() > 0) {
    POINT screen = point;
    if (m_hWnd) ::ClientToScreen(m_hWnd, &screen);
    const UINT item = static_cast<UINT>(::TrackPopupMenu(menu_.m_hMenu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                          screen.x, screen.y, 0, m_hWnd, nullptr));
    if (item) OnMenuCommand(col, row, section, static_cast<int>(item));
  }
}

bool CUGCtrl::OnDropButton(int col, long row, POINT point) const {
  if (!ValidCell(col, row) || col != currentCol_ || row != currentRow_) return false;
  auto it = cells_.find({col, row});
  if (it == cells_.end() || it->second.GetCellType() != UGCT_DROPLIST || it->second.GetReadOnly()) return false;
  const RECT r = CellRect(col, row);
  // The button is a square one pixel in from the right edge, as Paint draws it: a cell 20 high
  // with its right edge at 200 has it from x 180. The grid line beside it counts as a hit too.
  return point.x >= r.right - 1 - (r.bottom - r.top - 1) && point.x < r.right;
}

// The choices of a drop-down cell as a pop-up under the cell; the one picked
// is chosen as ChooseDropListItem chooses it.
void CUGCtrl::DropList(int col, long row) {
  const std::string label = CellAt(col, row).GetLabelText();
  CMenu choices;
  choices.CreatePopupMenu();
  // Item ids start at 1, since 0 means that nothing was picked; the choice's index is the id less
  // 1.
  UINT id = 1;
  // The splitting must match ChooseDropListItem, or the index would pick another line. An empty
  // line in between counts as a choice, a newline at the end adds none.
  for (std::size_t start = 0; start < label.size(); ++id) {
    const auto nl = label.find('\n', start);
    choices.AppendMenu(MF_STRING, id, label.substr(start, nl == std::string::npos ? std::string::npos : nl - start).c_str());
    start = nl == std::string::npos ? label.size() : nl + 1;
  }
  const RECT r = CellRect(col, row);
  POINT below{r.left, r.bottom};
  if (m_hWnd) ::ClientToScreen(m_hWnd, &below);
  const auto chosen = static_cast<UINT>(
      ::TrackPopupMenu(choices.m_hMenu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, below.x, below.y, 0, m_hWnd, nullptr));
  if (chosen) ChooseDropListItem(col, row, static_cast<int>(chosen) - 1);
}

void CUGCtrl::DoubleClickCell(int col, long row) {
  if (!ValidCell(col, row)) return;
  if (const Join* j = JoinAt(col, row)) {
    col = j->startCol;
    row = j->startRow;
  }
  RECT rect = CellRect(col, row);
  POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  switch (SectionOf(col, row)) {
    case UG_GRID: OnDClicked(col, row, &rect, &point, FALSE); break;
    case UG_TOPHEADING: OnTH_DClicked(col, row, &rect, &point, FALSE); break;
    case UG_SIDEHEADING: OnSH_DClicked(col, row, &rect, &point, FALSE); break;
    default: OnCB_DClicked(&rect, &point, FALSE); break;
  }
}

// Types the text into the cell as a user would, so that the edit hooks see each character and the
// final key.
bool CUGCtrl::EditCell(int col, long row, const std::string& text, bool cancel) {
  if (!MoveTo(col, row)) return false;
  if (StartEdit(col, row, 0) != UG_SUCCESS) return false;
  edit_->SetSel(0, -1);
  edit_->Clear();
  // The cast keeps a character above 127 from being sent as a negative number. A Return or Escape
  // in the text ends the edit, so editing_ is tested before each character.
  for (char c : text)
    if (editing_) edit_->SendMessage(WM_CHAR, static_cast<unsigned char>(c), 1);
  if (!editing_) return false;
  edit_->SendMessage(WM_CHAR, cancel ? VK_ESCAPE : VK_RETURN, 1);
  return !editing_;
}

void CUGCtrl::ChooseDropListItem(int col, long row, int index) {
  if (!ValidCell(col, row)) return;
  CUGCell& cell = CellAt(col, row);
  if (cell.GetCellType() != UGCT_DROPLIST || cell.GetReadOnly()) return;
  std::vector<std::string> choices;
  std::string label = cell.GetLabelText();
  for (std::size_t start = 0; start < label.size();) {
    const auto nl = label.find('\n', start);
    choices.push_back(label.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    start = nl == std::string::npos ? label.size() : nl + 1;
  }
  if (index < 0 || index >= static_cast<int>(choices.size())) return;
  MoveTo(col, row);
  cell.SetText(choices[static_cast<std::size_t>(index)].c_str());
  OnCellTypeNotify(UGCT_DROPLIST, col, row, UGCT_DROPLISTSELECT, index);
  RedrawAll();
}

bool CUGCtrl::SizeColumn(int col, int width) {
  if (!userSizing_ || !OnCanSizeCol(col)) return false;
  // OnColSizing can change the width before it is stored, and OnColSized then gets the adjusted
  // one. The three sizing methods below keep the same order.
  OnColSizing(col, &width);
  SetColWidth(col, width);
  OnColSized(col, &width);
  return true;
}

bool CUGCtrl::SizeRow(long row, int height) {
  if (!userSizing_ || !OnCanSizeRow(row)) return false;
  OnRowSizing(row, &height);
  SetRowHeight(row, height);
  OnRowSized(row, &height);
  return true;
}

bool CUGCtrl::SizeTopHeading(int height) {
  if (!userSizing_ || !OnCanSizeTopHdg()) return false;
  OnTopHdgSizing(&height);
  SetTH_Height(height);
  OnTopHdgSized(&height);
  return true;
}

bool CUGCtrl::SizeSideHeading(int width) {
  if (!userSizing_ || !OnCanSizeSideHdg()) return false;
  OnSideHdgSizing(&width);
  SetSH_Width(width);
  OnSideHdgSized(&width);
  return true;
}

std::string CUGCtrl::HintAt(int col, long row) {
  CString hint;
  if (!hints_ || !OnHint(col, row, SectionOf(col, row), &hint)) return {};
  return hint.str();
}

// Writes the whole grid as text, headings included and regardless of scrolling, one line per row.
// A ~ stands for a cell covered by a join: two joined cells and a third give a|~|b.
std::string CUGCtrl::Render() {
  std::string out;
  for (long row = -topRows_; row < rows_; ++row) {
    for (int col = -sideColumns_; col < columns_; ++col) {
      if (col > -sideColumns_) out += '|';
      const Join* j = JoinAt(col, row);
      if (j && (col != j->startCol || row != j->startRow)) {
        out += '~';
        continue;
      }
      CUGCell cell;
      GetCell(col, row, &cell);
      OnGetCell(col, row, &cell);
      if (cell.GetCellType() == UGCT_CHECKBOX) out += cell.GetBool() ? "[x]" : "[ ]";
      else out += cell.GetText();
    }
    out += '\n';
  }
  return out;
}

void CUGCtrl::HandleKey(UINT key) {
  switch (key) {
    // MoveTo limits the target, so a step off an edge stays on the edge cell.
    case VK_UP: MoveTo(currentCol_, currentRow_ - 1); break;
    case VK_DOWN: MoveTo(currentCol_, currentRow_ + 1); break;
    case VK_LEFT: MoveTo(currentCol_ - 1, currentRow_); break;
    case VK_RIGHT: MoveTo(currentCol_ + 1, currentRow_); break;
    case VK_HOME: MoveTo(0, currentRow_); break;
    case VK_END: MoveTo(columns_ - 1, currentRow_); break;
    case VK_PRIOR: MoveTo(currentCol_, currentRow_ - std::max(GetVisibleRows(), 1L)); break;
    case VK_NEXT: MoveTo(currentCol_, currentRow_ + std::max(GetVisibleRows(), 1L)); break;
    case VK_F2: StartEdit(); break;
    default: break;
  }
}

LRESULT CUGCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_KEYDOWN: {
      UINT key = static_cast<UINT>(wParam);
      OnKeyDown(&key, FALSE);
      if (key) HandleKey(key);
      return 0;
    }
    case WM_KEYUP: {
      UINT key = static_cast<UINT>(wParam);
      OnKeyUp(&key, FALSE);
      return 0;
    }
    case WM_CHAR: {
      UINT ch = static_cast<UINT>(wParam);
      OnCharDown(&ch, FALSE);
      // A printable character opens the edit with itself as the new text; control characters and
      // 127 do not. The hook can prevent it by setting ch to 0.
      if (ch >= 32 && ch != 127) StartEdit(currentCol_, currentRow_, static_cast<int>(ch));
      return 0;
    }
    case WM_SETFOCUS: OnSetFocus(UG_GRID); return 0;
    case WM_KILLFOCUS: OnKillFocus(UG_GRID, CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      int col = 0;
      long row = 0;
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (CellFromPoint(point, &col, &row)) {
        if (message == WM_LBUTTONDBLCLK) DoubleClickCell(col, row);
        else ClickCell(col, row, message == WM_RBUTTONDOWN);
        // ClickCell has had the chance to make the cell current, which OnDropButton requires, so
        // one click can both select the cell and open its list.
        if (message == WM_LBUTTONDOWN && OnDropButton(col, row, point)) DropList(col, row);
      }
      return 0;
    }
    case WM_PAINT: {
      CPaintDC dc(this);
      Paint(dc);
      return 0;
    }
    case WM_SETFONT: SetDefFont(reinterpret_cast<HFONT>(wParam)); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    default: {
      // A registered message gets its number at run time, so it cannot be a case label. lParam is
      // a pointer to a string, which works for a sender in the same process.
      static const UINT shownText = ::RegisterWindowMessage(tw::grid::kShownTextMessage);
      if (message == shownText && lParam) {
        *reinterpret_cast<std::string*>(lParam) = shownText_;
        return 1;
      }
      return CWnd::WindowProc(message, wParam, lParam);
    }
  }
}

// The grid as a person sees it: the corner, the headings in the dialog
// face with raised edges, the cells from the top row down in their colours
// with grid lines, check box cells as boxes, a drop-down cell with its
// button, and the current cell framed (its row filled when rows are
// highlighted). A joined cell is drawn once, over its whole rectangle.
void CUGCtrl::Paint(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  // Covers the area right of and below the cells too, which no cell paints.
  dc.FillSolidRect(&client, OnGetDefBackColor(UG_GRID));
  // Without a font of its own the grid writes in its window's (a dialog's) font.
  HFONT font = font_;
  if (!font && GetParent()) font = reinterpret_cast<HFONT>(GetParent()->SendMessage(WM_GETFONT));
  CFont* oldFont = font ? dc.SelectObject(CFont::FromHandle(font)) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  const COLORREF lines = ::GetSysColor(COLOR_BTNSHADOW);
  std::string shownText;
  long shownRow = 0;
  bool anyShown = false;
  auto drawCell = [&](int col, long row) {
    if (const Join* j = JoinAt(col, row); j && (j->startCol != col || j->startRow != row)) return;
    const RECT r = CellRect(col, row);
    // Skips what lies outside the client area and rows or columns of size 0; they leave no trace
    // in shownText either.
    if (r.left >= client.right || r.top >= client.bottom || r.right <= r.left || r.bottom <= r.top) return;
    const bool newRow = anyShown && row != shownRow;
    CUGCell cell;
    GetCell(col, row, &cell);
    OnGetCell(col, row, &cell);
    const int section = SectionOf(col, row);
    const bool current = section == UG_GRID && col == currentCol_ && row == currentRow_;
    const bool highlighted = section == UG_GRID && highlightRow_ && row == currentRow_;
    COLORREF back = cell.GetBackColor() != UG_DEFAULT_COLOR ? cell.GetBackColor() : OnGetDefBackColor(section);
    COLORREF text = cell.GetTextColor() != UG_DEFAULT_COLOR ? cell.GetTextColor() : ::GetSysColor(COLOR_WINDOWTEXT);
    // The highlight replaces the colours of both the cell and the hook.
    if (highlighted) {
      back = ::GetSysColor(COLOR_HIGHLIGHT);
      text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    dc.FillSolidRect(&r, back);
    if (section == UG_GRID) {
      CPen pen(PS_SOLID, 1, lines);
      CPen* old = dc.SelectObject(&pen);
      dc.MoveTo(r.right - 1, r.top);
      dc.LineTo(r.right - 1, r.bottom - 1);
      // LineTo leaves out its end point, so the line goes to r.left - 1 to ink the pixel at
      // r.left.
      dc.LineTo(r.left - 1, r.bottom - 1);
      dc.SelectObject(old);
    } else {
      dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNHIGHLIGHT), lines);
    }
    RECT inner{r.left + 3, r.top + 1, r.right - 3, r.bottom - 1};
    if (cell.GetCellType() == UGCT_CHECKBOX) {
      // A box in the cell's left part, ticked when set.
      const int size = std::min<int>(13, r.bottom - r.top - 4);
      const int top = r.top + (r.bottom - r.top - size) / 2;
      RECT box{inner.left, top, inner.left + size, top + size};
      dc.FillSolidRect(&box, ::GetSysColor(COLOR_WINDOW));
      dc.Draw3dRect(&box, lines, ::GetSysColor(COLOR_BTNHIGHLIGHT));
      if (cell.GetBool()) {
        CPen tick(PS_SOLID, 2, ::GetSysColor(COLOR_WINDOWTEXT));
        CPen* old = dc.SelectObject(&tick);
        dc.MoveTo(box.left + 3, top + size / 2);
        dc.LineTo(box.left + size / 2 - 1, box.bottom - 4);
        dc.LineTo(box.right - 3, box.top + 3);
        dc.SelectObject(old);
      }
      inner.left = box.right + 4;
      if (cell.GetLabelText()[0] == '\0') inner.right = inner.left;  // a box alone
    }
    if (cell.GetCellType() == UGCT_DROPLIST && current) {
      // The drop-down button at the right of the current cell.
      RECT button{r.right - 1 - (r.bottom - r.top - 1), r.top, r.right - 1, r.bottom - 1};
      dc.FillSolidRect(&button, ::GetSysColor(COLOR_BTNFACE));
      dc.Draw3dRect(&button, ::GetSysColor(COLOR_BTNHIGHLIGHT), lines);
      const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
      // Four lines of 7, 5, 3 and 1 pixels make the arrow: the first inks cx - 3 to cx + 3, as its
      // end point cx + 4 is not drawn.
      for (int i = 0; i < 4; ++i) {
        dc.MoveTo(cx - 3 + i, cy - 1 + i);
        dc.LineTo(cx + 4 - i, cy - 1 + i);
      }
      inner.right = button.left - 1;
    }
    const std::string shown = cell.GetCellType() == UGCT_CHECKBOX ? std::string(cell.GetLabelText()) : cell.GetText();
    // A bar divides cells and a slash divides rows; a cell without room for text still adds its
    // divider.
    if (anyShown) shownText += newRow ? " / " : " | ";
    shownText += inner.right > inner.left ? shown : std::string();
    anyShown = true;
    shownRow = row;
    if (!shown.empty() && inner.right > inner.left) {
      const short align = cell.GetAlignment();
      UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
      format |= (align & UG_ALIGNRIGHT) ? DT_RIGHT : (align & UG_ALIGNCENTER) ? DT_CENTER : DT_LEFT;
      format |= (align & UG_ALIGNTOP) ? DT_TOP : (align & UG_ALIGNBOTTOM) ? DT_BOTTOM : DT_VCENTER;
      CFont* cellFont = cell.GetFont() ? dc.SelectObject(CFont::FromHandle(cell.GetFont())) : nullptr;
      dc.SetTextColor(text);
      dc.DrawText(shown.c_str(), static_cast<int>(shown.size()), &inner, format);
      if (cellFont) dc.SelectObject(cellFont);
    }
    if (current && currentCellMode_) {
      // One pixel less on the right and below keeps the frame off the grid lines.
      RECT focus{r.left, r.top, r.right - 1, r.bottom - 1};
      dc.Draw3dRect(&focus, ::GetSysColor(COLOR_WINDOWTEXT), ::GetSysColor(COLOR_WINDOWTEXT));
      OnDrawFocusRect(&dc, &focus);
    }
  };
  for (long row = -topRows_; row < 0; ++row)
    for (int col = -sideColumns_; col < columns_; ++col) drawCell(col, row);
  const int headings = GetTH_Height();
  // y just tells when the bottom edge is reached. The height added is that of the row drawn last,
  // so it must be read before row moves on.
  for (long row = topRow_, y = headings; row < rows_ && y < client.bottom; y += GetRowHeight(row), ++row)
    for (int col = -sideColumns_; col < columns_; ++col) drawCell(col, row);
  if (oldFont) dc.SelectObject(oldFont);
  // Kept for the shown-text message, which thus answers with what was last painted.
  shownText_ = std::move(shownText);
}

// The default hooks allow what is asked and do nothing when told of a change; a derived class
// overrides what it needs.
int CUGCtrl::OnCanMove(int, long, int, long) { return TRUE; }
int CUGCtrl::OnCanViewMove(int, long, int, long) { return TRUE; }
void CUGCtrl::OnCellChange(int, int, long, long) {}
int CUGCtrl::OnCanSizeCol(int) { return TRUE; }
void CUGCtrl::OnColSizing(int, int*) {}
void CUGCtrl::OnColSized(int, int*) {}
int CUGCtrl::OnCanSizeRow(long) { return TRUE; }
void CUGCtrl::OnRowSizing(long, int*) {}
void CUGCtrl::OnRowSized(long, int*) {}
int CUGCtrl::OnCanSizeTopHdg() { return TRUE; }
void CUGCtrl::OnTopHdgSizing(int*) {}
void CUGCtrl::OnTopHdgSized(int*) {}
int CUGCtrl::OnCanSizeSideHdg() { return TRUE; }
void CUGCtrl::OnSideHdgSizing(int*) {}
void CUGCtrl::OnSideHdgSized(int*) {}
void CUGCtrl::OnLClicked(int, long, int, RECT*, POINT*, BOOL) {}
void CUGCtrl::OnRClicked(int, long, int, RECT*, POINT*, BOOL) {}
void CUGCtrl::OnDClicked(int, long, RECT*, POINT*, BOOL) {}
void CUGCtrl::OnTH_LClicked(int, long, int, RECT*, POINT*, BOOL) {}
void CUGCtrl::OnTH_RClicked(int, long, int, RECT*, POINT*, BOOL) {}
void CUGCtrl::OnTH_DClicked(int, long, RECT*, POINT*, BOOL) {}
void CUGCtrl::OnSH_LClicked(int, long, int, RECT*, POINT*, BOOL) {}
void CUGCtrl::OnSH_RClicked(int, long, int, RECT*, POINT*, BOOL) {}
void CUGCtrl::OnSH_DClicked(int, long, RECT*, POINT*, BOOL) {}
void CUGCtrl::OnCB_LClicked(int, RECT*, POINT*, BOOL) {}
void CUGCtrl::OnCB_RClicked(int, RECT*, POINT*, BOOL) {}
void CUGCtrl::OnCB_DClicked(RECT*, POINT*, BOOL) {}
void CUGCtrl::OnKeyDown(UINT*, BOOL) {}
void CUGCtrl::OnKeyUp(UINT*, BOOL) {}
void CUGCtrl::OnCharDown(UINT*, BOOL) {}
int CUGCtrl::OnEditStart(int, long, CWnd**) { return TRUE; }
int CUGCtrl::OnEditVerify(int, long, CWnd*, UINT*) { return TRUE; }
int CUGCtrl::OnEditFinish(int, long, CWnd*, LPCTSTR, BOOL) { return TRUE; }
int CUGCtrl::OnEditContinue(int, long, int*, long*) { return TRUE; }
int CUGCtrl::OnCellTypeNotify(long, int, long, long, long) { return TRUE; }
int CUGCtrl::OnMenuStart(int, long, int) { return TRUE; }
void CUGCtrl::OnMenuCommand(int, long, int, int) {}
int CUGCtrl::OnHint(int col, long row, int, CString* string) {
  string->Format("Col:%d Row:%ld", col, row);
  return TRUE;
}
int CUGCtrl::OnGetContextHelpID(int, long, int) { return 0; }

COLORREF CUGCtrl::OnGetDefBackColor(int section) {
  return section == UG_GRID ? ::GetSysColor(COLOR_WINDOW) : ::GetSysColor(COLOR_BTNFACE);
}
