/*
 * Checks two families of number formatting. CrtFormat and CrtSnprintf are held against literal
 * strings in which exponents have three digits. The column and Put functions are held against the
 * C library's snprintf, whose exponents start at two digits. For the columns, the helpers here
 * rebuild the expected text by dropping decimals until the number fits, and the comparison runs
 * over special values, random ones and decimal ties.
 */
#include <gtest/gtest.h>

#include "platform/os/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

using tw::os::CrtFormat;

TEST(NumberFormat, ExponentsHaveThreeDigitsAndWidthsCountThem) {
  struct Case { std::string got, want; };
  // Padding is worked out after the exponent has its third digit: 1.25e+001 has nine characters,
  // so a width of 10 adds a single blank.
  const Case cases[] = {
      {CrtFormat("%1.5e", 12.5), "1.25000e+001"},
      {CrtFormat("%e", 0.0), "0.000000e+000"},
      {CrtFormat("%E", -3.25e-7), "-3.250000E-007"},
      {CrtFormat("%g", 1e-5), "1e-005"},
      {CrtFormat("%g", 123456789.0), "1.23457e+008"},
      {CrtFormat("%g", 0.5), "0.5"},
      {CrtFormat("%10.2e", 12.5), " 1.25e+001"},
      {CrtFormat("%-11.2e|", 12.5), "1.25e+001  |"},
      {CrtFormat("%011.2e", -12.5), "-01.25e+001"},
      {CrtFormat("%+.3e", 1e300), "+1.000e+300"},
      {CrtFormat("%12.3e", -9.99e-29), " -9.990e-029"},
      {CrtFormat("%*.*e", 12, 1, 2.0), "    2.0e+000"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(NumberFormat, OtherConversionsAreTheStandardOnes) {
  EXPECT_EQ(CrtFormat("%8.3f|%d|%5s|%c|%%|%x", 3.14159, -42, "ab", 'z', 255u),
            "   3.142|-42|   ab|z|%|ff");
  EXPECT_EQ(CrtFormat("%ld %lu %lld", 7L, 8UL, 9LL), "7 8 9");
  EXPECT_EQ(CrtFormat("%02d/%02d/%04d", 3, 5, 2013), "03/05/2013");
  EXPECT_EQ(CrtFormat("scan %s", "1e+05"), "scan 1e+05");  // text is never touched
}

TEST(NumberFormat, SnprintfTruncatesAndReportsTheWholeLength) {
  char buf[6];
  // The result is the length of the whole text, 1.25000e+001, while the six bytes take five
  // characters and the terminator.
  EXPECT_EQ(tw::os::CrtSnprintf(buf, sizeof buf, "%1.5e", 12.5), 12);
  EXPECT_STREQ(buf, "1.250");
}

namespace {

// The columns as printf writes them, for comparison.
bool PrintfColumn(double value, int width, int precision, char conversion, std::string& text) {
  const char format[] = {'%', '*', '.', '*', conversion, '\0'};
  // Large enough for the longest case: 1.797e308 in fixed notation has 309 digits before the
  // point, plus sign, point and decimals.
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, width, precision, value);
  text = buffer;
  // A number fits only if a blank is left in front, which keeps neighbouring columns apart. In
  // width 8, 12.5 passes with four decimals as " 12.5000" but fails with five, where it fills the
  // column.
  return static_cast<int>(text.size()) <= width && !text.empty() && text[0] == ' ';
}

std::string PrintfExponent(double value, int width, int precision) {
  std::string text;
  for (int p = precision; p > 0; --p)
    if (PrintfColumn(value, width, p, 'e', text)) return text;
  // The last resort, without decimals, is returned even if it is wider than the column.
  PrintfColumn(value, width, 0, 'e', text);
  return text;
}

std::string PrintfFixed(double value, int width, int precision) {
  std::string text;
  for (int p = precision; p >= 0; --p)
    if (PrintfColumn(value, width, p, 'f', text)) return text;
  // No number of decimals fitted, so exponent notation takes over. In width 11 the value
  // 12345678901 fills the column even without decimals, and starting from 11 - 7 = 4 decimals
  // gives " 1.2346e+10". Width 5 starts at -2, which skips straight to the form without decimals.
  return PrintfExponent(value, width, width - 7);
}

}  // namespace

TEST(NumberFormat, ColumnsAreWrittenAsPrintfWritesThemForEveryKindOfValue) {
  // The fixed seed brings a failing value back on the next run.
  std::mt19937_64 random(20261219);
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, 0.125, 0.0625, 1e-320, -1e-320, 5e-324,
                                1e300, -1e300, 1.7976931348623157e308, 123456.78905, 9.99995, -9.99995,
                                99999.99995, 0.00005, 0.00015, 1234567890.0, 12345678901.0,
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(), -9.990e-29};
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-12, 14);
  for (int i = 0; i < 20000; ++i) values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
  // Decimal ties and near-ties at the precisions the columns use.
  for (int i = 0; i < 5000; ++i) {
    // Cut to five decimals and raised by half a unit of the fifth: 1.234567 becomes 1.234565. The
    // two neighbours one representable step away should round down and up.
    const double tie = std::floor(mantissa(random) * 1e5) / 1e5 + 0.000005;
    values.push_back(tie);
    values.push_back(std::nextafter(tie, 0.0));
    values.push_back(std::nextafter(tie, 100.0));
  }
  for (double value : values)
    for (int width : {11, 5, 8, 16})
      for (int precision : {0, 1, 3, 4, 6, 8, 9}) {
        ASSERT_EQ(tw::os::ColumnFixed(value, width, precision), PrintfFixed(value, width, precision))
            << value << " " << width << " " << precision;
        ASSERT_EQ(tw::os::ColumnExponent(value, width, precision), PrintfExponent(value, width, precision))
            << value << " " << width << " " << precision;
        char expected[512], text[512];
        std::snprintf(expected, sizeof expected, "%*.*f", width, precision, value);
        char* end = tw::os::PutFixed(text, text + sizeof text, value, width, precision);
        ASSERT_NE(end, nullptr);
        // The text is taken up to the returned end, so the check does not depend on a terminator.
        ASSERT_EQ(std::string(text, end), expected) << value << " " << width << " " << precision;
      }
}

TEST(NumberFormat, PutTextRefusesWhatDoesNotFitAndPadsAsPrintf) {
  char text[8];
  EXPECT_EQ(tw::os::PutFixed(text, text + 7, 12.5, 8, 4), nullptr);  // " 12.5000" needs eight
  char* end = tw::os::PutFixed(text, text + 8, 12.5, 8, 4);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(std::string(text, end), " 12.5000");
  end = tw::os::PutZeroPadded(text, text + 8, 7, 2);
  EXPECT_EQ(std::string(text, end), "07");
  // The width is a minimum: five digits are written in full although four were asked for.
  end = tw::os::PutZeroPadded(text, text + 8, 12345, 4);
  EXPECT_EQ(std::string(text, end), "12345");
  EXPECT_EQ(tw::os::PutZeroPadded(text, text + 3, 1, 4), nullptr);
}
