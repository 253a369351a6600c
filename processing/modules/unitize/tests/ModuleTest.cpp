// The data conversion module as launchers use it (created by class
// identifier, driven through its interface) and its own steps: input file
// validation, the output paths of each file and configuration matching.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/mfc/TestDriver.h"
#include "platform/os/MessageBox.h"
#include "processing/algorithms/unitize/UnitizeData.h"
#include "processing/algorithms/unitize/tests/LogCapture.h"
#include "processing/framework/tests/KindStepdeck.h"
#include "processing/modules/unitize/tests/UnitizeFixture.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;
using unitizetest::RegisteredModule;
using unitizetest::WriteCast;
using unitizetest::WriteSetup;

// Counts the data lines after the line that holds the *END* marker, or gives -1 when the marker is
// absent, so a file without a finished header cannot pass for one with no rows. A text
// "*END*\r\n1\r\n2\r\n" gives 2, and a last line without a newline still counts as a row.
int CountRows(const std::string& cnv) {
  const std::string text = ReadFile(cnv);
  const std::size_t end = text.find("*END*");
  if (end == std::string::npos) return -1;
  int rows = 0;
  for (std::size_t i = text.find('\n', end) + 1; i < text.size(); i = text.find('\n', i) + 1) {
    ++rows;
    // Ends the count at a last line that has no newline. Without it find would give npos, npos + 1
    // wraps to 0, and the loop would start again at the top of the text and never end.
    if (text.find('\n', i) == std::string::npos) break;
  }
  return rows;
}

using stepdecktest::Boxes;

TEST(UnitizeModule, CreatedByClassIdentifierConvertsItsInputFilesAndCloses) {
  fs::create_directories("in");
  fs::create_directories("out");
  std::vector<int> scans;
  for (const char* name : {"cast1", "cast2", "Cast3"}) {
    // The three casts share one configuration path. The scan counts are kept in the order written,
    // so scans[0] belongs to cast1 although the input list puts Cast3 first.
    scans.push_back(WriteCast(std::string("in/") + name, "in/deck.xmlcon")->GetScanCount());
  }
  WriteSetup("convert.psa", (SandboxDir() / "in" / "deck.xmlcon").string());
  tw::mfc::TestDriver driver;
  // Any window or box the test did not script becomes a test failure.
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  driver.OnDialog("Data Conversion", [](HWND) {}, true);

  RegisteredModule module;
  ASSERT_NE(module.p, nullptr);
  IStepdeck* p = module.p;
  EXPECT_EQ(p->GetKind(), 6);
  ASSERT_EQ(p->SetProgramSetupFile("convert.psa", 1), 1);
  ASSERT_EQ(p->SetConfigurationFile("in/deck.xmlcon"), 1);
  ASSERT_EQ(p->SetInputFiles("in/*.hex"), 1);
  ASSERT_EQ(p->SetOutputDirectory("out"), 1);
  EXPECT_EQ(p->Run(1, 0, 1), 1);
  // A run that completes leaves the index at 0, whereas one stopped in its third file leaves 2.
  EXPECT_EQ(p->GetFileIndex(), 0);
  int i = 0;
  for (const char* name : {"Cast3", "cast1", "cast2"}) {  // the order of the input list
    (void)i;
    const std::string cnv = std::string("out/") + name + ".cnv";
    ASSERT_TRUE(fs::exists(cnv)) << cnv;
    const std::string text = ReadFile(cnv);
    EXPECT_NE(text.find("# nquan = 6\r\n"), std::string::npos);
    EXPECT_NE(text.find("# name 3 = sal00: Salinity [PSU]\r\n"), std::string::npos) << text.substr(text.find("# nquan"), 600);
  }
  // One row for each scan of the cast: nothing was averaged or dropped on the way.
  EXPECT_EQ(CountRows("out/cast1.cnv"), scans[0]);
  EXPECT_FALSE(fs::exists("out/cast1.ros"));
}

