// Text export: the data file's columns, separators, labels and pages, the
// time formats, the bad flag's replacement, and the header file cut down to
// the columns chosen.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "processing/algorithms/frame/tests/CnvFixture.h"
#include "processing/algorithms/textexport/TextexportData.h"

namespace fs = std::filesystem;
using namespace cnvtest;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

namespace {

// Pressure, elapsed seconds, Julian days, system time, temperature, flag.
enum { kPressure, kElapsed, kJulian, kSystem, kTemperature, kFlag, kColumns };
// Identifier and unit of each column, in the order of the enum. Elapsed time and Julian days share
// identifier 84 and differ only in the unit, so both branches for that identifier get exercised.
const int kIds[kColumns][2] = {{67, 3}, {84, 52}, {84, 27}, {85, 52}, {81, 6}, {20, -1}};
constexpr double kStartUtc = 1772719629;  // 5 March 2026 14:07:09, the fixture's start time

// A cast whose values are easy to work out by hand: scan 0 has elapsed time 3600.4 s, one hour and
// a fraction after the start, and Julian day 64.5, noon on 5 March. The fraction shows whether a
// format rounds to seconds or keeps hundredths. The flag is 0 throughout, so no scan is bad unless
// a test makes it so.
SCnvFile Cast(int scans) {
  SCnvFile file;
  for (const auto& id : kIds) file.names.push_back(id[0] == 20 ? "flag" : Name(id[0], id[1]));
  file.scans = MakeScans(scans, kColumns, [](int s, int c) {
    switch (c) {
      case kPressure: return 1.5 * s;
      case kElapsed: return 3600.4 + s;
      case kJulian: return 64.5 + s / 86400.0;
      case kSystem: return kStartUtc + s;
      case kTemperature: return 10.0 - 0.001 * s;
      default: return 0.0;
    }
  });
  return file;
}

// What one run left behind. A text is empty both for a file that was not written and for an empty
// one, so tests about absence ask the file system instead.
struct SExport {
  std::string hdr, asc;
  int result = 0;
  std::vector<std::string> errors;
};

using FSetup = std::function<void(STextexportData&)>;

// Runs one export in the sandbox and collects its files and errors. The defaults choose all six
// columns and no labels; `setup` comes after them and can override either.
SExport Export(const SCnvFile& file, const FSetup& setup = {}, const std::string& name = "cast.cnv") {
  const std::string input = file.Write(name);
  SDriver<STextexportData> driver(input, (SandboxDir() / "cast").string());
  driver.record.m_SelectArray.assign(kColumns, 1);
  driver.record.m_LabelColumns.SetValue(2);
  if (setup) setup(driver.record);
  tw::os::ClearShownMessageBoxes();
  // Files of an earlier run are removed first, so a file found afterwards was written by this run.
  fs::remove(SandboxDir() / "cast.HDR");
  fs::remove(SandboxDir() / "cast.ASC");
  SExport out;
  out.result = DoTextexport(&driver.record);
  out.errors = Errors();
  if (fs::exists(SandboxDir() / "cast.HDR")) out.hdr = ReadFile(SandboxDir() / "cast.HDR");
  if (fs::exists(SandboxDir() / "cast.ASC")) out.asc = ReadFile(SandboxDir() / "cast.ASC");
  return out;
}

// A column's label: its short name with a capital.
std::string Capitalized(std::string name) {
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

// The pressure column's label, and a label right-aligned in 11 characters.
std::string PressureLabel() { return Capitalized(Name(67, 3)); }
// The size is compared before subtracting, since 11 minus a longer size would wrap around; a text
// of 11 characters or more comes back unpadded.
std::string Field(const std::string& text) { return std::string(text.size() < 11 ? 11 - text.size() : 0, ' ') + text; }

// Splits at CR LF only. A line end at the very end adds no empty line, while a last line without
// one is kept, so "a\r\nb" and "a\r\nb\r\n" both give two lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (std::size_t end; (end = text.find("\r\n", begin)) != std::string::npos; begin = end + 2)
    lines.push_back(text.substr(begin, end - begin));
  if (begin < text.size()) lines.push_back(text.substr(begin));
  return lines;
}

TEST(Textexport, WithBlanksTheDataLinesAreTheCnvRowsAndTheHeaderIsTheCnvHeader) {
  const SCnvFile file = Cast(20);
  const SExport out = Export(file);
  ASSERT_EQ(out.result, 1);
  const std::string cnv = file.Bytes();
  // The 7 steps over "*END*" and its CR LF, to the first byte of the data.
  const std::size_t data = cnv.find("*END*\r\n") + 7;
  EXPECT_EQ(out.asc, cnv.substr(data));
  // Every column chosen: the header file is the header.
  EXPECT_EQ(out.hdr, cnv.substr(0, data));
}

TEST(Textexport, AColumnNotChosenLeavesBothFilesAndTheRestAreRenumbered) {
  // Keeps columns 0, 4 and 5, which must come out as 0, 1 and 2.
  const SExport out = Export(Cast(3), [](STextexportData& r) { r.m_SelectArray = {1, 0, 0, 0, 1, 1}; });
  ASSERT_EQ(out.result, 1);
  const auto hdr = Lines(out.hdr);
  const auto in = Lines(Cast(3).Header());
  std::vector<std::string> expected;
  for (const auto& line : in) {
    // The expected header is built from the input's own lines: the count changes, the name and
    // span lines of columns 1 to 3 go, and those of 4 and 5 get new numbers. "# name 4" is 8
    // characters long, so substr(8) keeps all that follows the number.
    if (line.rfind("# nquan", 0) == 0) expected.push_back("# nquan = 3");
    else if (line.rfind("# name 1", 0) == 0 || line.rfind("# name 2", 0) == 0 || line.rfind("# name 3", 0) == 0 ||
             line.rfind("# span 1", 0) == 0 || line.rfind("# span 2", 0) == 0 || line.rfind("# span 3", 0) == 0)
      continue;
    else if (line.rfind("# name 4", 0) == 0) expected.push_back("# name 1" + line.substr(8));
    else if (line.rfind("# name 5", 0) == 0) expected.push_back("# name 2" + line.substr(8));
    else if (line.rfind("# span 4", 0) == 0) expected.push_back("# span 1" + line.substr(8));
    else if (line.rfind("# span 5", 0) == 0) expected.push_back("# span 2" + line.substr(8));
    else expected.push_back(line);
  }
  EXPECT_EQ(hdr, expected);
  // Scan 1 is 1.5 in pressure, 10 - 0.001 = 9.999 in temperature and 0 in the flag, each in its 11
  // characters.
  EXPECT_EQ(Lines(out.asc)[1], "      1.500     9.9990  0.000e+00");
}

TEST(Textexport, SeparatorsLabelsAndTimeFormats) {
  struct SCase {
    const char* what;
    FSetup setup;
    std::vector<std::string> lines;  // the label line and the first data line
  };
  auto only = [](std::vector<int> select, FSetup more) {
    return [select, more](STextexportData& r) {
      r.m_SelectArray = select;
      r.m_LabelColumns.SetValue(0);
      more(r);
    };
  };
  const SCase cases[] = {
      {"tab, format 5 of the system time: date and time two fields", only({1, 0, 0, 1, 0, 0}, [](STextexportData& r) {
         r.m_ColumnSeparator.SetValue(1);
         r.m_nSystemTimeFormat = 5;
       }),
       {PressureLabel() + "\tmm/dd/yyyy\thh:mm:ss", "0.000\t03/05/2026\t14:07:09"}},
      {"blanks, format 5", only({0, 0, 0, 1, 0, 0}, [](STextexportData& r) { r.m_nSystemTimeFormat = 5; }),
       {" mm/dd/yyyy   hh:mm:ss", " 03/05/2026   14:07:09"}},
      {"the short labels of format 5", only({0, 0, 0, 1, 0, 0}, [](STextexportData& r) {
         r.m_nSystemTimeFormat = 5;
         r.m_strExtraParameters = "textexport:label_format=mon/day/yr_hh:mm";
       }),
       {" mon/day/yr   hh:mm   ", " 03/05/2026   14:07:09"}},
      {"semicolons, elapsed time in formats 1 and 2", only({0, 1, 0, 0, 0, 0}, [](STextexportData& r) {
         r.m_ColumnSeparator.SetValue(2);
         // 3600.4 s after 14:07:09 is 15:07:09.4. Format 1 rounds that to 15:07:09, the next case
         // keeps the .40; with a semicolon the leading blanks of label and value are gone.
         r.m_nElapsedTimeFormat = 1;
       }),
       {"HH:MM:SS", "15:07:09"}},
      {"hundredths", only({0, 1, 0, 0, 0, 0}, [](STextexportData& r) { r.m_nElapsedTimeFormat = 2; }),
       {" HH:MM:SS.SS", " 15:07:09.40"}},
      {"Julian days in format 3", only({0, 0, 1, 0, 0, 0}, [](STextexportData& r) { r.m_nJulianDaysFormat = 3; }),
       {" MMM DD YYYY HH:MM:SS", " Mar 05 2026 12:00:00"}},
      {"colons, format 4", only({0, 0, 1, 0, 1, 0}, [](STextexportData& r) {
         r.m_ColumnSeparator.SetValue(3);
         // Format 4 has colons of its own inside the time, so the line holds more colons than
         // column boundaries.
         r.m_nJulianDaysFormat = 4;
       }),
       {"DD MMM YYYY HH:MM:SS:" + Capitalized(Name(81, 6)), "05 Mar 2026 12:00:00:10.0000"}},
      {"a first column, 11 wide with blanks", only({1, 0, 0, 0, 0, 0}, [](STextexportData& r) {
         r.m_bAddFirstColumn = 1;
         r.m_strFirstColumnName = "Station";
         r.m_strFirstColumnValue = "A1";
       }),
       {"    Station " + Field(PressureLabel()), "         A1       0.000"}},
      {"its value from the hidden option, with tabs",
       only({1, 0, 0, 0, 0, 0}, [](STextexportData& r) {
         r.m_bAddFirstColumn = 1;
         r.m_ColumnSeparator.SetValue(1);
         r.m_strFirstColumnName = "Station";
         r.m_strFirstColumnValue = "A1";
         // The option sits between other words and its value ends at the blank: B7 is written, and
         // the record's A1 is not.
         r.m_strExtraParameters = "/x textexport:first_column_value=B7 other";
       }),
       {"Station\t" + PressureLabel(), "B7\t0.000"}},
  };
  for (const SCase& c : cases) {
    const SExport out = Export(Cast(2), c.setup);
    ASSERT_EQ(out.result, 1) << c.what;
    const auto lines = Lines(out.asc);
    ASSERT_GE(lines.size(), 2u) << c.what;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 2), c.lines) << c.what;
  }
  // The system time in local time.
  setenv("TZ", "XYZ-2", 1);
  // The C library takes up the changed TZ here. In POSIX notation XYZ-2 is two hours east of UTC,
  // which turns 14:07:09 into 16:07:09.
  tzset();
  const SExport local = Export(Cast(1), only({0, 0, 0, 1, 0, 0}, [](STextexportData& r) {
    r.m_nSystemTimeFormat = 1;
    r.m_bSystemTimeToLocal = 1;
  }));
  unsetenv("TZ");
  // Drops the zone again before the check, so the tests that follow do not run in it.
  tzset();
  EXPECT_EQ(Lines(local.asc)[1], "   16:07:09");
}

