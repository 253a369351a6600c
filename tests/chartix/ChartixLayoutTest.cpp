// Chartix's sheet, on every page before and after a run, and its plot
// window, rendered as the screen shows them and checked for text that does
// not fit and controls that cover each other. A program of its own: its
// classes share names with the conversion module's.
#include <gtest/gtest.h>

#include "platform/mfc/TestDriver.h"
#include "processing/chartix/Chartix.h"
#include "processing/framework/StepdeckPropSheet.h"
#include "tests/LayoutFixture.h"

namespace {

namespace fs = std::filesystem;
using suitetest::Layout;
using tw::mfc::TestDriver;
using tw::testing::SandboxDir;

TEST_F(Layout, TheChartixSheetAndItsPlotWindow) {
  fs::create_directories("in");
  // A converted cast with the variables of the default plot.
  fs::copy_file(fs::path(TW_TEST_SOURCE_DIR) / ".." / ".." / "processing/algorithms/unitize/tests/golden/twl69.cnv",
                "in/cast.cnv");
  CChartix chartix([] {}, [] {});
  ASSERT_EQ(chartix.WritePsaFileXML("chartix.psa"), 1);
  ASSERT_EQ(chartix.GetInterface()->SetProgramSetupFile("chartix.psa", 1), 1);
  ASSERT_EQ(chartix.GetInterface()->SetInputFiles("in/cast.cnv"), 1);
  ASSERT_EQ(chartix.GetInterface()->SetOutputDirectory(SandboxDir().string().c_str()), 1);
  driver.OnDialog("Chartix", [&](HWND sheet) {
    CheckPages(sheet, "Chartix");
    CheckNext("Error log for *", "Chartix diagnostics");
    EXPECT_TRUE(driver.ChooseMenu(sheet, "Options|Diagnostics..."));
    CheckNext("About Chartix", {}, IDOK);
    EXPECT_TRUE(driver.ChooseMenu(sheet, "Help|About Chartix..."));
    EXPECT_TRUE(driver.Click(sheet, IDC_SD_START_BUTTON));
    // The files are read on a worker thread; the plot window opens when it ends.
    TestDriver::RunLoopUntil([] { return ::FindWindow(nullptr, "Chartix View") != nullptr; });
    const HWND plot = ::FindWindow(nullptr, "Chartix View");
    ASSERT_NE(plot, nullptr) << "Start Process opens the plot window";
    Check(plot, "Chartix plot window");
    // The plot window's output options, one dialog for each way out.
    for (auto [item, caption] : {std::pair{"Options|Print...", "Print Output Options"},
                                 std::pair{"Options|File...", "File Output Options"},
                                 std::pair{"Options|Clipboard...", "Clipboard Output Options"}}) {
      CheckNext(caption);
      EXPECT_TRUE(driver.ChooseMenu(plot, item)) << item;
    }
    CheckPages(sheet, "Chartix after a run");  // the Header View page is there now
    ::DestroyWindow(plot);
    TestDriver::PumpPending();
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  chartix.GetInterface()->Run(0, 0, 0);
  EXPECT_GE(checked.size(), 15u);
}

}  // namespace
