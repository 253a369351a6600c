// The variable selection dialog driven as a user drives it: the grid of
// names and ticks, its size for few and many variables, Select All and
// Clear All, and the caller's ticks changing only with OK.
#include <gtest/gtest.h>

#include "platform/mfc/TestDriver.h"
#include "processing/framework/CalcListSelectDlg.h"

namespace {

using D = tw::mfc::TestDriver;
using Dlg = CCalcListSelectDlg;

// Temperatures 1 to n ("Temperature [ITS-90, deg C]", "Temperature, 2 [...]", ...).
CCalcArray Temperatures(int n) {
  CCalcArray list;
  for (int i = 0; i < n; ++i) {
    CCalc* t = CreateCalcObject(81);
    // The ordinal counts from 0 while the shown name counts from 1: ordinal 0 gives plain
    // "Temperature", ordinal 1 gives "Temperature, 2".
    t->SetOrdinal(i);
    list.Add(t);
  }
  return list;
}

// Gives null when the control is of another class, which the larger scripts check before they use
// the grid.
CUGCtrl* GridOf(HWND dialog) { return dynamic_cast<CUGCtrl*>(CWnd::FromHandle(D::Control(dialog, Dlg::IDC_GRID))); }

CRect RectOf(HWND dialog, int id) {
  CRect r;
  ::GetWindowRect(D::Control(dialog, id), &r);
  return r;
}

class CalcListSelect : public ::testing::Test {
 protected:
  // What the driver reports as unexpected becomes a failure of the running test, so a box that no
  // script answers does not pass unnoticed.
  void SetUp() override { driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; }; }
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }
  // Runs the dialog on the list with the script; TRUE when it ended with OK.
  BOOL Run(const CCalcArray& list, std::vector<int>& ticks, const std::function<void(HWND)>& script) {
    // The script has to be registered before the call below, because that call returns only once
    // the dialog has been closed from inside the script.
    driver.OnDialog("Select Output Variables", script);
    return Dlg::SelectVariables(list, ticks, "Select Output Variables", "Output");
  }
  D driver;
};