TEST(Textexport, LabelsOnEveryPageFollowAFormFeed) {
  const FSetup pages = [](STextexportData& r) {
    r.m_SelectArray = {1, 0, 0, 0, 0, 0};
    r.m_LabelColumns.SetValue(1);
    r.m_nLinesPerPage = 60;
  };
  std::string asc = Export(Cast(61), pages).asc;
  auto lines = Lines(asc);
  // A label line, 60 scans, a second label line and the last scan: 1 + 60 + 1 + 1 = 63. The last
  // scan is number 60, with a pressure of 60 * 1.5 = 90.
  ASSERT_EQ(lines.size(), 63u);
  EXPECT_EQ(lines[0], Field(PressureLabel()));
  EXPECT_EQ(lines[61], "\f" + Field(PressureLabel()));
  EXPECT_EQ(lines[62], "     90.000");
  // With exactly 60 scans the page is full after the last one, and the form feed and labels of the
  // next page are still written, though no scan follows them.
  asc = Export(Cast(60), pages).asc;
  const std::string ending = "\r\n\f" + Field(PressureLabel()) + "\r\n";
  EXPECT_EQ(asc.substr(asc.size() - ending.size()), ending);
  // No page of no lines.
  const SExport refused = Export(Cast(3), [&](STextexportData& r) {
    pages(r);
    r.m_nLinesPerPage = 0;
  });
  EXPECT_EQ(refused.result, 0);
  EXPECT_EQ(refused.errors, std::vector<std::string>{"Error, lines per page must be greater than 0"});
}

