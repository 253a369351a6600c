/*
 * Checks the calendar helpers against tables of known answers, then line reading and hexadecimal
 * text against a small file and a few bytes. The tables lean on the edges: leap years, months out
 * of range and times before the base year.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/testing/Sandbox.h"
#include "platform/utility/DateTime.h"
#include "platform/utility/TextLines.h"

TEST(DateTime, MonthNamesReadBackAndDaysFollowLeapYears) {
  // GetMonthName counts months from 1 but GetMonth from 0, hence m - 1; -1 stands for a name it
  // does not accept.
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(TWUtility::GetMonth(TWUtility::GetMonthName(m)), m - 1);
  EXPECT_EQ(TWUtility::GetMonth("march"), 2);
  EXPECT_EQ(TWUtility::GetMonth("Ma"), -1);
  EXPECT_EQ(TWUtility::GetMonth("Xyz"), -1);
  EXPECT_STREQ(TWUtility::GetMonthName(0), "");
  EXPECT_STREQ(TWUtility::GetMonthName(13), "");
  struct Case { int month, year, days; };
  // 2000 is a leap year because 400 divides it; 1900 is not, as 100 divides it but 400 does not.
  const Case cases[] = {{2, 2024, 29}, {2, 2023, 28}, {2, 2000, 29}, {2, 1900, 28},
                        {4, 2023, 30}, {12, 2023, 31}, {0, 2023, 0}, {13, 2023, 0}};
  for (const auto& c : cases) EXPECT_EQ(TWUtility::GetDaysInMonth(c.month, c.year), c.days) << c.month;
}

TEST(DateTime, SecondsBecomeCalendarDatesFromTheBaseYear) {
  struct Case {
    long long seconds;
    int baseYear;
    TWUtility::dateTime expected;  // day, month, year, hour, minute, second
  };
  // With 59 days gone, a leap year such as 2000 is at 29 February and 1900 already at 1 March; the
  // extra 3661 seconds make 01:01:01.
  const Case cases[] = {
      {0, 1970, {1, 1, 1970, 0, 0, 0}},
      {1700000000, 1970, {14, 11, 2023, 22, 13, 20}},
      {59 * 86400 + 3661, 2000, {29, 2, 2000, 1, 1, 1}},  // a leap day
      {59 * 86400, 1900, {1, 3, 1900, 0, 0, 0}},          // no leap day in 1900
      {365LL * 86400 - 1, 2026, {31, 12, 2026, 23, 59, 59}},
      {-1, 2000, {31, 12, 1999, 23, 59, 59}},
  };
  for (const auto& c : cases) {
    const TWUtility::dateTime t = TWUtility::SecondsToDateTime(c.seconds, c.baseYear);
    // Compared as vectors, so that a failure prints all six fields together.
    EXPECT_EQ((std::vector<int>{t.day, t.month, t.year, t.hour, t.minute, t.second}),
              (std::vector<int>{c.expected.day, c.expected.month, c.expected.year, c.expected.hour, c.expected.minute,
                                c.expected.second}))
        << c.seconds << " from " << c.baseYear;
  }
}

TEST(TextLines, LinesLoseOnlyTheirLineFeedAndLongLinesComeInPieces) {
  tw::testing::WriteFile("in.txt", "ab\r\ncdefgh\nlast");
  FILE* f = std::fopen("in.txt", "rb");
  ASSERT_NE(f, nullptr);
  // Room for four characters and the terminator: "ab", carriage return and line feed just fit,
  // while "cdefgh" has to come as "cdef" and "gh".
  char buffer[5];
  ASSERT_NE(TWLfgets(buffer, sizeof buffer, f), nullptr);
  EXPECT_STREQ(buffer, "ab\r");
  ASSERT_NE(TWLfgets(buffer, sizeof buffer, f), nullptr);
  EXPECT_STREQ(buffer, "cdef");
  ASSERT_NE(TWLfgets(buffer, sizeof buffer, f), nullptr);
  EXPECT_STREQ(buffer, "gh");
  ASSERT_NE(TWLfgets(buffer, sizeof buffer, f), nullptr);
  EXPECT_STREQ(buffer, "last");
  EXPECT_EQ(TWLfgets(buffer, sizeof buffer, f), nullptr);
  std::fclose(f);

  const unsigned char bytes[] = {0x00, 0x9F, 0xA5, 0xFF};
  // Four bytes make eight digits, and the ninth character is the terminator.
  char text[9];
  TWUtility::BinToHex(bytes, 4, text);
  EXPECT_STREQ(text, "009FA5FF");
}
