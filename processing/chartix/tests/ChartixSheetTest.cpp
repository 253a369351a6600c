// Chartix's window: the input checks of the File Setup page through the
// headless driver, and the wrapper program run as a process over the real
// module library, writing its plots unattended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/mfc/FileDialogSession.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "processing/chartix/Chartix.h"
#include "processing/chartix/AxisPropPage.h"
#include "processing/chartix/ChartixFilePropPage.h"
#include "processing/chartix/ChartixPropSheet.h"
#include "processing/chartix/DataPropPage.h"
#include "processing/chartix/tests/CnvFixtures.h"
#include "processing/chartix/tests/SheetFixtures.h"
#include "processing/chartix/tests/SheetRunner.h"
#include "processing/framework/HeadPropPage.h"
#include "processing/framework/ModuleKinds.h"
#include "tools/utilities/testsupport/RunProgram.h"

using chartixtest::SCnv;
using chartixtest::SimpleCast;
using tw::mfc::TestDriver;
using tw::testing::BinPath;
using tw::testing::SandboxDir;

namespace {

namespace fs = std::filesystem;

void NoLock() {}

// A File Setup page over a module of its own, without a window, so the input checks can be called
// directly on files in the sandbox.
struct Page {
  Page() : page(&chartix) {
    chartix.Setup().m_InputDir = SandboxDir().string();
  }
  // The list is edited in place and the result is the number of files accepted; 0 means the
  // selection was not taken.
  int Check(std::vector<std::string>& names) { return page.CheckInputFiles(SandboxDir().string(), names); }
  // Must stay declared before page, whose constructor is given its address and which must be
  // destroyed first.
  CChartix chartix{NoLock, NoLock};
  CChartixFilePropPage page;
};

// A cast with one column more than the simple one.
SCnv WiderCast(int n) {
  // The extra column needs a value in every scan to keep scans and columns the same length, so
  // each scan repeats its first value.
  SCnv cnv = SimpleCast(n);
  cnv.columns.push_back(chartixtest::kPressure);
  for (auto& scan : cnv.scans) scan.push_back(scan[0]);
  return cnv;
}

}  // namespace

TEST(ChartixInputChecks, ADifferingFileIsLeftOffAfterAskingAndNoKeepsTheList) {
  TestDriver driver;
  SimpleCast(10).Write("a.cnv");
  WiderCast(10).Write("b.cnv");
  // The 12 scans tell this file from the 10 of the others when the readers are checked below.
  SimpleCast(12).Write("c.cnv");
  Page p;
  std::string asked;
  // The box is answered from a callback so that its text can be kept and examined after the check
  // returns.
  driver.AnswerBox("Chartix: Different Data Variables", "", [&](const std::string&, const std::string& text, UINT) {
    asked = text;
    return IDNO;
  });
  std::vector<std::string> names{"a.cnv", "b.cnv", "c.cnv"};
  // Answering No gives 0 and leaves even the differing b.cnv in the caller's list, so the user's
  // selection is not half edited.
  EXPECT_EQ(p.Check(names), 0);
  EXPECT_EQ(names, (std::vector<std::string>{"a.cnv", "b.cnv", "c.cnv"}));
  // The message has to name both the file the others are measured against and the one to be left
  // off.
  EXPECT_NE(asked.find("as the first input file, a.cnv, and will not be included on the list:\n\nb.cnv\n\nDo you want "
                       "to accept the edited list?"),
            std::string::npos)
      << asked;

  driver.AnswerBox("Chartix: Different Data Variables", "", IDYES);
  // The same list again, now answered Yes: b.cnv is dropped from the names and 2 files remain.
  EXPECT_EQ(p.Check(names), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"a.cnv", "c.cnv"}));
  ASSERT_EQ(p.chartix.GetFileReaderCount(), 2);
  // The readers must follow the edited list: the second one now belongs to c.cnv with 12 scans,
  // not to b.cnv with 10.
  EXPECT_EQ((*p.chartix.GetFileReaders())[1]->GetScanCount(), 12);
  // The first axis takes pressure, the second temperature.
  EXPECT_EQ(p.chartix.Setup().m_Axis[0].m_CalcID, chartixtest::kPressure.calcID);
  EXPECT_EQ(p.chartix.Setup().m_Axis[1].m_CalcID, chartixtest::kTemperature.calcID);
  EXPECT_TRUE(p.page.m_bTSFlag) << "temperature and the derived salinity";
}

TEST(ChartixInputChecks, OneMissingFileIsToldAloneAndTheOthersAreKept) {
  TestDriver driver;
  SimpleCast(10).Write("a.cnv");
  SimpleCast(10).Write("c.cnv");
  Page p;
  std::vector<std::string> names{"a.cnv", "gone.cnv", "c.cnv"};
  // Unlike a file with other variables, a missing one is dropped without a question. The user gets
  // one message, and the count is that of the two files found.
  EXPECT_EQ(p.Check(names), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"a.cnv", "c.cnv"}));
  const auto boxes = driver.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Input File Error");
  EXPECT_EQ(boxes[0].text, (SandboxDir() / "gone.cnv").string() + " could not be opened.");
}

