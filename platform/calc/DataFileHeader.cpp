/*
 * Collects what a raw file says about its serial numbers, sampling, position and times, from the
 * header text and from the first scan. Read gathers lines up to the end mark and passes them to
 * ReadText, which hands each line to TakeLine to be matched by key and stored. A value counts only
 * when its flag is set. The first-scan reader works apart from the header and needs the
 * configuration to find the time fields.
 */
#include "platform/calc/DataFileHeader.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "platform/calc/CnvLines.h"
#include "platform/calc/Decoder87.h"
#include "platform/calc/RawScan.h"
#include "platform/config/CTD.h"
#include "platform/utility/DateTime.h"

namespace CalcCTD {
namespace {

std::string Trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

// Compares the first five characters in any case, so text may follow the mark but nothing may come
// before it.
bool IsEndLine(const std::string& line) { return line.size() >= 5 && strncasecmp(line.c_str(), "*END*", 5) == 0; }

// A whole number, nothing but blanks after it.
bool ReadInt(const std::string& text, int* value) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // Text without digits, with trailing characters or outside the range is refused and leaves
  // *value alone: "12 " reads as 12, "12.5" fails on the ".5".
  if (end == text.c_str() || !Trim(end).empty() || v < -2147483647L || v > 2147483647L) return false;
  *value = static_cast<int>(v);
  return true;
}

// "<number> seconds": whether a number was read, and whether its unit is seconds.
void ReadSeconds(const std::string& text, double* value, int* number, int* seconds) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  *number = 0;
  *seconds = 0;
  if (end == text.c_str()) return;
  *value = v;
  *number = 1;
  // A missing unit is not taken as seconds: "15 minutes" and "15" both set number to 1 and seconds
  // to 0.
  const std::string unit = Lower(Trim(end));
  *seconds = unit == "seconds" || unit == "second" || unit == "sec" || unit == "s" ? 1 : 0;
}

bool ReadTime(const std::string& text, struct tm* time) {
  struct tm t = {};
  if (!GetSTime(text.c_str(), &t)) return false;
  TWUtility::dateTime d;
  // struct tm counts months from 0 and years from 1900, so 5 March 2024 arrives as 2 and 124 and
  // is checked as 3 and 2024.
  d.day = t.tm_mday;
  d.month = t.tm_mon + 1;
  d.year = t.tm_year + 1900;
  // The month is checked before GetDaysInMonth is asked about it; second 60 is let through, as in
  // a leap second. The caller's time is written only after all tests pass.
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > TWUtility::GetDaysInMonth(d.month, d.year) ||
      t.tm_hour < 0 || t.tm_hour > 23 || t.tm_min < 0 || t.tm_min > 59 || t.tm_sec < 0 || t.tm_sec > 60)
    return false;
  *time = t;
  return true;
}

}  // namespace

// Assigning a fresh object restores every default in the class, including the -1 of
// m_nNMEA_Appended.
void CReadDataFileHeader::Clear() { *this = CReadDataFileHeader(); }

BOOL CReadDataFileHeader::Read(const char* path, const CCTD* configuration) {
  Clear();
  if (path == nullptr) return FALSE;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), &std::fclose);
  if (!file) return FALSE;
  std::string text;
  char buffer[kMaxHeaderLine];
  // fgets returns at most 1023 characters, so a longer line counts as several here. Reading stops
  // at the end mark and leaves the scans after it alone.
  for (int lines = 0; lines <= kMaxHeaderLines && std::fgets(buffer, sizeof buffer, file.get()); ++lines) {
    text += buffer;
    if (IsEndLine(buffer)) return ReadText(text, configuration);
  }
  return FALSE;
}

BOOL CReadDataFileHeader::ReadText(const std::string& text, const CCTD*) {
  Clear();
  std::istringstream in(text);
  std::string line;
  int lines = 0;
  while (std::getline(in, line) && lines <= kMaxHeaderLines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsEndLine(line)) {
      m_nHeaderLines = lines;
      return TRUE;
    }
    // A longer line is taken in pieces, as a file reader would.
    for (std::size_t at = 0; at < line.size() || at == 0; at += kMaxHeaderLine - 1) {
      TakeLine(line.substr(at, kMaxHeaderLine - 1));
      if (line.empty()) break;
    }
    ++lines;
  }
  // Lines already taken may have filled fields, so they are cleared again for a header without an
  // end mark.
  Clear();
  return FALSE;
}

