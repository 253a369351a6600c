// The loop edit module: its setup files, its run as a batch line runs it,
// and its pages driven through the headless renderer.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/mfc/Archive.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/MessageBox.h"
#include "processing/framework/FilePropPage.h"
#include "processing/modules/heavecut/Heavecut.h"
#include "processing/modules/heavecut/HeavecutPages.h"
#include "processing/modules/testsupport/ModuleTests.h"

namespace {

namespace fs = std::filesystem;
using D = CHeavecutDataPage;
using moduletest::Name;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

// The paths are relative, so the files land in the directory the test runs in. GoogleTest builds
// the fixture anew for each test, and create_directories accepts a directory that is already
// there, so later tests can reuse "in" and "out".
struct HeavecutFiles : ::testing::Test {
  HeavecutFiles() {
    fs::create_directories("in");
    fs::create_directories("out");
    moduletest::WriteCast("in/cast.cnv");
  }
  // Writes loop.psa through the module's own writer. An empty std::function tests false, so a call
  // without an argument saves the defaults. The ASSERT leaves only this helper, not the test that
  // called it.
  void WriteSetup(const std::function<void(CHeavecutPsu&)>& change = {}) {
    CHeavecut module(nullptr, nullptr);
    if (change) change(module.Setup());
    ASSERT_EQ(module.WritePsaFileXML("loop.psa"), 1);
  }
};

// Covers the defaults first, then a round trip: the setup is saved, read into a second module and
// saved again.
TEST_F(HeavecutFiles, ANewSetupHasTheTablesDefaultsAndItsFileRoundTrips) {
  CHeavecutPsu s;
  EXPECT_EQ(s.m_MinVelocityType, CRange<int>(0, 0, 1));
  EXPECT_EQ(s.m_MinCTD_Velocity, 0.25);
  EXPECT_EQ(s.m_TimeWindowSize, 300.0);
  EXPECT_EQ(s.m_PercentMeanSpeed, 20.0);
  EXPECT_EQ(s.m_RemoveSurfaceSoak, 1);
  EXPECT_EQ(s.m_SurfaceSoakDepth, 10.0);
  EXPECT_EQ(s.m_SurfaceSoakDepthMin, 5.0);
  EXPECT_EQ(s.m_SurfaceSoakDepthMax, 20.0);
  EXPECT_EQ(s.m_UseDeckPressure, 1);
  EXPECT_EQ(s.m_ExcludeMarkedBad, 1);
  EXPECT_EQ(s.GetModuleKind(), 10);
  EXPECT_EQ(s.GetDefaultFileName(), "Heavecut.psa");

  // Each value differs from its default (1 for 0, 35 for 20, 30 for 20, 0 for 1), so a reader that
  // skipped one of them would leave the default and fail below.
  WriteSetup([](CHeavecutPsu& p) {
    p.m_MinVelocityType.SetValue(1);
    p.m_PercentMeanSpeed = 35.0;
    p.m_SurfaceSoakDepthMax = 30.0;
    p.m_UseDeckPressure = 0;
  });
  const std::string text = ReadFile("loop.psa");
  // The range is saved with its bounds and initial value beside the current one, so a value of 1
  // still shows initialValue 0.
  EXPECT_NE(text.find("<MinVelocityType value=\"1\" high=\"1\" low=\"0\" initialValue=\"0\""), std::string::npos) << text;
  EXPECT_LT(text.find("ExcludeMarkedBad"), text.find("RemoveSurfaceSoak"));
  CHeavecut reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("loop.psa", 0), 1);
  EXPECT_EQ(reader.Setup().m_MinVelocityType.GetValue(), 1);
  EXPECT_EQ(reader.Setup().m_PercentMeanSpeed, 35.0);
  EXPECT_EQ(reader.Setup().m_SurfaceSoakDepthMax, 30.0);
  EXPECT_EQ(reader.Setup().m_UseDeckPressure, 0);
  ASSERT_EQ(reader.WritePsaFileXML("again.psa"), 1);
  // Comparing the whole text also covers the fields that were not read back one by one above.
  EXPECT_EQ(ReadFile("again.psa"), text);
}

