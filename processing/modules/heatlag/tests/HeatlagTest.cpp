// The cell thermal-mass module: its setup files, its run as a batch line
// runs it, and its pages driven through the headless renderer.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/mfc/Archive.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/MessageBox.h"
#include "processing/framework/FilePropPage.h"
#include "processing/modules/heatlag/Heatlag.h"
#include "processing/modules/heatlag/HeatlagPages.h"
#include "processing/modules/testsupport/ModuleTests.h"

namespace {

namespace fs = std::filesystem;
using D = CHeatlag_DataPage;
using moduletest::Name;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

// The paths are relative to the working directory. The constructor provides a complete cast; tests
// that need columns left out write their own file beside it.
struct HeatlagFiles : ::testing::Test {
  HeatlagFiles() {
    fs::create_directories("in");
    fs::create_directories("out");
    moduletest::WriteCast("in/cast.cnv");
  }
  // Starts from the defaults, and an empty `change` leaves them as they are. A failed ASSERT here
  // ends only this helper, not the test that called it.
  void WriteSetup(const std::function<void(CHeatlag_Psu&)>& change = {}) {
    CHeatlag module(nullptr, nullptr);
    if (change) change(module.Setup());
    ASSERT_EQ(module.WritePsaFileXML("mass.psa"), 1);
  }
  // Opens the window over the setup with `input` and runs `script` on the Data Setup page.
  void OnDataPage(const std::string& input, const std::function<void(HWND sheet, HWND page)>& script) {
    // The setup file goes in before the input file, and the dialog handler is registered before
    // Run, which opens the window the handler waits for.
    CHeatlag module(nullptr, nullptr);
    ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("mass.psa", 1), 1);
    ASSERT_EQ(module.GetInterface()->SetInputFiles(input.c_str()), 1);
    driver.OnDialog("Cell Thermal Mass", [&](HWND sheet) {
      ASSERT_TRUE(driver.SelectTab(sheet, 1));
      // The page is found as the parent of one of its own controls; tab 1 must be selected first.
      script(sheet, GetParent(TestDriver::Control(sheet, D::IDC_SENSOR_LABEL)));
      EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
    });
    module.GetInterface()->Run(0, 0, 0);
    // The module dies with this function, so its setup is copied for the test to look at. The
    // tests expect the page's adjustments in it although the window was cancelled.
    setup = module.Setup();
  }
  TestDriver driver;
  CHeatlag_Psu setup;
};

TEST_F(HeatlagFiles, DefaultsAndTheSetupFileRoundTrip) {
  CHeatlag_Psu s;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(s.m_Sensor[i].Correct, 1);
    EXPECT_EQ(s.m_Sensor[i].TempSensor, i);
    EXPECT_EQ(s.m_Sensor[i].TA_Amplitude, 0.03);
    EXPECT_EQ(s.m_Sensor[i].TA_TimeConstant, 7.0);
  }
  EXPECT_EQ(s.GetModuleKind(), 5);
  EXPECT_EQ(s.GetDefaultFileName(), "Heatlag.psa");
  // The three values differ from the defaults, so a reader that took nothing from the file would
  // fail below.
  WriteSetup([](CHeatlag_Psu& p) {
    p.m_Sensor[1].Correct = 0;
    p.m_Sensor[0].TA_Amplitude = 0.04;
    p.m_Sensor[0].TA_TimeConstant = 8.0;
  });
  const std::string text = ReadFile("mass.psa");
  EXPECT_NE(text.find("<Primary >"), std::string::npos) << text;
  CHeatlag reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("mass.psa", 0), 1);
  EXPECT_EQ(reader.Setup().m_Sensor[0].TA_Amplitude, 0.04);
  EXPECT_EQ(reader.Setup().m_Sensor[0].TA_TimeConstant, 8.0);
  EXPECT_EQ(reader.Setup().m_Sensor[1].Correct, 0);
  // Writing what was read must give the same text, which also covers the settings not compared one
  // by one.
  ASSERT_EQ(reader.WritePsaFileXML("again.psa"), 1);
  EXPECT_EQ(ReadFile("again.psa"), text);

  // A negative amplitude from a file is refused as the page refuses it.
  std::string bad = text;
  // The file holds six decimals, so 0.04 appears as 0.040000. Should the text not be found,
  // replace would throw std::out_of_range rather than leave the file unchanged.
  const std::string from = "<TA_Amplitude value=\"0.040000\"";
  bad.replace(bad.find(from), from.size(), "<TA_Amplitude value=\"-0.040000\"");
  WriteFile("bad.psa", bad);
  tw::os::MessageBoxAnswerer quiet([](const std::string&, const std::string&, UINT) { return IDOK; });
  CHeatlag refused(nullptr, nullptr);
  // A refused value does not fail the read: the result is still 1, the amplitude stays at the new
  // module's 0.03, and the error text names the key.
  ASSERT_EQ(refused.ReadPsuFile("bad.psa", 1), 1);
  EXPECT_EQ(refused.Setup().m_Sensor[0].TA_Amplitude, 0.03);
  EXPECT_EQ(refused.GetXMLErrorText(), "TA_Amplitude");
}

