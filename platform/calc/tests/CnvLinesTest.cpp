// Reading and writing .cnv lines through real files: scans in both formats,
// header lines, NMEA positions and start times.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/calc/CnvLines.h"
#include "platform/calc/VariableTable.h"
#include "platform/testing/Sandbox.h"

namespace {

using CalcCTD::kBadFlag;

// Identifier, unit and ordinal are filled in before GetVariableNameFromID, which works from them;
// the other fields start as zero.
VARIABLE Column(int id, int unit, int ordinal = 0) {
  VARIABLE v = {};
  v.calcID = id;
  v.unitID = unit;
  v.ordinal = ordinal;
  GetVariableNameFromID(&v);
  return v;
}

// The order matters, because the tests address columns by index: 2 is a temperature, 5 the modulo
// word, 6 and 7 the whole seconds, 11 the flag.
const std::vector<VARIABLE> kColumns = {
    Column(72, -1), Column(65, 3),  Column(81, 6),  Column(12, 58), Column(70, 49), Column(42, -1),
    Column(85, 52), Column(126, 52), Column(126, 27), Column(59, 46), Column(39, 32), Column(20, -1),
};

// The first modulo word packs the bytes 3, 4 and 250 into 197882. The seconds near 1.7e9 differ by
// 1 between the scans, while neighbouring floats of that size are 128 apart, so a float field
// would lose the difference. The second scan carries bad flags in a data column and in the flag
// column.
std::vector<std::vector<double>> Scans() {
  return {
      {1, 0.512, 15.0034, 4.2914, 35.0001, (3 << 16) | (4 << 8) | 250, 1700000000, 800000123, 123.45678, 1234.5, 45.12345,
       0},
      {2, 1234.567, -1.8765, 2.81234, kBadFlag, 255, 1700000001, 800000124, 123.45679, 0.000123, -12.5, kBadFlag},
  };
}

// Closes the file at the end of its scope. The writing tests use an inner block so that everything
// is on disk before the file is read back.
struct File {
  FILE* f;
  File(const char* path, const char* mode) : f(std::fopen(path, mode)) {}
  ~File() {
    if (f) std::fclose(f);
  }
};

TEST(CnvLines, BinaryScansRoundTripBitForBit) {
  {
    File out("scans.bin", "wb");
    for (const auto& scan : Scans())
      ASSERT_EQ(StoreValues(scan.data(), kColumns.data(), static_cast<int>(kColumns.size()), 0, out.f), 1);
  }
  const std::string bytes = tw::testing::ReadFile("scans.bin");
  // Twelve columns of 4 bytes for two scans make 96 bytes, with no header and no separators.
  ASSERT_EQ(bytes.size(), 2 * kColumns.size() * 4);
  // Little-endian fields, int32 for the seconds of identifiers 85 and 126.
  auto field = [&](int scan, int column) {
    // Puts the bytes together from the highest down, so the check does not depend on the byte
    // order of the machine.
    uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
      bits = bits << 8 | static_cast<unsigned char>(bytes[(scan * kColumns.size() + column) * 4 + i]);
    return bits;
  };
  EXPECT_EQ(field(0, 6), 1700000000u);
  EXPECT_EQ(field(1, 7), 800000124u);
  float f = 15.0034f;
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  EXPECT_EQ(field(0, 2), bits);

  File in("scans.bin", "rb");
  std::vector<double> values(kColumns.size());
  for (const auto& scan : Scans()) {
    ASSERT_EQ(GetValues(values.data(), kColumns.data(), static_cast<int>(kColumns.size()), 0, in.f), 1);
    for (std::size_t i = 0; i < scan.size(); ++i) {
      // The unit counts as well as the identifier: column 8 is also 126 but in unit 27, and is
      // stored as a float. Whole seconds and the bad flag must come back as exact doubles, the
      // others to float precision.
      const bool int32 = (kColumns[i].calcID == 85 || kColumns[i].calcID == 126) && kColumns[i].unitID == 52;
      if (int32 || scan[i] == kBadFlag)
        EXPECT_EQ(values[i], scan[i]) << "column " << i;
      else
        EXPECT_EQ(static_cast<float>(values[i]), static_cast<float>(scan[i])) << "column " << i;
    }
  }
  // After the last scan the reader returns 0, so a reading loop can end on that.
  EXPECT_EQ(GetValues(values.data(), kColumns.data(), static_cast<int>(kColumns.size()), 0, in.f), 0);
}

TEST(CnvLines, AsciiScansRoundTripToThePrintedPrecision) {
  {
    File out("scans.asc", "wb");
    for (const auto& scan : Scans())
      ASSERT_EQ(StoreValues(scan.data(), kColumns.data(), static_cast<int>(kColumns.size()), 3, out.f), 1);
  }
  const std::string text = tw::testing::ReadFile("scans.asc");
  // Twelve cells of 11 characters and a CR LF make 134 bytes a scan, 268 in all.
  ASSERT_EQ(text.size(), 2 * (kColumns.size() * 11 + 2));
  EXPECT_EQ(text.substr(kColumns.size() * 11, 2), "\r\n");
  EXPECT_EQ(text.substr(5 * 11, 11), "   3  4 250");
  EXPECT_EQ(text.substr(11 * 11, 11), "  0.000e+00");

  File in("scans.asc", "rb");
  std::vector<double> values(kColumns.size());
  for (const auto& scan : Scans()) {
    ASSERT_EQ(GetValues(values.data(), kColumns.data(), static_cast<int>(kColumns.size()), 3, in.f), 1);
    for (std::size_t i = 0; i < scan.size(); ++i) {
      // Text keeps just the printed digits, so the value that went in and the one that came back
      // are both printed and the strings compared.
      char before[40], after[40];
      GetFormatStr(kColumns[i].calcID, kColumns[i].unitID, scan[i], before, sizeof before);
      GetFormatStr(kColumns[i].calcID, kColumns[i].unitID, values[i], after, sizeof after);
      EXPECT_STREQ(before, after) << "column " << i;
      if (scan[i] == kBadFlag) {
        EXPECT_EQ(values[i], kBadFlag);
      }
    }
    EXPECT_EQ(values[5], scan[5]) << "modulo word comes back whole";
  }
  EXPECT_EQ(GetValues(values.data(), kColumns.data(), static_cast<int>(kColumns.size()), 3, in.f), 0);
}

TEST(CnvLines, AsciiScansOfOtherWritersAndDamagedScans) {
  const VARIABLE columns[] = {Column(65, 3), Column(81, 6), Column(20, -1)};
  double values[3];
  // The cells here are not 11 wide, so the values have to be found by the blanks between them. The
  // last line has two values for three columns.
  tw::testing::WriteFile("free.asc", "\r\n   12.5  3.25   0.0e+00\n  1 2\n");
  File in("free.asc", "rb");
  ASSERT_EQ(GetValues(values, columns, 3, 3, in.f), 1) << "blank line passed over, blanks apart";
  EXPECT_EQ(values[0], 12.5);
  EXPECT_EQ(values[1], 3.25);
  EXPECT_EQ(GetValues(values, columns, 3, 3, in.f), 0) << "a scan with too few values ends the data";

  // Three columns need 12 bytes; 11 are one short, and a partial scan is not handed out.
  tw::testing::WriteFile("short.bin", std::string(11, '\0'));
  File bin("short.bin", "rb");
  EXPECT_EQ(GetValues(values, columns, 3, 0, bin.f), 0);
}

TEST(CnvLines, AModuloWordOfBytesOutOfAnyWordIsNoScan) {
  // Fixed cells and free cells alike: a byte is taken modulo 256, but one
  // that no 32-bit word holds makes the line no scan.
  const VARIABLE columns[] = {Column(42, -1), Column(20, -1)};
  double values[2];
  // In the accepted rows 256 wraps to 0 and -1 to 255. Infinity, nan and 1e20 have no such
  // remainder and reject the whole line, wherever among the three bytes they stand.
  struct SCase {
    const char* line;
    int parsed;
    double word;
  } cases[] = {
      {"   3  4 250  0.000e+00", 1, (3 << 16) | (4 << 8) | 250},
      {"   3  4 256  0.000e+00", 1, (3 << 16) | (4 << 8)},
      {" inf  4 250  0.000e+00", 0, 0},
      {"   3nan 250  0.000e+00", 0, 0},
      {" 3 4 1e20 0", 0, 0},
      {" 3 inf 4 0", 0, 0},
      {" nan 3 4 0", 0, 0},
      {" -1e20 3 4 0", 0, 0},
      {" 3 4 -1 0", 1, (3 << 16) | (4 << 8) | 255},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(ParseValues(c.line, std::strlen(c.line), values, columns, 2), c.parsed);
    if (c.parsed) {
      EXPECT_EQ(values[0], c.word);
    }
  }
}

TEST(CnvLines, CopyLineKeepsTheLineAsItIs) {
  // The last line has no line end, and the copy must not gain one. Both files are opened in binary
  // so that CR LF passes unchanged.
  tw::testing::WriteFile("in.cnv", "* Temperature SN = 1234\r\n# nquan = 3\r\nlast");
  File in("in.cnv", "rb");
  {
    // The block closes the output before the comparison reads it.
    File out("out.cnv", "wb");
    char buffer[1024];
    ASSERT_EQ(CopyLine(buffer, sizeof buffer, in.f, out.f), 1);
    EXPECT_STREQ(buffer, "* Temperature SN = 1234\r\n");
    ASSERT_EQ(CopyLine(buffer, sizeof buffer, in.f, out.f), 1);
    ASSERT_EQ(CopyLine(buffer, sizeof buffer, in.f, out.f), 1);
    EXPECT_STREQ(buffer, "last");
    EXPECT_EQ(CopyLine(buffer, sizeof buffer, in.f, out.f), 0);
  }
  EXPECT_EQ(tw::testing::ReadFile("out.cnv"), "* Temperature SN = 1234\r\n# nquan = 3\r\nlast");
}

TEST(CnvLines, NmeaPositionsOfHeaderTexts) {
  // Minutes are divided by 60: 47 36.36 becomes 47 + 0.606. S and W make the value negative, a
  // leading "=" is passed over, and a plain decimal works with or without its letter.
  struct Case {
    const char* text;
    int ok;
    double value;
  } cases[] = {
      {"47 36.36 N", 1, 47.606},   {"47 36.36 S", 1, -47.606}, {" 122 20.12 W", 1, -122.33533333333333},
      {"= 5 30.00 E", 1, 5.5},     {"-33.25", 1, -33.25},      {"12.5 N", 1, 12.5},
      {"", 0, 0.0},                {"north", 0, 0.0},
  };
  for (const Case& c : cases) {
    double value = 999.0;
    EXPECT_EQ(GetLatLon(c.text, &value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_NEAR(value, c.value, 1e-9) << c.text;
    }
  }
}

TEST(CnvLines, StartTimesAndAddingTime) {
  struct tm t = {};
  ASSERT_EQ(GetSTime(" Mar 05 2013 14:07:59 [Instrument's time stamp, header]", &t), 1);
  // The fields follow struct tm: years count from 1900 and months from 0, so March 2013 is 113 and
  // 2.
  EXPECT_EQ(t.tm_year, 113);
  EXPECT_EQ(t.tm_mon, 2);
  EXPECT_EQ(t.tm_mday, 5);
  EXPECT_EQ(t.tm_hour, 14);
  EXPECT_EQ(t.tm_sec, 59);
  long seconds;
  int year;
  ASSERT_EQ(GetSTime("Jan 02 2024 00:00:10", &seconds, &year), 1);
  // This form counts seconds from the start of the year: one full day and 10 s make 86410.
  EXPECT_EQ(seconds, 86410);
  EXPECT_EQ(year, 2024);
  EXPECT_EQ(GetSTime("Foo 02 2024 00:00:10", &seconds, &year), 0);
  EXPECT_EQ(GetSTime("Jan 02 2024", &seconds, &year), 0);

  struct tm end = {};
  GetSTime("Dec 31 2023 23:59:30", &end);
  // 30 + 45.9 is 75.9 s, which carries through minute, hour, day, month and year and leaves 15;
  // the fraction is dropped.
  AddTime(&end, 45.9);
  EXPECT_EQ(end.tm_year, 124);
  EXPECT_EQ(end.tm_mon, 0);
  EXPECT_EQ(end.tm_mday, 1);
  EXPECT_EQ(end.tm_sec, 15);
  struct tm leap = {};
  GetSTime("Feb 28 2024 12:00:00", &leap);
  AddTime(&leap, 86400);
  EXPECT_EQ(leap.tm_mon, 1);
  EXPECT_EQ(leap.tm_mday, 29);
}

}  // namespace

namespace {

// Every ASCII field reads as strtod reads it: plain decimals of every
// length and place of the point, signs, exponents, zeros and damaged cells.
TEST(CnvLines, FieldsReadAsStrtodReadsThem) {
  const VARIABLE v = Column(81, 6);
  std::vector<std::string> cells = {"    -0.0000", "          0", "         5.", "        .25", "   1.23e+01",
                                    " -9.990e-29", "  1.000e+03", " 1.2345e+22", " 1.2345e-18", "   1.5e+400", "       1e5x", "       1e+",
                                    "  2.500E-03", "    +2.5000", "      -   ", "         1x",
                                    "1234567.891", "99999999999", "0.123456789", "5.25       ", "  -.5      ",
                                    "   12 34.5 ", "    --1.000", "   1.2.3000", "       -   ", "          .",
                                    "   12.5-   ", "123456789.0", "-12345678.9", "  -0.000001", "\t     1.000"};
  // A xorshift generator with a fixed start, so each run tests the same cells and a failure can be
  // repeated. The state must not be 0, since it would stay there.
  uint64_t state = 88172645463325252ull;
  for (int i = 0; i < 20000; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    char cell[32];
    const int digits = static_cast<int>(state % 10);
    // The top 53 bits divided by 2^53 give a fraction from 0 up to 1; moved by 0.5 it takes both
    // signs, and the power of ten varies the digits before the point.
    std::snprintf(cell, sizeof cell, "%11.*f", digits, (static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5) *
                                                          std::pow(10.0, static_cast<double>((state >> 5) % 8)));
    // A number that needs more than 11 characters would not be a cell of the file, so it is left
    // out.
    if (std::strlen(cell) == 11) cells.push_back(cell);
    std::snprintf(cell, sizeof cell, "%11.3e", (static_cast<double>(state >> 11) - 4.5e15) * std::pow(10.0, static_cast<double>((state >> 3) % 40) - 30.0));
    cells.push_back(cell);
    const double scaled = (static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5) *
                          std::pow(10.0, static_cast<double>((state >> 7) % 48) - 24.0);
    if ((state >> 9) % 2 != 0)
      std::snprintf(cell, sizeof cell, "%11.4e", scaled);
    else
      std::snprintf(cell, sizeof cell, "%11.*E", static_cast<int>((state >> 13) % 6), scaled);
    if (std::strlen(cell) == 11) cells.push_back(cell);
    // Cells of the characters of numbers in any order, mostly digits.
    for (int k = 0; k < 11; ++k) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      // About two in three characters are digits; the rest come from a string of 16, so the
      // remainder picks any of them.
      cell[k] = state % 3 != 0 ? static_cast<char>('0' + (state >> 8) % 10) : " -+.eE0123456789"[(state >> 8) % 16];
    }
    // The length is given because this cell has no terminating zero.
    cells.emplace_back(cell, 11);
  }
  // The reference reading: at least one character must be used, and nothing but blanks may follow.
  // So "1e+" fails, because strtod stops after the 1.
  auto strtodReads = [](const std::string& cell, double* value) {
    char* stop = nullptr;
    *value = std::strtod(cell.c_str(), &stop);
    const char* rest = stop;
    while (*rest == ' ') ++rest;
    return stop != cell.c_str() && *rest == '\0';
  };
  for (const std::string& cell : cells) {
    SCOPED_TRACE(cell);
    double value = 0.0;
    const int ok = ParseValues(cell.data(), cell.size(), &value, &v, 1);
    double expected = 0.0;
    ASSERT_EQ(ok != 0, strtodReads(cell, &expected));
    if (ok) {
      // Comparing the bytes also tells -0.0 from 0.0, which == would treat as equal.
      EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0);
    }
  }
  // The same cells as the first, a middle and the last field of a line.
  const VARIABLE three[] = {v, v, v};
  for (std::size_t i = 0; i + 2 < cells.size(); i += 3) {
    std::string line;
    double expected[3];
    bool readable = true;
    for (std::size_t k = 0; k < 3; ++k) {
      line += cells[i + k];
      // The conversion stands first so that it runs even after an unreadable cell. Cells of
      // another width are excluded because they would shift the ones behind them.
      readable = strtodReads(cells[i + k], &expected[k]) && cells[i + k].size() == 11 && readable;
    }
    if (!readable) continue;
    SCOPED_TRACE(line);
    double values[3];
    ASSERT_EQ(ParseValues(line.data(), line.size(), values, three, 3), 1);
    EXPECT_EQ(std::memcmp(values, expected, sizeof values), 0);
  }
}

}  // namespace

