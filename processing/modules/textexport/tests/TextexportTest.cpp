// The text export module: its setup files (with the older time switch), its
// run as a batch line runs it, the time format dialog and the check before
// processing.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/mfc/Archive.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/MessageBox.h"
#include "processing/algorithms/textexport/TextexportData.h"
#include "processing/framework/ExStringArray.h"
#include "processing/framework/FilePropPage.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/modules/testsupport/ModuleTests.h"
#include "processing/modules/textexport/Textexport.h"
#include "processing/modules/textexport/TextexportPages.h"
#include "processing/modules/textexport/TimeFormatDlg.h"

namespace {

namespace fs = std::filesystem;
using D = CTextexportDataPage;
using T = textexport::CTimeFormatDlg;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

// Each test starts with in/cast.cnv written anew and an out directory to receive results. The
// paths are relative, so the working directory has to be writable.
struct TextexportFiles : ::testing::Test {
  TextexportFiles() {
    fs::create_directories("in");
    fs::create_directories("out");
    moduletest::WriteCast("in/cast.cnv");
  }
};

// Saves a setup that names the variables of in/cast.cnv with each one selected, after `change` has
// had its chance to alter it. The input file must exist already. A failed ASSERT returns from this
// helper alone, and the calling test goes on.
void WriteSetup(const std::string& path, const std::function<void(CTextexportPsu&)>& change = {}) {
  CTextexport module(nullptr, nullptr);
  CTextexportPsu& s = module.Setup();
  CCalcArray list;
  std::string error;
  ASSERT_EQ(ReadCnvVariables("in/cast.cnv", list, nullptr, error), 1) << error;
  s.m_CalcArray = list;
  // The select array runs parallel to the calc array, one entry per variable, so its size is taken
  // from the same list.
  s.m_SelectArray.assign(static_cast<std::size_t>(list.GetSize()), 1);
  if (change) change(s);
  ASSERT_EQ(module.WritePsaFileXML(path), 1);
}

// Saves a changed setup, reads it into a second module and saves it again to show that nothing is
// lost. The saved text is then edited into the older form, with one time switch in place of two
// format elements.
TEST_F(TextexportFiles, SetupDefaultsItsFileAndTheOlderTimeSwitch) {
  CTextexportPsu defaults;
  EXPECT_EQ(defaults.m_HeaderFile, 1);
  EXPECT_EQ(defaults.m_LinesPerPage, 60);
  EXPECT_EQ(defaults.m_LabelColumns.GetValue(), 2);
  EXPECT_EQ(defaults.m_BadFlagValue, 9.99e+29);
  EXPECT_EQ(defaults.GetModuleKind(), 2);
  EXPECT_EQ(defaults.GetDefaultFileName(), "Textexport.psa");

  // A format code, two strings and one cleared selection are set, so that a reader which skipped
  // one of these kinds of field would be noticed.
  WriteSetup("out.psa", [](CTextexportPsu& s) {
    s.m_SystemTimeConvFmt = 17;
    s.m_FirstColumnName = "station";
    s.m_FirstColumnValue = "12";
    s.m_SelectArray[2] = 0;
  });
  const std::string text = ReadFile("out.psa");
  CTextexport reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("out.psa", 0), 1);
  EXPECT_EQ(reader.Setup().m_SystemTimeConvFmt, 17);
  EXPECT_EQ(reader.Setup().m_FirstColumnName, "station");
  EXPECT_EQ(reader.Setup().m_SelectArray[2], 0);
  ASSERT_EQ(reader.WritePsaFileXML("again.psa"), 1);
  // Comparing the whole text also covers the fields that no expectation above names.
  EXPECT_EQ(ReadFile("again.psa"), text) << "the file round-trips byte for byte";

  // The UTC choice reaches the library as the format with local time off.
  STextexportData record;
  // Code 17 is split into two record fields here, format 1 and a local time flag of 0.
  reader.Setup().FillRecord(record);
  EXPECT_EQ(record.m_nSystemTimeFormat, 1);
  EXPECT_EQ(record.m_bSystemTimeToLocal, 0);

