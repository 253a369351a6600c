// The module window driven through the headless renderer: the sheet with
// its File Setup page over a module made in the test program.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "processing/framework/FilePropPage.h"
#include "processing/framework/StepdeckPropSheet.h"
#include "processing/framework/tests/CnvHeaders.h"
#include "processing/framework/tests/PageStepdeck.h"

namespace {

using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

using CWinStepdeck = fwtest::CPageStepdeck;

TEST(FileSetupPage, BatchRunThroughTheWindowClosesItselfWithProgress) {
  for (int i = 0; i < 2; ++i) WriteFile(SandboxDir() / "in" / ("c" + std::to_string(i) + ".cnv"), fwtest::CnvHeader() + "data");
  std::filesystem::create_directories(SandboxDir() / "out");
  tw::mfc::TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  // The answers are set up before Run, because the box and the sheet appear while Run is still
  // going on.
  driver.AnswerBox("Default program settup file", "", IDOK);
  // The handler does nothing to the sheet, so Run can return only if the sheet closes by itself.
  driver.OnDialog("ASCII Out", [](HWND) {}, true);
  CWinStepdeck module;
  IStepdeck* p = module.GetInterface();
  ASSERT_EQ(p->SetInputFiles((SandboxDir() / "in" / "*.cnv").c_str()), 1);
  ASSERT_EQ(p->SetOutputDirectory((SandboxDir() / "out").c_str()), 1);
  // The arguments are automatic start, minimized and called from a batch, in the order the batch
  // runner passes them.
  EXPECT_EQ(p->Run(1, 0, 1), 1);
  // c1 is the second input, so its output shows that the run went on past the first file.
  EXPECT_EQ(ReadFile(SandboxDir() / "out" / "c1.out"), fwtest::CnvHeader() + "data");
  // A completed run leaves the index at the first file; compare the stopped run below, which keeps
  // its place.
  EXPECT_EQ(p->GetFileIndex(), 0);
}

TEST(FileSetupPage, StartChecksReportWhatIsMissing) {
  tw::mfc::TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  driver.AnswerBox("Default program settup file", "", IDOK);
  driver.OnDialog("ASCII Out", [&](HWND sheet) {
    ASSERT_TRUE(driver.ChooseCommand(sheet, ID_SD_START));
    tw::mfc::TestDriver::PumpPending();
    ASSERT_TRUE(driver.ChooseCommand(sheet, ID_SD_CONFIRM_PSU));
    // The ampersand is doubled because a single one in a button's text marks the access key.
    EXPECT_EQ(tw::mfc::TestDriver::Text(sheet, IDOK), "Save && Exit");
    driver.ChooseCommand(sheet, ID_SD_EXIT);
  });
  driver.AnswerBox("Cannot Start Process", "Input files have not been selected.", IDOK);
  driver.CancelFileDialog();
  CWinStepdeck module;
  // Without automatic start the sheet waits for its commands, and leaving it with nothing
  // processed gives 0.
  EXPECT_EQ(module.GetInterface()->Run(0, 0, 0), 0);
  std::vector<std::string> captions;
  for (const auto& box : driver.Boxes()) captions.push_back(box.caption);
  // Comparing the whole list also proves that no further box came up and that these two came in
  // this order.
  EXPECT_EQ(captions, (std::vector<std::string>{"Default program settup file", "Cannot Start Process"}));
}

TEST(FileSetupPage, StopInFileThreeOfFiveThenCancelKeepsTheResumeIndex) {
  // Only f2 holds "stop". Its index is 2 counted from zero, which the status line shows as 3 of 5.
  for (int i = 0; i < 5; ++i) WriteFile(SandboxDir() / ("f" + std::to_string(i) + ".cnv"), fwtest::CnvHeader() + (i == 2 ? "stop" : "data"));
  tw::mfc::TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  driver.AnswerBox("Default program settup file", "", IDOK);
  CWinStepdeck module;
  driver.OnDialog("ASCII Out", [&](HWND sheet) {
    // The status text is final only once the worker thread has ended, so the handler waits for the
    // handle to be cleared before it reads the text or cancels.
    tw::mfc::TestDriver::RunLoopUntil([&] { return module.m_hThread == nullptr; });
    HWND page = tw::mfc::TestDriver::Control(sheet, CFilePropPage::IDC_STATUS);
    // The variable holds the status control itself; its parent is the window on which the control
    // is looked up again by number.
    EXPECT_EQ(tw::mfc::TestDriver::Text(GetParent(page), CFilePropPage::IDC_STATUS), "Processing stopped, 3/5: f2.cnv");
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  ASSERT_EQ(module.GetInterface()->SetInputFiles((SandboxDir() / "f*.cnv").c_str()), 1);
  EXPECT_EQ(module.GetInterface()->Run(1, 0, 0), 0);
  // The index stays on the file that stopped the run, not the one after it, so resuming would take
  // f2 again.
  EXPECT_EQ(module.GetFileIndex(), 2);
  // The setup file has the entry even though the sheet was left with Cancel.
  EXPECT_NE(ReadFile(module.m_strSetupFilePath).find("LastProcessed"), std::string::npos);
}

}  // namespace
