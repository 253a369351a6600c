#pragma once
// Bottle records in archived-data playback: the bottle log (.bl) written
// beside the data file during the cast tells at which scans bottles were
// fired. Read when playback starts; scan by scan it counts the bottles
// fired so far and hands each newly reached record's position to the
// calculation library, so that the bottle variables and the plots' bottle
// marks behave as they did in real time. Only the first scan and the
// position of each record are used.
#include <memory>
#include <string>
#include <vector>

#include "platform/utility/DateTime.h"

namespace CV2004 {

struct SBottleRecord {
  int m_nFirstScan = 0;
  int m_nLastScan = 0;
  int m_nBottlePosition = 0;
  int m_bDateValid = 0;
  std::unique_ptr<TWUtility::dateTime> m_pDateTime;
};

class CBottleScanRangeData {
 public:
  virtual ~CBottleScanRangeData() = default;

  // 1 when the file was read (bad lines logged and dropped), 0 when it
  // could not be opened.
  int ReadBottleLog(const char* path);
  // Before the first scan of a playback that starts at `startScan`: the
  // records before it are passed over. 0 (logged) when the first scans do
  // not increase; the records are then used as they are.
  int Validate(int startScan);
  // The bottles counted up to this scan; at most one record is reached per
  // scan, its position given to the calculation library.
  int OnScan(int scan);
  // The position of the record reached last in this playback, 0 before the first.
  int GetLastBottlePosition() const {
    return m_nBottlesCounted > 0 && m_nNextRecord > 0 ? m_records[m_nNextRecord - 1]->m_nBottlePosition : 0;
  }

  const std::vector<std::unique_ptr<SBottleRecord>>& GetRecords() const { return m_records; }

 private:
  static constexpr int kMaxWarnings = 36;
  std::vector<std::unique_ptr<SBottleRecord>> m_records;
  // Always 0 in Castview: the last scan read is replaced by the first.
  int m_nLastScanLength = 0;
  int m_nScanOffset = 0;
  int m_nBottlesCounted = 0;
  std::size_t m_nNextRecord = 0;
};

}  // namespace CV2004
