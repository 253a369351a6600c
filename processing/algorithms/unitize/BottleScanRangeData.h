#pragma once
// Bottle scan ranges of one raw data file: at which scans the water sampler
// fired its bottles, read from a bottle log (.bl), a scan-range file (.bsr),
// the auto-fire module's fire log (.afm, read directly or matched scan by
// scan against the raw file) or the bottle-confirm bits of TWL 264plus
// scans, and turned into a first and last scan per bottle. During the
// conversion the ranges give, scan by scan, the number of bottles fired and
// whether the scan belongs in the bottle scan file.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/utility/DateTime.h"

class C264PlusCTD;
namespace CalcCTD {
class CConvert267plusto264;
}

namespace UN2009 {

// One fired bottle.
struct SBottle {
  SBottle() = default;
  ~SBottle() { delete m_pTime; }
  SBottle(const SBottle&) = delete;
  SBottle& operator=(const SBottle&) = delete;

  int32_t m_nFirstScan = 0;
  int32_t m_nLastScan = 0;  // inclusive
  int32_t m_nBottlePosition = 0;
  int32_t m_bHasTime = 0;   // 1 when the firing time was read and is valid
  TWUtility::dateTime* m_pTime = nullptr;  // owned, may be null
};

// One scan that the auto-fire module stored, and the raw-file scans whose
// line equals it, ascending.
struct SScanMatch {
  virtual ~SScanMatch() = default;
  std::string m_strScan;  // at most 119 characters
  std::deque<int32_t> m_matches;
};

// One firing of the fire log with its stored scans.
struct SBottleMatch {
  static constexpr int MAX_COUNT = 5;
  virtual ~SBottleMatch() = default;

  int32_t m_nScansRead = 0;
  int32_t m_nMatch = 0;  // raw-file scan of the first stored scan; 0 until matched
  int32_t m_nBottlePosition = 0;
  int32_t m_nSequenceNumber = 0;
  int32_t m_nDay = 0, m_nMonth = 0, m_nYear = 0, m_nHour = 0, m_nMinute = 0, m_nSecond = 0;
  int32_t m_bNoTime = 0;
  SScanMatch m_scans[MAX_COUNT];
};

class CBottleScanRangeData {
 public:
  CBottleScanRangeData();
  virtual ~CBottleScanRangeData();
  CBottleScanRangeData(const CBottleScanRangeData&) = delete;
  CBottleScanRangeData& operator=(const CBottleScanRangeData&) = delete;

  void SetRange(int scans) { m_nRange = scans; }
  int GetRange() const { return m_nRange; }
  void SetOffset(int scans) { m_nOffset = scans; }
  int GetOffset() const { return m_nOffset; }

  // Readers: 1 when the file was read, 0 when it could not be (Cleanup first).
  int ReadBL_File(const char* path);
  int ReadBSR_File(const char* path);
  // The fire log read directly, for instruments whose stored scans carry a
  // scan counter or whose record lines carry the scan number.
  int ReadAFM_File(const char* path, int instrumentType, int averagingA, int averagingB);
  // The fire log's stored scans looked up in the raw file; 1 when every
  // firing was matched. Fills the match list (no Cleanup).
  int MatchAfmHex(const char* afmPath, const char* hexPath, int spacing);
  // One bottle per match record; the number of match records.
  int BuildBottleArrayFromMatchResults();
  // Matches the record's first stored scan after `lastMatch`, with its
  // followers `spacing` scans apart; 1 when matched (record and lastMatch set).
  static int FindBestMatch(SBottleMatch& record, int spacing, int& lastMatch);
  // A report of the matching, for diagnosis.
  int MatchAfmHexResults(const char* path);
  // Bottles from rising bottle-confirm bits of a TWL 264plus file (.hex or
  // binary .dat); 1 at the end of the data.
  int Read264DataFile(const char* path, const C264PlusCTD* configuration, int binary, int nmeaInScans,
                      CalcCTD::CConvert267plusto264* converter);
  // Writes the bottles as a bottle log.
  int WriteBL_File(const char* path);

  // Before the conversion: cuts overlapping ranges and passes over the
  // bottles fired in the skipped scans. 0 when the first scans do not increase.
  int InitializeForCalculations(int scansSkipped);
  // For each converted scan in order: the number of bottles fired so far.
  int CalculateBottlesFired(int scan);
  // Non-zero when the scan lies in the range of the bottle fired last.
  int ScanGoesInRosFile(int scan) const;

  const SBottle* GetBottle(int index) const;
  int GetBottleCount() const { return static_cast<int>(m_bottles.size()); }
  const SBottleMatch* GetMatch(int index) const;
  int GetMatchCount() const { return static_cast<int>(m_matches.size()); }
  int GetBottlesFired() const { return m_nBottlesFired; }

  // "Mar 05 2026 14:07:09"; "date and time data not present" for null.
  static std::string FormatTimeString(const TWUtility::dateTime* time);
  // Year 1977 to 2075, month 1 to 12, a day of that month, a time of day.
  static int ValidateDateTime(const TWUtility::dateTime* time);

  // Deletes every bottle and match record.
  void Cleanup();

 private:
  void AppendBottle(int firstScan, int position, const TWUtility::dateTime* time, int hasTime);

  std::vector<std::unique_ptr<SBottle>> m_bottles;
  int m_nRange = 0;
  int m_nOffset = 0;
  char m_szLine[512] = {};
  int m_nBottlesFired = 0;
  std::vector<std::unique_ptr<SBottleMatch>> m_matches;
  int m_nNextBottle = 0;
};

}  // namespace UN2009
