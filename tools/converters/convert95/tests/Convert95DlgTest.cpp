// The Convert95 window through the headless driver: the outputs derived from
// the upload, the checks before a conversion, a conversion to its end, and
// closing the window while one runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "terminal/conversion/Convert.h"
#include "terminal/link/Application.h"
#include "terminal/link/Settings.h"
#include "tools/converters/convert95/Convert95Dlg.h"
#include "tools/converters/convert95/tests/Upload95.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace convert95_test;
using tw::mfc::TestDriver;
using D = CConvert95Dlg;
namespace fs = std::filesystem;

// Runs the Convert95 dialog without a user and checks its controls, its messages and the files it
// leaves. A test writes an upload into the sandbox, registers a handler for the dialog and then
// calls DoModal, which returns once the handler has clicked Exit. Answers to message boxes and
// file dialogs are queued before the click that opens them. The conversion runs on its own thread
// and reports by posted messages, so a test has to run the message loop before the window can show
// the end.
const SCounts kPressure{30000, 240000000, 30000, 120000000, 30000};

class Convert95Window : public ::testing::Test {
 protected:
  void SetUp() override {
    TWTerminal::SetApplication(4);
    TWTerminal::SetIniFileName("PortalkV2.ini");
    // The tests expect both outputs beside the upload, in the sandbox, so this option must be set
    // before a dialog derives its paths.
    TWTerminal::CConvert::SetOutputDirectoryOption(0);
    ASSERT_TRUE(TWUtility::CDiagnostics::Initialize(Path("convert95.log").c_str(), 3, 1));
    // The tag map belongs to the process, not to a converter, so it has to exist before a
    // conversion starts; TearDown destroys it again for the next test.
    ASSERT_GT(PT95::CConvert95data::InitializeTagMap(), 0);
    // A box or dialog without a queued answer fails the test, so the tests also prove that no
    // further message appears.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << "unexpected: " << what; };
  }
  void TearDown() override {
    PT95::CConvert95data::DestroyTagMap();
    TWUtility::CDiagnostics::Cleanup();
  }
  static std::string Path(const std::string& name) { return (tw::testing::SandboxDir() / name).string(); }
  // An upload of `pages` pages of pressure samples.
  static std::string WriteUpload(const std::string& name, int pages) {
    std::string memory;
    // A page holds 34 samples, one in its header and 33 after it, and the high-frequency count of
    // 240000000 makes each last 60 seconds. Numbers and times therefore run on from page to page:
    // page 2 starts at number 68 and second 4080.
    for (int i = 0; i < pages; ++i)
      memory += Page(static_cast<uint32_t>(34 * i), static_cast<uint32_t>(60 * 34 * i), kPressure,
                     std::vector<SCounts>(33, kPressure));
    return tw::testing::WriteFile(Path(name), Upload(Block(0, memory))).string();
  }

  TestDriver driver;
  TWBuildDlg::SDiagnosticsDlgParamaters diagnostics;
};

TEST_F(Convert95Window, AnUploadGivenAtStartIsConvertedIntoBothOutputs) {
  const std::string input = WriteUpload("tsu1.xml", 3);
  D dialog(diagnostics);
  dialog.SetInputPath(input);
  // Only registers the handler; it runs inside DoModal below, while the locals it captures by
  // reference are still alive.
  driver.OnDialog("Convert95", [&](HWND d) {
    EXPECT_EQ(TestDriver::Text(d, D::IDC_INPUT_PATH), input);
    EXPECT_EQ(TestDriver::Text(d, D::IDC_PRESSURE_PATH), Path("tsu1_press.txt"));
    EXPECT_EQ(TestDriver::Text(d, D::IDC_REFERENCE_PATH), Path("tsu1_ref.txt"));
    EXPECT_TRUE(TestDriver::IsVisible(d, D::IDC_CONVERT));
    EXPECT_FALSE(TestDriver::IsVisible(d, D::IDC_CANCEL_CONVERSION));
    EXPECT_TRUE(driver.Click(d, D::IDC_CONVERT));
    EXPECT_TRUE(TestDriver::IsVisible(d, D::IDC_CANCEL_CONVERSION));
    // The window learns of the end from a posted message, so the loop must run here; waiting
    // without it would never change IsConverting.
    EXPECT_TRUE(TestDriver::RunLoopUntil([&] { return !dialog.IsConverting(); }));
    EXPECT_EQ(TestDriver::Text(d, D::IDC_STATUS), "Success.");
    EXPECT_TRUE(TestDriver::IsVisible(d, D::IDC_CONVERT));
    // A second run asks before it overwrites both.
    driver.AnswerBox("Convert95", "OK to overwrite '" + Path("tsu1_press.txt") + "' and '" + Path("tsu1_ref.txt") + "'?",
                     IDNO);
    EXPECT_TRUE(driver.Click(d, D::IDC_CONVERT));
    // With No as the answer no thread is started, and the files of the first run stay for the
    // checks after DoModal.
    EXPECT_FALSE(dialog.IsConverting());
    EXPECT_TRUE(driver.Click(d, IDOK));  // Exit
  });
  dialog.DoModal();
  const std::string pressure = tw::testing::ReadFile(Path("tsu1_press.txt"));
  // One heading and 34 lines for each of the three pages: 103 line ends.
  EXPECT_EQ(std::count(pressure.begin(), pressure.end(), '\n'), 1 + 3 * 34);
  // The upload has pressure pages only, yet the reference file is still made and holds its
  // heading, here the one for engineering units.
  EXPECT_EQ(tw::testing::ReadFile(Path("tsu1_ref.txt")),
            "SampleNum\tSeconds since Y2K\tTime\tThermistor\tPCBTemp\trefCalcFreq\trefCalcFreqError\r\n");
}

