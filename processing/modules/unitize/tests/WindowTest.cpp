// The data conversion window driven through the headless renderer: the
// Data Setup page, the start checks of the module and the start-time prompt.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/calc/StaticDataPage.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Profile.h"
#include "processing/framework/FilePropPage.h"
#include "processing/framework/StepdeckPropSheet.h"
#include "processing/framework/StepdeckSettings.h"
#include "processing/modules/unitize/DataPropPage.h"
#include "processing/modules/unitize/tests/UnitizeFixture.h"

namespace {

namespace fs = std::filesystem;
using D = CDataPropPage;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

// The Data Setup page of an open sheet (its group box is its own).
HWND DataPage(HWND sheet) { return GetParent(TestDriver::Control(sheet, D::IDC_START_TIME_GROUP)); }

// The fixture works with paths relative to the sandbox. The driver is declared before the module,
// so it is built first and destroyed last, and it outlives any window the module still has open.
struct Window {
  Window() {
    // Whatever the driver reports as unexpected fails the test, so a stray message box or dialog
    // cannot pass unnoticed. A test that provokes such a report on purpose must replace this
    // handler for that moment.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    fs::create_directories("in");
    fs::create_directories("out");
    unitizetest::WriteCast("in/cast", "in/deck.xmlcon");
  }
  // Opens the module's window over `setup` and runs `script` in it.
  int Open(const std::function<void(CUnitizePsu&)>& setup, const std::function<void(HWND)>& script,
           int autoStart = 0) {
    // The setup file has to be on disk before SetProgramSetupFile names it below. Its
    // configuration path is absolute, while the module is given relative paths for the rest.
    unitizetest::WriteSetup("convert.psa", (SandboxDir() / "in" / "deck.xmlcon").string(), setup);
    // The script is registered before Run because Run opens the window and returns only once the
    // script has closed it. Each script therefore has to end with Cancel or Exit, and checks
    // placed after Open see the finished result.
    driver.OnDialog("Data Conversion", script, autoStart != 0);
    EXPECT_EQ(module.GetInterface()->SetProgramSetupFile("convert.psa", 1), 1);
    EXPECT_EQ(module.GetInterface()->SetInputFiles("in/cast.hex"), 1);
    EXPECT_EQ(module.GetInterface()->SetOutputDirectory("out"), 1);
    return module.GetInterface()->Run(autoStart, 0, autoStart);
  }
  TestDriver driver;
  CUnitize module{nullptr, nullptr};
};

TEST(UnitizeWindow, DataSetupPageShowsTheSetupAndGreysWhatDoesNotApply) {
  Window w;
  w.Open(
      [](CUnitizePsu& s) {
        s.m_StartTimeOption = 3;
        s.m_ScansToSkip = 5;
      },
      [&](HWND sheet) {
        // Tab 1 is the Data Setup page, tab 0 the File page and tab 2 the Miscellaneous page.
        ASSERT_TRUE(w.driver.SelectTab(sheet, 1));
        HWND page = DataPage(sheet);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(TestDriver::CheckState(page, D::IDC_START_UPLOAD), BST_CHECKED);
        EXPECT_EQ(TestDriver::Text(page, D::IDC_SCANS_TO_SKIP), "5");
        // The lambda above does not set the duration, so this value comes from the setup that the
        // fixture writes.
        EXPECT_EQ(TestDriver::Text(page, D::IDC_DURATION), "2");
        EXPECT_EQ(TestDriver::Items(page, D::IDC_CREATE_FILE),
                  (std::vector<std::string>{"Create converted data (.CNV) file only", "Create bottle (.ROS) file only",
                                            "Create both data and bottle file"}));
        // Only the data file: no scan ranges to set; scans to process only without "to end".
        for (int id : {D::IDC_SCAN_RANGE_SOURCE, D::IDC_OFFSET, D::IDC_DURATION}) {
          EXPECT_FALSE(TestDriver::IsEnabled(page, id)) << id;
        }
        // Scans to process stays grey while "to end" is checked. Unchecking the box must enable it
        // at once, without leaving the page.
        EXPECT_FALSE(TestDriver::IsEnabled(page, D::IDC_SCANS_TO_PROCESS));
        EXPECT_TRUE(w.driver.Check(page, D::IDC_TO_END, BST_UNCHECKED));
        EXPECT_TRUE(TestDriver::IsEnabled(page, D::IDC_SCANS_TO_PROCESS));
        // Index 1 is the bottle file only, the second entry of the list checked above. Choosing it
        // brings the scan range source to life.
        EXPECT_TRUE(w.driver.SelectCombo(page, D::IDC_CREATE_FILE, 1));
        EXPECT_TRUE(TestDriver::IsEnabled(page, D::IDC_SCAN_RANGE_SOURCE));
        // Only the bottle file: the proposed output name follows.
        HWND file = GetParent(TestDriver::Control(sheet, CFilePropPage::IDC_STATUS));
        // The File page is not the active tab here, so its output name must change with the combo
        // box itself and not only when the user returns to that page.
        EXPECT_EQ(TestDriver::Text(file, CFilePropPage::IDC_OUTPUT_FILE), "cast.ros");
        // A name the user gave keeps its stem.
        EXPECT_TRUE(w.driver.SelectTab(sheet, 0));
        EXPECT_TRUE(w.driver.SetText(file, CFilePropPage::IDC_OUTPUT_FILE, "station7.ros", CFilePropPage::IDC_NAME_APPEND));
        EXPECT_TRUE(w.driver.SelectTab(sheet, 1));
        EXPECT_TRUE(w.driver.SelectCombo(page, D::IDC_CREATE_FILE, 0));
        // Index 0 goes back to the data file only. Just the extension changes, from station7.ros
        // to station7.cnv; a name proposed afresh from the input would be cast.cnv.
        EXPECT_EQ(TestDriver::Text(file, CFilePropPage::IDC_OUTPUT_FILE), "station7.cnv");
        EXPECT_TRUE(w.driver.Click(sheet, IDCANCEL));
      });
}

TEST(UnitizeWindow, ARefusedNumberKeepsTheUserOnTheDataSetupPage) {
  Window w;
  // The answer is queued before the window opens, because the message appears in the middle of the
  // tab change and would otherwise find no reply.
  w.driver.AnswerBox("", "", IDOK);  // the reader's message
  w.Open({}, [&](HWND sheet) {
    ASSERT_TRUE(w.driver.SelectTab(sheet, 1));
    HWND page = DataPage(sheet);
    EXPECT_TRUE(w.driver.SetText(page, D::IDC_SCANS_TO_SKIP, "-1"));
    w.driver.onUnexpected = nullptr;  // the refused tab change is the point
    EXPECT_FALSE(w.driver.SelectTab(sheet, 0));
    // The handler is put back right after the one refused change, so surprises in the rest of the
    // script fail the test again.
    w.driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    EXPECT_TRUE(IsWindowVisible(page)) << "the page stays";
    EXPECT_TRUE(w.driver.SetText(page, D::IDC_SCANS_TO_SKIP, "3"));
    EXPECT_TRUE(w.driver.SelectTab(sheet, 0));
    EXPECT_FALSE(IsWindowVisible(page));
    // Leaving the page is enough to carry the number into the module's setup; no start and no save
    // is needed.
    EXPECT_EQ(w.module.Setup().m_ScansToSkip, 3);
    EXPECT_TRUE(w.driver.Click(sheet, IDCANCEL));
  });
}

TEST(UnitizeWindow, StartWithoutOutputVariablesOpensTheVariableDialog) {
  Window w;
  // With the output variables emptied, the start check has nothing to convert and must stop before
  // the run.
  w.Open([](CUnitizePsu& s) { s.m_CalcArray.Empty(); },
         [&](HWND sheet) {
           // Both answers are registered before the start command: first the message box, then the
           // variable dialog that follows it.
           w.driver.AnswerBox("Nothing To Do", "Output variables have not been selected.", IDOK);
           w.driver.OnDialog("Select Output Variables",
                             [&](HWND dialog) { EXPECT_TRUE(w.driver.Click(dialog, IDCANCEL)); });
           ASSERT_TRUE(w.driver.ChooseCommand(sheet, ID_SD_START));
           // The start is handled from the message queue, so the queue is pumped before the
           // results are examined.
           TestDriver::PumpPending();
           EXPECT_EQ(w.driver.Dialogs().back(), "Select Output Variables");
           EXPECT_NE(DataPage(sheet), nullptr);
           EXPECT_TRUE(IsWindowVisible(DataPage(sheet))) << "the Data Setup page is active";
           EXPECT_FALSE(fs::exists("out/cast.cnv"));
           EXPECT_TRUE(w.driver.Click(sheet, IDCANCEL));
         });
}

}  // namespace

