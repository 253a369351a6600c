// The mark scan module: its setup files, its run as a batch line runs it
// over a mark file, and its Data Setup page.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/mfc/Archive.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/MessageBox.h"
#include "processing/modules/flagpoint/Flagpoint.h"
#include "processing/modules/flagpoint/FlagpointPages.h"
#include "processing/modules/testsupport/ModuleTests.h"

namespace {

namespace fs = std::filesystem;
using D = CFlagpointDataPage;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

// One mark entry of two lines; only the mark number and the scan vary. Mark(2, 100) has scan 100
// on its second line, followed by the fixed value 10.500.
std::string Mark(int n, int scan) {
  return "mark number " + std::to_string(n) + ", system time is Mar 05 2026 14:07:09\r\n       " + std::to_string(scan) +
         ",     10.500\r\n";
}

// The constructor runs before each test and rewrites the mark file under the current directory, so
// the tests share relative paths but not a changed input.
struct FlagpointFiles : ::testing::Test {
  FlagpointFiles() {
    fs::create_directories("in");
    fs::create_directories("out");
    // The scans 300, 100, 2000 are not ascending, so output sorted by scan would differ from
    // output in mark order.
    WriteFile("in/cast.mrk", "/data/cast.mrk:\r\n       Scan,       prTC\r\n" + Mark(1, 300) + Mark(2, 100) + Mark(3, 2000));
  }
};

TEST_F(FlagpointFiles, SetupDefaultsTheFileAndTheOlderFile) {
  CFlagpointPsu defaults;
  EXPECT_EQ(defaults.m_Offset, -5);
  EXPECT_EQ(defaults.m_Duration, 10);
  EXPECT_EQ(defaults.GetModuleKind(), 11);
  EXPECT_EQ(defaults.GetDefaultFileName(), "Flagpoint.psa");
  CFlagpoint module(nullptr, nullptr);
  // Differs from the default -5, so reading 3 back proves that the value came from the file.
  module.Setup().m_Offset = 3;
  ASSERT_EQ(module.WritePsaFileXML("m.psa"), 1);
  const std::string text = ReadFile("m.psa");
  EXPECT_NE(text.find("<Offset value=\"3\""), std::string::npos) << text;
  CFlagpoint reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("m.psa", 0), 1);
  EXPECT_EQ(reader.Setup().m_Offset, 3);
  // Writing what was just read must give the same text, which also covers setup values not checked
  // one by one.
  ASSERT_EQ(reader.WritePsaFileXML("again.psa"), 1);
  EXPECT_EQ(ReadFile("again.psa"), text);

  // The archive holds version 1, offset -2 and duration 0, in the order SerializeData extracts
  // them.
  moduletest::WriteOldSetup("old.psu", "Mark Scan", [](CArchive& archive) { archive << int32_t{1} << int32_t{-2} << int32_t{0}; });
  // Answers message boxes while the old file is read, so that none waits for a user.
  tw::os::MessageBoxAnswerer quiet([](const std::string&, const std::string&, UINT) { return 0; });
  CFlagpoint old(nullptr, nullptr);
  ASSERT_EQ(old.ReadPsuFile("old.psu", 0), 1);
  EXPECT_EQ(old.Setup().m_Offset, -2);
  EXPECT_EQ(old.Setup().m_Duration, 10) << "kept: a range of no scans is refused";
}

TEST_F(FlagpointFiles, ABatchLineWritesOneRangePerMarkInTheirOrder) {
  CFlagpoint setup(nullptr, nullptr);
  // Writes an untouched setup, so the batch run works with offset -5 and duration 10.
  ASSERT_EQ(setup.WritePsaFileXML("m.psa"), 1);
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  driver.OnDialog("Mark Scan", [](HWND) {}, true);
  // Obtains the module by kind 11, the number FlagpointServer.cpp registers, rather than
  // constructing CFlagpoint directly.
  moduletest::RegisteredModule module(11);
  ASSERT_NE(module.p, nullptr);
  ASSERT_EQ(module.p->SetProgramSetupFile("m.psa", 1), 1);
  ASSERT_EQ(module.p->SetInputFiles("in/cast.mrk"), 1);
  ASSERT_EQ(module.p->SetOutputDirectory("out"), 1);
  EXPECT_EQ(module.p->Run(1, 0, 1), 1);
  // Each line is scan - 5, then that start + 10: mark 300 gives 295 and 305, mark 100 gives 95 and
  // 105, mark 2000 gives 1995 and 2005.
  EXPECT_EQ(ReadFile("out/cast.bsr"), "295, 305\r\n95, 105\r\n1995, 2005\r\n");
}

TEST_F(FlagpointFiles, TheDataSetupPageRefusesARangeOfNoScans) {
  CFlagpoint setup(nullptr, nullptr);
  ASSERT_EQ(setup.WritePsaFileXML("m.psa"), 1);
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  CFlagpoint module(nullptr, nullptr);
  ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("m.psa", 1), 1);
  // Only registers the handler; its body runs when Run at the end of the test opens the sheet.
  driver.OnDialog("Mark Scan", [&](HWND sheet) {
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    HWND page = moduletest::ActivePage(sheet);
    EXPECT_EQ(TestDriver::Text(page, D::IDC_OFFSET), "-5");
    EXPECT_TRUE(driver.SetText(page, D::IDC_DURATION, "0"));
    // The answer has to be in place before SelectTab, since leaving the page is what raises the
    // box.
    driver.AnswerBox("", "Duration [scans] must be greater than 0.", IDOK);
    driver.onUnexpected = nullptr;  // the refused tab change is the point
    EXPECT_FALSE(driver.SelectTab(sheet, 0));
    EXPECT_TRUE(driver.SetText(page, D::IDC_DURATION, "24"));
    EXPECT_TRUE(driver.SetText(page, D::IDC_OFFSET, "-12"));
    EXPECT_TRUE(driver.SelectTab(sheet, 0));
    // Leaving the page has already stored both values, so they are checked before the sheet is
    // cancelled.
    EXPECT_EQ(module.Setup().m_Duration, 24);
    EXPECT_EQ(module.Setup().m_Offset, -12);
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  module.GetInterface()->Run(0, 0, 0);
}

TEST_F(FlagpointFiles, ANewNameForAnExistingOutputIsAskedForAsAScanRangeFile) {
  TestDriver driver;
  CFlagpoint module(nullptr, nullptr);
  CFlagpointFilePropPage page(&module);
  // Answering No to the overwrite question leads on to the file dialog, whose answer is set next.
  driver.OnDialog("Output File Already Exists", [&](HWND box) { EXPECT_TRUE(driver.Click(box, IDNO)); });
  driver.AnswerFileDialog((fs::current_path() / "out/other.bsr").string());
  std::string path = "out/cast.bsr";
  // `path` is both input and output: the call returns IDNO, yet the newly chosen name has replaced
  // out/cast.bsr.
  EXPECT_EQ(page.QueryOverwrite(path, 1), IDNO);
  EXPECT_EQ(path, (fs::current_path() / "out/other.bsr").string());
  ASSERT_EQ(driver.FileRequests().size(), 1u);
  EXPECT_EQ(driver.FileRequests()[0].filter, "Output File (*.bsr)|*.bsr||");
  EXPECT_EQ(driver.FileRequests()[0].defaultExtension, "bsr");
}

}  // namespace
