// The text import module: the column count of text files, its setup files,
// its run as a batch line runs it and its checks of the input list.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/mfc/Archive.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/MessageBox.h"
#include "processing/framework/ExStringArray.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/modules/testsupport/ModuleTests.h"
#include "processing/modules/textimport/ColumnCount.h"
#include "processing/modules/textimport/Textimport.h"
#include "processing/modules/textimport/TextimportPages.h"

namespace {

namespace fs = std::filesystem;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

// `columns` numbers per line, `lines` lines, each ended by `end`.
std::string Table(int columns, int lines = 3, const std::string& separator = " ", const std::string& end = "\r\n") {
  // Numbers are line times ten plus column, so the second line of three columns reads "10.5 11.5
  // 12.5". The separator stands between numbers and not after the last.
  std::string text;
  for (int l = 0; l < lines; ++l) {
    for (int c = 0; c < columns; ++c) text += (c > 0 ? separator : "") + std::to_string(l * 10 + c) + ".5";
    text += end;
  }
  return text;
}

TEST(TextimportColumns, TheFirstLineOfNumbersGivesTheCount) {
  const struct {
    std::string text;
    int count;
    std::string error;
  } cases[] = {
      {"depth temp\r\n" + Table(5), 5, ""},
      {Table(4, 2, ",", ",\r\n"), 4, ""},  // the CR after a last separator is no column
      {Table(3, 2, ";\t"), 3, ""},
      {Table(3, 2, " ", "\n"), 3, ""},
      {Table(29), 29, ""},
      {Table(30), 0, "There are more than 30 columns of data in t."},
      {std::string(200 * 5, 'x').replace(0, 0, ""), 0, "Unexpected end of file in t."},
      {[] { std::string s; for (int i = 0; i < 200; ++i) s += "a b\r\n"; return s + Table(2); }(), 0,
       "Data line not found in t."},
      {"1 2 3", 0, "Unexpected end of file in t."},
  };
  for (const auto& c : cases) {
    WriteFile("t.asc", c.text);
    // A new string for each case is needed because CountColumns does not clear the text on
    // success.
    std::string error;
    EXPECT_EQ(textimport::CountColumns("t.asc", error), c.count) << c.text.substr(0, 40);
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  EXPECT_EQ(textimport::CountColumns("missing.asc", error), 0);
  EXPECT_EQ(error, "missing.asc could not be opened.");
}

// The input has three columns to match the three variables from Columns(), so the name count fits
// unless a test changes it.
struct TextimportFiles : ::testing::Test {
  TextimportFiles() {
    fs::create_directories("in");
    fs::create_directories("out");
    WriteFile("in/cast.asc", Table(3, 20));
  }
};

// Pressure, temperature and salinity, as a .cnv names them.
CCalcArray Columns() {
  // Writing a small .cnv and reading its variables back yields entries made by the framework's own
  // reader, rather than built by hand.
  moduletest::WriteCast("columns.cnv", {moduletest::Name(67, 3), moduletest::Name(81, 6), moduletest::Name(70, 49)}, 2);
  CCalcArray list;
  std::string error;
  EXPECT_EQ(ReadCnvVariables("columns.cnv", list, nullptr, error), 1) << error;
  return list;
}

// Each value differs from its default: variable 1 instead of 0, interval 1.0 instead of 0.5, three
// columns instead of none. A setting lost on the way to the file would therefore show.
void WriteSetup(const std::string& path) {
  CTextimport module(nullptr, nullptr);
  module.Setup().m_CalcArray = Columns();
  module.Setup().m_ScanIntervalVariable.SetValue(1);
  module.Setup().m_ScanIntervalValue = 1.0;
  ASSERT_EQ(module.WritePsaFileXML(path), 1);
}

TEST_F(TextimportFiles, SetupDefaultsTheFileAndTheOlderFile) {
  CTextimportPsu defaults;
  EXPECT_EQ(defaults.m_ScanIntervalVariable.GetValue(), 0);
  EXPECT_EQ(defaults.m_ScanIntervalValue, 0.5);
  EXPECT_EQ(defaults.GetModuleKind(), 1);
  EXPECT_EQ(defaults.GetDefaultFileName(), "Textimport.psa");
  WriteSetup("t.psa");
  const std::string text = ReadFile("t.psa");
  // The second search starts at the end of the XML declaration, so the bracket it finds opens the
  // root element; equal positions prove that element's name.
  EXPECT_EQ(text.find("<ASCII_In"), text.find('<', text.find("?>")) ) << "the root element is the display name's";
  CTextimport reader(nullptr, nullptr);
  ASSERT_EQ(reader.ReadPsuFile("t.psa", 0), 1);
  EXPECT_EQ(reader.Setup().m_CalcArray.GetSize(), 3);
  ASSERT_EQ(reader.WritePsaFileXML("again.psa"), 1);
  EXPECT_EQ(ReadFile("again.psa"), text);

  const CCalcArray list = Columns();
  // The values follow the order in which SerializeData reads them: version, range, interval,
  // variables.
  moduletest::WriteOldSetup("old.psu", "ASCII In", [&](CArchive& archive) {
    archive << int32_t{1};
    StoreRangeArchive(archive, CRange<int>(2, 0, 2));
    archive << 0.0;  // refused: the interval must be greater than 0
    // Serialize both stores and loads, so it cannot be called on the const list; a copy is stored
    // instead.
    CCalcArray copy = list;
    copy.Serialize(archive);
  });
  tw::os::MessageBoxAnswerer quiet([](const std::string&, const std::string&, UINT) { return 0; });
  CTextimport old(nullptr, nullptr);
  ASSERT_EQ(old.ReadPsuFile("old.psu", 0), 1);
  // The range and the variables are taken over although the interval was refused, and the interval
  // keeps its default of 0.5.
  EXPECT_EQ(old.Setup().m_ScanIntervalVariable.GetValue(), 2);
  EXPECT_EQ(old.Setup().m_ScanIntervalValue, 0.5);
  EXPECT_TRUE(old.Setup().m_CalcArray.IsEqual(list));
}

// Takes the module by its kind, 1, from the registration instead of constructing it, then sets the
// setup, the input and the output directory before Run.
TEST_F(TextimportFiles, ABatchLineWritesTheCnvFile) {
  WriteSetup("t.psa");
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  driver.OnDialog("ASCII In", [](HWND) {}, true);
  moduletest::RegisteredModule module(1);
  ASSERT_NE(module.p, nullptr);
  ASSERT_EQ(module.p->SetProgramSetupFile("t.psa", 1), 1);
  ASSERT_EQ(module.p->SetInputFiles("in/cast.asc"), 1);
  ASSERT_EQ(module.p->SetOutputDirectory("out"), 1);
  EXPECT_EQ(module.p->Run(1, 0, 1), 1);
  // Variable 1 with the value 1.0 becomes the unit and number of this header line, which shows
  // that the setup reached the library.
  EXPECT_EQ(moduletest::HeaderLine("out/cast.cnv", "# interval"), "# interval = decibars: 1");
  driver.AnswerBox("Command Line Error, '/I' Option",
                   "Must terminate the ASCII In program.\nInput files must use a '.asc' extension.", IDOK);
  // The extension is tested as soon as the files are named, so a .cnv is turned down before there
  // is a run.
  EXPECT_EQ(module.p->SetInputFiles("out/cast.cnv"), 0) << "text files only";
}

// The setup begins with three names. For a two-column file, No must return 0 and keep all three,
// while Yes must drop one and return the new count.
TEST_F(TextimportFiles, FewerColumnsAskBeforeNamesGoAndOtherCountsAreLeftOff) {
  WriteSetup("t.psa");
  WriteFile("in/two.asc", Table(2, 5));
  TestDriver driver;
  CTextimport module(nullptr, nullptr);
  ASSERT_EQ(module.ReadPsuFile("t.psa", 0), 1);
  // No window is created for the page, so its checks are called directly and the driver answers
  // their boxes.
  CTextimportFilePropPage page(&module);
  const std::string question =
      "The input files selected have fewer columns than the previous selections.\nIs it OK to remove the 1 extra column "
      "names from the data setup.\n";
  driver.AnswerBox("Data Setup Has Become Inconsistent", question, IDNO);
  EXPECT_EQ(page.CheckInputFile("in/two.asc"), 0);
  EXPECT_EQ(module.Setup().m_CalcArray.GetSize(), 3);
  driver.AnswerBox("Data Setup Has Become Inconsistent", question, IDYES);
  EXPECT_EQ(page.CheckInputFile("in/two.asc"), 2);
  EXPECT_EQ(module.Setup().m_CalcArray.GetSize(), 2);

  WriteFile("in/a.asc", Table(5));
  WriteFile("in/b.asc", Table(5));
  WriteFile("in/c.asc", Table(6));
  // Five columns against the two names left raise no question, since surplus names alone do. The
  // first file sets the count to 5, so c.asc with six is the one to go.
  std::vector<std::string> list = {"a.asc", "b.asc", "c.asc"};
  driver.AnswerBox("ASCII In: Different Number of Columns",
                   "The following input file selections do not have the same number of columns\nas the first input "
                   "file, a.asc, and will not be included on the list:\n\nc.asc\n\nDo you want to accept the edited list?",
                   IDYES);
  EXPECT_EQ(page.CheckInputFiles("in", list), 2);
  EXPECT_EQ(list, (std::vector<std::string>{"a.asc", "b.asc"}));
}

// Three entries for three columns satisfy the count even when one is null, so the refusal comes
// from the null test. CheckInputFile has to run first, because it stores the column count that
// CanStartProcessing compares with.
TEST_F(TextimportFiles, AnEmptyColumnNameRefusesTheStart) {
  TestDriver driver;
  CTextimport module(nullptr, nullptr);
  module.Setup().m_CalcArray = Columns();
  CTextimportFilePropPage page(&module);
  EXPECT_EQ(page.CheckInputFile("in/cast.asc"), 3);
  EXPECT_EQ(page.CanStartProcessing(), 1);
  module.Setup().m_CalcArray.SetAt(1, nullptr);  // a variable this build does not know
  driver.AnswerBox("Cannot Start Process",
                   "Data setup contains variables that are not supported in this version of the software.\nPlease go "
                   "to the Data Setup tab, press 'Select Column Names...' and select different\nvariable names for the "
                   "'Null' columns.",
                   IDOK);
  EXPECT_EQ(page.CanStartProcessing(), 0);
  ASSERT_FALSE(driver.Boxes().empty());
  EXPECT_EQ(driver.Boxes().back().caption, "Cannot Start Process");
}

}  // namespace
