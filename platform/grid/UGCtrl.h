#pragma once
// The grid control: a window of cells in rows and columns with top heading
// rows (numbered -1 upwards from the grid), side heading columns (numbered -1
// leftwards) and the corner where they meet. Cells hold text, alignment,
// colours and a type (plain, check box, drop-down list); cells can be joined
// into one. The grid tells its derived class what the user does through
// notifications that the class overrides (clicks, keys, moves, sizing,
// editing with veto, its own pop-up menu, hints), and the class answers.
//
// Everything is model state; the functions under "User input" do what a
// click, key, edit or resize does, for tests and for the screen renderer.
// The grid paints itself (headings, cells in their colours, check boxes, the
// current cell) through the drawing layer, and a click on a drop-down cell's
// button offers its choices as a pop-up menu.
#include <map>
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"

class CDC;

inline constexpr int UG_SUCCESS = 0;
inline constexpr int UG_ERROR = 1;

// Sections of the grid.
inline constexpr int UG_GRID = 1;
inline constexpr int UG_TOPHEADING = 2;
inline constexpr int UG_SIDEHEADING = 3;
inline constexpr int UG_CORNERBUTTON = 4;

// Cell types and their notices (OnCellTypeNotify).
inline constexpr long UGCT_NORMAL = 0;
inline constexpr long UGCT_DROPLIST = 1;
inline constexpr long UGCT_CHECKBOX = 2;
inline constexpr long UGCT_CHECKBOXSET = 30;
inline constexpr long UGCT_DROPLISTSELECT = 31;

// Alignment flags.
inline constexpr short UG_ALIGNLEFT = 1;
inline constexpr short UG_ALIGNRIGHT = 2;
inline constexpr short UG_ALIGNCENTER = 4;
inline constexpr short UG_ALIGNTOP = 8;
inline constexpr short UG_ALIGNBOTTOM = 16;
inline constexpr short UG_ALIGNVCENTER = 32;

inline constexpr int UG_SCROLLNORMAL = 0;
inline constexpr int UG_SCROLLTRACKING = 1;
inline constexpr int UG_SCROLLJOYSTICK = 2;

inline constexpr COLORREF UG_DEFAULT_COLOR = 0xFFFFFFFFu;

class CUGCell {
 public:
  int SetText(LPCTSTR text) { m_text = text ? text : ""; return UG_SUCCESS; }
  LPCTSTR GetText() const { return m_text.c_str(); }
  int SetAlignment(short alignment) { m_alignment = alignment; return UG_SUCCESS; }
  short GetAlignment() const { return m_alignment; }
  int SetTextColor(COLORREF color) { m_textColor = color; return UG_SUCCESS; }
  COLORREF GetTextColor() const { return m_textColor; }
  int SetBackColor(COLORREF color) { m_backColor = color; return UG_SUCCESS; }
  COLORREF GetBackColor() const { return m_backColor; }
  int SetCellType(long type) { m_cellType = type; return UG_SUCCESS; }
  long GetCellType() const { return m_cellType; }
  // The choices of a drop-down list cell, one a line.
  int SetLabelText(LPCTSTR text) { m_label = text ? text : ""; return UG_SUCCESS; }
  LPCTSTR GetLabelText() const { return m_label.c_str(); }
  int SetBool(BOOL state) { m_text = state ? "1" : "0"; return UG_SUCCESS; }
  BOOL GetBool() const { return m_text == "1"; }
  int SetParam(long param) { m_param = param; return UG_SUCCESS; }
  long GetParam() const { return m_param; }
  int SetReadOnly(BOOL readOnly) { m_readOnly = readOnly; return UG_SUCCESS; }
  BOOL GetReadOnly() const { return m_readOnly; }
  int SetFont(HFONT font) { m_font = font; return UG_SUCCESS; }
  HFONT GetFont() const { return m_font; }

  std::string m_text;
  short m_alignment = 0;
  COLORREF m_textColor = UG_DEFAULT_COLOR;
  COLORREF m_backColor = UG_DEFAULT_COLOR;
  long m_cellType = UGCT_NORMAL;
  std::string m_label;
  long m_param = 0;
  BOOL m_readOnly = FALSE;
  HFONT m_font = nullptr;
};

class CUGCtrl : public CWnd {
 public:
  CUGCtrl();
  ~CUGCtrl() override;

