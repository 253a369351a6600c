// The bottle summary module: its setup files, the name of its output, its
// run as a batch line runs it, and what its File Setup page takes from a
// bottle scan file and the configuration, through the headless renderer.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/calc/CalcDlg.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/MessageBox.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/modules/bottletab/Bottletab.h"
#include "processing/modules/bottletab/BottletabPages.h"
#include "processing/modules/testsupport/ModuleTests.h"

namespace {

namespace fs = std::filesystem;
using cnvtest::NewCalc;
using moduletest::Name;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;

struct BottletabFiles : ::testing::Test {
  BottletabFiles() {
    fs::create_directories("in");
    fs::create_directories("out");
    moduletest::WriteCast("in/cast.ros");
    std::unique_ptr<CCTD> cfg(CreateCTDObject(CTD_69PLUS));
    EXPECT_TRUE(WriteConFile(cfg.get(), "deck.xmlcon"));
  }
  // Pressure and temperature averaged, density and potential temperature derived.
  void WriteSetup(int extra = -1) {
    CBottletab module(nullptr, nullptr);
    CBottletabPsu& s = module.Setup();
    s.m_InstrumentPath = (fs::current_path() / "deck.xmlcon").string();
    std::string error;
    ASSERT_EQ(ReadCnvVariables("in/cast.ros", s.m_AverageCalcArray, nullptr, error), 1) << error;
    s.m_SelectArray.assign(static_cast<std::size_t>(s.m_AverageCalcArray.GetSize()), 0);
    s.m_SelectArray[0] = s.m_SelectArray[1] = 1;
    s.m_DeriveCalcArray.Add(NewCalc(15, 11, 0));
    s.m_DeriveCalcArray.Add(NewCalc(62, 6, 1));
    if (extra >= 0) s.m_DeriveCalcArray.Add(NewCalc(extra, -1, 0));
    s.m_OutputMinMaxValues = 1;
    s.m_ApplyTauCorrection = 0;
    ASSERT_EQ(module.WritePsaFileXML("bottles.psa"), 1);
  }
  TestDriver driver;
};

TEST_F(BottletabFiles, TheSetupFileRoundTripsAndAnOlderBinarySetupIsRead) {
  CBottletabPsu defaults;
  EXPECT_EQ(defaults.GetModuleKind(), 12);
  EXPECT_EQ(defaults.GetDefaultFileName(), "Vialtab.psa");
  EXPECT_EQ(defaults.m_ApplyTauCorrection, 1);
  WriteSetup();
  const std::string text = ReadFile("bottles.psa");
  EXPECT_NE(text.find("<Bottle_Summary >"), std::string::npos) << text;
  EXPECT_NE(text.find("<SelectArrayItem index=\"1\" value=\"1\" />"), std::string::npos) << text;
  EXPECT_NE(text.find("<ApplyTauCorrection value=\"0\" />"), std::string::npos) << text;
  CBottletab reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("bottles.psa", 0), 1);
  EXPECT_EQ(reader.Setup().m_SelectArray, (std::vector<int>{1, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(moduletest::CalcIds(reader.Setup().m_DeriveCalcArray), (std::vector<int>{150, 621}));
  ASSERT_EQ(reader.WritePsaFileXML("again.psa"), 1);
  EXPECT_EQ(ReadFile("again.psa"), text);

  CCalcArray averaged, derived;
  averaged.Add(NewCalc(67, 3));
  averaged.Add(NewCalc(81, 6));
  derived.Add(NewCalc(70, 49));
  moduletest::WriteOldSetup("old.psu", "Bottle Summary", [&](CArchive& archive) {
    archive << int32_t{1} << int32_t{1};
    averaged.Serialize(archive);
    archive << int32_t{0} << int32_t{1};
    derived.Serialize(archive);
  }, "/old/deck.xmlcon");
  tw::os::MessageBoxAnswerer quiet([](const std::string&, const std::string&, UINT) { return 0; });
  CBottletab old(nullptr, nullptr);
  ASSERT_EQ(old.ReadPsuFile("old.psu", 0), 1);
  EXPECT_EQ(old.Setup().m_OutputMinMaxValues, 1);
  EXPECT_EQ(old.Setup().m_SelectArray, (std::vector<int>{0, 1}));
  EXPECT_EQ(moduletest::CalcIds(old.Setup().m_DeriveCalcArray), (std::vector<int>{700}));
  EXPECT_EQ(old.Setup().m_ApplyTauCorrection, 1);
}

TEST_F(BottletabFiles, TheSummaryIsNamedAfterTheOutputFileOrTheInput) {
  CBottletabPsu s;
  s.m_OutputDir = "/out";
  s.m_InputFileArray.push_back("cast.ros");
  s.m_NameAppend = "_a";
  EXPECT_EQ(s.GetBottleSummaryPath(0), "/out/cast_a.btl");
  s.m_OutputFile = "cast.BTL";
  EXPECT_EQ(s.GetBottleSummaryPath(0), "/out/cast_a.btl");
  s.m_OutputFile = "cast.txt";
  EXPECT_EQ(s.GetBottleSummaryPath(0), "/out/cast.txt_a.btl");
}

TEST_F(BottletabFiles, ABatchLineRunsTheModuleByItsClassIdentifier) {
  WriteSetup();
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  driver.OnDialog("Bottle Summary", [](HWND) {}, true);
  moduletest::RegisteredModule module(12);
  ASSERT_NE(module.p, nullptr);
  ASSERT_EQ(module.p->SetProgramSetupFile("bottles.psa", 1), 1);
  ASSERT_EQ(module.p->SetInputFiles("in/cast.ros"), 1);
  ASSERT_EQ(module.p->SetOutputDirectory("out"), 1);
  EXPECT_EQ(module.p->Run(1, 0, 1), 1);
  EXPECT_TRUE(fs::exists("out/cast.btl"));
  moduletest::WriteCast("in/cast.cnv", {}, 24);
  driver.AnswerBox("Command Line Error, '/I' Option",
                   "Must terminate the Bottle Summary program.\nInput files must use a '.ros' extension.", IDOK);
  EXPECT_EQ(module.p->SetInputFiles("in/cast.cnv"), 0) << "only bottle scan files";
}

TEST_F(BottletabFiles, ASetupHoldingIdentifier99CannotStart) {
  WriteSetup(99);
  CBottletab module(nullptr, nullptr);
  moduletest::ExpectUnsupportedSetupRefused(driver, module.GetInterface(), "bottles.psa", "in/cast.ros", "Bottle Summary", "out/cast.btl");
}

TEST_F(BottletabFiles, ABottleFileWithSalinityButNoConductivityIsTakenAndOxygenWithoutItsSensorIsDropped) {
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  moduletest::WriteCast("in/salinity.ros", {Name(67, 3), Name(81, 6), Name(81, 6, 1), Name(70, 49), Name(57, 63), Name(20)},
                        48);
  CBottletab module(nullptr, nullptr);
  ASSERT_TRUE(module.m_ConfigCTD.SelectConFile("deck.xmlcon"));
  CCalcArray& derived = module.Setup().m_DeriveCalcArray;
  for (auto [id, unit, ordinal] : {std::tuple{70, 49, 0}, {15, 11, 1}, {55, 40, 0}, {62, 6, 1}})
    derived.Add(NewCalc(id, unit, ordinal));
  CBottletab_FilePropPage page(&module);
  driver.AnswerBox("Check Instrument Configuration", "salinity.ros contains data from which oxygen could be derived,*",
                   IDOK);
  driver.AnswerBox("Data Setup Has Become Inconsistent",
                   "The following variables are included in the data setup,\nbut cannot be derived from the input "
                   "files:\n\nSalinity*",
                   IDYES);
  EXPECT_EQ(page.CheckInputFile("in/salinity.ros"), 1);
  EXPECT_EQ(moduletest::CalcIds(derived), (std::vector<int>{151, 621})) << "no conductivity for salinity, no sensor for oxygen";
  EXPECT_EQ(module.Setup().m_AverageCalcArray.GetSize(), 6);
  EXPECT_EQ(module.Setup().m_SelectArray, std::vector<int>(6, 0));
}

TEST_F(BottletabFiles, TheVariableButtonsWaitForAnInputFileAndOpenTheirDialogs) {
  using P = CBottletab_DataPage;
  WriteSetup();
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  for (const bool withFile : {false, true}) {
    SCOPED_TRACE(withFile);
    CBottletab module(nullptr, nullptr);
    ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("bottles.psa", 1), 1);
    if (withFile) {
      ASSERT_EQ(module.GetInterface()->SetInputFiles("in/cast.ros"), 1);
    }
    bool shown = false;
    driver.OnDialog("Bottle Summary", [&](HWND sheet) {
      shown = true;
      TestDriver::PumpPending();
      ASSERT_TRUE(driver.SelectTab(sheet, 1));
      HWND page = moduletest::ActivePage(sheet);
      EXPECT_EQ(CWnd::FromHandle(page)->IsDlgButtonChecked(P::IDC_MIN_MAX), static_cast<UINT>(BST_CHECKED));
      for (UINT id : {P::IDC_SELECT_AVERAGED, P::IDC_SELECT_DERIVED}) EXPECT_EQ(TestDriver::IsEnabled(page, id), withFile);
      if (withFile) {
        bool averaged = false, derived = false;
        driver.OnDialog("Select Averaged Variables", [&](HWND grid) {
          averaged = true;
          EXPECT_TRUE(driver.Click(grid, IDCANCEL));
        });
        EXPECT_TRUE(driver.Click(page, P::IDC_SELECT_AVERAGED));
        driver.OnDialog("Select Derived Variables", [&](HWND dlg) {
          derived = true;
          EXPECT_FALSE(TestDriver::IsVisible(dlg, CalcCTD::IDC_CALC_PARAMETERS));
          EXPECT_TRUE(driver.Click(dlg, IDCANCEL));
        });
        EXPECT_TRUE(driver.Click(page, P::IDC_SELECT_DERIVED));
        EXPECT_TRUE(averaged);
        EXPECT_TRUE(derived);
      }
      EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
    });
    module.GetInterface()->Run(0, 0, 0);
    EXPECT_TRUE(shown);
  }
}

}  // namespace
