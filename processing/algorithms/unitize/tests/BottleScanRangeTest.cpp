/*
 * Feeds small raw and log files, written by the tests themselves, to CBottleScanRangeData and
 * checks the bottle ranges, times, counts and log messages that come back. The offset and range
 * length are set on the object first; a reader then turns a .bl, .bsr, .afm or raw file into
 * bottles, and ExpectRanges compares them as plain numbers. Matching an .afm file against a .hex
 * file takes two steps: MatchAfmHex stores the matches, and BuildBottleArrayFromMatchResults makes
 * bottles of them. The counting tests call InitializeForCalculations after reading and before
 * asking about single scans. LogCapture is created ahead of the calls whose messages are counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/config/264PlusCTD.h"
#include "platform/os/DebugOutput.h"
#include "platform/testing/Sandbox.h"
#include "processing/algorithms/unitize/BottleScanRangeData.h"
#include "processing/algorithms/unitize/tests/LogCapture.h"

using tw::testing::ReadFile;
using tw::testing::WriteFile;
using UN2009::CBottleScanRangeData;

namespace {

// The numbers of one bottle that the tests compare. Both scans belong to the range: with first 110
// and last 134, scan 134 still goes to the .ros file and scan 135 does not.
struct Range {
  int first, last, position;
};

// Copies the numbers out of the bottles, so the result stays valid when the same object later
// reads another file.
std::vector<Range> Ranges(const CBottleScanRangeData& data) {
  std::vector<Range> ranges;
  for (int i = 0; i < data.GetBottleCount(); ++i) {
    const UN2009::SBottle* b = data.GetBottle(i);
    ranges.push_back({b->m_nFirstScan, b->m_nLastScan, b->m_nBottlePosition});
  }
  return ranges;
}

void ExpectRanges(const CBottleScanRangeData& data, const std::vector<Range>& want) {
  const auto got = Ranges(data);
  // A wrong size leaves this helper at once, which keeps the loop from indexing past the end of
  // the shorter list. The calling test itself goes on, since a gtest ASSERT only returns from the
  // function it stands in.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].first, want[i].first) << i;
    EXPECT_EQ(got[i].last, want[i].last) << i;
    EXPECT_EQ(got[i].position, want[i].position) << i;
  }
}

}  // namespace

// The first line of a .bl file is taken as a header, so a file with nothing else is read
// successfully with no bottles. A missing file is told by the return value 0 alone, unlike a
// missing .bsr file, which is also logged.
TEST(BottleLog, HeaderOnlyGivesNoBottlesAndAMissingFileFailsSilently) {
  LogCapture log;
  WriteFile("cast.bl", "/data/cast.bl\r\n");
  CBottleScanRangeData data;
  EXPECT_EQ(data.ReadBL_File("cast.bl"), 1);
  EXPECT_EQ(data.GetBottleCount(), 0);
  EXPECT_EQ(data.ReadBL_File("missing.bl"), 0);
  EXPECT_TRUE(log.Lines().empty()) << log.All();
}

// The last number of a record does not set the range: 1000 with offset 2 and length 24 gives 1002
// to 1026, whatever the 1100 says. The expected bottle number is a running count over the records.
// RESET neither counts nor restarts it, so the record numbered 1 after it is met with an expected
// 3.
TEST(BottleLog, RangesComeFromTheSettingsAndResetsDoNotRestartTheOrder) {
  LogCapture log;
  WriteFile("cast.bl",
            "/data/cast.bl\r\n"
            "1, 3, Mar 05 2026 14:07:09, 1000, 1100\r\n"
            "2, 4, Mar 05 2026 14:09:10, 2000, 2036\r\n"
            "RESET Mar 05 2026 14:10:00\r\n"
            "1, 5, Mar 05 2026 14:11:10, 3000, 3036\r\n"
            "2, 6, Feb 30 2026 14:12:10, 4000, 4036\r\n"
            "this is no record\r\n"
            "6, 7, Mar 05 2026 14:13:10, 5000, 5036\r\n");
  CBottleScanRangeData data;
  data.SetOffset(2);
  data.SetRange(24);
  ASSERT_EQ(data.ReadBL_File("cast.bl"), 1);
  ExpectRanges(data, {{1002, 1026, 3}, {2002, 2026, 4}, {3002, 3026, 5}, {4002, 4026, 6}, {5002, 5026, 7}});
  EXPECT_EQ(log.Count("WARNING: found bottle number 1, expected 3, file 'cast.bl', record "
                      "'1, 5, Mar 05 2026 14:11:10, 3000, 3036'."),
            1)
      << log.All();
  EXPECT_EQ(log.Count("WARNING: found bottle number 2, expected 4"), 1);
  EXPECT_EQ(log.Count("WARNING: invalid date or time in file 'cast.bl', record '2, 6, Feb 30 2026"), 1);
  EXPECT_EQ(log.Count("WARNING: File cast.bl has a bad record: 'this is no record'."), 1);
  // The bad record used up an expected number: the last record is the sixth.
  EXPECT_EQ(log.Count("found bottle number 6"), 0);
  // A bad date costs a bottle its time but not its place: the Feb 30 record still gives range 4002
  // to 4026. Its m_pTime is set all the same, so m_bHasTime is what tells whether the time can be
  // used, not the pointer.
  EXPECT_EQ(data.GetBottle(0)->m_bHasTime, 1);
  EXPECT_EQ(data.GetBottle(0)->m_pTime->month, 3);
  EXPECT_EQ(data.GetBottle(3)->m_bHasTime, 0);
  ASSERT_NE(data.GetBottle(3)->m_pTime, nullptr);
}

TEST(BottleLog, ReadingStopsAfterMoreThan36Warnings) {
  LogCapture log;
  std::string text = "/data/cast.bl\r\n";
  for (int i = 0; i < 40; ++i) text += "bad\r\n";
  // This record is well formed, so it would give a bottle if reading got this far. The count of 0
  // below shows that reading stopped before it, and the return value is still 1.
  text += "41, 1, Mar 05 2026 14:07:09, 1000, 1100\r\n";
  WriteFile("cast.bl", text);
  CBottleScanRangeData data;
  EXPECT_EQ(data.ReadBL_File("cast.bl"), 1);
  EXPECT_EQ(data.GetBottleCount(), 0);
  // The limit is checked as "more than 36", so the 37th warning is still logged and is the last.
  EXPECT_EQ(log.Count("has a bad record"), 37);
}

TEST(BottleLog, WrittenLogReadsBackWithItsTimes) {
  // The second number of a .bsr line is not used either: 100 with length 10 is written back as 100
  // to 110, not 124.
  WriteFile("cast.bsr", "100, 124\r\n200, 224\r\n");
  CBottleScanRangeData data;
  data.SetRange(10);
  ASSERT_EQ(data.ReadBSR_File("cast.bsr"), 1);
  ASSERT_EQ(data.WriteBL_File("cast.bl"), 1);
  // The header line is the path given to WriteBL_File. Bottles read from a .bsr file have no time,
  // and a fixed text takes the place of the date so that the record keeps its fields.
  EXPECT_EQ(ReadFile("cast.bl"),
            "cast.bl\r\n"
            "1, 1, date and time data not present, 100, 110\r\n"
            "2, 2, date and time data not present, 200, 210\r\n");

  WriteFile("fired.bl", "fired.bl\r\n1, 7, Dec 31 1999 23:59:58, 500, 520\r\n");
  CBottleScanRangeData fired;
  // The length must be 20 for the round trip to give the same text, because the end scan is
  // computed again from the settings: 500 + 20 = 520.
  fired.SetRange(20);
  ASSERT_EQ(fired.ReadBL_File("fired.bl"), 1);
  ASSERT_EQ(fired.WriteBL_File("again.bl"), 1);
  EXPECT_EQ(ReadFile("again.bl"), "again.bl\r\n1, 7, Dec 31 1999 23:59:58, 500, 520\r\n");
  CBottleScanRangeData again;
  again.SetRange(20);
  ASSERT_EQ(again.ReadBL_File("again.bl"), 1);
  ASSERT_EQ(again.GetBottleCount(), 1);
  EXPECT_EQ(again.GetBottle(0)->m_bHasTime, 1);
  EXPECT_EQ(CBottleScanRangeData::FormatTimeString(again.GetBottle(0)->m_pTime), "Dec 31 1999 23:59:58");
}

// Years 1977 to 2075 are valid, with the years just outside tried on both sides. The only century
// year among them is 2000, which is a leap year, so Feb 29 is accepted in 2000 and 2024 and
// refused in 2023.
TEST(BottleLog, DatesAreCheckedByCalendar) {
  struct Case {
    int day, month, year, hour, minute, second, valid;
  };
  const Case cases[] = {
      {31, 4, 2020, 0, 0, 0, 0},  {30, 4, 2020, 0, 0, 0, 1},   {1, 0, 2020, 0, 0, 0, 0},
      {1, 13, 2020, 0, 0, 0, 0},  {1, 1, 1976, 0, 0, 0, 0},    {1, 1, 1977, 0, 0, 0, 1},
      {31, 12, 2075, 23, 59, 59, 1}, {1, 1, 2076, 0, 0, 0, 0}, {29, 2, 2024, 0, 0, 0, 1},
      {29, 2, 2023, 0, 0, 0, 0},  {29, 2, 2000, 0, 0, 0, 1},   {1, 1, 2020, 24, 0, 0, 0},
      {1, 1, 2020, 0, 60, 0, 0},  {1, 1, 2020, 0, 0, 60, 0},   {1, 1, 2020, -1, 0, 0, 0},
      {0, 1, 2020, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TWUtility::dateTime t;
    t.day = c.day;
    t.month = c.month;
    t.year = c.year;
    t.hour = c.hour;
    t.minute = c.minute;
    t.second = c.second;
    EXPECT_EQ(CBottleScanRangeData::ValidateDateTime(&t), c.valid)
        << c.day << "." << c.month << "." << c.year << " " << c.hour << ":" << c.minute << ":" << c.second;
  }
  EXPECT_EQ(CBottleScanRangeData::ValidateDateTime(nullptr), 0);
}

// Positions in a .bsr file are counted over the good lines, so 300 becomes position 2 although it
// stands on the third line. This differs from the .bl reader, where a bad record uses up a number.
// The leading blank before 300 is accepted, and a negative offset moves the range back: 100 - 2 =
// 98.
TEST(ScanRangeFile, BadLinesUseNoPosition) {
  LogCapture log;
  WriteFile("cast.bsr", "100, 124\r\nnonsense\r\n 300, 324\r\n");
  CBottleScanRangeData data;
  data.SetOffset(-2);
  data.SetRange(10);
  ASSERT_EQ(data.ReadBSR_File("cast.bsr"), 1);
  ExpectRanges(data, {{98, 108, 1}, {298, 308, 2}});
  EXPECT_EQ(log.Count("Invalid record in file 'cast.bsr' - 'nonsense'."), 1) << log.All();
  // With no time in the source, m_pTime stays null here, so code that uses it must check first.
  EXPECT_EQ(data.GetBottle(0)->m_pTime, nullptr);
  EXPECT_EQ(data.ReadBSR_File("missing.bsr"), 0);
  EXPECT_EQ(log.Count("Failed to open file 'missing.bsr' for reading. Error #2"), 1) << log.All();
}

namespace {

// A TWL 264plus file whose scans set the bottle-confirm bit at the scans given.
std::string Scans264(const C264PlusCTD& cfg, int scans, const std::vector<int>& confirmed, bool binary,
                     int drop) {
  // Leaving out drop bytes shortens the scan and moves the status byte forward by the same amount,
  // so both numbers must be reduced together.
  const int length = cfg.GetScanLen() - drop;
  const int status = cfg.GetiDigiquartzTemp() + 1 - drop;
  std::string text = "* TWL 264plus\r\n*END*\r\n";
  for (int n = 1; n <= scans; ++n) {
    // The filler 0x11 has the bit of value 4 clear, and 0x15 is the same byte with that bit set. A
    // confirmed scan thus differs from the others in the confirm bit alone.
    std::string scan(static_cast<std::size_t>(length), '\x11');
    for (int c : confirmed)
      if (c == n) scan[static_cast<std::size_t>(status)] = '\x15';
    // Binary scans follow one another with no separator, so they can be told apart by their length
    // only. The text form writes two hex digits a byte, high half first, and ends the scan with a
    // line break.
    if (binary) {
      text += scan;
    } else {
      static const char kDigits[] = "0123456789ABCDEF";
      for (unsigned char b : scan) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
      }
      text += "\r\n";
      // It stands before both runs of set bits, so counting it would move the first range from 103
      // to 104.
      if (n == 50) text += "\r\n";  // a blank line counts no scan
    }
  }
  return text;
}

}  // namespace

// A bottle starts where the bit goes from clear to set: scans 100 to 104 give one bottle at 100 +
// 3 = 103, and the single scan 300 gives another at 303. The outcome must be the same for text and
// binary files, and for scans 7 bytes shorter than the configured length.
TEST(BottleConfirmBits, EachRunOfSetBitsIsOneBottle) {
  C264PlusCTD cfg;
  std::vector<int> confirmed = {100, 101, 102, 103, 104, 300};
  for (const bool binary : {false, true}) {
    for (const int nmea : {0, 1}) {
      C264PlusCTD c;
      ASSERT_EQ(c.SetbNMEA_Added(nmea), 1);
      // Binary scans without the appended position are 7 bytes shorter.
      const int drop = nmea ? 7 : 0;
      WriteFile("cast.dat", Scans264(c, 400, confirmed, binary, drop));
      CBottleScanRangeData data;
      data.SetOffset(3);
      data.SetRange(24);
      ASSERT_EQ(data.Read264DataFile("cast.dat", &c, binary ? 1 : 0, 0, nullptr), 1);
      ExpectRanges(data, {{103, 127, 1}, {303, 327, 2}});
    }
  }
  // Without the *END* line there is no telling where the scans begin, so the reading fails instead
  // of taking the header for data.
  WriteFile("none.hex", "* no end line\r\n");
  LogCapture log;
  CBottleScanRangeData data;
  EXPECT_EQ(data.Read264DataFile("none.hex", &cfg, 0, 1, nullptr), 0);
  EXPECT_EQ(log.Count("Failed to find '*END*' in data file none.hex."), 1) << log.All();
}

// With length 24 the first two ranges would be 100 to 124 and 110 to 134.
// InitializeForCalculations ends the earlier one just before the later one starts, at 109, so no
// scan belongs to two bottles.
TEST(BottleCounts, OverlapsAreCutAndOnlyBottlesAfterTheSkippedScansFire) {
  WriteFile("cast.bsr", "100, 0\r\n110, 0\r\n200, 0\r\n");
  CBottleScanRangeData data;
  data.SetRange(24);
  ASSERT_EQ(data.ReadBSR_File("cast.bsr"), 1);
  ASSERT_EQ(data.InitializeForCalculations(0), 1);
  ExpectRanges(data, {{100, 109, 1}, {110, 134, 2}, {200, 224, 3}});
  struct Step {
    int scan, fired, ros;
  };
  // The fired count goes up on the first scan of a range and stays there after the range ends,
  // while the .ros answer holds only inside a range. At scan 135 the count is still 2 but the scan
  // is left out.
  const Step steps[] = {{1, 0, 0},    {99, 0, 0},   {100, 1, 1},  {109, 1, 1}, {110, 2, 1},
                        {134, 2, 1},  {135, 2, 0},  {199, 2, 0},  {200, 3, 1}, {224, 3, 1},
                        {225, 3, 0},  {5000, 3, 0}};
  for (const auto& s : steps) {
    EXPECT_EQ(data.CalculateBottlesFired(s.scan), s.fired) << s.scan;
    EXPECT_EQ(data.ScanGoesInRosFile(s.scan) != 0, s.ros != 0) << s.scan;
  }

  // Skipping past the first bottle passes it over; it is never counted.
  ASSERT_EQ(data.InitializeForCalculations(105), 1);
  EXPECT_EQ(data.CalculateBottlesFired(106), 0);
  EXPECT_EQ(data.ScanGoesInRosFile(106), 0);
  EXPECT_EQ(data.CalculateBottlesFired(110), 1);

  // Skipping past every bottle passes the last one over too: nothing fires.
  ASSERT_EQ(data.InitializeForCalculations(201), 1);
  EXPECT_EQ(data.CalculateBottlesFired(202), 0);
  EXPECT_EQ(data.ScanGoesInRosFile(202), 0);
}

// Reading accepts two bottles at the same scan; the order is checked by InitializeForCalculations.
// Its return value must therefore be looked at before counts are taken.
TEST(BottleCounts, EqualFirstScansAreRefused) {
  LogCapture log;
  WriteFile("cast.bsr", "100, 0\r\n100, 0\r\n");
  CBottleScanRangeData data;
  ASSERT_EQ(data.ReadBSR_File("cast.bsr"), 1);
  EXPECT_EQ(data.InitializeForCalculations(0), 0);
  EXPECT_EQ(log.Count("Bottle scan range source is not valid - incresing sequence of first scans is required."), 1);
}

namespace {

// The first record comes after *END*, a blank line and a status line, so the reader has to pass
// over these too.
const char* kAfmHeader =
    "* Auto-fire module upload\r\n"
    "* firing log\r\n"
    "*END*\r\n"
    "\r\n"
    "  ok\r\n";

}  // namespace

// Each record is a line with sequence, position, date, time and scan number, followed by five
// stored scans. The line "A>" ends the data, so the record after it gives no bottle. In the form
// with slashes the month comes first and seconds are rounded; in the form with a month name the
// fraction is dropped, so the same 59.6 s gives 12:31:00 in one and 12:30:59 in the other.
TEST(FireLogRead, RecordLinesInBothDateForms) {
  WriteFile("cast.afm", std::string(kAfmHeader) +
                            "1 3 05/06/07 12:30:59.6 1500\r\n"
                            "    0A0B0C\r\n    0A0B0D\r\n    0A0B0E\r\n    0A0B0F\r\n    0A0B10\r\n"
                            "2 4 6 May 2007 12:30:59.6 2500\r\n"
                            "    0A0B0C\r\n    0A0B0D\r\n    0A0B0E\r\n    0A0B0F\r\n    0A0B10\r\n"
                            "3 5 12/31/99 23:59:59.5 3500\r\n"
                            "    0A0B0C\r\n    0A0B0D\r\n    0A0B0E\r\n    0A0B0F\r\n    0A0B10\r\n"
                            "4 6 01/02/80 01:02:03 4500\r\n"
                            "    0A0B0C\r\n    0A0B0D\r\n    0A0B0E\r\n    0A0B0F\r\n    0A0B10\r\n"
                            "A>\r\n"
                            "5 7 01/02/81 01:02:03 5500\r\n");
  CBottleScanRangeData data;
  data.SetOffset(1);
  data.SetRange(10);
  ASSERT_EQ(data.ReadAFM_File("cast.afm", 0, 1, 1), 1);
  ExpectRanges(data, {{1501, 1511, 3}, {2501, 2511, 4}, {3501, 3511, 5}, {4501, 4511, 6}});
  // 59.6 s rounds up and carries into the minute (and on through the year).
  EXPECT_EQ(CBottleScanRangeData::FormatTimeString(data.GetBottle(0)->m_pTime), "May 06 2007 12:31:00");
  EXPECT_EQ(CBottleScanRangeData::FormatTimeString(data.GetBottle(1)->m_pTime), "May 06 2007 12:30:59");
  EXPECT_EQ(CBottleScanRangeData::FormatTimeString(data.GetBottle(2)->m_pTime), "Jan 01 2000 00:00:00");
  EXPECT_EQ(CBottleScanRangeData::FormatTimeString(data.GetBottle(3)->m_pTime), "Jan 02 1980 01:02:03");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(CBottleScanRangeData::ValidateDateTime(data.GetBottle(i)->m_pTime), 1) << i;
}

// Years up to 75 go to 2000 and years from 77 to 1900. The year 76 is not tried, as neither 1976
// nor 2076 passes ValidateDateTime.
TEST(FireLogRead, TwoDigitYearsPivotInsideTheValidYears) {
  struct Case {
    const char* year;
    int want;
  };
  const Case cases[] = {{"00", 2000}, {"07", 2007}, {"75", 2075}, {"77", 1977}, {"80", 1980}, {"81", 1981}, {"99", 1999}};
  for (const auto& c : cases) {
    WriteFile("y.afm", std::string(kAfmHeader) + "1 1 01/02/" + c.year + " 01:02:03 100\r\n    1\r\n    2\r\n    3\r\n"
                                                   "    4\r\n    5\r\nA>\r\n");
    CBottleScanRangeData data;
    ASSERT_EQ(data.ReadAFM_File("y.afm", 0, 1, 1), 1);
    ASSERT_EQ(data.GetBottleCount(), 1);
    EXPECT_EQ(data.GetBottle(0)->m_pTime->year, c.want) << c.year;
  }
}

TEST(FireLogRead, ScanCountersScanNumbersAndFailures) {
  LogCapture log;
  // Instruments with a scan counter take it from the first stored scan.
  WriteFile("counter.afm", std::string(kAfmHeader) +
                               "1 3 05/06/07 12:30:59\r\n"
                               "    1234 00 1F 40 FFFF\r\n    x\r\n    x\r\n    x\r\n    x\r\n"
                               "A\r\n");
  CBottleScanRangeData data;
  // The record line has no scan number here. The first four hex digits of the stored scan are
  // passed over and the next six, 00 1F 40, are the counter: 0x1F40 is scan 8000. With no offset
  // or length set, the range is that one scan.
  ASSERT_EQ(data.ReadAFM_File("counter.afm", 3, 1, 1), 1);
  ExpectRanges(data, {{0x001F40, 0x001F40, 3}});

  // The TWL 72 converts its scan number with the two averaging counts.
  struct Case {
    int a, b, want;
  };
  const Case cases[] = {{1, 1, 8000}, {4, 2, 1001}, {8, 4, 251}};
  for (const auto& c : cases) {
    WriteFile("t72.afm", std::string(kAfmHeader) + "2 3 05/06/07 12:30:59 1000\r\n    a\r\n    b\r\n    c\r\n    d\r\n"
                                                   "    e\r\nA>\r\n");
    ASSERT_EQ(data.ReadAFM_File("t72.afm", 5, c.a, c.b), 1);
    // The same object is read into again and again, and the count stays 1: a new reading replaces
    // the earlier bottles instead of adding to them.
    ASSERT_EQ(data.GetBottleCount(), 1);
    EXPECT_EQ(data.GetBottle(0)->m_nFirstScan, c.want) << c.a << " " << c.b;
  }

  WriteFile("noscan.afm", std::string(kAfmHeader) + "1 3 05 May 2007 12:30:59 \r\n    a\r\n");
  // A record with no scan number, or with an unknown month name, fails the whole reading.
  EXPECT_EQ(data.ReadAFM_File("noscan.afm", 0, 1, 1), 0);
  EXPECT_EQ(log.Count("No scan number in afm file: Unitize cannot contunue"), 1) << log.All();

  WriteFile("month.afm", std::string(kAfmHeader) + "1 3 05 Xyz 2007 12:30:59 10\r\n    a\r\n");
  EXPECT_EQ(data.ReadAFM_File("month.afm", 0, 1, 1), 0);
  EXPECT_EQ(log.Count("Bad month in .AFM file: path = 'month.afm', recond = '1 3 05 Xyz 2007 12:30:59 10'"), 1);

  WriteFile("short.afm", std::string(kAfmHeader) + "1 3 05/06/07 12:30:59 10\r\n    a\r\n    b\r\n    c\r\n"
                                                   "    d\r\n    e\r\n2 4 05/06/07 12:40:59 20\r\n");
  // A record cut off before its five scans is milder: reading ends with a warning, and the
  // complete bottles before it are kept.
  EXPECT_EQ(data.ReadAFM_File("short.afm", 0, 1, 1), 1);
  EXPECT_EQ(data.GetBottleCount(), 1);
  EXPECT_EQ(log.Count("WARNING: Afm file contains incomplete set of scans - quitting."), 1);

  tw::os::DebugOutputCapture debug;
  WriteFile("garbled.afm", std::string(kAfmHeader) + "garbled record 10\r\n    a\r\n    b\r\n    c\r\n    d\r\n"
                                                     "    e\r\nA>\r\n");
  // A record that cannot be parsed does not fail the reading; its text goes to the debug output,
  // which is why that is captured here.
  EXPECT_EQ(data.ReadAFM_File("garbled.afm", 0, 1, 1), 1);
  EXPECT_NE(debug.Joined().find("garbled record 10"), std::string::npos);
}

namespace {

// A raw file whose scans are the given texts, one a line.
void WriteHex(const std::vector<std::string>& scans) {
  std::string text = "* TWL 69 raw data\r\n*END*\r\n";
  // The blanks around the text differ from the four leading ones in the .afm records, so a match
  // depends on the scan text alone.
  for (const auto& s : scans) text += "  " + s + " \r\n";
  WriteFile("cast.hex", text);
}

// The text is the scan number in six hex digits after AB, so scan 150 is AB000096 and two numbers
// below 0x1000000 never share a text.
std::string Scan(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "AB%06X", n);
  return text;
}

// The sequence number doubles as the last digit of the seconds, so it must stay between 1 and 9
// for the time to be well formed. The record line has no scan number, as matching is meant to find
// it.
std::string AfmRecord(int sequence, int position, const std::vector<int>& scans) {
  std::string text = std::to_string(sequence) + " " + std::to_string(position) + " 05/06/07 12:30:0" +
                     std::to_string(sequence) + "\r\n";
  for (int s : scans) text += "    " + Scan(s) + "\r\n";
  return text;
}

}  // namespace

// A stored set matches where its scans lie in the raw file exactly the given spacing apart: with
// spacing 4, the scans 20, 24, 28, 32 and 36 match at 20. The match is the raw scan number of the
// first of them, and offset and length are applied to it afterwards: 20 + 2 = 22 to 46.
TEST(FireLogMatch, StoredScansAreFoundAtTheirSpacing) {
  // Raw scans 1..400 carry their own number; scan 150's text recurs at 250.
  std::vector<std::string> scans;
  for (int n = 1; n <= 400; ++n) scans.push_back(Scan(n == 250 ? 150 : n));
  WriteHex(scans);

  struct Case {
    int spacing;
    std::vector<std::vector<int>> records;
    std::vector<int> matches;
  };
  const Case cases[] = {
      {1, {{100, 101, 102, 103, 104}, {300, 301, 302, 303, 304}}, {100, 300}},
      {4, {{20, 24, 28, 32, 36}, {200, 204, 208, 212, 216}}, {20, 200}},
  };
  for (const auto& c : cases) {
    std::string afm = kAfmHeader;
    int k = 0;
    for (const auto& r : c.records) {
      ++k;
      afm += AfmRecord(k, k + 10, r);
    }
    afm += "A>\r\n";
    WriteFile("cast.afm", afm);
    CBottleScanRangeData data;
    data.SetOffset(2);
    data.SetRange(24);
    ASSERT_EQ(data.MatchAfmHex("cast.afm", "cast.hex", c.spacing), 1) << c.spacing;
    // MatchAfmHex only stores the matches. This call makes the bottles from them and returns how
    // many there are, so it has to come before the ranges are read.
    ASSERT_EQ(data.BuildBottleArrayFromMatchResults(), 2);
    ExpectRanges(data, {{c.matches[0] + 2, c.matches[0] + 26, 11}, {c.matches[1] + 2, c.matches[1] + 26, 12}});
    EXPECT_EQ(data.GetBottle(1)->m_bHasTime, 1);
    EXPECT_EQ(data.GetBottle(1)->m_pTime->second, 2);
  }
}

// Bottles are matched in firing order, so each match must lie after the one before. The second
// bottle fits at 150 and at 250, but the first matched at 200, which leaves 250. The report still
// lists both places.
TEST(FireLogMatch, RepeatedScanTakesTheEarliestAfterThePreviousMatch) {
  // Scan texts 150..154 appear at raw scans 150..154 and again at 250..254.
  std::vector<std::string> scans;
  for (int n = 1; n <= 400; ++n) scans.push_back(Scan(n >= 250 && n < 255 ? n - 100 : n));
  WriteHex(scans);
  WriteFile("cast.afm", std::string(kAfmHeader) + AfmRecord(1, 1, {200, 201, 202, 203, 204}) +
                            AfmRecord(2, 2, {150, 151, 152, 153, 154}) + "A>\r\n");
  CBottleScanRangeData data;
  ASSERT_EQ(data.MatchAfmHex("cast.afm", "cast.hex", 1), 1);
  ASSERT_EQ(data.GetMatchCount(), 2);
  EXPECT_EQ(data.GetMatch(0)->m_nMatch, 200);
  EXPECT_EQ(data.GetMatch(1)->m_nMatch, 250);
  EXPECT_EQ(data.MatchAfmHexResults("report.txt"), 1);
  const std::string report = ReadFile("report.txt");
  EXPECT_EQ(report.substr(0, 61),
            "Data for 2 bottles found in AFM file.\r\n-----------------\r\nSeq");
  EXPECT_NE(report.find("Sequence number 2; Bottle position 2; match = 250\r\nFired at 2007-05-06T12:30:02\r\n"
                        "AB000096 - matches scans 150, 250\r\n"),
            std::string::npos)
      << report;
}

TEST(FireLogMatch, FailuresNameTheBottleAndWhy) {
  std::vector<std::string> scans;
  for (int n = 1; n <= 100; ++n) scans.push_back(Scan(n));
  WriteHex(scans);
  struct Case {
    std::string afm;
    int spacing;
    std::string message;
  };
  // The cases go from no text found, through some found, to all found at the wrong distance: 10,
  // 12, 14, 16 and 18 are 2 apart where 1 is asked for. In the last one bottle 1 matches at 50
  // with scans 3 apart, so the message for bottle 2 also names the scan its match would have to
  // follow.
  const Case cases[] = {
      {AfmRecord(1, 1, {500, 501, 502, 503, 504}), 1,
       "ERROR: For bottle sequence 1, none of the scans in AFM file matched any scan in HEX file."},
      {AfmRecord(1, 1, {10, 11, 502, 503, 504}), 1,
       "ERROR: Some of the scans in the AFM file for bottle sequence 1 could not be matched to any scan in the HEX "
       "file."},
      {AfmRecord(1, 1, {10, 12, 14, 16, 18}), 1,
       "ERROR: For bottle sequence 1 in AFM file, failed to find consecutive matching scans in HEX file."},
      {AfmRecord(1, 1, {50, 51, 52, 53, 54}) + AfmRecord(2, 2, {10, 12, 14, 16, 18}), 3,
       "ERROR: For bottle sequence 2 in AFM file, failed to find matching scans (3 scans apart) in HEX file.  NOTE: "
       "a valid match must occur AFTER scan #50, which was the match for bottle sequence #1."},
  };
  for (const auto& c : cases) {
    LogCapture log;
    std::string afm = std::string(kAfmHeader) + c.afm + "A>\r\n";
    // The first case needs spacing 1 matches for bottle 1 of the last case.
    if (c.spacing == 3) afm = std::string(kAfmHeader) + AfmRecord(1, 1, {50, 53, 56, 59, 62}) +
                              AfmRecord(2, 2, {10, 12, 14, 16, 18}) + "A>\r\n";
    WriteFile("cast.afm", afm);
    CBottleScanRangeData data;
    EXPECT_EQ(data.MatchAfmHex("cast.afm", "cast.hex", c.spacing), 0);
    EXPECT_EQ(log.Count(c.message), 1) << log.All();
  }

  // A file with no records and a record with no scans both fail, with different messages. Two
  // stored scans out of five are enough for a match, and the shortage is only a warning.
  LogCapture log;
  CBottleScanRangeData data;
  WriteFile("empty.afm", std::string(kAfmHeader));
  EXPECT_EQ(data.MatchAfmHex("empty.afm", "cast.hex", 1), 0);
  EXPECT_EQ(log.Count("No data in AFM file."), 1);
  EXPECT_EQ(log.Count("Failed to parse scans in .AFM file."), 1);
  WriteFile("noscans.afm", std::string(kAfmHeader) + "1 1 05/06/07 12:30:01\r\n");
  EXPECT_EQ(data.MatchAfmHex("noscans.afm", "cast.hex", 1), 0);
  EXPECT_EQ(log.Count("ERROR reading AFM file: bottle sequence 1  - file enced after 0 scans."), 1) << log.All();
  EXPECT_EQ(log.Count("Failed to find any scans in .AFM file."), 1);
  // A last firing with fewer stored scans is matched on the ones it has.
  WriteFile("part.afm", std::string(kAfmHeader) + "1 1 05/06/07 12:30:01\r\n    " + Scan(40) + "\r\n    " + Scan(41) +
                            "\r\n");
  CBottleScanRangeData partial;
  EXPECT_EQ(partial.MatchAfmHex("part.afm", "cast.hex", 1), 1);
  EXPECT_EQ(partial.GetMatch(0)->m_nMatch, 40);
  EXPECT_EQ(log.Count("WARNING: the .AFM file contains an incomplete set of scans."), 1);
}
