// The window filter module: its setup files, its run as a batch line runs
// it, its pages, filter grid and parameter dialogs driven through the
// headless renderer.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/grid/UGCtrl.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/MessageBox.h"
#include "processing/algorithms/frame/CnvPass.h"
#include "processing/framework/FilePropPage.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/modules/kernelsmooth/FilterDialogs.h"
#include "processing/modules/kernelsmooth/Kernelsmooth.h"
#include "processing/modules/kernelsmooth/KernelsmoothPages.h"
#include "processing/modules/testsupport/ModuleTests.h"

namespace {

namespace fs = std::filesystem;
using D = CKernelsmoothDataPage;
using G = CGaussianFilterDlg;
using Grid = CalcListKernelsmoothGrid;
using P = CKernelsmoothParam;
using moduletest::Name;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

// The cast gives null when the control is absent or is not a grid, so a script should check the
// result before using it.
CUGCtrl* GridOf(HWND dialog) {
  return dynamic_cast<CUGCtrl*>(CWnd::FromHandle(TestDriver::Control(dialog, CCalcListKernelsmoothDlg::IDC_GRID)));
}

// Each test gets a fresh fixture, so the cast is written again, and the driver and the module
// under test start new, before every test body. WriteSetup has to run before Open, which loads the
// filter.psa it leaves behind.
struct KernelsmoothFiles : ::testing::Test {
  KernelsmoothFiles() {
    fs::create_directories("in");
    fs::create_directories("out");
    moduletest::WriteCast("in/cast.cnv");
  }
  // A setup over the cast's filterable variables (p, t0, c0, t1, c1, salinity), a boxcar on the pressure.
  void WriteSetup(const std::function<void(CKernelsmoothPsu&)>& change = {}) {
    // This local module only produces the file. The member module learns of the filters through
    // filter.psa alone, so every test that calls Open exercises the reading of the setup file too.
    CKernelsmooth module(nullptr, nullptr);
    CKernelsmoothPsu& s = module.Setup();
    std::string error;
    ASSERT_EQ(ReadCnvVariables("in/cast.cnv", s.m_CalcArray, kUnfilterableVariables, error), 1) << error;
    // The parameters run parallel to m_CalcArray, one entry per filterable variable in the same
    // order. A cast with another number of such variables needs another count here.
    s.m_FilterParamArray.assign(6, P());
    // The four values are filter type, window size in scans, half width and offset. A boxcar uses
    // the window size, here 7, and carries the other two along.
    s.m_FilterParamArray[0] = {P::kBoxcar, 7, 1.0, 0.0};
    // The change runs last, so it can override the boxcar as well as the other entries. An empty
    // function tests false and is skipped.
    if (change) change(s);
    ASSERT_EQ(module.WritePsaFileXML("filter.psa"), 1);
  }
  // The window over the setup with the cast, `script` in it.
  void Open(const std::function<void(HWND)>& script, int autoStart = 0) {
    // A fatal assertion leaves only this helper, not the test that called it. The result then
    // stays at -1, which no test here expects.
    ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("filter.psa", 1), 1);
    ASSERT_EQ(module.GetInterface()->SetInputFiles("in/cast.cnv"), 1);
    ASSERT_EQ(module.GetInterface()->SetOutputDirectory("out"), 1);
    // The script is registered before Run, because Run opens the window and returns only when the
    // script has closed it.
    driver.OnDialog("Window Filter", script);
    result = module.GetInterface()->Run(autoStart, 0, 0);
  }
  TestDriver driver;
  CKernelsmooth module{nullptr, nullptr};
  int result = -1;
};