TEST_F(Convert95Window, TheChecksBeforeAConversion) {
  const std::string input = WriteUpload("tsu2.xml", 1);
  const std::string other = tw::testing::WriteFile(
      Path("oxbow.xml"), "<TWLDataUploadFile><InstrumentState><HardwareData DeviceType='TWL69plus'/>"
                         "</InstrumentState></TWLDataUploadFile>").string();
  D dialog(diagnostics);
  driver.OnDialog("Convert95", [&](HWND d) {
    // Without an upload the input dialog opens after the message.
    driver.AnswerBox("Convert95", "Please select an input file and try again.", IDOK);
    // Queued ahead for the input dialog that follows the message; PumpPending below lets it open
    // and be cancelled before the next answers are queued.
    driver.CancelFileDialog();
    EXPECT_TRUE(driver.Click(d, D::IDC_CONVERT));
    TestDriver::PumpPending();
    driver.AnswerFileDialog(other);
    driver.AnswerBox("Convert95", "'" + other + "' is not a data file from an TWL95 Tsunameter.", IDOK);
    EXPECT_TRUE(driver.Click(d, D::IDC_BROWSE_INPUT));
    // A refused upload leaves no path behind, so the next browse starts from an empty field.
    EXPECT_EQ(TestDriver::Text(d, D::IDC_INPUT_PATH), "");
    driver.AnswerFileDialog(input);
    EXPECT_TRUE(driver.Click(d, D::IDC_BROWSE_INPUT));
    EXPECT_EQ(TestDriver::Text(d, D::IDC_PRESSURE_PATH), Path("tsu2_press.txt"));
    // Engineering units without a column: the column message; raw data needs none.
    for (UINT id : {D::IDC_SAMPLE_NUMBER, D::IDC_SECONDS, D::IDC_DATE_TIME, D::IDC_PSI, D::IDC_DBAR,
                    D::IDC_SENSOR_TEMPERATURE, D::IDC_BOARD_TEMPERATURE})
      EXPECT_TRUE(driver.Check(d, static_cast<int>(id), BST_UNCHECKED));
    driver.AnswerBox("Convert95",
                     "Please check the options you want included in the output file, or select Instrument raw data, "
                     "and try again.",
                     IDOK);
    EXPECT_TRUE(driver.Click(d, D::IDC_CONVERT));
    EXPECT_FALSE(dialog.IsConverting());
    EXPECT_TRUE(driver.Click(d, D::IDC_PRESSURE_RAW));
    // Raw data has fixed columns, so the choice of columns is disabled. The boxes are still
    // unchecked when the next click converts, which shows that the column check is left out for
    // raw data.
    EXPECT_FALSE(TestDriver::IsEnabled(d, D::IDC_PSI));
    EXPECT_TRUE(driver.Click(d, D::IDC_CONVERT));
    EXPECT_TRUE(TestDriver::RunLoopUntil([&] { return !dialog.IsConverting(); }));
    EXPECT_EQ(TestDriver::Text(d, D::IDC_STATUS), "Success.");
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  dialog.DoModal();
  // rfind from position 0 tests only the start of the file. The raw heading goes from SampleNum
  // straight to Time, where the one in engineering units has the seconds between them.
  EXPECT_EQ(tw::testing::ReadFile(Path("tsu2_press.txt")).rfind("SampleNum\tTime\tThermistor\t", 0), 0u);
}

TEST_F(Convert95Window, ClosingDuringAConversionWaitsForItsThread) {
  // 2000 pages are 1024000 bytes of memory, or 2048000 digits to read, so that the thread has
  // plenty to do when the window is closed.
  const std::string input = WriteUpload("tsu3.xml", 2000);
  D dialog(diagnostics);
  dialog.SetInputPath(input);
  driver.OnDialog("Convert95", [&](HWND d) {
    EXPECT_TRUE(driver.Click(d, D::IDC_CONVERT));
    // No message has been handled yet: to the window the conversion runs.
    driver.AnswerBox("Convert95", "Are you sure you want to quit?  A conversion is in progress!*", IDNO);
    // The answer No must leave the dialog open, or the second click on Exit would find no window.
    EXPECT_TRUE(driver.Click(d, IDOK));
    driver.AnswerBox("Convert95", "Are you sure you want to quit?  A conversion is in progress!*", IDYES);
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  dialog.DoModal();
  // The thread has ended and closed its outputs: what it wrote before it
  // saw the cancel is there, in whole lines.
  ASSERT_TRUE(fs::exists(Path("tsu3_press.txt")));
  const std::string pressure = tw::testing::ReadFile(Path("tsu3_press.txt"));
  // The cancel may be seen before the first page is decoded, so an empty file is a valid result; a
  // last line cut short is not.
  if (!pressure.empty()) {
    EXPECT_EQ(pressure.back(), '\n');
  }
}

}  // namespace

namespace {

// Code 7, the end of the recorded data, reads as a success to the user. Code 22 has a text
// although EEndCode does not list it.
TEST(Convert95EndTexts, TheTextsOfTheCodesTheConverterEndsWith) {
  const std::pair<int, const char*> texts[] = {{0, "Success."},
                                               {3, "Failed to parse data file."},
                                               {7, "Completed successfully."},
                                               {8, "Cancelled."},
                                               {12, "Failed. See error log for details."},
                                               {17, "Data block not complete."},
                                               {21, "Invalid page header."},
                                               {22, "Write failed."},
                                               {23, ""},
                                               {-1, ""}};
  for (const auto& [code, text] : texts) EXPECT_STREQ(CConvert95Dlg::EndCodeText(code), text) << code;
}

}  // namespace