// The extension a configuration asks of files given on the command line.
TEST(UnitizeModule, InputFilesOfTheCommandLineMustSuitTheConfiguration) {
  struct Case {
    int type;
    const char* setting;  // a setting of the configuration, when needed
    int value;
    const char* path;
    int accepted;
    const char* ending;  // of the refusal's text
  };
  // The instrument type decides which extensions pass, and for the CTD_72PLUS its Mode setting
  // counts too. Case does not matter, as a.HEX shows. None of these input files is created, so the
  // answer rests on the path alone.
  const Case cases[] = {
      {CTD_69PLUS, nullptr, 0, "a.hex", 1, ""},
      {CTD_69PLUS, nullptr, 0, "a.HEX", 1, ""},
      {CTD_69PLUS, nullptr, 0, "a.dat", 0, "\nInput files must use a '.hex' extension."},
      {CTD_264PLUS, nullptr, 0, "a.dat", 1, ""},
      {CTD_264PLUS, nullptr, 0, "b.hex", 1, ""},
      {CTD_264PLUS, nullptr, 0, "a.xml", 0, "\nInput files must use a '.dat' or '.hex' extension."},
      {CTD_72PLUS, "Mode", 0, "a.xml", 1, ""},
      {CTD_72PLUS, "Mode", 0, "a.hex", 0, "\nInput files must use a '.xml' extension."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::unique_ptr<CCTD> cfg(CreateCTDObject(c.type));
    if (c.setting != nullptr) cfg->SetSetting(c.setting, c.value);
    // Each case overwrites the same file, so after the loop deck.xmlcon holds the last case's
    // configuration, a CTD_72PLUS with Mode 0. The checks below the loop depend on that.
    ASSERT_TRUE(WriteConFile(cfg.get(), "deck.xmlcon"));
    CUnitize module(nullptr, nullptr);
    ASSERT_EQ(module.m_ConfigCTD.SelectConFile("deck.xmlcon"), 1);
    // Created after the configuration is loaded, so that it holds just the boxes of the
    // validation.
    Boxes boxes;
    EXPECT_EQ(module.ValidateInputFile(c.path), c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(boxes.shown.empty());
    } else {
      // Must stop the test when no box came, since the next check reads the first entry.
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0], std::string("Command Line Error, '/I' Option|Must terminate the Data Conversion program.") +
                                    c.ending);
    }
  }
  // Without a configuration the setup's configuration is loaded to tell.
  CUnitize module(nullptr, nullptr);
  Boxes boxes;
  module.m_pPsu->m_InstrumentPath = "missing.xmlcon";
  EXPECT_EQ(module.ValidateInputFile("a.hex"), 0);
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Cannot Validate Input File Extension|Must terminate the Data "
                                                   "Conversion program.\nAn instrument configuration file must be "
                                                   "specified."}));
  // The same module is asked again, so the failed load before must not stick. The file is the one
  // the last case left, which takes .xml files.
  module.m_pPsu->m_InstrumentPath = "deck.xmlcon";
  EXPECT_EQ(module.ValidateInputFile("a.xml"), 1);
}

// A module whose overwrite question is answered by the test.
class CAskedUnitize final : public CUnitize {
 public:
  CAskedUnitize() : CUnitize(nullptr, nullptr) {}
  // Replaces the dialog: notes the bare file name, so expectations need no sandbox folder, and
  // leaves the path as it was given, so no output is renamed.
  int QueryOverwrite(std::string& path, int) override {
    asked.push_back(fs::path(path).filename().string());
    return answer;
  }
  std::vector<std::string> asked;
  int answer = IDYES;
};

// One file through the module's own step, as the processing thread calls it.
int ConvertOne(CUnitize& module, const std::string& name) {
  module.m_pPsu->m_InputDir = (SandboxDir() / "in").string();
  module.m_pPsu->m_InputFileArray = std::vector<std::string>{name};
  module.m_pPsu->m_OutputDir = (SandboxDir() / "out").string();
  // The record comes from the module and is owned here. It is filled after the setup fields above
  // are set, because FillData is what prepares it for the conversion.
  std::unique_ptr<SStepdeckData> record(module.CreateData());
  module.FillData(record.get());
  record->m_calcData.GetCalcLibraryStaticData();
  // Index 0 is the one name in the input list.
  return module.ProcessFile(record.get(), 0);
}