  // An older file's one switch sets both times to the date and time format.
  std::string old = text;
  // Both newer elements have to go, so that the switch alone decides these two times. Each erase
  // runs from the opening bracket through the next closing one, which relies on the element being
  // a single self-closing tag.
  for (const char* key : {"ElapsedTimeConvFmt", "SystemTimeConvFmt"}) {
    const std::size_t at = old.find(std::string("<") + key);
    old.erase(at, old.find('>', at) + 1 - at);
  }
  const std::string before = "<JulianDaysConvFmt";
  // Inserting just ahead of the Julian days element keeps the switch inside the same parent as the
  // other settings.
  old.insert(old.find(before), "<ConvertTime value=\"1\"/>");
  WriteFile("old.psa", old);
  CTextexport oldReader(nullptr, nullptr);
  ASSERT_EQ(oldReader.ReadPsuFile("old.psa", 0), 1);
  EXPECT_EQ(oldReader.Setup().m_ElapsedTimeConvFmt, 5);
  EXPECT_EQ(oldReader.Setup().m_SystemTimeConvFmt, 5);
}

// The lambda writes the module's part of the older binary file. That form carries no field names,
// so order and integer width alone decide which value reaches which field.
TEST_F(TextexportFiles, AnOlderBinarySetupIsRead) {
  CCalcArray list;
  std::string error;
  ASSERT_EQ(ReadCnvVariables("in/cast.cnv", list, nullptr, error), 1);
  moduletest::WriteOldSetup("old.psu", "ASCII Out", [&](CArchive& archive) {
    // The second number, 0, comes back as the header file flag and the last, 40, as the lines per
    // page. Both differ from the defaults 1 and 60, so a read that changed nothing would fail.
    archive << int32_t{1} << int32_t{0} << int32_t{1} << int32_t{1} << int32_t{40};
    // The constructor takes the value, then the lowest and highest allowed: label columns 1 within
    // 0 to 2, then separator 2 within 0 to 3.
    StoreRangeArchive(archive, CRange<int>(1, 0, 2));
    StoreRangeArchive(archive, CRange<int>(2, 0, 3));
    archive << int32_t{2} << int32_t{1} << CString("ship") << CString("7") << int32_t{1} << -9.99;
    list.Serialize(archive);
    // One flag per variable follows the list, with the second alone set, so a shifted or inverted
    // read shows up in entries 0 and 1.
    for (int i = 0; i < list.GetSize(); ++i) archive << int32_t{i == 1 ? 1 : 0};
  });
  // Boxes raised during the read are answered with 0 instead of waiting for a person, so this
  // object has to live until the read is done.
  tw::os::MessageBoxAnswerer quiet([](const std::string&, const std::string&, UINT) { return 0; });
  CTextexport reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("old.psu", 0), 1);
  const CTextexportPsu& s = reader.Setup();
  EXPECT_EQ(s.m_HeaderFile, 0);
  EXPECT_EQ(s.m_LinesPerPage, 40);
  EXPECT_EQ(s.m_LabelColumns.GetValue(), 1);
  EXPECT_EQ(s.m_ColumnSeparator.GetValue(), 2);
  EXPECT_EQ(s.m_JulianDaysConvFmt, 2);
  EXPECT_EQ(s.m_FirstColumnName, "ship");
  EXPECT_EQ(s.m_FirstColumnValue, "7");
  EXPECT_EQ(s.m_BadFlagValue, -9.99);
  EXPECT_EQ(s.m_SelectArray[1], 1);
  EXPECT_EQ(s.m_SelectArray[0], 0);
}

// The default setup wants both files and the helper selects each variable, so one input leaves a
// .hdr and an .asc under its own stem.
TEST_F(TextexportFiles, ABatchLineWritesTheHeaderAndDataFiles) {
  WriteSetup("out.psa");
  TestDriver driver;
  EXPECT_EQ(moduletest::RunAsBatchLine(driver, 2, "out.psa"), 1);
  EXPECT_TRUE(fs::exists("out/cast.hdr"));
  EXPECT_TRUE(fs::exists("out/cast.asc"));
}

