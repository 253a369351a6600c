// The overlay setup dialogs edit the overlay record of the setup.
#include <gtest/gtest.h>

#include "platform/grid/UGCtrl.h"
#include "platform/mfc/TestDriver.h"
#include "processing/chartix/ColorWheel.h"
#include "processing/chartix/OverlaySetupDlg.h"

using D = tw::mfc::TestDriver;

namespace {

// FromHandlePermanent finds only window objects already attached to a handle and makes no
// temporary wrapper. The result is null if control 303 is absent or is not a CUGCtrl, so callers
// assert on it first.
CUGCtrl* Grid(HWND dlg) { return dynamic_cast<CUGCtrl*>(CWnd::FromHandlePermanent(D::Control(dlg, 303))); }

}  // namespace

TEST(OverlaySetupDlg, OffsetsAreTakenInOrderAndTheButtonsFollowTheDrawing) {
  D driver;
  CChartixPsu setup;
  setup.m_PlotType.SetValue(1);
  setup.m_MonchromePlot = 1;
  // Queued before the dialog runs, because the box opens inside the click on OK further down.
  driver.AnswerBox("", "", IDOK);
  driver.OnDialog("Overlay Setup", [&](HWND dlg) {
    EXPECT_FALSE(D::IsEnabled(dlg, 310));
    EXPECT_TRUE(D::IsEnabled(dlg, 311));
    EXPECT_EQ(D::Text(dlg, 302), "Y Axis 1 offset");
    EXPECT_TRUE(driver.SetText(dlg, 306, "1.5"));
    EXPECT_TRUE(driver.SetText(dlg, 307, "2.5"));
    // The third offset is not a number: OK stores 1.5 and 2.5, stops here with one message box and
    // leaves the dialog open.
    EXPECT_TRUE(driver.SetText(dlg, 308, "abc"));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
    // Cancel ends the dialog that the refused OK left open; it does not take back the two offsets
    // already stored.
    EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
  });
  DispOverlaySetupDlg(setup);
  EXPECT_DOUBLE_EQ(setup.m_OverlaySetup.m_Offset[0], 1.5);
  EXPECT_DOUBLE_EQ(setup.m_OverlaySetup.m_Offset[1], 2.5);
  EXPECT_EQ(driver.Boxes().size(), 1u);

  // A TS plot type has no offsets.
  setup.m_PlotType.SetValue(5);
  driver.OnDialog("Overlay Setup", [&](HWND dlg) {
    EXPECT_EQ(D::Control(dlg, 306), nullptr);
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  DispOverlaySetupDlg(setup);
  EXPECT_TRUE(driver.Unexpected().empty());
}

TEST(OverlaySetupDlg, TheWheelFromAHeadingStaysWhileCellEditsNeedOk) {
  D driver;
  CChartixPsu setup;
  setup.m_PlotType.SetValue(1);
  COverlaySetup& o = setup.m_OverlaySetup;
  const int before = o.GetColor(0, 0);
  // The script runs inside DispOverlayColorsDlg, which returns only once the dialog has been
  // closed.
  driver.OnDialog("Line Colors", [&](HWND dlg) {
    CUGCtrl* grid = Grid(dlg);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(::GetFocus(), grid->GetSafeHwnd()) << "the grid takes the focus";
    // Row -1 is the heading row, so (1, -1) is the heading of the second column.
    EXPECT_EQ(std::string(grid->QuickGetText(1, -1)), "Y Axis 2");
    driver.OnDialog("Color Wheel, Y Axis 2", [&](HWND wheel) {
      EXPECT_TRUE(driver.SetText(wheel, 308, "0"));
      EXPECT_TRUE(driver.SetText(wheel, 304, "180"));
      EXPECT_TRUE(driver.Click(wheel, IDOK));
    });
    grid->DoubleClickCell(1, -1);
    // The answer has to be waiting before the double click, which opens the colour dialog and
    // returns after it closes.
    driver.AnswerColorDialog(RGB(1, 2, 3));
    grid->DoubleClickCell(0, 0);
    EXPECT_EQ(grid->GetCellBackColor(0, 0), RGB(1, 2, 3));
    EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
  });
  DispOverlayColorsDlg(setup);
  EXPECT_EQ(o.GetColor(0, 0), before) << "a cell edit is dropped by Cancel";
  // The wheel's OK wrote straight to the setup, so its colours outlive the Cancel of the grid
  // dialog. Row 9 of column 1 has the colour at the 180 degrees typed above.
  EXPECT_EQ(static_cast<COLORREF>(o.GetColor(9, 1)), CColorWheel(o.m_ColorWheelSetupColumnArray[1].m_Brightness).WheelColorAtAngle(DegreesToRadians(180)));

  driver.OnDialog("Line Types", [&](HWND dlg) {
    CUGCtrl* grid = Grid(dlg);
    ASSERT_NE(grid, nullptr);
    // The grid takes column then row, while GetLineType and GetColor take row then column: cell
    // (2, 4) is read back as GetLineType(4, 2).
    grid->ChooseDropListItem(2, 4, 1);
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  DispOverlayLinesDlg(setup);
  EXPECT_EQ(o.GetLineType(4, 2), 1);
  EXPECT_TRUE(driver.Unexpected().empty());
}