// Writes, reads and writes again. Comparing the two texts catches a value that is lost or altered
// on the way, including ones the single checks do not look at.
TEST_F(KernelsmoothFiles, TheSetupFileRoundTripsWithTheFiltersNamed) {
  CKernelsmoothPsu defaults;
  EXPECT_EQ(defaults.m_ExcludeMarkedBad, 1);
  EXPECT_EQ(defaults.GetModuleKind(), 8);
  EXPECT_EQ(defaults.GetDefaultFileName(), "Kernelsmooth.psa");
  WriteSetup([](CKernelsmoothPsu& s) { s.m_FilterParamArray[1] = {P::kGaussian, 9, 0.5, 0.125}; });
  const std::string text = ReadFile("filter.psa");
  EXPECT_NE(text.find("<FilterParamArray size=\"6\""), std::string::npos) << text;
  EXPECT_NE(text.find("<FilterType value=\"3\" name=\"GAUSSIAN\""), std::string::npos) << text;
  EXPECT_NE(text.find("<FilterType value=\"0\" name=\"NO_FILTER\""), std::string::npos);
  CKernelsmooth reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("filter.psa", 0), 1);
  EXPECT_EQ(reader.Setup().m_FilterParamArray[1], (P{P::kGaussian, 9, 0.5, 0.125}));
  ASSERT_EQ(reader.WritePsaFileXML("again.psa"), 1);
  EXPECT_EQ(ReadFile("again.psa"), text);

  // A half width of 0 would divide the weights by 0: a file cannot bring it in.
  std::string bad = text;
  const std::string from = "<HalfWidth value=\"0.500000\"";
  // Only entry 1 has a half width of 0.5, the others keep 1.0, so the first match is the
  // Gaussian's. The replacement has the same length and changes nothing else.
  bad.replace(bad.find(from), from.size(), "<HalfWidth value=\"0.000000\"");
  WriteFile("bad.psa", bad);
  tw::os::MessageBoxAnswerer quiet([](const std::string&, const std::string&, UINT) { return IDOK; });
  CKernelsmooth refused(nullptr, nullptr);
  // The read still succeeds as a whole. The refused entry falls back to the defaults, its
  // neighbour keeps the boxcar of 7 scans, and the error text names the array.
  ASSERT_EQ(refused.ReadPsuFile("bad.psa", 1), 1);
  EXPECT_EQ(refused.Setup().m_FilterParamArray[1], P());
  EXPECT_EQ(refused.Setup().m_FilterParamArray[0], (P{P::kBoxcar, 7, 1.0, 0.0}));
  EXPECT_EQ(refused.GetXMLErrorText(), "FilterParamArray");
}

TEST_F(KernelsmoothFiles, AnOlderBinarySetupIsRead) {
  CCalcArray list;
  std::string error;
  ASSERT_EQ(ReadCnvVariables("in/cast.cnv", list, kUnfilterableVariables, error), 1);
  moduletest::WriteOldSetup("old.psu", "Window Filter", [&](CArchive& archive) {
    archive << int32_t{1} << int32_t{0};
    list.Serialize(archive);
    // Each variable is stored as type, window size, half width and offset. Entry 2 gets type 4 and
    // 11 scans, which must come back as a median of 11; the others get type 0 and 5 scans. The
    // fixed integer widths matter, as the reader takes the values by position.
    for (int i = 0; i < list.GetSize(); ++i) archive << int32_t{i == 2 ? 4 : 0} << int32_t{i == 2 ? 11 : 5} << 1.0 << 0.0;
  });
  tw::os::MessageBoxAnswerer quiet([](const std::string&, const std::string&, UINT) { return 0; });
  CKernelsmooth reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("old.psu", 0), 1);
  // The default is 1, so a 0 here shows that the flag was really taken from the archive.
  EXPECT_EQ(reader.Setup().m_ExcludeMarkedBad, 0);
  EXPECT_TRUE(reader.Setup().m_CalcArray.IsEqual(list));
  EXPECT_EQ(reader.Setup().m_FilterParamArray[2], (P{P::kMedian, 11, 1.0, 0.0}));
}

TEST_F(KernelsmoothFiles, ABatchLineRunsTheModuleByItsClassIdentifier) {
  WriteSetup();
  // The 8 must agree with GetModuleKind and with the number the module's server is registered
  // under.
  EXPECT_EQ(moduletest::RunAsBatchLine(driver, 8, "filter.psa"), 1);
  EXPECT_NE(moduletest::HeaderLine("out/cast.cnv", "# kernelsmooth"), "");
}

