// The split module: its setup files, its run as a batch line runs it, the
// overwrite question for each cast's file, and its Data Setup page.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/mfc/Archive.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/MessageBox.h"
#include "processing/framework/ExStringArray.h"
#include "processing/modules/split/Split.h"
#include "processing/modules/split/SplitPages.h"
#include "processing/modules/testsupport/ModuleTests.h"

namespace {

namespace fs = std::filesystem;
using D = CSplitDataPage;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

// Makes the two relative directories and the input cast that every test here starts from.
struct SplitFiles : ::testing::Test {
  SplitFiles() {
    fs::create_directories("in");
    fs::create_directories("out");
    moduletest::WriteCast("in/cast.cnv");
  }
};

void WriteSetup(const std::string& path, int outputFiles = 0) {
  CSplit module(nullptr, nullptr);
  // Only the choice of casts is set; the directories and input files are supplied later by the
  // batch helper or the test itself.
  module.Setup().m_OutputFiles.SetValue(outputFiles);
  ASSERT_EQ(module.WritePsaFileXML(path), 1);
}

TEST_F(SplitFiles, SetupDefaultsTheFileAndTheOlderFile) {
  CSplitPsu defaults;
  EXPECT_EQ(defaults.m_OutputFiles.GetValue(), 0);
  EXPECT_EQ(defaults.m_ExcludeMarkedBad, 1);
  EXPECT_EQ(defaults.GetModuleKind(), 15);
  EXPECT_EQ(defaults.GetDefaultFileName(), "Split.psa");

  // Downcast only, 1, is not the default, so reading it back shows that the file was really used.
  WriteSetup("split.psa", 1);
  const std::string text = ReadFile("split.psa");
  CSplit reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("split.psa", 0), 1);
  EXPECT_EQ(reader.Setup().m_OutputFiles.GetValue(), 1);
  ASSERT_EQ(reader.WritePsaFileXML("again.psa"), 1);
  EXPECT_EQ(ReadFile("again.psa"), text) << "the file round-trips byte for byte";

  moduletest::WriteOldSetup("old.psu", "Split", [](CArchive& archive) {
    // Version, range and flag go out in the order SerializeData takes them in. The flag's 0
    // differs from the default 1, so the check below proves that the read got to the end.
    archive << int32_t{1};
    StoreRangeArchive(archive, CRange<int>(0, 0, 1));
    archive << int32_t{0};
  });
  tw::os::MessageBoxAnswerer quiet([](const std::string&, const std::string&, UINT) { return 0; });
  CSplit old(nullptr, nullptr);
  ASSERT_EQ(old.ReadPsuFile("old.psu", 0), 1);
  EXPECT_EQ(old.Setup().m_OutputFiles.GetValue(), 0);
  EXPECT_EQ(old.Setup().m_ExcludeMarkedBad, 0);
  EXPECT_EQ(old.Setup().m_InputDir, "/old/in");
}

TEST_F(SplitFiles, ABatchLineWritesTheCastsAsked) {
  for (int outputFiles : {0, 1}) {
    SCOPED_TRACE(outputFiles);
    // The output is emptied for each choice: an upcast file left from the first round would make
    // the second look as if it had written one.
    fs::remove_all("out");
    fs::create_directories("out");
    WriteSetup("split.psa", outputFiles);
    TestDriver driver;
    EXPECT_EQ(moduletest::RunAsBatchLine(driver, 15, "split.psa"), 1);
    // The output path is out/cast.cnv, and the cast's letter goes in front of the file name,
    // giving dcast.cnv and ucast.cnv. No file is written under the plain name.
    EXPECT_TRUE(fs::exists("out/dcast.cnv"));
    EXPECT_EQ(fs::exists("out/ucast.cnv"), outputFiles == 0);
    EXPECT_FALSE(fs::exists("out/cast.cnv"));
  }
}

