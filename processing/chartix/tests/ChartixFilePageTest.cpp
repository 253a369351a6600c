// Chartix's File Setup page through the headless driver: the axes'
// variables chosen from the first input file, the list of files that differ,
// the readers a new list replaces, the output options with their units, the
// status texts of a run, the typed output folder, the sheet's requests and
// Chartix's ini keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/mfc/TestDriver.h"
#include "processing/algorithms/frame/StepdeckMessages.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Profile.h"
#include "platform/screen/LayoutCheck.h"
#include "platform/testing/Sandbox.h"
#include "processing/chartix/Chartix.h"
#include "processing/chartix/ChartixFilePropPage.h"
#include "processing/chartix/ChartixPropSheet.h"
#include "processing/chartix/PlotView.h"
#include "processing/chartix/tests/CnvFixtures.h"
#include "processing/chartix/tests/SheetFixtures.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/framework/StepdeckSettings.h"
#include "tools/utilities/testsupport/RunProgram.h"

using chartixtest::SCnv;
using chartixtest::SColumn;
using chartixtest::SimpleCast;
using tw::mfc::TestDriver;
using tw::testing::SandboxDir;
using F = CChartixFilePropPage;

namespace {

namespace fs = std::filesystem;

// The tests hand this to both callback parameters of the CChartix constructor, so whatever the
// module calls there has no effect.
void NoLock() {}

// Joins a module and its File Setup page without opening a sheet or window, so the input checks
// can be called directly. The page keeps a pointer to the module. Members are built in order of
// declaration and destroyed in reverse, so `chartix` must stay declared above `page`: it then
// exists before the page gets its address and outlives it.
struct Page {
  Page() : page(&chartix) { chartix.Setup().m_InputDir = SandboxDir().string(); }
  // Takes the names by value, so the caller's list stays as it was whatever the check does to its
  // own. The return value is the number of files accepted: 3 for three matching casts, 1 when only
  // the first is kept, 0 when the list is refused.
  int Check(std::vector<std::string> names) { return page.CheckInputFiles(SandboxDir().string(), names); }
  CChartixPsu& Setup() { return chartix.Setup(); }
  // Needs a successful Check first, because front() of an empty set is undefined. The reference
  // belongs to the current set of readers; the next accepted list replaces that set, so take what
  // is needed from it before calling Check again.
  const CCnvFileManager& First() { return *chartix.GetFileReaders()->front(); }
  int Id(int axis) { return Setup().m_Axis[axis].m_CalcID; }
  CChartix chartix{NoLock, NoLock};
  CChartixFilePropPage page;
};

// Builds a cast with the given columns whose value in scan i and column c is 1 + i + c. With three
// columns the first scan is 1, 2, 3 and the second 2, 3, 4, so every column rises steadily and no
// two columns are equal in one scan.
SCnv Cast(std::vector<SColumn> columns, int n = 8) {
  SCnv cnv;
  cnv.columns = std::move(columns);
  for (int i = 0; i < n; ++i) {
    std::vector<double> scan;
    for (std::size_t c = 0; c < cnv.columns.size(); ++c) scan.push_back(1.0 + i + static_cast<double>(c));
    cnv.scans.push_back(scan);
  }
  return cnv;
}

// A cast with a salinity column more than the simple one.
SCnv WithSalinity(int n) {
  // The column and its value in every scan have to be added together, or the scans would hold
  // fewer values than the header names columns.
  SCnv cnv = SimpleCast(n);
  cnv.columns.push_back(chartixtest::kSalinity);
  for (auto& scan : cnv.scans) scan.push_back(35.0);
  return cnv;
}

// Gives `axis` the variable of column `column` of the first reader.
void SetAxisVariable(Page& p, int axis, int column) {
  // `column` must be a valid column of the first reader, as the calc found there is used
  // unchecked. The axis gets a clone, so it does not share the reader's own calc, which goes away
  // when a new list replaces the readers. The duplicate ordinal is stored as well, because with
  // two sensors of one kind the variable alone does not tell which column is meant.
  CAxis& a = p.Setup().m_Axis[axis];
  const CCalc* calc = p.First().GetCalc(column);
  a.SetCalc(calc->Clone());
  a.m_CalcID = calc->GetCalcID();
  a.m_DupCnt = p.First().GetDuplicateOrdinal(column);
  a.m_IncludeAxis = 1;
}

}  // namespace

TEST(ChartixPlotVariables, TheFirstAxisTakesPressureElseElapsedTimeElseTheScanCount) {
  TestDriver driver;
  // Anything the driver meets without a prepared answer becomes a test failure, so the tests that
  // set this also prove that no further message box came up.
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  using chartixtest::kTemperature;
  SCnv minutes = Cast({kTemperature, chartixtest::kFlag});
  minutes.interval = "decibars: 1";  // no elapsed time is added
  // Each cast lacks what decided the one before it. The first has pressure; the second has none,
  // but its scan interval allows elapsed time (84); the third has its interval in decibars, so
  // only the scan count (72) is left.
  struct {
    const char* name;
    SCnv cast;
    int axis0;
  } cases[] = {
      {"pressure.cnv", SimpleCast(8), chartixtest::kPressure.calcID},
      {"elapsed.cnv", Cast({kTemperature, chartixtest::kFlag}), 84},
      {"scans.cnv", minutes, 72},
  };
  for (auto& c : cases) {
    c.cast.Write(c.name);
    // A new page for each case, since variables chosen for the previous file would otherwise still
    // be on the axes and could be kept.
    Page p;
    ASSERT_EQ(p.Check({c.name}), 1) << c.name;
    EXPECT_EQ(p.Id(0), c.axis0) << c.name;
    // The other four axes all fall back to temperature, even for the simple cast, which has
    // conductivity as well.
    for (int a = 1; a < 5; ++a) EXPECT_EQ(p.Id(a), kTemperature.calcID) << c.name << " axis " << a;
    // Elapsed time is a time variable; a file with only a scan count has none.
    EXPECT_EQ(p.page.m_bTimeFlag, c.axis0 == 84 || c.axis0 == 64 ? 1 : 0) << c.name;
  }
}

