#pragma once
// The readers of a raw data file's header (the lines before "*END*" of a
// .hex, .dat, .hdr or TWL 72plus file) and of the time stamps in its first
// scan. README.md, "Raw file headers", lists the lines and what each gives.
#include <ctime>
#include <string>

#include "platform/calc/CalcTypes.h"

namespace CalcCTD {

// Header lines are read up to this many, and up to this length each (a
// longer line is read in pieces); a header without "*END*" among them is none.
inline constexpr int kMaxHeaderLines = 20000;
inline constexpr int kMaxHeaderLine = 1024;

class CReadDataFileHeader {
 public:
  CReadDataFileHeader() = default;
  // Reads the header of the file (the configuration chooses nothing yet but
  // is taken for the callers that pass one). FALSE when the file cannot be
  // opened or has no "*END*" line; the fields then stay as cleared.
  BOOL Read(const char* path, const CCTD* configuration = nullptr);
  // The same from header text already in memory.
  BOOL ReadText(const std::string& text, const CCTD* configuration = nullptr);
  void Clear();

  std::string m_temperatureSN;   // "* Temperature SN = "
  std::string m_conductivitySN;  // "* Conductivity SN = "
  int m_bHaveTemperatureSN = 0;
  int m_bHaveConductivitySN = 0;

  // "* sample interval = <x> seconds": the first flag when a number was
  // read, the second when its unit is seconds; only both together count.
  double m_dSampleInterval = 0.0;
  int m_bSampleIntervalNumber = 0;
  int m_bSampleIntervalSeconds = 0;
  bool HasSampleInterval() const { return m_bSampleIntervalNumber && m_bSampleIntervalSeconds; }

  int m_nScansAveraged = 0;  // "* number of scans averaged = <n>"
  int m_bScansAveraged = 0;
  int m_nScansAveraged2 = 0;  // "* number of samples averaged = <n>"
  int m_bScansAveraged2 = 0;

  // "* mode = profile" (1: interval = scans averaged / 4 s) or "* mode =
  // moored" (2: interval in the header), 0 when the header names none.
  int m_nMode = 0;
  int m_bMode = 0;
  double m_dMode2Interval = 0.0;  // "* moored sample interval = <x> seconds"
  int m_bMode2Interval = 0;

  double m_d66Interval = 0.0;  // TWL 66: "* sample rate = 1 scan every <x> seconds"
  int m_b66Interval = 0;
  double m_d69Interval = 0.0;  // TWL 69: "* scan interval = <x> seconds"
  int m_b69Interval = 0;

  int m_n264ScansAveraged = 0;  // "* number of scans averaged by the deck unit = <n>"
  int m_b264ScansAveraged = 0;
  int m_b267plusData = 0;  // "* data source = TWL 267plus"

  // "* NMEA data appended to every scan = yes" gives 1, "= no" 0; -1 when
  // the header does not say.
  int m_nNMEA_Appended = -1;
  int m_bNMEA_Present = 0;  // an NMEA position or time in the header
  double m_dLatitude = 0.0;  // "* NMEA Latitude = 47 36.36 N"
  int m_bLatitude = 0;
  double m_dLongitude = 0.0;  // "* NMEA Longitude = 122 19.80 W"
  int m_bLongitude = 0;

  // Calendar times (UTC): "* NMEA UTC (Time) = Mar 05 2024 14:07:50",
  // "* System UTC = ...", "* System UpLoad Time = ...", and the instrument's
  // own cast line "* cast 1 05 Mar 2024 14:00:00 ...".
  struct tm m_nmeaTime = {};
  int m_bNmeaTime = 0;
  struct tm m_systemUTC = {};
  int m_bSystemUTC = 0;
  struct tm m_uploadTime = {};
  int m_bUploadTime = 0;
  struct tm m_instrumentTime = {};
  int m_bInstrumentTime = 0;

  int m_nHeaderLines = 0;  // lines before "*END*"

 private:
  void TakeLine(const std::string& line);
};

class CReadFirstScanTimeStamp {
 public:
  CReadFirstScanTimeStamp() = default;
  // Reads the time stamps of a scan of the configuration (hexadecimal text,
  // or the TWL 87's line). FALSE when the scan is not one of its scans; a
  // scan without time stamps reads with every flag 0.
  BOOL Read(const char* scan, int length, const CCTD* configuration);
  void Clear();

  // The instrument's clock: seconds since 1 January 2000 for the TWL 66plus
  // V2, the TWL 69plus V2, the glider payload and the TWL 81, else since
  // 1 January 1980.
  double m_dInstrumentTime = 0.0;
  int m_bInstrumentTime = 0;
  // NMEA time: seconds since 1 January 2000, or since 1 January 1970 (TWL 87).
  double m_dNmeaTime = 0.0;
  int m_bNmeaTime2000 = 0;
  int m_bNmeaTime1970 = 0;
  // The computer's UTC appended to the scan: seconds since 1 January 1970.
  double m_dSystemTime = 0.0;
  int m_bSystemTime = 0;
};

}  // namespace CalcCTD