namespace {

// This test does without the Window fixture because no setup file may be named: the module has to
// fall back on its own default, Unitize.psa, and write it.
TEST(UnitizeWindow, AFirstStartWritesTheDefaultSetupAndTheConversionDefaultsOfTheSettingsFile) {
  tw::mfc::TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  driver.AnswerBox("Default program settup file", "", IDOK);
  driver.OnDialog("Data Conversion", [&](HWND sheet) { EXPECT_TRUE(driver.Click(sheet, IDCANCEL)); });
  CUnitize module(nullptr, nullptr);
  module.GetInterface()->Run(0, 0, 0);
  EXPECT_TRUE(fs::exists(module.m_strSetupFilePath));
  EXPECT_EQ(fs::path(module.m_strSetupFilePath).filename(), "Unitize.psa");
  const std::string ini = CStepdeckSettings::FindIniPath();
  const std::pair<const char*, const char*> keys[] = {
      {"TWL 66 digiquartz freq stored in", "3 bytes"}, {"TWL 66 wrap conductivity freq", "no"},
      {"TWL 264 plus volt range", "0-5V"},           {"disable serial number check", "no"},
      {"force 66 to 69", "no"},
  };
  // A key that was not written reads back as the empty default given here, which equals none of
  // the expected values, so a missing key fails as clearly as a wrong one.
  for (auto [key, value] : keys) {
    char read[64] = {};
    GetPrivateProfileString("Data Conversion", key, "", read, sizeof read, ini.c_str());
    EXPECT_STREQ(read, value) << key;
  }
}

}  // namespace