TEST_F(KernelsmoothFiles, NoFilterOpensTheFilterGridInsteadOfProcessing) {
  WriteSetup([](CKernelsmoothPsu& s) { s.m_FilterParamArray.assign(6, P()); });
  // Both answers are set before Open: the automatic start finds nothing to filter, shows the box
  // and then goes on to the grid, all while the window is open.
  driver.AnswerBox("Nothing To Do", "Window filters have not been specified.", IDOK);
  driver.OnDialog("Specify Window Filters", [&](HWND dialog) { EXPECT_TRUE(driver.Click(dialog, IDCANCEL)); });
  Open(
      [&](HWND sheet) {
        // Pending messages are worked off first, so that the box and the grid have come and gone
        // before the checks look at the list of dialogs.
        TestDriver::PumpPending();
        EXPECT_EQ(driver.Dialogs().back(), "Specify Window Filters");
        HWND page = moduletest::ActivePage(sheet);
        // The cast's interval is 1/24 second, shown with six significant digits.
        EXPECT_EQ(TestDriver::Text(page, D::IDC_INTERVAL), "Interval between scans, seconds = 0.0416667");
        EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
      },
      1);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(fs::exists("out/cast.cnv"));
}

TEST_F(KernelsmoothFiles, TheFilterGridAndItsParameterDialogs) {
  WriteSetup();
  // A dialog or box that no script expects fails the test instead of passing unnoticed.
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  Open([&](HWND sheet) {
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    driver.OnDialog("Specify Window Filters", [&](HWND dialog) {
      CUGCtrl* grid = GridOf(dialog);
      ASSERT_NE(grid, nullptr);
      EXPECT_STREQ(grid->QuickGetText(Grid::kTypeColumn, 0), "Boxcar");
      EXPECT_STREQ(grid->QuickGetText(Grid::kParameterColumn, 0), "7");
      // Median with its dialog cancelled: the row is a median with its former window.
      driver.OnDialog("Median Filter Parameter", [&](HWND d) { EXPECT_TRUE(driver.Click(d, IDCANCEL)); });
      // Choosing a type opens that type's parameter dialog from within this call, so its script
      // has to be registered beforehand.
      grid->ChooseDropListItem(Grid::kTypeColumn, 0, P::kMedian);
      EXPECT_STREQ(grid->QuickGetText(Grid::kTypeColumn, 0), "Median");
      EXPECT_STREQ(grid->QuickGetText(Grid::kParameterColumn, 0), "7");
      // The Gaussian refuses a half width of 0 and stays open.
      driver.OnDialog("Gaussian Filter Parameters", [&](HWND d) {
        EXPECT_EQ(TestDriver::Text(d, G::IDC_HALF_WIDTH), "1.000");
        EXPECT_TRUE(driver.SetText(d, G::IDC_HALF_WIDTH, "0"));
        // The answer is queued before OK is clicked, because the box appears during the click.
        // Three clicks follow in all: half width 0 is refused, then a window of 513 just above the
        // limit, then 15 scans with 0.25 is accepted.
        driver.AnswerBox("", "Half width [s] must be greater than 0.", IDOK);
        EXPECT_TRUE(driver.Click(d, IDOK));
        EXPECT_TRUE(IsWindowVisible(d)) << "the dialog stays open";
        EXPECT_TRUE(driver.SetText(d, G::IDC_HALF_WIDTH, "0.25"));
        EXPECT_TRUE(driver.SetText(d, G::IDC_WINDOW_SIZE, "513"));
        driver.AnswerBox("", "Window size [scans] must be between 1 and 512.", IDOK);
        EXPECT_TRUE(driver.Click(d, IDOK));
        EXPECT_TRUE(driver.SetText(d, G::IDC_WINDOW_SIZE, "15"));
        EXPECT_TRUE(driver.Click(d, IDOK));
      });
      grid->ChooseDropListItem(Grid::kTypeColumn, 1, P::kGaussian);
      // The Gaussian shows window size, half width and offset, the last two with three decimals,
      // where the boxcar and the median show the window size alone.
      EXPECT_STREQ(grid->QuickGetText(Grid::kParameterColumn, 1), "15, 0.250, 0.000");
      EXPECT_TRUE(driver.Click(dialog, IDOK));
    });
    // The click returns only after the grid dialog has closed, so the setup can be checked
    // directly afterwards.
    EXPECT_TRUE(driver.Click(moduletest::ActivePage(sheet), D::IDC_SPECIFY_FILTERS));
    EXPECT_EQ(module.Setup().m_FilterParamArray[0], (P{P::kMedian, 7, 1.0, 0.0}));
    EXPECT_EQ(module.Setup().m_FilterParamArray[1], (P{P::kGaussian, 15, 0.25, 0.0}));
    // Clear All, then Cancel: nothing changes.
    driver.OnDialog("Specify Window Filters", [&](HWND dialog) {
      EXPECT_TRUE(driver.Click(dialog, CCalcListKernelsmoothDlg::IDC_CLEAR_ALL));
      EXPECT_STREQ(GridOf(dialog)->QuickGetText(Grid::kTypeColumn, 1), "None");
      EXPECT_TRUE(driver.Click(dialog, IDCANCEL));
    });
    EXPECT_TRUE(driver.Click(moduletest::ActivePage(sheet), D::IDC_SPECIFY_FILTERS));
    // Clear All changed only what the grid showed; the setup takes over the grid's contents on OK.
    EXPECT_EQ(module.Setup().m_FilterParamArray[1].FilterType, P::kGaussian);
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
}

TEST_F(KernelsmoothFiles, AVariableThatMovesKeepsItsFilterAndFilesOfAnotherIntervalAreLeftOff) {
  WriteSetup();
  moduletest::WriteCast("in/moved.cnv", {Name(81, 6), Name(67, 3), Name(12, 58), Name(81, 6, 1), Name(12, 58, 1),
                                         Name(70, 49), Name(20)});
  {
    cnvtest::SCnvFile slow;
    // The columns equal those of moved.cnv, so the interval of 0.5 is the only ground for leaving
    // this file off.
    slow.names = {Name(81, 6), Name(67, 3), Name(12, 58), Name(81, 6, 1), Name(12, 58, 1), Name(70, 49), Name(20)};
    slow.interval = 0.5;
    slow.scans.assign(4, std::vector<double>(7, 1.0));
    WriteFile("in/slow.cnv", slow.Bytes());
  }
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  Open([&](HWND sheet) {
    HWND file = GetParent(TestDriver::Control(sheet, CFilePropPage::IDC_STATUS));
    // The order matters: the first file chosen sets the interval that the others are compared
    // with.
    driver.AnswerFileDialog(std::vector<std::string>{(fs::current_path() / "in/moved.cnv").string(),
                                                     (fs::current_path() / "in/slow.cnv").string()});
    driver.AnswerBox("Window Filter: Different Interval Setting",
                     "The following input file selections do not have the same interval setting\nas the first input "
                     "file, moved.cnv, and will not be included on the list:\n\nslow.cnv\n\nDo you want to accept the "
                     "edited list?",
                     IDYES);
    EXPECT_TRUE(driver.Click(file, CFilePropPage::IDC_INPUT_SELECT));
    EXPECT_EQ(module.Setup().m_InputFileArray, (std::vector<std::string>{"moved.cnv"}));
    // Filters follow the variable, not the position. The boxcar stood at index 0 and is found at
    // index 1, where the pressure now is, while index 0 holds a variable without a filter.
    EXPECT_EQ(module.Setup().m_FilterParamArray[1], (P{P::kBoxcar, 7, 1.0, 0.0})) << "the pressure's filter went with it";
    EXPECT_EQ(module.Setup().m_FilterParamArray[0], P());
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
}

}  // namespace
