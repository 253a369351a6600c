// The buoyancy module: its setup files, its run as a batch line runs it,
// the input check and the Data Setup page's gravity limits.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/mfc/Archive.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/MessageBox.h"
#include "processing/framework/ExStringArray.h"
#include "processing/framework/StepdeckPropSheet.h"
#include "processing/modules/buoyancy/Buoyancy.h"
#include "processing/modules/buoyancy/BuoyancyPages.h"
#include "processing/modules/testsupport/ModuleTests.h"

namespace {

namespace fs = std::filesystem;
using D = CBuoyancyDataPage;
using moduletest::Name;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;

// Two metres of pressure bins with temperature and salinity.
void WriteBins(const std::string& path, std::vector<std::string> names = {Name(67, 3), Name(81, 6), Name(70, 49), Name(20)}) {
  // The columns follow `names`, so a caller can leave one out and get an otherwise equal file that
  // lacks that variable.
  cnvtest::SCnvFile file;
  file.names = names;
  file.interval = 1.0;
  file.intervalUnit = "decibars";
  // Forty bins 1.0 decibar apart, with pressure equal to the bin number: bin 1 is at 1 decibar and
  // bin 40 at 40.
  for (int bin = 1; bin <= 40; ++bin) {
    std::vector<double> scan;
    for (const std::string& name : names) {
      VARIABLE v{};
      std::snprintf(v.name, sizeof v.name, "%s", name.c_str());
      // The id is looked up from the name, so each value below is chosen by variable and not by
      // column position. A shortened or reordered list still gets the right numbers.
      GetVariableIDFromName(&v, 0);
      // Bin 40 gets pressure 40, temperature 16.0 and salinity 35.4; a column with any other id is
      // filled with 0.0.
      scan.push_back(v.calcID == 67 ? bin : v.calcID == 81 ? 20.0 - 0.1 * bin : v.calcID == 70 ? 35.0 + 0.01 * bin : 0.0);
    }
    file.scans.push_back(scan);
  }
  tw::testing::WriteFile(path, file.Bytes());
}

// Runs before the body of each test that uses it. The paths are relative, so the tests share the
// current directory, and the cast is written anew each time.
struct BuoyancyFiles : ::testing::Test {
  BuoyancyFiles() {
    fs::create_directories("in");
    fs::create_directories("out");
    WriteBins("in/cast.cnv");
  }
};

// Writes the module's default setup after `change`, if one is given, has altered it. The assertion
// ends only this helper: after a failed write the calling test is marked failed but goes on.
void WriteSetup(const std::string& path, const std::function<void(CBuoyancyPsu&)>& change = {}) {
  CBuoyancy module(nullptr, nullptr);
  if (change) change(module.Setup());
  ASSERT_EQ(module.WritePsaFileXML(path), 1);
}

// Three sources of the same setup are compared: the constructor's defaults, an XML file read and
// written again, and a binary file of the older kind.
TEST_F(BuoyancyFiles, SetupDefaultsTheFileAndTheOlderFile) {
  CBuoyancyPsu defaults;
  EXPECT_EQ(defaults.m_Gravity, 9.79324);
  EXPECT_EQ(defaults.m_Latitude, 30.0);
  EXPECT_EQ(defaults.m_BuoyancyFreq1, 0);
  EXPECT_EQ(defaults.m_BuoyancyFreq2, 1);
  EXPECT_EQ(defaults.GetModuleKind(), 4);
  EXPECT_EQ(defaults.GetDefaultFileName(), "Buoyancy.psa");

  // Each of these values differs from its default, so a reader that skipped one of them would be
  // noticed.
  WriteSetup("b.psa", [](CBuoyancyPsu& s) {
    s.m_BuoyancyVariable.SetValue(1);
    s.m_Gravity = 9.8;
    s.m_StabilityE_1 = 1;
  });
  const std::string text = ReadFile("b.psa");
  CBuoyancy reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("b.psa", 0), 1);
  EXPECT_EQ(reader.Setup().m_BuoyancyVariable.GetValue(), 1);
  EXPECT_EQ(reader.Setup().m_Gravity, 9.8);
  ASSERT_EQ(reader.WritePsaFileXML("again.psa"), 1);
  EXPECT_EQ(ReadFile("again.psa"), text) << "the file round-trips byte for byte";

