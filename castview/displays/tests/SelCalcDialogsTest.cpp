// The variable selection dialogs driven as a user drives them: the grid's
// actions with the tree's variable, its digits and colours, OK into the
// settings, Select Variables for an output and Select a Variable.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "castview/displays/SelCalcDialogs.h"
#include "castview/hub/CastviewCalculator.h"
#include "platform/calc/Calc.h"
#include "platform/calc/tests/CalcTreeHelpers.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/TestDriver.h"

namespace CV2004 {
namespace {

using calctest::Find;
using D = tw::mfc::TestDriver;

// Three colours that differ from each other and from black and white, so a cell's colour tells
// which row it came from, and a row holding the defaults cannot be mistaken for one of the test's
// own.
constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

// The smallest concrete list the dialogs can edit. Copying and comparing go straight to the base
// class helpers, so the tests exercise the base class's own handling of rows and settings.
class CDisplayList : public CSelCalcData {
 public:
  explicit CDisplayList(int type) : CSelCalcData(type) {}
  CDisplaySettings* Clone() override { return new CDisplayList(*this); }
  void CopyFrom(const CSelCalcData& other) override { CopySelCalcData(other); }
  BOOL IsEqual(const CSelCalcData& other) const override { return SelCalcDataEqual(other); }
  BOOL IsNotEqual(const CSelCalcData& other) const override { return !SelCalcDataEqual(other); }

