// The line type and symbol pickers write a whole row or column of the overlay tables.
#include <gtest/gtest.h>

#include "platform/mfc/TestDriver.h"
#include "processing/chartix/SelectLineDlg.h"

using D = tw::mfc::TestDriver;

// Each picker runs inside its Disp call, so the script that answers it is registered with OnDialog
// first, and the checks after the call read the tables it changed.
TEST(OverlayPickers, ARowHeadingWritesItsFourAxesAndAColumnAllTenRows) {
  D driver;
  CChartixPsu setup;
  setup.m_PlotType.SetValue(1);
  COverlaySetup& o = setup.m_OverlaySetup;
  // Entry(2, 4) is the fifth column of row 2, kept aside because the row heading of plot type 1
  // may write only columns 0 to 3.
  const int ts = o.m_LineArray[COverlaySetup::Entry(2, 4)];
  driver.OnDialog("Line Types, Set 3", [&](HWND dlg) {
    EXPECT_EQ(D::Items(dlg, 301).size(), 12u);
    EXPECT_TRUE(driver.SelectCombo(dlg, 301, "Dash"));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  EXPECT_TRUE(DispSelectLineDlg(setup, 2, -1));
  // "Dash" was chosen by its text, so the stored 1 also pins its place in the list.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(o.GetLineType(2, c), 1);
  EXPECT_EQ(o.m_LineArray[COverlaySetup::Entry(2, 4)], ts);

  driver.OnDialog("Line Symbols, Y Axis 2", [&](HWND dlg) {
    EXPECT_EQ(D::Items(dlg, 301).size(), 14u);
    EXPECT_TRUE(driver.SelectCombo(dlg, 301, 5));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  EXPECT_TRUE(DispSelectSymbolDlg(setup, -1, 1));
  for (int r = 0; r < 10; ++r) EXPECT_EQ(o.GetSymbol(r, 1), 5);

  // A TS plot type's column heading writes column 4; Cancel writes nothing.
  setup.m_PlotType.SetValue(5);
  driver.OnDialog("Line Symbols, TS", [&](HWND dlg) {
    EXPECT_TRUE(driver.SelectCombo(dlg, 301, 7));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  // The heading is passed as column 0, yet with plot type 5 the choice is stored in column 4.
  EXPECT_TRUE(DispSelectSymbolDlg(setup, -1, 0));
  for (int r = 0; r < 10; ++r) EXPECT_EQ(o.GetSymbol(r, 4), 7);
  driver.OnDialog("Line Types, TS", [&](HWND dlg) {
    EXPECT_TRUE(driver.SelectCombo(dlg, 301, 3));
    EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
  });
  EXPECT_FALSE(DispSelectLineDlg(setup, -1, 0));
  // No earlier step writes this entry, so the check relies on its default being other than 3.
  EXPECT_NE(o.GetLineType(0, 4), 3);
  EXPECT_TRUE(driver.Unexpected().empty());
}