TEST_F(HeatlagFiles, AnOlderBinarySetupIsRead) {
  moduletest::WriteOldSetup("old.psu", "Cell Thermal Mass", [&](CArchive& archive) {
    // The first 1 is the version. Then come four values per sensor in the order SerializeData
    // reads them: 1, 1, 0.02, 9.5 for the primary and 0, 1, 0.05, 6.0 for the secondary. The
    // int32_t casts fix the width of the whole numbers.
    archive << int32_t{1} << int32_t{1} << int32_t{1} << 0.02 << 9.5 << int32_t{0} << int32_t{1} << 0.05 << 6.0;
  });
  tw::os::MessageBoxAnswerer quiet([](const std::string&, const std::string&, UINT) { return 0; });
  CHeatlag reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("old.psu", 0), 1);
  const CHeatlag_Psu& s = reader.Setup();
  EXPECT_EQ(s.m_Sensor[0], (SHeatlagSensor{1, 1, 0.02, 9.5}));
  EXPECT_EQ(s.m_Sensor[1], (SHeatlagSensor{0, 1, 0.05, 6.0}));
}

TEST_F(HeatlagFiles, ABatchLineRunsTheModuleByItsClassIdentifier) {
  WriteSetup();
  // 5 is the number GetModuleKind returns and the server is registered with.
  EXPECT_EQ(moduletest::RunAsBatchLine(driver, 5, "mass.psa"), 1);
  EXPECT_EQ(moduletest::HeaderLine("out/cast.cnv", "# heatlag_alpha"), "# heatlag_alpha = 0.0300, 0.0300");
}

TEST_F(HeatlagFiles, AnInputWithOnlyThePrimaryConductivityCorrectsOnlyThePrimary) {
  WriteSetup();
  // Two temperatures but a single conductivity: the Name(12, 58, 1) of the next test is absent.
  moduletest::WriteCast("in/one.cnv", {Name(67, 3), Name(81, 6), Name(81, 6, 1), Name(12, 58), Name(20)});
  OnDataPage("in/one.cnv", [&](HWND, HWND page) {
    EXPECT_EQ(TestDriver::CheckState(page, D::IDC_CORRECT), BST_CHECKED);
    EXPECT_EQ(TestDriver::CheckState(page, D::IDC_CORRECT + D::kSecondary), BST_UNCHECKED);
    // With one conductivity there is no choice left, so both check boxes are greyed, the primary's
    // checked and the secondary's not.
    EXPECT_FALSE(TestDriver::IsEnabled(page, D::IDC_CORRECT));
    EXPECT_FALSE(TestDriver::IsEnabled(page, D::IDC_CORRECT + D::kSecondary));
  });
  // Just what ResetSensor(1) leaves: the default constants, temperature 1 and no correction.
  EXPECT_EQ(setup.m_Sensor[1], (SHeatlagSensor{0, 1, 0.03, 7.0}));
}

TEST_F(HeatlagFiles, AnInputWithOnlyTheSecondaryTemperatureUsesItForBoth) {
  WriteSetup();
  // Here both conductivities are present, but only the second of the two temperatures.
  moduletest::WriteCast("in/t2.cnv", {Name(67, 3), Name(81, 6, 1), Name(12, 58), Name(12, 58, 1), Name(20)});
  OnDataPage("in/t2.cnv", [&](HWND, HWND page) {
    EXPECT_TRUE(TestDriver::IsEnabled(page, D::IDC_CORRECT));
    EXPECT_FALSE(TestDriver::IsEnabled(page, D::IDC_TEMP_SENSOR));
    EXPECT_FALSE(TestDriver::IsEnabled(page, D::IDC_TEMP_SENSOR + D::kSecondary));
    // A refused number keeps the user on the page.
    EXPECT_TRUE(driver.SetText(page, D::IDC_TAU, "-1"));
    // The answer has to be waiting before the tab change, since that is what makes the page read
    // the -1 and show the box.
    driver.AnswerBox("", "Thermal anomaly time constant [1/beta] must be greater than or equal to 0.", IDOK);
    EXPECT_FALSE(driver.SelectTab(GetParent(page), 0));
  });
  // The primary began at 0, so its 1 shows that the page changed it; the secondary had 1 from the
  // start.
  EXPECT_EQ(setup.m_Sensor[0].TempSensor, 1);
  EXPECT_EQ(setup.m_Sensor[1].TempSensor, 1);
}

TEST_F(HeatlagFiles, AnInputWithoutConductivityCannotBeSelected) {
  WriteSetup();
  moduletest::WriteCast("in/none.cnv", {Name(67, 3), Name(81, 6), Name(20)});
  // Both answers are queued before the module can ask. The message names the file without its
  // extension, so "none." is the name and a full stop.
  driver.AnswerBox("Cannot Select Input File", "Conductivity data is missing in none.", IDOK);
  driver.AnswerBox("Notice", "To preserve your data setup, input file selections will be cleared.", IDOK);
  CHeatlag module(nullptr, nullptr);
  ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("mass.psa", 1), 1);
  ASSERT_EQ(module.GetInterface()->SetInputFiles("in/none.cnv"), 1);
  driver.OnDialog("Cell Thermal Mass", [&](HWND sheet) {
    // By the time the window is open the refused file is already gone from the selection.
    EXPECT_EQ(module.Setup().GetInputFileCount(), 0);
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  module.GetInterface()->Run(0, 0, 0);
  // Two boxes in total, so neither message was repeated.
  EXPECT_EQ(driver.Boxes().size(), 2u);
}

}  // namespace
