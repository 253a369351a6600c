// The conversion pass through the library's entry, as the module calls it,
// with variables that need no decoding of the scans (counters and the flag).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/MessageBox.h"
#include "platform/testing/Sandbox.h"
#include "processing/algorithms/unitize/tests/LogCapture.h"
#include "processing/algorithms/unitize/tests/UnitizeDriver.h"

namespace fs = std::filesystem;
using tw::testing::ReadFile;
using tw::testing::WriteFile;

namespace {

// getline yields no extra line after a final line feed, so the number of lines past *END* equals
// the number of rows.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The header lines of a converted file, up to and including "*END*".
std::vector<std::string> HeaderLines(const std::string& text) {
  std::vector<std::string> lines;
  for (const auto& line : Lines(text)) {
    lines.push_back(line);
    // The test stands after the push so that *END* itself is kept as the last header line.
    if (line == "*END*") break;
  }
  return lines;
}

std::vector<std::string> DataLines(const std::string& text) {
  const auto all = Lines(text);
  std::vector<std::string> data;
  bool after = false;
  for (const auto& line : all) {
    // Collecting before looking for *END* keeps that line out of the data.
    if (after) data.push_back(line);
    if (line == "*END*") after = true;
  }
  return data;
}

// Returns the first line that begins with the given text; rfind from position 0 can match only
// there. With several similar lines the prefix has to be long enough to tell them apart, as with
// "## " and "## w" for two note lines.
std::string Find(const std::vector<std::string>& lines, const std::string& start) {
  for (const auto& line : lines)
    if (line.rfind(start, 0) == 0) return line;
  return "";
}

// Cuts blanks at the end only; those in front belong to the right-aligned columns.
std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

// Of 40 scans 25 are skipped, leaving scans 26 to 40, which gives 15 rows and a span of 26 to 40:
// scan numbers count from the start of the file, not from the first row. Two variables are added
// and a flag column is appended, so nquan is 3 while unitize_vars is 2.
TEST(Conversion, HeaderRowsSpansAndCountsOfACast) {
  // The unitize_date line shows the time of the conversion, so the clock has to be fixed before
  // the run for the whole line to be compared.
  FixedLocalTime time;
  LogCapture log;
  auto cfg = WriteConfiguration(3, "cast.xmlcon");
  WriteFile("cast.hex", RawHeader() + RawScans(*cfg, 40));
  UnitizeDriver run("cast.hex", "cast.xmlcon", "cast.cnv");
  run.Add(72);
  run.Add(20);  // a second flag column: a variable of the table like any other
  run.record->m_strExtraParameters = "unitize:skip 25";
  ASSERT_EQ(run.Run(), 1) << log.All();
  const std::string text = ReadFile("cast.cnv");
  const auto header = HeaderLines(text);
  ASSERT_GE(header.size(), 12u);
  const std::vector<std::string> start = {"* TWL raw data",
                                          "* Temperature SN = 4711",
                                          "* Conductivity SN = 2233",
                                          "* System UpLoad Time = Mar 05 2026 14:07:09",
                                          "# nquan = 3",
                                          "# nvalues = 15" + std::string(36, ' '),
                                          "# units = specified",
                                          "# name 0 = scan: Scan Count",
                                          "# name 1 = flag: flag",
                                          "# name 2 = flag:  0.000e+00",
                                          "# span 0 =         26,         40" + std::string(17, ' '),
                                          "# span 1 =  0.000e+00,  0.000e+00" + std::string(17, ' '),
                                          "# span 2 =  0.000e+00,  0.000e+00" + std::string(17, ' '),
                                          "# interval = seconds: 0.25",
                                          "# start_time = Mar 05 2026 14:07:09 [System UpLoad Time]",
                                          "# bad_flag = -9.990e-29"};
  for (std::size_t i = 0; i < start.size(); ++i) EXPECT_EQ(header[i], start[i]) << i;
  EXPECT_EQ(Find(header, "# <Sensors count"), "# <Sensors count=\"3\" >");
  EXPECT_EQ(Find(header, "#   <sensor Channel=\"1\""), "#   <sensor Channel=\"1\" >");
  EXPECT_EQ(Find(header, "# unitize_date"), "# unitize_date = Mar 06 2026 09:00:00, 7.23.1 [unitize_vars = 2]");
  EXPECT_EQ(Find(header, "# unitize_in"), "# unitize_in = cast.hex cast.xmlcon");
  EXPECT_EQ(Find(header, "# unitize_skipover"), "# unitize_skipover = 25");
  // *END* is the last header line, so the file type is the one before it.
  EXPECT_EQ(header[header.size() - 2], "# file_type = ascii");
  const auto data = DataLines(text);
  ASSERT_EQ(data.size(), 15u);
  EXPECT_EQ(data[0], "         26  0.000e+00  0.000e+00");
  EXPECT_EQ(data[14], "         40  0.000e+00  0.000e+00");
  // The progress range is set once, from 0 to 100, before the percentages are reported.
  EXPECT_EQ(run.window.ranges, (std::vector<std::pair<int, int>>{{0, 100}}));
  ASSERT_FALSE(run.window.percents.empty());
  EXPECT_EQ(log.Count("UnitizeCore is processing file 'cast.hex'."), 1);
  EXPECT_EQ(log.Count("UnitizeCore is exiting."), 1);
}

TEST(Conversion, ScanLimitsLengthErrorsAndBinaryRows) {
  FixedLocalTime time;
  LogCapture log;
  auto cfg = WriteConfiguration(3, "cast.xmlcon");
  std::string scans = RawScans(*cfg, 150);
  // Inserted straight after the first scan, so both runs below meet it. The short scan counts as
  // one length error, the empty line as none, and neither produces a row or uses up a scan number.
  scans.insert(scans.find("\r\n") + 2, "0123\r\n\r\n");  // a short scan and an empty line
  WriteFile("cast.hex", RawHeader() + scans);
  {
    UnitizeDriver run("cast.hex", "cast.xmlcon", "cast.cnv");
    run.Add(72);
    run.record->m_bProcessScansToEnd = 0;
    // The limit counts good scans: the 100th row is scan 100 in spite of the short scan near the
    // start.
    run.record->m_nScansToProcess = 100;
    ASSERT_EQ(run.Run(), 1);
    const auto data = DataLines(ReadFile("cast.cnv"));
    ASSERT_EQ(data.size(), 100u);
    EXPECT_EQ(Trim(data[99]), "        100  0.000e+00");
  }
  {
    UnitizeDriver run("cast.hex", "cast.xmlcon", "bin.cnv");
    run.Add(72);
    run.record->m_OutputFormat.SetValue(1);
    ASSERT_EQ(run.Run(), 1);
    const std::string text = ReadFile("bin.cnv");
    EXPECT_NE(text.find("# file_type = binary\r\n*END*\r\n"), std::string::npos);
    const std::string data = text.substr(text.find("*END*\r\n") + 7);
    // A row is two singles of 4 bytes, the scan count and the appended flag, so 150 rows take 1200
    // bytes and the last one starts at 149 * 8 = 1192.
    ASSERT_EQ(data.size(), 150u * 8);
    float last;
    std::memcpy(&last, data.data() + 149 * 8, 4);
    EXPECT_EQ(last, 150.0f);
  }
  // One warning from each of the two runs. Count matches part of a message, so the expected length
  // at its end need not be known.
  EXPECT_EQ(log.Count("WARNING: 1 scan length errors.  Expected scan length = "), 2) << log.All();
}

// Each case must make Run return 0. The three unsupported types are reported in the log only; the
// others also show exactly one message box, and the two logged texts are counted after the loop
// because the capture spans all the cases.
TEST(Conversion, RefusedRunsLeaveNoOutput) {
  LogCapture log;
  tw::os::ClearShownMessageBoxes();
  auto cfg = WriteConfiguration(3, "cast.xmlcon");
  WriteFile("cast.hex", RawHeader() + RawScans(*cfg, 10));
  WriteFile("wrong.hex", RawHeader("4712") + RawScans(*cfg, 10));
  for (int type : {9, 12, 13}) WriteConfiguration(type, "type" + std::to_string(type) + ".xmlcon");

  struct Case {
    std::string input, configuration;
    int variables;
    std::string extra;
    std::string message;
  };
  const Case cases[] = {
      {"cast.hex", "type9.xmlcon", 1, "", ""},
      {"cast.hex", "type12.xmlcon", 1, "", ""},
      {"cast.hex", "type13.xmlcon", 1, "", ""},
      {"cast.hex", "cast.xmlcon", 31, "", "Unitize converts at most 30 variables; the setup lists 31."},
      {"wrong.hex", "cast.xmlcon", 1, "",
       "Error, temperature serial numbers do not match:\nheader = '4712', .xmlcon or .con file = '4711'"},
      {"cast.hex", "missing.xmlcon", 1, "", "Error, can't open missing.xmlcon"},
      {"cast.hex", "cast.xmlcon", 1, "unitize:skip11", "Error, no data in filecast.hex"},
  };
  for (const auto& c : cases) {
    // Boxes are kept across runs, so without this the count of one per case would include those of
    // earlier cases.
    tw::os::ClearShownMessageBoxes();
    UnitizeDriver run(c.input, c.configuration, "out.cnv");
    for (int i = 0; i < c.variables; ++i) run.Add(72);
    run.record->m_strExtraParameters = c.extra;
    EXPECT_EQ(run.Run(), 0) << c.configuration;
    // The case with extra parameters is not held to leaving no file; removing out.cnv at the end
    // of the loop gives the next case a clean start either way.
    if (c.extra.empty()) {
      EXPECT_FALSE(fs::exists("out.cnv")) << c.configuration;
    }
    if (!c.message.empty()) {
      const auto boxes = tw::os::ShownMessageBoxes();
      ASSERT_EQ(boxes.size(), 1u) << c.message;
      // Only the beginning is compared, as the box may go on after the expected text.
      EXPECT_EQ(boxes[0].text.substr(0, c.message.size()), c.message);
    }
    fs::remove("out.cnv");
  }
  EXPECT_EQ(log.Count("Unsupported CTD."), 3);
  EXPECT_EQ(log.Count("Scans to skip 11 is more than number of scans in file 'cast.hex'."), 1);
  // The same raw file passes with the check turned off.
  UnitizeDriver run("wrong.hex", "cast.xmlcon", "out.cnv");
  run.Add(72);
  run.record->m_strExtraParameters = "UNITIZE:NOMATCH";
  EXPECT_EQ(run.Run(), 1);
}

// The three sources describe the same two bottles, starting at scans 10 and 40, so one set of
// expected rows serves all of them. The fire log gives its scan counts in hexadecimal: 0A is 10
// and 28 is 40.
TEST(Conversion, BottleFilesFromEachSource) {
  FixedLocalTime time;
  LogCapture log;
  auto cfg = WriteConfiguration(3, "cast.xmlcon");
  WriteFile("cast.hex", RawHeader() + RawScans(*cfg, 60));
  WriteFile("cast.bl", "cast.bl\r\n1, 5, Mar 05 2026 14:07:20, 10, 20\r\n2, 6, Mar 05 2026 14:07:30, 40, 50\r\n");
  WriteFile("cast.bsr", "10, 20\r\n40, 50\r\n");
  WriteFile("cast.afm", "* fire log\r\n*END*\r\n\r\n"
                        "1 5 03/05/26 14:07:20\r\n    000000000A\r\n    b\r\n    c\r\n    d\r\n    e\r\n"
                        "2 6 03/05/26 14:07:30\r\n    0000000028\r\n    b\r\n    c\r\n    d\r\n    e\r\nA>\r\n");
  struct Case {
    int source;
    std::string rangeLine;
  };
  // The order matters: the fire log run comes last because it rewrites cast.bl with ranges 12 to
  // 16 and 42 to 46. A bottle log run after it would start from those and shift them by the offset
  // again.
  const Case cases[] = {
      {1, "# unitize_bottle_scan_range_source = BL file"},
      {2, "# unitize_bottle_scan_range_source = cast.bsr"},
      {0, "# unitize_bottle_scan_range_source = AFM file"},
  };
  for (const auto& c : cases) {
    UnitizeDriver run("cast.hex", "cast.xmlcon", "cast.cnv", "cast.ros");
    run.Add(72);
    run.record->m_ScanRangeSource.SetValue(c.source);
    // The first bottle starts at 10 + 2 = 12 and ends at 12 + 4 = 16. Both ends are included,
    // which makes 5 scans per bottle and 10 rows in all. The end scans 20 and 50 in the files have
    // no part in the result.
    run.record->m_dScanRangeOffset = 0.5;    // 2 scans at 0.25 s
    run.record->m_dScanRangeDuration = 1.0;  // 4 scans
    ASSERT_EQ(run.Run(), 1) << c.source << log.All();
    const std::string text = ReadFile("cast.ros");
    const auto header = HeaderLines(text);
    // Only the scan count is added by the test; the bottles fired and flag columns come with every
    // bottle file made here.
    EXPECT_EQ(Find(header, "# nquan"), "# nquan = 3");
    EXPECT_EQ(Find(header, "# nvalues"), "# nvalues = 10" + std::string(36, ' '));
    EXPECT_EQ(Find(header, "# name 1"), "# name 1 = nbf: Bottles Fired");
    EXPECT_EQ(Find(header, "# name 2"), "# name 2 = flag:  0.000e+00");
    EXPECT_EQ(Find(header, "# span"), "");
    EXPECT_EQ(Find(header, "# file_type"), "");
    EXPECT_EQ(Find(header, "# unitize_skipover"), "");
    EXPECT_EQ(Find(header, "# unitize_date"), "# unitize_date = Mar 06 2026 09:00:00, 7.23.1");
    EXPECT_EQ(Find(header, "# unitize_bottle_scan_range_source"), c.rangeLine);
    EXPECT_EQ(Find(header, "# unitize_scans_per_bottle"), "# unitize_scans_per_bottle = 5");
    const auto data = DataLines(text);
    ASSERT_EQ(data.size(), 10u);
    EXPECT_EQ(data[0], "         12          1  0.000e+00");
    EXPECT_EQ(data[4], "         16          1  0.000e+00");
    EXPECT_EQ(data[5], "         42          2  0.000e+00");
    EXPECT_EQ(data[9], "         46          2  0.000e+00");
  }
  // The fire log's bottles were kept as a bottle log beside the input.
  EXPECT_EQ(ReadFile("cast.bl"),
            "cast.bl\r\n1, 5, Mar 05 2026 14:07:20, 12, 16\r\n2, 6, Mar 05 2026 14:07:30, 42, 46\r\n");
}

// The only bottle has scans 100 to 120 and the cast has 20, so no row falls into its range. The
// bottle file goes away with a warning, and Run still returns 1.
TEST(Conversion, EmptyBottleFileIsDeletedAndTheRunSucceeds) {
  LogCapture log;
  auto cfg = WriteConfiguration(3, "cast.xmlcon");
  WriteFile("cast.hex", RawHeader() + RawScans(*cfg, 20));
  WriteFile("cast.bl", "cast.bl\r\n1, 5, Mar 05 2026 14:07:20, 100, 120\r\n");
  UnitizeDriver run("cast.hex", "cast.xmlcon", "", "cast.ros");
  run.Add(72);
  run.record->m_ScanRangeSource.SetValue(1);
  ASSERT_EQ(run.Run(), 1);
  EXPECT_FALSE(fs::exists("cast.ros"));
  EXPECT_EQ(log.Count("WARNING: no bottles fired - .ROS file will be deleted."), 1);
}

// No .ros file is asked for, yet cast.bl beside the input is read for variables 8 and 148. The
// first counts the bottles fired so far and the second repeats the second field of the latest
// bottle's line.
TEST(Conversion, BottlesFiredWithoutABottleFileComeFromTheBottleLog) {
  auto cfg = WriteConfiguration(3, "cast.xmlcon");
  WriteFile("cast.hex", RawHeader() + RawScans(*cfg, 20));
  WriteFile("cast.bl", "cast.bl\r\n1, 5, Mar 05 2026 14:07:20, 5, 6\r\n2, 6, Mar 05 2026 14:07:30, 15, 16\r\n");
  UnitizeDriver run("cast.hex", "cast.xmlcon", "cast.cnv");
  run.Add(8);
  run.Add(148);
  ASSERT_EQ(run.Run(), 1);
  const auto data = DataLines(ReadFile("cast.cnv"));
  ASSERT_EQ(data.size(), 20u);
  // Index 3 is scan 4, the last before the first bottle's range. From scan 5 the values are 1 and
  // 5, and from scan 15 they are 2 and 6.
  EXPECT_EQ(data[3], "          0          0  0.000e+00");
  EXPECT_EQ(data[4], "          1          5  0.000e+00");
  EXPECT_EQ(data[14], "          2          6  0.000e+00");
}

// A stopped run counts as a success, and its file must be as well formed as a full one, with
// nvalues filled in for the rows that were written.
TEST(Conversion, StopFlagEndsTheRunWithItsHeaderComplete) {
  auto cfg = WriteConfiguration(3, "cast.xmlcon");
  WriteFile("cast.hex", RawHeader() + RawScans(*cfg, 2000));
  UnitizeDriver run("cast.hex", "cast.xmlcon", "cast.cnv");
  run.Add(72);
  // The flag is raised in the first progress report, which comes early enough for just one of the
  // 2000 scans to be written.
  run.window.onProgress = [&run](int) { run.stop = 1; };
  ASSERT_EQ(run.Run(), 1);
  const std::string text = ReadFile("cast.cnv");
  EXPECT_EQ(Find(HeaderLines(text), "# nvalues"), "# nvalues = 1" + std::string(37, ' '));
  EXPECT_EQ(DataLines(text).size(), 1u);
}

// A device that takes nothing: the run fails and says so, whether the rows
// were refused at the end of the run or while they were still coming (more
// rows than one block of the writer).
TEST(Conversion, AnOutputThatCannotBeWrittenFailsTheRun) {
  auto cfg = WriteConfiguration(3, "cast.xmlcon");
  // A row takes 24 bytes, two 11-character fields and CR LF, so 120000 scans make about 2.9 MB of
  // rows, against under 500 bytes for 20.
  for (int scans : {20, 120000}) {
    LogCapture log;
    WriteFile("cast.hex", RawHeader() + RawScans(*cfg, scans));
    // /dev/full is a Linux device on which each write fails with "no space left", so the test
    // needs no disk that is really full.
    UnitizeDriver run("cast.hex", "cast.xmlcon", "/dev/full");
    run.Add(72);
    EXPECT_EQ(run.Run(), 0) << scans;
    // Once per run: a writer that fails in the middle must not report the same error again when it
    // is closed.
    EXPECT_EQ(log.Count("There is not enough space on the disk."), 1) << log.All();
  }
}

// With the same path for both, the raw scans are still being read while rows are written, so the
// new content may take the input's place only once it is complete.
TEST(Conversion, OutputThatReplacesItsInputIsCompletedFirst) {
  auto cfg = WriteConfiguration(3, "cast.xmlcon");
  const std::string raw = RawHeader() + RawScans(*cfg, 20);
  WriteFile("cast.cnv", raw);
  {
    // A failed run leaves the input as it was.
    UnitizeDriver run("cast.cnv", "cast.xmlcon", "cast.cnv");
    run.Add(72);
    // Skipping 50 of 20 scans makes the run fail after the configuration and the header have been
    // accepted.
    run.record->m_strExtraParameters = "unitize:skip 50";
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(ReadFile("cast.cnv"), raw);
  }
  UnitizeDriver run("cast.cnv", "cast.xmlcon", "cast.cnv");
  run.Add(72);
  ASSERT_EQ(run.Run(), 1);
  EXPECT_EQ(DataLines(ReadFile("cast.cnv")).size(), 20u);
  int files = 0;
  // Counted after the failed and the successful run, so neither may leave a temporary file in the
  // working directory.
  for (const auto& entry : fs::directory_iterator(".")) files += entry.path().extension() == ".tmp" ? 1 : 0;
  EXPECT_EQ(files, 0);
}

// The prompt callback stands in for the dialog. It gets the start time found in the header, edits
// it in place and answers through m_nResult: 1 carries on, 2 skips the file. A time changed by the
// user also changes the source named in brackets.
TEST(Conversion, StartTimePromptChangesTheTimeAndAddsTheNote) {
  auto cfg = WriteConfiguration(3, "cast.xmlcon");
  WriteFile("cast.hex", RawHeader() + RawScans(*cfg, 5));
  UnitizeDriver run("cast.hex", "cast.xmlcon", "cast.cnv");
  run.Add(72);
  run.record->m_bPromptForNoteAndOrStartTime = 1;
  std::string inputSeen;
  run.window.prompt = [&inputSeen](UN2009::SStartTimePrompt& prompt) {
    inputSeen = prompt.m_szInputPath;
    EXPECT_EQ(prompt.m_pStartTime->hour, 14);
    prompt.m_pStartTime->hour = 15;
    // The note travels through a file whose path the prompt supplies, and m_bNoteSaved reports
    // that it was written. Its two lines become two "##" header lines.
    WriteFile(prompt.m_szNotePath, "Station 12\nwind 5 kn\n");
    prompt.m_bNoteSaved = 1;
    prompt.m_nResult = 1;
  };
  ASSERT_EQ(run.Run(), 1);
  EXPECT_EQ(inputSeen, "cast.hex");
  const auto header = HeaderLines(ReadFile("cast.cnv"));
  EXPECT_EQ(Find(header, "# start_time"), "# start_time = Mar 05 2026 15:07:09 [User specified time]");
  EXPECT_EQ(Find(header, "## "), "## Station 12");
  EXPECT_EQ(Find(header, "## w"), "## wind 5 kn");

  // "Skip This File" fails the file.
  UnitizeDriver skip("cast.hex", "cast.xmlcon", "skip.cnv");
  skip.Add(72);
  skip.record->m_bPromptForNoteAndOrStartTime = 1;
  skip.window.prompt = [](UN2009::SStartTimePrompt& prompt) { prompt.m_nResult = 2; };
  // Skipping is reported as a failed run, and the user is asked just once.
  EXPECT_EQ(skip.Run(), 0);
  EXPECT_EQ(skip.window.prompts, 1);
}

// Raw lines are taken as the converter has always read them: pieces of at
// most 1023 characters, the text up to an embedded NUL, the line end (LF or
// CR LF) and trailing white space cut, a last line without its end, and the
// empty lines of a run of NUL bytes passed over without a length error.
TEST(Conversion, RawLinesAsTheReaderCutsThem) {
  FixedLocalTime time;
  auto cfg = WriteConfiguration(3, "cast.xmlcon");
  // Scan n without its CR LF, so that each case can supply its own line end or none.
  auto scan = [&cfg](int n) {
    std::string text = RawScans(*cfg, 1, n);
    return text.substr(0, text.size() - 2);
  };
  const std::string four = RawScans(*cfg, 4);
  struct Case {
    const char* what;
    std::string scans;
    // In the case with skip2 the 1023 F's are not one of the two skipped scans. If they were, scan
    // 2 would be left over and there would be 5 rows, not 4.
    const char* extra;
    std::size_t rows;
    // Carriage returns alone end no line, so two scans joined by one are a single line of the
    // wrong length: one error and no row. The 3000 NUL bytes are cut into pieces whose text is
    // empty, and these count as no error.
    int lengthErrors;
  };
  // The limit of 1023 decides the long-line cases. After 1023 F's the next piece is a whole scan:
  // one error, five rows. 2046 F's make two bad pieces before it. With 1022 F's the first piece
  // also swallows the first character of scan 5, so the remainder is one character short as well:
  // two errors and only four rows.
  const Case cases[] = {
      {"line feeds alone", scan(1) + "\n" + scan(2) + "\n" + scan(3) + "\n", "", 3, 0},
      {"last line without its end", four + scan(5), "", 5, 0},
      {"file ending inside a scan", four + scan(5).substr(0, 10), "", 4, 1},
      {"trailing blanks and tabs", four + scan(5) + " \t \r\n", "", 5, 0},
      {"a line of 1023 characters and a scan after it", four + std::string(1023, 'F') + scan(5) + "\r\n", "", 5, 1},
      {"a line of 2046 characters and a scan after it", four + std::string(2046, 'F') + scan(5) + "\r\n", "", 5, 2},
      {"a line one character short of the limit", four + std::string(1022, 'F') + scan(5) + "\r\n", "", 4, 2},
      {"text after an embedded NUL", four + scan(5) + std::string(1, '\0') + "junk\r\n" + scan(6) + "\r\n", "", 6, 0},
      {"a run of NUL bytes", four + std::string(3000, '\0') + "\r\n" + scan(5) + "\r\n", "", 5, 0},
      {"carriage returns alone", four + scan(5) + "\r" + scan(6) + "\r", "", 4, 1},
      {"skipped scans among cut lines", std::string(1023, 'F') + scan(1) + "\r\n" + scan(2) + std::string(1, '\0') +
                                            "\r\n" + four,
       "unitize:skip2", 4, 0},
  };
  for (const auto& c : cases) {
    LogCapture log;
    // The same name is written again for each case, so the input holds that case's scans alone.
    WriteFile("cast.hex", RawHeader() + c.scans);
    UnitizeDriver run("cast.hex", "cast.xmlcon", "cast.cnv");
    run.Add(72);
    run.record->m_strExtraParameters = c.extra;
    ASSERT_EQ(run.Run(), 1) << c.what;
    EXPECT_EQ(DataLines(ReadFile("cast.cnv")).size(), c.rows) << c.what;
    // The number is part of the text searched for, so a wrong count of errors fails as surely as a
    // lacking warning. A case with no errors must not log a warning with a zero.
    EXPECT_EQ(log.Count("WARNING: " + std::to_string(c.lengthErrors) + " scan length errors."),
              c.lengthErrors > 0 ? 1 : 0)
        << c.what << "\n"
        << log.All();
  }
}
