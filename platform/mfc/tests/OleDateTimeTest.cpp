// The automation date: day 0 is 30 December 1899, the parser takes the forms
// the suite's users type and refuses text without a date or time, and Format
// writes the strftime conversions in the fixed English locale.
#include <gtest/gtest.h>

#include "platform/mfc/OleDateTime.h"

// Checks the date type in both directions: a table of typed texts is parsed and compared field by
// field, then known dates are compared with their day numbers and formatted. Refused texts must
// also leave the status other than valid.
TEST(OleDateTime, ParsesTheFormsUsersTypeAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
    // Refused cases leave these at 0; the loop skips the field checks for them.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  };
  const Case cases[] = {
      {"25 January 1998", true, 1998, 1, 25, 0, 0, 0},
      {"25 January 1998 8:30:00", true, 1998, 1, 25, 8, 30, 0},
      {"14:30:00 January 1998", true, 1998, 1, 1, 14, 30, 0},
      {" 25 Jan 1998  08:30:07", true, 1998, 1, 25, 8, 30, 7},
      {"January 25, 1998 2:05 PM", true, 1998, 1, 25, 14, 5, 0},
      {"1/25/98", true, 1998, 1, 25, 0, 0, 0},
      {"2004-02-29 23:59:59", true, 2004, 2, 29, 23, 59, 59},
      {"29 Feb 2003", false},
      {"abcdef", false},
      {"", false},
      {"25 1998", false},
      {"25:61:00", false},
  };
  for (const auto& c : cases) {
    COleDateTime t;
    EXPECT_EQ(t.ParseDateTime(c.text) != 0, c.ok) << c.text;
    EXPECT_EQ(t.GetStatus() == COleDateTime::valid, c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(t.GetYear(), c.y) << c.text;
    EXPECT_EQ(t.GetMonth(), c.mo) << c.text;
    EXPECT_EQ(t.GetDay(), c.d) << c.text;
    EXPECT_EQ(t.GetHour(), c.h) << c.text;
    EXPECT_EQ(t.GetMinute(), c.mi) << c.text;
    EXPECT_EQ(t.GetSecond(), c.s) << c.text;
  }
}

TEST(OleDateTime, CountsDaysFromTheEndOf1899AndFormats) {
  EXPECT_EQ(COleDateTime(1899, 12, 30, 0, 0, 0).m_dt, 0.0);
  EXPECT_EQ(COleDateTime(1900, 1, 1, 0, 0, 0).m_dt, 2.0);
  // The whole part counts days and the fraction is the time of day, so noon adds 0.5.
  EXPECT_EQ(COleDateTime(1998, 1, 25, 12, 0, 0).m_dt, 35820.5);
  COleDateTime timeOnly;
  ASSERT_TRUE(timeOnly.ParseDateTime("18:00:00"));
  // A time without a date falls on day 0, and 18 of 24 hours is 0.75.
  EXPECT_EQ(timeOnly.m_dt, 0.75);

  const COleDateTime t(1998, 1, 25, 8, 30, 5);
  EXPECT_EQ(t.Format("%x"), "01/25/98");
  EXPECT_EQ(t.Format("%H:%M:%S"), "08:30:05");
  EXPECT_EQ(t.Format("%M:%S %d %b %Y %A %j %I%p %%"), "30:05 25 Jan 1998 Sunday 025 08AM %");
  // The value is about 0.9 milliseconds short of midnight, so rounding to the second must carry
  // into the next day, the 26th.
  EXPECT_EQ(COleDateTime(35820.99999999).Format("%x %X"), "01/26/98 00:00:00") << "rounded to the second";
}