TEST_F(SplitFiles, EitherCastsFileIsAskedAboutBeforeItIsReplaced) {
  // One file exists in each case. With dcast.cnv the question comes on the first turn of the loop
  // in ProcessFile; with ucast.cnv the downcast passes without a question and the second turn
  // asks.
  const struct {
    const char* existing;
    int answer;
    bool replaced;
  } cases[] = {{"out/dcast.cnv", IDNO, false}, {"out/ucast.cnv", IDNO, false}, {"out/ucast.cnv", IDYES, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.existing) + (c.replaced ? " yes" : " no"));
    fs::remove_all("out");
    fs::create_directories("out");
    // The known content tells a kept file from a replaced one.
    WriteFile(c.existing, "old");
    WriteSetup("split.psa");
    std::vector<std::string> asked;
    tw::os::MessageBoxAnswerer answer([&](const std::string& caption, const std::string& text, UINT) {
      asked.push_back(caption + ": " + text);
      return c.answer;
    });
    CSplit module(nullptr, nullptr);
    ASSERT_EQ(module.ReadPsuFile("split.psa", 0), 1);
    module.Setup().m_InputDir = "in";
    module.Setup().m_InputFileArray = {"cast.cnv"};
    module.Setup().m_OutputDir = "out";
    // Turns on the overwrite question, which this test depends on.
    module.m_bOverwriteWarning = 1;
    std::unique_ptr<SStepdeckData> record(module.CreateData());
    // The record must be filled before ProcessFile, which reads the number of output files from it
    // to decide whether to ask about the upcast.
    module.FillData(record.get());
    // A declined file also returns 1, so the result cannot tell the cases apart; the files are
    // checked for that.
    EXPECT_EQ(module.ProcessFile(record.get(), 0), 1) << record->m_strInputPath << " " << record->m_strOutputPath;
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Output File Already Exists: Is it OK to overwrite " + fs::path(c.existing).filename().string() + "?");
    EXPECT_EQ(ReadFile(c.existing) != "old", c.replaced);
    // After No only the file that was there before remains, so the pair is incomplete; after Yes
    // both casts have been written.
    EXPECT_EQ(fs::exists("out/dcast.cnv") && fs::exists("out/ucast.cnv"), c.replaced) << "both casts or neither";
  }
}

TEST_F(SplitFiles, TheDataSetupPageShowsAndStoresTheSettings) {
  WriteSetup("split.psa");
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  CSplit module(nullptr, nullptr);
  ASSERT_EQ(module.GetInterface()->SetProgramSetupFile("split.psa", 1), 1);
  driver.OnDialog("Split", [&](HWND sheet) {
    ASSERT_TRUE(driver.SelectTab(sheet, 1));
    HWND page = moduletest::ActivePage(sheet);
    EXPECT_EQ(TestDriver::Text(page, D::IDC_OUTPUT_LABEL), "Output files");
    EXPECT_EQ(TestDriver::Text(page, D::IDC_OUTPUT_FILES), "Upcast and downcast");
    EXPECT_EQ(TestDriver::Text(page, D::IDC_EXCLUDE_BAD), "Exclude scans marked bad");
    EXPECT_TRUE(driver.SelectCombo(page, D::IDC_OUTPUT_FILES, "Downcast"));
    // The box starts checked from the default 1, so one click clears it and the setup should hold
    // 0.
    EXPECT_TRUE(driver.Click(page, D::IDC_EXCLUDE_BAD));
    // Leaving the page is what stores the controls, so the setup is checked only after this tab
    // change.
    EXPECT_TRUE(driver.SelectTab(sheet, 0));
    EXPECT_EQ(module.Setup().m_OutputFiles.GetValue(), 1);
    EXPECT_EQ(module.Setup().m_ExcludeMarkedBad, 0);
    EXPECT_TRUE(driver.Click(sheet, IDCANCEL));
  });
  // The sheet opens and its handler runs within this call.
  module.GetInterface()->Run(0, 0, 0);
}

}  // namespace
