// Chartix's sheet, on every page before and after a run, and its plot
// window, rendered as the screen shows them and checked for text that does
// not fit and controls that cover each other. A program of its own: its
// classes share names with the conversion module's.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/mfc/TestDriver.h"
#include "processing/chartix/Chartix.h"
#include "processing/chartix/ColorWheelDlg.h"
#include "processing/chartix/OutputOptionsDlgs.h"
#include "processing/chartix/OverlaySetupDlg.h"
#include "processing/chartix/SelectLineDlg.h"
#include "processing/chartix/TS_PlotSetupDlg.h"
#include "processing/framework/StepdeckPropSheet.h"
#include "tests/LayoutFixture.h"

namespace {

namespace fs = std::filesystem;
using suitetest::Layout;
using tw::mfc::TestDriver;
using tw::testing::SandboxDir;

// The module set up to plot a converted cast with the variables of the
// default plot; as a plot of `plotType` where one is given.
void SetUpOverACast(CChartix& chartix, int plotType = -1) {
  fs::create_directories("in");
  fs::copy_file(fs::path(TW_TEST_SOURCE_DIR) / ".." / ".." / "processing/algorithms/unitize/tests/golden/twl69.cnv",
                "in/cast.cnv", fs::copy_options::overwrite_existing);
  if (plotType >= 0) {
    ASSERT_EQ(chartix.Setup().m_PlotType.SetValue(plotType), 1);
  }
  ASSERT_EQ(chartix.WritePsaFileXML("chartix.psa"), 1);
  ASSERT_EQ(chartix.GetInterface()->SetProgramSetupFile("chartix.psa", 1), 1);
  ASSERT_EQ(chartix.GetInterface()->SetInputFiles("in/cast.cnv"), 1);
  ASSERT_EQ(chartix.GetInterface()->SetOutputDirectory(SandboxDir().string().c_str()), 1);
}

// Start Process on the sheet; the plot window once it opens.
HWND StartPlot(TestDriver& driver, HWND sheet) {
  EXPECT_TRUE(driver.Click(sheet, IDC_SD_START_BUTTON));
  // The files are read on a worker thread; the plot window opens when it ends.
  TestDriver::RunLoopUntil([] { return ::FindWindow(nullptr, "Chartix View") != nullptr; });
  return ::FindWindow(nullptr, "Chartix View");
}

TEST_F(Layout, TheChartixSheetAndItsPlotWindow) {
  CChartix chartix([] {}, [] {});
  SetUpOverACast(chartix);
  driver.OnDialog("Chartix", [&](HWND sheet) {
    CheckPages(sheet, "Chartix");
    CheckNext("Error log for *", "Chartix diagnostics");
    EXPECT_TRUE(driver.ChooseMenu(sheet, "Options|Diagnostics..."));
    CheckNext("About Chartix", {}, IDOK);
    EXPECT_TRUE(driver.ChooseMenu(sheet, "Help|About Chartix..."));
    const HWND plot = StartPlot(driver, sheet);
    ASSERT_NE(plot, nullptr) << "Start Process opens the plot window";
    Check(plot, "Chartix plot window");
    // The plot window's output options, one dialog for each way out.
    for (auto [item, caption] : {std::pair{"Options|Print...", "Print Output Options"},
                                 std::pair{"Options|File...", "File Output Options"},
                                 std::pair{"Options|Clipboard...", "Clipboard Output Options"}}) {
      CheckNext(caption);
      EXPECT_TRUE(driver.ChooseMenu(plot, item)) << item;
    }
    // The cursor's values, in a window of their own beside the plot.
    EXPECT_TRUE(driver.ChooseMenu(plot, "View|Show Cursor Position..."));
    TestDriver::PumpPending();
    const HWND cursor = ::FindWindow(nullptr, "Cursor Position");
    ASSERT_NE(cursor, nullptr);
    Check(cursor, "Cursor Position");
    EXPECT_TRUE(driver.ChooseMenu(plot, "View|Hide Cursor Position"));
    CheckPages(sheet, "Chartix after a run");  // the Header View page is there now
    ::DestroyWindow(plot);
    TestDriver::PumpPending();
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  chartix.GetInterface()->Run(0, 0, 0);
  EXPECT_GE(checked.size(), 16u);
}

// An overlay plot's legend: a grid of the input files and the axes, in
// colour, and by symbol for a monochrome plot.
TEST_F(Layout, TheChartixPlotLegends) {
  CChartix chartix([] {}, [] {});
  SetUpOverACast(chartix, 3);  // an overlay plot of several X axes: a column for each
  driver.OnDialog("Chartix", [&](HWND sheet) {
    const HWND plot = StartPlot(driver, sheet);
    ASSERT_NE(plot, nullptr);
    for (int monochrome : {0, 1}) {
      chartix.m_WorkingPsu.m_MonchromePlot = monochrome;
      EXPECT_TRUE(driver.ChooseMenu(plot, "View|Show Plot Legend..."));
      TestDriver::PumpPending();
      const HWND legend = ::FindWindow(nullptr, "Plot Legend");
      ASSERT_NE(legend, nullptr) << monochrome;
      Check(legend, monochrome ? "Chartix symbol legend" : "Chartix colour legend");
      EXPECT_TRUE(driver.ChooseMenu(plot, "View|Hide Plot Legend"));
      TestDriver::PumpPending();
      EXPECT_EQ(::FindWindow(nullptr, "Plot Legend"), nullptr) << monochrome;
    }
    ::DestroyWindow(plot);
    TestDriver::PumpPending();
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  chartix.GetInterface()->Run(0, 0, 0);
  EXPECT_EQ(checked.size(), 2u);
}

// The dialogs the sheet's plot page opens: its process options, an overlay
// plot's setup with its tables and the dialogs a table's cell opens, and the
// TS plot's setup.
TEST_F(Layout, TheChartixSheetsDialogs) {
  CChartix chartix([] {}, [] {});
  CChartixPsu& setup = chartix.Setup();
  CheckNext("Process Options");
  DispProcessOptionsDlg(setup);
  ASSERT_EQ(setup.m_PlotType.SetValue(5), 1);  // an overlay TS plot: every overlay and TS control shows
  const std::pair<const char*, std::function<void()>> dialogs[] = {
      {"Overlay Setup", [&] { DispOverlaySetupDlg(setup); }},
      {"Line Colors", [&] { DispOverlayColorsDlg(setup); }},
      {"Line Types", [&] { DispOverlayLinesDlg(setup); }},
      {"Line Symbols", [&] { DispOverlaySymbolsDlg(setup); }},
      {"Line Types, *", [&] { DispSelectLineDlg(setup, 0, 0); }},
      {"Line Symbols, *", [&] { DispSelectSymbolDlg(setup, -1, 0); }},
      {"Color Wheel, *", [&] { RunColorWheelDlg(setup, 0, -1); }},
      {"TS Plot Setup", [&] { DispTS_PlotSetupDlg(setup); }},
  };
  for (const auto& [caption, show] : dialogs) {
    CheckNext(caption);
    show();
  }
  // An overlay plot of several X axes: a column for each.
  ASSERT_EQ(setup.m_PlotType.SetValue(3), 1);
  CheckNext("Line Colors", "Line Colors of four axes");
  DispOverlayColorsDlg(setup);
  CheckNext("Overlay Setup", "Overlay Setup of four axes");
  DispOverlaySetupDlg(setup);
  EXPECT_EQ(checked.size(), 11u);
}

}  // namespace
