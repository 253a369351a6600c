/*
 * Replays bottle firings from a log in three steps: ReadBottleLog fills the records, Validate
 * trims their ranges and sets the starting record, and OnScan then moves through them as scans
 * arrive. Validate has to follow each read, because reading replaces the records but leaves the
 * count and the next-record index alone.
 */
#include "castview/outputs/BottleScanRangeData.h"

#include <cstdio>
#include <cstring>

#include "platform/calc/Calc.h"
#include "platform/os/NumberFormat.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

using TWUtility::CDiagnostics;

// The month is tested before GetDaysInMonth is called with it.
bool IsValidDate(const TWUtility::dateTime& t) {
  return t.year >= 1977 && t.year <= 2075 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= TWUtility::GetDaysInMonth(t.month, t.year) && t.hour >= 0 && t.hour < 24 && t.minute >= 0 &&
         t.minute < 60 && t.second >= 0 && t.second < 60;
}

}  // namespace

int CBottleScanRangeData::ReadBottleLog(const char* path) {
  m_records.clear();
  FILE* file = path ? std::fopen(path, "rb") : nullptr;
  if (!file) return 0;
  char line[512];
  char month[512];
  // The first line is the log's own path.
  if (std::fgets(line, sizeof line, file)) {
    int warnings = 0;
    int expected = 0;
    while (std::fgets(line, sizeof line, file)) {
      // As a text-mode read gives it: the line end without its carriage return.
      if (const std::size_t n = std::strlen(line); n >= 2 && line[n - 2] == '\r' && line[n - 1] == '\n') {
        line[n - 2] = '\n';
        line[n - 1] = '\0';
      }
      // Skipped before counting, so a reset line does not shift the expected bottle number.
      if (std::strncmp(line, "RESET", 5) == 0) continue;
      // Tested before each line is parsed, so reading ends after the 37th warning; records read so
      // far are kept and the result is still 1.
      if (warnings > kMaxWarnings) break;
      ++expected;
      int order = 0, position = 0, first = 0, last = 0;
      TWUtility::dateTime when;
      month[0] = '\0';
      // The line "1, 3, Jan 05 2004 10:20:30, 1200, 1236" gives order 1, position 3 and first scan
      // 1200. The width 511 leaves room in month for the terminator.
      const int fields = std::sscanf(line, "%d, %d, %511s %d %d %d:%d:%d, %d, %d", &order, &position, month, &when.day,
                                     &when.year, &when.hour, &when.minute, &when.second, &first, &last);
      if (fields < 10) {
        CDiagnostics::Log(tw::os::CrtFormat("WARNING: File %s has a bad record: '%s'.", path, line).c_str(),
                          CDiagnostics::LOG_WARNINGS);
        ++warnings;
        continue;
      }
      auto record = std::make_unique<SBottleRecord>();
      record->m_nFirstScan = first + m_nScanOffset;
      record->m_nLastScan = record->m_nFirstScan + m_nLastScanLength;
      record->m_nBottlePosition = position;
      // Only logged: the record is kept, as it is with an invalid date.
      if (order != expected) {
        CDiagnostics::Log(tw::os::CrtFormat("WARNING: found bottle number %d, expected %d, file '%s', record '%s'.",
                                            order, expected, path, line)
                              .c_str(),
                          CDiagnostics::LOG_WARNINGS);
        ++warnings;
      }
      when.month = TWUtility::GetMonth(month) + 1;
      record->m_bDateValid = IsValidDate(when) ? 1 : 0;
      if (!record->m_bDateValid) {
        CDiagnostics::Log(
            tw::os::CrtFormat("WARNING: invalid date or time in file '%s', record '%s'.", path, line).c_str(),
            CDiagnostics::LOG_WARNINGS);
        ++warnings;
      }
      record->m_pDateTime = std::make_unique<TWUtility::dateTime>(when);
      m_records.push_back(std::move(record));
    }
  }
  std::fclose(file);
  return 1;
}

int CBottleScanRangeData::Validate(int startScan) {
  m_nBottlesCounted = 0;
  m_nNextRecord = 0;
  // Written as i + 1 < size() because size() - 1 would wrap round on an empty log.
  for (std::size_t i = 0; i + 1 < m_records.size(); ++i) {
    SBottleRecord& record = *m_records[i];
    const SBottleRecord& next = *m_records[i + 1];
    // With ranges 100 to 150 and 140 to 190, the first is cut to end at 139.
    if (record.m_nLastScan >= next.m_nFirstScan) record.m_nLastScan = next.m_nFirstScan - 1;
    if (record.m_nFirstScan >= next.m_nFirstScan) {
      CDiagnostics::Log("Bottle scan range source is not valid - incresing sequence of first scans is required.",
                        CDiagnostics::LOG_ERRORS);
      return 0;
    }
    // With first scans 100, 200 and 300 and a start at 250, the index ends at 2, and the two
    // records passed over are not counted.
    if (record.m_nFirstScan < startScan) ++m_nNextRecord;
  }
  return 1;
}

int CBottleScanRangeData::OnScan(int scan) {
  // Tests for "at or past", so a record is still reached when its exact scan is not delivered.
  if (m_nNextRecord < m_records.size() && scan >= m_records[m_nNextRecord]->m_nFirstScan) {
    ++m_nBottlesCounted;
    CCalc::SetBottlePosition(m_records[m_nNextRecord]->m_nBottlePosition);
    ++m_nNextRecord;
  }
  return m_nBottlesCounted;
}

}  // namespace CV2004
