// A grid on a dialog, with a joined heading over two columns and colours
// per cell, tells its owner of clicks and edits; an edit that does not pass
// the grid's check stays open. The grid paints its headings, cells,
// colours and current cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/WindowDC.h"
#include "platform/grid/UGCtrl.h"
#include "platform/mfc/TestDriver.h"

namespace {

// Runs small grids, inside a modal dialog and inside plain frame windows, and checks their state,
// the messages their owner receives and the pixels they paint. VariableGrid supplies the contents
// and the rules through the notifications it overrides, and sends clicks and accepted edits on to
// its parent window. GridDialog turns those messages into strings in the order they arrive, so one
// comparison checks both content and order. In the frame tests the parent does not record them,
// and the assertions look at the grid itself.
constexpr int kGridId = 409;
constexpr UINT kCellClicked = WM_USER + 20;  // wParam column, lParam row
constexpr UINT kCellEdited = WM_USER + 21;
constexpr UINT kModify = 13013;

// Variable name, digits, and the joined "Color" heading over text and back.
class VariableGrid : public CUGCtrlDlg {
 public:
  // Fills the whole grid. Heading row -1 lies next to the cells and -2 above it, so "Color" stands
  // over "Text" and "Back". The colour cells get a background and no text, which is why they come
  // out empty in the text checks.
  void OnSetup() override {
    SetNumberCols(4);
    SetNumberRows(3);
    SetTH_NumberRows(2);
    SetSH_Width(20);
    SetUserSizingMode(0);
    QuickSetText(-1, -1, "#");
    QuickSetText(0, -1, "Variable Name [unit]");
    QuickSetText(1, -1, "Digits");
    QuickSetText(2, -2, "Color");
    JoinCells(2, -2, 3, -2);
    QuickSetText(2, -1, "Text");
    QuickSetText(3, -1, "Back");
    const char* names[] = {"Pressure [db]", "Temperature [ITS-90, deg C]", "Salinity [PSU]"};
    for (long row = 0; row < 3; ++row) {
      QuickSetText(-1, row, std::to_string(row + 1).c_str());
      QuickSetText(0, row, names[row]);
      QuickSetText(1, row, "3");
      QuickSetBackColor(2, row, RGB(192, 220, 192));
      // The blue falls by 40 a row, giving 255, 215 and 175, so a test can tell from the colour
      // which row it has hit.
      QuickSetBackColor(3, row, RGB(0, 0, 255 - 40 * row));
    }
    EnableMenu(TRUE);
  }
  void OnLClicked(int col, long row, int updn, RECT*, POINT*, BOOL) override {
    // Of the notices for a button going down and up, those with a zero updn are dropped, so that
    // one click makes one message.
    if (updn) GetParent()->SendMessage(kCellClicked, static_cast<WPARAM>(col), row);
  }
  void OnDClicked(int col, long, RECT*, POINT*, BOOL processed) override {
    // Posted, not sent: the command waits in the queue until the message loop next runs, so it
    // reaches the owner after whatever the current code still sends directly.
    if (!processed && col > 0) GetParent()->PostMessage(WM_COMMAND, kModify, 0);
  }
  int OnEditStart(int col, long, CWnd**) override { return col == 1; }
  // Returning FALSE vetoes the end of the edit and leaves it open. A cancelled edit is let go
  // before the check, otherwise a bad entry could not be abandoned.
  int OnEditFinish(int col, long row, CWnd*, LPCTSTR text, BOOL cancel) override {
    if (cancel) return TRUE;
    char* end = nullptr;
    // The whole text must be a number from 0 to 10. "12" parses but is too large, "3x" leaves end
    // on the x, and empty text is caught by its first character.
    const long digits = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || digits < 0 || digits > 10) return FALSE;  // stay in the edit
    lastEdit = text;  // the cell takes the text once this notice accepts it
    // SendMessage returns only after the owner has handled the notice, and the owner reads
    // lastEdit while doing so; lastEdit therefore has to be set first.
    GetParent()->SendMessage(kCellEdited, static_cast<WPARAM>(col), row);
    return TRUE;
  }
  int OnMenuStart(int, long, int section) override {
    // The menu is emptied first because this runs for each opening, and the items would otherwise
    // pile up.
    EmptyMenu();
    AddMenuItem(3001, "&Modify...");
    AddMenuItem(3003, "&Print...");
    // A nonzero answer lets the menu open, here for ordinary cells but not for headings.
    return section == UG_GRID;
  }
  void OnMenuCommand(int, long row, int, int item) override { menuChoices.push_back({item, row}); }
  COLORREF OnGetDefBackColor(int section) override { return section == UG_GRID ? RGB(255, 255, 255) : CUGCtrl::OnGetDefBackColor(section); }

