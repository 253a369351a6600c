/*
 * Builds a list of bottles, each with a first and last scan, from one of several sources: a bottle
 * log, a scan range file, an .afm file, an .afm file matched against its .hex file, or the
 * confirmation bit in 264plus scans. The sources all append through one method, which applies the
 * offset and range settings. The matching route takes two steps, first finding the scans and then
 * turning the matches into bottles. The list can be written out as a bottle log. For a conversion
 * it is first prepared, then asked scan by scan, in rising order, how many bottles have fired and
 * whether the scan belongs to one.
 */
#include "processing/algorithms/unitize/BottleScanRangeData.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "libs/bottlelog/BottleLogFormat.h"
#include "libs/bottlelog/FireLogRecord.h"
#include "platform/calc/Calc.h"
#include "platform/calc/Convert267plusto264.h"
#include "platform/config/264PlusCTD.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "platform/utility/TextLines.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

using TWUtility::CDiagnostics;
using TWUtility::dateTime;

namespace UN2009 {

namespace {

// Closes the stream on every way out of a reader, including the early returns after an error.
struct FileCloser {
  void operator()(FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// A null path counts as a failed open. The C error is copied to the system's last error because
// LogSystemError reads it from there, so a caller should log before doing anything else that may
// change it.
FilePtr OpenFile(const char* path, const char* mode) {
  FILE* f = path != nullptr ? std::fopen(path, mode) : nullptr;
  if (f == nullptr) tw::os::SetLastErrorFromErrno();
  return FilePtr(f);
}

void LogWarning(const std::string& text) { CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_WARNINGS); }
void LogErrorLine(const std::string& text) { CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_ERRORS); }
void LogSystemError(const std::string& text) {
  CDiagnostics::LogError(text.c_str(), GetLastError(), CDiagnostics::LOG_ERRORS);
}

// The line without its line end, for messages.
std::string Printable(const char* line) {
  std::string text = line;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Length once trailing blanks and control characters are cut.
std::size_t TrimmedLength(const char* line) {
  // The unsigned comparison keeps bytes above 127: as signed characters they would be negative and
  // be cut like control characters.
  std::size_t n = std::strlen(line);
  while (n > 0 && static_cast<unsigned char>(line[n - 1]) <= ' ') --n;
  return n;
}

bool StartsWith(const char* line, const char* prefix) {
  return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

// Reads on to the first data line of a raw file (.afm, .hex): past "*END*",
// the first line of more than five characters once trailing blanks are cut.
// False when there is none.
bool ReadFirstDataLine(FILE* f, char* line, int size) {
  // Both loops reuse the caller's buffer, so on success it holds the data line itself and the
  // stream stands just after it.
  bool found = false;
  while (!found && std::fgets(line, size, f) != nullptr) found = StartsWith(line, "*END*");
  if (!found) return false;
  while (std::fgets(line, size, f) != nullptr)
    if (TrimmedLength(line) > 5) return true;
  return false;
}

using SAfmRecord = TWBottleLog::SFireLogRecord;

SAfmRecord ParseAfmRecord(const char* line) { return TWBottleLog::ParseFireLogRecord(line); }

// Copies the fields as parsed, with no check of their ranges.
dateTime RecordTime(const SAfmRecord& r) {
  dateTime t;
  t.day = r.day;
  t.month = r.month;
  t.year = r.year;
  t.hour = r.hour;
  t.minute = r.minute;
  t.second = r.second;
  return t;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The scan counter that the stored scans of some instruments carry: of the
// first ten characters that are not blanks, the 5th to the 10th are six
// hexadecimal digits.
bool ReadScanCounter(const char* line, int& scan) {
  char chars[10];
  int n = 0;
  for (const char* p = line; *p != '\0' && n < 10; ++p)
    if (!std::isspace(static_cast<unsigned char>(*p))) chars[n++] = *p;
  if (n < 10) return false;
  int value = 0;
  for (int i = 4; i < 10; ++i) {
    const int d = HexDigit(chars[i]);
    if (d < 0) return false;
    value = value * 16 + d;
  }
  scan = value;
  return true;
}

// Instruments whose stored scans carry a scan counter.
bool CarriesScanCounter(int instrumentType) {
  switch (instrumentType) {
    case 1:
    case 3:
    case 7:
    case 10:
    case 11:
    case 15:
      return true;
    default:
      return false;
  }
}

// A line of a TWL 264plus text file: up to a line feed or 511 characters,
// carriage returns left out; a last line without a line feed is not read.
bool Read264Line(FILE* f, char* line, int& length) {
  length = 0;
  int c;
  while ((c = getc_unlocked(f)) != EOF) {
    if (c == '\n') {
      line[length] = '\0';
      return true;
    }
    if (c == '\r') continue;
    line[length++] = static_cast<char>(c);
    if (length == 511) {
      line[length] = '\0';
      return true;
    }
  }
  return false;
}

}  // namespace

CBottleScanRangeData::CBottleScanRangeData() = default;

CBottleScanRangeData::~CBottleScanRangeData() { Cleanup(); }

// Bottles and matches go together, and each reader calls this first, so a read also discards
// earlier match results. The counters of a calculation are left alone; InitializeForCalculations
// resets those.
void CBottleScanRangeData::Cleanup() {
  m_bottles.clear();
  m_matches.clear();
}

// The list keeps ownership, so the pointer is good only until the next read or cleanup. An index
// out of range gives null.
const SBottle* CBottleScanRangeData::GetBottle(int index) const {
  return index >= 0 && index < GetBottleCount() ? m_bottles[static_cast<std::size_t>(index)].get() : nullptr;
}

const SBottleMatch* CBottleScanRangeData::GetMatch(int index) const {
  return index >= 0 && index < GetMatchCount() ? m_matches[static_cast<std::size_t>(index)].get() : nullptr;
}

// Each source ends here, so offset and range apply the same way to them all. With an offset of -5
// and a range of 48, a bottle fired at scan 100 covers 95 to 143; both ends count, which makes 49
// scans. The time is copied, so callers may pass a local.
void CBottleScanRangeData::AppendBottle(int firstScan, int position, const dateTime* time, int hasTime) {
  auto bottle = std::make_unique<SBottle>();
  bottle->m_nFirstScan = firstScan + m_nOffset;
  bottle->m_nLastScan = bottle->m_nFirstScan + m_nRange;
  bottle->m_nBottlePosition = position;
  bottle->m_bHasTime = hasTime;
  if (time != nullptr) bottle->m_pTime = new dateTime(*time);
  m_bottles.push_back(std::move(bottle));
}

// A bottle without a time gets a fixed phrase instead, which WriteBL_File puts in its record.
std::string CBottleScanRangeData::FormatTimeString(const dateTime* time) {
  if (time == nullptr) return "date and time data not present";
  std::string text = TWBottleLog::FormatDateTime(*time);
  if (text.size() > 31) text.resize(31);
  return text;
}

// Accepts years 1977 to 2075. The month is checked before the day because the length of the month
// is looked up from it.
int CBottleScanRangeData::ValidateDateTime(const dateTime* time) {
  if (time == nullptr) return 0;
  if (time->year <= 1976 || time->year >= 2076) return 0;
  if (time->month < 1 || time->month > 12) return 0;
  if (time->day < 1 || time->day > TWUtility::GetDaysInMonth(time->month, time->year)) return 0;
  if (time->hour < 0 || time->hour >= 24) return 0;
  if (time->minute < 0 || time->minute >= 60) return 0;
  if (time->second < 0 || time->second >= 60) return 0;
  return 1;
}

// Returns 0 only when the file cannot be opened. Bad records are logged and skipped, and an empty
// file gives an empty list and 1.
int CBottleScanRangeData::ReadBL_File(const char* path) {
  Cleanup();
  FilePtr file = OpenFile(path, "r");
  if (!file) return 0;
  // The first line names the file itself.
  if (std::fgets(m_szLine, sizeof m_szLine, file.get()) == nullptr) return 1;
  int warnings = 0;
  int expected = 0;
  while (std::fgets(m_szLine, sizeof m_szLine, file.get()) != nullptr) {
    // A reset of the sampler between firings changes nothing, not even the order count.
    if (StartsWith(m_szLine, "RESET")) continue;
    // One record can add two warnings, for its order and for its time. Past 36 the rest is not
    // read, but the bottles found so far are kept.
    if (warnings > 36) break;
    // Counted before parsing, so a damaged record still uses up its number and the records after
    // it do not appear out of order.
    ++expected;
    int order = 0, position = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, first = 0, last = 0;
    char month[512] = {};
    // The ten fields are order, position, month name, day, year, three parts of the time, and the
    // two scans. Fewer than ten make the record bad.
    const int fields = std::sscanf(m_szLine, "%d, %d, %511s %d %d %d:%d:%d, %d, %d", &order, &position, month, &day,
                                   &year, &hour, &minute, &second, &first, &last);
    const std::string record = Printable(m_szLine);
    if (fields < 10) {
      LogWarning(tw::os::CrtFormat("WARNING: File %s has a bad record: '%s'.", path, record.c_str()));
      ++warnings;
      continue;
    }
    if (order != expected) {
      LogWarning(tw::os::CrtFormat("WARNING: found bottle number %d, expected %d, file '%s', record '%s'.", order,
                                   expected, path, record.c_str()));
      ++warnings;
    }
    dateTime time;
    time.day = day;
    time.month = TWUtility::GetMonth(month) + 1;
    time.year = year;
    time.hour = hour;
    time.minute = minute;
    time.second = second;
    // An invalid time costs a warning, not the bottle: it is added with the time marked as not
    // valid.
    int hasTime = ValidateDateTime(&time);
    if (!hasTime) {
      LogWarning(tw::os::CrtFormat("WARNING: invalid date or time in file '%s', record '%s'.", path, record.c_str()));
      ++warnings;
    }
    // The range comes from the settings; the log's own end scan is not used.
    AppendBottle(first, position, &time, hasTime);
  }
  return 1;
}

// Each line is a pair of scans. The file gives no positions, so the valid lines are numbered from
// 1 and a bad line uses no number. The second scan is only needed for the line to count; the end
// comes from the range setting.
int CBottleScanRangeData::ReadBSR_File(const char* path) {
  Cleanup();
  FilePtr file = OpenFile(path, "r");
  if (!file) {
    LogSystemError(tw::os::CrtFormat("Failed to open file '%s' for reading.", path ? path : ""));
    return 0;
  }
  int position = 0;
  while (std::fgets(m_szLine, sizeof m_szLine, file.get()) != nullptr) {
    long start = 0, end = 0;
    if (std::sscanf(m_szLine, " %ld, %ld", &start, &end) == 2) {
      ++position;
      AppendBottle(static_cast<int>(start), position, nullptr, 0);
    } else {
      LogWarning(tw::os::CrtFormat("Invalid record in file '%s' - '%s'.", path, Printable(m_szLine).c_str()));
    }
  }
  return 1;
}

// A record is one line with position and time followed by MAX_COUNT stored scans. The first scan
// comes from the counter inside the stored scan where the instrument has one, otherwise from the
// last number on the record line. A file without a header end or without data gives 1 and no
// bottles.
int CBottleScanRangeData::ReadAFM_File(const char* path, int instrumentType, int averagingA, int averagingB) {
  Cleanup();
  FilePtr file = OpenFile(path, "r");
  if (!file) {
    LogSystemError(tw::os::CrtFormat("Failed to open %s for reading.", path ? path : ""));
    return 0;
  }
  FILE* f = file.get();
  const int size = static_cast<int>(sizeof m_szLine);
  bool found = false;
  while (TWLfgets(m_szLine, size, f) != nullptr)
    if (StartsWith(m_szLine, "*END*")) {
      found = true;
      break;
    }
  if (!found) return 1;
  found = false;
  while (TWLfgets(m_szLine, size, f) != nullptr)
    if (TrimmedLength(m_szLine) > 5) {
      found = true;
      break;
    }
  if (!found) return 1;
  const bool counter = CarriesScanCounter(instrumentType);
  // Zero or negative averaging counts as 1, which also keeps the division below from dividing by
  // zero.
  const int a = averagingA > 0 ? averagingA : 1;
  const int b = averagingB > 0 ? averagingB : 1;
  // At the top of each pass the buffer holds a record line; the last read of the pass fetches the
  // next one. A line that is just the prompt "A" or "A>" ends the data.
  for (;;) {
    const std::string prompt(m_szLine, TrimmedLength(m_szLine));
    if (prompt == "A" || prompt == "A>") break;
    const std::string record = m_szLine;
    const SAfmRecord r = ParseAfmRecord(record.c_str());
    if (r.fields < 2) OutputDebugString(record.c_str());
    if (r.nameForm && r.fields >= 4 && !r.monthValid) {
      LogErrorLine(tw::os::CrtFormat("Bad month in .AFM file: path = '%s', recond = '%s'", path,
                                     Printable(record.c_str()).c_str()));
      return 0;
    }
    int scan = 0;
    // The scan number is whatever follows the last blank. Its absence matters only when the
    // instrument has no counter to take its place.
    const std::size_t blank = record.find_last_of(' ');
    const bool haveScan =
        blank != std::string::npos && std::sscanf(record.c_str() + blank + 1, " %d", &scan) == 1;
    if (!haveScan && !counter) {
      LogErrorLine("No scan number in afm file: Unitize cannot contunue");
      return 0;
    }
    // For this type the number is moved on by the record's sequence and then rescaled. With a = 4,
    // b = 1, scan 100 and sequence 3 it becomes 102, then 102 * 8 / 4 = 204. With a = 8 it becomes
    // 108, then 108 * 8 / 8 = 108.
    if (instrumentType == 5) {
      if (a == 4) scan += r.sequence - 1;
      if (a == 8) scan += 4 * r.sequence - 4;
      scan = static_cast<int>(scan * 8.0 / b / a);
    }
    if (TWLfgets(m_szLine, size, f) == nullptr) {
      LogWarning("WARNING: Afm file contains incomplete set of scans - quitting.");
      break;
    }
    // The counter of the first stored scan replaces the number from the record line.
    if (counter && !ReadScanCounter(m_szLine, scan)) {
      LogErrorLine("No scan number in afm file: Unitize cannot contunue");
      return 0;
    }
    // The first scan is already read, so this passes over the others to reach the next record
    // line. If the file ends here the bottle is still added, and the read after it ends the loop.
    for (int i = 1; i < SBottleMatch::MAX_COUNT; ++i)
      if (TWLfgets(m_szLine, size, f) == nullptr) break;
    const dateTime time = RecordTime(r);
    AppendBottle(scan, r.position, &time, 1);
    if (TWLfgets(m_szLine, size, f) == nullptr) break;
  }
  return 1;
}

// Finds where each .afm record's stored scans lie in the .hex file, in three passes: read the
// records, note each place where their scan texts occur, then choose one place per record in
// rising order. It returns 0 at the first record that cannot be placed. The match list is not
// cleared first, so new records are added to those already there.
int CBottleScanRangeData::MatchAfmHex(const char* afmPath, const char* hexPath, int spacing) {
  if (spacing < 1) spacing = 1;
  {
    FilePtr file = OpenFile(afmPath, "r");
    if (!file) {
      LogSystemError(tw::os::CrtFormat("Failed to open '%s' for reading.", afmPath ? afmPath : ""));
      return 0;
    }
    FILE* f = file.get();
    const bool found = ReadFirstDataLine(f, m_szLine, sizeof m_szLine);
    if (found) m_szLine[TrimmedLength(m_szLine)] = '\0';
    if (!found) {
      LogErrorLine("No data in AFM file.");
    } else {
      bool more = true;
      // Data ends at the first line that begins with 'A', a wider test than the exact prompt in
      // ReadAFM_File.
      while (more && m_szLine[0] != 'A') {
        auto match = std::make_unique<SBottleMatch>();
        const int k = GetMatchCount() + 1;
        const std::string record = Printable(m_szLine);
        const SAfmRecord r = ParseAfmRecord(record.c_str());
        if (r.fields < 2)
          LogWarning(tw::os::CrtFormat("WARNING: Failed to parse bottle position and time from '%s'.", record.c_str()));
        match->m_nSequenceNumber = r.sequence;
        match->m_nBottlePosition = r.position;
        match->m_nDay = r.day;
        match->m_nMonth = r.month;
        match->m_nYear = r.year;
        match->m_nHour = r.hour;
        match->m_nMinute = r.minute;
        match->m_nSecond = r.second;
        if (r.nameForm && r.fields >= 4 && !r.monthValid) {
          LogErrorLine(
              tw::os::CrtFormat("Bad month in .AFM file: path = '%s', record = '%s'", afmPath, record.c_str()));
          // Unlike ReadAFM_File, which gives up on a bad month, this goes on with month 1, because
          // the matching does not depend on the time.
          match->m_nMonth = 1;
        }
        for (int j = 0; j < SBottleMatch::MAX_COUNT; ++j) {
          if (std::fgets(m_szLine, sizeof m_szLine, f) == nullptr) {
            LogErrorLine(tw::os::CrtFormat("ERROR reading AFM file: bottle sequence %d  - file enced after %d scans.", k,
                                           match->m_nScansRead));
            break;
          }
          char token[120] = {};
          if (std::sscanf(m_szLine, "    %119s", token) != 1) {
            LogErrorLine(tw::os::CrtFormat("WARNING: Bottle sequence %d in .afm file - failed to parse scan %d.", k,
                                           j + 1));
            break;
          }
          // The text is kept as it stands and compared letter for letter with the .hex lines
          // later. The count advances only for scans actually read.
          match->m_scans[match->m_nScansRead++].m_strScan = token;
        }
        m_matches.push_back(std::move(match));
        if (std::fgets(m_szLine, sizeof m_szLine, f) == nullptr) more = false;
      }
    }
  }
  if (m_matches.empty()) {
    LogErrorLine("Failed to parse scans in .AFM file.");
    return 0;
  }
  // A last record with no scans has nothing to match, so it is dropped before the second look at
  // whether the list is empty.
  if (m_matches.back()->m_nScansRead == 0) m_matches.pop_back();
  if (m_matches.empty()) {
    LogErrorLine("Failed to find any scans in .AFM file.");
    return 0;
  }
  if (m_matches.back()->m_nScansRead < SBottleMatch::MAX_COUNT)
    LogErrorLine("WARNING: the .AFM file contains an incomplete set of scans.");

  {
    FilePtr file = OpenFile(hexPath, "r");
    if (!file) {
      LogSystemError(tw::os::CrtFormat("Failed to open '%s' for reading.", hexPath ? hexPath : ""));
      return 0;
    }
    FILE* f = file.get();
    if (!ReadFirstDataLine(f, m_szLine, sizeof m_szLine)) {
      // Only logged here: with no scan noted, the matching below fails on its first record and
      // returns 0.
      LogErrorLine("MatchAfmHex() failed to find first scan in .hex file");
    } else {
      // Every stored scan text, to the scans of the records that hold it.
      std::unordered_map<std::string, std::vector<SScanMatch*>> wanted;
      // The map points into the records, so the match list must not change while it is in use.
      // Looking each .hex line up once avoids comparing it with every stored scan, and one text
      // may belong to several records.
      for (auto& match : m_matches)
        for (int j = 0; j < match->m_nScansRead; ++j) wanted[match->m_scans[j].m_strScan].push_back(&match->m_scans[j]);
      int32_t scan = 0;
      do {
        const char* begin = m_szLine;
        while (*begin != '\0' && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
        const char* end = begin + std::strlen(begin);
        while (end > begin && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
        // A line under 8 characters is no scan and takes no number; the continue goes to the loop
        // condition, which reads the next line. Scans are numbered from 1 and only rise, so each
        // list of places is sorted, as FindBestMatch needs.
        if (end - begin < 8) continue;
        ++scan;
        const auto it = wanted.find(std::string(begin, end));
        if (it != wanted.end())
          for (SScanMatch* s : it->second) s->m_matches.push_back(scan);
      } while (std::fgets(m_szLine, sizeof m_szLine, f) != nullptr);
    }
  }

  int lastMatch = 0;
  for (std::size_t i = 0; i < m_matches.size(); ++i) {
    SBottleMatch& record = *m_matches[i];
    const int k = static_cast<int>(i) + 1;
    // FindBestMatch removes entries from the lists it searches. Working on a copy keeps the
    // record's own lists whole for the messages below and for MatchAfmHexResults.
    SBottleMatch copy = record;
    const int previous = lastMatch;
    if (FindBestMatch(copy, spacing, lastMatch)) {
      record.m_nMatch = copy.m_nMatch;
      continue;
    }
    int c = 0;
    // Counts the stored scans found somewhere in the .hex file. None, some and all lead to
    // different messages: with all of them found, it is their spacing or their order that failed.
    for (int j = 0; j < SBottleMatch::MAX_COUNT; ++j) c += record.m_scans[j].m_matches.empty() ? 0 : 1;
    std::string text;
    if (c == 0) {
      text = tw::os::CrtFormat(
          "ERROR: For bottle sequence %d, none of the scans in AFM file matched any scan in HEX file.", k);
    } else if (c < SBottleMatch::MAX_COUNT) {
      text = tw::os::CrtFormat(
          "ERROR: Some of the scans in the AFM file for bottle sequence %d could not be matched to any scan in the "
          "HEX file.",
          k);
    } else {
      text = spacing == 1 ? tw::os::CrtFormat("ERROR: For bottle sequence %d in AFM file, failed to find consecutive "
                                              "matching scans in HEX file.",
                                              k)
                          : tw::os::CrtFormat("ERROR: For bottle sequence %d in AFM file, failed to find matching "
                                              "scans (%d scans apart) in HEX file.",
                                              k, spacing);
      if (previous != 0)
        text += tw::os::CrtFormat("  NOTE: a valid match must occur AFTER scan #%d, which was the match for bottle "
                                  "sequence #%d.",
                                  previous, k - 1);
    }
    LogErrorLine(text);
    return 0;
  }
  return 1;
}

// Picks the earliest scan after lastMatch from which the stored scans follow at the given spacing.
// With lastMatch 10, spacing 2 and first places 8, 15 and 40, the 8 is dropped; 15 is taken if the
// second scan occurs at 17, the third at 19 and so on, otherwise 40 is tried. lastMatch moves only
// on success, so successive records must match in rising order.
int CBottleScanRangeData::FindBestMatch(SBottleMatch& record, int spacing, int& lastMatch) {
  if (spacing < 1) spacing = 1;
  std::deque<int32_t>& first = record.m_scans[0].m_matches;
  while (!first.empty() && first.front() <= lastMatch) first.pop_front();
  // A record whose last set of scans is incomplete is matched on the scans it has.
  const int scans = record.m_nScansRead > 0 ? std::min<int>(record.m_nScansRead, SBottleMatch::MAX_COUNT)
                                            : SBottleMatch::MAX_COUNT;
  for (const int32_t d : first) {
    bool all = true;
    // Starts at the second scan, so the list being walked by the outer loop is not changed inside
    // it. A record with a single scan skips this loop and takes the first candidate.
    for (int j = 2; j <= scans && all; ++j) {
      std::deque<int32_t>& q = record.m_scans[j - 1].m_matches;
      while (!q.empty() && q.front() < d) q.pop_front();
      // Computed in 64 bits so that a large scan number or spacing cannot overflow.
      const int64_t want = static_cast<int64_t>(d) + static_cast<int64_t>(j - 1) * spacing;
      bool found = false;
      for (const int32_t n : q) {
        // The list is sorted, so a larger number means the wanted one is not there.
        if (n > want) break;
        if (n == want) {
          found = true;
          break;
        }
      }
      all = found;
    }
    if (all) {
      record.m_nMatch = d;
      lastMatch = d;
      return 1;
    }
  }
  return 0;
}

// Call this after MatchAfmHex has succeeded, with no reader in between, as those clear the
// matches. It adds to the bottle list without clearing it, so calling it twice would enter each
// bottle twice.
int CBottleScanRangeData::BuildBottleArrayFromMatchResults() {
  for (const auto& match : m_matches) {
    dateTime time;
    time.day = match->m_nDay;
    time.month = match->m_nMonth;
    time.year = match->m_nYear;
    time.hour = match->m_nHour;
    time.minute = match->m_nMinute;
    time.second = match->m_nSecond;
    if (match->m_bNoTime)
      AppendBottle(match->m_nMatch, match->m_nBottlePosition, nullptr, 0);
    else
      AppendBottle(match->m_nMatch, match->m_nBottlePosition, &time, 1);
  }
  return GetMatchCount();
}

// Lists each record with every place its scans were found, not only the chosen one, so a failed
// match can be followed by hand. Stored scans that were not read appear as empty text with no
// matches.
int CBottleScanRangeData::MatchAfmHexResults(const char* path) {
  std::string text = tw::os::CrtFormat("Data for %d bottles found in AFM file.\r\n", GetMatchCount());
  for (const auto& m : m_matches) {
    text += tw::os::CrtFormat("-----------------\r\nSequence number %d; Bottle position %d; match = %d\r\n",
                              m->m_nSequenceNumber, m->m_nBottlePosition, m->m_nMatch);
    text += tw::os::CrtFormat("Fired at %04d-%02d-%02dT%02d:%02d:%02d\r\n", m->m_nYear, m->m_nMonth, m->m_nDay,
                              m->m_nHour, m->m_nMinute, m->m_nSecond);
    for (const SScanMatch& s : m->m_scans) {
      text += s.m_strScan;
      if (s.m_matches.empty()) {
        text += " - no matches found.\r\n";
        continue;
      }
      text += tw::os::CrtFormat(" - matches scans %d", s.m_matches.front());
      for (std::size_t i = 1; i < s.m_matches.size(); ++i) text += tw::os::CrtFormat(", %d", s.m_matches[i]);
      text += "\r\n";
    }
  }
  // Whole or not at all, as every output of a run.
  if (path == nullptr || !tw::os::ReplaceFileContents(path, text)) {
    LogSystemError(tw::os::CrtFormat("Failed to open '%s' for writing.", path ? path : ""));
    return 0;
  }
  return 1;
}

// Finds bottles in the scans themselves: one starts at each scan where the confirmation bit is set
// after a scan where it was not. If the bit is set from scan 100 to 136, that is a single bottle
// at 100. The data hold no positions, so bottles are numbered in the order they fired.
int CBottleScanRangeData::Read264DataFile(const char* path, const C264PlusCTD* configuration, int binary,
                                          int nmeaInScans, CalcCTD::CConvert267plusto264* converter) {
  Cleanup();
  if (configuration == nullptr) return 0;
  // Scans without the NMEA position the configuration would append are
  // shorter by its 7 bytes, and the status word comes 7 bytes earlier; that
  // holds for hexadecimal text as for binary scans.
  const int drop = configuration->GetbNMEA_Added() && !nmeaInScans ? 7 : 0;
  // With a full scan of 30 bytes and the status word at 21, leaving out the position gives a
  // length of 23 and a status index of 14.
  const int length = configuration->GetScanLen() - drop;
  const int status = configuration->GetiDigiquartzTemp() + 1 - drop;
  // Keeps a scan within the 256-byte buffer and the status index within the scan. As text, 255
  // bytes are 510 digits, which still fit the 511 characters of a line.
  if (length <= 0 || length > 255 || status < 0 || status >= length) return 0;
  // Opened as binary in both cases, since the bytes after the text header may be raw scans that
  // must arrive unchanged.
  FilePtr file = OpenFile(path, "rb");
  if (!file) {
    LogSystemError(tw::os::CrtFormat("Failed to open %s for reading.", path ? path : ""));
    return 0;
  }
  FILE* f = file.get();
  bool found = false;
  while (std::fgets(m_szLine, sizeof m_szLine, f) != nullptr)
    if (StartsWith(m_szLine, "*END*")) {
      found = true;
      break;
    }
  if (!found) {
    file.reset();
    LogErrorLine(tw::os::CrtFormat("Failed to find '*END*' in data file %s.", path));
    return 0;
  }
  unsigned char bytes[256];
  char line[512];
  int counter = 0;
  bool previous = false;
  // Numbers the scans from 1. A damaged text scan still takes its number, so the bottles after it
  // keep their true scans.
  for (int n = 1;; ++n) {
    if (binary) {
      // An incomplete scan at the end of the file ends the loop and is not examined.
      if (std::fread(bytes, 1, static_cast<std::size_t>(length), f) != static_cast<std::size_t>(length)) break;
    } else {
      int chars = 0;
      do {
        // Lines under 6 characters are passed over without taking a scan number. Running out of
        // lines is the normal end for text data.
        if (!Read264Line(f, line, chars)) return 1;
      } while (chars < 6);
      // A TWL 267plus scan first becomes the TWL 264plus scan it stands for.
      if (converter != nullptr) {
        converter->DoConvert(line, sizeof line);
        chars = static_cast<int>(std::strlen(line));
      }
      if (chars < 2 * length || !CCTD::HexToBin(line, 2 * length, bytes)) {
        // A damaged scan cannot show a bottle confirmation.
        previous = false;
        continue;
      }
    }
    const bool confirmed = (bytes[status] & 0x04) != 0;
    if (confirmed && !previous) {
      ++counter;
      AppendBottle(n, counter, nullptr, 0);
    }
    previous = confirmed;
  }
  return 1;
}

// Records are numbered from 1 in list order. The scans written already include the offset and
// range.
int CBottleScanRangeData::WriteBL_File(const char* path) {
  if (path == nullptr) return 0;
  std::string text = TWBottleLog::FormatHeader(path);
  int i = 0;
  for (const auto& bottle : m_bottles)
    text += TWBottleLog::FormatRecord(++i, bottle->m_nBottlePosition, FormatTimeString(bottle->m_pTime),
                                      bottle->m_nFirstScan, bottle->m_nLastScan);
  // Replaced in one step: a bottle log that cannot be written keeps its old contents.
  if (!tw::os::ReplaceFileContents(path, text)) {
    LogSystemError(tw::os::CrtFormat("WriteBL_File failed to create the file: '%s'.", path));
    return 0;
  }
  return 1;
}

// Must run before the first CalculateBottlesFired. Where ranges overlap, the earlier one is cut
// short: 100 to 148 followed by 130 to 178 becomes 100 to 129, so no scan belongs to two bottles.
// First scans must rise strictly; two equal ones are an error.
int CBottleScanRangeData::InitializeForCalculations(int scansSkipped) {
  m_nBottlesFired = 0;
  m_nNextBottle = 0;
  const std::size_t n = m_bottles.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    SBottle& bottle = *m_bottles[i];
    const SBottle& next = *m_bottles[i + 1];
    if (bottle.m_nLastScan >= next.m_nFirstScan) bottle.m_nLastScan = next.m_nFirstScan - 1;
    if (bottle.m_nFirstScan >= next.m_nFirstScan) {
      LogErrorLine("Bottle scan range source is not valid - incresing sequence of first scans is required.");
      return 0;
    }
  }
  // A bottle fired within the skipped scans is passed over and never counted,
  // the last one as well as the others: it fired before the converted data begin.
  for (std::size_t i = 0; i < n; ++i)
    if (scansSkipped > m_bottles[i]->m_nFirstScan) ++m_nNextBottle;
  return 1;
}

// Call once per scan in rising order. A call fires at most one bottle, so when scans are left out,
// several due bottles take one call each. The position goes to CCalc, where it is shared by the
// calculations, and the running count is returned.
int CBottleScanRangeData::CalculateBottlesFired(int scan) {
  if (m_nNextBottle < GetBottleCount() && scan >= m_bottles[static_cast<std::size_t>(m_nNextBottle)]->m_nFirstScan) {
    ++m_nBottlesFired;
    CCalc::SetBottlePosition(m_bottles[static_cast<std::size_t>(m_nNextBottle)]->m_nBottlePosition);
    ++m_nNextBottle;
  }
  return m_nBottlesFired;
}

// Call after CalculateBottlesFired for the same scan, which makes the entry before m_nNextBottle
// the bottle last fired. Its first scan has then been reached, so only the last one is tested. The
// fired count is checked too, because skipped bottles alone also raise m_nNextBottle.
int CBottleScanRangeData::ScanGoesInRosFile(int scan) const {
  if (m_nNextBottle <= 0 || m_nBottlesFired <= 0) return 0;
  return scan <= m_bottles[static_cast<std::size_t>(m_nNextBottle - 1)]->m_nLastScan ? 1 : 0;
}

}  // namespace UN2009