TEST(Textexport, BadValuesReplacedExcludedOrKept) {
  SCnvFile file = Cast(3);
  // Two different kinds of bad: scan 1 has a bad temperature but a good flag, scan 2 a good
  // temperature but a bad flag.
  file.scans[1][kTemperature] = kBad;
  file.scans[2][kFlag] = kBad;
  auto temperature = [](double replacement, int replace, int exclude) {
    return [=](STextexportData& r) {
      r.m_SelectArray = {0, 0, 0, 0, 1, 0};
      r.m_bReplaceBadFlag = replace;
      r.m_dNewBadFlag = replacement;
      r.m_bExcludeBadScans = exclude;
    };
  };
  // Replacement touches the bad temperature only; scan 2 stays because exclusion is off.
  EXPECT_EQ(Lines(Export(file, temperature(-99.0, 1, 0)).asc),
            (std::vector<std::string>{"    10.0000", "    -99.000", "     9.9980"}));
  // A replacement too large for the column's usual decimals changes to exponent form and still
  // fills 11 characters.
  EXPECT_EQ(Lines(Export(file, temperature(100000.0, 1, 0)).asc)[1], "  1.000e+05");
  // Exclusion goes by the flag column, even though that column is not chosen. Scan 2 is dropped,
  // while scan 1 stays with its bad value as it was.
  EXPECT_EQ(Lines(Export(file, temperature(-99.0, 0, 1)).asc), (std::vector<std::string>{"    10.0000", " -9.990e-29"}));
}