  std::vector<std::pair<int, long>> menuChoices;
  std::string lastEdit;
};

class GridDialog : public CDialog {
 public:
  GridDialog() {
    t_.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t_.caption = "Select Variables";
    t_.cx = 320;
    t_.cy = 120;
    DLGITEMTEMPLATE frame;
    frame.className = WC_STATIC;
    // The placeholder carries the identifier that AttachGrid looks for; the two must stay the
    // same.
    frame.id = kGridId;
    frame.style = WS_CHILD | WS_VISIBLE | SS_BLACKFRAME | WS_TABSTOP;
    frame.x = 7;
    frame.y = 7;
    frame.cx = 300;
    frame.cy = 80;
    t_.items.push_back(frame);
    InitModalIndirect(&t_);
  }
  BOOL OnInitDialog() override {
    grid.AttachGrid(this, kGridId);
    return CDialog::OnInitDialog();
  }
  LRESULT OnCellClicked(WPARAM col, LPARAM row) {
    // The column arrives as an unsigned WPARAM, so a negative one would be printed as a huge
    // number.
    events.push_back("clicked " + std::to_string(col) + "," + std::to_string(row));
    return 0;
  }
  LRESULT OnCellEdited(WPARAM col, LPARAM row) {
    events.push_back("edited " + std::to_string(col) + "," + std::to_string(row) + " = " + grid.lastEdit);
    return 0;
  }
  void OnModify() { events.push_back("modify"); }

  VariableGrid grid;
  std::vector<std::string> events;

