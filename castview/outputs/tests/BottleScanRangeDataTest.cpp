// Bottle records in playback, read from the bottle log written beside the
// data file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "castview/outputs/BottleScanRangeData.h"
#include "castview/outputs/tests/OutputsFixture.h"
#include "libs/bottlelog/BottleLogFormat.h"
#include "platform/testing/Sandbox.h"

namespace CV2004 {
namespace {

class PlaybackBottles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The warnings are checked through this log, so it is opened anew for each test.
    TWUtility::CDiagnostics::Initialize(OutputsLogPath().c_str(), TWUtility::CDiagnostics::LOG_INFORMATION, 1);
  }
  void TearDown() override { TWUtility::CDiagnostics::Cleanup(); }
  // Adds the header and then the lines as they are, without line ends of its own; a line written
  // by hand has to bring its "\r\n".
  std::string Write(const std::vector<std::string>& lines) {
    const std::string path = (tw::testing::SandboxDir() / "cast.bl").string();
    std::string text = TWBottleLog::FormatHeader(path);
    for (const std::string& line : lines) text += line;
    tw::testing::WriteFile(path, text);
    return path;
  }
  // The last scan is always 36 after the first, so a record at 400 ends at 436.
  static std::string Record(int order, int position, int first, const char* when = "Mar 05 2026 14:07:09") {
    return TWBottleLog::FormatRecord(order, position, when, first, first + 36);
  }
  // Closes the log before reading it. Warnings after this call need a new Initialize().
  std::string Log() {
    TWUtility::CDiagnostics::Cleanup();
    return tw::testing::ReadFile(OutputsLogPath());
  }
  std::vector<int> CountsOver(CBottleScanRangeData& data, int from, int to) {
    std::vector<int> counts;
    for (int scan = from; scan <= to; ++scan) counts.push_back(data.OnScan(scan));
    return counts;
  }
};

TEST_F(PlaybackBottles, AStartAtScan1000PassesOverTheEarlierRecords) {
  CBottleScanRangeData data;
  // With a start at 1000, the records at 400 and 900 are passed over and not counted, so the count
  // is still 0 at 1499 and becomes 1 at 1500. The third record is written with last scan 1536,
  // which is not the value kept.
  ASSERT_EQ(data.ReadBottleLog(Write({Record(1, 3, 400), Record(2, 5, 900), Record(3, 7, 1500)}).c_str()), 1);
  ASSERT_EQ(data.Validate(1000), 1);
  EXPECT_EQ(data.OnScan(1000), 0);
  EXPECT_EQ(data.OnScan(1499), 0);
  EXPECT_EQ(data.OnScan(1500), 1);
  // The last scan read is replaced by the first.
  EXPECT_EQ(data.GetRecords()[2]->m_nLastScan, 1500);
}

TEST_F(PlaybackBottles, ConsecutiveRecordsAreReachedOnePerScan) {
  CBottleScanRangeData data;
  ASSERT_EQ(data.ReadBottleLog(Write({Record(1, 3, 10), Record(2, 4, 11)}).c_str()), 1);
  ASSERT_EQ(data.Validate(0), 1);
  // The count is 0 at scan 9, 1 at 10, 2 at 11, and stays 2 once there is no further record.
  EXPECT_EQ(CountsOver(data, 9, 12), (std::vector<int>{0, 1, 2, 2}));
  // A playback that jumps past both still reaches one a scan.
  CBottleScanRangeData jump;
  ASSERT_EQ(jump.ReadBottleLog(Write({Record(1, 3, 10), Record(2, 4, 11)}).c_str()), 1);
  ASSERT_EQ(jump.Validate(0), 1);
  // Scan 50 is past both first scans, yet the count grows by one per call, so the second record is
  // reached at 51.
  EXPECT_EQ(jump.OnScan(50), 1);
  EXPECT_EQ(jump.OnScan(51), 2);
}

TEST_F(PlaybackBottles, ResetLinesWrongOrdersAndBadDates) {
  CBottleScanRangeData data;
  const std::string path = Write({Record(1, 3, 100), TWBottleLog::FormatReset("Mar 05 2026 14:08:00"),
                                  Record(3, 4, 200), Record(3, 5, 300, "Feb 30 2026 10:00:00")});
  ASSERT_EQ(data.ReadBottleLog(path.c_str()), 1);
  // The reset line yields no record, and neither the wrong order nor the bad date drops one.
  ASSERT_EQ(data.GetRecords().size(), 3u);
  EXPECT_EQ(data.GetRecords()[0]->m_bDateValid, 1);
  // February 30 has the right form but is no date; the record is kept with its position and only
  // the flag is cleared.
  EXPECT_EQ(data.GetRecords()[2]->m_bDateValid, 0);
  EXPECT_EQ(data.GetRecords()[2]->m_nBottlePosition, 5);
  const std::string log = Log();
  // Number 2 is still expected after the reset line, so a reset does not restart the count. The
  // quoted record includes its own line end.
  EXPECT_NE(log.find("WARNING: found bottle number 3, expected 2, file '" + path + "', record '3, 4, Mar 05 2026 "
                     "14:07:09, 200, 236\n'."),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("WARNING: invalid date or time in file '" + path + "', record '3, 5, Feb 30 2026"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("RESET"), std::string::npos) << "a reset line is no warning";
}

TEST_F(PlaybackBottles, BadLinesAreSkippedAnd37WarningsEndTheReading) {
  std::vector<std::string> lines{Record(1, 3, 100), "this is no record\r\n", Record(3, 4, 200)};
  CBottleScanRangeData data;
  ASSERT_EQ(data.ReadBottleLog(Write(lines).c_str()), 1);
  EXPECT_EQ(data.GetRecords().size(), 2u);
  EXPECT_NE(Log().find("WARNING: File "), std::string::npos);

  std::vector<std::string> many;
  // The 37 bad lines end the reading before the good record that follows, so no record is found,
  // though the call still returns 1.
  for (int i = 0; i < 37; ++i) many.push_back("bad\r\n");
  many.push_back(Record(38, 1, 100));
  CBottleScanRangeData ended;
  // Log() above closed the diagnostics, so they are opened again for the second reading.
  TWUtility::CDiagnostics::Initialize(OutputsLogPath().c_str(), TWUtility::CDiagnostics::LOG_INFORMATION, 1);
  ASSERT_EQ(ended.ReadBottleLog(Write(many).c_str()), 1);
  EXPECT_TRUE(ended.GetRecords().empty());
}

TEST_F(PlaybackBottles, FirstScansThatDoNotIncreaseAreLoggedAndUsedAsTheyAre) {
  CBottleScanRangeData data;
  ASSERT_EQ(data.ReadBottleLog(Write({Record(1, 3, 500), Record(2, 4, 400)}).c_str()), 1);
  // First scans 500 and 400 make Validate() return 0 and log the reason, but the records stay
  // usable: scan 500 reaches the first one.
  EXPECT_EQ(data.Validate(0), 0);
  EXPECT_NE(Log().find("Bottle scan range source is not valid - incresing sequence of first scans is required."),
            std::string::npos);
  EXPECT_EQ(data.OnScan(500), 1);
  // A file that is not there gives 0, in contrast to a file with bad lines, which gives 1.
  CBottleScanRangeData missing;
  EXPECT_EQ(missing.ReadBottleLog((tw::testing::SandboxDir() / "none.bl").string().c_str()), 0);
}

}  // namespace
}  // namespace CV2004
