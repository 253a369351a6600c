// The standard .cnv pass with a step that copies every scan: the header as
// the next step and other tools read it, outputs beside the input and in
// place, stops, failed reads and writes, and inputs the pass refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/calc/VariableTable.h"
#include "processing/algorithms/frame/CnvPass.h"
#include "processing/algorithms/frame/tests/CnvFixture.h"

namespace fs = std::filesystem;
using namespace cnvtest;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

namespace {

// Adds no fields of its own: the pass needs just the head of SStepdeckData, which SDriver fills
// with the paths, the stop flag, the state word and the window.
struct SCopyData : public SStepdeckData {};

// The simplest step the pass can run. ModuleWord and Version end up in the header lines, as in "#
// copy_date = Mar 06 2026 09:05:03, 1.0", so the expected lines below change with them.
class CCopyStep : public CCnvStep {
 public:
  const char* ModuleWord() const override { return "copy"; }
  const char* Version() const override { return "1.0"; }
  // The pass puts this line after its own copy_date and copy_in lines and right before "#
  // file_type". Its result is handed back, so a failed header write is reported to the pass.
  bool WriteModuleLines(CCnvPass& pass) override { return pass.WriteHeaderLine("# copy_note = yes"); }
  // Reading and writing share one buffer of Columns() values, which fits because this step adds no
  // columns. A failed write returns false, while a stop leaves the loop and returns true, so a
  // stopped run still ends with result 1.
  bool ProcessScans(CCnvPass& pass) override {
    std::vector<double> scan(static_cast<std::size_t>(pass.Columns()));
    while (pass.ReadScan(scan.data())) {
      if (!pass.WriteScan(scan.data())) return false;
      // Asked after the scan has been written, so the scan at which a stop is noticed is part of
      // the output: a stop at the second percentage leaves exactly 1000 scans.
      if (pass.AfterScan()) break;
    }
    return true;
  }
};

// Four columns with the flag column last. The first and third rise and the second falls, so span
// tests meet a minimum at either end: scan 0 is 1.0, 10.0, 3.5, 0 and scan 5 is 2.25, 9.995,
// 3.5005, 0.
SCnvFile Cast(int scans, bool binary = false) {
  SCnvFile file;
  file.names = {Name(67, 3), Name(81, 6), Name(12, 58), Name(20)};
  file.binary = binary;
  file.scans = MakeScans(scans, 4, [](int s, int c) {
    return c == 0 ? 1.0 + 0.25 * s : c == 1 ? 10.0 - 0.001 * s : c == 2 ? 3.5 + 0.0001 * s : 0.0;
  });
  return file;
}

// Runs the pass with a fresh step and returns its result: 1 for a complete or stopped run, 0 for a
// failure. The driver stays with the caller, who can then look at the output path and the progress
// messages.
int Copy(SDriver<SCopyData>& driver) {
  CCopyStep step;
  return RunCnvPass(driver.record, step);
}

// A patched count or span line: the text, then the placeholder's blanks.
std::string Placeholder(const std::string& text) { return text + std::string(40 - text.size(), ' '); }

// Counts the regular files directly in the folder, without descending. A working file left behind
// by an in-place run would raise the count; the fixture removes its own temporary file before a
// test gets here.
int FilesIn(const fs::path& folder) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(folder)) n += entry.is_regular_file() ? 1 : 0;
  return n;
}

// The parameter is true for binary scans and false for ASCII ones. The fixed clock is a member so
// that it covers the whole test, both for the date lines and for ProgressWindow, which advances it
// at each percentage.
class CnvPass : public ::testing::TestWithParam<bool> {
 protected:
  FixedLocalTime time;
};