TEST(ChartixInputChecks, TSModeRefusesFilesWithoutSalinityAndLoadsThePreviousFilesAgain) {
  TestDriver driver;
  SimpleCast(10).Write("ts.cnv");
  // Pressure and temperature alone leave nothing to derive salinity from, so this file cannot
  // serve a TS plot.
  SCnv noSalinity;
  noSalinity.columns = {chartixtest::kPressure, chartixtest::kTemperature};
  for (int i = 0; i < 5; ++i) noSalinity.scans.push_back({1.0 + i, 10.0});
  noSalinity.Write("t.cnv");
  Page p;
  // The plot type has to be TS before the check, since the refusal depends on it.
  p.chartix.Setup().m_PlotType.SetValue(4);
  std::vector<std::string> previous{"ts.cnv"};
  ASSERT_EQ(p.Check(previous), 1);
  // Stores the accepted list in the setup as the current selection, the one in force when the next
  // files are refused.
  p.chartix.Setup().m_InputFileArray = previous;

  driver.AnswerBox("Cannot Select Input Files",
                   "Chartix is in TS plot mode, but the files you have selected\nare missing data needed to generate "
                   "TS plots.",
                   IDOK);
  std::vector<std::string> names{"t.cnv"};
  // A result of 0 is not enough here: the readers of the refused file must be gone and ts.cnv
  // loaded again, or the window would show one selection and plot another.
  EXPECT_EQ(p.Check(names), 0);
  ASSERT_EQ(p.chartix.GetFileReaderCount(), 1);
  EXPECT_EQ((*p.chartix.GetFileReaders())[0]->GetPath(), (SandboxDir() / "ts.cnv").string());
  // The flag must describe the reloaded ts.cnv and not the refused file.
  EXPECT_TRUE(p.page.m_bTSFlag);
  // Loading the previous files again must not bring up a second message.
  EXPECT_EQ(driver.Boxes().size(), 1u);
}

namespace {

// Gives each test a registered module library, a cast, an output folder and a setup file, then
// runs the real program as a separate process. What the tests can see of a run is its exit code,
// its error text and the files it leaves in the sandbox.
class ChartixProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // 13 is Chartix's module kind, the number GetModuleKind() returns. The registration comes
    // first because the programs load the module through it.
    ASSERT_EQ(tw::com::RegisterModule(Stepdeck::ModuleLibraryPath(BinPath("").string(), 13)), S_OK);
    SimpleCast(30).Write("cast.cnv");
    fs::create_directories(SandboxDir() / "out");
    // The default is a small JPEG. A test that needs another output calls WriteSetup again before
    // Run, which replaces plot.psa.
    WriteSetup([](CChartixPsu& s) {
      s.m_OutputType.SetValue(kOutputJpeg);
      s.m_JpegSetup.m_OutputWidth = 320;
      s.m_JpegSetup.m_OutputHeight = 240;
    });
  }
  // The program setup file of the runs: a profile of the cast into out/, with the output `output` gives it.
  static void WriteSetup(void (*output)(CChartixPsu& setup)) {
    // A plain function pointer is enough for the callers, but it means their lambdas cannot
    // capture anything. output runs after the common settings, so it may override them.
    CChartix setup(NoLock, NoLock);
    CChartixPsu& s = setup.Setup();
    s.m_PlotType.SetValue(0);
    s.m_OutputDir = (SandboxDir() / "out").string();
    output(s);
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_EQ(setup.WritePsaFileXML((SandboxDir() / "plot.psa").string()), 1);
  }
  // The input file is given on the command line, so the setup written above does not need to name
  // one.
  tw::testsupport::ProgramRun Run() {
    return tw::testsupport::RunProgram(BinPath("ChartixCmd"), {"/P" + (SandboxDir() / "plot.psa").string(),
                                                               "/I" + (SandboxDir() / "cast.cnv").string(), "/S"});
  }
};

}  // namespace

TEST_F(ChartixProgram, WritesThePlotHeadlesslyAndEndsWithZero) {
  const auto run = Run();
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const fs::path image = SandboxDir() / "out" / "cast.jpg";
  ASSERT_TRUE(fs::exists(image)) << run.err;
  // A JPEG file begins with the bytes FF D8 FF, which shows that an image was written and not just
  // an empty file. The length 3 is given because the bytes are compared as raw data.
  EXPECT_EQ(tw::testing::ReadFile(image).substr(0, 3), std::string("\xFF\xD8\xFF", 3));
}

