/*
 * Drives the converted-file writer with hand-made columns, descriptions and rows, compares the
 * files byte for byte, and holds the field formatter to the output of GetFormatStr. The writer
 * tests keep one order of calls: Open, AddColumn, WriteDescription, then rows, then Finish or
 * Abandon. Rows arrive as finished text or binary values, while spans come from separate
 * Column(i).Update calls, so a test has to feed both. The value count and the spans are known only
 * after the last row, which is why their header lines are compared as fixed 50-character lines
 * padded with blanks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "platform/calc/VariableTable.h"
#include "platform/testing/Sandbox.h"
#include "processing/algorithms/frame/CnvField.h"
#include "processing/algorithms/unitize/CnvOutput.h"
#include "processing/algorithms/unitize/tests/LogCapture.h"

using tw::testing::ReadFile;
using tw::testing::WriteFile;
using UN2009::CCnvOutput;
using UN2009::SCnvColumn;
using UN2009::SCnvDescription;

namespace {

SCnvColumn Column(int id, int unit, const char* name, const char* longName) {
  SCnvColumn c;
  c.calcID = id;
  c.unitID = unit;
  c.shortName = name;
  c.longName = longName;
  return c;
}

// Shared starting point; a test changes single fields of its own copy. The interval of 1/24 s
// appears in the header as 0.0416667, and the start time source goes in brackets after the time.
SCnvDescription Description() {
  SCnvDescription d;
  d.interval = 1.0 / 24.0;
  d.startTime = "Mar 05 2026 14:07:09";
  d.startTimeSource = "Instrument's time stamp, header";
  d.sensorLines = {"<Sensors count=\"1\" >", "</Sensors>"};
  d.noteLines = {"station 12"};
  d.conversionDate = "Mar 06 2026 09:00:00";
  d.variables = 2;
  d.inputPath = "/data/cast.hex";
  d.configurationPath = "/data/cast.xmlcon";
  d.scansSkipped = 3;
  return d;
}

// Builds the expected field with the calculation library. The check is EXPECT because a gtest
// ASSERT may only stand in a function returning void.
std::string Field(int id, int unit, double value) {
  char text[40];
  EXPECT_EQ(GetFormatStr(id, unit, value, text, sizeof text), 1);
  return text;
}

// The count is unsigned, so Patched needs a text of at most 50 characters: a longer one would wrap
// 50 - size to a huge number and the string constructor would throw.
std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// A header line of a placeholder written over: the text, then blanks to 50.
std::string Patched(const std::string& text) { return text + Blanks(50 - text.size()) + "\r\n"; }

}  // namespace

// The raw line written before the description comes first in the file. Rows keep the order of
// writing, while nvalues and the spans near the top reflect all three rows.
TEST(CnvOutput, HeaderRowsSpansAndCountsOfAnAsciiFile) {
  CCnvOutput cnv(false);
  ASSERT_TRUE(cnv.Open("cast.cnv", "cast.hex"));
  cnv.AddColumn(Column(95, 3, "pres", "Pressure [db]"));
  cnv.AddColumn(Column(42, -1, "modword", "Modulo Word"));
  cnv.AddColumn(Column(20, -1, "flag", " 0.000e+00"));
  ASSERT_TRUE(cnv.WriteLine("* TWL raw header"));
  ASSERT_EQ(cnv.WriteDescription(Description()), 1);
  const double rows[][2] = {{10.5, 0x0A0B0C}, {-1.25, 0x000102}, {CalcCTD::kBadFlag, 0x0000FF}};
  for (const auto& r : rows) {
    std::string text = Field(95, 3, r[0]) + Field(42, -1, r[1]) + Field(20, -1, 0.0);
    ASSERT_TRUE(cnv.WriteRow(text.data(), text.size()));
    // The third value is the bad flag: it is written as a row and given to Update, yet the
    // expected span stays -1.250 to 10.500, so bad values do not count towards minimum or maximum.
    cnv.Column(0).Update(r[0]);
    // The span of this column runs over the low byte alone: 0x0A0B0C gives 12, 0x000102 gives 2
    // and 0x0000FF gives 255, hence "0  0   2,   0  0 255". Column 2 gets no Update and keeps a
    // span of zeros.
    cnv.Column(1).Update(static_cast<double>(static_cast<int>(r[1]) & 0xFF));
  }
  ASSERT_EQ(cnv.Finish(), 1);
  const std::string want =
      "* TWL raw header\r\n"
      "# nquan = 3\r\n" +
      Patched("# nvalues = 3") +
      "# units = specified\r\n"
      "# name 0 = pres: Pressure [db]\r\n"
      "# name 1 = modword: Modulo Word\r\n"
      "# name 2 = flag:  0.000e+00\r\n" +
      Patched("# span 0 =     -1.250,     10.500") + Patched("# span 1 =   0  0   2,   0  0 255") +
      Patched("# span 2 =  0.000e+00,  0.000e+00") +
      "# interval = seconds: 0.0416667\r\n"
      "# start_time = Mar 05 2026 14:07:09 [Instrument's time stamp, header]\r\n"
      "# bad_flag = -9.990e-29\r\n"
      "# <Sensors count=\"1\" >\r\n"
      "# </Sensors>\r\n"
      "## station 12\r\n"
      "# unitize_date = Mar 06 2026 09:00:00, 7.23.1 [unitize_vars = 2]\r\n"
      "# unitize_in = /data/cast.hex /data/cast.xmlcon\r\n"
      "# unitize_skipover = 3\r\n"
      "# file_type = ascii\r\n"
      "*END*\r\n"
      "     10.500  10 11  12  0.000e+00\r\n"
      "     -1.250   0  1   2  0.000e+00\r\n"
      " -9.990e-29   0  0 255  0.000e+00\r\n";
  EXPECT_EQ(ReadFile("cast.cnv"), want);
}

// No Update is called here, so the pressure span must come out as zeros in the column's own
// format, not as leftover starting limits. Clearing the time source drops the bracketed part of
// the start_time line.
TEST(CnvOutput, EmptyRunsAndBinaryData) {
  CCnvOutput cnv(false);
  ASSERT_TRUE(cnv.Open("empty.cnv", "cast.hex"));
  cnv.AddColumn(Column(95, 3, "pres", "Pressure [db]"));
  cnv.AddColumn(Column(20, -1, "flag", " 0.000e+00"));
  SCnvDescription d = Description();
  d.startTimeSource.clear();
  d.noteLines.clear();
  d.sensorLines.clear();
  d.oxygenHysteresis = 0;
  d.oxygenTau = 1;
  d.binary = 1;
  ASSERT_EQ(cnv.WriteDescription(d), 1);
  const VARIABLE vars[] = {{"pres", 95, 0, 3}, {"flag", 20, 0, -1}};
  const double values[] = {12.5, 0.0};
  ASSERT_TRUE(cnv.WriteBinaryRow(values, vars, 2));
  ASSERT_EQ(cnv.Finish(), 1);
  const std::string text = ReadFile("empty.cnv");
  EXPECT_NE(text.find(Patched("# span 0 =      0.000,      0.000")), std::string::npos) << text;
  EXPECT_NE(text.find("# start_time = Mar 05 2026 14:07:09\r\n# bad_flag"), std::string::npos);
  EXPECT_NE(text.find("# unitize_ox_hysteresis_correction = no\r\n# unitize_ox_tau_correction = yes\r\n"
                      "# file_type = binary\r\n*END*\r\n"),
            std::string::npos);
  // The data follow the *END* line at once: one scan of two little-endian singles.
  const std::string data = text.substr(text.find("*END*\r\n") + 7);
  ASSERT_EQ(data.size(), 8u);
  float f;
  // The bytes are copied out since the string gives no alignment for a float; 12.5 is exact in
  // single precision, so plain equality holds.
  std::memcpy(&f, data.data(), 4);
  EXPECT_EQ(f, 12.5f);
}

// Finish returns 1 even though it removes the file. The older cast.ros written first shows that a
// previous result does not survive an empty conversion either.
TEST(CnvOutput, BottleFileWithoutRowsIsDeleted) {
  LogCapture log;
  tw::testing::WriteFile("cast.ros", "an earlier conversion's");
  CCnvOutput ros(true);
  ASSERT_TRUE(ros.Open("cast.ros", "cast.hex"));
  ros.AddColumn(Column(95, 3, "pres", "Pressure [db]"));
  ros.AddColumn(Column(72, -1, "scan", "Scan Count"));
  ros.AddColumn(Column(8, -1, "nbf", "Bottles Fired"));
  ros.AddColumn(Column(20, -1, "flag", " 0.000e+00"));
  SCnvDescription d = Description();
  d.rangeSource = "BL file";
  d.scansPerBottle = 25;
  ASSERT_EQ(ros.WriteDescription(d), 1);
  ASSERT_EQ(ros.Finish(), 1);
  EXPECT_FALSE(std::filesystem::exists("cast.ros"));
  EXPECT_EQ(log.Count("WARNING: no bottles fired - .ROS file will be deleted."), 1);

  CCnvOutput full(true);
  ASSERT_TRUE(full.Open("full.ros", "cast.hex"));
  full.AddColumn(Column(95, 3, "pres", "Pressure [db]"));
  full.AddColumn(Column(20, -1, "flag", " 0.000e+00"));
  // The same description yields a shorter header for a bottle file: no spans, no file_type, no
  // unitize_skipover and no variable count after the date, although scansSkipped and variables are
  // set.
  ASSERT_EQ(full.WriteDescription(d), 1);
  const std::string row = Field(95, 3, 1.0) + Field(20, -1, 0.0);
  ASSERT_TRUE(full.WriteRow(row.data(), row.size()));
  ASSERT_EQ(full.Finish(), 1);
  EXPECT_EQ(ReadFile("full.ros"),
            "# nquan = 2\r\n" + Patched("# nvalues = 1") +
                "# units = specified\r\n# name 0 = pres: Pressure [db]\r\n# name 1 = flag:  0.000e+00\r\n"
                "# interval = seconds: 0.0416667\r\n"
                "# start_time = Mar 05 2026 14:07:09 [Instrument's time stamp, header]\r\n"
                "# bad_flag = -9.990e-29\r\n# <Sensors count=\"1\" >\r\n# </Sensors>\r\n## station 12\r\n"
                "# unitize_date = Mar 06 2026 09:00:00, 7.23.1\r\n"
                "# unitize_in = /data/cast.hex /data/cast.xmlcon\r\n"
                "# unitize_bottle_scan_range_source = BL file\r\n# unitize_scans_per_bottle = 25\r\n*END*\r\n"
                "      1.000  0.000e+00\r\n");
}

TEST(CnvOutput, OutputOverItsInputKeepsTheInputOnFailure) {
  WriteFile("cast.cnv", "raw input\r\n");
  {
    CCnvOutput cnv(false);
    ASSERT_TRUE(cnv.Open("cast.cnv", "cast.cnv"));
    cnv.AddColumn(Column(20, -1, "flag", " 0.000e+00"));
    ASSERT_EQ(cnv.WriteDescription(Description()), 1);
    // The input is read back after the block closes, so neither Abandon nor the destructor may
    // have touched it.
    cnv.Abandon();
  }
  EXPECT_EQ(ReadFile("cast.cnv"), "raw input\r\n");
  CCnvOutput cnv(false);
  ASSERT_TRUE(cnv.Open("cast.cnv", "cast.cnv"));
  cnv.AddColumn(Column(20, -1, "flag", " 0.000e+00"));
  ASSERT_EQ(cnv.WriteDescription(Description()), 1);
  ASSERT_EQ(cnv.Finish(), 1);
  // No raw line was written, so the new file starts with nquan; 13 is the length of that line with
  // its CR LF.
  EXPECT_EQ(ReadFile("cast.cnv").substr(0, 13), "# nquan = 1\r\n");
}

TEST(CnvField, FieldsAreTheCalculationLibrarys) {
  struct Variable {
    int id, unit;
  };
  const Variable variables[] = {{95, 3}, {81, 6}, {12, 58}, {12, 41}, {70, 49}, {72, -1}, {8, -1}, {39, 32},
                                {85, 52}, {42, -1}, {20, -1}, {21, 45}, {17, 31}, {74, 33}, {62, 6}};
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-8, 12);
  // Picked for the edges of formatting: signed zero, ties such as 0.5 and 2.5, values that round
  // up into one more digit such as 99999.99995, widths beyond the field, the bad flag, NaN and
  // infinity.
  std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, -0.5, 0.00005, 0.00015, -0.00004, 1e-9, -1e-9,
                                99999.99995, 9999999.9999, 123456789.0, -12345678.9, 1e15, -1e15,
                                CalcCTD::kBadFlag, std::nan(""), INFINITY, 12.3456789, 4.99995e-5};
  for (int i = 0; i < 20000; ++i) values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
  // Values with four decimals plus half a unit of the fourth, where rounding is most delicate: a
  // mantissa of 0.123456 gives 123456 / 1e4 + 0.00005 = 12.34565.
  for (int i = 0; i < 2000; ++i) values.push_back(std::round(mantissa(random) * 1e6) / 1e4 + 0.00005);
  for (const auto& v : variables) {
    CCnvField field;
    ASSERT_TRUE(field.Init(v.id, v.unit));
    for (double value : values) {
      char want[40], got[40];
      const int wantOk = GetFormatStr(v.id, v.unit, value, want, sizeof want);
      const int length = field.Format(value, got);
      // Both formatters must accept or refuse the same values. Format reports failure as length 0,
      // and the texts are compared only after success.
      ASSERT_EQ(length != 0, wantOk != 0) << v.id << " " << value;
      if (wantOk) {
        ASSERT_STREQ(got, want) << v.id << " " << value;
      }
    }
  }
}