void CReadDataFileHeader::TakeLine(const std::string& line) {
  // Instrument and acquisition lines begin with one "*"; the user's own
  // lines ("**") and anything else say nothing about the data.
  if (line.size() < 2 || line[0] != '*' || line[1] == '*') return;
  const std::string body = Trim(line.substr(1));
  const std::string lower = Lower(body);
  // Cast lines are known by their first word, not by a key, so they are caught before the split at
  // "=".
  if (lower.rfind("cast ", 0) == 0) {
    int cast = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    char month[8] = {};
    if (std::sscanf(body.c_str() + 5, "%d %d %7s %d %d:%d:%d", &cast, &day, month, &year, &hour, &minute,
                    &second) == 7 &&
        TWUtility::GetMonth(month) >= 0) {
      // Puts the parts in the order month, day, year, time so that ReadTime applies the same
      // checks as for the other times. With several cast lines the last valid one stays.
      const std::string text = std::string(TWUtility::GetMonthName(TWUtility::GetMonth(month) + 1)) + " " +
                               std::to_string(day) + " " + std::to_string(year) + " " + std::to_string(hour) +
                               ":" + std::to_string(minute) + ":" + std::to_string(second);
      if (ReadTime(text, &m_instrumentTime)) m_bInstrumentTime = 1;
    }
    return;
  }
  const std::size_t equals = body.find('=');
  if (equals == std::string::npos) return;
  // Only the first "=" splits: "* Sample Interval = 0.25 seconds" gives the key "sample interval"
  // and the value "0.25 seconds".
  const std::string key = Lower(Trim(body.substr(0, equals)));
  const std::string value = Trim(body.substr(equals + 1));
  if (key == "temperature sn") {
    m_temperatureSN = value;
    m_bHaveTemperatureSN = 1;
  } else if (key == "conductivity sn") {
    m_conductivitySN = value;
    m_bHaveConductivitySN = 1;
  } else if (key == "sample interval") {
    ReadSeconds(value, &m_dSampleInterval, &m_bSampleIntervalNumber, &m_bSampleIntervalSeconds);
  } else if (key == "number of scans averaged") {
    m_bScansAveraged = ReadInt(value, &m_nScansAveraged) ? 1 : 0;
  } else if (key == "number of samples averaged") {
    m_bScansAveraged2 = ReadInt(value, &m_nScansAveraged2) ? 1 : 0;
  } else if (key == "mode") {
    const std::string mode = Lower(value);
    // An unknown mode clears what an earlier mode line set.
    m_nMode = mode == "profile" ? 1 : mode == "moored" ? 2 : 0;
    m_bMode = m_nMode != 0 ? 1 : 0;
  } else if (key == "moored sample interval") {
    int seconds = 0;
    ReadSeconds(value, &m_dMode2Interval, &m_bMode2Interval, &seconds);
    m_bMode2Interval = m_bMode2Interval && seconds;
  } else if (key == "sample rate") {
    double v = 0.0;
    if (std::sscanf(value.c_str(), "1 scan every %lf second", &v) == 1) {
      m_d66Interval = v;
      m_b66Interval = 1;
    }
  } else if (key == "scan interval") {
    int number = 0, seconds = 0;
    ReadSeconds(value, &m_d69Interval, &number, &seconds);
    m_b69Interval = number && seconds;
  } else if (key == "number of scans averaged by the deck unit") {
    m_b264ScansAveraged = ReadInt(value, &m_n264ScansAveraged) ? 1 : 0;
  } else if (key == "data source") {
    m_b267plusData = Lower(value) == "twl 267plus" ? 1 : 0;
  } else if (key == "nmea data appended to every scan") {
    const std::string v = Lower(value);
    m_nNMEA_Appended = v == "yes" ? 1 : v == "no" ? 0 : -1;
  } else if (key == "nmea latitude") {
    // A position that cannot be read leaves the flags of an earlier line as they were.
    if (GetLatLon(value.c_str(), &m_dLatitude)) m_bLatitude = m_bNMEA_Present = 1;
  } else if (key == "nmea longitude") {
    if (GetLatLon(value.c_str(), &m_dLongitude)) m_bLongitude = m_bNMEA_Present = 1;
  } else if (key == "nmea utc (time)") {
    if (ReadTime(value, &m_nmeaTime)) m_bNmeaTime = m_bNMEA_Present = 1;
  } else if (key == "system utc") {
    m_bSystemUTC = ReadTime(value, &m_systemUTC) ? 1 : 0;
  } else if (key == "system upload time") {
    m_bUploadTime = ReadTime(value, &m_uploadTime) ? 1 : 0;
  }
}

void CReadFirstScanTimeStamp::Clear() { *this = CReadFirstScanTimeStamp(); }

BOOL CReadFirstScanTimeStamp::Read(const char* scan, int length, const CCTD* configuration) {
  Clear();
  if (scan == nullptr || configuration == nullptr || length <= 0) return FALSE;
  // A TWL 87 scan is a line of text and not hexadecimal bytes, so it is parsed without a scan
  // layout.
  if (configuration->GetCTD_ID() == CTD_87) {
    S87Values v;
    if (!Parse87Line(scan, length, &v)) return FALSE;
    if (v.hasNmeaTime) {
      m_dNmeaTime = v.nmeaTime;
      m_bNmeaTime1970 = 1;
    }
    return TRUE;
  }
  const SScanLayout full = GetScanLayoutOf(*configuration, true);
  const SScanLayout without = GetScanLayoutOf(*configuration, false);
  const int n = TrimmedScanLength(scan, length);
  const SScanLayout* layout = MatchLayout(full, without, n);
  uint8_t bytes[kMaxScanBytes];
  // The layout's size is checked before decoding because the bytes array has a fixed length.
  if (layout == nullptr || layout->bytes > kMaxScanBytes || !HexToBytes(scan, n, bytes)) return FALSE;
  for (const SScanField& f : layout->fields) {
    const double seconds = ReadBigEndian(bytes + f.offset, 4);
    switch (f.kind) {
      case FIELD_INSTRUMENT_TIME:
        m_dInstrumentTime = seconds;
        m_bInstrumentTime = 1;
        break;
      case FIELD_NMEA_TIME:
        // Shares m_dNmeaTime with the TWL 87 branch, which sets the 1970 flag instead; callers
        // must pick the epoch by the flag.
        m_dNmeaTime = seconds;
        m_bNmeaTime2000 = 1;
        break;
      case FIELD_SCAN_TIME:
        m_dSystemTime = seconds;
        m_bSystemTime = 1;
        break;
      default:
        break;
    }
  }
  return TRUE;
}

}  // namespace CalcCTD
