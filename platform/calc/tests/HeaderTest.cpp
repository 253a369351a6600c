// The raw header reader and the first scan's time stamps: a table of
// header variants (fields missing, other time sources, damaged values).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/calc/DataFileHeader.h"
#include "platform/calc/RawScan.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/testing/Sandbox.h"

namespace {

using namespace CalcCTD;

// The lines end in CR LF as in an instrument's file, and one line of scan data follows "*END*".
// The two UTC times differ by one second so that a mix-up of their sources shows.
const char kFull[] =
    "* Tarnwell TWL 264plus/267plus CTD  Data File:\r\n"
    "* FileName = /data/cast1.hex\r\n"
    "* Temperature SN = 4711\r\n"
    "* Conductivity SN = 2345W\r\n"
    "* System UpLoad Time = Mar 05 2024 14:30:00\r\n"
    "* sample interval = 0.0416667 seconds\r\n"
    "* number of scans averaged by the deck unit = 24\r\n"
    "* data source = TWL 267plus\r\n"
    "* NMEA Latitude = 47 36.36 N\r\n"
    "* NMEA Longitude = 122 19.80 W\r\n"
    "* NMEA UTC (Time) = Mar 05 2024 14:00:01\r\n"
    "* NMEA data appended to every scan = no\r\n"
    "* System UTC = Mar 05 2024 14:00:02\r\n"
    "** Temperature SN = not this one\r\n"
    "*END*\r\n"
    "0D2E3115AD62\r\n";

TEST(RawHeader, ReadsEveryLineOfAFullHeader) {
  const auto path = tw::testing::WriteFile("cast1.hex", kFull);
  CReadDataFileHeader h;
  ASSERT_TRUE(h.Read(path.c_str()));
  // The "**" line repeats the key after the real one, so a reader that accepted it would overwrite
  // 4711.
  EXPECT_EQ(h.m_temperatureSN, "4711") << "the user's \"**\" lines are not the instrument's";
  EXPECT_EQ(h.m_conductivitySN, "2345W");
  EXPECT_TRUE(h.HasSampleInterval());
  EXPECT_DOUBLE_EQ(h.m_dSampleInterval, 0.0416667);
  EXPECT_EQ(h.m_b264ScansAveraged, 1);
  // The key ending in "by the deck unit" has its own fields, apart from m_nScansAveraged, which
  // the plain "number of scans averaged" fills.
  EXPECT_EQ(h.m_n264ScansAveraged, 24);
  EXPECT_EQ(h.m_b267plusData, 1);
  EXPECT_EQ(h.m_nNMEA_Appended, 0);
  EXPECT_EQ(h.m_bNMEA_Present, 1);
  ASSERT_EQ(h.m_bLatitude, 1);
  // Degrees and minutes become decimal degrees: 47 + 36.36 / 60 = 47.606. West is negative, so 122
  // 19.80 W becomes -(122 + 0.33) = -122.33.
  EXPECT_NEAR(h.m_dLatitude, 47.606, 1e-9);
  EXPECT_NEAR(h.m_dLongitude, -122.33, 1e-9);
  ASSERT_EQ(h.m_bNmeaTime, 1);
  EXPECT_EQ(h.m_nmeaTime.tm_sec, 1);
  ASSERT_EQ(h.m_bSystemUTC, 1);
  EXPECT_EQ(h.m_systemUTC.tm_sec, 2);
  ASSERT_EQ(h.m_bUploadTime, 1);
  EXPECT_EQ(h.m_uploadTime.tm_min, 30);
  // The times are kept as in struct tm: months count from 0, so March is 2, and years from 1900,
  // so 2024 is 124.
  EXPECT_EQ(h.m_uploadTime.tm_mon, 2);
  EXPECT_EQ(h.m_uploadTime.tm_year, 124);
  EXPECT_EQ(h.m_bInstrumentTime, 0);
  // The count takes in the user's "**" line but not "*END*".
  EXPECT_EQ(h.m_nHeaderLines, 14);
}

TEST(RawHeader, HeaderVariants) {
  struct SVariant {
    const char* name;
    const char* lines;  // before "*END*"
    void (*check)(const CReadDataFileHeader&);
  };
  // Each row gives only the lines that matter to it. The checks capture nothing, which lets them
  // convert to the plain function pointer in SVariant.
  const SVariant variants[] = {
      {"nothing but the end", "",
       [](const CReadDataFileHeader& h) {
         EXPECT_EQ(h.m_bHaveTemperatureSN, 0);
         EXPECT_FALSE(h.HasSampleInterval());
         // The field has three states: -1 when the header has no such line, 0 for "no" and 1 for
         // "yes".
         EXPECT_EQ(h.m_nNMEA_Appended, -1) << "not said";
         EXPECT_EQ(h.m_bNMEA_Present, 0);
         EXPECT_EQ(h.m_bUploadTime + h.m_bSystemUTC + h.m_bNmeaTime + h.m_bInstrumentTime, 0);
       }},
      {"an interval without its unit counts only half", "* sample interval = 10\r\n",
       [](const CReadDataFileHeader& h) {
         // The number and its unit are flagged separately, and HasSampleInterval wants both. With
         // "10" alone the number is known but not that it means seconds.
         EXPECT_EQ(h.m_bSampleIntervalNumber, 1);
         EXPECT_EQ(h.m_bSampleIntervalSeconds, 0);
         EXPECT_FALSE(h.HasSampleInterval());
       }},
      {"an interval that is no number", "* sample interval = ten seconds\r\n",
       [](const CReadDataFileHeader& h) { EXPECT_EQ(h.m_bSampleIntervalNumber, 0); }},
      {"profiling with its scans averaged",
       "* mode = profile\r\n* number of scans averaged = 4\r\n* number of samples averaged = 2\r\n",
       [](const CReadDataFileHeader& h) {
         EXPECT_EQ(h.m_bMode, 1);
         // Mode 1 is profiling and 2 is moored; m_bMode only tells that the line was there.
         EXPECT_EQ(h.m_nMode, 1);
         EXPECT_EQ(h.m_nScansAveraged, 4);
         // The keys differ in one word: "scans averaged" fills the first pair of fields and
         // "samples averaged" the second, here 4 and 2.
         EXPECT_EQ(h.m_bScansAveraged2, 1);
         EXPECT_EQ(h.m_nScansAveraged2, 2);
       }},
      {"moored with its interval", "* MODE = Moored\r\n* moored sample interval = 15 seconds\r\n",
       [](const CReadDataFileHeader& h) {
         EXPECT_EQ(h.m_nMode, 2) << "keys and words in any case";
         EXPECT_EQ(h.m_bMode2Interval, 1);
         EXPECT_DOUBLE_EQ(h.m_dMode2Interval, 15.0);
       }},
      {"scans averaged that are no whole number", "* number of scans averaged = 4.5\r\n",
       [](const CReadDataFileHeader& h) { EXPECT_EQ(h.m_bScansAveraged, 0); }},
      {"the TWL 66 and TWL 69 intervals",
       "* sample rate = 1 scan every 10 seconds\r\n* scan interval = 0.5 seconds\r\n",
       [](const CReadDataFileHeader& h) {
         EXPECT_EQ(h.m_b66Interval, 1);
         EXPECT_DOUBLE_EQ(h.m_d66Interval, 10.0);
         EXPECT_EQ(h.m_b69Interval, 1);
         EXPECT_DOUBLE_EQ(h.m_d69Interval, 0.5);
       }},
      {"the instrument's own cast line", "*   cast   3 07 Jun 2023 09:05:01 samples 1 to 50, int = 10\r\n",
       [](const CReadDataFileHeader& h) {
         // A failed ASSERT leaves only this check function, so the loop still goes on to the
         // remaining variants.
         ASSERT_EQ(h.m_bInstrumentTime, 1);
         EXPECT_EQ(h.m_instrumentTime.tm_mday, 7);
         EXPECT_EQ(h.m_instrumentTime.tm_mon, 5);
         EXPECT_EQ(h.m_instrumentTime.tm_year, 123);
         EXPECT_EQ(h.m_instrumentTime.tm_hour, 9);
         EXPECT_EQ(h.m_instrumentTime.tm_sec, 1);
       }},
      {"a cast line of another form", "* cast three on Monday\r\n",
       [](const CReadDataFileHeader& h) { EXPECT_EQ(h.m_bInstrumentTime, 0); }},
      {"only the NMEA time makes NMEA data present", "* NMEA UTC (Time) = Jan 01 2025 00:00:00\r\n",
       [](const CReadDataFileHeader& h) {
         EXPECT_EQ(h.m_bNMEA_Present, 1);
         EXPECT_EQ(h.m_bLatitude, 0);
       }},
      {"damaged times and positions",
       "* System UTC = Feb 30 2024 10:00:00\r\n* System UpLoad Time = Xyz 01 2024 10:00:00\r\n"
       "* NMEA UTC (Time) = Mar 05 2024 25:00:00\r\n* NMEA Latitude = north\r\n",
       [](const CReadDataFileHeader& h) {
         // The day is checked against its month, as 2024 is a leap year and February still ends at
         // 29. The other rows fail on the month name, the hour 25 and a latitude without digits.
         EXPECT_EQ(h.m_bSystemUTC, 0) << "no 30 February";
         EXPECT_EQ(h.m_bUploadTime, 0);
         EXPECT_EQ(h.m_bNmeaTime, 0);
         EXPECT_EQ(h.m_bLatitude, 0);
         // A damaged NMEA line doesn't count as NMEA data; at least one value must have been read.
         EXPECT_EQ(h.m_bNMEA_Present, 0);
       }},
      {"NMEA appended, and another data source",
       "* NMEA data appended to every scan = YES\r\n* data source = TWL 265plus Deck Unit\r\n",
       [](const CReadDataFileHeader& h) {
         EXPECT_EQ(h.m_nNMEA_Appended, 1);
         EXPECT_EQ(h.m_b267plusData, 0);
       }},
      {"serial numbers keep their inner blanks", "* Temperature SN =  03P 4711 \r\n* Conductivity SN =\r\n",
       [](const CReadDataFileHeader& h) {
         EXPECT_EQ(h.m_temperatureSN, "03P 4711");
         // A key with nothing after it still counts as present, with an empty value. Blanks around
         // a value are dropped, those inside it kept.
         EXPECT_EQ(h.m_bHaveConductivitySN, 1);
         EXPECT_EQ(h.m_conductivitySN, "");
       }},
  };
  for (const SVariant& v : variants) {
    SCOPED_TRACE(v.name);
    // A new reader for each variant keeps values of one header from showing up in the next.
    CReadDataFileHeader h;
    // The end marker is in lower case here, so every variant also checks that its case doesn't
    // matter.
    ASSERT_TRUE(h.ReadText(std::string(v.lines) + "*end*\r\n"));
    v.check(h);
  }
}

TEST(RawHeader, AFileWithoutItsEndOrThatIsMissingHasNoHeader) {
  CReadDataFileHeader h;
  EXPECT_FALSE(h.Read("missing.hex"));
  EXPECT_FALSE(h.Read(nullptr));
  const auto path = tw::testing::WriteFile("noend.hex", "* Temperature SN = 4711\r\n0D2E3115AD62\r\n");
  EXPECT_FALSE(h.Read(path.c_str()));
  // The serial number stands before the point where the end marker is found missing, yet it must
  // not be left behind in the reader.
  EXPECT_EQ(h.m_bHaveTemperatureSN, 0) << "nothing of it is taken";
  // A .dat file: the binary scans after "*END*" are never read as lines.
  std::string dat = "* Temperature SN = 4711\r\n*END*\r\n";
  // The length is given because the data starts with a zero byte, at which a plain C string would
  // end.
  dat += std::string("\x00\xff\x10", 3);
  const auto datPath = tw::testing::WriteFile("cast.dat", dat);
  EXPECT_TRUE(h.Read(datPath.c_str()));
  EXPECT_EQ(h.m_temperatureSN, "4711");
}

TEST(FirstScanTimeStamp, TimesOfEachKindOfScan) {
  // A TWL 264plus with NMEA position and time and the computer's time.
  std::unique_ptr<CCTD> deck(CreateCTDObject(CTD_264PLUS));
  deck->SetbNMEA_Added(1);
  deck->SetbNMEA_TimeAdded(1);
  deck->SetbScanTimeAdded(1);
  // The size is asked for after the three settings, since the added data lengthens the scan and
  // the offsets below count back from its end.
  const int bytes = deck->GetScanBytes();
  std::vector<uint8_t> b(static_cast<std::size_t>(bytes), 0);
  // Both values are the same instant, 5 March 2024 14:00:00 UTC: 762962400 + 946684800, the
  // seconds from 1970 to 2000, is 1709647200.
  WriteBigEndian(&b[static_cast<std::size_t>(bytes - 8)], 4, 762962400u);   // NMEA, since 2000
  WriteBigEndian(&b[static_cast<std::size_t>(bytes - 4)], 4, 1709647200u);  // the computer's, since 1970
  // The additional character is room for the terminating zero; pop_back removes it so that
  // hex.size() is exactly two digits per byte.
  std::string hex(2 * b.size() + 1, '\0');
  BytesToHex(b.data(), bytes, hex.data());
  hex.pop_back();
  CReadFirstScanTimeStamp r;
  ASSERT_TRUE(r.Read(hex.c_str(), static_cast<int>(hex.size()), deck.get()));
  EXPECT_EQ(r.m_bNmeaTime2000, 1);
  EXPECT_EQ(r.m_bNmeaTime1970, 0);
  EXPECT_DOUBLE_EQ(r.m_dNmeaTime, 762962400.0);
  EXPECT_EQ(r.m_bSystemTime, 1);
  EXPECT_DOUBLE_EQ(r.m_dSystemTime, 1709647200.0);
  EXPECT_EQ(r.m_bInstrumentTime, 0);
  // The same without its NMEA position, as a header can say.
  const std::string without = hex.substr(0, 2 * (bytes - 18)) + hex.substr(2 * (bytes - 11));
  // Seven bytes, 14 digits, were cut from the middle. The times keep their distance from the end
  // of the scan and must still be found, though the scan is shorter than GetScanBytes says.
  ASSERT_TRUE(r.Read(without.c_str(), static_cast<int>(without.size()), deck.get()));
  EXPECT_DOUBLE_EQ(r.m_dSystemTime, 1709647200.0);
  // One byte too few fits neither accepted length. The failed read must also clear the system time
  // left by the previous one.
  EXPECT_FALSE(r.Read(hex.c_str(), static_cast<int>(hex.size()) - 2, deck.get()));
  EXPECT_EQ(r.m_bSystemTime, 0);

  // A TWL 81: the instrument's clock after its sensors.
  std::unique_ptr<CCTD> minnow(CreateCTDObject(CTD_81));
  ASSERT_TRUE(r.Read("0D2E3115AD622D79E258", 20, minnow.get()));
  EXPECT_EQ(r.m_bInstrumentTime, 1);
  // The last 8 of the 20 digits are the clock, 762962520 seconds. Counted from 2000 that is two
  // minutes after the times used above.
  EXPECT_DOUBLE_EQ(r.m_dInstrumentTime, 0x2D79E258);
  EXPECT_EQ(InstrumentClockEpochYear(CTD_81), 2000);
  EXPECT_EQ(InstrumentClockEpochYear(CTD_69PLUS), 1980);
  // One character that is no hex digit makes the whole read fail.
  EXPECT_FALSE(r.Read("0D2E3115AD622D79E25G", 20, minnow.get()));

  // The TWL 87's NMEA time counts from 1970.
  std::unique_ptr<CCTD> tsg(CreateCTDObject(CTD_87));
  ASSERT_TRUE(r.Read("t1= 12.0000, nt=1709647200", 26, tsg.get()));
  EXPECT_EQ(r.m_bNmeaTime1970, 1);
  EXPECT_DOUBLE_EQ(r.m_dNmeaTime, 1709647200.0);
  // A scan without "nt=" is still a good scan, so Read succeeds but resets the flag set by the
  // read before it. Text with no field at all fails.
  ASSERT_TRUE(r.Read("t1= 12.0000", 11, tsg.get()));
  EXPECT_EQ(r.m_bNmeaTime1970, 0) << "a scan without times";
  EXPECT_FALSE(r.Read("nothing", 7, tsg.get()));
}

}  // namespace