  // The values are stored in the order in which the class declares its members. The last flag is 0
  // where the default is 1, so the final check shows that reading went right to the end.
  moduletest::WriteOldSetup("old.psu", "Buoyancy", [](CArchive& archive) {
    archive << int32_t{1};
    StoreRangeArchive(archive, CRange<int>(1, 0, 1));
    archive << 45.0 << 9.9 << 4.0 << int32_t{1} << int32_t{1} << int32_t{1} << int32_t{0};  // 9.9 is refused
  });
  // Answers the boxes raised while the old file is read, so it has to exist before ReadPsuFile is
  // called.
  tw::os::MessageBoxAnswerer quiet([](const std::string&, const std::string&, UINT) { return 0; });
  CBuoyancy old(nullptr, nullptr);
  ASSERT_EQ(old.ReadPsuFile("old.psu", 0), 1);
  const CBuoyancyPsu& s = old.Setup();
  EXPECT_EQ(s.m_BuoyancyVariable.GetValue(), 1);
  EXPECT_EQ(s.m_Latitude, 45.0);
  // A refused value does not stop the reading: the window size and the flags stored after the
  // gravity still arrive.
  EXPECT_EQ(s.m_Gravity, 9.79324) << "kept: outside 9.75 to 9.85";
  EXPECT_EQ(s.m_WindowSize, 4.0);
  EXPECT_EQ(s.m_StabilityE_2, 1);
  EXPECT_EQ(s.m_BuoyancyFreq2, 0);
}

// With the variable at 1 the setup's own gravity is used, so the header must show 9.8 and neither
// the default 9.79324 nor a value worked out from the latitude.
TEST_F(BuoyancyFiles, ABatchLineWritesTheGravityUsed) {
  WriteSetup("b.psa", [](CBuoyancyPsu& s) {
    s.m_BuoyancyVariable.SetValue(1);
    s.m_Gravity = 9.8;
  });
  TestDriver driver;
  EXPECT_EQ(moduletest::RunAsBatchLine(driver, 4, "b.psa"), 1);
  EXPECT_EQ(moduletest::HeaderLine("out/cast.cnv", "# buoyancy_vars"),
            "# buoyancy_vars: gravity = 9.8 [m/s^2], window_size = 11 decibars");  // an odd count of bins
}

// Each case leaves out one column and expects the message for that variable. The third file has
// neither conductivity nor salinity, as one of the two would be enough.
TEST_F(BuoyancyFiles, AnInputLackingAVariableCannotBeSelected) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{Name(81, 6), Name(70, 49), Name(20)}, "Pressure data is missing in c."},
      {{Name(67, 3), Name(70, 49), Name(20)}, "Temperature data is missing in c."},
      {{Name(67, 3), Name(81, 6), Name(20)}, "Either conductivity or salinity data must be present in c."},
  };
  TestDriver driver;
  CBuoyancy module(nullptr, nullptr);
  CBuoyancyFilePropPage page(&module);
  for (const auto& [names, message] : cases) {
    // The same path is rewritten for each case, so the page must read the file again at every
    // check.
    WriteBins("in/c.cnv", names);
    driver.AnswerBox("Cannot Select Input File", message, IDOK);
    EXPECT_EQ(page.CheckInputFile("in/c.cnv"), 0) << message;
  }
  // The page that has just refused three files takes a complete one, so a refusal leaves nothing
  // behind that blocks the next file.
  EXPECT_EQ(page.CheckInputFile("in/cast.cnv"), 1);
}