 protected:
  // The row class has to follow the display type: a scrolled list needs rows that can hold a
  // column width, and a plain CSelCalcRow has no place for one.
  CSelCalcRow* NewRow() const override {
    return m_nDisplayType == kDisplayTypeScrolled ? new CSelCalcRow4ScrolledView : new CSelCalcRow;
  }
};

// Makes a temperature for the caller to own. The ordinal counts from 0, so ordinal 1 is the tree's
// "Temperature, 2". The units used here are 5 for IPTS-68 deg C, 6 for ITS-90 deg C, 8 for IPTS-68
// deg F and 9 for ITS-90 deg F.
CCalc* Temperature(int ordinal, int unit = 6) {
  CCalc* calc = CreateCalcObject(81);
  calc->SetUnitID(unit);
  calc->SetOrdinal(ordinal);
  return calc;
}

// Appends a row made by hand, as NewRow is protected. The choice of class must match NewRow's,
// because the scrolled test casts its rows to CSelCalcRow4ScrolledView. The calc is handed to the
// row and the row to the list; the tests delete neither.
void AddRow(CSelCalcData& list, CCalc* calc, int digits, COLORREF text, COLORREF back) {
  CSelCalcRow* row = list.GetDisplayType() == kDisplayTypeScrolled ? new CSelCalcRow4ScrolledView : new CSelCalcRow;
  row->SetCalc(calc);
  row->m_nDecimalDigits = digits;
  row->m_crText = text;
  row->m_crBackground = back;
  list.m_rows.Add(row);
}

// Gives null when the control's window object is not a CUGCtrl, so the dialog must have attached
// its grid before a script asks for it.
CUGCtrl* GridOf(HWND dialog) { return dynamic_cast<CUGCtrl*>(CWnd::FromHandle(D::Control(dialog, IDC_SELCALC_GRID))); }
CTreeCtrl* TreeOf(HWND dialog) {
  return static_cast<CTreeCtrl*>(CWnd::FromHandle(D::Control(dialog, IDC_SELCALC_TREE)));
}

// Runs each dialog modally with a script registered beforehand. The driver calls the script once
// the dialog with the expected title is up, and the script has to end by closing it, or DoModal
// does not return.
class SelCalcDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Turns whatever the driver reports as unexpected into a test failure, so a message box that
    // no script announced cannot pass unnoticed.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    // The tree offers variables for the sensors of this configuration. The tests rely on it having
    // two temperatures, "Temperature" and "Temperature, 2".
    m_ctd.reset(CreateCTDObject(CTD_264PLUS));
    tw::instruments::FillTypicalCalibration(*m_ctd);
  }
  // Windows belong to the thread and not to the fixture, so they are destroyed here to keep one
  // test's windows out of the next.
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }

  // The display setup part of a dialog on the list, run with the script.
  INT_PTR RunDisplayDialog(CSelCalcData& list, int kind, const std::function<void(HWND)>& script) {
    CBuildDlg b;
    b.SetDlg(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, "Display Setup");
    b.SetMargins(8, 6);
    SSelCalcGridParams params;
    params.rowHeadingWidth = 16;
    params.visibleRows = 8;
    // One width for each column in order: name, digits, text colour, background colour.
    params.columnWidths = {150, 24, 20, 20};
    CGridAssist* assistant = nullptr;
    // Must come before the buttons are placed, since OK is positioned relative to the tree, and
    // before the dialog is constructed, since the dialog is given the assistant.
    BuildSelCalcTemplate(b, assistant, params);
    b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 40, 14);
    b.PosBelow(IDOK, IDC_SELCALC_TREE, 8, CBuildDlg::kAlignLeft);
    b.SetControl(IDCANCEL, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 40, 14);
    b.PosRight(IDCANCEL, IDOK, 4, CBuildDlg::kAlignTop);
    CSelCalcPartDlg dialog(b, assistant, kind, kSelCalcDisplayCapacity, m_ctd.get(), &list);
    // Registered before DoModal, which blocks until the dialog is closed. The script therefore
    // runs inside the DoModal call, while the caller's list and captured variables are still
    // alive.
    driver.OnDialog("Display Setup", script);
    return dialog.DoModal();
  }
  // Selects the tree's leaf and presses the action button.
  void Act(HWND dialog, std::initializer_list<const char*> path) {
    // Find gives null when a label on the path is missing. Selecting a null item would make the
    // action work on no variable, so the helper stops here.
    HTREEITEM item = Find(TreeOf(dialog), path);
    ASSERT_NE(item, nullptr);
    TreeOf(dialog)->SelectItem(item);
    ASSERT_TRUE(driver.Click(dialog, IDC_SELCALC_ACTION));
    // Lets messages the click has posted be handled before the script looks at the grid.
    D::PumpPending();
  }
  std::string Name(HWND dialog, long row) { return GridOf(dialog)->QuickGetText(kSelCalcNameColumn, row); }
  std::string Digits(HWND dialog, long row) { return GridOf(dialog)->QuickGetText(kSelCalcDigitsColumn, row); }
  COLORREF Back(HWND dialog, int col, long row) { return GridOf(dialog)->GetCellBackColor(col, row); }

  // "Color" over "Text" and "Back": each heading's letters are drawn whole in
  // their row, none cut at the row's edges (the cell's margin of a pixel).
  static void ExpectHeadingsWhole(CUGCtrl* grid) {
    // Paints at once, so that the surface read below holds the headings as drawn.
    SendMessage(grid->GetSafeHwnd(), WM_PAINT, 0, 0);
    tw::gdi::Surface* surface = tw::gdi::ExistingWindowSurface(grid->GetSafeHwnd());
    ASSERT_NE(surface, nullptr);
    // The span to search starts after the side heading and the columns left of the text colour,
    // and ends after the background colour, so it covers "Text", "Back" and the "Color" heading
    // above both.
    int left = grid->GetSH_Width();
    for (int col = 0; col < kSelCalcTextColumn; ++col) left += grid->GetColWidth(col);
    const int right = left + grid->GetColWidth(kSelCalcTextColumn) + grid->GetColWidth(kSelCalcBackColumn);
    // Tells whether a pixel line has any dark pixel. The three channels must add up to less than
    // 300: black gives 0 and counts as ink, while a light grey of 192 in each channel gives 576
    // and does not. Three pixels at each side are left out to keep cell borders from counting as
    // letters.
    auto inkedLine = [&](int y) {
      for (int x = left + 3; x < right - 3; ++x) {
        const COLORREF c = surface->GetPixel(x, y);
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) return true;
      }
      return false;
    };
    for (long row : {-2L, -1L}) {
      const int top = row == -2 ? 0 : grid->GetRowHeight(-2), bottom = top + grid->GetRowHeight(row);
      bool inked = false;
      for (int y = top + 2; y < bottom - 2; ++y) inked = inked || inkedLine(y);
      EXPECT_TRUE(inked) << "heading row " << row << " shows its text";
      EXPECT_FALSE(inkedLine(top + 1)) << "heading row " << row << " is cut at its top";
      EXPECT_FALSE(inkedLine(bottom - 2)) << "heading row " << row << " is cut at its bottom";
    }
  }

  // Must outlive every dialog a test runs, as the scripts and the prepared answers are held by it.
  D driver;
  std::unique_ptr<CCTD> m_ctd;
};