TEST(Textexport, WithoutAStartTimeElapsedTimeAndJulianDaysStayNumbersForThatFileOnly) {
  SCnvFile file = Cast(1);
  const auto convert = [](STextexportData& r) {
    r.m_SelectArray = {0, 1, 1, 0, 0, 0};
    r.m_nElapsedTimeFormat = 1;
    r.m_nJulianDaysFormat = 1;
  };
  std::string bytes = file.Bytes();
  const std::size_t start = bytes.find("# start_time");
  // Cuts out the whole start time line; the 2 takes its CR LF along, so no empty line is left in
  // the header.
  bytes.erase(start, bytes.find("\r\n", start) + 2 - start);
  const std::string noStart = tw::testing::WriteFile(SandboxDir() / "nostart.cnv", bytes).string();
  const std::string withStart = file.Write("start.cnv");
  // One record for both files, as the module runs them.
  SDriver<STextexportData> driver(noStart, (SandboxDir() / "cast").string());
  convert(driver.record);
  driver.record.m_LabelColumns.SetValue(2);
  ASSERT_EQ(DoTextexport(&driver.record), 1);
  // Without a start time there is nothing to count from, so both columns are written as plain
  // numbers although a format is set.
  EXPECT_EQ(ReadFile(SandboxDir() / "cast.ASC"), "   3600.400   64.50000\r\n");
  driver.record.m_strInputPath = withStart;
  ASSERT_EQ(DoTextexport(&driver.record), 1);
  // The same record, with its formats untouched, now converts both columns. This would fail if the
  // first run had switched the formats off in the record itself.
  EXPECT_EQ(ReadFile(SandboxDir() / "cast.ASC"), "   15:07:09   12:00:00\r\n");
}