TEST_F(BuoyancyFiles, TheDataSetupPageKeepsGravityBetweenItsLimits) {
  WriteSetup("b.psa");
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  CBuoyancy module(nullptr, nullptr);
  ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("b.psa", 1), 1);
  // The lambda is only registered here. It runs when Run, at the end of the test, shows the sheet.
  driver.OnDialog("Buoyancy", [&](HWND sheet) {
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    HWND page = moduletest::ActivePage(sheet);
    // The default choice is the latitude, so the gravity box starts greyed; choosing Gravity swaps
    // the two.
    EXPECT_TRUE(IsWindowEnabled(TestDriver::Control(page, D::IDC_LATITUDE)));
    EXPECT_FALSE(IsWindowEnabled(TestDriver::Control(page, D::IDC_GRAVITY)));
    EXPECT_TRUE(driver.SelectCombo(page, D::IDC_VARIABLE, "Gravity"));
    EXPECT_FALSE(IsWindowEnabled(TestDriver::Control(page, D::IDC_LATITUDE)));
    EXPECT_TRUE(IsWindowEnabled(TestDriver::Control(page, D::IDC_GRAVITY)));
    // One value on each side of the range 9.75 to 9.85. Both must keep the sheet on the Data Setup
    // page.
    for (const char* refused : {"9.7", "9.9"}) {
      EXPECT_TRUE(driver.SetText(page, D::IDC_GRAVITY, refused));
      driver.AnswerBox("", "", IDOK);
      driver.onUnexpected = nullptr;  // the refused tab change is the point
      EXPECT_FALSE(driver.SelectTab(sheet, 0)) << refused;
      // Put back after each refusal, so that a box or dialog nobody expects fails the test again.
      driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
      EXPECT_NE(driver.Boxes().back().text.find("9.75"), std::string::npos) << driver.Boxes().back().text;
    }
    EXPECT_TRUE(driver.SetText(page, D::IDC_GRAVITY, "9.8"));
    // Leaving the page is what takes its values into the setup, so the checks on the setup come
    // after the tab change.
    EXPECT_TRUE(driver.SelectTab(sheet, 0));
    EXPECT_EQ(module.Setup().m_Gravity, 9.8);
    EXPECT_EQ(module.Setup().m_BuoyancyVariable.GetValue(), 1);

    // A value typed before the choice greys its box is kept; one out of its
    // limits is refused with its message and the choice stays.
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    page = moduletest::ActivePage(sheet);
    EXPECT_TRUE(driver.SetText(page, D::IDC_GRAVITY, "9.81"));
    EXPECT_TRUE(driver.SelectCombo(page, D::IDC_VARIABLE, "Latitude"));
    EXPECT_FALSE(IsWindowEnabled(TestDriver::Control(page, D::IDC_GRAVITY)));
    EXPECT_TRUE(driver.SelectTab(sheet, 0));
    // The gravity is stored although the choice is now Latitude: typing 9.81 and then greying the
    // box does not lose it.
    EXPECT_EQ(module.Setup().m_Gravity, 9.81);
    EXPECT_EQ(module.Setup().m_BuoyancyVariable.GetValue(), 0);
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    page = moduletest::ActivePage(sheet);
    EXPECT_TRUE(driver.SelectCombo(page, D::IDC_VARIABLE, "Gravity"));
    EXPECT_TRUE(driver.SetText(page, D::IDC_GRAVITY, "12"));
    driver.AnswerBox("", "", IDOK);
    // Counted first, because the earlier refusals also left texts holding 9.75; looking at the
    // last box alone would not prove that a new one came.
    const std::size_t boxes = driver.Boxes().size();
    EXPECT_TRUE(driver.SelectCombo(page, D::IDC_VARIABLE, "Latitude"));
    ASSERT_EQ(driver.Boxes().size(), boxes + 1);
    EXPECT_NE(driver.Boxes().back().text.find("9.75"), std::string::npos) << driver.Boxes().back().text;
    EXPECT_TRUE(IsWindowEnabled(TestDriver::Control(page, D::IDC_GRAVITY))) << "the choice stays Gravity";
    EXPECT_TRUE(driver.SetText(page, D::IDC_GRAVITY, "9.8"));
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  // No handler is set when the run starts; the loop in the lambda sets it again after the first
  // refusal.
  driver.onUnexpected = nullptr;
  module.GetInterface()->Run(0, 0, 0);
}

TEST_F(BuoyancyFiles, StartWithEveryBoxClearedOnThePageIsRefused) {
  WriteSetup("b.psa");  // the stored setup asks for N
  TestDriver driver;
  CBuoyancy module(nullptr, nullptr);
  ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("b.psa", 1), 1);
  // Input and output are both given, so the empty selection is what remains to stop the start.
  ASSERT_EQ(module.GetInterface()->SetInputFiles("in/cast.cnv"), 1);
  ASSERT_EQ(module.GetInterface()->SetOutputDirectory("out"), 1);
  driver.OnDialog("Buoyancy", [&](HWND sheet) {
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    HWND page = moduletest::ActivePage(sheet);
    EXPECT_TRUE(driver.Check(page, D::IDC_FREQUENCY_N, BST_UNCHECKED));
    driver.AnswerBox("Nothing To Do", "Calculations have not been selected.", IDOK);
    ASSERT_TRUE(driver.ChooseCommand(sheet, ID_SD_START));
    // Lets the messages still waiting after the command be handled before the boxes, the active
    // page and the focus are looked at.
    TestDriver::PumpPending();
    EXPECT_EQ(driver.Boxes().back().text, "Calculations have not been selected.");
    EXPECT_EQ(moduletest::ActivePage(sheet), page) << "the Data Setup page is active";
    EXPECT_EQ(GetFocus(), TestDriver::Control(page, D::IDC_FREQUENCY_N2));
    EXPECT_FALSE(fs::exists("out/cast.cnv"));
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  // Answering No leaves b.psa as it was. The answer must be in place before Run, since the
  // question comes while Run is closing the sheet.
  driver.AnswerBox("", "", IDNO);  // the changed setup's save question
  module.GetInterface()->Run(0, 0, 0);
  // Checked again after the sheet has closed, since the check inside the lambda covers only the
  // time while it was open.
  EXPECT_FALSE(fs::exists("out/cast.cnv"));
}

}  // namespace
