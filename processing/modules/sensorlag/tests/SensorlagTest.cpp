// The sensor alignment module: its setup files, its run as a batch line runs
// it, its pages and advance dialog driven through the headless renderer.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/grid/UGCtrl.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/MessageBox.h"
#include "processing/framework/FilePropPage.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/framework/StepdeckPropSheet.h"
#include "processing/modules/sensorlag/CalcListSensorlag_Dlg.h"
#include "processing/modules/sensorlag/Sensorlag.h"
#include "processing/modules/sensorlag/SensorlagPages.h"
#include "processing/modules/testsupport/ModuleTests.h"

namespace {

namespace fs = std::filesystem;
using D = CSensorlag_DataPage;
using Dlg = CCalcListSensorlag_Dlg;
using moduletest::Name;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

// Gives null when the control is missing from the grid class, so a test can check the pointer
// before using it.
CUGCtrl* GridOf(HWND dialog) { return dynamic_cast<CUGCtrl*>(CWnd::FromHandle(TestDriver::Control(dialog, Dlg::IDC_GRID))); }

struct SensorlagFiles : ::testing::Test {
  SensorlagFiles() {
    fs::create_directories("in");
    fs::create_directories("out");
    moduletest::WriteCast("in/cast.cnv");
  }
  // A setup over the cast's alignable columns (t0, c0, t1, c1, salinity), the primary conductivity advanced.
  void WriteSetup(const std::function<void(CSensorlag_Psu&)>& change = {}) {
    CSensorlag module(nullptr, nullptr);
    CSensorlag_Psu& s = module.Setup();
    std::string error;
    // The columns come from the cast the constructor wrote, with the same exclusions as the File
    // Setup page, so that the list matches what the page would have stored.
    ASSERT_EQ(ReadCnvVariables("in/cast.cnv", s.m_CalcArray, kSensorlagExcludedVariables, error), 1) << error;
    // One value for each of the five columns; index 1 is the primary conductivity.
    s.m_AdvanceValues = {0.0, 0.073, 0.0, 0.0, 0.0};
    // Runs after the defaults and before the file is written, so a test can replace any part of
    // the setup.
    if (change) change(s);
    ASSERT_EQ(module.WritePsaFileXML("align.psa"), 1);
  }
  TestDriver driver;
};

TEST_F(SensorlagFiles, TheSetupFileRoundTripsWithTheAdvancesNamed) {
  CSensorlag_Psu defaults;
  EXPECT_EQ(defaults.GetModuleKind(), 0);
  EXPECT_EQ(defaults.GetDefaultFileName(), "Sensorlag.psa");
  EXPECT_TRUE(defaults.m_AdvanceValues.empty());
  WriteSetup();
  const std::string text = ReadFile("align.psa");
  EXPECT_NE(text.find("<ValArray size=\"5\""), std::string::npos) << text;
  // Items count from 0 and the value has six decimals, so the advance of 0.073 at the second
  // column reads 0.073000 under index 1.
  EXPECT_NE(text.find("<ValArrayItem index=\"1\" value=\"0.073000\" variable_name=\"" + Name(12, 58) + "\""),
            std::string::npos)
      << text;
  CSensorlag reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("align.psa", 0), 1);
  EXPECT_EQ(reader.Setup().m_AdvanceValues, (std::vector<double>{0.0, 0.073, 0.0, 0.0, 0.0}));
  ASSERT_EQ(reader.WritePsaFileXML("again.psa"), 1);
  EXPECT_EQ(ReadFile("again.psa"), text);

  // A setup without columns is written without any ValArray element, not with one of size 0.
  CSensorlag empty(nullptr, nullptr);
  ASSERT_EQ(empty.WritePsaFileXML("empty.psa"), 1);
  EXPECT_EQ(ReadFile("empty.psa").find("ValArray"), std::string::npos);
}

TEST_F(SensorlagFiles, AnOlderBinarySetupIsRead) {
  CCalcArray list;
  std::string error;
  ASSERT_EQ(ReadCnvVariables("in/cast.cnv", list, kSensorlagExcludedVariables, error), 1);
  // The body has to follow the order SerializeData reads: a 32-bit version, the column list, then
  // one double per column with no count before them.
  moduletest::WriteOldSetup("old.psu", "Align CTD", [&](CArchive& archive) {
    archive << int32_t{1};
    list.Serialize(archive);
    for (double advance : {0.5, 0.0, -0.25, 0.0, 0.0}) archive << advance;
  });
  tw::os::MessageBoxAnswerer quiet([](const std::string&, const std::string&, UINT) { return 0; });
  CSensorlag reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("old.psu", 0), 1);
  EXPECT_TRUE(reader.Setup().m_CalcArray.IsEqual(list));
  EXPECT_EQ(reader.Setup().m_AdvanceValues, (std::vector<double>{0.5, 0.0, -0.25, 0.0, 0.0}));
}