// Opens the format dialog twice from the second tab with the same choices, cancelling first and
// then saving. Each handler is registered before the call that opens its window, because the
// window is modal and the call returns after it has closed.
TEST_F(TextexportFiles, TheTimeFormatDialogStoresTheChosenCodes) {
  WriteSetup("out.psa");
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  CTextexport module(nullptr, nullptr);
  ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("out.psa", 1), 1);
  ASSERT_EQ(module.GetInterface()->SetInputFiles("in/cast.cnv"), 1);
  driver.OnDialog(Stepdeck::GetModuleDisplayName(2), [&](HWND sheet) {
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    HWND page = moduletest::ActivePage(sheet);
    // Cancel goes first, while the codes are still 0, so that a cancel which stored something
    // would be seen.
    for (const auto& [button, id] : {std::pair{IDCANCEL, IDCANCEL}, std::pair{IDOK, IDOK}}) {
      // The init capture copies the structured binding, which a lambda cannot capture by plain
      // name before C++20.
      driver.OnDialog("Select Time Conversion Formats", [&, button = button](HWND dialog) {
        // The offset is the row in the dialog's table: 1 is system time, 3 is NMEA time and 4 is
        // instrument time.
        EXPECT_EQ(TestDriver::Text(dialog, T::IDC_FIRST_TITLE + 1), "System time conversion format");
        EXPECT_EQ(TestDriver::Text(dialog, T::IDC_FIRST_TEXT + 4),
                  "For 'timeK' column, which is instrument time in seconds since 01-Jan-2000 00:00:00.");
        EXPECT_EQ(TestDriver::Text(dialog, IDOK), "Save and Exit");
        EXPECT_TRUE(driver.SelectCombo(dialog, T::IDC_FIRST_LIST + 1, "hh:mm:ss (UTC)"));
        EXPECT_TRUE(driver.SelectCombo(dialog, T::IDC_FIRST_LIST + 3, "mm/dd/yyyy hh:mm:ss"));
        EXPECT_TRUE(driver.Click(dialog, button));
      });
      EXPECT_TRUE(driver.Click(page, D::IDC_TIME_FORMATS));
      // The two chosen texts stand for codes 17 and 5. They can be compared here because the click
      // returns after the format dialog has ended.
      EXPECT_EQ(module.Setup().m_SystemTimeConvFmt, button == IDOK ? 17 : 0);
      EXPECT_EQ(module.Setup().m_NMEA_TimeConvFmt, button == IDOK ? 5 : 0);
    }
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  driver.onUnexpected = nullptr;  // the changed setup's save question
  module.GetInterface()->Run(0, 0, 0);
}

// The suggested output name follows the files wanted: one file gives its full name, both give the
// bare stem, and none gives an empty name. Each case checks the setup and the edit on the first
// page, which must follow although the second tab is in front.
TEST_F(TextexportFiles, TheOutputNameFollowsTheWantedFiles) {
  WriteSetup("out.psa");
  TestDriver driver;
  CTextexport module(nullptr, nullptr);
  ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("out.psa", 1), 1);
  ASSERT_EQ(module.GetInterface()->SetInputFiles("in/cast.cnv"), 1);
  driver.OnDialog(Stepdeck::GetModuleDisplayName(2), [&](HWND sheet) {
    HWND filePage = moduletest::ActivePage(sheet);
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    HWND page = moduletest::ActivePage(sheet);
    const struct {
      int header, data;
      const char* name;
    } cases[] = {{1, 0, "cast.hdr"}, {0, 1, "cast.asc"}, {1, 1, "cast"}, {0, 0, ""}};
    for (const auto& c : cases) {
      // The boxes change one after the other, so going from header alone to data alone passes
      // through neither; the name is compared once both are set.
      EXPECT_TRUE(driver.Check(page, D::IDC_HEADER_FILE, c.header ? BST_CHECKED : BST_UNCHECKED));
      EXPECT_TRUE(driver.Check(page, D::IDC_DATA_FILE, c.data ? BST_CHECKED : BST_UNCHECKED));
      EXPECT_EQ(module.Setup().m_OutputFile, c.name) << c.header << c.data;
      EXPECT_EQ(TestDriver::Text(filePage, CFilePropPage::IDC_OUTPUT_FILE), c.name) << c.header << c.data;
    }
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  driver.AnswerBox("", "", IDNO);  // the changed setup's save question
  module.GetInterface()->Run(0, 0, 0);
}

// One stored name cannot serve three inputs, so the sheet must clear it and hide its field. The
// batch run that follows must then write a header and a data file for each input.
TEST_F(TextexportFiles, ThreeInputsOfferNoOutputNameAndEachGivesItsOwnFiles) {
  WriteSetup("out.psa", [](CTextexportPsu& s) { s.m_OutputFile = "cast"; });
  fs::create_directories("three");
  for (const char* name : {"a", "b", "c"}) fs::copy_file("in/cast.cnv", std::string("three/") + name + ".cnv");
  TestDriver driver;
  {
    // This module ends with the inner block. Answering No to the save question leaves out.psa as
    // it was, so the batch run below again reads a setup that names "cast".
    CTextexport module(nullptr, nullptr);
    ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("out.psa", 1), 1);
    ASSERT_EQ(module.GetInterface()->SetInputFiles("three/*.cnv"), 1);
    driver.OnDialog(Stepdeck::GetModuleDisplayName(2), [&](HWND sheet) {
      HWND filePage = moduletest::ActivePage(sheet);
      EXPECT_EQ(TestDriver::Text(filePage, CFilePropPage::IDC_OUTPUT_FILE), "");
      EXPECT_FALSE(IsWindowVisible(TestDriver::Control(filePage, CFilePropPage::IDC_OUTPUT_FILE)));
      EXPECT_EQ(module.Setup().m_OutputFile, "");
      EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
    });
    driver.AnswerBox("", "", IDNO);  // the changed setup's save question
    module.GetInterface()->Run(0, 0, 0);
  }
  CTextexport module(nullptr, nullptr);
  driver.OnDialog(Stepdeck::GetModuleDisplayName(2), [](HWND) {}, true);
  ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("out.psa", 1), 1);
  ASSERT_EQ(module.GetInterface()->SetInputFiles("three/*.cnv"), 1);
  ASSERT_EQ(module.GetInterface()->SetOutputDirectory("out"), 1);
  EXPECT_EQ(module.GetInterface()->Run(1, 0, 1), 1);
  for (const char* name : {"a", "b", "c"}) {
    EXPECT_TRUE(fs::exists(std::string("out/") + name + ".hdr")) << name;
    EXPECT_TRUE(fs::exists(std::string("out/") + name + ".asc")) << name;
  }
  // A file of this name would mean that the stored output name had been used for one of the
  // inputs.
  EXPECT_FALSE(fs::exists("out/cast.hdr"));
}

