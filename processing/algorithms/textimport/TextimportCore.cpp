/*
 * Turns a text file of numbers into a .cnv file. The scan count and each column's span belong in
 * the header but are known only after the last row, so the header is written with blank lines in
 * their place and their byte positions are kept. Writing the rows then gathers the count, minima
 * and maxima, and a last step patches them in. The output is committed only when all three steps
 * succeed, and abandoned otherwise.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/calc/Messages.h"
#include "platform/calc/VariableTable.h"
#include "platform/os/Clock.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "processing/algorithms/frame/AlgorithmFrame.h"
#include "processing/algorithms/frame/CnvPass.h"
#include "processing/algorithms/frame/HeaderTime.h"
#include "processing/algorithms/frame/OutputFile.h"
#include "processing/algorithms/frame/ProgressPercent.h"
#include "processing/algorithms/frame/ScanLineReader.h"
#include "processing/algorithms/textimport/TextimportData.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

using CalcCTD::kBadFlag;
using TWUtility::CDiagnostics;

namespace {

constexpr const char* kIntervalUnits[] = {"seconds", "decibars", "meters"};
constexpr std::size_t kCountWidth = 40;
constexpr std::size_t kBlock = 1 << 20;

// Good for one run: columns, positions and the scan count pile up in the members and are not
// reset. It holds the record by reference, so the record must outlive it.
class CTextimport {
 public:
  explicit CTextimport(const STextimportData& record) : m_record(record) {}

  int Run() {
    AssignMsgWnd(m_record.m_hProgressWnd);
    // An interval the page would refuse gives the .cnv no usable scan spacing.
    if (!TextimportRules::kScanInterval.Accepts(m_record.m_dInterval))
      return Fail("Error, ", TextimportRules::kScanInterval.Refusal());
    if (!m_input.Open(m_record.m_strInputPath)) {
      CDiagnostics::LogError(tw::os::CrtFormat("Failed to open '%s' for reading.", m_record.m_strInputPath.c_str()).c_str(),
                             tw::os::SetLastErrorFromErrno(), CDiagnostics::LOG_ERRORS);
      return Fail("Error, can't open ", m_record.m_strInputPath);
    }
    if (!m_output.Open(m_record.m_strOutputPath, m_record.m_strInputPath, "cnv")) {
      // The error code is taken before Fail, whose logging and message could overwrite it.
      const DWORD error = GetLastError();
      Fail("Error, can't open ", m_record.m_strOutputPath);
      CDiagnostics::LogError(tw::os::CrtFormat("Failed to open '%s' for writing.", m_record.m_strOutputPath.c_str()).c_str(),
                             error, CDiagnostics::LOG_ERRORS);
      return 0;
    }
    // The order is fixed: the header step sets up the columns the rows are formatted with, and the
    // patches need the positions from the first step and the totals from the second.
    if (!WriteHeader() || !WriteScans() || !PatchCounts()) {
      m_output.Abandon();
      return 0;
    }
    m_input.Close();
    if (!m_output.Commit()) return Fail("Error, can't write ", m_record.m_strOutputPath);
    return 1;
  }

 private:
  // The result is 0 in all cases, so Run can return it directly, and the bool methods compare it
  // with 0 to get false.
  int Fail(const char* message, const std::string& subject) {
    CDiagnostics::Log((message + subject).c_str(), CDiagnostics::LOG_ERRORS);
    DisplayErrorText(message, subject.c_str());
    return 0;
  }

  // Keeps m_nPosition equal to the number of bytes written, which is how the header step learns
  // where its blank lines begin. Header text has to go through here, or the patches would land in
  // the wrong place.
  bool Write(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), m_output.Get()) == text.size()) {
      m_nPosition += static_cast<long long>(text.size());
      return true;
    }
    return Fail("Error, can't write ", m_record.m_strOutputPath) != 0;
  }
  bool Line(const std::string& text) { return Write(text + "\r\n"); }

  bool WriteHeader() {
    // The columns of the list, and a flag after them unless the list has one.
    const int n = m_record.m_CalcArray.GetSize();
    bool hasFlag = false;
    for (int i = 0; i < n; ++i) {
      // An empty entry in the list still gets a column, with kCalcNone, unit -1 and an empty long
      // name, so the column numbers keep matching the list.
      const CCalc* calc = m_record.m_CalcArray.GetAt(i);
      SCnvPassColumn column;
      column.variable.calcID = calc != nullptr ? calc->GetCalcID() : CalcCTD::kCalcNone;
      column.variable.ordinal = calc != nullptr ? calc->GetOrdinal() : 0;
      column.variable.unitID = calc != nullptr ? calc->GetUnitID() : -1;
      GetVariableNameFromID(&column.variable);
      column.shortName = column.variable.name;
      hasFlag = hasFlag || column.variable.calcID == CalcCTD::kCalcFlag;
      m_longNames.push_back(calc != nullptr ? calc->FullName() : "");
      m_columns.push_back(std::move(column));
    }
    m_nListColumns = n;
    if (!hasFlag) {
      SCnvPassColumn flag;
      flag.variable.calcID = CalcCTD::kCalcFlag;
      flag.variable.unitID = -1;
      std::snprintf(flag.variable.name, sizeof flag.variable.name, "flag");
      flag.shortName = "flag";
      m_columns.push_back(std::move(flag));
    }
    // A column whose identifier and unit give no format is written in the flag's format instead.
    for (auto& column : m_columns)
      if (!column.field.Init(column.variable.calcID, column.variable.unitID)) column.field.Init(CalcCTD::kCalcFlag, -1);

    if (!Line(tw::os::CrtFormat("# nquan = %d", static_cast<int>(m_columns.size())))) return false;
    m_nCountPosition = m_nPosition;
    // Room for the scan count: 2 tabs and 34 blanks make 36 characters. "# nvalues = " takes 12 of
    // them, which leaves 24 for the digits, more than a long can need.
    if (!Line("\t\t" + std::string(34, ' ')) || !Line("# units = specified")) return false;
    for (int i = 0; i < n; ++i)
      if (!Line(tw::os::CrtFormat("# name %d = %s: %s", i, m_columns[static_cast<std::size_t>(i)].shortName.c_str(),
                                  m_longNames[static_cast<std::size_t>(i)].c_str())))
        return false;
    if (!hasFlag && !Line(tw::os::CrtFormat("# name %d = flag: flag", n))) return false;
    for (auto& column : m_columns) {
      // Where this column's span line begins. The 40 blanks written here are overwritten once the
      // minimum and maximum are known.
      column.spanPosition = m_nPosition;
      if (!Line(std::string(kCountWidth, ' '))) return false;
    }
    // A unit outside 0 to 2 is written as seconds, which also keeps the index inside
    // kIntervalUnits.
    const int unit = m_record.m_nIntervalUnit >= 0 && m_record.m_nIntervalUnit <= 2 ? m_record.m_nIntervalUnit : 0;
    if (!Line(tw::os::CrtFormat("# interval = %s: %g", kIntervalUnits[unit], m_record.m_dInterval))) return false;
    // The start time is the time of this run: the text holds none.
    const std::time_t now = tw::os::CurrentTime();
    struct tm local {};
    if (localtime_r(&now, &local) == nullptr) {
      const DWORD error = tw::os::SetLastErrorFromErrno();
      Fail("Error, failed to get start_time - see error log.", "");
      CDiagnostics::LogError("localtime_s failed in DoTextimport.", error, CDiagnostics::LOG_ERRORS);
      return false;
    }
    return Line("# start_time = " + HeaderTimeText(local)) &&
           Line("# bad_flag = -9.990e-29") && Line("# textimport_in = " + m_record.m_strInputPath) &&
           Line("# file_type = ascii") && Line("*END*");
  }

  // The numbers at the start of a line, commas counting as blanks, at most
  // `most` of them; none when the line does not start with a number.
  static int ReadNumbers(std::string& line, double* values, int most) {
    for (char& c : line)
      if (c == ',') c = ' ';
    const char* p = line.c_str();
    int count = 0;
    while (count < most) {
      char* end = nullptr;
      const double value = std::strtod(p, &end);
      // strtod leaves `end` at the start when it finds no number. "1.5,2.0 abc" thus gives 2
      // numbers, and a line that begins with a word gives 0.
      if (end == p) break;
      values[count++] = value;
      p = end;
    }
    return count;
  }

  bool WriteScans() {
    const std::size_t columns = m_columns.size();
    std::vector<double> scan(columns, 0.0);
    std::vector<char> rows;
    // Rows are flushed once a full block is reached, so at most one block and one more row are
    // held, and the buffer need not grow.
    rows.reserve(kBlock + columns * 32 + 64);
    std::vector<char> piece(4096);
    std::string line;
    CProgressPercent percent;
    struct stat info {};
    // If the size can't be had it is 0, which turns the progress messages off and also avoids a
    // division by it.
    const long long size = ::stat(m_record.m_strInputPath.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
    auto flush = [&] {
      if (rows.empty()) return true;
      const bool ok = std::fwrite(rows.data(), 1, rows.size(), m_output.Get()) == rows.size();
      m_nPosition += static_cast<long long>(rows.size());
      rows.clear();
      return ok || Fail("Error, can't write ", m_record.m_strOutputPath) != 0;
    };
    std::size_t length = 0;
    for (;;) {
      // One whole line, however long.
      line.clear();
      bool any = false;
      while (m_input.GetLine(piece.data(), piece.size(), length)) {
        any = true;
        line.append(piece.data(), length);
        // A piece that fills the buffer without a line end is followed by more of the same line.
        // The length is tested first, so back() is not called on an empty line.
        if (length < piece.size() - 1 || line.back() == '\n') break;
      }
      if (!any) break;
      const int read = ReadNumbers(line, scan.data(), m_nListColumns);
      if (read == 0) continue;  // titles, column headings, empty lines
      // Columns the line does not have are missing, not the line before's.
      for (int i = read; i < m_nListColumns; ++i) scan[static_cast<std::size_t>(i)] = kBadFlag;
      // True only when a flag column was added after the list; its scans are all marked good.
      if (columns > static_cast<std::size_t>(m_nListColumns)) scan.back() = 0.0;
      const std::size_t at = rows.size();
      // Makes room for 32 characters a column and the line end, lets the fields write straight
      // into the buffer, and cuts it back below to what was used.
      rows.resize(at + columns * 32 + 2);
      std::size_t used = at;
      for (std::size_t i = 0; i < columns; ++i) {
        const int width = m_columns[i].field.Format(scan[i], rows.data() + used);
        used += static_cast<std::size_t>(width > 0 ? width : 0);
        const double value = scan[i];
        // Missing values stay out of the span; otherwise the tiny bad flag would become the
        // minimum of a column whose values are all positive.
        if (value == kBadFlag) continue;
        if (value < m_columns[i].minimum) m_columns[i].minimum = value;
        if (value > m_columns[i].maximum) m_columns[i].maximum = value;
      }
      rows[used++] = '\r';
      rows[used++] = '\n';
      rows.resize(used);
      ++m_nScans;
      if (rows.size() >= kBlock && !flush()) return false;
      if (m_nScans % 500 == 0 && size > 0) SendProgressPercent(m_record, percent.Of(m_input.Tell(), size));
      // Tested after the row is complete, so a stopped run still ends on a whole line, gets its
      // counts patched and is committed.
      if (m_record.StopRequested()) break;
    }
    if (m_input.Failed()) {
      flush();
      return Fail("Error, can't read ", m_record.m_strInputPath) != 0;
    }
    return flush();
  }

  // Overwrites bytes in place without adding a line end, so the text must fit the blanks reserved
  // for it. It leaves the file position inside the header and m_nPosition unchanged, so no row may
  // be written after it.
  bool PatchAt(long long position, const std::string& text) {
    if (std::fflush(m_output.Get()) == 0 && ::fseeko(m_output.Get(), position, SEEK_SET) == 0 &&
        std::fwrite(text.data(), 1, text.size(), m_output.Get()) == text.size())
      return true;
    return Fail("Error, can't write ", m_record.m_strOutputPath) != 0;
  }

  bool PatchCounts() {
    if (!PatchAt(m_nCountPosition, tw::os::CrtFormat("# nvalues = %ld", m_nScans))) return false;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
      const std::string span = SpanLineText(static_cast<int>(i), m_columns[i]);
      // A span of more than 40 characters would run over the line end and into the next header
      // line, so it fails the run instead.
      if (span.empty() || span.size() > kCountWidth || !PatchAt(m_columns[i].spanPosition, span))
        return Fail("Error, can't write ", m_record.m_strOutputPath) != 0;
    }
    return true;
  }

  const STextimportData& m_record;
  CScanLineReader m_input;
  COutputFile m_output;
  long long m_nPosition = 0;
  long long m_nCountPosition = 0;
  std::vector<SCnvPassColumn> m_columns;
  std::vector<std::string> m_longNames;
  int m_nListColumns = 0;
  long m_nScans = 0;
};

}  // namespace

int DoTextimport(STextimportData* record) {
  // A null record returns 0 without a message.
  if (record == nullptr) return 0;
  CTextimport textimport(*record);
  return textimport.Run();
}