TEST_P(CnvPass, CopiesTheHeaderAddsItsLinesAndPatchesCountsAndSpans) {
  SCnvFile file = Cast(1200, GetParam());
  // Column 1 runs from 10.0 down to 8.801, so counting the bad value, which is almost zero, would
  // show at once as a wrong low end of span 1.
  file.scans[7][1] = kBad;  // a bad value is never in a span
  file.earlierModuleLines = {"# heatlag_date = Mar 05 2026 15:00:00, 7.23.1", "# heatlag_in = /data/cast.cnv"};
  const std::string input = file.Write("cast.cnv");
  SDriver<SCopyData> driver(input, (SandboxDir() / "out.cnv").string());
  ASSERT_EQ(Copy(driver), 1);

  const std::string out = ReadFile(driver.record.m_strOutputPath);
  const std::string in = ReadFile(input);
  // Lines before the count, the name lines and the data come through byte for byte.
  EXPECT_EQ(out.substr(0, out.find("# nquan")), in.substr(0, in.find("# nquan")));
  EXPECT_EQ(out.substr(out.find("*END*\r\n")), in.substr(in.find("*END*\r\n")));
  // The count line is padded to 40 characters in all: 16 of text and 24 blanks here. The padding
  // leaves room to patch in the final count without moving the lines after it.
  EXPECT_NE(out.find(Placeholder("# nvalues = 1200") + "\r\n# units = specified\r\n"), std::string::npos);

  const SCnvRead read = ReadCnv(driver.record.m_strOutputPath);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.scans, ReadCnv(input).scans);
  EXPECT_EQ(read.binary, GetParam());
  // This step's lines stand after those of the steps before it, right before the file type.
  const int fileType = read.IndexOf("# file_type = ");
  ASSERT_GT(fileType, 3);
  auto before = [&](int k) { return read.header[static_cast<std::size_t>(fileType - k)]; };
  EXPECT_EQ(before(6), "# bad_flag = -9.990e-29");
  EXPECT_EQ(before(5), "# heatlag_date = Mar 05 2026 15:00:00, 7.23.1");
  EXPECT_EQ(before(4), "# heatlag_in = /data/cast.cnv");
  EXPECT_EQ(before(3), "# copy_date = Mar 06 2026 09:05:03, 1.0");
  EXPECT_EQ(before(2), "# copy_in = " + input);
  EXPECT_EQ(before(1), "# copy_note = yes");
  // Spans of the values written, in each column's print form, the placeholders' blanks kept.
  char low[40], high[40];
  // The first column rises, so its low is scan 0 (1.0) and its high is scan 1199 (300.75). The
  // line is 10 characters of label, two fields of 11 and a comma, 33 in all, then 7 blanks.
  GetFormatStr(67, 3, 1.0, low, 40);
  GetFormatStr(67, 3, 1.0 + 0.25 * 1199, high, 40);
  EXPECT_EQ(read.Line("# span 0 ="), Placeholder("# span 0 =" + std::string(low) + "," + high));
  // This column falls, so the last scan gives the low (8.801) and the first gives the high.
  GetFormatStr(81, 6, 10.0 - 0.001 * 1199, low, 40);
  GetFormatStr(81, 6, 10.0, high, 40);
  EXPECT_EQ(read.Line("# span 1 ="), Placeholder("# span 1 =" + std::string(low) + "," + high));
  // Progress: the range once, then a percentage every 500 scans.
  EXPECT_EQ(driver.window.ranges, (std::vector<std::pair<int, int>>{{0, 100}}));
  // 1200 scans pass the marks at 500 and 1000; the remaining 200 send no further percentage.
  EXPECT_EQ(driver.window.percents.size(), 2u);
}

TEST_P(CnvPass, InPlaceReplacesTheInputOnlyWhenComplete) {
  const SCnvFile file = Cast(600, GetParam());
  const std::string input = file.Write("cast.cnv");
  const std::string before = ReadFile(input);
  {
    SDriver<SCopyData> driver(input, input);
    // The first percentage comes at scan 500 of 600, so the stop falls in the middle of the data,
    // when an incomplete copy must not take the input's place.
    driver.StopAtProgress(1);
    ASSERT_EQ(Copy(driver), 1);  // a stop is no failure
  }
  EXPECT_EQ(ReadFile(input), before);
  // Just the input is left: the unfinished output of the stopped run is gone.
  EXPECT_EQ(FilesIn(SandboxDir()), 1);
  {
    // The same file under another path is the same file.
    SDriver<SCopyData> driver(input, (SandboxDir() / "." / "cast.cnv").string());
    ASSERT_EQ(Copy(driver), 1);
  }
  // The scans are equal but the header has gained the step's lines, so a changed file shows that
  // the replacement took place.
  EXPECT_NE(ReadFile(input), before);
  EXPECT_EQ(ReadCnv(input).scans, ReadCnv(file.Write("again.cnv")).scans);
  // The two files are cast.cnv and again.cnv, the second written by the line above for comparison.
  EXPECT_EQ(FilesIn(SandboxDir()), 2);
}

