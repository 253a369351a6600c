// The option dialogs of the plot setup, driven headless: what they show,
// what they take into the setup, and what a refused box or Cancel leaves.
#include "processing/chartix/OutputOptionsDlgs.h"

#include <gtest/gtest.h>

#include "platform/help/HtmlHelp.h"
#include "platform/mfc/TestDriver.h"

using D = tw::mfc::TestDriver;

TEST(ProcessOptionsDlg, ShowsTheSetupAndTakesEveryField) {
  D driver;
  CChartixPsu setup;
  setup.m_ProcessScansToEnd = 1;
  setup.m_ScansToProcess = 250;
  setup.m_SkipAtStart = 3;
  setup.m_SkipBetweenPoints = 2;
  setup.m_PlotBadScans = 0;
  setup.m_LiftPenOverBadData = 1;
  tw::help::ClearRequests();
  driver.OnDialog("Process Options", [&](HWND dlg) {
    EXPECT_EQ(D::CheckState(dlg, 304), BST_CHECKED);
    EXPECT_EQ(D::Text(dlg, 305), "250");
    EXPECT_EQ(D::Text(dlg, 306), "3");
    EXPECT_EQ(D::Text(dlg, 307), "2");
    EXPECT_EQ(D::CheckState(dlg, 303), BST_UNCHECKED);
    EXPECT_EQ(D::CheckState(dlg, 302), BST_CHECKED);
    EXPECT_FALSE(D::IsEnabled(dlg, 305)) << "no count while the whole file is read";
    EXPECT_TRUE(driver.Check(dlg, 304, BST_UNCHECKED));
    EXPECT_TRUE(D::IsEnabled(dlg, 305));
    EXPECT_TRUE(driver.SetText(dlg, 305, "1000"));
    EXPECT_TRUE(driver.SetText(dlg, 306, "0"));
    EXPECT_TRUE(driver.SetText(dlg, 307, "0"));
    EXPECT_TRUE(driver.Check(dlg, 303));
    EXPECT_TRUE(driver.Check(dlg, 302, BST_UNCHECKED));
    EXPECT_TRUE(driver.Click(dlg, 301));
    EXPECT_TRUE(driver.Click(dlg, IDOK));
  });
  DispProcessOptionsDlg(setup);
  EXPECT_EQ(setup.m_ProcessScansToEnd, 0);
  EXPECT_EQ(setup.m_ScansToProcess, 1000);
  EXPECT_EQ(setup.m_SkipAtStart, 0);
  EXPECT_EQ(setup.m_SkipBetweenPoints, 0);
  EXPECT_EQ(setup.m_PlotBadScans, 1);
  EXPECT_EQ(setup.m_LiftPenOverBadData, 0);
  const auto help = tw::help::Requests();
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].data, 1288u);
  EXPECT_TRUE(driver.Boxes().empty());
  EXPECT_TRUE(driver.Unexpected().empty());
}

TEST(ProcessOptionsDlg, ARefusedBoxKeepsTheFieldsBeforeItAndCancelStoresNothingMore) {
  D driver;
  struct Case {
    const char* scans;
    const char* skipStart;
    const char* skipBetween;
    int storedScans, storedStart;  // -1: untouched
  } cases[] = {
      {"0", "5", "5", -1, -1},   // scans to process must be above 0
      {"7", "-1", "5", 7, -1},   // skips may be 0, never below
      {"7", "5", "x", 7, 5},
  };
  for (const Case& c : cases) {
    CChartixPsu setup;
    setup.m_ProcessScansToEnd = 0;
    setup.m_ScansToProcess = 40;
    setup.m_SkipAtStart = 2;
    setup.m_SkipBetweenPoints = 1;
    driver.AnswerBox("", "", IDOK);  // the edit helper's message
    driver.OnDialog("Process Options", [&](HWND dlg) {
      EXPECT_TRUE(driver.Check(dlg, 304));
      EXPECT_TRUE(driver.Check(dlg, 304, BST_UNCHECKED));
      EXPECT_TRUE(driver.SetText(dlg, 305, c.scans));
      EXPECT_TRUE(driver.SetText(dlg, 306, c.skipStart));
      EXPECT_TRUE(driver.SetText(dlg, 307, c.skipBetween));
      EXPECT_TRUE(driver.Check(dlg, 303));
      EXPECT_TRUE(driver.Click(dlg, IDOK));
      EXPECT_TRUE(D::IsVisible(dlg, IDOK)) << "the dialog stays open";
      EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
    });
    DispProcessOptionsDlg(setup);
    EXPECT_EQ(setup.m_ScansToProcess, c.storedScans < 0 ? 40 : c.storedScans) << c.scans;
    EXPECT_EQ(setup.m_SkipAtStart, c.storedStart < 0 ? 2 : c.storedStart) << c.skipStart;
    EXPECT_EQ(setup.m_SkipBetweenPoints, 1);
    EXPECT_EQ(setup.m_PlotBadScans, 0) << "the check boxes after the boxes were not reached";
  }
  EXPECT_EQ(driver.Boxes().size(), 3u);
  EXPECT_TRUE(driver.Unexpected().empty());
}

TEST(ProcessOptionsDlg, CancelStoresNothing) {
  D driver;
  CChartixPsu setup;
  const CChartixPsu before = setup;
  driver.OnDialog("Process Options", [&](HWND dlg) {
    EXPECT_TRUE(driver.Check(dlg, 304, BST_UNCHECKED));
    EXPECT_TRUE(driver.SetText(dlg, 305, "99"));
    EXPECT_TRUE(driver.Check(dlg, 302));
    EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
  });
  DispProcessOptionsDlg(setup);
  EXPECT_TRUE(setup == before);
  EXPECT_TRUE(driver.Unexpected().empty());
}