TEST(UnitizeModule, FileTypesDecideTheOutputsAndTheirOverwriteQuestions) {
  fs::create_directories("in");
  fs::create_directories("out");
  WriteCast("in/cast");
  CAskedUnitize module;
  unitizetest::AddStandardVariables(module.Setup().m_CalcArray);
  module.m_pPsu->m_InstrumentPath = (SandboxDir() / "in" / "cast.xmlcon").string();
  module.Setup().m_ScanRangeSource.SetValue(1);  // the bottle log

  // Only the bottle file: no .cnv path, the question only for the .ros.
  module.Setup().m_CreateFile.SetValue(1);
  // Both outputs exist beforehand, so a question about the .cnv or a change to it would show.
  WriteFile("out/cast.cnv", "old data");
  WriteFile("out/cast.ros", "old bottles");
  ASSERT_EQ(ConvertOne(module, "cast.hex"), 1);
  EXPECT_EQ(module.asked, (std::vector<std::string>{"cast.ros"}));
  EXPECT_EQ(ReadFile("out/cast.cnv"), "old data");
  EXPECT_NE(ReadFile("out/cast.ros").find("*END*"), std::string::npos);

  // Both, with the data file kept: nothing is converted and the file counts as done.
  module.asked.clear();
  module.Setup().m_CreateFile.SetValue(2);
  // Skipping the .cnv ends the work on this file before the .ros question is reached, so just one
  // name is noted below.
  module.answer = IDSKIP;
  // The bottle file made by the first conversion, kept to show that the skipped one does not touch
  // it.
  const std::string ros = ReadFile("out/cast.ros");
  EXPECT_EQ(ConvertOne(module, "cast.hex"), 1);
  EXPECT_EQ(module.asked, (std::vector<std::string>{"cast.cnv"}));
  EXPECT_EQ(ReadFile("out/cast.cnv"), "old data");
  EXPECT_EQ(ReadFile("out/cast.ros"), ros);

  // Both made when the user agrees.
  module.asked.clear();
  module.answer = IDYES;
  EXPECT_EQ(ConvertOne(module, "cast.hex"), 1);
  // The data file is asked about before the bottle file.
  EXPECT_EQ(module.asked, (std::vector<std::string>{"cast.cnv", "cast.ros"}));
  EXPECT_NE(ReadFile("out/cast.cnv").find("# nquan = 6"), std::string::npos);
}

TEST(UnitizeModule, MatchingTakesTheFilesOwnConfigurationXmlconFirst) {
  fs::create_directories("in");
  fs::create_directories("out");
  WriteCast("in/cast", "in/cast.XMLCON");
  fs::copy_file("in/cast.XMLCON", "in/cast.CON");
  // This cast's configuration is written outside the "in" folder, so nothing beside lone.hex
  // matches it.
  WriteCast("in/lone", "lone.xmlcon");
  CUnitize module(nullptr, nullptr);
  unitizetest::AddStandardVariables(module.Setup().m_CalcArray);
  // A usable configuration for lone.hex, which makes its failure below telling: with matching on,
  // the module does not fall back to the setup's configuration.
  module.m_pPsu->m_InstrumentPath = (SandboxDir() / "lone.xmlcon").string();
  module.m_pPsu->m_InstrumentMatch = 1;
  LogCapture log;
  ASSERT_EQ(ConvertOne(module, "cast.hex"), 1);
  const std::string text = ReadFile("out/cast.cnv");
  const std::string input = (SandboxDir() / "in" / "cast.hex").string();
  // The header names the input and the configuration really used, which tells the .XMLCON from its
  // identical .CON copy.
  EXPECT_NE(text.find("# unitize_in = " + input + " " + (SandboxDir() / "in" / "cast.XMLCON").string() + "\r\n"),
            std::string::npos);
  EXPECT_EQ(CUnitize::FindMatchingConfiguration("in/cast.hex"), "in/cast.XMLCON");
  // A name without an extension gives an empty path.
  EXPECT_EQ(CUnitize::FindMatchingConfiguration("in/nodot"), "");

  EXPECT_EQ(ConvertOne(module, "lone.hex"), 0);
  const std::string lone = (SandboxDir() / "in" / "lone.hex").string();
  EXPECT_EQ(log.Count("Failed to get matching .xmlcon or .con file for '" + lone + "'."), 1);
  EXPECT_FALSE(fs::exists("out/lone.cnv"));
}

}  // namespace