// Unlike an in-place run, a stopped run into a separate file keeps its partial output. The count
// must then be the 1000 scans written, not the 1600 of the input.
TEST_P(CnvPass, AStoppedRunIntoItsOwnFileKeepsTheScansWrittenWithTheirCount) {
  const std::string input = Cast(1600, GetParam()).Write("cast.cnv");
  SDriver<SCopyData> driver(input, (SandboxDir() / "out.cnv").string());
  driver.StopAtProgress(2);
  ASSERT_EQ(Copy(driver), 1);
  const SCnvRead read = ReadCnv(driver.record.m_strOutputPath);
  EXPECT_EQ(read.scans.size(), 1000u);
  EXPECT_EQ(read.Line("# nvalues = "), Placeholder("# nvalues = 1000"));
}

TEST_P(CnvPass, AFailedWriteFailsTheRunAndLeavesTheInputAsItWas) {
  const std::string input = Cast(3000, GetParam()).Write("cast.cnv");
  const std::string before = ReadFile(input);
  {
    // On Linux this device opens normally and fails writes with "no space left", so the error
    // arises while writing and not at the opening.
    SDriver<SCopyData> driver(input, "/dev/full");
    tw::os::ClearShownMessageBoxes();
    EXPECT_EQ(Copy(driver), 0);
    ASSERT_FALSE(Errors().empty());
  }
  {
    // In place, on a file system that fills up on the way.
    SDriver<SCopyData> driver(input, input);
    tw::os::ClearShownMessageBoxes();
    int result = 0;
    {
      // The limit lives in a block of its own so that it is lifted before the checks. The input is
      // written earlier, as it is itself far larger than 4096 bytes: 3000 ASCII scans of 46 bytes
      // are 138,000. The signal for exceeding the limit is ignored, so the write returns an error
      // instead of ending the process.
      CFileSizeLimit full(4096);
      result = Copy(driver);
    }
    EXPECT_EQ(result, 0);
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors().back(), "Error, can't write " + input);
  }
  EXPECT_EQ(ReadFile(input), before);
  EXPECT_EQ(FilesIn(SandboxDir()), 1);
}

// Runs each TEST_P above and below with both encodings; the suffix shows in the test's name which
// one failed.
INSTANTIATE_TEST_SUITE_P(AsciiAndBinary, CnvPass, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "binary" : "ascii"; });

// Needs a sandbox on a case-sensitive file system. Elsewhere both paths would name one file and
// the input would change.
TEST(CnvPassInput, PathsThatDifferInCaseAreTwoFiles) {
  FixedLocalTime time;
  const std::string input = Cast(10).Write("Cast.cnv");
  const std::string before = ReadFile(input);
  SDriver<SCopyData> driver(input, (SandboxDir() / "cast.cnv").string());
  ASSERT_EQ(Copy(driver), 1);
  EXPECT_EQ(ReadFile(input), before);
  EXPECT_EQ(ReadCnv(driver.record.m_strOutputPath).scans.size(), 10u);
}

TEST(CnvPassInput, ARefusedInputGivesItsMessageAndNoOutput) {
  FixedLocalTime time;
  struct SCase {
    const char* name;
    // Takes the text by value, so a case can edit its copy in place and return it.
    std::function<std::string(std::string)> edit;  // the input file's bytes
    const char* message;
    bool withPath;
  };
  // The lengths cut out match the text exactly: "# nvalues = 5" has 13 characters, and "# nquan =
  // 4" with its line end also 13, so the whole line goes. In the first case the five scans remain,
  // so the refusal rests on the header's count alone. In the last the column count stays at four
  // and just the flag's name is replaced.
  const SCase cases[] = {
      {"count 0", [](std::string s) { return s.replace(s.find("# nvalues = 5"), 13, "# nvalues = 0"); },
       "Error, no data in ", true},
      {"empty line before the column count", [](std::string s) { return s.insert(s.find("** Ship"), "\r\n"); },
       "Error, # nquan line missing in header of", true},
      {"no column count", [](std::string s) { return s.erase(s.find("# nquan"), 13); },
       "Error, # nquan line missing in header of", true},
      {"no *END*", [](std::string s) { return s.replace(s.find("*END*"), 5, "*NED*"); },
       "Error, could not find *END* after # file_type in ", true},
      {"no file type", [](std::string s) { return s.substr(0, s.find("# file_type")); },
       "Error, could not find *END* after # file_type in ", true},
      {"no flag column", [](std::string s) { return s.replace(s.find("= " + Name(20) + ":"), 3 + Name(20).size(), "= " + Name(72) + ":"); },
       "Error, flag column is not included in the input file", false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string input = tw::testing::WriteFile(SandboxDir() / "in.cnv", c.edit(Cast(5).Bytes())).string();
    SDriver<SCopyData> driver(input, (SandboxDir() / "out.cnv").string());
    tw::os::ClearShownMessageBoxes();
    EXPECT_EQ(Copy(driver), 0);
    // Exactly one message: a refused input must not set off further errors on the way out.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], std::string(c.message) + (c.withPath ? input : ""));
  }
  // The input is never created, so this covers a failed opening, before there is a header to
  // judge.
  SDriver<SCopyData> driver((SandboxDir() / "missing.cnv").string(), (SandboxDir() / "out.cnv").string());
  tw::os::ClearShownMessageBoxes();
  EXPECT_EQ(Copy(driver), 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Error, can't open " + driver.record.m_strInputPath});
}

// The number (from 1) of the line that holds byte `position` of a text.
long LineOf(const std::string& text, std::size_t position) {
  // Counts the line ends before the position, so position 0 gives 1 and the first byte after the
  // first line end gives 2.
  return 1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(position), '\n'));
}