TEST_F(CalcListSelect, ShowsEachVariableWithItsTickAndOkCopiesTheTicksBack) {
  const CCalcArray list = Temperatures(3);
  std::vector<int> ticks = {1, 0, 1};
  const BOOL ok = Run(list, ticks, [&](HWND d) {
    CUGCtrl* grid = GridOf(d);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Render(),
              "Variable Name [unit]|Output\n"
              "Temperature [ITS-90, deg C]|[x]\n"
              "Temperature, 2 [ITS-90, deg C]|[ ]\n"
              "Temperature, 3 [ITS-90, deg C]|[x]\n");
    EXPECT_EQ(GetFocus(), grid->m_hWnd) << "the grid takes the focus";
    CUGCell name;
    grid->GetCell(-1, 1, &name);
    EXPECT_EQ(name.GetAlignment(), UG_ALIGNLEFT);
    EXPECT_EQ(grid->GetDefFont(), tw::mfc::StockFont(ANSI_VAR_FONT));
    EXPECT_EQ(grid->GetCellBackColor(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(grid->HintAt(0, 2), "Col:0 Row:2");
    EXPECT_FALSE(grid->SizeColumn(0, 200)) << "no sizing by the user";
    EXPECT_FALSE(grid->SizeRow(0, 40));

    // Buttons: Select All right of the grid, Clear All below it, Cancel
    // under Clear All below the grid (the lower), OK left of Cancel.
    EXPECT_EQ(D::Text(d, Dlg::IDC_SELECT_ALL), "&Select All");
    EXPECT_EQ(D::Text(d, Dlg::IDC_CLEAR_ALL), "&Clear All");
    const CRect g = RectOf(d, Dlg::IDC_GRID), clear = RectOf(d, Dlg::IDC_CLEAR_ALL), cancel = RectOf(d, IDCANCEL),
                okButton = RectOf(d, IDOK);
    EXPECT_GT(RectOf(d, Dlg::IDC_SELECT_ALL).left, g.right);
    EXPECT_EQ(cancel.right, clear.right);
    EXPECT_GT(cancel.top, g.bottom);
    EXPECT_EQ(okButton.top, cancel.top);
    EXPECT_LT(okButton.right, cancel.left);

    // Each click flips one tick: row 1 goes from 0 to 1 and row 2 from 1 to 0, so {1, 0, 1}
    // becomes {1, 1, 0} once OK copies the grid back.
    grid->ClickCell(0, 1);
    grid->ClickCell(0, 2);
    EXPECT_EQ(ticks, (std::vector<int>{1, 0, 1})) << "nothing changes before OK";
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(ticks, (std::vector<int>{1, 1, 0}));
}

struct SSizeCase {
  int variables;
  long visibleRows;
  bool scrollBar;
  bool buttonsBelowClearAll;  // else below the grid
};

TEST_F(CalcListSelect, ShowsUpToFifteenRowsAndAScrollBarForMore) {
  // One row, the limit of 15 and one beyond it. The order matters: the 16-row case compares its
  // width with the one kept from a case without a scroll bar, so it has to follow one.
  const SSizeCase cases[] = {{1, 1, false, true}, {15, 15, false, false}, {16, 15, true, false}};
  int gridWidthWithout = 0;
  for (const SSizeCase& c : cases) {
    SCOPED_TRACE(c.variables);
    const CCalcArray list = Temperatures(c.variables);
    std::vector<int> ticks(static_cast<std::size_t>(c.variables), 0);
    Run(list, ticks, [&](HWND d) {
      CUGCtrl* grid = GridOf(d);
      ASSERT_NE(grid, nullptr);
      EXPECT_EQ(grid->GetNumberRows(), c.variables);
      EXPECT_EQ(grid->GetVisibleRows(), c.visibleRows);
      EXPECT_EQ((grid->GetStyle() & WS_VSCROLL) != 0, c.scrollBar);
      const CRect g = RectOf(d, Dlg::IDC_GRID), clear = RectOf(d, Dlg::IDC_CLEAR_ALL), cancel = RectOf(d, IDCANCEL);
      // With a single row the grid ends above the bottom of Clear All, so that button sets the
      // height of the lower buttons; with 15 rows the grid reaches further down and sets it.
      EXPECT_GT(cancel.top, c.buttonsBelowClearAll ? clear.bottom : g.bottom);
      EXPECT_LT(cancel.top, std::max(clear.bottom, g.bottom) + 20) << "right below";
      CRect client;
      grid->GetClientRect(&client);
      if (!c.scrollBar) gridWidthWithout = client.Width();
      else EXPECT_EQ(client.Width(), gridWidthWithout) << "the scroll bar has room of its own";
      EXPECT_TRUE(driver.Click(d, IDCANCEL));
    });
  }
}

TEST_F(CalcListSelect, SelectAllAndClearAllTickEveryRowAndOnlyOkKeepsThem) {
  const CCalcArray list = Temperatures(4);
  std::vector<int> ticks = {0, 1, 0, 1};
  Run(list, ticks, [&](HWND d) {
    EXPECT_TRUE(driver.Click(d, Dlg::IDC_SELECT_ALL));
    // No empty box left in the drawn grid means that all four rows are ticked.
    EXPECT_EQ(GridOf(d)->Render().find("[ ]"), std::string::npos);
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  EXPECT_EQ(ticks, (std::vector<int>{0, 1, 0, 1})) << "Cancel leaves the ticks";

  // The ticks are still {0, 1, 0, 1} here, so four ones can come only from Select All. The next
  // run starts from those ones, which gives Clear All something to clear in each row.
  Run(list, ticks, [&](HWND d) {
    EXPECT_TRUE(driver.Click(d, Dlg::IDC_SELECT_ALL));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(ticks, (std::vector<int>{1, 1, 1, 1}));

  Run(list, ticks, [&](HWND d) {
    EXPECT_TRUE(driver.Click(d, Dlg::IDC_CLEAR_ALL));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(ticks, (std::vector<int>{0, 0, 0, 0}));

  // Too few flags from the caller: the missing ones show unticked and OK
  // gives one per variable.
  std::vector<int> few = {1};
  Run(list, few, [&](HWND d) {
    // Row 3 is the last of the four and has no flag in the caller's one-element vector.
    EXPECT_EQ(GridOf(d)->QuickGetBool(0, 3), FALSE);
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(few, (std::vector<int>{1, 0, 0, 0}));
}

TEST_F(CalcListSelect, AnEmptyListShowsAnEmptyGridAndOkChangesNothing) {
  const CCalcArray list;
  std::vector<int> ticks;
  EXPECT_TRUE(Run(list, ticks, [&](HWND d) {
    EXPECT_EQ(GridOf(d)->Render(), "Variable Name [unit]|Output\n");
    // There is no row to tick, so this click must neither fail nor make OK add a flag to the
    // caller's empty vector.
    EXPECT_TRUE(driver.Click(d, Dlg::IDC_SELECT_ALL));
    EXPECT_TRUE(driver.Click(d, IDOK));
  }));
  EXPECT_TRUE(ticks.empty());
}

}  // namespace