namespace {

TEST(UnitizeWindow, SettingsOfTheMiscellaneousPageReachTheRun) {
  Window w;
  w.Open({}, [&](HWND sheet) {
    ASSERT_TRUE(w.driver.SelectTab(sheet, 2));
    HWND misc = GetParent(TestDriver::Control(sheet, CalcCTD::IDC_LATITUDE));
    EXPECT_TRUE(w.driver.SetText(misc, CalcCTD::IDC_LATITUDE, "54.5"));
    // Leaving the Miscellaneous page takes over the typed latitude before the run starts.
    ASSERT_TRUE(w.driver.SelectTab(sheet, 0));
    HWND file = GetParent(TestDriver::Control(sheet, CFilePropPage::IDC_STATUS));
    ASSERT_TRUE(w.driver.ChooseCommand(sheet, ID_SD_START));
    TestDriver::PumpPending();  // the start
    // The conversion runs on a thread of its own. The message loop is kept going until the module
    // clears the handle, and only then are the status text and the output file final.
    TestDriver::RunLoopUntil([&] { return w.module.m_hThread == nullptr; });
    EXPECT_EQ(TestDriver::Text(file, CFilePropPage::IDC_STATUS), "Processing complete");
    EXPECT_TRUE(w.driver.Click(sheet, IDCANCEL));
  });
  // The 54.5 typed in the window appears in the header with two decimals, as 54.50.
  EXPECT_NE(ReadFile("out/cast.cnv").find("Depth [salt water, m], lat = 54.50"), std::string::npos);
}

}  // namespace