TEST(CnvPassInput, ALineThatHoldsNoScanFailsTheRunWithItsNumber) {
  FixedLocalTime time;
  struct SCase {
    const char* name;
    std::function<std::string(const std::string&)> line;  // the third scan's line, line end dropped
  };
  // An ASCII scan here is 44 characters, four fields of 11. The first two cases change the number
  // of fields. The word and the NUL byte keep the line's length and spoil the second field, so a
  // check of the length alone would let them through.
  const SCase cases[] = {
      {"a value missing", [](const std::string& l) { return l.substr(0, l.size() - 11); }},
      {"a value too many", [](const std::string& l) { return l + "      1.000"; }},
      {"a word", [](const std::string& l) { return l.substr(0, 11) + "        abc" + l.substr(22); }},
      {"a line of a megabyte", [](const std::string& l) { return l + " " + std::string(1 << 20, '7'); }},
      {"a NUL byte", [](const std::string& l) { return l.substr(0, 15) + std::string(1, '\0') + l.substr(16); }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = Cast(5).Bytes();
    // Skips the 7 bytes of "*END*" and its line end to reach the first scan; two steps past a line
    // end then lead to the third.
    std::size_t begin = bytes.find("*END*\r\n") + 7;
    for (int scan = 0; scan < 2; ++scan) begin = bytes.find('\n', begin) + 1;
    const std::size_t end = bytes.find("\r\n", begin);
    bytes.replace(begin, end - begin, c.line(bytes.substr(begin, end - begin)));
    const std::string input = tw::testing::WriteFile(SandboxDir() / "in.cnv", bytes).string();
    SDriver<SCopyData> driver(input, (SandboxDir() / "out.cnv").string());
    tw::os::ClearShownMessageBoxes();
    EXPECT_EQ(Copy(driver), 0);
    // The number counts lines from the top of the file, header included. It may be taken from the
    // edited text because the edit starts at `begin` and leaves the lines before it alone.
    EXPECT_EQ(Errors(), std::vector<std::string>{"Error, no scan in line " + std::to_string(LineOf(bytes, begin)) +
                                                 " of " + input});
    // The two good scans before the bad line do not survive as a partial output.
    EXPECT_FALSE(fs::exists(driver.record.m_strOutputPath));
  }
}

// Blank lines among the scans, empty or of white space, are passed over; a
// scan with blanks after its last field is a scan.
TEST(CnvPassInput, BlankLinesArePassedOverAndAScanEndingInBlanksIsRead) {
  FixedLocalTime time;
  const std::string plain = Cast(5).Bytes();
  std::string bytes = plain;
  const std::size_t data = bytes.find("*END*\r\n") + 7;
  const std::size_t second = bytes.find("\r\n", data) + 2;
  bytes.insert(second, "\r\n");  // an empty line after the first scan
  // The search starts 2 bytes on, past the empty line just inserted; from `second` itself it would
  // find that line's own end.
  const std::size_t third = bytes.find("\r\n", second + 2) + 2;
  bytes.insert(third, " \t  \r\n");  // a line of white space after the second
  // The inserted line is 6 bytes long, so the third scan now begins at third + 6.
  bytes.insert(bytes.find("\r\n", third + 6), "   ");  // blanks before the third scan's line end
  const std::string input = tw::testing::WriteFile(SandboxDir() / "in.cnv", bytes).string();
  const std::string original = tw::testing::WriteFile(SandboxDir() / "plain.cnv", plain).string();
  SDriver<SCopyData> driver(input, (SandboxDir() / "out.cnv").string());
  ASSERT_EQ(Copy(driver), 1);
  const SCnvRead read = ReadCnv(driver.record.m_strOutputPath);
  EXPECT_EQ(read.scans, ReadCnv(original).scans);
  EXPECT_EQ(read.Line("# nvalues = "), Placeholder("# nvalues = 5"));
}

// A file that ends in the middle of a scan is accepted with a warning, in contrast to a malformed
// line among complete ones, which fails the run.
TEST_P(CnvPass, DataShorterThanTheHeaderCountAreTakenWithAWarning) {
  std::string bytes = Cast(5, GetParam()).Bytes();
  const std::size_t count = bytes.find("# nvalues = 5");
  bytes.replace(count, 13, "# nvalues = 9");
  // A copy cut off in the middle of the fourth scan.
  const std::size_t data = bytes.find("*END*\r\n") + 7;
  // All five scans have the same length in either encoding, so the division is exact. In ASCII a
  // row is 46 bytes, and the cut leaves 3 * 46 + 23 = 161 of the 230 data bytes.
  const std::size_t row = (bytes.size() - data) / 5;
  bytes.resize(data + 3 * row + row / 2);
  const std::string input = tw::testing::WriteFile(SandboxDir() / "in.cnv", bytes).string();
  SDriver<SCopyData> driver(input, (SandboxDir() / "out.cnv").string());
  tw::os::ClearShownMessageBoxes();
  ASSERT_EQ(Copy(driver), 1);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Warning, 3 of the 9 scans of the header were read from " + input});
  EXPECT_EQ(tw::os::ShownMessageBoxes().back().caption, "Warning");
  const SCnvRead read = ReadCnv(driver.record.m_strOutputPath);
  EXPECT_EQ(read.scans.size(), 3u);
  // The output's count is that of the scans read, neither the 9 claimed nor the half scan.
  EXPECT_EQ(read.Line("# nvalues = "), Placeholder("# nvalues = 3"));
}

TEST(CnvPassInput, WideFilesLongLinesAndLongPathsAreHandled) {
  FixedLocalTime time;
  SCnvFile file;
  // The names volt0 to volt7 repeat ten times, so the file also has columns of the same name. With
  // the flag that makes 81.
  for (int i = 0; i < 80; ++i) file.names.push_back("volt" + std::to_string(i % 8));
  file.names.push_back(Name(20));
  file.scans = MakeScans(3, 81, [](int s, int c) { return c == 80 ? 0.0 : s + c / 100.0; });
  std::string bytes = file.Bytes();
  const std::string longLine = "** Note = " + std::string(3000, 'x') + "\r\n";
  bytes.insert(bytes.find("# nquan"), longLine);
  // Each folder name stays under the usual limit of 255 characters for one name, while the path,
  // and with it the copy_in line, grows beyond 1200.
  const fs::path folder = SandboxDir() / std::string(200, 'd') / std::string(200, 'e') / std::string(200, 'f') /
                          std::string(200, 'g') / std::string(200, 'h') / std::string(200, 'i');
  fs::create_directories(folder);
  const std::string input = tw::testing::WriteFile(folder / "cast.cnv", bytes).string();
  SDriver<SCopyData> driver(input, (folder / "out.cnv").string());
  ASSERT_EQ(Copy(driver), 1);
  const std::string out = ReadFile(driver.record.m_strOutputPath);
  EXPECT_NE(out.find(longLine), std::string::npos);
  EXPECT_NE(out.find("# copy_in = " + input + "\r\n"), std::string::npos);
  const SCnvRead read = ReadCnv(driver.record.m_strOutputPath);
  EXPECT_EQ(read.scans, ReadCnv(input).scans);
  EXPECT_EQ(read.Line("# span 80 ="), Placeholder("# span 80 =  0.000e+00,  0.000e+00"));
}

TEST(CnvPassInput, AColumnWithoutGoodValuesSpansZeroToZero) {
  FixedLocalTime time;
  SCnvFile file = Cast(20);
  // With no good value there is no minimum or maximum to print. The span must then show zeros in
  // the column's own print form, not the bad flag or a search's starting values.
  for (auto& scan : file.scans) scan[2] = kBad;
  SDriver<SCopyData> driver(file.Write("cast.cnv"), (SandboxDir() / "out.cnv").string());
  ASSERT_EQ(Copy(driver), 1);
  char zero[40];
  GetFormatStr(12, 58, 0.0, zero, 40);
  EXPECT_EQ(ReadCnv(driver.record.m_strOutputPath).Line("# span 2 ="),
            Placeholder("# span 2 =" + std::string(zero) + "," + zero));
}

}  // namespace

