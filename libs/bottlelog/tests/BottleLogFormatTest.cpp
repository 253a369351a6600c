// The bottle log's lines, as every writer puts them and every reader takes
// them apart.
#include <gtest/gtest.h>

#include "libs/bottlelog/BottleLogFormat.h"

namespace TWBottleLog {
namespace {

TEST(BottleLogFormat, RecordResetAndHeaderLines) {
  TWUtility::dateTime time;
  time.day = 5, time.month = 3, time.year = 2026, time.hour = 14, time.minute = 7, time.second = 9;
  const std::string when = FormatDateTime(time);
  EXPECT_EQ(when, "Mar 05 2026 14:07:09");
  EXPECT_EQ(FormatRecord(2, 7, when, 564, 600), "2, 7, Mar 05 2026 14:07:09, 564, 600\r\n");
  // Written in two steps, the record is the same line.
  EXPECT_EQ(FormatRecordStart(2, 7, when, 564) + FormatRecordEnd(600), FormatRecord(2, 7, when, 564, 600));
  EXPECT_EQ(FormatReset(when), "RESET Mar 05 2026 14:07:09\r\n");
  EXPECT_EQ(FormatHeader("C:\\data\\cast01.bl"), "C:\\data\\cast01.bl\r\n");
}

TEST(BottleLogFormat, TheLogSitsBesideItsDataFile) {
  EXPECT_EQ(LogPathForDataFile("C:\\data\\cast01.hex"), "C:\\data\\cast01.bl");
  EXPECT_EQ(LogPathForDataFile("/data/base.hex"), "/data/base.bl");
  EXPECT_EQ(LogPathForDataFile("/data/base.HEX"), "/data/base.bl");
  EXPECT_EQ(LogPathForDataFile("ab"), "");
}

}  // namespace
}  // namespace TWBottleLog