  // A grid window of its own, or one that takes the place (and identifier)
  // of a control of a dialog.
  BOOL CreateGrid(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL AttachGrid(CWnd* parent, UINT id);

  // Shape.
  int SetNumberCols(int columns, BOOL redraw = TRUE);
  int GetNumberCols() const { return columns_; }
  int SetNumberRows(long rows, BOOL redraw = TRUE);
  long GetNumberRows() const { return rows_; }
  int SetColWidth(int column, int width);
  int GetColWidth(int column) const;
  int SetDefRowHeight(int height);
  int SetRowHeight(long row, int height);
  int GetRowHeight(long row) const;
  int SetTH_NumberRows(int rows);
  int GetTH_NumberRows() const { return topRows_; }
  int SetTH_Height(int height);
  int GetTH_Height() const;
  int SetTH_RowHeight(int row, int height);
  int SetSH_NumberCols(int columns);
  int GetSH_NumberCols() const { return sideColumns_; }
  int SetSH_Width(int width);
  int GetSH_Width() const;
  int SetSH_ColWidth(int column, int width);

  // Cells; column -1 is the side heading, row -1 the top heading (further
  // heading rows and columns count on: -2, -3 ...).
  int QuickSetText(int col, long row, LPCTSTR text);
  LPCTSTR QuickGetText(int col, long row);
  int QuickGetText(int col, long row, CString* text);
  int QuickSetAlignment(int col, long row, short alignment);
  int QuickSetTextColor(int col, long row, COLORREF color);
  int QuickSetBackColor(int col, long row, COLORREF color);
  int QuickSetCellType(int col, long row, long type);
  int QuickSetLabelText(int col, long row, LPCTSTR text);
  int QuickSetBool(int col, long row, BOOL state);
  BOOL QuickGetBool(int col, long row);
  int QuickSetReadOnly(int col, long row, BOOL readOnly);
  int GetCell(int col, long row, CUGCell* cell);
  int SetCell(int col, long row, CUGCell* cell);
  // The background a cell shows: its own, else OnGetDefBackColor of its section.
  COLORREF GetCellBackColor(int col, long row);
  // Joins the rectangle of cells into one, shown and clicked as its first cell.
  int JoinCells(int startCol, long startRow, int endCol, long endRow);
  int UnJoinCells(int col, long row);
  // The first cell of the join holding (col, row); false when it is not joined.
  BOOL GetJoinStartCell(int* col, long* row) const;
  BOOL GetJoinRange(int* startCol, long* startRow, int* endCol, long* endRow) const;

  // Behaviour.
  int SetUserSizingMode(int mode) { userSizing_ = mode; return UG_SUCCESS; }
  int GetUserSizingMode() const { return userSizing_; }
  int SetVScrollMode(int mode) { vScrollMode_ = mode; return UG_SUCCESS; }
  int SetHScrollMode(int mode) { hScrollMode_ = mode; return UG_SUCCESS; }
  int SetDoubleBufferMode(int mode) { doubleBuffer_ = mode; return UG_SUCCESS; }
  int SetCurrentCellMode(int mode) { currentCellMode_ = mode; return UG_SUCCESS; }
  int GetCurrentCellMode() const { return currentCellMode_; }
  int SetHighlightRow(int mode) { highlightRow_ = mode; return UG_SUCCESS; }
  int SetMultiSelectMode(int mode) { multiSelect_ = mode; return UG_SUCCESS; }
  int SetDefFont(CFont* font);
  int SetDefFont(HFONT font);
  HFONT GetDefFont() const { return font_; }
  int UseHints(BOOL state) { hints_ = state; return UG_SUCCESS; }
  int GotoCell(int col, long row);
  int GetCurrentCol() const { return currentCol_; }
  long GetCurrentRow() const { return currentRow_; }
  int SetTopRow(long row);
  long GetTopRow() const { return topRow_; }
  // The rows that fit in the window under the headings.
  long GetVisibleRows() const;
  int RedrawAll();
  int RedrawCell(int col, long row);
  int RedrawRow(long row);
  int RedrawCol(int col);

  // Editing: starts an edit in the current cell (OnEditStart may refuse).
  int StartEdit();
  int StartEdit(int col, long row, int key);
  BOOL IsEditing() const { return editing_; }
  CEdit* GetEditCtrl() { return editing_ ? edit_ : nullptr; }

  // The grid's own pop-up menu.
  int EnableMenu(BOOL state) { menuEnabled_ = state; return UG_SUCCESS; }
  int AddMenuItem(int id, LPCTSTR text);
  int EmptyMenu();
  CMenu* GetPopupMenu() { return &menu_; }

  // User input.
  void ClickCell(int col, long row, bool right = false);
  void DoubleClickCell(int col, long row);
  // Types `text` into (col, row) and ends the edit with Return, or Escape
  // when `cancel`; false when the edit was refused or its end vetoed (the
  // edit then stays open).
  bool EditCell(int col, long row, const std::string& text, bool cancel = false);
  // Ends an open edit as Return (or Escape) would; false when vetoed.
  bool FinishEdit(bool cancel = false);
  void ChooseDropListItem(int col, long row, int index);
  // Drags a column border or the headings to a new size, through the
  // OnCanSize / sizing / sized notifications.
  bool SizeColumn(int col, int width);
  bool SizeRow(long row, int height);
  bool SizeTopHeading(int height);
  bool SizeSideHeading(int width);
  std::string HintAt(int col, long row);
  // The grid as text: one line per row, headings first, "|" between cells,
  // a joined cell shown once.
  std::string Render();

  // Notifications; the defaults allow and ignore.
  virtual void OnSetup() {}
  virtual void OnSheetSetup(int sheet) { (void)sheet; }
  virtual void OnGetCell(int col, long row, CUGCell* cell) { (void)col, (void)row, (void)cell; }
  virtual int OnCanMove(int oldCol, long oldRow, int newCol, long newRow);
  virtual int OnCanViewMove(int oldCol, long oldRow, int newCol, long newRow);
  virtual void OnCellChange(int oldCol, int newCol, long oldRow, long newRow);
  virtual int OnCanSizeCol(int col);
  virtual void OnColSizing(int col, int* width);
  virtual void OnColSized(int col, int* width);
  virtual int OnCanSizeRow(long row);
  virtual void OnRowSizing(long row, int* height);
  virtual void OnRowSized(long row, int* height);
  virtual int OnCanSizeTopHdg();
  virtual void OnTopHdgSizing(int* height);
  virtual void OnTopHdgSized(int* height);
  virtual int OnCanSizeSideHdg();
  virtual void OnSideHdgSizing(int* width);
  virtual void OnSideHdgSized(int* width);
  virtual void OnLClicked(int col, long row, int updn, RECT* rect, POINT* point, BOOL processed);
  virtual void OnRClicked(int col, long row, int updn, RECT* rect, POINT* point, BOOL processed);
  virtual void OnDClicked(int col, long row, RECT* rect, POINT* point, BOOL processed);
  virtual void OnTH_LClicked(int col, long row, int updn, RECT* rect, POINT* point, BOOL processed);
  virtual void OnTH_RClicked(int col, long row, int updn, RECT* rect, POINT* point, BOOL processed);
  virtual void OnTH_DClicked(int col, long row, RECT* rect, POINT* point, BOOL processed);
  virtual void OnSH_LClicked(int col, long row, int updn, RECT* rect, POINT* point, BOOL processed);
  virtual void OnSH_RClicked(int col, long row, int updn, RECT* rect, POINT* point, BOOL processed);
  virtual void OnSH_DClicked(int col, long row, RECT* rect, POINT* point, BOOL processed);
  virtual void OnCB_LClicked(int updn, RECT* rect, POINT* point, BOOL processed);
  virtual void OnCB_RClicked(int updn, RECT* rect, POINT* point, BOOL processed);
  virtual void OnCB_DClicked(RECT* rect, POINT* point, BOOL processed);
  virtual void OnKeyDown(UINT* vcKey, BOOL processed);
  virtual void OnKeyUp(UINT* vcKey, BOOL processed);
  virtual void OnCharDown(UINT* vcKey, BOOL processed);
  virtual int OnEditStart(int col, long row, CWnd** edit);
  virtual int OnEditVerify(int col, long row, CWnd* edit, UINT* vcKey);
  virtual int OnEditFinish(int col, long row, CWnd* edit, LPCTSTR text, BOOL cancelFlag);
  virtual int OnEditContinue(int oldCol, long oldRow, int* newCol, long* newRow);
  virtual void OnEditKeyDown(int col, long row, CWnd* edit, UINT* vcKey) { (void)col, (void)row, (void)edit, (void)vcKey; }
  virtual void OnEditKeyUp(int col, long row, CWnd* edit, UINT* vcKey) { (void)col, (void)row, (void)edit, (void)vcKey; }
  virtual int OnCellTypeNotify(long id, int col, long row, long msg, long param);
  virtual int OnMenuStart(int col, long row, int section);
  virtual void OnMenuCommand(int col, long row, int section, int item);
  virtual int OnHint(int col, long row, int section, CString* string);
  virtual int OnGetContextHelpID(int col, long row, int section);
  virtual int OnDragEnter(void* data) { (void)data; return 0; }
  virtual int OnDragOver(void* data, int col, long row) { (void)data, (void)col, (void)row; return 0; }
  virtual int OnDragDrop(void* data, int col, long row) { (void)data, (void)col, (void)row; return 0; }
  virtual COLORREF OnGetDefBackColor(int section);
  // Called with the drawing layer's device context when the focus rectangle is drawn.
  virtual void OnDrawFocusRect(CDC* dc, RECT* rect) { (void)dc, (void)rect; }
  virtual void OnTabSelected(int id) { (void)id; }
  virtual void OnSetFocus(int section) { (void)section; }
  virtual void OnKillFocus(int section) { (void)section; }
  virtual void OnKillFocus(int section, CWnd* newWnd) { (void)newWnd; OnKillFocus(section); }

  // Window messages of the grid window.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The text of the cells the last paint drew, row by row from the top:
  // the cells of a row joined by " | ", the rows by " / ". A window asked
  // the message registered as kShownTextMessage with a std::string* in its
  // lParam answers 1 with this text (the screen map reads grids by it).
  const std::string& GetShownText() const { return shownText_; }

 protected:
  static int SectionOf(int col, long row);

 private:
  struct Join {
    int startCol;
    long startRow;
    int endCol;
    long endRow;
  };
  CUGCell& CellAt(int col, long row);
  bool ValidCell(int col, long row) const;
  const Join* JoinAt(int col, long row) const;
  bool MoveTo(int col, long row);
  void HandleKey(UINT key);
  int EditFinish(bool cancel);
  RECT CellRect(int col, long row) const;
  bool CellFromPoint(POINT point, int* col, long* row) const;
  void Paint(CDC& dc);
  // Whether a click at `point` (client pixels) hit the drop-down button of the current cell.
  bool OnDropButton(int col, long row, POINT point) const;
  void DropList(int col, long row);
  friend class GridEdit;

  int columns_ = 0;
  long rows_ = 0;
  int topRows_ = 1;
  int sideColumns_ = 1;
  int defaultRowHeight_ = 20;
  std::map<int, int> columnWidths_;
  std::map<long, int> rowHeights_;
  std::map<int, int> topRowHeights_;
  std::map<int, int> sideColumnWidths_;
  std::map<std::pair<int, long>, CUGCell> cells_;
  std::vector<Join> joins_;
  int userSizing_ = 1;
  int vScrollMode_ = UG_SCROLLNORMAL;
  int hScrollMode_ = UG_SCROLLNORMAL;
  int doubleBuffer_ = 0;
  int currentCellMode_ = 1;
  int highlightRow_ = 0;
  int multiSelect_ = 0;
  BOOL hints_ = FALSE;
  HFONT font_ = nullptr;
  int currentCol_ = 0;
  long currentRow_ = 0;
  long topRow_ = 0;
  bool editing_ = false;
  int editCol_ = 0;
  long editRow_ = 0;
  CEdit* edit_ = nullptr;  // the grid's own edit, made with the grid
  BOOL menuEnabled_ = FALSE;
  CMenu menu_;
  bool setUp_ = false;
  std::string scratch_;
  std::string shownText_;
};

// The grid for dialogs: created over a dialog's placeholder control.
class CUGCtrlDlg : public CUGCtrl {};

namespace tw::grid {
// The window class of grids, registered once (the dialog builder's grid
// support calls it at start-up).
void RegisterGridClass();
inline constexpr const char* kGridClass = "TwGrid";
// The registered message of a window that tells the text it shows.
inline constexpr const char* kShownTextMessage = "TwShownText";
}  // namespace tw::grid
