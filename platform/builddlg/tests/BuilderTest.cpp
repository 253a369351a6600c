// The builder's placement and sizes, and its ready-made dialogs.
#include <gtest/gtest.h>

#include <vector>

#include "platform/builddlg/StandardDialogs.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"

namespace {

// Checks positions by plain sums of sizes and gaps. Control 308 is never placed, so it stays at
// 0,0 and the others are measured from it.
TEST(Builder, PlacesControlsAgainstEachOtherAndSizesTheDialogWithItsMargins) {
  // The command-file dialog's layout: the file box, the version box below
  // it, the prefix box to its right, the buttons stacked at the right.
  CBuildDlg b(1024, 512);
  b.SetDlg(0x90C80080, "Load XML Command File");
  b.SetMargins(8, 6);
  const int w = b.FindExtent("Prefix to commands");
  EXPECT_EQ(w, 66) << "99 pixels of the dialog font, rounded up to whole units";
  // With w at 66 this is 235, the width of the file box and of the whole layout.
  const int W = w + 169;
  b.SetControl(308, 0x80, 0x50010007, "Command file", W, 29);
  b.SetControl(304, 0x80, 0x50010000, "Select...", 42, 14);
  // The width is what remains inside the file box: 5 + 42 + 5 for the button and its gaps, then
  // 235 - 57 = 178, which ends at 230 and leaves 5 free at the right.
  b.SetControl(303, 0x81, 0x50810880, "", W - 57, 14);
  b.SetControl(309, 0x80, 0x50010007, "Firmware version", 94, 67);
  b.SetControl(302, 0x83, 0x10A00003, "", 84, 52);
  b.SetControl(310, 0x80, 0x50010007, "Prefix to commands", w + 18, 67);
  b.SetControl(1, 0x80, 0x50010000, "OK", 42, 14);
  b.SetX(5, 304);
  b.SetY(10, 304);
  b.PosRight(303, 304, 5, 1);
  b.PosBelow(309, 308, 5, 3);
  b.PosBelow(302, 308, 15, 3);
  // Replaces the x that the left alignment in the line before gave, so that the list is indented
  // by 5 inside its group box.
  b.SetX(5, 302);
  b.PosBelow(1, 308, 15, 4);
  b.PosRight(310, 309, 5, 1);
  EXPECT_EQ(b.GetX(303), 52);
  EXPECT_EQ(b.GetY(303), 10);
  // File box height 29 plus the gap of 5.
  EXPECT_EQ(b.GetY(309), 34);
  EXPECT_EQ(b.GetX(309), 0);
  EXPECT_EQ(b.GetY(302), 44);
  EXPECT_EQ(b.GetX(302), 5);
  EXPECT_EQ(b.GetX(1), W - 42) << "right-aligned with the file box";
  // Width 94 of the version box plus the gap of 5.
  EXPECT_EQ(b.GetX(310), 99);
  const DLGTEMPLATE* t = b.GetTemplate();
  // The right edge furthest out, 235, plus the margin of 8.
  EXPECT_EQ(t->cx, W + 8);
  // The two lower boxes reach down furthest, from 34 over their height of 67; the bottom margin of
  // 6 is added.
  EXPECT_EQ(t->cy, 34 + 67 + 6);
  EXPECT_EQ(t->style, 0x90C80080u);
  // Items keep the order of the SetControl calls, so index 2 is control 303. Its style must come
  // through unchanged.
  EXPECT_EQ(t->items[2].style, 0x50810880u);
}

TEST(Builder, CombosCountByTheirClosedHeightAndBoxesFrameTheirControls) {
  CBuildDlg b;
  b.SetMargins(8, 6);
  // Sets the height at which a closed combo box counts, in place of the 112 given below for the
  // open one.
  b.SetMarginsCombo(12);
  b.SetComboBox(10, WS_VISIBLE | CBS_DROPDOWNLIST, 80, 112);
  b.SetY(20, 10);
  b.SetControl(11, WC_STATIC, WS_VISIBLE, "below", 40, 8);
  b.PosBelowCombo(11, 10, 4);
  // Top 20, closed height 12 and gap 4. Counting the open height would give 136.
  EXPECT_EQ(b.GetY(11), 36);
  b.SetControl(12, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "Box", 0, 0);
  b.DrawBox(12, 10, 11, 4, 4, 8);
  // The box starts 4 to the left of the leftmost control, which is at 0, so its x may be negative.
  EXPECT_EQ(b.GetX(12), -4);
  EXPECT_EQ(b.GetY(12), 12);
  // The wider control, 80, with 4 added on both sides.
  EXPECT_EQ(b.GetWidth(12), 88);
  // The controls span 20 to 44; 8 above for the title and 4 below make 36.
  EXPECT_EQ(b.GetHeight(12), 44 - 20 + 12);
  // Bottom of the lower control at 44, the box's 4 below it and the dialog margin of 6.
  EXPECT_EQ(b.GetTemplate()->cy, 44 + 4 + 6) << "the open list does not count";

  CBuildDlg small, large;
  small.SetControl(1, WC_BUTTON, WS_VISIBLE, "OK", 40, 14);
  large.SetControl(1, WC_BUTTON, WS_VISIBLE, "OK", 200, 90);
  // Pages of one sheet must share a size, so the small page grows to the large one. No margins are
  // set here, which is why the results equal the button's own 200 by 90.
  EXPECT_TRUE(CBuildDlg::AdjustPlacementForPropertySheet({&small, &large}));
  EXPECT_EQ(small.GetTemplate()->cx, 200);
  EXPECT_EQ(small.GetTemplate()->cy, 90);

  // Small pages with many tabs: the pages are as wide as the row of their tabs.
  std::vector<CBuildDlg> pages(8);
  int captions = 0;
  // Each page holds one button 40 wide, so only the length of the tab titles can make the pages
  // wider.
  for (CBuildDlg& page : pages) {
    page.SetDlg(WS_CHILD | WS_CAPTION, "TWL 65 Remote Display");
    page.SetControl(1, WC_BUTTON, WS_VISIBLE, "OK", 40, 14);
    captions += page.FindExtent("TWL 65 Remote Display");
  }
  EXPECT_TRUE(CBuildDlg::AdjustPlacementForPropertySheet({&pages[0], &pages[1], &pages[2], &pages[3], &pages[4],
                                                          &pages[5], &pages[6], &pages[7]}));
  // Strictly greater, because a tab takes more room than its bare text.
  EXPECT_GT(pages[0].GetTemplate()->cx, captions);
  EXPECT_EQ(pages[7].GetTemplate()->cx, pages[0].GetTemplate()->cx);
}

class StandardDialogs : public ::testing::Test {
 protected:
  // Whatever the driver reports as unexpected fails the running test. A fresh fixture, and so a
  // fresh driver, is made for each test.
  void SetUp() override { driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; }; }
  tw::mfc::TestDriver driver;
};

