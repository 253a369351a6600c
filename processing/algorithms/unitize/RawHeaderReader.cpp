#include <cstdio>
#include <cstring>
#include <string>

#include <strings.h>

#include "platform/utility/DateTime.h"
#include "processing/algorithms/unitize/RawHeaderInfo.h"

#if __has_include("platform/calc/DataFileHeader.h")
#include "platform/calc/DataFileHeader.h"

namespace UN2009 {

int ReadRawHeaderInfo(const char* path, const CCTD* configuration, SRawHeaderInfo& info) {
  info = SRawHeaderInfo();
  CalcCTD::CReadDataFileHeader header;
  if (!header.Read(path, configuration)) return 0;
  info.temperatureSN = header.m_temperatureSN;
  info.conductivitySN = header.m_conductivitySN;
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
  info = SFirstScanInfo();
  CalcCTD::CReadFirstScanTimeStamp stamp;
  if (!stamp.Read(scan, length, configuration)) return 0;
  info.bInstrumentTime = stamp.m_bInstrumentTime;
  info.instrumentSeconds = stamp.m_dInstrumentTime;
  info.bNmeaEpoch2000 = stamp.m_bNmeaTime2000;
  info.bNmeaEpoch1970 = stamp.m_bNmeaTime1970;
  info.bNmeaTime = stamp.m_bNmeaTime2000 || stamp.m_bNmeaTime1970 ? 1 : 0;
  info.nmeaSeconds = stamp.m_dNmeaTime;
  info.bSystemTime = stamp.m_bSystemTime;
  info.systemSeconds = stamp.m_dSystemTime;
  return 1;
}

}  // namespace UN2009

#else

namespace UN2009 {

namespace {

bool StartsWithNoCase(const char* line, const char* prefix) { return strncasecmp(line, prefix, std::strlen(prefix)) == 0; }

std::string Value(const char* line) {
  const char* p = std::strchr(line, '=');
  if (p == nullptr) return {};
  ++p;
  while (*p == ' ' || *p == '\t') ++p;
  std::string text = p;
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  return text;
}

}  // namespace

// The header lines every raw file carries: the sensors' serial numbers and
// the upload time.
int ReadRawHeaderInfo(const char* path, const CCTD*, SRawHeaderInfo& info) {
  info = SRawHeaderInfo();
  FILE* f = path != nullptr ? std::fopen(path, "rb") : nullptr;
  if (f == nullptr) return 0;
  char line[1024];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (StartsWithNoCase(line, "*END*")) break;
    if (StartsWithNoCase(line, "* Temperature SN")) info.temperatureSN = Value(line);
    if (StartsWithNoCase(line, "* Conductivity SN")) info.conductivitySN = Value(line);
    if (StartsWithNoCase(line, "* System UpLoad Time")) {
      char month[8] = {};
      int day, year, hour, minute, second;
      if (std::sscanf(Value(line).c_str(), "%7s %d %d %d:%d:%d", month, &day, &year, &hour, &minute, &second) == 6 &&
          TWUtility::GetMonth(month) >= 0) {
        info.bUploadTime = 1;
        info.uploadTime.tm_year = year - 1900;
        info.uploadTime.tm_mon = TWUtility::GetMonth(month);
        info.uploadTime.tm_mday = day;
        info.uploadTime.tm_hour = hour;
        info.uploadTime.tm_min = minute;
        info.uploadTime.tm_sec = second;
      }
    }
  }
  std::fclose(f);
  return 1;
}

int ReadFirstScanInfo(const char*, int, const CCTD*, SFirstScanInfo& info) {
  info = SFirstScanInfo();
  return 1;
}

}  // namespace UN2009

#endif