TEST(ChartixPlotVariables, AnAxisWhoseVariableTheNewFileLacksSwitchesItAndTheLaterAxesOff) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  using namespace chartixtest;
  // This file has two temperature and two conductivity columns, while one.cnv has one of each. The
  // second sensors are therefore what the new file lacks.
  Cast({kPressure, kTemperature, kConductivity, kTemperature2, kConductivity2, kFlag}).Write("pairs.cnv");
  SimpleCast(8).Write("one.cnv");
  Page p;
  ASSERT_EQ(p.Check({"pairs.cnv"}), 1);
  // Used only until the next Check, which replaces the readers. The third argument of FindColumn
  // is 0 for the first sensor of a pair and 1 for the second. Axis 2 gets the first conductivity,
  // axis 3 the second conductivity and axis 4 the second temperature.
  const CCnvFileManager& pairs = p.First();
  SetAxisVariable(p, 2, pairs.FindColumn(kConductivity.calcID, kConductivity.unitID, 0, 0, 0));
  SetAxisVariable(p, 3, pairs.FindColumn(kConductivity2.calcID, kConductivity2.unitID, 1, 0, 0));
  SetAxisVariable(p, 4, pairs.FindColumn(kTemperature2.calcID, kTemperature2.unitID, 1, 0, 0));

  ASSERT_EQ(p.Check({"one.cnv"}), 1);
  EXPECT_EQ(p.Id(0), kPressure.calcID);
  EXPECT_EQ(p.Id(1), kTemperature.calcID);
  EXPECT_EQ(p.Id(2), kConductivity.calcID) << "its variable is in the new file";
  // Axis 2 comes before the first axis whose variable is missing, so it stays on. Axis 3 is where
  // the search fails, and from there on the axes are switched off.
  EXPECT_EQ(p.Setup().m_Axis[2].m_IncludeAxis, 1);
  // An axis that is switched off also loses its duplicate ordinal. Axes 3 and 4 both had 1 from
  // the second sensors, and a leftover 1 would point to a second column that one.cnv does not
  // have.
  for (int a : {3, 4}) {
    EXPECT_EQ(p.Setup().m_Axis[a].m_IncludeAxis, 0) << a;
    EXPECT_EQ(p.Setup().m_Axis[a].m_DupCnt, 0) << a;
    EXPECT_EQ(p.Setup().m_Axis[a].m_Derived, 0) << a;
  }
}

TEST(ChartixInputChecks, TwelveDifferingFilesNameTenAndSayThereAreOthers) {
  TestDriver driver;
  SimpleCast(6).Write("a.cnv");
  const SCnv wider = WithSalinity(6);
  std::vector<std::string> names{"a.cnv"};
  // Twelve names are two more than the message lists, so b11 and b12 have to be covered by its
  // closing words. Two digits keep the names equally long and in order.
  for (int i = 1; i <= 12; ++i) {
    names.push_back(tw::os::CrtFormat("b%02d.cnv", i));
    wider.Write(names.back());
  }
  Page p;
  std::string asked;
  // The answer is a function so that the text of the box can be kept for the comparison below. It
  // must be in place before Check, which does not return until the box is answered.
  driver.AnswerBox("Chartix: Different Data Variables", "", [&](const std::string&, const std::string& text, UINT) {
    asked = text;
    return IDYES;
  });
  // Thirteen files go in and only a.cnv, the reference, comes out after the edited list is
  // accepted.
  EXPECT_EQ(p.Check(names), 1);
  // The first name stands alone and each later one brings its separator along, which gives
  // "b01.cnv,", a new line, "b02.cnv," and so on up to b10.cnv without a separator at the end.
  std::string listed = "b01.cnv";
  for (int i = 2; i <= 10; ++i) listed += tw::os::CrtFormat(",\nb%02d.cnv", i);
  EXPECT_NE(asked.find("as the first input file, a.cnv, and will not be included on the list:\n\n" + listed +
                       ",\nand other files not shown\n\nDo you want to accept the edited list?"),
            std::string::npos)
      << asked;
  EXPECT_EQ(asked.find("b11.cnv"), std::string::npos);
}

TEST(ChartixInputChecks, TheRangesOfAColumnAreTakenOverEveryLoadedFile) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  // Writes a cast whose header gives other limits for column 0 than its scans do. Only the span
  // line of that column is replaced; the scans are the same six in every file, so differing
  // results can come only from the headers.
  auto write = [](const char* name, double low, double high) {
    const SCnv cast = SimpleCast(6);
    std::vector<std::string> header = cast.HeaderLines();
    for (auto& line : header)
      if (line.rfind("# span 0 =", 0) == 0)
        line = "# span 0 =" + chartixtest::Field(chartixtest::kPressure, low) + "," +
               chartixtest::Field(chartixtest::kPressure, high);
    cast.Write(name, header);
  };
  // The lowest minimum (5) is in the second file and the highest maximum (50) in the third. A
  // result taken from the first file alone would be 10 and 20, and one taken from the last alone
  // would be 12 and 50.
  write("a.cnv", 10, 20);
  write("b.cnv", 5, 15);
  write("c.cnv", 12, 50);
  Page p;
  ASSERT_EQ(p.Check({"a.cnv", "b.cnv", "c.cnv"}), 3);
  EXPECT_EQ(p.page.GetLowestSpanMinimum(0), 5);
  EXPECT_EQ(p.page.GetHighestSpanMaximum(0), 50);
  EXPECT_EQ(p.page.GetLowestMinimum(0), 5) << "the header's ranges while no scans were read";
  EXPECT_EQ(p.page.GetHighestMaximum(0), 50);
}

