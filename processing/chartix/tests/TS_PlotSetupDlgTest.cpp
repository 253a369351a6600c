// The TS plot setup dialog takes its boxes in order, each straight into the record.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/mfc/TestDriver.h"
#include "processing/chartix/TS_PlotSetupDlg.h"
#include "processing/chartix/tests/DialogFixtures.h"

using D = tw::mfc::TestDriver;

// Cancel does not undo what the refused OK had already taken: variable, start and interval stay
// changed, while digits and colour keep their old values.
TEST(TS_PlotSetupDlg, ARefusedBoxStopsOkWithTheBoxesBeforeItTaken) {
  D driver;
  CChartixPsu setup;
  CTS_PlotSetup& ts = setup.m_TS_PlotSetup;
  const int digits = ts.m_SigDigits, color = ts.m_Color;
  // The answer is queued before the dialog opens, because the message comes up inside the OK click
  // of the script below.
  driver.AnswerBox("", "", IDOK);  // the edit helper's message about the digits
  driver.OnDialog("TS Plot Setup", [&](HWND dlg) {
    EXPECT_EQ(D::Items(dlg, 304).size(), 2u);
    EXPECT_EQ(D::Items(dlg, 303), (std::vector<std::string>{"Thin", "Medium", "Thick"}));
    EXPECT_TRUE(driver.SelectCombo(dlg, 304, 1));
    EXPECT_TRUE(driver.SetText(dlg, 311, "21.5"));
    EXPECT_TRUE(driver.SetText(dlg, 306, "0.25"));
    // 11 is the value that gets refused, so the boxes filled in above reach the record and this
    // one does not.
    EXPECT_TRUE(driver.SetText(dlg, 310, "11"));
    EXPECT_EQ(chartixtest::PaintedColorAt(dlg, 302), static_cast<COLORREF>(color)) << "the swatch shows the colour";
    // The colour dialog runs within the next click, so its answer has to be ready beforehand.
    driver.AnswerColorDialog(RGB(9, 8, 7));
    EXPECT_TRUE(driver.Click(dlg, 301));
    EXPECT_EQ(chartixtest::PaintedColorAt(dlg, 302), RGB(9, 8, 7));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
    EXPECT_TRUE(D::IsVisible(dlg, IDOK)) << "the dialog stays open";
    EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
  });
  DispTS_PlotSetupDlg(setup);
  EXPECT_EQ(ts.m_Variable, 1);
  EXPECT_DOUBLE_EQ(ts.m_Start, 21.5);
  EXPECT_DOUBLE_EQ(ts.m_Interval, 0.25);
  EXPECT_EQ(ts.m_SigDigits, digits);
  EXPECT_EQ(ts.m_Color, color) << "Cancel after choosing a colour keeps the old one";
  EXPECT_EQ(driver.Boxes().size(), 1u);
  EXPECT_TRUE(driver.Unexpected().empty());
}

// The limits themselves are accepted, 10 and 200 points and 0 and 100 percent, while 9 and 201
// points fall just outside.
TEST(TS_PlotSetupDlg, RangesOfTheIntegerAndPercentBoxes) {
  D driver;
  struct Case {
    const char* points;
    const char* position;
    bool accepted;
  } cases[] = {{"10", "0", true}, {"200", "100", true}, {"9", "50", false}, {"201", "50", false}};
  for (const Case& c : cases) {
    // A fresh setup for each case keeps a value stored by one case from satisfying the next.
    CChartixPsu setup;
    setup.m_MonchromePlot = 1;
    const int color = setup.m_TS_PlotSetup.m_Color;
    if (!c.accepted) driver.AnswerBox("", "", IDOK);
    driver.OnDialog("TS Plot Setup", [&](HWND dlg) {
      EXPECT_FALSE(D::IsEnabled(dlg, 301)) << "no colour for a monochrome plot";
      EXPECT_TRUE(driver.SetText(dlg, 309, c.points));
      EXPECT_TRUE(driver.SetText(dlg, 307, c.position));
      EXPECT_TRUE(driver.Click(dlg, IDOK));
      if (!c.accepted) {
        // A refused OK leaves the dialog open, so only Cancel lets DispTS_PlotSetupDlg return.
        EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
      }
    });
    DispTS_PlotSetupDlg(setup);
    // Both sides must agree: 200 has to be stored when accepted, and 201 must not be stored when
    // refused.
    EXPECT_EQ(setup.m_TS_PlotSetup.m_PointsPerLine == std::atoi(c.points), c.accepted) << c.points;
    EXPECT_EQ(setup.m_TS_PlotSetup.m_Color, color);
  }
  EXPECT_TRUE(driver.Unexpected().empty());
}
