#include <gtest/gtest.h>

#include "platform/os/NumberFormat.h"

using tw::os::CrtFormat;

TEST(NumberFormat, ExponentsHaveThreeDigitsAndWidthsCountThem) {
  struct Case { std::string got, want; };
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
  EXPECT_EQ(tw::os::CrtSnprintf(buf, sizeof buf, "%1.5e", 12.5), 12);
  EXPECT_STREQ(buf, "1.250");
}