TEST(ChartixInputChecks, ANewListReplacesTheReadersWhileTheirHoldersKeepTheOldOnes) {
  TestDriver driver;
  // The scan counts differ, 6 and 9, so that a count tells which file a reader belongs to.
  SimpleCast(6).Write("a.cnv");
  SimpleCast(9).Write("b.cnv");
  tw::testing::WriteFile(SandboxDir() / "bad.cnv", "* not a converted file\r\n");
  Page p;
  ASSERT_EQ(p.Check({"a.cnv"}), 1);
  // This copies the handle to the set, not the readers. The next Check gives the module a new set
  // instead of changing this one, which is why `drawn` still reports 6 scans afterwards while the
  // page reports 9.
  const CnvReaders drawn = p.chartix.GetFileReaders();  // as a plot window holds them
  ASSERT_EQ(p.Check({"b.cnv"}), 1);
  EXPECT_EQ((*drawn)[0]->GetScanCount(), 6) << "the old reader lives on with its holder";
  // Page and module must point to the same reader object, not merely to equal ones; otherwise one
  // of them could go on using a file that the other has dropped.
  EXPECT_EQ(p.page.GetFileReader(0), p.chartix.GetFileReaders()->front().get());
  EXPECT_EQ(p.page.GetFileReader(0)->GetScanCount(), 9);
  EXPECT_EQ(p.page.GetMaxScanCount(), 0) << "no scans are read before a run";

  // Loading that stops at a file whose header cannot be read leaves page and module on one set.
  driver.AnswerBox("", "", IDOK);
  // Loads directly, without going through CheckInputFiles. The result 0 reports the failure, yet
  // one reader remains, and it is the same object for page and module. An index past the last
  // reader gives null.
  EXPECT_EQ(p.page.LoadInputFiles(SandboxDir().string(), {"a.cnv", "bad.cnv", "b.cnv"}), 0);
  ASSERT_EQ(p.chartix.GetFileReaderCount(), 1);
  EXPECT_EQ(p.page.GetFileReader(0), p.chartix.GetFileReaders()->front().get());
  EXPECT_EQ(p.page.GetFileReader(1), nullptr);
}

TEST(ChartixInputChecks, AFirstFileThatCannotBeOpenedLeavesTheSecondToBeNamedAsTheReference) {
  TestDriver driver;
  // Only b.cnv and c.cnv are written, so a.cnv, the first name on the list, does not exist.
  SimpleCast(6).Write("b.cnv");
  WithSalinity(6).Write("c.cnv");
  Page p;
  driver.AnswerBox("Input File Error", (SandboxDir() / "a.cnv").string() + " could not be opened.", IDOK);
  std::string asked;
  driver.AnswerBox("Chartix: Different Data Variables", "", [&](const std::string&, const std::string& text, UINT) {
    asked = text;
    return IDYES;
  });
  // Of three names one cannot be opened and one differs, which leaves b.cnv. The message has to
  // call b.cnv the first input file, because the comparison was made against it and not against
  // the name that headed the list.
  EXPECT_EQ(p.Check({"a.cnv", "b.cnv", "c.cnv"}), 1);
  EXPECT_NE(asked.find("as the first input file, b.cnv, and will not be included on the list:\n\nc.cnv"),
            std::string::npos)
      << asked;
}

TEST(ChartixInputChecks, ARefusedListKeepsTheReadersOfTheListThatStays) {
  TestDriver driver;
  SimpleCast(6).Write("a.cnv");
  SimpleCast(6).Write("b.cnv");
  // A header the framework's check passes but the reader refuses: no spans.
  SCnv noSpans = SimpleCast(6);
  // Leaves out every span line and keeps the rest of the header, so the file looks like a
  // converted file until the reader wants the ranges of its columns.
  std::vector<std::string> header;
  for (const auto& line : noSpans.HeaderLines())
    if (line.rfind("# span", 0) != 0) header.push_back(line);
  noSpans.Write("empty.cnv", header);
  Page p;
  ASSERT_EQ(p.Check({"a.cnv"}), 1);
  const CnvReaders before = p.chartix.GetFileReaders();
  driver.AnswerBox("", "", IDOK);
  EXPECT_EQ(p.Check({"b.cnv", "empty.cnv"}), 0);
  // Compares the handles, so it holds only if the module still has the very same set. Readers
  // loaded again from a.cnv would have the same content but fail here. The good b.cnv in the
  // refused list must not get in either.
  EXPECT_EQ(p.chartix.GetFileReaders(), before) << "the list stays, and its readers";

  // A TS plot type refuses files without salinity; with no previous files no reader is left.
  Page ts;
  // The plot type has to be set before the check, because it decides which variables the files
  // must have.
  ts.Setup().m_PlotType.SetValue(4);
  Cast({chartixtest::kPressure, chartixtest::kTemperature}).Write("t.cnv");
  driver.AnswerBox("Cannot Select Input Files", "", IDOK);
  EXPECT_EQ(ts.Check({"t.cnv"}), 0);
  EXPECT_EQ(ts.chartix.GetFileReaderCount(), 0);
}