// Edits two numbers in a valid file: a minimum soak depth of 12, which is not below the soak depth
// of 10, and a time window of 0.
TEST_F(HeavecutFiles, ASetupFileCannotBringInWhatThePageRefuses) {
  WriteSetup();
  std::string text = ReadFile("loop.psa");
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"<SurfaceSoakDepthMin value=\"5.000000\"",
                                                                     "<SurfaceSoakDepthMin value=\"12.000000\""},
                                 {"<TimeWindowSize value=\"300.000000\"", "<TimeWindowSize value=\"0.000000\""}}) {
    // If the writer's number format changed, find would return npos and replace would throw
    // std::out_of_range, so the test cannot pass on an unedited file.
    text.replace(text.find(from), from.size(), to);
  }
  WriteFile("bad.psa", text);
  // Has to exist before the read, so that a message box is answered with OK instead of waiting for
  // a user.
  tw::os::MessageBoxAnswerer quiet([](const std::string&, const std::string&, UINT) { return IDOK; });
  CHeavecut reader(nullptr, nullptr);
  // Refused values do not fail the file: the read still returns 1, the two fields hold their
  // defaults, and their names are gathered in the error text.
  ASSERT_EQ(reader.ReadPsuFile("bad.psa", 1), 1);
  EXPECT_EQ(reader.Setup().m_TimeWindowSize, 300.0);
  EXPECT_EQ(reader.Setup().m_SurfaceSoakDepthMin, 5.0) << "a minimum soak depth below the soak depth only";
  EXPECT_EQ(reader.GetXMLErrorText(), "TimeWindowSize, SurfaceSoakDepthMin");
}

TEST_F(HeavecutFiles, AnOlderBinarySetupIsRead) {
  // The binary file carries no names, so the order and width of what is streamed are the format:
  // int32_t keeps the integers at four bytes and the literals are doubles.
  moduletest::WriteOldSetup("old.psu", "Loop Edit", [&](CArchive& archive) {
    archive << int32_t{1} << int32_t{1} << int32_t{0} << int32_t{1} << int32_t{0};  // percent of the mean speed
    archive << 0.3 << 120.0 << 25.0 << int32_t{0};
  });
  tw::os::MessageBoxAnswerer quiet([](const std::string&, const std::string&, UINT) { return 0; });
  CHeavecut reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("old.psu", 0), 1);
  const CHeavecutPsu& s = reader.Setup();
  EXPECT_EQ(s.m_MinVelocityType.GetValue(), 1);
  EXPECT_EQ(s.m_MinCTD_Velocity, 0.3);
  EXPECT_EQ(s.m_TimeWindowSize, 120.0);
  EXPECT_EQ(s.m_PercentMeanSpeed, 25.0);
  EXPECT_EQ(s.m_ExcludeMarkedBad, 0);
  // A field that the older layout lacks keeps the default that the setup was constructed with.
  EXPECT_EQ(s.m_SurfaceSoakDepth, 10.0) << "not in the older file";
}

TEST_F(HeavecutFiles, ABatchLineRunsTheModuleByItsClassIdentifier) {
  WriteSetup();
  TestDriver driver;
  // The 10 is the number that GetModuleKind returns and that the server registers the module
  // under.
  EXPECT_EQ(moduletest::RunAsBatchLine(driver, 10, "loop.psa"), 1);
  // The default of 0.25 appears in the output header with three decimals, which shows that the
  // setup file's value reached the run.
  EXPECT_EQ(moduletest::HeaderLine("out/cast.cnv", "# heavecut_minVelocity"), "# heavecut_minVelocity = 0.250");
}