namespace {

// Scans read one after another give what each gives alone, whether a field
// repeats the scan before, changes, or the line is of another layout.
TEST(CnvLines, ScansReadInTurnReadAsEachAlone) {
  const VARIABLE columns[] = {Column(81, 6), Column(42, -1), Column(20, -1)};
  // Neighbouring lines repeat, change one field, switch to free layout and back, or end in a
  // damaged or missing flag, so a value wrongly carried over from the line before would show.
  const char* lines[] = {
      "    12.3456   3  4 250  0.000e+00", "    12.3456   3  4 250  0.000e+00", "    12.3457   3  4 250  0.000e+00",
      "    12.3457   3  4 251 -9.990e-29", " 12.3457 3 4 251 0",                  "    12.3457   3  4 251  0.000e+00",
      "    12.3457   3  4 251  0.000e+0x", "    12.3457   3  4 251  0.000e+00", "    12.3457   3  4 251  1.000e+00",
      "  -12.3457   3  4 251  1.000e+00",  "12.3457 3 4 251",                    "    12.3457   3  4 251  1.000e+00",
      // A field that cannot be read, after one that changed, twice: nothing of it is remembered.
      "    12.3458   3  4 251  0.000e+0x", "    12.3458   3  4 251  0.000e+0x", "    12.3458   3  4 251  0.000e+00",
  };
  // One parser takes all the lines and may keep something from the last one; ParseValues starts
  // afresh each time and serves as the reference.
  CScanParser parser;
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    double alone[3] = {}, inTurn[3] = {};
    const int parsed = ParseValues(line, std::strlen(line), alone, columns, 3);
    ASSERT_EQ(parser.Parse(line, std::strlen(line), inTurn, columns, 3), parsed);
    if (parsed) {
      EXPECT_EQ(std::memcmp(alone, inTurn, sizeof alone), 0);
    }
  }
}

}  // namespace
