/*
 * Calls the checks and choices made around a conversion with hand-filled header, scan and
 * configuration objects: serial numbers, sample interval, start time and run options. The two
 * checks return 1 or 0 and put their complaint in a message string, which is compared word for
 * word, so a changed wording fails here. Where header and configuration disagree, the check
 * refuses the pair, while the calculation function takes the header's figure.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/config/264PlusCTD.h"
#include "platform/config/69OxbowCTD.h"
#include "platform/config/CTD.h"
#include "platform/testing/Sandbox.h"
#include "processing/algorithms/unitize/ConversionChecks.h"
#include "processing/algorithms/unitize/UnitizeConsts.h"
#include "processing/algorithms/unitize/UnitizeData.h"
#include "processing/algorithms/unitize/tests/LogCapture.h"

using namespace UN2009;

namespace {

// The unique_ptr takes over the object that CreateCTDObject returns. The type number decides the
// class, and the unchecked static_casts below depend on it: 3 for C69OxbowPlusCTD, 8 for
// C264PlusCTD.
std::unique_ptr<CCTD> Config(int type) { return std::unique_ptr<CCTD>(CreateCTDObject(type)); }

// Sensor 0 carries the temperature serial number and sensor 1 the conductivity one, so the
// configuration must already have both.
void SetSerials(CCTD& cfg, const char* t, const char* c) {
  cfg.GetSensor(0)->SetSerialNum(t);
  cfg.GetSensor(1)->SetSerialNum(c);
}

}  // namespace

// Blanks around a serial number are ignored. A 'w' at the end of the configured conductivity
// number may be absent from the header at the price of a warning: 2233w passes against 2233 but
// not against 2234. For a233w against a233 the allowance does not apply and the pair is refused.
TEST(SerialNumbers, TemperatureCaseCountsConductivityCaseDoesNotAndWideRangeWarns) {
  struct Case {
    const char* cfgT;
    const char* cfgC;
    const char* headerT;
    const char* headerC;
    int ok;
    const char* message;
    int warning;
  };
  const Case cases[] = {
      {"4711", "2233", "4711", "2233", 1, "", 0},
      {" 4711 ", "2233", "4711", " 2233", 1, "", 0},
      {"T4711", "C2233", "t4711", "C2233", 0,
       "Error, temperature serial numbers do not match:\nheader = 't4711', .xmlcon or .con file = 'T4711'", 0},
      {"T4711", "C2233", "T4711", "c2233", 1, "", 0},
      {"4711", "2233w", "4711", "2233", 1, "", 1},
      {"4711", "2233W", "4711", "2233w", 1, "", 0},
      {"4711", "2233w", "4711", "2234", 0,
       "Error, conductivity serial numbers do not match:\nheader = '2234', .xmlcon or .con file = '2233w'", 0},
      {"4711", "a233w", "4711", "a233", 0,
       "Error, conductivity serial numbers do not match:\nheader = 'a233', .xmlcon or .con file = 'a233w'", 0},
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps the warning count from adding up over the table.
    LogCapture log;
    auto cfg = Config(3);
    SetSerials(*cfg, c.cfgT, c.cfgC);
    SRawHeaderInfo header;
    header.temperatureSN = c.headerT;
    header.conductivitySN = c.headerC;
    std::string message;
    EXPECT_EQ(CheckSerialNumbers(header, *cfg, message), c.ok) << c.headerT << " " << c.headerC;
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(log.Count("Warning: .XMLCON or .con file specifies wide range conductivity, but 'w' was not found "
                        "conductivity serial number in header."),
              c.warning);
  }
}

TEST(Intervals, HeaderIntervalsAndScansAveragedAgainstTheConfiguration) {
  // A TWL 69plus profiling with 4 scans averaged: 1 s.
  auto plus = Config(3);
  ASSERT_EQ(static_cast<C69OxbowPlusCTD*>(plus.get())->SetnScansToAvg(4), 1);
  auto plus8 = Config(3);
  ASSERT_EQ(static_cast<C69OxbowPlusCTD*>(plus8.get())->SetnScansToAvg(8), 1);
  auto c264 = Config(8);
  ASSERT_EQ(static_cast<C264PlusCTD*>(c264.get())->SetnScansToAvg(12), 1);
  auto c72 = Config(5);
  ASSERT_EQ(c72->SetSetting("DataOutputRate", 1), 1);  // 0.5 s

  struct Case {
    const CCTD* cfg;
    SRawHeaderInfo header;
    int ok;
    std::string message;
  };
  // A header that gives the number of scans averaged rather than an interval; against the type 3
  // configuration 4 scans stand for 1 s, and 8 for 2 s.
  auto mode1 = [](int n) {
    SRawHeaderInfo h;
    h.mode = 1;
    h.bScansAveraged = 1;
    h.nScansAveraged = n;
    return h;
  };
  // Both flags are needed for the interval to count; the halfFlag case clears one of them.
  auto interval = [](double s) {
    SRawHeaderInfo h;
    h.bIntervalFound = h.bIntervalValid = 1;
    h.interval = s;
    return h;
  };
  // 2.0 s would contradict the 1 s configuration, but an interval found and not marked valid is
  // passed over, so the check succeeds.
  SRawHeaderInfo halfFlag = interval(2.0);
  halfFlag.bIntervalValid = 0;
  SRawHeaderInfo h264;
  h264.b264ScansAveraged = 1;
  h264.n264ScansAveraged = 24;
  SRawHeaderInfo h72;
  h72.bScansAveraged = 1;
  h72.nScansAveraged = 4;
  // The table holds raw pointers to configurations owned by the variables above. An interval of
  // 1.00004 s against 1 s is accepted, 0.5 s is not. The type 8 configuration is compared by scans
  // averaged, 24 against 12, and has a message of its own.
  const Case cases[] = {
      {plus.get(), mode1(4), 1, ""},
      {plus8.get(), mode1(4), 0,
       "Error, sample intervals do not match,\nData file 1.0000, .con or .xmlcon file 2.0000."},
      {plus.get(), interval(1.0), 1, ""},
      {plus.get(), interval(1.00004), 1, ""},
      {plus.get(), interval(0.5), 0,
       "Error, sample intervals do not match,\nData file 0.5000, .con or .xmlcon file 1.0000."},
      {plus.get(), halfFlag, 1, ""},
      {c264.get(), h264, 0, "Error, scans averaged do not match\ndata file 24, .con or .xmlcon file 12."},
      {c72.get(), h72, 1, ""},
  };
  for (const auto& c : cases) {
    std::string message;
    EXPECT_EQ(CheckInterval(c.header, *c.cfg, message), c.ok) << c.message;
    EXPECT_EQ(message, c.message);
  }

  double seconds = 0;
  int scans = 0;
  // The header's 24 scans win over the configured 12 and give 1 s. In the same way 4 scans in the
  // header beat 8 in the configuration, and an empty header falls back to the configured 8 scans
  // and 2 s.
  CalcIntervalAndScansAveraged(h264, *c264, 0, seconds, scans);
  EXPECT_EQ(scans, 24);
  EXPECT_DOUBLE_EQ(seconds, 1.0);
  CalcIntervalAndScansAveraged(mode1(4), *plus8, 0, seconds, scans);
  EXPECT_EQ(scans, 4);
  EXPECT_DOUBLE_EQ(seconds, 1.0);
  CalcIntervalAndScansAveraged(SRawHeaderInfo(), *plus8, 0, seconds, scans);
  EXPECT_EQ(scans, 8);
  EXPECT_DOUBLE_EQ(seconds, 2.0);
  // Here averaging does not stretch the interval: the scans become 4 while the 0.5 s set by
  // DataOutputRate stays.
  CalcIntervalAndScansAveraged(h72, *c72, 0, seconds, scans);
  EXPECT_EQ(scans, 4);
  EXPECT_DOUBLE_EQ(seconds, 0.5);
  auto c72plus = Config(15);
  CalcIntervalAndScansAveraged(interval(0.25), *c72plus, 0, seconds, scans);
  EXPECT_DOUBLE_EQ(seconds, 0.25);
  // With the third argument at 1 the header's interval is divided by four: 0.25 s becomes 0.0625
  // s.
  CalcIntervalAndScansAveraged(interval(0.25), *c72plus, 1, seconds, scans);
  EXPECT_DOUBLE_EQ(seconds, 0.0625);
}

TEST(StartTime, ChosenSourceFirstThenTheFixedOrder) {
  SRawHeaderInfo header;
  SFirstScanInfo scan;
  struct tm t {};
  t.tm_year = 2026 - 1900;
  // Months in struct tm count from 0, so 2 is March.
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 14;
  t.tm_min = 7;
  t.tm_sec = 9;
  // Only an instrument time in the header: system UTC asked for, instrument's taken.
  header.bInstrumentTime = 1;
  header.instrumentTime = t;
  SStartTimeChoice c = ChooseStartTime(2, 3, header, scan);
  ASSERT_TRUE(c.found);
  EXPECT_EQ(StartTimeText(c.time), "Mar 05 2026 14:07:09");
  EXPECT_EQ(c.source, "Instrument's time stamp, header");

  header.bUploadTime = 1;
  header.uploadTime = t;
  // An hour later than the instrument time, so the text shows which of the two was taken.
  header.uploadTime.tm_hour = 15;
  c = ChooseStartTime(3, 3, header, scan);
  EXPECT_EQ(c.source, "System UpLoad Time");
  EXPECT_EQ(StartTimeText(c.time), "Mar 05 2026 15:07:09");

  // First-scan times by their epochs.
  scan.bInstrumentTime = 1;
  // One day plus 1 h 1 min 1 s after the epoch. The second argument of ChooseStartTime picks that
  // epoch: 3 counts from 1980, 11 from 2000. The header times are still set, so this also shows
  // the first scan's instrument time going before them.
  scan.instrumentSeconds = 86400 + 3661;
  c = ChooseStartTime(0, 3, header, scan);
  EXPECT_EQ(c.source, "Instrument's time stamp, first data scan");
  EXPECT_EQ(StartTimeText(c.time), "Jan 02 1980 01:01:01");
  c = ChooseStartTime(0, 11, header, scan);
  EXPECT_EQ(StartTimeText(c.time), "Jan 02 2000 01:01:01");
  scan.bNmeaTime = 1;
  scan.nmeaSeconds = 60;
  scan.bNmeaEpoch1970 = 1;
  c = ChooseStartTime(1, 3, header, scan);
  EXPECT_EQ(c.source, "NMEA time, first data scan");
  EXPECT_EQ(StartTimeText(c.time), "Jan 01 1970 00:01:00");
  // The 1970 flag stays set, so this pins which epoch wins when both are marked: 2000.
  scan.bNmeaEpoch2000 = 1;
  c = ChooseStartTime(1, 3, header, scan);
  EXPECT_EQ(StartTimeText(c.time), "Jan 01 2000 00:01:00");
  scan.bSystemTime = 1;
  scan.systemSeconds = 1e9;
  c = ChooseStartTime(2, 3, header, scan);
  EXPECT_EQ(c.source, "System UTC, first data scan.");
  EXPECT_EQ(StartTimeText(c.time), "Sep 09 2001 01:46:40");

  EXPECT_FALSE(ChooseStartTime(0, 3, SRawHeaderInfo(), SFirstScanInfo()).found);
}

TEST(RunOptions, HiddenOptionsAndTheSettingsFile) {
  SUnitizeData record;
  record.m_strInputPath = "/data/CAST.DAT";
  record.m_nScansToSkip = 7;
  record.m_CreateFile.SetValue(2);
  // Keywords match in either case and the number may follow directly or after a blank. "Skip 25"
  // replaces the record's 7, and the unrelated /x is passed over.
  record.m_strExtraParameters = "/x Unitize:Skip 25 unitize:t0pcor=1 unitize:t1pcor-0.5e-3 UNITIZE:PUMP "
                                "unitize:wrap71cond 12.5";
  // Key names are in lower case and the values in mixed case; both settings still have to be
  // recognised.
  tw::testing::WriteFile("suite.ini",
                         "[Data Conversion]\r\ndisable serial number check=YES\r\n"
                         "TWL 69 log reference scan interpolation=no\r\n");
  SUnitizeConsts consts;
  consts.Build(record, "suite.ini");
  EXPECT_EQ(consts.m_bMakeCnv, 1);
  EXPECT_EQ(consts.m_bMakeRos, 1);
  EXPECT_EQ(consts.m_bInputIsDat, 1);
  EXPECT_EQ(consts.m_nScansToSkip, 25);
  EXPECT_EQ(consts.m_options.m_t0pcor, 0.0);  // "=" before the number leaves it as it was
  EXPECT_DOUBLE_EQ(consts.m_options.m_t1pcor, -0.5e-3);
  EXPECT_EQ(consts.m_options.m_bPump, 1);
  EXPECT_DOUBLE_EQ(consts.m_options.m_wrap71cond, 12.5);
  EXPECT_EQ(consts.m_bNoSerialNumberCheck, 1);
  EXPECT_EQ(consts.m_bLog69Interpolation, 0);

  record.m_strExtraParameters = "unitize:nomatch";
  record.m_CreateFile.SetValue(1);
  record.m_strInputPath = "/data/cast.hex";
  // A new object, so nothing from the first Build can leak in. Here the serial number check is
  // switched off by the nomatch keyword alone, and with no skip keyword the record's 7 stands.
  SUnitizeConsts other;
  other.Build(record, "");
  EXPECT_EQ(other.m_bMakeCnv, 0);
  EXPECT_EQ(other.m_bMakeRos, 1);
  EXPECT_EQ(other.m_bInputIsDat, 0);
  EXPECT_EQ(other.m_nScansToSkip, 7);
  EXPECT_EQ(other.m_bNoSerialNumberCheck, 1);
}