 private:
  DLGTEMPLATE t_;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(GridDialog, CDialog)
  ON_MESSAGE(kCellClicked, &GridDialog::OnCellClicked)
  ON_MESSAGE(kCellEdited, &GridDialog::OnCellEdited)
  ON_COMMAND(kModify, &GridDialog::OnModify)
END_MESSAGE_MAP()

TEST(Grid, JoinedHeadingsAndCellColoursAndTheOwnerHearsOfClicksAndEdits) {
  tw::mfc::TestDriver driver;
  // A dialog or prompt the test did not announce becomes a test failure.
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  GridDialog dialog;
  // The handler is registered before DoModal, which does not return until the dialog ends; the
  // checks run while it is open, and EndDialog at their end lets DoModal return IDOK.
  driver.OnDialog("Select Variables", [&](HWND d) {
    VariableGrid& grid = dialog.grid;
    ASSERT_EQ(::GetDlgItem(d, kGridId), grid.m_hWnd) << "the grid took the placeholder's place";
    EXPECT_EQ(grid.Render(),
              "|||Color|~\n"
              "#|Variable Name [unit]|Digits|Text|Back\n"
              "1|Pressure [db]|3||\n"
              "2|Temperature [ITS-90, deg C]|3||\n"
              "3|Salinity [PSU]|3||\n");
    // The position is both input and output: the second half of the join, (3, -2), goes in and its
    // first cell, column 2, comes out.
    int col = 3;
    long row = -2;
    EXPECT_TRUE(grid.GetJoinStartCell(&col, &row));
    EXPECT_EQ(col, 2);
    EXPECT_EQ(grid.GetCellBackColor(2, 1), RGB(192, 220, 192));
    EXPECT_EQ(grid.GetCellBackColor(3, 2), RGB(0, 0, 175));
    EXPECT_EQ(grid.GetCellBackColor(0, 0), RGB(255, 255, 255)) << "the grid's own default";

    grid.ClickCell(0, 1);
    EXPECT_EQ(grid.GetCurrentRow(), 1);
    grid.ClickCell(3, -2);  // a click on the joined heading is no cell click
    // Column 1 passes the col > 0 test in OnDClicked and posts kModify, whereas column 0 in the
    // next call does not.
    grid.DoubleClickCell(1, 2);
    grid.DoubleClickCell(0, 2);  // the name column opens nothing
    EXPECT_FALSE(grid.EditCell(0, 0, "x")) << "names are not edited";
    EXPECT_TRUE(grid.EditCell(1, 2, "5"));
    // An edit that fails the check stays open until it is right or cancelled.
    EXPECT_FALSE(grid.EditCell(1, 0, "12"));
    EXPECT_TRUE(grid.IsEditing());
    // Cancelling passes OnEditFinish without a notice, so the cell keeps "3" and no second
    // "edited" event appears.
    EXPECT_TRUE(grid.FinishEdit(/*cancel=*/true));
    EXPECT_STREQ(grid.QuickGetText(1, 0), "3");
    EXPECT_FALSE(grid.SizeColumn(0, 200)) << "sizing is off";

    // The answer has to be arranged before the right click, because the menu opens and is answered
    // within ClickCell.
    driver.AnswerPopupMenu(3003);
    grid.ClickCell(0, 1, /*right=*/true);
    ASSERT_EQ(grid.menuChoices.size(), 1u);
    EXPECT_EQ(grid.menuChoices[0], std::make_pair(3003, 1L));
    EXPECT_EQ(grid.HintAt(2, 1), "");  // hints are off
    grid.UseHints(TRUE);
    // VariableGrid does not override OnHint, so this is the text of the base class.
    EXPECT_EQ(grid.HintAt(2, 1), "Col:2 Row:1");
    dialog.EndDialog(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // "modify" comes last although the double click preceded the edit, since it was posted while the
  // edit notice was sent.
  const std::vector<std::string> expected = {"clicked 0,1", "edited 1,2 = 5", "modify"};
  EXPECT_EQ(dialog.events, expected);
}

TEST(Grid, KeysMoveTheCurrentCellUnlessTheGridRefusesAndTypingStartsAnEdit) {
  tw::mfc::TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  class StopAtTwo : public VariableGrid {
   public:
    // Only the target row counts: moving from row 1 to 2 is refused, moving sideways within row 1
    // is not.
    int OnCanMove(int, long, int, long newRow) override { return newRow != 2; }
  };
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Grid host"));
  StopAtTwo grid;
  ASSERT_TRUE(grid.CreateGrid(WS_VISIBLE, CRect(0, 0, 400, 200), frame, kGridId));
  // Key presses go to the window with the focus, so the grid must have it first.
  grid.SetFocus();
  EXPECT_TRUE(driver.PressKey(VK_DOWN));
  EXPECT_EQ(grid.GetCurrentRow(), 1);
  EXPECT_TRUE(driver.PressKey(VK_DOWN));
  EXPECT_EQ(grid.GetCurrentRow(), 1) << "refused";
  // Column 1 is the one OnEditStart accepts; without this move the typed character would start no
  // edit.
  EXPECT_TRUE(driver.PressKey(VK_RIGHT));
  EXPECT_TRUE(tw::mfc::TypeCharacters("7"));
  ASSERT_TRUE(grid.IsEditing());
  EXPECT_TRUE(driver.PressKey(VK_RETURN));
  EXPECT_FALSE(grid.IsEditing());
  EXPECT_STREQ(grid.QuickGetText(1, 1), "7");
  // The grid is a child of the frame and a local object, so its window is taken down before its
  // parent's.
  grid.DestroyWindow();
  frame->DestroyWindow();
}

TEST(Grid, PaintsItsHeadingsCellsColoursAndCurrentCell) {
  tw::mfc::TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Grid host"));
  VariableGrid grid;
  ASSERT_TRUE(grid.CreateGrid(WS_VISIBLE, CRect(0, 0, 400, 200), frame, kGridId));
  grid.ClickCell(0, 1);
  // Sent directly so that painting is finished before the pixels are read.
  SendMessage(grid.m_hWnd, WM_PAINT, 0, 0);
  tw::gdi::Surface* surface = tw::gdi::ExistingWindowSurface(grid.m_hWnd);
  ASSERT_NE(surface, nullptr) << "the grid paints";
  auto colour = [&](int x, int y) { return surface->GetPixel(x, y); };
  auto inked = [&](const RECT& r) {  // some text drawn in the rectangle
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const COLORREF c = colour(x, y);
        // Black text sums to 0 and a white background to 765. The blue cells sum to 255 or less
        // and would count as ink, so the rectangles tested stay out of that column.
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) return true;
      }
    return false;
  };
  // Two heading rows of 20 pixels, a 20-pixel side heading, 75-pixel columns.
  EXPECT_EQ(colour(25, 3), ::GetSysColor(COLOR_BTNFACE)) << "the headings in the dialog face";
  EXPECT_TRUE(inked(RECT{22, 22, 95, 38})) << "the column heading's text";
  EXPECT_TRUE(inked(RECT{22, 42, 95, 58})) << "the first row's name";
  EXPECT_TRUE(inked(RECT{2, 42, 18, 58})) << "the row number";
  // Column 2 starts at 20 + 2 * 75 = 170 and row 1 at 60, so (200, 70) lies well inside the cell,
  // clear of its borders.
  EXPECT_EQ(colour(20 + 150 + 30, 62 + 8), RGB(192, 220, 192)) << "a cell in its own colour";
  EXPECT_EQ(colour(20 + 225 + 30, 82 + 8), RGB(0, 0, 175));
  // y = 60 is the top edge of row 1, where the frame runs; y = 41 in the next check is just inside
  // row 0.
  EXPECT_EQ(colour(20 + 30, 60), ::GetSysColor(COLOR_WINDOWTEXT)) << "the current cell (0, 1) framed";
  EXPECT_EQ(colour(20 + 30, 41), RGB(255, 255, 255)) << "another cell is not";
  grid.DestroyWindow();
  frame->DestroyWindow();
}

TEST(Grid, TellsTheTextOfTheCellsItsLastPaintDrew) {
  tw::mfc::TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Grid host"));
  VariableGrid grid;
  // Room for the headings and two rows: the third is not drawn.
  ASSERT_TRUE(grid.CreateGrid(WS_VISIBLE, CRect(0, 0, 400, 75), frame, kGridId));
  const UINT shown = ::RegisterWindowMessage(tw::grid::kShownTextMessage);
  // A starting value that is not empty shows that the grid really wrote its empty answer.
  std::string text = "unchanged";
  EXPECT_EQ(SendMessage(grid.m_hWnd, shown, 0, reinterpret_cast<LPARAM>(&text)), 1);
  EXPECT_EQ(text, "") << "nothing painted yet";
  SendMessage(grid.m_hWnd, WM_PAINT, 0, 0);
  EXPECT_EQ(SendMessage(grid.m_hWnd, shown, 0, reinterpret_cast<LPARAM>(&text)), 1);
  // The rows start at 40, 60 and 80 in a window 75 high: the second is cut off but still drawn,
  // the third starts below the edge. The joined heading appears once, without the "~" that Render
  // puts in for its second column.
  EXPECT_EQ(text, " |  |  | Color / # | Variable Name [unit] | Digits | Text | Back / 1 | Pressure [db] | 3 |  |  / "
                  "2 | Temperature [ITS-90, deg C] | 3 |  | ");
  grid.QuickSetText(0, 0, "Depth [m]");
  // The shown text belongs to the last paint, so the new cell text appears in it only after
  // another one.
  SendMessage(grid.m_hWnd, WM_PAINT, 0, 0);
  EXPECT_NE(grid.GetShownText().find("1 | Depth [m] | 3"), std::string::npos) << grid.GetShownText();
  grid.DestroyWindow();
  frame->DestroyWindow();
}

// A grid without a font of its own writes in its window's font (a dialog's),
// not in the device's default: a label that fits in that font is not cut.
TEST(Grid, WritesInItsWindowsFontWithoutOneOfItsOwn) {
  tw::mfc::TestDriver driver;
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Grid host"));
  const auto guiFont = reinterpret_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  frame->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(guiFont), 0);
  VariableGrid grid;
  ASSERT_TRUE(grid.CreateGrid(WS_VISIBLE, CRect(0, 0, 400, 200), frame, kGridId));
  const char* label = "Frequency channels suppressed";
  // Wide enough for the label, so that the column's edge does not cut it and distort the
  // measurement.
  grid.SetColWidth(0, 300);
  grid.QuickSetText(0, 0, label);
  SendMessage(grid.m_hWnd, WM_PAINT, 0, 0);
  tw::gdi::Surface* surface = tw::gdi::ExistingWindowSurface(grid.m_hWnd);
  ASSERT_NE(surface, nullptr);
  // The first row's label cell: from the side heading (20) on, rows at 40
  // (two heading rows), inside the frame of the current cell.
  grid.ClickCell(1, 1);
  // Painted again after the current cell has moved to (1, 1), as its dark frame around the label
  // cell would otherwise be measured as text.
  SendMessage(grid.m_hWnd, WM_PAINT, 0, 0);
  // Ends as the rightmost dark pixel; it stays 0 when nothing is drawn, and the width check then
  // fails.
  int right = 0;
  for (int y = 42; y < 58; ++y)
    for (int x = 21; x < 319; ++x) {
      const COLORREF c = surface->GetPixel(x, y);
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) right = std::max(right, x);
    }
  // The expected width is measured apart from the grid, with the same font selected into a device
  // context of the frame.
  CClientDC dc(frame);
  CFont* old = dc.SelectObject(CFont::FromHandle(guiFont));
  const int width = dc.GetTextExtent(label, static_cast<int>(std::strlen(label))).cx;
  dc.SelectObject(old);
  // Drawn from 3 pixels inside the cell, as wide as the window's font writes it.
  EXPECT_NEAR(right - (20 + 3), width, 3) << "the label is " << right - 23 << " pixels wide";
  grid.DestroyWindow();
  frame->DestroyWindow();
}

}  // namespace