TEST_F(StandardDialogs, TheAboutBoxShowsNameVersionAndYear) {
  // Must be registered before the dialog opens, because OnInitDialog loads the icon by this id.
  tw::mfc::AddIconResource(128, "castview.ico");
  // The script is handed over first, since the call that shows the dialog does not return until
  // the dialog is closed. It therefore has to close the dialog itself.
  driver.OnDialog("About Castview", [&](HWND d) {
    using D = tw::mfc::TestDriver;
    EXPECT_EQ(D::Text(d, TWBuildDlg::CAboutDlg::kName), "Castview");
    EXPECT_EQ(D::Text(d, TWBuildDlg::CAboutDlg::kVersion), "Version 7.23.1");
    EXPECT_EQ(D::Text(d, TWBuildDlg::CAboutDlg::kCopyright), "Copyright (C) 2013");
    const auto* image = tw::mfc::ImageOf(reinterpret_cast<HICON>(
        ::SendMessage(D::Control(d, TWBuildDlg::CAboutDlg::kIcon), STM_GETICON, 0, 0)));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->name, "castview.ico");
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(TWBuildDlg::CAboutDlg::DisplayAboutDialog(128, "Castview", "7.23.1", 2013), IDOK);
}

TEST_F(StandardDialogs, TheDiagnosticsDialogEditsKeepPathAndLevel) {
  using TWBuildDlg::CDiagnosticsDlg;
  TWBuildDlg::SDiagnosticsDlgParamaters params;
  params.programName = "Portalk232";
  params.logPath = "/old/log.txt";
  params.keepLog = 0;
  params.level = 7;  // outside the list: no row is shown until one is picked
  // A topic alone does not show the Help button; showHelp stays 0.
  params.helpTopic = 10;
  const std::string newLog = (tw::testing::SandboxDir() / "diagnostics.txt").string();
  // Prepared in advance: the click on Select Path opens a second modal dialog inside the script.
  driver.AnswerFileDialog(newLog);
  driver.OnDialog("Error log for Portalk232", [&](HWND d) {
    using D = tw::mfc::TestDriver;
    EXPECT_EQ(D::Text(d, CDiagnosticsDlg::kKeepLog), "Keep an error log for Portalk232");
    EXPECT_EQ(D::Text(d, CDiagnosticsDlg::kLevel), "");
    EXPECT_FALSE(D::IsVisible(d, CDiagnosticsDlg::kHelp)) << "show-help is 0";
    // keepLog is 0, so the dialog opens with these controls disabled; checking the box enables
    // them.
    EXPECT_FALSE(D::IsEnabled(d, CDiagnosticsDlg::kSelectPath));
    EXPECT_TRUE(driver.Check(d, CDiagnosticsDlg::kKeepLog));
    EXPECT_TRUE(D::IsEnabled(d, CDiagnosticsDlg::kSelectPath));
    EXPECT_TRUE(driver.Click(d, CDiagnosticsDlg::kSelectPath));
    // The chosen path is visible at once, while the caller's record gets it only after OK.
    EXPECT_EQ(D::Text(d, CDiagnosticsDlg::kPath), newLog);
    EXPECT_TRUE(driver.SelectCombo(d, CDiagnosticsDlg::kLevel, "Log information"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(CDiagnosticsDlg::DisplayDialog(params), IDOK);
  EXPECT_EQ(params.keepLog, 1);
  EXPECT_EQ(params.logPath, newLog.c_str());
  // The third row has index 2, which replaces the 7.
  EXPECT_EQ(params.level, 2);
  ASSERT_EQ(driver.FileRequests().size(), 1u);
  EXPECT_EQ(driver.FileRequests()[0].title, "Path for Portalk232's Diagnostics Log");
  EXPECT_EQ(driver.FileRequests()[0].filter, "Text Files (*.txt)|*.txt||");
  // The request must be for a save dialog, as the log may not exist yet.
  EXPECT_FALSE(driver.FileRequests()[0].open);
}

// Level 3 (developer debugging) has no row: OK without picking one keeps it,
// picking a row replaces it.
TEST_F(StandardDialogs, ALevelWithoutARowSurvivesOkUnlessARowIsPicked) {
  using TWBuildDlg::CDiagnosticsDlg;
  TWBuildDlg::SDiagnosticsDlgParamaters params;
  params.programName = "Portalk232";
  params.level = 3;
  driver.OnDialog("Error log for Portalk232", [&](HWND d) {
    EXPECT_EQ(tw::mfc::TestDriver::Selection(d, CDiagnosticsDlg::kLevel), -1);
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(CDiagnosticsDlg::DisplayDialog(params), IDOK);
  EXPECT_EQ(params.level, 3);
  // The record still holds 3 here, so this run starts without a selected row too.
  driver.OnDialog("Error log for Portalk232", [&](HWND d) {
    EXPECT_TRUE(driver.SelectCombo(d, CDiagnosticsDlg::kLevel, "Log warnings"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(CDiagnosticsDlg::DisplayDialog(params), IDOK);
  EXPECT_EQ(params.level, 1);
}

TEST_F(StandardDialogs, ErasingTheLogAsksFirstAndCancelKeepsTheSettings) {
  using TWBuildDlg::CDiagnosticsDlg;
  const auto log = tw::testing::WriteFile(tw::testing::SandboxDir() / "log.txt", "old lines\r\n");
  // keepLog keeps its default of 1, without which the Erase button would be disabled.
  TWBuildDlg::SDiagnosticsDlgParamaters params;
  params.programName = "PortalkAF2";
  params.logPath = log.string().c_str();
  params.showHelp = 1;
  const TWBuildDlg::SDiagnosticsDlgParamaters before = params;
  // The same question is asked twice and the answers are used in this order: after No the file is
  // still there, after Yes it is gone.
  driver.AnswerBox("", "Erase file " + log.string() + "?", IDNO);
  driver.AnswerBox("", "Erase file " + log.string() + "?", IDYES);
  driver.OnDialog("Error log for PortalkAF2", [&](HWND d) {
    EXPECT_TRUE(tw::mfc::TestDriver::IsVisible(d, CDiagnosticsDlg::kHelp));
    EXPECT_TRUE(driver.Click(d, CDiagnosticsDlg::kEraseLog));
    EXPECT_TRUE(std::filesystem::exists(log));
    EXPECT_TRUE(driver.Click(d, CDiagnosticsDlg::kEraseLog));
    EXPECT_FALSE(std::filesystem::exists(log));
    // A pending change, made so that Cancel has something to discard.
    EXPECT_TRUE(driver.SelectCombo(d, CDiagnosticsDlg::kLevel, 1));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  EXPECT_EQ(CDiagnosticsDlg::DisplayDialog(params), IDCANCEL);
  EXPECT_TRUE(params == before);
}

TEST_F(StandardDialogs, TheMessageListAsksItsQuestionOverTheLines) {
  CStringArray files;
  files.Add("/data/cast1.hex");
  files.Add("/data/cast2.hex");
  driver.OnDialog("Upload Data", [&](HWND d) {
    using D = tw::mfc::TestDriver;
    EXPECT_EQ(D::Text(d, TWBuildDlg::CMultipleMessagesDlg::kHeading), "Overwrite the following files?");
    EXPECT_EQ(D::Items(d, TWBuildDlg::CMultipleMessagesDlg::kList),
              (std::vector<std::string>{"/data/cast1.hex", "/data/cast2.hex"}));
    EXPECT_EQ(D::Text(d, IDOK), "&Yes");
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  // Yes is reported as IDOK, not IDYES.
  EXPECT_EQ(TWBuildDlg::CMultipleMessagesDlg::DisplayDialog(files, "Overwrite the following files?", "Upload Data",
                                                            TWBuildDlg::CMultipleMessagesDlg::kYesNo),
            IDOK);
  // The same list again, answered with No, which reaches the caller through the dialog's own
  // OnCommand.
  driver.OnDialog("Upload Data", [&](HWND d) { EXPECT_TRUE(driver.Click(d, IDNO)); });
  EXPECT_EQ(TWBuildDlg::CMultipleMessagesDlg::DisplayDialog(files, "Overwrite the following files?", "Upload Data",
                                                            TWBuildDlg::CMultipleMessagesDlg::kYesNo),
            IDNO);
}

}  // namespace