TEST_F(ChartixProgram, TheBatchKeywordRunsTheModule) {
  // A batch line is the module's keyword followed by the same /P and /I arguments the program
  // itself takes.
  tw::testing::WriteFile(SandboxDir() / "plots.txt", "Chartix /P" + (SandboxDir() / "plot.psa").string() + " /I" +
                                                         (SandboxDir() / "cast.cnv").string() + "\r\n");
  const auto run = tw::testsupport::RunProgram(BinPath("StepdeckBatch"), {(SandboxDir() / "plots.txt").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The image goes to the same place as in a direct run, since the folder comes from the setup and
  // the name from the cast.
  EXPECT_TRUE(fs::exists(SandboxDir() / "out" / "cast.jpg")) << run.err;
}

TEST_F(ChartixProgram, APlotThatCannotBeWrittenEndsNonZero) {
  fs::create_directories(SandboxDir() / "out" / "cast.jpg");  // a folder where the image goes
  const auto run = Run();
  EXPECT_NE(run.exitCode, 0) << run.err;
  // The exit code alone does not tell a script what went wrong, so the summary must be on the
  // error output too.
  EXPECT_NE(run.err.find("Chartix: the plots could not all be written"), std::string::npos) << run.err;
}

TEST_F(ChartixProgram, APrintedPlotSaysWhereItsFileWent) {
  WriteSetup([](CChartixPsu& s) { s.m_OutputType.SetValue(kOutputPrinter); });
  // The variable is set in the test's own environment, which the started program inherits. It is
  // removed straight after the run, before any check, so later tests do not see it.
  setenv("TW_PRINT_DIR", (SandboxDir() / "printed").c_str(), 1);
  const auto run = Run();
  unsetenv("TW_PRINT_DIR");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const fs::path printed = SandboxDir() / "printed" / "Chartix.pdf";
  EXPECT_TRUE(fs::exists(printed));
  // The full path is expected, since nobody chose the file name and an unattended run has no
  // window to show it.
  EXPECT_NE(run.err.find("Chartix: the plot was printed to " + printed.string() + "\n"), std::string::npos) << run.err;
}

TEST_F(ChartixProgram, APrintThatCannotBeWrittenSaysWhyAndEndsNonZero) {
  WriteSetup([](CChartixPsu& s) {
    s.m_OutputType.SetValue(kOutputPrinter);
    // Covers the full-page setting as well, which the successful print above leaves at its
    // default.
    s.m_PrintSetup.m_PrintFullPage = 1;
  });
  tw::testing::WriteFile(SandboxDir() / "not-a-folder", "");  // the print folder cannot be made under a file
  setenv("TW_PRINT_DIR", (SandboxDir() / "not-a-folder" / "printed").c_str(), 1);
  const auto run = Run();
  unsetenv("TW_PRINT_DIR");
  EXPECT_NE(run.exitCode, 0) << run.err;
  // The message carries the system's own number and text, here 3 for a path that was not found.
  EXPECT_NE(run.err.find("Cannot print plot output Error #3 - The system cannot find the path specified."),
            std::string::npos)
      << run.err;
}

TEST_F(ChartixProgram, APlotThatCannotBeWrittenIsNamedWithItsReason) {
  const fs::path image = SandboxDir() / "out" / "cast.jpg";
  // The folder in the image's place makes opening it for writing fail, and the message gives this
  // as error 5, access denied.
  fs::create_directories(image);
  const auto run = Run();
  EXPECT_NE(run.exitCode, 0) << run.err;
  // The whole path is part of the expected text, so that in a run of many plots the reader knows
  // which one failed.
  const std::size_t line = run.err.find("Cannot write plot output " + image.string() + " Error #5 - Access is denied.");
  ASSERT_NE(line, std::string::npos) << run.err;
  EXPECT_LT(line, run.err.find("Chartix: the plots could not all be written")) << "the reason before the summary";
}

namespace {

// Chartix's sheet over one cast with elapsed times, its setup from a file.
struct Sheet {
  // Starts as plot type 0, a single X axis with several Y axes, over a cast of 20 scans. A test
  // that changes the setup before opening the window has to call Save again, because the sheet
  // opens the file.
  Sheet() {
    CChartixPsu& s = chartix.Setup();
    s.m_PlotType.SetValue(0);
    chartixtest::SetupInSandbox(s, SimpleCast(20));
    Save();
  }
  // The setup as it now stands is the program setup file the sheet opens.
  void Save() {
    const std::string path = (SandboxDir() / "plot.psa").string();
    EXPECT_EQ(chartix.WritePsaFileXML(path), 1);
    // The interface is told of the path just written; it and the module object belong to the same
    // instance, so tests can watch the sheet's edits through chartix.Setup().
    EXPECT_EQ(chartix.GetInterface()->SetProgramSetupFile(path.c_str(), 1), 1);
  }
  static HWND ActivePage(HWND sheet) { return chartixtest::ActivePage(sheet); }
  static std::vector<std::string> Tabs(HWND sheet) { return chartixtest::TabTexts(sheet); }
  CChartix chartix{NoLock, NoLock};
};

using A = CAxisPropPage;

}  // namespace

TEST(ChartixAxisPage, AnEqualOrReversedRangeIsRefusedAndAGoodOneStored) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  Sheet m;
  // The steps are only registered here. They run once Run() at the end of the test opens the
  // window, and the click on Cancel in the last step closes it so that Run() can return.
  driver.OnDialog("Chartix", [&](HWND sheet) {
    EXPECT_EQ(Sheet::Tabs(sheet), (std::vector<std::string>{"File Setup", "Plot Setup", "X Axis", "Y Axis 1", "Y Axis 2",
                                                            "Y Axis 3", "Y Axis 4", "Header View"}));
    // The axis pages follow File Setup and Plot Setup, so tab 3 edits m_Axis[1]: the axis index is
    // the tab index less 2.
    ASSERT_TRUE(driver.SelectTab(sheet, 3));
    HWND page = Sheet::ActivePage(sheet);
    // A result of 0 from rfind with position 0 means the text starts with these words; the numbers
    // behind them are left open.
    EXPECT_EQ(TestDriver::Text(page, A::IDC_RANGE_TEXT).rfind("Variable range is from ", 0), 0u);
    // The fixed limits are what is tested, so automatic ranging has to be off.
    ASSERT_TRUE(driver.Check(page, A::IDC_AUTO_RANGE, BST_UNCHECKED));
    driver.onUnexpected = nullptr;  // the refused tab changes are the point
    // With a minimum of 5, a maximum of 5 is an empty range and 4 a reversed one. Both get the
    // same message, and the page refuses to be left.
    for (const char* maximum : {"5", "4"}) {
      EXPECT_TRUE(driver.SetText(page, A::IDC_MINIMUM, "5"));
      EXPECT_TRUE(driver.SetText(page, A::IDC_MAXIMUM, maximum));
      driver.AnswerBox("Input Error", "Minimum is greater than maximum.", IDOK);
      EXPECT_FALSE(driver.SelectTab(sheet, 2)) << maximum;
    }
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    // The minimum is still 5, so the range becomes 5 to 25 and the tab change is allowed.
    EXPECT_TRUE(driver.SetText(page, A::IDC_MAXIMUM, "25"));
    EXPECT_TRUE(driver.SelectTab(sheet, 2));
    // The setup takes the values when the page is left, so this has to come after the tab change.
    EXPECT_EQ(m.chartix.Setup().m_Axis[1].m_FixedMaximum, 25.0);
    EXPECT_EQ(m.chartix.Setup().m_Axis[1].m_AutoRange, 0);
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  m.chartix.GetInterface()->Run(0, 0, 0);
}

TEST(ChartixAxisPage, IncludedAxesChainAndTheDateBoxFollowsTheVariableAndScale) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  Sheet m;
  driver.OnDialog("Chartix", [&](HWND sheet) {
    ASSERT_TRUE(driver.SelectTab(sheet, 6));  // axis 4
    HWND axis4 = Sheet::ActivePage(sheet);
    EXPECT_TRUE(driver.Check(axis4, A::IDC_INCLUDE, BST_CHECKED));
    // Including the fourth Y axis brings in the ones before it, so the included axes have no gap.
    for (int a : {2, 3, 4}) EXPECT_EQ(m.chartix.Setup().m_Axis[a].m_IncludeAxis, 1) << a;
    ASSERT_TRUE(driver.SelectTab(sheet, 5));  // axis 3
    HWND axis3 = Sheet::ActivePage(sheet);
    EXPECT_EQ(TestDriver::CheckState(axis3, A::IDC_INCLUDE), BST_CHECKED);
    EXPECT_TRUE(driver.Check(axis3, A::IDC_INCLUDE, BST_UNCHECKED));
    // The other direction: leaving out axis 3 also takes out axis 4 behind it, while axis 2 in
    // front stays.
    EXPECT_EQ(m.chartix.Setup().m_Axis[2].m_IncludeAxis, 1);
    EXPECT_EQ(m.chartix.Setup().m_Axis[3].m_IncludeAxis, 0);
    EXPECT_EQ(m.chartix.Setup().m_Axis[4].m_IncludeAxis, 0);
    // The page of axis 4 was opened earlier and has to follow the change made on another page.
    EXPECT_EQ(TestDriver::CheckState(axis4, A::IDC_INCLUDE), BST_UNCHECKED);

    ASSERT_TRUE(driver.SelectTab(sheet, 2));  // the X axis of a single-X plot over a file with elapsed times
    HWND x = Sheet::ActivePage(sheet);
    // A plot cannot do without its X axis, so no box to include it is offered.
    EXPECT_FALSE(TestDriver::IsVisible(x, A::IDC_INCLUDE));
    ASSERT_TRUE(TestDriver::IsVisible(x, A::IDC_DATE_TIME));
    EXPECT_FALSE(TestDriver::IsEnabled(x, A::IDC_DATE_TIME)) << "pressure is no time variable";
    // The entry is looked up by its text because its position depends on the file's variables; the
    // loop keeps the first match.
    const std::vector<std::string> items = TestDriver::Items(x, A::IDC_VARIABLE);
    int elapsed = -1;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].find("Elapsed") != std::string::npos && elapsed < 0) elapsed = static_cast<int>(i);
    ASSERT_GE(elapsed, 0);
    EXPECT_TRUE(driver.SelectCombo(x, A::IDC_VARIABLE, elapsed));
    EXPECT_TRUE(driver.Check(x, A::IDC_AUTO_RANGE, BST_CHECKED));  // which forces auto divisions
    EXPECT_TRUE(driver.Check(x, A::IDC_LINEAR, BST_CHECKED));
    // The axis is now linear and over elapsed time, so reversing is the one thing left that can
    // disable the date box.
    EXPECT_TRUE(driver.Check(x, A::IDC_REVERSE, BST_CHECKED));
    EXPECT_FALSE(TestDriver::IsEnabled(x, A::IDC_DATE_TIME)) << "a reversed axis shows no dates";
    EXPECT_TRUE(driver.Check(x, A::IDC_REVERSE, BST_UNCHECKED));
    EXPECT_TRUE(TestDriver::IsEnabled(x, A::IDC_DATE_TIME));
    // Checked on purpose before the change to a logarithmic scale, so that the next checks can
    // show the mark being removed and not merely the box being disabled.
    EXPECT_TRUE(driver.Check(x, A::IDC_DATE_TIME, BST_CHECKED));
    EXPECT_TRUE(driver.Check(x, A::IDC_LOG, BST_CHECKED));
    EXPECT_FALSE(TestDriver::IsEnabled(x, A::IDC_DATE_TIME));
    EXPECT_EQ(TestDriver::CheckState(x, A::IDC_DATE_TIME), BST_UNCHECKED);
    EXPECT_EQ(TestDriver::CheckState(x, A::IDC_REVERSE), BST_UNCHECKED);
    EXPECT_FALSE(TestDriver::IsEnabled(x, A::IDC_REVERSE));
    EXPECT_TRUE(driver.Check(x, A::IDC_LINEAR, BST_CHECKED));
    // Going back to linear makes the reverse box usable again but does not check it.
    EXPECT_TRUE(TestDriver::IsEnabled(x, A::IDC_REVERSE));
    EXPECT_EQ(TestDriver::CheckState(x, A::IDC_REVERSE), BST_UNCHECKED);
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  m.chartix.GetInterface()->Run(0, 0, 0);
}

TEST(ChartixSheet, ATSPlotTypeShowsTwoAxisPagesNamedForTheTSAxes) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  Sheet m;
  driver.OnDialog("Chartix", [&](HWND sheet) {
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    HWND plot = Sheet::ActivePage(sheet);
    // The combo's index is the plot type itself: 4 is the TS plot, 2 a single Y with several X
    // axes.
    EXPECT_TRUE(driver.SelectCombo(plot, CDataPropPage::IDC_PLOT_TYPE, 4));
    // Changing the type must rebuild the tabs at once, without leaving the page. The seven pages
    // before Header View become four.
    EXPECT_EQ(Sheet::Tabs(sheet),
              (std::vector<std::string>{"File Setup", "Plot Setup", "Temperature", "Salinity", "Header View"}));
    EXPECT_TRUE(driver.SelectCombo(plot, CDataPropPage::IDC_PLOT_TYPE, 2));
    // From TS back to an XY type brings all five axis pages back, now with Y as the single axis.
    EXPECT_EQ(Sheet::Tabs(sheet), (std::vector<std::string>{"File Setup", "Plot Setup", "Y Axis", "X Axis 1", "X Axis 2",
                                                            "X Axis 3", "X Axis 4", "Header View"}));
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  m.chartix.GetInterface()->Run(0, 0, 0);
}

TEST(ChartixSheet, InputFilesComeInTheOrderOfTheClicksUnlessSorted) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  Sheet m;
  for (const char* name : {"a.cnv", "b.cnv", "c.cnv"}) SimpleCast(12).Write(name);
  // Makes the same selection both times, so that the sort option is the only difference between
  // the two results.
  auto pick = [&](HWND page) {
    // Registered before the button is clicked, because the file dialog opens and closes within
    // that click.
    driver.OnFileDialog([](tw::mfc::FileDialogSession& d) {
      EXPECT_EQ(d.Request().title, "Select One or More Input Files");
      // Clicked out of alphabetical order, c before a before b; the control key adds to the
      // selection instead of replacing it.
      d.Click("c.cnv");
      d.CtrlClick("a.cnv");
      d.CtrlClick("b.cnv");
      d.PressOk();
    });
    EXPECT_TRUE(driver.Click(page, CFilePropPage::IDC_INPUT_SELECT));
  };
  driver.OnDialog("Chartix", [&](HWND sheet) {
    HWND page = Sheet::ActivePage(sheet);
    ASSERT_TRUE(driver.ChooseCommand(sheet, ID_CX_SORT_INPUT));  // the option is on by default
    pick(page);
    EXPECT_EQ(TestDriver::Items(page, CFilePropPage::IDC_INPUT_LIST),
              (std::vector<std::string>{"c.cnv", "a.cnv", "b.cnv"}));
    // The list on the page and the setup must agree, since the setup's order is the one used for
    // plotting.
    EXPECT_EQ(m.chartix.Setup().m_InputFileArray, (std::vector<std::string>{"c.cnv", "a.cnv", "b.cnv"}));
    EXPECT_EQ(TestDriver::Text(page, CFilePropPage::IDC_INPUT_COUNT), "Input files, 3 selected");
    // The second choice of the command switches sorting on again, and the same clicks now give a,
    // b, c.
    ASSERT_TRUE(driver.ChooseCommand(sheet, ID_CX_SORT_INPUT));
    pick(page);
    EXPECT_EQ(m.chartix.Setup().m_InputFileArray, (std::vector<std::string>{"a.cnv", "b.cnv", "c.cnv"}));
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  m.chartix.GetInterface()->Run(0, 0, 0);
}

TEST(ChartixSheet, TheHeaderViewPageComesWithTheFirstInputFilesAndStaysLastThroughTheTSLayout) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  Sheet m;
  // The setup from the constructor names a cast, so the list is emptied and the file written again
  // before the window opens.
  m.chartix.Setup().m_InputFileArray.clear();
  m.Save();
  const std::vector<std::string> singleX{"File Setup", "Plot Setup", "X Axis",   "Y Axis 1",
                                         "Y Axis 2",   "Y Axis 3",   "Y Axis 4", "Header View"};
  driver.OnDialog("Chartix", [&](HWND sheet) {
    // The expected tabs are the full list less its last entry: no Header View without input files.
    EXPECT_EQ(Sheet::Tabs(sheet), std::vector<std::string>(singleX.begin(), singleX.end() - 1)) << "no input files";
    driver.AnswerFileDialog((SandboxDir() / "cast.cnv").string());
    ASSERT_TRUE(driver.Click(Sheet::ActivePage(sheet), CFilePropPage::IDC_INPUT_SELECT));
    EXPECT_EQ(Sheet::Tabs(sheet), singleX);

    // The Header View page shown, then taken out and put back behind the axis pages of each layout.
    ASSERT_TRUE(driver.SelectTab(sheet, 7));
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    HWND plot = Sheet::ActivePage(sheet);
    ASSERT_TRUE(driver.SelectCombo(plot, CDataPropPage::IDC_PLOT_TYPE, 4));
    EXPECT_EQ(Sheet::Tabs(sheet),
              (std::vector<std::string>{"File Setup", "Plot Setup", "Temperature", "Salinity", "Header View"}));
    ASSERT_TRUE(driver.SelectCombo(plot, CDataPropPage::IDC_PLOT_TYPE, 0));
    EXPECT_EQ(Sheet::Tabs(sheet), singleX);
    ASSERT_TRUE(driver.SelectTab(sheet, 7));
    // After going to TS and back the page must still work, not just have its tab: it lists the
    // input file by its name without the folder.
    EXPECT_EQ(TestDriver::Items(Sheet::ActivePage(sheet), CHeadPropPage::IDC_FILE_LIST),
              std::vector<std::string>{"cast.cnv"});
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  m.chartix.GetInterface()->Run(0, 0, 0);
}

TEST(ChartixSheet, AStartFromAnotherPageWaitsForItsEntriesAndComesBackToItWithThePlot) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  Sheet m;
  driver.OnDialog("Chartix", [&](HWND sheet) {
    // Page 0 is reached through the sheet because its state is checked while other pages are
    // active.
    auto& file = *dynamic_cast<CChartixFilePropPage*>(chartixtest::SheetOf(sheet)->GetPage(0));
    ASSERT_TRUE(driver.SelectTab(sheet, 2));
    HWND axis = Sheet::ActivePage(sheet);
    ASSERT_TRUE(driver.Check(axis, A::IDC_AUTO_RANGE, BST_UNCHECKED));
    // Equal limits make the axis page refuse to be left, which the start command would need, as
    // the run goes on page 0.
    EXPECT_TRUE(driver.SetText(axis, A::IDC_MINIMUM, "5"));
    EXPECT_TRUE(driver.SetText(axis, A::IDC_MAXIMUM, "5"));
    // The axis page refuses to be left: nothing starts and the user stays on it.
    driver.AnswerBox("Input Error", "Minimum is greater than maximum.", IDOK);
    ASSERT_TRUE(driver.ChooseCommand(sheet, ID_SD_START));
    EXPECT_FALSE(m.chartix.IsProcessing());
    // The file page records that the entries of another page did not pass.
    EXPECT_EQ(file.m_bControlsValid, 0);
    EXPECT_EQ(chartixtest::SheetOf(sheet)->GetActiveIndex(), 2);
    EXPECT_EQ(m.chartix.m_pPlotView, nullptr);

    // Mended and started from the Plot Setup page: the run goes on page 0 and comes back with the plot.
    EXPECT_TRUE(driver.SetText(axis, A::IDC_MAXIMUM, "25"));
    // Leaving the axis page now succeeds, stores the 25 and makes the controls valid again, as the
    // next check shows.
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    EXPECT_EQ(file.m_bControlsValid, 1);
    ASSERT_TRUE(driver.ChooseCommand(sheet, ID_SD_START));
    // The start command returns before the plot is there, so messages are pumped until the plot
    // view exists. Checks made sooner would see an unfinished run.
    ASSERT_TRUE(TestDriver::RunLoopUntil([&] { return m.chartix.m_pPlotView != nullptr; }));
    // The user started from Plot Setup, tab 1, and must be back there, although the run itself
    // took place on page 0.
    EXPECT_EQ(chartixtest::SheetOf(sheet)->GetActiveIndex(), 1);
    EXPECT_EQ(TestDriver::Text(file.m_hWnd, CChartixFilePropPage::IDC_STATUS), "Processing complete");
    EXPECT_EQ(m.chartix.Setup().m_Axis[0].m_FixedMaximum, 25.0);
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  // After a completed run the result is expected to be 1, even though the window was closed with
  // Cancel.
  EXPECT_EQ(m.chartix.GetInterface()->Run(0, 0, 0), 1);
}

TEST(ChartixSheet, ASetupOfATSPlotOpensOnTheTSLayoutWhosePagesEditTheTSAxes) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  Sheet m;
  CChartixPsu& s = m.chartix.Setup();
  s.m_PlotType.SetValue(4);
  // The type was changed after the constructor had saved the setup, so the file is written again.
  m.Save();
  driver.OnDialog("Chartix", [&](HWND sheet) {
    EXPECT_EQ(Sheet::Tabs(sheet),
              (std::vector<std::string>{"File Setup", "Plot Setup", "Temperature", "Salinity", "Header View"}));
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    EXPECT_EQ(TestDriver::Text(Sheet::ActivePage(sheet), CDataPropPage::IDC_PLOT_TYPE), "TS Plot");
    // In the TS layout tab 3 is Salinity, which edits m_TS_PlotSetup.m_Axis[1]; in the XY layout
    // the same tab edits m_Axis[1].
    ASSERT_TRUE(driver.SelectTab(sheet, 3));
    HWND salinity = Sheet::ActivePage(sheet);
    // The choice of scale is not offered for a TS axis.
    EXPECT_FALSE(TestDriver::IsEnabled(salinity, A::IDC_LINEAR));
    ASSERT_TRUE(driver.Check(salinity, A::IDC_AUTO_RANGE, BST_UNCHECKED));
    EXPECT_TRUE(driver.SetText(salinity, A::IDC_MINIMUM, "30"));
    EXPECT_TRUE(driver.SetText(salinity, A::IDC_MAXIMUM, "36"));
    // Leaving the page is what stores the two limits.
    ASSERT_TRUE(driver.SelectTab(sheet, 2));
    EXPECT_EQ(s.m_TS_PlotSetup.m_Axis[1].m_FixedMaximum, 36.0) << "the salinity axis of the TS setup";
    EXPECT_EQ(s.m_TS_PlotSetup.m_Axis[1].m_AutoRange, 0);
    // Editing the range must leave the axis on its own variable.
    EXPECT_EQ(s.m_TS_PlotSetup.m_Axis[1].m_CalcID, 70);
    EXPECT_NE(s.m_Axis[1].m_FixedMaximum, 36.0) << "not the XY axis of the same place";
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  m.chartix.GetInterface()->Run(0, 0, 0);
}

TEST(ChartixSheet, ARestoreShowsTheSetupCopyOnThePagesAlreadyOpened) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  Sheet m;
  driver.OnDialog("Chartix", [&](HWND sheet) {
    CChartixPsu& s = m.chartix.Setup();
    // Copies, not references: the title and the label are about to be changed and are needed for
    // comparison after the restore.
    const std::string title = s.m_Title, label = s.m_Axis[0].m_CustomLabel;
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    HWND plot = Sheet::ActivePage(sheet);
    EXPECT_TRUE(driver.SetText(plot, CDataPropPage::IDC_TITLE, "Changed"));
    // The plot type is changed as well, so the restore also has to rebuild the axis tabs.
    ASSERT_TRUE(driver.SelectCombo(plot, CDataPropPage::IDC_PLOT_TYPE, 2));
    ASSERT_TRUE(driver.SelectTab(sheet, 2));
    HWND axis = Sheet::ActivePage(sheet);
    ASSERT_TRUE(driver.Check(axis, A::IDC_AUTO_LABEL, BST_UNCHECKED));
    EXPECT_TRUE(driver.SetText(axis, A::IDC_CUSTOM_LABEL, "Depth"));
    ASSERT_TRUE(driver.SelectTab(sheet, 0));
    // Confirms that the edits reached the setup; otherwise the restore would have nothing to undo.
    EXPECT_EQ(s.m_Title, "Changed");
    EXPECT_EQ(s.m_Axis[0].m_CustomLabel, "Depth");

    ASSERT_TRUE(driver.Click(Sheet::ActivePage(sheet), CChartixFilePropPage::IDC_RESTORE));
    EXPECT_EQ(s.m_PlotType, 0);
    EXPECT_EQ(Sheet::Tabs(sheet), (std::vector<std::string>{"File Setup", "Plot Setup", "X Axis", "Y Axis 1",
                                                            "Y Axis 2", "Y Axis 3", "Y Axis 4", "Header View"}));
    // The handles of the pages opened earlier are still used: the restore has to refresh those
    // windows although neither page is active.
    EXPECT_EQ(TestDriver::Text(plot, CDataPropPage::IDC_PLOT_TYPE), "Single X - Multiple Y");
    EXPECT_EQ(TestDriver::Text(plot, CDataPropPage::IDC_TITLE), title);
    EXPECT_EQ(TestDriver::Text(axis, A::IDC_CUSTOM_LABEL), label);
    EXPECT_EQ(TestDriver::CheckState(axis, A::IDC_AUTO_LABEL), BST_CHECKED);
    // Leaving the pages again keeps what they now show.
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    ASSERT_TRUE(driver.SelectTab(sheet, 2));
    ASSERT_TRUE(driver.SelectTab(sheet, 0));
    EXPECT_EQ(s.m_Title, title);
    EXPECT_EQ(s.m_Axis[0].m_CustomLabel, label);
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  m.chartix.GetInterface()->Run(0, 0, 0);
}

namespace {

// The example setup of docs/examples, saved as the window saves it on the
// cruise's first station (TW_WRITE_EXAMPLES set: written anew first).
TEST(ChartixExample, IsWhatTheModuleWritesAndPlotsEachStationUnderItsOwnName) {
  const fs::path example = fs::path(TW_TEST_SOURCE_DIR) / "../../../docs/examples/profile.psa";
  // The example is rewritten only when the variable is set and not empty. The comparison below
  // then runs against the new file, so a normal run is the one that can detect a difference.
  if (const char* write = std::getenv("TW_WRITE_EXAMPLES"); write != nullptr && *write) {
    CChartix made(NoLock, NoLock);
    CChartixPsu& s = made.Setup();
    s.SetDefaults();
    s.m_PlotType.SetValue(0);
    s.m_InputDir = "out/binned";
    s.m_InputFileArray = {"stn001.cnv"};
    s.m_OutputDir = "out/binned";
    // The saved setup names the output after the first station, and the batch run below must not
    // use that name for the second one.
    s.m_OutputFile = "stn001.bmp";
    s.m_OutputType.SetValue(kOutputBitmap);
    s.m_BitmapSetup.m_OutputWidth = 640;
    s.m_BitmapSetup.m_OutputHeight = 480;
    ASSERT_EQ(made.WritePsaFileXML(example.string()), 1);
  }
  CChartix module(NoLock, NoLock);
  ASSERT_EQ(module.ReadPsuFile(example.string(), 0), 1);
  ASSERT_EQ(module.WritePsaFileXML("again.psa"), 1);
  // Reading the example and writing it again must give the same bytes, so a change in the format
  // or in a default shows up here.
  EXPECT_EQ(tw::testing::ReadFile("again.psa"), tw::testing::ReadFile(example));

  ASSERT_EQ(tw::com::RegisterModule(Stepdeck::ModuleLibraryPath(BinPath("").string(), 13)), S_OK);
  fs::copy(example, "profile.psa");
  fs::create_directories("out/binned");
  SimpleCast(30).Write("out/binned/stn001.cnv");
  SimpleCast(40).Write("out/binned/stn002.cnv");
  // Both lines use the same setup and differ in /I alone, so the name of each image has to come
  // from the input file.
  tw::testing::WriteFile("plots.txt", "Chartix /Pprofile.psa /Iout/binned/stn001.cnv /Oout/binned\r\n"
                                      "Chartix /Pprofile.psa /Iout/binned/stn002.cnv /Oout/binned\r\n");
  const auto run = tw::testsupport::RunProgram(BinPath("StepdeckBatch"), {"plots.txt"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::exists("out/binned/stn001.bmp"));
  // Had the stored name stn001.bmp been kept, the second plot would have replaced the first and
  // this file would not exist.
  EXPECT_TRUE(fs::exists("out/binned/stn002.bmp")) << "the second station under its own name";
}

}  // namespace