namespace {

// Chartix's sheet over one or two casts, its setup from a file.
struct Sheet {
  // Writes a cast of 20 scans for every name and enters the names in the setup with plot type 0.
  // Input and output folder are both the sandbox, so each test finds its output beside its input.
  // The setup lives only in memory until Save is called.
  explicit Sheet(std::vector<std::string> files = {"cast.cnv"}) {
    for (const auto& name : files) SimpleCast(20).Write(name);
    CChartixPsu& s = chartix.Setup();
    s.m_PlotType.SetValue(0);
    s.m_InputDir = SandboxDir().string();
    s.m_InputFileArray = files;
    s.m_OutputDir = SandboxDir().string();
  }
  // Writes the setup to plot.psa and names that file as the one the interface starts from. Call it
  // after the last change to the setup and before Run, as later changes are not in the file. The
  // ASSERT macros need a function without a return value, and a failure leaves only this function.
  void Save() {
    const std::string path = (SandboxDir() / "plot.psa").string();
    ASSERT_EQ(chartix.WritePsaFileXML(path), 1);
    ASSERT_EQ(chartix.GetInterface()->SetProgramSetupFile(path.c_str(), 1), 1);
  }
  // File Setup is the sheet's first page, so index 0 is right for every plot type. The sheet must
  // be open, because the page is found through its window.
  static CChartixFilePropPage& Page(HWND sheet) {
    return *dynamic_cast<CChartixFilePropPage*>(chartixtest::SheetOf(sheet)->GetPage(0));
  }
  static HWND FilePage(HWND sheet) { return Page(sheet).m_hWnd; }
  // The rectangle is in screen coordinates. Two of them can be compared only as long as the sheet
  // has not been moved in between.
  static CRect Rect(HWND page, int id) {
    CRect r;
    ::GetWindowRect(TestDriver::Control(page, id), &r);
    return r;
  }
  CChartix chartix{NoLock, NoLock};
};

}  // namespace