TEST(Textexport, AStopEndsTheDataFileWhereItIsAndAFirstColumnValueHoldsAtMost79Characters) {
  const std::string input = Cast(1200).Write("cast.cnv");
  SDriver<STextexportData> driver(input, (SandboxDir() / "cast").string());
  driver.record.m_SelectArray = {1, 0, 0, 0, 0, 0};
  driver.record.m_LabelColumns.SetValue(2);
  driver.record.m_bAddFirstColumn = 1;
  driver.record.m_ColumnSeparator.SetValue(1);
  // Longer than the 79 characters that are kept. The tab separator chosen above means no padding,
  // so the expected line is just the value, a tab and the pressure.
  driver.record.m_strFirstColumnValue = std::string(100, 'x');
  driver.StopAtProgress(1);  // at the first percentage, after 500 scans
  ASSERT_EQ(DoTextexport(&driver.record), 1);
  const auto lines = Lines(ReadFile(SandboxDir() / "cast.ASC"));
  // A stop is not a failure: the result is 1 and the 500 scans written so far stay in the file.
  ASSERT_EQ(lines.size(), 500u);
  EXPECT_EQ(lines[0], std::string(79, 'x') + "\t0.000");
}

TEST(Textexport, OnlyTheFilesAskedForAndTheInputStillChecked) {
  SExport out = Export(Cast(2), [](STextexportData& r) { r.m_bWriteDataFile = 0; });
  ASSERT_EQ(out.result, 1);
  EXPECT_FALSE(out.hdr.empty());
  // Export removed any older cast.ASC, so its absence shows that this run wrote none.
  EXPECT_FALSE(fs::exists(SandboxDir() / "cast.ASC"));
  out = Export(Cast(2), [](STextexportData& r) {
    r.m_bWriteHeaderFile = 0;
    // A path set in the record takes the place of the one made from the output path.
    r.m_strDataFilePath = (SandboxDir() / "named.asc").string();
  });
  ASSERT_EQ(out.result, 1);
  EXPECT_TRUE(fs::exists(SandboxDir() / "named.asc"));
  EXPECT_FALSE(fs::exists(SandboxDir() / "cast.HDR"));

  std::string bytes = Cast(2).Bytes();
  // Spoils the end marker without changing the length of the header.
  bytes.replace(bytes.find("*END*"), 5, "*FIN*");
  tw::testing::WriteFile(SandboxDir() / "broken.cnv", bytes);
  SDriver<STextexportData> driver((SandboxDir() / "broken.cnv").string(), (SandboxDir() / "cast").string());
  driver.record.m_bWriteDataFile = 0;
  tw::os::ClearShownMessageBoxes();
  EXPECT_EQ(DoTextexport(&driver.record), 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Error, could not find *END* after # file_type in " + driver.record.m_strInputPath});
  // The export before this one removed cast.HDR and wrote none, so a file here could only come
  // from the refused run.
  EXPECT_FALSE(fs::exists(SandboxDir() / "cast.HDR"));
}

}  // namespace