namespace {

TEST(UnitizeWindow, ASetupFileThatFailsHalfWayLeavesTheSetupAsItWas) {
  Window w;
  // The damaged file holds 99 and the open setup 7, so any value that leaked from the failed load
  // would show.
  unitizetest::WriteSetup("damaged.psa", (SandboxDir() / "in" / "deck.xmlcon").string(),
                          [](CUnitizePsu& s) { s.m_ScansToSkip = 99; });
  std::string text = ReadFile("damaged.psa");
  // The 19 characters replaced are exactly the searched text. If it were not found, replace would
  // throw, so the test cannot pass on an undamaged file.
  text.replace(text.find("<CalcArray Size=\"5\""), 19, "<CalcArray Size=\"99999\"");
  tw::testing::WriteFile("damaged.psa", text);
  w.Open([](CUnitizePsu& s) { s.m_ScansToSkip = 7; },
         [&](HWND sheet) {
           HWND file = GetParent(TestDriver::Control(sheet, CFilePropPage::IDC_STATUS));
           w.driver.AnswerFileDialog((SandboxDir() / "damaged.psa").string());
           w.driver.AnswerBox("", "", IDOK);  // the loader's message
           ASSERT_TRUE(w.driver.Click(file, CFilePropPage::IDC_OPEN));
           EXPECT_EQ(w.module.Setup().m_ScansToSkip, 7) << "nothing of the damaged file is kept";
           EXPECT_EQ(w.module.Setup().m_CalcArray.GetSize(), 5);
           EXPECT_EQ(fs::path(w.module.m_strSetupFilePath).filename(), "convert.psa");
           EXPECT_TRUE(w.driver.Click(sheet, IDCANCEL));
         });
}

}  // namespace

namespace {

TEST(UnitizeWindow, ExitTakesTheEditsOfTheDataSetupPage) {
  Window w;
  w.driver.AnswerBox("Program Setup Has Changed", "Do you want to save your changes to convert.psa?", IDYES);
  w.Open({}, [&](HWND sheet) {
    ASSERT_TRUE(w.driver.SelectTab(sheet, 1));
    EXPECT_TRUE(w.driver.SetText(DataPage(sheet), D::IDC_SCANS_TO_SKIP, "12"));
    // The edited page is still the active one when Exit is chosen, so no tab change has taken over
    // the 12 beforehand.
    EXPECT_TRUE(w.driver.ChooseCommand(sheet, ID_SD_EXIT));
  });
  // A second module reads the file back, which proves that the edit reached the disk and not just
  // the first module's memory.
  CUnitize reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("convert.psa", 0), 1);
  EXPECT_EQ(reader.Setup().m_ScansToSkip, 12);
}

}  // namespace

namespace {

TEST(UnitizeWindow, ASetupWhoseConfigurationCannotBeReadLeavesNoOtherConfigurationInUse) {
  Window w;
  tw::testing::WriteFile("in/bad.xmlcon", "not a configuration");
  unitizetest::WriteSetup("other.psa", (SandboxDir() / "in" / "bad.xmlcon").string());
  // Opened over the setup that the window started with, whose configuration loaded.
  const std::string other = (SandboxDir() / "other.psa").string();
  w.Open({}, [&](HWND sheet) {
    HWND file = GetParent(TestDriver::Control(sheet, CFilePropPage::IDC_STATUS));
    // A configuration has to be loaded at this point, or the null expected after the second setup
    // would prove nothing.
    ASSERT_NE(w.module.m_ConfigCTD.GetCTD(), nullptr);
    w.driver.AnswerFileDialog(other);
    ASSERT_TRUE(w.driver.Click(file, CFilePropPage::IDC_OPEN));
    EXPECT_EQ(w.module.m_ConfigCTD.GetCTD(), nullptr) << "the earlier file's configuration is not kept";
    EXPECT_FALSE(TestDriver::IsEnabled(file, CFilePropPage::IDC_CONFIG_MODIFY));
    EXPECT_TRUE(w.driver.Click(sheet, IDCANCEL));
  });
}

}  // namespace
