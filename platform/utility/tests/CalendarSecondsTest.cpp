// Date-times to seconds and back, against the C library for many times.
#include <gtest/gtest.h>

#include <ctime>
#include <random>
#include <string>

#include "platform/utility/DateTime.h"

using TWUtility::dateTime;

// Each row is converted to seconds, back to a date and to seconds again, so an error in either
// direction shows. Seconds count from 1 January of the base year, and a time before it is
// negative.
TEST(CalendarSeconds, DatesBecomeSecondsFromEitherBaseAndBack) {
  struct Case {
    dateTime time;  // day, month, year, hour, minute, second
    int baseYear;
    long long seconds;
  };
  // The 59 in the 1988 row is the 31 days of January and 28 of February that lie before the 29th;
  // 43200 is noon.
  const Case cases[] = {
      {{1, 1, 1970, 0, 0, 0}, 1970, 0},
      {{1, 1, 1988, 0, 0, 0}, 1970, 567993600},  // the calculation library's time base
      {{1, 1, 1988, 0, 0, 0}, 1988, 0},
      {{29, 2, 1988, 12, 0, 0}, 1988, 59 * 86400 + 43200},
      {{1, 3, 1988, 0, 0, 0}, 1988, 60 * 86400},
      {{29, 2, 2000, 23, 59, 59}, 1988, 951868799 - 567993600},
      {{1, 3, 2100, 0, 0, 0}, 1970, 4107542400},  // 2100 is no leap year
      {{28, 2, 2100, 0, 0, 0}, 1970, 4107542400 - 86400},
      {{31, 12, 1969, 23, 59, 59}, 1970, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TWUtility::DateTimeToSeconds(c.time, c.baseYear), c.seconds) << c.time.year << "-" << c.time.month;
    const dateTime back = TWUtility::SecondsToDateTime(c.seconds, c.baseYear);
    EXPECT_EQ(TWUtility::DateTimeToSeconds(back, c.baseYear), c.seconds);
    EXPECT_EQ(back.day, c.time.day);
    EXPECT_EQ(back.month, c.time.month);
  }
}

TEST(CalendarSeconds, RandomTimesAgreeWithTheCLibrary) {
  // The fixed seed draws the same times on each run with a given library, so a failure can be
  // repeated.
  std::mt19937_64 random(48);
  std::uniform_int_distribution<long long> seconds(-2208988800LL, 7258118400LL);  // 1900 to 2200
  for (int i = 0; i < 20000; ++i) {
    const time_t t = static_cast<time_t>(seconds(random));
    struct tm utc {};
    ASSERT_NE(gmtime_r(&t, &utc), nullptr);
    const dateTime d = TWUtility::TmToDateTime(utc);
    ASSERT_EQ(TWUtility::DateTimeToSeconds(d, 1970), static_cast<long long>(timegm(&utc))) << t;
    const dateTime s = TWUtility::SecondsToDateTime(t, 1970);
    ASSERT_EQ(TWUtility::DateTimeToSeconds(s, 1970), static_cast<long long>(t));
    // From 1970 to 1988 there are 18 years with 4 leap days, 6574 days or 567993600 seconds, so
    // the count from 1988 is smaller by just that.
    ASSERT_EQ(TWUtility::DateTimeToSeconds(d, 1988), static_cast<long long>(t) - 567993600);
  }
}

TEST(CalendarSeconds, CumulativeMonthDaysOfACommonYear) {
  const int expected[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  // The value is the number of days before month m, so 1 gives 0 and 13 gives the whole year;
  // numbers outside 1 to 13 give 0.
  for (int m = 1; m <= 13; ++m) EXPECT_EQ(TWUtility::GetCumMonthDays(m), expected[m - 1]) << m;
  EXPECT_EQ(TWUtility::GetCumMonthDays(0), 0);
  EXPECT_EQ(TWUtility::GetCumMonthDays(14), 0);
}

TEST(CalendarSeconds, TheRealTimeClockCountsFrom2000AndFormatsItsText) {
  dateTime t;
  TWUtility::RTC_secondsToDateTime(t, 0);
  char text[64];
  TWUtility::RTC_formatDateTimeStr(t, text, sizeof text);
  EXPECT_STREQ(text, "01 Jan 2000 00:00:00");
  // 59 days after 1 January is 29 February in the leap year 2000, and 3723 seconds are 1 hour, 2
  // minutes and 3 seconds.
  TWUtility::RTC_secondsToDateTime(t, 59u * 86400u + 3723u);
  TWUtility::RTC_formatDateTimeStr(t, text, sizeof text);
  EXPECT_STREQ(text, "29 Feb 2000 01:02:03");
  // 4294967295 seconds are 49710 whole days and 23295 seconds, which is 06:28:15; a signed 32-bit
  // count would come out before 2000.
  TWUtility::RTC_secondsToDateTime(t, 0xFFFFFFFFu);  // the largest count
  TWUtility::RTC_formatDateTimeStr(t, text, sizeof text);
  EXPECT_STREQ(text, "07 Feb 2136 06:28:15");
  // Seven characters hold six of the text and the terminator, so the text is cut after the month.
  char small[7] = "xxxxxx";
  TWUtility::RTC_formatDateTimeStr(t, small, sizeof small);
  EXPECT_STREQ(small, "07 Feb");
}
