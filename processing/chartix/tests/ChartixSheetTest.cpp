// Chartix's window: the input checks of the File Setup page through the
// headless driver, and the wrapper program run as a process over the real
// module library, writing its plots unattended.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "processing/chartix/Chartix.h"
#include "processing/chartix/ChartixFilePropPage.h"
#include "processing/chartix/tests/CnvFixtures.h"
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

struct Page {
  Page() : page(&chartix) {
    chartix.Setup().m_InputDir = SandboxDir().string();
  }
  int Check(std::vector<std::string>& names) { return page.CheckInputFiles(SandboxDir().string(), names); }
  CChartix chartix{NoLock, NoLock};
  CChartixFilePropPage page;
};

// A cast with one column more than the simple one.
SCnv WiderCast(int n) {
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
  SimpleCast(12).Write("c.cnv");
  Page p;
  std::string asked;
  driver.AnswerBox("Chartix: Different Data Variables", "", [&](const std::string&, const std::string& text, UINT) {
    asked = text;
    return IDNO;
  });
  std::vector<std::string> names{"a.cnv", "b.cnv", "c.cnv"};
  EXPECT_EQ(p.Check(names), 0);
  EXPECT_EQ(names, (std::vector<std::string>{"a.cnv", "b.cnv", "c.cnv"}));
  EXPECT_NE(asked.find("as the first input file, a.cnv, and will not be included on the list:\n\nb.cnv\n\nDo you want "
                       "to accept the edited list?"),
            std::string::npos)
      << asked;

  driver.AnswerBox("Chartix: Different Data Variables", "", IDYES);
  EXPECT_EQ(p.Check(names), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"a.cnv", "c.cnv"}));
  ASSERT_EQ(p.chartix.GetFileReaderCount(), 2);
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
  SCnv noSalinity;
  noSalinity.columns = {chartixtest::kPressure, chartixtest::kTemperature};
  for (int i = 0; i < 5; ++i) noSalinity.scans.push_back({1.0 + i, 10.0});
  noSalinity.Write("t.cnv");
  Page p;
  p.chartix.Setup().m_PlotType.SetValue(4);
  std::vector<std::string> previous{"ts.cnv"};
  ASSERT_EQ(p.Check(previous), 1);
  p.chartix.Setup().m_InputFileArray = previous;

  driver.AnswerBox("Cannot Select Input Files",
                   "Chartix is in TS plot mode, but the files you have selected\nare missing data needed to generate "
                   "TS plots.",
                   IDOK);
  std::vector<std::string> names{"t.cnv"};
  EXPECT_EQ(p.Check(names), 0);
  ASSERT_EQ(p.chartix.GetFileReaderCount(), 1);
  EXPECT_EQ((*p.chartix.GetFileReaders())[0]->GetPath(), (SandboxDir() / "ts.cnv").string());
  EXPECT_TRUE(p.page.m_bTSFlag);
  EXPECT_EQ(driver.Boxes().size(), 1u);
}

namespace {

class ChartixProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tw::com::RegisterModule(Stepdeck::ModuleLibraryPath(BinPath("").string(), 13)), S_OK);
    SimpleCast(30).Write("cast.cnv");
    fs::create_directories(SandboxDir() / "out");
    CChartix setup(NoLock, NoLock);
    CChartixPsu& s = setup.Setup();
    s.m_PlotType.SetValue(0);
    s.m_OutputDir = (SandboxDir() / "out").string();
    s.m_OutputType.SetValue(kOutputJpeg);
    s.m_JpegSetup.m_OutputWidth = 320;
    s.m_JpegSetup.m_OutputHeight = 240;
    ASSERT_EQ(setup.WritePsaFileXML((SandboxDir() / "plot.psa").string()), 1);
  }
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
  EXPECT_EQ(tw::testing::ReadFile(image).substr(0, 3), std::string("\xFF\xD8\xFF", 3));
}

TEST_F(ChartixProgram, APlotThatCannotBeWrittenEndsNonZero) {
  fs::create_directories(SandboxDir() / "out" / "cast.jpg");  // a folder where the image goes
  const auto run = Run();
  EXPECT_NE(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("Chartix: the plots could not all be written"), std::string::npos) << run.err;
}