// Follows one fixed list through insert, add, digit entry, colour choice, delete and the interval
// check. Each step starts from the grid the step before has left, so the row numbers depend on the
// order.
TEST_F(SelCalcDialogs, InsertMovesNamesAndDigitsWhileTheColoursStayWithTheirRows) {
  CDisplayList list(kDisplayTypeFixed);
  // Each row has its own digits and its own pair of colours, so the checks can tell a name or
  // digits that moved from colours that stayed.
  AddRow(list, Temperature(0), 1, kRed, kGreen);
  AddRow(list, Temperature(1), 2, kGreen, kBlue);
  AddRow(list, Temperature(0, 5), 3, kBlue, kRed);
  list.m_dSecBetweenUpdate = 2.5;
  const INT_PTR result = RunDisplayDialog(list, kSelCalcGridFixed, [&](HWND d) {
    // The dialog opens with the list's interval and in add mode.
    EXPECT_EQ(D::Text(d, IDC_SELCALC_SECONDS), "2.5");
    EXPECT_EQ(D::CheckState(d, IDC_SELCALC_ADD), BST_CHECKED);
    EXPECT_FALSE(D::IsVisible(d, IDC_SELCALC_DATA));
    EXPECT_EQ(GridOf(d)->QuickGetText(kSelCalcTextColumn, -1), std::string("Text"));
    EXPECT_EQ(GridOf(d)->QuickGetText(kSelCalcTextColumn, -2), std::string("Color"));
    ExpectHeadingsWhole(GridOf(d));
    // Row 1 is made current before Insert, since the new variable goes in at the current row.
    GridOf(d)->ClickCell(kSelCalcNameColumn, 1);
    EXPECT_EQ(TreeOf(d)->GetSelectedItem(), Find(TreeOf(d), {"Temperature, 2", "ITS-90", "deg C"}))
        << "the tree follows the current row";

    ASSERT_TRUE(driver.Click(d, IDC_SELCALC_INSERT));
    EXPECT_EQ(D::Text(d, IDC_SELCALC_ACTION), "Insert");
    // Names and digits from row 1 on move down one place. Row 1 now shows the new variable and
    // still has the green text that came with "Temperature, 2"; row 2 still has its red
    // background.
    Act(d, {"Temperature", "IPTS-68", "deg F"});
    EXPECT_EQ(Name(d, 1), "Temperature [IPTS-68, deg F]");
    EXPECT_EQ(Name(d, 2), "Temperature, 2 [ITS-90, deg C]");
    EXPECT_EQ(Digits(d, 2), "2");
    EXPECT_EQ(Digits(d, 3), "3");
    EXPECT_EQ(Back(d, kSelCalcTextColumn, 1), kGreen) << "row 2's colours stay";
    EXPECT_EQ(Back(d, kSelCalcBackColumn, 2), kRed) << "row 3's colours stay";
    EXPECT_EQ(Back(d, kSelCalcTextColumn, 3), RGB(0, 0, 0)) << "the new last row is black on white";
    EXPECT_EQ(Back(d, kSelCalcBackColumn, 3), RGB(255, 255, 255));

    // Change on an empty row adds; a variable already there can come again.
    GridOf(d)->ClickCell(kSelCalcNameColumn, 10);
    ASSERT_TRUE(driver.Click(d, IDC_SELCALC_CHANGE));
    Act(d, {"Temperature", "IPTS-68", "deg F"});
    EXPECT_EQ(Name(d, 4), "Temperature [IPTS-68, deg F]");
    EXPECT_EQ(Name(d, 5), "");
    // An unused row shows the button face colour instead of a colour of its own.
    EXPECT_EQ(Back(d, kSelCalcNameColumn, 5), ::GetSysColor(COLOR_BTNFACE));

    // Digits: 0 to 9, the leading integer of the entry.
    CUGCtrl* grid = GridOf(d);
    // Answers are prepared before the action that opens the box, because the box is modal and the
    // call would otherwise wait on it.
    driver.AnswerBox("Input Error", "Decimal digits must be >= 0 and <= 9.", IDOK);
    // A refused entry makes EditCell return false, and FinishEdit(true) ends that edit before the
    // next entry is tried. Neither "10" nor "x" reaches the list; the 2 found at the end comes
    // from "2.5".
    EXPECT_FALSE(grid->EditCell(kSelCalcDigitsColumn, 0, "10"));
    EXPECT_TRUE(grid->FinishEdit(true));
    driver.AnswerBox("Input Error", "Decimal digits requires an integer value.", IDOK);
    EXPECT_FALSE(grid->EditCell(kSelCalcDigitsColumn, 0, "x"));
    EXPECT_TRUE(grid->FinishEdit(true));
    EXPECT_TRUE(grid->EditCell(kSelCalcDigitsColumn, 0, "2.5"));
    EXPECT_FALSE(grid->EditCell(kSelCalcDigitsColumn, 6, "4")) << "an empty row has no digits";

    // A colour cell takes the colour dialog's choice.
    driver.AnswerColorDialog(kBlue);
    grid->DoubleClickCell(kSelCalcBackColumn, 0);
    // Row 0 was given a green background at the start, and inserting at row 1 did not touch it.
    EXPECT_EQ(driver.ColorRequests().back(), kGreen) << "the dialog starts from the cell's colour";

    // Delete moves the rows below up, colours with them.
    grid->ClickCell(kSelCalcNameColumn, 2);
    // Removes "Temperature, 2" from row 2. The IPTS-68 deg C row moves up from row 3 and brings
    // its white background, where the insert had left colours in place. Four rows remain, 0 to 3.
    ASSERT_TRUE(driver.Click(d, IDC_SELCALC_DELETE));
    EXPECT_EQ(Name(d, 2), "Temperature [IPTS-68, deg C]");
    EXPECT_EQ(Back(d, kSelCalcBackColumn, 2), RGB(255, 255, 255));
    EXPECT_EQ(Name(d, 4), "");

    driver.AnswerBox("", "Seconds between updates*", IDOK);
    // The first OK must leave the dialog open and the list untouched, so that the same dialog can
    // be corrected to 0.5 and closed by the second OK.
    EXPECT_TRUE(driver.SetText(d, IDC_SELCALC_SECONDS, "601"));
    EXPECT_TRUE(driver.Click(d, IDOK));
    EXPECT_TRUE(::IsWindow(d)) << "the interval is refused";
    EXPECT_TRUE(driver.SetText(d, IDC_SELCALC_SECONDS, "0.5"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  ASSERT_EQ(result, IDOK);
  EXPECT_EQ(list.m_dSecBetweenUpdate, 0.5);
  // Three rows to start with, one inserted, one added and one deleted.
  ASSERT_EQ(list.GetCalcCount(), 4);
  EXPECT_EQ(list.m_rows[0]->m_nDecimalDigits, 2) << "the leading integer of 2.5";
  EXPECT_EQ(list.m_rows[0]->m_crText, kRed);
  EXPECT_EQ(list.m_rows[0]->m_crBackground, kBlue);
  // Unit 8 is IPTS-68 deg F: row 1 is the inserted variable and row 3 the one added later.
  EXPECT_EQ(list.GetCalc(1)->GetUnitID(), 8);
  EXPECT_EQ(list.GetCalc(3)->GetUnitID(), 8) << "the duplicate is a row of its own";
  // The text measures are checked as relations, not as fixed numbers.
  EXPECT_GT(list.m_nMaxExtent, 0);
  EXPECT_GT(list.m_nPixelX, 0);
  EXPECT_GT(list.m_nPixelY, list.m_nPixelX);
}

TEST_F(SelCalcDialogs, TheScrolledGridResetsDigitsAndKeepsItsRowsWhole) {
  CDisplayList list(kDisplayTypeScrolled);
  AddRow(list, Temperature(0), 1, kRed, kGreen);
  AddRow(list, Temperature(1), 7, kGreen, kBlue);
  // The cast holds because AddRow makes this class for a scrolled list. Width 14 marks the row, so
  // that it can be recognised after the insert.
  static_cast<CSelCalcRow4ScrolledView*>(list.m_rows[1])->m_nColumnWidth = 14;
  // The temporary calc is deleted at the end of this statement; only its default digits are kept.
  const int defaults = std::unique_ptr<CCalc>(Temperature(0))->DefaultPrecision();
  const INT_PTR result = RunDisplayDialog(list, kSelCalcGridScrolled, [&](HWND d) {
    CUGCtrl* grid = GridOf(d);
    driver.AnswerBox("Reset Decimal Digits", "Do you want to reset all cells to the variable defaults?", IDYES);
    // Row -1 is the column heading. A double click there acts on the whole column: on digits after
    // a question, on a colour through one colour dialog.
    grid->DoubleClickCell(kSelCalcDigitsColumn, -1);
    EXPECT_EQ(Digits(d, 0), std::to_string(defaults));
    EXPECT_EQ(Digits(d, 1), std::to_string(defaults));
    // Insert moves the whole row, colours and width with it.
    grid->ClickCell(kSelCalcNameColumn, 0);
    ASSERT_TRUE(driver.Click(d, IDC_SELCALC_INSERT));
    Act(d, {"Temperature", "IPTS-68", "deg C"});
    // The former row 0 is now row 1 and has kept its red text. In the fixed grid the colour would
    // have stayed behind in row 0.
    EXPECT_EQ(Back(d, kSelCalcTextColumn, 1), kRed);
    // A whole column takes one colour from the heading.
    driver.AnswerColorDialog(kBlue);
    grid->DoubleClickCell(kSelCalcBackColumn, -1);
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  ASSERT_EQ(result, IDOK);
  ASSERT_EQ(list.GetCalcCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.m_rows[i]->m_crBackground, kBlue) << i;
  // The former row 1 ends as row 2. The dynamic_cast proves that the dialog gave back rows of the
  // scrolled class, without which the width of 14 would be lost.
  auto* moved = dynamic_cast<CSelCalcRow4ScrolledView*>(list.m_rows[2]);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->m_nColumnWidth, 14);
  EXPECT_EQ(moved->m_crText, kGreen);
}

// The output dialog has names and digits but no interval and no colours, and its grid is limited
// to the number of variables given, here 2.
TEST_F(SelCalcDialogs, SelectVariablesForAnOutput) {
  CSelectVariablesData list(7);
  AddRow(list, Temperature(0), 3, 0, 0);
  driver.OnDialog("Select Variables for Shared File Output", [&](HWND d) {
    EXPECT_FALSE(D::IsVisible(d, IDC_SELCALC_SECONDS));
    EXPECT_FALSE(D::IsVisible(d, IDC_SELCALC_SECONDS_LABEL));
    EXPECT_TRUE(D::IsEnabled(d, IDC_SELCALC_DELETE_ALL));
    EXPECT_EQ(GridOf(d)->GetNumberCols(), 2) << "no colour columns";
    EXPECT_EQ(GridOf(d)->GetNumberRows(), 2);
    // Fills the second and last row. No mode is chosen first, so the dialog must open in add mode.
    Act(d, {"Temperature, 2", "ITS-90", "deg F"});
    driver.AnswerBox("Cannot Add Variable", "Grid is full.", IDOK);
    Act(d, {"Temperature, 2", "ITS-90", "deg F"});
    GridOf(d)->ClickCell(kSelCalcNameColumn, 0);
    // Choosing Insert raises no box even when the grid is full; the refusal comes with the action,
    // so its answer is prepared between the two.
    ASSERT_TRUE(driver.Click(d, IDC_SELCALC_INSERT));
    driver.AnswerBox("Cannot Insert Variable", "Grid is full.", IDOK);
    Act(d, {"Temperature, 2", "ITS-90", "deg F"});
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  ASSERT_TRUE(RunSelectVariablesDialog("Shared File Output", 2, m_ctd.get(), &list));
  ASSERT_EQ(list.GetCalcCount(), 2);
  // The row that was there keeps its 3 digits, and the one added takes the default of its
  // variable.
  EXPECT_EQ(list.m_rows[0]->m_nDecimalDigits, 3);
  EXPECT_EQ(list.GetCalc(1)->GetUnitID(), 9);
  EXPECT_EQ(list.m_rows[1]->m_nDecimalDigits, list.GetCalc(1)->DefaultPrecision());

  // OK with an empty grid leaves no rows.
  driver.OnDialog("Select Variables for Shared File Output", [&](HWND d) {
    EXPECT_TRUE(driver.Click(d, IDC_SELCALC_DELETE_ALL));
    EXPECT_FALSE(D::IsEnabled(d, IDC_SELCALC_DELETE_ALL));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  // An empty selection is accepted like any other: the call still returns true, and the caller's
  // list is emptied.
  ASSERT_TRUE(RunSelectVariablesDialog("Shared File Output", 2, m_ctd.get(), &list));
  EXPECT_EQ(list.GetCalcCount(), 0);
}

TEST_F(SelCalcDialogs, ADoubleClickOnALeafOfADisplaysTreeDoesTheDialogsAction) {
  CDisplayList list(kDisplayTypeFixed);
  // The double click does what the action button would do in the current mode, here adding to the
  // empty list's row 0. The dialog stays open, so the script has to close it.
  RunDisplayDialog(list, kSelCalcGridFixed, [&](HWND d) {
    TreeOf(d)->SelectItem(Find(TreeOf(d), {"Temperature", "ITS-90", "deg C"}));
    EXPECT_TRUE(driver.DoubleClick(d, IDC_SELCALC_TREE));
    D::PumpPending();
    EXPECT_EQ(Name(d, 0), "Temperature [ITS-90, deg C]") << "added";
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
}

// Here a double click on a leaf chooses it and also closes the dialog, which is why the first
// script presses no button.
TEST_F(SelCalcDialogs, SelectAVariableGivesTheDoubleClickedLeafOrNothing) {
  driver.OnDialog("Select a Variable From the List", [&](HWND d) {
    TreeOf(d)->SelectItem(Find(TreeOf(d), {"Temperature, 2", "IPTS-68", "deg C"}));
    EXPECT_TRUE(driver.DoubleClick(d, IDC_SELCALC_TREE));
  });
  // The chosen calc is the caller's to delete. Ordinal 1 is "Temperature, 2", counted from 0, and
  // unit 5 is IPTS-68 deg C.
  std::unique_ptr<CCalc> chosen(RunSelectSingleVariableDialog(nullptr, m_ctd.get(), 0));
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->GetOrdinal(), 1);
  EXPECT_EQ(chosen->GetUnitID(), 5);

  driver.OnDialog("Select a Variable From the List", [&](HWND d) { EXPECT_TRUE(driver.Click(d, IDCANCEL)); });
  EXPECT_EQ(RunSelectSingleVariableDialog(nullptr, m_ctd.get(), 1), nullptr);
}

}  // namespace
}  // namespace CV2004
