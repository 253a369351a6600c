#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/testing/Sandbox.h"
#include "platform/utility/DateTime.h"
#include "platform/utility/TextLines.h"

TEST(DateTime, MonthNamesReadBackAndDaysFollowLeapYears) {
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(TWUtility::GetMonth(TWUtility::GetMonthName(m)), m - 1);
  EXPECT_EQ(TWUtility::GetMonth("march"), 2);
  EXPECT_EQ(TWUtility::GetMonth("Ma"), -1);
  EXPECT_EQ(TWUtility::GetMonth("Xyz"), -1);
  EXPECT_STREQ(TWUtility::GetMonthName(0), "");
  EXPECT_STREQ(TWUtility::GetMonthName(13), "");
  struct Case { int month, year, days; };
  const Case cases[] = {{2, 2024, 29}, {2, 2023, 28}, {2, 2000, 29}, {2, 1900, 28},
                        {4, 2023, 30}, {12, 2023, 31}, {0, 2023, 0}, {13, 2023, 0}};
  for (const auto& c : cases) EXPECT_EQ(TWUtility::GetDaysInMonth(c.month, c.year), c.days) << c.month;
}

TEST(TextLines, LinesLoseOnlyTheirLineFeedAndLongLinesComeInPieces) {
  tw::testing::WriteFile("in.txt", "ab\r\ncdefgh\nlast");
  FILE* f = std::fopen("in.txt", "rb");
  ASSERT_NE(f, nullptr);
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
  char text[9];
  TWUtility::BinToHex(bytes, 4, text);
  EXPECT_STREQ(text, "009FA5FF");
}
