// Text import: numeric lines become scans of a new header, commas count as
// blanks and semicolons do not, missing columns are bad values, and a text
// export reads back as the values it printed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/calc/CalcClasses.h"
#include "processing/algorithms/frame/tests/CnvFixture.h"
#include "processing/algorithms/textexport/TextexportData.h"
#include "processing/algorithms/textimport/TextimportData.h"

namespace fs = std::filesystem;
using namespace cnvtest;
using tw::testing::SandboxDir;

namespace {

// Asks a freshly created variable for its full name, so the expected header follows the library
// and not a copied literal. The object is freed when the function returns.
std::string FullName(int id) {
  const std::unique_ptr<CCalc> calc(CreateCalcObject(id));
  return calc->FullName();
}

// What one run leaves behind: the returned code, the output file read back, and the error messages
// shown.
struct SImported {
  int result = 0;
  SCnvRead read;
  std::vector<std::string> errors;
};

// Runs one import from text to output and reads the result back. Both file names are fixed, so a
// second call in the same sandbox overwrites the first one's files. The output is read even after
// a failed run, which is why callers assert the result before they look at the scans. The fixed
// time has to outlive the run because the header prints a start time.
SImported Import(const std::string& text, const std::vector<int>& ids, int intervalUnit = 0, double interval = 0.5) {
  FixedLocalTime time;
  const std::string input = tw::testing::WriteFile(SandboxDir() / "table.txt", text).string();
  SDriver<STextimportData> driver(input, (SandboxDir() / "table.cnv").string());
  // The array takes ownership, so nothing here deletes the objects.
  for (int id : ids) driver.record.m_CalcArray.Add(CreateCalcObject(id));
  driver.record.m_nIntervalUnit = intervalUnit;
  driver.record.m_dInterval = interval;
  // Cleared just before the run, so the errors collected afterwards belong to it alone.
  tw::os::ClearShownMessageBoxes();
  SImported out;
  out.result = DoTextimport(&driver.record);
  out.read = ReadCnv(driver.record.m_strOutputPath);
  out.errors = Errors();
  return out;
}

TEST(Textimport, NumericLinesBecomeScansWithABuiltHeader) {
  // The title, the empty line and the labels do not begin with a number and give no scans. The
  // three data lines mix commas, blanks and a tab, and both kinds of line end.
  const SImported out = Import("Station 7 profile\r\n\r\nprDM temp cond\r\n1,2,3\r\n4 5 6\n  7\t8 9 \r\n", {67, 81, 12}, 1, 2.0);
  ASSERT_EQ(out.result, 1);
  ASSERT_EQ(out.read.scans.size(), 3u);
  EXPECT_EQ(out.read.scans[0], (std::vector<double>{1, 2, 3, 0}));  // the flag added, 0
  EXPECT_EQ(out.read.scans[2], (std::vector<double>{7, 8, 9, 0}));
  // Four quantities are three columns plus the added flag. The nvalues line has 13 characters and
  // is padded to 36; each span line has 33 and is padded by 7.
  const std::vector<std::string> expected = {
      "# nquan = 4",
      "# nvalues = 3" + std::string(36 - 13, ' '),
      "# units = specified",
      "# name 0 = " + Name(67, 3) + ": " + FullName(67),
      "# name 1 = " + Name(81, 6) + ": " + FullName(81),
      "# name 2 = " + Name(12, 58) + ": " + FullName(12),
      "# name 3 = flag: flag",
      "# span 0 =      1.000,      7.000" + std::string(7, ' '),
      "# span 1 =     2.0000,     8.0000" + std::string(7, ' '),
      "# span 2 =   3.000000,   9.000000" + std::string(7, ' '),
      "# span 3 =  0.000e+00,  0.000e+00" + std::string(7, ' '),
      "# interval = decibars: 2",
      "# start_time = Mar 06 2026 09:05:03",
      "# bad_flag = -9.990e-29",
      "# textimport_in = " + (SandboxDir() / "table.txt").string(),
      "# file_type = ascii",
      "*END*",
  };
  // Comparing the whole list also fixes the order of the lines and rules out extra ones.
  EXPECT_EQ(out.read.header, expected);
}

TEST(Textimport, CommasAreBlanksSemicolonsAreNotAndMissingColumnsAreBad) {
  // Reading "4;5;6" stops at the first semicolon, so only the 4 counts; "7 8" lacks its third
  // column.
  SImported out = Import("1,2,3\n1 2 3\n4;5;6\n7 8\n", {67, 81, 12});
  ASSERT_EQ(out.result, 1);
  ASSERT_EQ(out.read.scans.size(), 4u);
  EXPECT_EQ(out.read.scans[0], out.read.scans[1]);
  // Never the line before's values: a column a line lacks is missing.
  EXPECT_EQ(out.read.scans[2], (std::vector<double>{4, kBad, kBad, 0}));
  EXPECT_EQ(out.read.scans[3], (std::vector<double>{7, 8, kBad, 0}));
  // Column 2 holds 3, 3, bad, bad, and its span is 3 to 3: bad values stay out of the span. The
  // cut at 33 characters drops the padding.
  EXPECT_EQ(out.read.Line("# span 2").substr(0, 33), "# span 2 =   3.000000,   3.000000");
}

TEST(Textimport, AListWithTheFlagKeepsTheFilesFlagAndAUserVariableItsName) {
  auto* user = new CUserDefinedCalc();
  user->SetUserName("Sample bottle");
  FixedLocalTime time;
  const std::string input = tw::testing::WriteFile(SandboxDir() / "t.txt", "1 2 -9.99e-29\n3 4 0\n").string();
  SDriver<STextimportData> driver(input, (SandboxDir() / "t.cnv").string());
  driver.record.m_CalcArray.Add(CreateCalcObject(67));
  driver.record.m_CalcArray.Add(user);
  // The list brings its own flag here, so none is added and the count below stays at 3.
  driver.record.m_CalcArray.Add(CreateCalcObject(20));
  ASSERT_EQ(DoTextimport(&driver.record), 1);
  const SCnvRead read = ReadCnv(driver.record.m_strOutputPath);
  EXPECT_EQ(read.Line("# nquan"), "# nquan = 3");
  EXPECT_EQ(read.Line("# name 1"), "# name 1 = " + Name(86, -1) + ": Sample bottle");
  EXPECT_EQ(read.Line("# name 2"), "# name 2 = flag: flag");
  // The record's defaults apply, as the test sets neither the unit nor the interval.
  EXPECT_EQ(read.Line("# interval"), "# interval = seconds: 1");
  EXPECT_EQ(read.Column(2), (std::vector<double>{kBad, 0.0}));
}

TEST(Textimport, FilesThatCannotBeOpened) {
  const std::string missing = (SandboxDir() / "none.txt").string();
  SDriver<STextimportData> driver(missing, (SandboxDir() / "out.cnv").string());
  tw::os::ClearShownMessageBoxes();
  EXPECT_EQ(DoTextimport(&driver.record), 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Error, can't open " + missing});
  // The same record runs again with a readable input and an output folder that does not exist, so
  // only the output can fail.
  driver.record.m_strInputPath = tw::testing::WriteFile(SandboxDir() / "in.txt", "1\n").string();
  driver.record.m_strOutputPath = (SandboxDir() / "no folder" / "out.cnv").string();
  tw::os::ClearShownMessageBoxes();
  EXPECT_EQ(DoTextimport(&driver.record), 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Error, can't open " + driver.record.m_strOutputPath});
}

TEST(Textimport, ATextExportReadsBackAsTheValuesItPrinted) {
  FixedLocalTime time;
  // The second number only serves the names written to the .cnv; the import is given the first one
  // alone.
  const int ids[][2] = {{67, 3}, {81, 6}, {12, 58}, {70, 49}, {20, -1}};
  SCnvFile file;
  for (const auto& id : ids) file.names.push_back(id[0] == 20 ? "flag" : Name(id[0], id[1]));
  // Column 0 rises by 0.25 a scan, columns 1 to 3 are sine waves, and column 4 is a flag that is
  // bad at scans 0, 97, 194 and so on.
  file.scans = MakeScans(1200, 5, [](int s, int c) {
    return c == 4 ? (s % 97 == 0 ? kBad : 0.0) : c == 0 ? 0.25 * s : 10.0 + std::sin(0.01 * s * (c + 1)) * c;
  });
  file.scans[5][1] = kBad;
  const std::string cnv = file.Write("cast.cnv");
  for (int separator : {0, 1, 2}) {
    SDriver<STextexportData> exporter(cnv, (SandboxDir() / "cast").string());
    exporter.record.m_SelectArray.assign(5, 1);
    exporter.record.m_LabelColumns.SetValue(1);  // labels on every page, which the import passes over
    // With 100 lines a page, labels recur in the middle of the 1200 scans, not just at the top.
    exporter.record.m_nLinesPerPage = 100;
    exporter.record.m_ColumnSeparator.SetValue(separator == 2 ? 3 : separator);
    ASSERT_EQ(DoTextexport(&exporter.record), 1);

    SDriver<STextimportData> importer((SandboxDir() / "cast.ASC").string(), (SandboxDir() / "back.cnv").string());
    for (const auto& id : ids) importer.record.m_CalcArray.Add(CreateCalcObject(id[0]));
    if (separator == 2) {
      // Colons separate nothing for the import: those exports do not read back.
      ASSERT_EQ(DoTextimport(&importer.record), 1);
      EXPECT_EQ(ReadCnv(importer.record.m_strOutputPath).scans[0][1], kBad);
      continue;
    }
    ASSERT_EQ(DoTextimport(&importer.record), 1);
    // The reference is the .cnv as read back, not the computed scans, because printing the .cnv
    // has already rounded them.
    const SCnvRead in = ReadCnv(cnv), back = ReadCnv(importer.record.m_strOutputPath);
    ASSERT_EQ(back.scans.size(), in.scans.size()) << separator;
    // The export printed what the .cnv holds, so the import gives the .cnv's values.
    EXPECT_EQ(back.scans, in.scans) << separator;
  }
}

}  // namespace