// Without a header file and without a selected variable there is nothing to write. The attempted
// start must show the refusal, lead on to the variable selection and, once the sheet is cancelled,
// make Run return 0.
TEST_F(TextexportFiles, NoOutputRefusesTheStart) {
  WriteSetup("out.psa", [](CTextexportPsu& s) {
    s.m_HeaderFile = 0;
    s.m_SelectArray.assign(s.m_SelectArray.size(), 0);
  });
  TestDriver driver;
  driver.AnswerBox("Nothing To Do", "Output has not been selected.", IDOK);
  driver.OnDialog("Select Output Variables", [&](HWND dialog) { EXPECT_TRUE(driver.Click(dialog, IDCANCEL)); });
  CTextexport module(nullptr, nullptr);
  ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("out.psa", 1), 1);
  ASSERT_EQ(module.GetInterface()->SetInputFiles("in/cast.cnv"), 1);
  ASSERT_EQ(module.GetInterface()->SetOutputDirectory("out"), 1);
  driver.OnDialog(Stepdeck::GetModuleDisplayName(2), [&](HWND sheet) {
    // Waiting messages are handled first, so that the automatic start and its refusal have taken
    // place before the list of dialogs is examined.
    TestDriver::PumpPending();
    EXPECT_EQ(driver.Dialogs().back(), "Select Output Variables");
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(module.GetInterface()->Run(1, 0, 1), 0);
  EXPECT_FALSE(fs::exists("out/cast.asc"));
}

}  // namespace
