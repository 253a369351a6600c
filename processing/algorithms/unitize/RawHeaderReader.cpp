/*
 * Runs the calculation library's two readers, one on a raw file's header and one on its first
 * scan, and copies their results into plain records. Both functions first reset the record, then
 * read, and copy only after a successful read, so the interval checks and the start-time choice
 * can work without the reader classes.
 */
#include "platform/calc/DataFileHeader.h"
#include "processing/algorithms/unitize/RawHeaderInfo.h"

namespace UN2009 {

int ReadRawHeaderInfo(const char* path, const CCTD* configuration, SRawHeaderInfo& info) {
  // Drops values from an earlier file, so after a failed read the caller finds defaults, among
  // them -1 in nmeaAppended for "not said".
  info = SRawHeaderInfo();
  CalcCTD::CReadDataFileHeader header;
  if (!header.Read(path, configuration)) return 0;
  info.temperatureSN = header.m_temperatureSN;
  info.conductivitySN = header.m_conductivitySN;
  // Two separate facts: that a number was read, and that it was in seconds. CheckInterval uses the
  // interval only when both are set.
  info.bIntervalFound = header.m_bSampleIntervalNumber;
  info.bIntervalValid = header.m_bSampleIntervalSeconds;
  info.interval = header.m_dSampleInterval;
  info.bScansAveraged = header.m_bScansAveraged;
  info.nScansAveraged = header.m_nScansAveraged;
  info.bScansAveraged2 = header.m_bScansAveraged2;
  info.nScansAveraged2 = header.m_nScansAveraged2;
  info.mode = header.m_nMode;
  info.bModeInterval = header.m_bMode2Interval;
  info.modeInterval = header.m_dMode2Interval;
  info.bInterval66 = header.m_b66Interval;
  info.interval66 = header.m_d66Interval;
  info.bInterval69 = header.m_b69Interval;
  info.interval69 = header.m_d69Interval;
  info.b264ScansAveraged = header.m_b264ScansAveraged;
  info.n264ScansAveraged = header.m_n264ScansAveraged;
  info.b267plus = header.m_b267plusData;
  info.nmeaAppended = header.m_nNMEA_Appended;
  info.bNmeaPresent = header.m_bNMEA_Present;
  info.bLatitude = header.m_bLatitude;
  info.latitude = header.m_dLatitude;
  info.bLongitude = header.m_bLongitude;
  info.longitude = header.m_dLongitude;
  // A time means something only when its flag is set, so flag and time are copied in pairs.
  info.bNmeaTime = header.m_bNmeaTime;
  info.nmeaTime = header.m_nmeaTime;
  info.bSystemUTC = header.m_bSystemUTC;
  info.systemUTC = header.m_systemUTC;
  info.bUploadTime = header.m_bUploadTime;
  info.uploadTime = header.m_uploadTime;
  info.bInstrumentTime = header.m_bInstrumentTime;
  info.instrumentTime = header.m_instrumentTime;
  return 1;
}

int ReadFirstScanInfo(const char* scan, int length, const CCTD* configuration, SFirstScanInfo& info) {
  // As with the header, a failed read leaves the flags at 0, and ChooseStartTime then passes over
  // the first-scan sources.
  info = SFirstScanInfo();
  CalcCTD::CReadFirstScanTimeStamp stamp;
  if (!stamp.Read(scan, length, configuration)) return 0;
  info.bInstrumentTime = stamp.m_bInstrumentTime;
  info.instrumentSeconds = stamp.m_dInstrumentTime;
  info.bNmeaEpoch2000 = stamp.m_bNmeaTime2000;
  info.bNmeaEpoch1970 = stamp.m_bNmeaTime1970;
  // Either epoch flag means that there is an NMEA time. Both flags are kept as well, because the
  // seconds alone do not tell which year they count from.
  info.bNmeaTime = stamp.m_bNmeaTime2000 || stamp.m_bNmeaTime1970 ? 1 : 0;
  info.nmeaSeconds = stamp.m_dNmeaTime;
  info.bSystemTime = stamp.m_bSystemTime;
  info.systemSeconds = stamp.m_dSystemTime;
  return 1;
}

}  // namespace UN2009