// Starts from a list with one good file, then picks a file without pressure on the File Setup page
// and checks that the list still holds the first one.
TEST_F(HeavecutFiles, AnInputWithoutPressureIsRefused) {
  WriteSetup();
  moduletest::WriteCast("in/nopressure.cnv", {Name(81, 6), Name(12, 58), Name(20)});
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  CHeavecut module(nullptr, nullptr);
  ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("loop.psa", 1), 1);
  ASSERT_EQ(module.GetInterface()->SetInputFiles("in/cast.cnv"), 1);
  // The handler is registered before Run, because Run shows the sheet and the steps in here are
  // carried out while it is open.
  driver.OnDialog("Loop Edit", [&](HWND sheet) {
    // The controls are children of the page and not of the sheet, so the page's window is found as
    // the parent of one of them.
    HWND file = GetParent(TestDriver::Control(sheet, CFilePropPage::IDC_STATUS));
    // Both answers are set up before the click, since the click itself brings up the file dialog
    // and then the refusal.
    driver.AnswerBox("Cannot Select Input File", "Pressure data is missing in nopressure.cnv.", IDOK);
    driver.AnswerFileDialog((fs::current_path() / "in/nopressure.cnv").string());
    EXPECT_TRUE(driver.Click(file, CFilePropPage::IDC_INPUT_SELECT));
    EXPECT_EQ(module.Setup().m_InputFileArray.front(), "cast.cnv") << "the refused file is not taken";
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  module.GetInterface()->Run(0, 0, 0);
}

TEST_F(HeavecutFiles, TheDataSetupPageSwitchesItsBoxesAndRefusesASoakDepthOutsideItsBounds) {
  WriteSetup();
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  CHeavecut module(nullptr, nullptr);
  ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("loop.psa", 1), 1);
  driver.OnDialog("Loop Edit", [&](HWND sheet) {
    // A property sheet creates a page when it is first shown, so the tab is selected before its
    // controls are looked up.
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    HWND page = GetParent(TestDriver::Control(sheet, D::IDC_TYPE_LABEL));
    EXPECT_EQ(TestDriver::Items(page, D::IDC_VELOCITY_TYPE),
              (std::vector<std::string>{"Fixed minimum velocity", "Percent of mean speed"}));
    // With type 0 the fixed velocity box is open and the window size is greyed; choosing type 1
    // below swaps them and opens the percent box.
    EXPECT_TRUE(TestDriver::IsEnabled(page, D::IDC_MIN_VELOCITY));
    EXPECT_FALSE(TestDriver::IsEnabled(page, D::IDC_WINDOW_SIZE));
    EXPECT_TRUE(driver.SelectCombo(page, D::IDC_VELOCITY_TYPE, 1));
    EXPECT_FALSE(TestDriver::IsEnabled(page, D::IDC_MIN_VELOCITY));
    EXPECT_TRUE(TestDriver::IsEnabled(page, D::IDC_WINDOW_SIZE));
    EXPECT_TRUE(TestDriver::IsEnabled(page, D::IDC_PERCENT));
    EXPECT_TRUE(driver.Check(page, D::IDC_REMOVE_SOAK, BST_UNCHECKED));
    EXPECT_FALSE(TestDriver::IsEnabled(page, D::IDC_SOAK_DEPTH_MIN));
    EXPECT_TRUE(driver.Check(page, D::IDC_REMOVE_SOAK, BST_CHECKED));
    // The bound is strict: 10 equals the default soak depth and is refused, while 4 further down
    // is accepted.
    EXPECT_TRUE(driver.SetText(page, D::IDC_SOAK_DEPTH_MIN, "10"));
    driver.AnswerBox("", "Minimum soak depth [m] must be less than 10.", IDOK);
    driver.onUnexpected = nullptr;  // the refused tab change is the point
    EXPECT_FALSE(driver.SelectTab(sheet, 0));
    // The handler is put back so that anything unexpected after the refused tab change fails the
    // test again.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    EXPECT_TRUE(driver.SetText(page, D::IDC_SOAK_DEPTH_MIN, "4"));
    EXPECT_TRUE(driver.SelectTab(sheet, 0));
    // Leaving the page is what stores its values, so they are checked here while the sheet is
    // still open.
    EXPECT_EQ(module.Setup().m_SurfaceSoakDepthMin, 4.0);
    EXPECT_EQ(module.Setup().m_MinVelocityType.GetValue(), 1);
    EXPECT_EQ(module.Setup().m_MinCTD_Velocity, 0.25) << "the stored minimum velocity still reaches the library";
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  module.GetInterface()->Run(0, 0, 0);
}

}  // namespace