namespace {

// A step that adds two columns before the flag: twice and half the first.
class CAddingStep : public CCopyStep {
 public:
  // nameText is what follows "# name N = "; the pass supplies the number. The variable is the same
  // as the first column's, so the added values and their spans are printed in that column's form.
  std::vector<SCnvAddedColumn> AddedColumns(CCnvPass&) override {
    std::vector<SCnvAddedColumn> added;
    for (const char* text : {"twice: twice the pressure [db]", "half: half the pressure [db]"}) {
      SCnvAddedColumn column;
      column.nameText = text;
      column.variable.calcID = 67;
      column.variable.unitID = 3;
      added.push_back(column);
    }
    return added;
  }
  // Separate buffers are needed: 4 values in, 6 out. The pass does not fill the added columns, so
  // their order here must match that of AddedColumns. With 2.25 in the first column, the scan goes
  // out as 2.25, 9.995, 3.5005, 4.5, 1.125 and the flag.
  bool ProcessScans(CCnvPass& pass) override {
    std::vector<double> in(static_cast<std::size_t>(pass.Columns()));
    std::vector<double> out(static_cast<std::size_t>(pass.OutputColumns()));
    while (pass.ReadScan(in.data())) {
      // Leaves out the last input value, the flag, whose old place at index 3 now belongs to the
      // first added column.
      std::copy(in.begin(), in.end() - 1, out.begin());
      out[in.size() - 1] = 2 * in[0];
      out[in.size()] = in[0] / 2;
      out.back() = in.back();
      if (!pass.WriteScan(out.data())) return false;
    }
    return true;
  }
};

TEST(CnvPassColumns, AddedColumnsStandBeforeTheFlagAndTheCountsFollow) {
  FixedLocalTime time;
  const std::string input = Cast(30).Write("cast.cnv");
  SDriver<SCopyData> driver(input, (SandboxDir() / "out.cnv").string());
  CAddingStep step;
  ASSERT_EQ(RunCnvPass(driver.record, step), 1);
  const SCnvRead read = ReadCnv(driver.record.m_strOutputPath);
  // The changed column count is padded to 44 characters in all, 11 of text and 33 blanks.
  EXPECT_EQ(read.Line("# nquan"), "# nquan = 6" + std::string(44 - 11, ' '));
  const int first = read.IndexOf("# name 0 = ");
  ASSERT_GE(first, 0);
  EXPECT_EQ(read.header[static_cast<std::size_t>(first + 3)], "# name 3 = twice: twice the pressure [db]");
  EXPECT_EQ(read.header[static_cast<std::size_t>(first + 4)], "# name 4 = half: half the pressure [db]");
  // The flag moves from number 3 to 5, but the text after its name is copied from the input and
  // still says "column 3".
  EXPECT_EQ(read.header[static_cast<std::size_t>(first + 5)], "# name 5 = " + Name(20) + ": column 3");
  EXPECT_EQ(read.header[static_cast<std::size_t>(first + 6)].substr(0, 9), "# span 0 ");
  EXPECT_EQ(read.header[static_cast<std::size_t>(first + 11)].substr(0, 9), "# span 5 ");
  // Six name lines and six span lines come right before the interval, so no span line of the input
  // is left over.
  EXPECT_EQ(read.header[static_cast<std::size_t>(first + 12)].substr(0, 12), "# interval =");
  ASSERT_EQ(read.scans.size(), 30u);
  // Scan 5 holds 2.25, 4.5 and 1.125, which are exact in binary and short in decimal, so they can
  // be compared for equality after the trip through text.
  EXPECT_EQ(read.scans[5][3], 2 * read.scans[5][0]);
  EXPECT_EQ(read.scans[5][4], read.scans[5][0] / 2);
  char low[40], high[40];
  // The added column's span comes from the values the step wrote: 2.0 from the first scan and 2 *
  // 8.25 = 16.5 from the last.
  GetFormatStr(67, 3, 2.0, low, 40);
  GetFormatStr(67, 3, 2 * (1.0 + 0.25 * 29), high, 40);
  EXPECT_EQ(read.Line("# span 3 ="), Placeholder("# span 3 =" + std::string(low) + "," + high));
}

}  // namespace