TEST_F(SensorlagFiles, ABatchLineRunsTheModuleByItsClassIdentifier) {
  WriteSetup();
  // The 0 is the module kind, the same number the server registers the object under.
  EXPECT_EQ(moduletest::RunAsBatchLine(driver, 0, "align.psa"), 1);
  // Only the advanced column is named in the header line; the four columns at 0 do not appear.
  EXPECT_EQ(moduletest::HeaderLine("out/cast.cnv", "# sensorlag_adv"), "# sensorlag_adv = " + Name(12, 58) + " 0.073");
}

TEST_F(SensorlagFiles, StartingWithoutAdvancesOpensTheAdvanceDialogAndClearAllAndOkStoreTheCells) {
  // Five zeros keep the list at full length but leave nothing to align, which is what
  // CanStartProcessing refuses.
  WriteSetup([](CSensorlag_Psu& s) { s.m_AdvanceValues.assign(5, 0.0); });
  CSensorlag module(nullptr, nullptr);
  ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("align.psa", 1), 1);
  ASSERT_EQ(module.GetInterface()->SetInputFiles("in/cast.cnv"), 1);
  ASSERT_EQ(module.GetInterface()->SetOutputDirectory("out"), 1);
  driver.AnswerBox("Nothing To Do", "Advance values have not been entered.", IDOK);
  // This dialog opens from the automatic start after the refusal, without a click on the page's
  // button, so its handler is set before Run.
  driver.OnDialog("Enter Advance Values", [&](HWND dialog) {
    CUGCtrl* grid = GridOf(dialog);
    ASSERT_NE(grid, nullptr);
    EXPECT_STREQ(grid->QuickGetText(0, -1), "Advance [s]");
    EXPECT_STREQ(grid->QuickGetText(-1, -1), "Variable Name [unit]");
    EXPECT_EQ(grid->GetNumberRows(), 5);
    grid->QuickSetText(0, 0, "0.5");
    // A text that is no number reads as 0. With rows 1 and 4 untouched the stored list becomes
    // 0.5, 0, 0, -1.25, 0.
    grid->QuickSetText(0, 2, "abc");
    grid->QuickSetText(0, 3, "-1.25");
    EXPECT_TRUE(driver.Click(dialog, IDOK));
  });
  driver.OnDialog("Align CTD", [&](HWND sheet) {
    // Lets the pending start run, with its refusal and the advance dialog, before the stored
    // advances are checked.
    TestDriver::PumpPending();
    EXPECT_EQ(driver.Dialogs().back(), "Enter Advance Values");
    EXPECT_EQ(module.Setup().m_AdvanceValues, (std::vector<double>{0.5, 0.0, 0.0, -1.25, 0.0}));
    // A second handler for the same title serves the next opening, which comes from the button on
    // the page.
    driver.OnDialog("Enter Advance Values", [&](HWND dialog) {
      EXPECT_TRUE(driver.Click(dialog, Dlg::IDC_CLEAR_ALL));
      EXPECT_STREQ(GridOf(dialog)->QuickGetText(0, 0), "0");
      EXPECT_TRUE(driver.Click(dialog, IDCANCEL));
    });
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    EXPECT_TRUE(driver.Click(moduletest::ActivePage(sheet), D::IDC_ENTER_ADVANCES));
    // Clear All has set the cells to 0, but the setup still holds 0.5 because only OK copies the
    // cells back.
    EXPECT_EQ(module.Setup().m_AdvanceValues[0], 0.5) << "Cancel keeps the advances";
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  // The first argument asks for an automatic start. The refused start and the cancelled sheet give
  // 0, and no output file may exist.
  EXPECT_EQ(module.GetInterface()->Run(1, 0, 0), 0);
  EXPECT_FALSE(fs::exists("out/cast.cnv"));
}

TEST_F(SensorlagFiles, ANewInputFileKeepsEachAdvanceWithItsVariableAndDropsTheMissingSilentlyWithTheWarningOff) {
  WriteSetup([](CSensorlag_Psu& s) { s.m_AdvanceValues = {0.0, 0.073, 0.0, 0.5, 0.0}; });  // c0 and t1
  // Three of these five columns can be aligned, and they stand in another order than in the cast,
  // so an advance kept by position instead of by variable could end up on the wrong one.
  moduletest::WriteCast("in/other.cnv", {Name(70, 49), Name(12, 58), Name(67, 3), Name(81, 6), Name(20)});
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  CSensorlag module(nullptr, nullptr);
  ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("align.psa", 1), 1);
  driver.OnDialog("Align CTD", [&](HWND sheet) {
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    // The setup file brings columns and advances but no input file, and the button depends on the
    // number of input files alone.
    EXPECT_FALSE(TestDriver::IsEnabled(moduletest::ActivePage(sheet), D::IDC_ENTER_ADVANCES)) << "no input file selected";
    ASSERT_TRUE(driver.SelectTab(sheet, 0));
    // With the warning off, a box about the dropped column would count as unexpected and fail the
    // test.
    ASSERT_TRUE(driver.ChooseCommand(sheet, ID_SD_INCONSISTENT));  // the warning off
    HWND file = GetParent(TestDriver::Control(sheet, CFilePropPage::IDC_STATUS));
    driver.AnswerFileDialog((fs::current_path() / "in/other.cnv").string());
    driver.AnswerBox("Input Directory Has Changed", "", IDNO);
    EXPECT_TRUE(driver.Click(file, CFilePropPage::IDC_INPUT_SELECT));
    const CSensorlag_Psu& s = module.Setup();
    ASSERT_EQ(s.m_CalcArray.GetSize(), 3);
    // The conductivity keeps its 0.073, and the 0.5 is gone together with the column that
    // other.cnv lacks.
    EXPECT_EQ(s.m_AdvanceValues, (std::vector<double>{0.0, 0.073, 0.0})) << "salinity, c0, t0; t1 went";
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    EXPECT_TRUE(TestDriver::IsEnabled(moduletest::ActivePage(sheet), D::IDC_ENTER_ADVANCES));
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  module.GetInterface()->Run(0, 0, 0);
}

TEST_F(SensorlagFiles, MoreAdvancesThanOneRunAlignsAreRefusedFromASetupFileAsFromTheDialog) {
  std::vector<std::string> names;
  // Ten voltage columns, a temperature and a conductivity make the twelve that can be aligned; the
  // last of the thirteen names is excluded.
  for (int i = 0; i < 10; ++i) names.push_back("v" + std::to_string(i));
  names.insert(names.end(), {Name(81, 6), Name(12, 58), Name(20)});
  moduletest::WriteCast("in/volts.cnv", names, 48);
  CSensorlag writer(nullptr, nullptr);
  std::string error;
  ASSERT_EQ(ReadCnvVariables("in/volts.cnv", writer.Setup().m_CalcArray, kSensorlagExcludedVariables, error), 1);
  ASSERT_EQ(writer.Setup().m_CalcArray.GetSize(), 12);
  writer.Setup().m_AdvanceValues.assign(12, 0.5);
  writer.Setup().m_AdvanceValues[11] = 0.0;  // eleven advanced
  // Writing does not check the number of advances, so a file with eleven can be made here to test
  // the reader.
  ASSERT_EQ(writer.WritePsaFileXML("many.psa"), 1);
  {
    // The block limits this answerer to the read, so that the boxes of the dialog below go to the
    // driver.
    tw::os::MessageBoxAnswerer quiet([](const std::string&, const std::string&, UINT) { return IDOK; });
    CSensorlag reader(nullptr, nullptr);
    // The read as a whole still succeeds: the columns are taken, the advances all become 0 and the
    // error text names ValArray.
    ASSERT_EQ(reader.ReadPsuFile("many.psa", 1), 1);
    EXPECT_EQ(reader.Setup().m_AdvanceValues, std::vector<double>(12, 0.0));
    EXPECT_EQ(reader.GetXMLErrorText(), "ValArray");
  }

  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  std::vector<double> advances(12, 0.0);
  driver.OnDialog("Enter Advance Values", [&](HWND dialog) {
    CUGCtrl* grid = GridOf(dialog);
    // Rows 0 to 10 make eleven advances, one over the limit of ten.
    for (long row = 0; row < 11; ++row) grid->QuickSetText(0, row, "0.5");
    driver.AnswerBox("Enter Advance Values", "At most 10 variables can be advanced at once.", IDOK);
    EXPECT_TRUE(driver.Click(dialog, IDOK));
    EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog stays open";
    // Clearing one row leaves exactly ten, which the second OK has to accept, so the limit itself
    // is allowed.
    grid->QuickSetText(0, 10, "0");
    EXPECT_TRUE(driver.Click(dialog, IDOK));
  });
  EXPECT_TRUE(CCalcListSensorlag_Dlg::EnterAdvanceValues(writer.Setup().m_CalcArray, advances));
  EXPECT_EQ(CountAdvanced(advances), 10);
}

}  // namespace