TEST(ChartixFileSetup, OutputTypesShowTheirSizesAndAChangeOfUnitsConvertsThem) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  Sheet m;
  // A reference to the module's own setup. The same object serves to prepare the file before Save
  // and, while the sheet is open, to see what the page has stored.
  CChartixPsu& s = m.chartix.Setup();
  s.m_OutputType.SetValue(kOutputPrinter);
  s.m_PrintSetup.m_PrintFullPage = 0;
  s.m_PrintSetup.m_OutputUnits.SetValue(1);  // inches
  s.m_PrintSetup.m_OutputWidth = 8;
  s.m_PrintSetup.m_OutputHeight = 6.000001;  // shown as "6"
  s.m_PrintOptionsView.m_OutputWidth = 8;
  s.m_JpegSetup.m_OutputWidth = 640;
  s.m_JpegSetup.m_OutputHeight = 480;
  m.Save();
  // This only registers the function. It runs when Run opens the sheet, so it must be registered
  // first, and it has to end by closing the sheet or Run would not return.
  driver.OnDialog("Chartix", [&](HWND sheet) {
    HWND page = Sheet::FilePage(sheet);
    EXPECT_EQ(TestDriver::Items(page, F::IDC_OUTPUT_TYPE),
              (std::vector<std::string>{"Printer", "Metafile", "Jpeg", "Bitmap"}));
    EXPECT_EQ(TestDriver::Items(page, F::IDC_ORIENTATION),
              (std::vector<std::string>{"Driver Default", "Landscape", "Portrait"}));
    EXPECT_EQ(TestDriver::Items(page, F::IDC_UNITS), (std::vector<std::string>{"Millimeters", "Inches", "Points"}));
    EXPECT_EQ(TestDriver::Selection(page, F::IDC_UNITS), 1);
    EXPECT_EQ(TestDriver::Text(page, F::IDC_WIDTH), "8");
    // Leaving the page with the sizes as shown keeps every digit of them.
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    // Leaving the page takes over its fields, and the height field reads "6". The setup must still
    // hold 6.000001, so a size whose text was not changed may not be read back from the shown
    // text.
    ASSERT_TRUE(driver.SelectTab(sheet, 0));
    EXPECT_EQ(s.m_PrintSetup.m_OutputHeight, 6.000001);
    EXPECT_EQ(TestDriver::Text(page, F::IDC_OUTPUT_FILE), "") << "a printer writes no file";

    // From inches to millimeters the sizes are multiplied by 25.4: 8 becomes 203.2, and 6.000001
    // becomes 152.4000254, shown as 152.4. The stored height is compared in full, since converting
    // the shown "6" would give exactly 152.4.
    ASSERT_TRUE(driver.SelectCombo(page, F::IDC_UNITS, 0));
    EXPECT_EQ(TestDriver::Text(page, F::IDC_WIDTH), "203.2");
    EXPECT_EQ(TestDriver::Text(page, F::IDC_HEIGHT), "152.4");
    EXPECT_DOUBLE_EQ(s.m_PrintSetup.m_OutputHeight, 6.000001 * 25.4);
    EXPECT_DOUBLE_EQ(s.m_PrintSetup.m_OutputWidth, 203.2);
    EXPECT_EQ(s.m_PrintSetup.m_OutputUnits.GetValue(), 0);
    EXPECT_DOUBLE_EQ(s.m_PrintOptionsView.m_OutputWidth, 203.2) << "the plot window's print size goes along";

    // A full page leaves nothing to measure, so sizes and units are disabled, while the
    // orientation can still be chosen.
    ASSERT_TRUE(driver.Check(page, F::IDC_FULL_PAGE, BST_CHECKED));
    EXPECT_EQ(s.m_PrintSetup.m_PrintFullPage, 1);
    EXPECT_FALSE(TestDriver::IsEnabled(page, F::IDC_WIDTH));
    EXPECT_FALSE(TestDriver::IsEnabled(page, F::IDC_UNITS));
    ASSERT_TRUE(driver.SelectCombo(page, F::IDC_ORIENTATION, 2));
    EXPECT_EQ(s.m_PrintSetup.m_Orientation.GetValue(), 2);

    // Every text fits and no control covers another, in either state of the units.
    for (const std::string& fault : tw::screen::FindLayoutFaults(sheet)) ADD_FAILURE() << fault;
    // Kept from the printer's layout, to be compared with the wider label of the pixel types and
    // again after the return to the printer.
    const CRect units = Sheet::Rect(page, F::IDC_UNITS_LABEL);
    ASSERT_TRUE(driver.SelectCombo(page, F::IDC_OUTPUT_TYPE, 2));
    for (const std::string& fault : tw::screen::FindLayoutFaults(sheet)) ADD_FAILURE() << "pixels: " << fault;
    EXPECT_EQ(s.m_OutputType.GetValue(), kOutputJpeg);
    EXPECT_FALSE(TestDriver::IsVisible(page, F::IDC_UNITS));
    EXPECT_EQ(TestDriver::Text(page, F::IDC_UNITS_LABEL), "Units are in pixels");
    // The label takes over room from the hidden units list. The multiplication comes before the
    // whole-number division: a label 51 wide becomes 255 / 2 = 127, whereas 51 * (5 / 2) would
    // give 102.
    EXPECT_EQ(Sheet::Rect(page, F::IDC_UNITS_LABEL).Width(), units.Width() * 5 / 2);
    EXPECT_FALSE(TestDriver::IsEnabled(page, F::IDC_ORIENTATION));
    EXPECT_FALSE(TestDriver::IsEnabled(page, F::IDC_FULL_PAGE));
    EXPECT_TRUE(TestDriver::IsEnabled(page, F::IDC_WIDTH));
    // Each output type has sizes of its own, so the field changes to the 640 of the Jpeg setup and
    // the printer's 203.2 is kept for the return below.
    EXPECT_EQ(TestDriver::Text(page, F::IDC_WIDTH), "640");
    EXPECT_EQ(TestDriver::Text(page, F::IDC_OUTPUT_FILE), "cast.jpg");

    // An image smaller than 32 pixels is refused and holds the start back.
    driver.onUnexpected = nullptr;
    EXPECT_TRUE(driver.SetText(page, F::IDC_WIDTH, "20"));
    driver.AnswerBox("", "", IDOK);
    // The page refuses to be left with an invalid field, so the tab does not change and the flag
    // records it. The start request below runs into the same limit: the command is carried out,
    // but no run begins.
    EXPECT_FALSE(driver.SelectTab(sheet, 1));
    EXPECT_EQ(Sheet::Page(sheet).m_bControlsValid, 0);
    driver.AnswerBox("", "Field must be between 32 and 2000.", IDOK);
    EXPECT_TRUE(driver.ChooseCommand(sheet, ID_SD_START));
    EXPECT_FALSE(m.chartix.IsProcessing());
    EXPECT_EQ(TestDriver::Text(page, F::IDC_STATUS), "Not processing");
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    // 320 lies between 32 and 2000, so the page may be left again, and only by leaving it does the
    // width reach the Jpeg setup.
    EXPECT_TRUE(driver.SetText(page, F::IDC_WIDTH, "320"));
    EXPECT_TRUE(driver.SelectTab(sheet, 1));
    EXPECT_EQ(s.m_JpegSetup.m_OutputWidth, 320);
    EXPECT_TRUE(driver.SelectTab(sheet, 0));

    // Going back to the printer must undo everything the pixel layout changed: the label's text
    // and exact place, the units list and the printer's own width.
    ASSERT_TRUE(driver.SelectCombo(page, F::IDC_OUTPUT_TYPE, 0));
    EXPECT_EQ(TestDriver::Text(page, F::IDC_UNITS_LABEL), "Units");
    EXPECT_EQ(Sheet::Rect(page, F::IDC_UNITS_LABEL), units);
    EXPECT_TRUE(TestDriver::IsVisible(page, F::IDC_UNITS));
    EXPECT_EQ(TestDriver::Text(page, F::IDC_WIDTH), "203.2");
    EXPECT_EQ(TestDriver::Text(page, F::IDC_OUTPUT_FILE), "cast");
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  m.chartix.GetInterface()->Run(0, 0, 0);
}

TEST(ChartixFileSetup, TheStatusFollowsTheRunAndAStopNamesTheFileItStoppedAt) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  Sheet m({"a.cnv", "b.cnv"});
  m.Save();
  driver.OnDialog("Chartix", [&](HWND sheet) {
    HWND page = Sheet::FilePage(sheet);
    EXPECT_FALSE(TestDriver::IsVisible(page, F::IDC_OUTPUT_FILE)) << "two input files write two outputs";
    EXPECT_EQ(TestDriver::Text(page, F::IDC_STATUS), "Not processing");
    ::SendMessage(page, WM_STEPDECK_RUN_BEGINS, 2, 0);
    ::SendMessage(page, WM_STEPDECK_FILE_BEGINS, 1, reinterpret_cast<LPARAM>("b.cnv"));
    // The messages of a run are sent by hand, so each state can be checked without timing. The run
    // was announced with 2 files and the file with index 1, counted from zero, which reads as 2/2.
    // A new file also starts the percentage at 0.
    EXPECT_EQ(TestDriver::Text(page, F::IDC_STATUS), "Processing 2/2: b.cnv...");
    EXPECT_EQ(TestDriver::Text(page, F::IDC_PERCENT), "0%");
    ::SendMessage(page, WM_STEPDECK_PROGRESS_POS, 40, 0);
    EXPECT_EQ(TestDriver::Text(page, F::IDC_PERCENT), "40%");
    EXPECT_EQ(TestDriver::Text(sheet, IDC_SD_START_BUTTON), "Stop Process");
    EXPECT_FALSE(TestDriver::IsEnabled(page, F::IDC_OPEN));
    EXPECT_FALSE(TestDriver::IsEnabled(page, F::IDC_OUTPUT_SELECT));
    ::SendMessage(page, WM_STEPDECK_RUN_STOPPED, 1, 0);
    // The stop message carries no file name, so the page must have kept b.cnv from the message
    // that began the file.
    EXPECT_EQ(TestDriver::Text(page, F::IDC_STATUS), "Processing stopped, 2/2: b.cnv");
    EXPECT_EQ(TestDriver::Text(page, F::IDC_PERCENT), "");
    EXPECT_EQ(TestDriver::Text(sheet, IDC_SD_START_BUTTON), "Start Process");
    EXPECT_TRUE(TestDriver::IsEnabled(page, F::IDC_OPEN));

    // A whole run from the File menu, which sends Chartix's start request.
    ASSERT_TRUE(driver.ChooseCommand(sheet, ID_SD_START));
    // The run goes on while messages are handled, so the test has to keep the message loop turning
    // until the plot window exists; plain waiting would hold the run up.
    ASSERT_TRUE(TestDriver::RunLoopUntil([&] { return m.chartix.m_pPlotView != nullptr; }));
    EXPECT_EQ(TestDriver::Text(page, F::IDC_STATUS), "Processing complete");
    EXPECT_NE(m.chartix.m_pPlotView->GetIcon(TRUE), nullptr) << "the sheet's icon";
    EXPECT_EQ(Sheet::Page(sheet).m_bCompleted, 1);
    // A later run that is stopped leaves the window with no run completed.
    ::SendMessage(page, WM_STEPDECK_RUN_BEGINS, 2, 0);
    EXPECT_EQ(Sheet::Page(sheet).m_bCompleted, 0);
    ::SendMessage(page, WM_STEPDECK_RUN_STOPPED, 0, 0);
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  // The result follows the last run, not the best one: a run was completed, but the one begun
  // after it was stopped, so Run returns 0.
  EXPECT_EQ(m.chartix.GetInterface()->Run(0, 0, 0), 0);
}

TEST(ChartixFileSetup, ATypedOutputFolderThatExistsIsTakenAndAMissingOneRefused) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  Sheet m;
  m.Save();
  fs::create_directories(SandboxDir() / "plots");
  driver.OnDialog("Chartix", [&](HWND sheet) {
    HWND page = Sheet::FilePage(sheet);
    const std::string plots = (SandboxDir() / "plots").string();
    EXPECT_TRUE(driver.SetText(page, F::IDC_OUTPUT_DIR, plots, F::IDC_NAME_APPEND));
    EXPECT_EQ(m.chartix.Setup().m_OutputDir, plots);
    const std::string missing = (SandboxDir() / "missing").string();
    // The answer must be ready before the text is entered, because the box comes up while SetText
    // is still at work.
    driver.AnswerBox("Cannot Select Output Directory", "Directory " + missing + " cannot be found.", IDOK);
    EXPECT_TRUE(driver.SetText(page, F::IDC_OUTPUT_DIR, missing, F::IDC_NAME_APPEND));
    // A refused folder changes neither side: the setup keeps the last good folder, and the field
    // is set back to it so that both agree.
    EXPECT_EQ(m.chartix.Setup().m_OutputDir, plots);
    EXPECT_EQ(TestDriver::Text(page, F::IDC_OUTPUT_DIR), plots);
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  m.chartix.GetInterface()->Run(0, 0, 0);
}

TEST(ChartixFileSetup, TheDefaultDataSetupChoosesTheAxesVariablesAgain) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  Sheet m;
  m.chartix.Setup().m_PlotType.SetValue(2);
  m.Save();
  driver.OnDialog("Chartix", [&](HWND sheet) {
    CChartixPsu& s = m.chartix.Setup();
    // An axis page shown, taken out of the sheet by the TS layout and added again
    // has no controls until it is shown again: the refresh passes it by.
    ASSERT_TRUE(driver.SelectTab(sheet, 6));
    ASSERT_TRUE(driver.SelectTab(sheet, 0));
    // The first call puts the sheet into the TS layout, the second brings the ordinary axis pages
    // back. The page shown before is then in the sheet again, but without a window.
    Sheet::Page(sheet).RebuildAxisPages(true, false);
    Sheet::Page(sheet).RebuildAxisPages(false, false);
    ASSERT_TRUE(driver.ChooseCommand(sheet, ID_SD_DEFAULT_DATA));
    // Compared with a newly made setup and not with a number, so the test still holds if the
    // default plot type changes. The input file stays selected, which is why pressure and
    // temperature can be chosen from it again.
    EXPECT_EQ(s.m_PlotType.GetValue(), CChartixPsu().m_PlotType.GetValue());
    EXPECT_EQ(s.m_Axis[0].m_CalcID, chartixtest::kPressure.calcID);
    EXPECT_EQ(s.m_Axis[1].m_CalcID, chartixtest::kTemperature.calcID);
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  m.chartix.GetInterface()->Run(0, 0, 0);
}

TEST(ChartixFileSetup, ADefaultDataSetupWhoseFirstInputFileIsGoneClearsTheInputFiles) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  Sheet m;
  m.Save();
  driver.OnDialog("Chartix", [&](HWND sheet) {
    HWND page = Sheet::FilePage(sheet);
    // The last tab is there because an input file is selected. Checking it now gives the later
    // list of tabs its meaning, where it must be gone.
    ASSERT_EQ(chartixtest::TabTexts(sheet).back(), "Header View");
    const std::string path = (SandboxDir() / "cast.cnv").string();
    // Deleted while the sheet is open, so the page still lists a file that the default setup can
    // no longer read its variables from.
    fs::remove(path);
    driver.AnswerBox("Input File Is Missing", path + " was not found.\n\nInput file selections will be cleared.", IDOK);
    ASSERT_TRUE(driver.ChooseCommand(sheet, ID_SD_DEFAULT_DATA));
    EXPECT_TRUE(m.chartix.Setup().m_InputFileArray.empty());
    EXPECT_TRUE(TestDriver::Items(page, F::IDC_INPUT_LIST).empty());
    EXPECT_EQ(chartixtest::TabTexts(sheet),
              (std::vector<std::string>{"File Setup", "Plot Setup", "Y Axis", "X Axis 1", "X Axis 2", "X Axis 3",
                                        "X Axis 4"}))
        << "the default plot type's axis pages, without the Header View page";
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  m.chartix.GetInterface()->Run(0, 0, 0);
}

TEST(ChartixFileSetup, ChartixKeepsItsOptionAndWindowPlacesInTheIniFile) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  // The keys are written before the module is made, so the values are there whenever it reads
  // them. A legend position of -12 also shows that negative numbers survive.
  const std::string ini = CStepdeckSettings::FindIniPath();
  WritePrivateProfileString("Chartix", "legend X", "-12", ini.c_str());
  WritePrivateProfileString("Chartix", "bottom", "480", ini.c_str());
  Sheet m;
  m.Save();
  driver.OnDialog("Chartix", [&](HWND sheet) {
    EXPECT_EQ(m.chartix.m_nLegendX, -12);
    EXPECT_EQ(m.chartix.m_PlotRect.bottom, 480);
    ASSERT_TRUE(driver.ChooseCommand(sheet, ID_CX_SORT_INPUT));
    // Changed directly in the module, so that finding 77 in the file proves it was written on
    // closing and did not merely stay there as the legend position might have.
    m.chartix.m_nCursorY = 77;
    EXPECT_TRUE(driver.Click(sheet, IDOK));
  });
  m.chartix.GetInterface()->Run(0, 0, 0);
  // Reads the file only after Run has returned, when the sheet is closed and the keys have been
  // stored.
  auto read = [&](const char* key) {
    char value[512] = {};
    GetPrivateProfileString("Chartix", key, "", value, sizeof value, ini.c_str());
    return std::string(value);
  };
  EXPECT_EQ(read("sort input files"), "no");
  EXPECT_EQ(read("legend X"), "-12");
  EXPECT_EQ(read("cursor position Y"), "77");
  EXPECT_EQ(read("bottom"), "480");
  EXPECT_EQ(read("program setup path"), (SandboxDir() / "plot.psa").string());
}

TEST(ChartixFileSetup, AnAutoStartThatAskedWhichFilesToSkipStaysOpenAfterTheRun) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  Sheet m({"a.cnv", "b.cnv"});
  CChartixPsu& s = m.chartix.Setup();
  s.m_LastProcessed = 1;
  s.m_OutputType.SetValue(kOutputJpeg);
  m.Save();
  driver.AnswerBox("First File Has Already Been Processed", "Do you want to skip this file?", IDNO);
  // Starts as false and is checked after Run, so the test also fails if the function for the sheet
  // is never reached.
  bool stayed = false;
  driver.OnDialog("Chartix", [&](HWND sheet) {
    CChartixFilePropPage& page = Sheet::Page(sheet);
    // Completion alone is not enough: the run must also have ended, since only then would an
    // automatic start close the sheet.
    ASSERT_TRUE(TestDriver::RunLoopUntil([&] { return page.m_bCompleted != 0 && page.m_bRunning == 0; }));
    // Lets messages still in the queue take effect. A close request waiting there would otherwise
    // go unseen, and a sheet about to vanish would count as having stayed.
    TestDriver::PumpPending();
    stayed = ::IsWindow(sheet) && ::IsWindowVisible(sheet);
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  }, true);
  // The first argument asks for the automatic start. The result is 1 because the run was
  // completed, although the sheet was then closed with Cancel.
  EXPECT_EQ(m.chartix.GetInterface()->Run(1, 0, 0), 1);
  EXPECT_TRUE(stayed);
}

TEST(ChartixFileSetup, AFirstStartWritesADefaultSetupFileAndSaysSoUnderChartixsCaption) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  // Made without the Sheet helper, so no setup file has been written or named before the start.
  CChartix chartix(NoLock, NoLock);
  driver.AnswerBox("Default program setup file", "A default program setup file has been created:\n\n*", IDOK);
  driver.OnDialog("Chartix", [&](HWND sheet) {
    EXPECT_TRUE(fs::exists(chartix.m_strSetupFilePath)) << chartix.m_strSetupFilePath;
    EXPECT_EQ(TestDriver::Text(Sheet::FilePage(sheet), F::IDC_SETUP_PATH), chartix.m_strSetupFilePath);
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  chartix.GetInterface()->Run(0, 0, 0);
}

TEST(ChartixFileSetup, TheSheetsDefaultFileSetupAndRecentFileReachThePage) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  Sheet m;
  CChartixPsu& s = m.chartix.Setup();
  s.m_NameAppend = "_o";
  // Two setup files are made from one setup: other.psa with "_o" and then plot.psa with "_x" and
  // Jpeg output. The sheet starts from the second, so each later "_o" can come only from opening
  // the first.
  const std::string other = (SandboxDir() / "other.psa").string();
  ASSERT_EQ(m.chartix.WritePsaFileXML(other), 1);
  s.m_NameAppend = "_x";
  s.m_OutputType.SetValue(kOutputJpeg);
  m.Save();
  driver.OnDialog("Chartix", [&](HWND sheet) {
    HWND page = Sheet::FilePage(sheet);
    EXPECT_FALSE(TestDriver::IsVisible(page, F::IDC_UNITS));
    ASSERT_TRUE(driver.ChooseCommand(sheet, ID_SD_DEFAULT_FILE));
    EXPECT_EQ(s.m_OutputType.GetValue(), kOutputPrinter);
    EXPECT_EQ(s.m_NameAppend, "");
    EXPECT_EQ(TestDriver::Text(page, F::IDC_NAME_APPEND), "");
    // The list's position can be compared with the type's value because the list holds the types
    // in the order of their values, the printer first.
    EXPECT_EQ(TestDriver::Selection(page, F::IDC_OUTPUT_TYPE), kOutputPrinter);
    EXPECT_TRUE(TestDriver::IsVisible(page, F::IDC_UNITS));

    // Puts the file at the head of the recent files, which is what the command below opens. The
    // defaults just applied differ from plot.psa, so the sheet first asks about the changed setup,
    // and the answer No lets the opening go on without it.
    dynamic_cast<CStepdeckPropSheet*>(chartixtest::SheetOf(sheet))->AddRecentFile(other);
    driver.AnswerBox("Program Setup Has Changed", "", IDNO);
    ASSERT_TRUE(driver.ChooseCommand(sheet, ID_SD_RECENT_FIRST));
    EXPECT_EQ(m.chartix.m_strSetupFilePath, other);
    EXPECT_EQ(TestDriver::Text(page, F::IDC_NAME_APPEND), "_o");
    EXPECT_EQ(TestDriver::Text(page, F::IDC_SETUP_PATH), other);
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(m.chartix.GetInterface()->Run(0, 0, 0), 0) << "no run, nothing completed";
}

TEST(ChartixFileSetup, ASetupFileOfAnotherPlotTypeBringsTheAxisPagesOfItsType) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  Sheet m;
  CChartixPsu& s = m.chartix.Setup();
  s.m_PlotType.SetValue(2);
  const std::string shared = (SandboxDir() / "shared-y.psa").string();
  // Written while the plot type is 2; the type is then set back to 0 for the file the sheet starts
  // from. The third tab shows the difference: "X Axis" for type 0 and "Y Axis" for type 2.
  ASSERT_EQ(m.chartix.WritePsaFileXML(shared), 1);
  s.m_PlotType.SetValue(0);
  m.Save();
  driver.OnDialog("Chartix", [&](HWND sheet) {
    EXPECT_EQ(chartixtest::TabTexts(sheet)[2], "X Axis");
    dynamic_cast<CStepdeckPropSheet*>(chartixtest::SheetOf(sheet))->AddRecentFile(shared);
    ASSERT_TRUE(driver.ChooseCommand(sheet, ID_SD_RECENT_FIRST));
    const std::vector<std::string> tabs = chartixtest::TabTexts(sheet);
    // Stops here if the pages are too few, because the checks below read up to index 6.
    ASSERT_GE(tabs.size(), 7u);
    EXPECT_EQ(tabs[2], "Y Axis");
    EXPECT_EQ(tabs[3], "X Axis 1");
    EXPECT_EQ(tabs[6], "X Axis 4");
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(m.chartix.GetInterface()->Run(0, 0, 0), 0);
}

TEST(ChartixFileSetup, AStartWithoutItsOutputFolderSaysSoAndOpensTheFolderChoice) {
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  Sheet m;
  const std::string missing = (SandboxDir() / "gone").string();
  m.chartix.Setup().m_OutputDir = missing;
  m.Save();
  fs::create_directories(SandboxDir() / "plots");
  driver.OnDialog("Chartix", [&](HWND sheet) {
    // Both answers have to be in place before the start command, as the message and the folder
    // dialog come up one after the other while it is being handled.
    driver.AnswerBox("Output Directory Not Found", missing + " cannot be found.", IDOK);
    driver.AnswerFolderDialog((SandboxDir() / "plots").string());
    ASSERT_TRUE(driver.ChooseCommand(sheet, ID_SD_START));
    // The new folder is stored and shown, but the start that failed is not taken up again; the
    // user has to start once more.
    EXPECT_FALSE(m.chartix.IsProcessing());
    EXPECT_EQ(driver.FolderRequests().size(), 1u);
    EXPECT_EQ(m.chartix.Setup().m_OutputDir, (SandboxDir() / "plots").string());
    EXPECT_EQ(TestDriver::Text(Sheet::FilePage(sheet), F::IDC_OUTPUT_DIR), (SandboxDir() / "plots").string());
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  m.chartix.GetInterface()->Run(0, 0, 0);
}

TEST(ChartixFileSetup, AnUnattendedRunWhoseImageSizeIsRefusedEndsNonZeroWithoutWaiting) {
  // The program below runs as a process of its own and cannot use what this test has set up in
  // memory, so the module is registered beforehand. For the same reason the driver cannot answer
  // for it, and only the exit code, the error text and the files show what happened.
  ASSERT_EQ(tw::com::RegisterModule(Stepdeck::ModuleLibraryPath(tw::testing::BinPath("").string(), 13)), S_OK);
  SimpleCast(10).Write("cast.cnv");
  CChartix setup(NoLock, NoLock);
  CChartixPsu& s = setup.Setup();
  s.m_OutputDir = SandboxDir().string();
  s.m_OutputType.SetValue(kOutputJpeg);
  // Set in the setup directly, so the value gets into the file without passing the page's check,
  // and the run itself has to refuse it.
  s.m_JpegSetup.m_OutputWidth = 3000;  // a hand-edited setup file: beyond the page's 2000 pixels
  ASSERT_EQ(setup.WritePsaFileXML((SandboxDir() / "plot.psa").string()), 1);
  const auto run = tw::testsupport::RunProgram(tw::testing::BinPath("ChartixCmd"),
                                               {"/P" + (SandboxDir() / "plot.psa").string(),
                                                "/I" + (SandboxDir() / "cast.cnv").string(), "/S"});
  EXPECT_NE(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("between 32 and 2000"), std::string::npos) << run.err;
  // The refusal has to come before any output is written, so no picture may be left behind.
  EXPECT_FALSE(fs::exists(SandboxDir() / "cast.jpg"));
}
