/*
 * Turns a file of marks into a list of scan ranges, one output line for each mark. DoFlagpoint
 * hands the record to a CMarkFile, whose Run checks the duration, opens both files and keeps the
 * output only if Convert succeeds. Convert first finds out from the second line how the file is
 * laid out and where the scan number stands, then goes back and reads the marks as pairs of lines.
 * The layout found there, held in m_bHeadings, m_bSeparated and m_nScanField, decides how ScanOf
 * reads every later values line.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/calc/Messages.h"
#include "platform/os/NumberFormat.h"
#include "processing/algorithms/flagpoint/FlagpointData.h"
#include "processing/algorithms/frame/OutputFile.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

// Headings and values of a mark file stand in fields of 11 characters, or,
// as Castview writes them, in fields of any width separated by ", ".
constexpr std::size_t kFieldWidth = 11;

// Fields keep their blanks, and callers trim them. Separated text gives an empty field between two
// commas and after a trailing one, so positions still match the headings. In fixed fields the last
// may be shorter than 11, and an empty line gives none.
std::vector<std::string> Fields(const std::string& line, bool separated) {
  std::vector<std::string> fields;
  if (separated) {
    std::size_t begin = 0;
    for (;;) {
      const std::size_t comma = line.find(',', begin);
      fields.push_back(line.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin));
      if (comma == std::string::npos) break;
      begin = comma + 1;
    }
  } else {
    for (std::size_t at = 0; at < line.size(); at += kFieldWidth) fields.push_back(line.substr(at, kFieldWidth));
  }
  return fields;
}

std::string Trimmed(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// The whole text as one number.
bool Number(const std::string& text, double& value) {
  const std::string t = Trimmed(text);
  if (t.empty()) return false;
  char* end = nullptr;
  value = std::strtod(t.c_str(), &end);
  // The number must reach the end of the text, so "12x" or "12 34" is refused rather than read as
  // 12. Infinity, NaN and overflowing values fail the second test.
  return *end == '\0' && std::isfinite(value);
}

// The numbers of a line separated by white space or commas, as far as they go.
std::vector<double> Numbers(const std::string& line) {
  std::vector<double> numbers;
  std::string text = line;
  for (char& c : text)
    if (c == ',') c = ' ';
  const char* p = text.c_str();
  for (;;) {
    char* end = nullptr;
    const double value = std::strtod(p, &end);
    // strtod leaves end at p when it finds no number, which ends the loop at the end of the text
    // or at the first word. "1, 2, x, 4" gives 1 and 2.
    if (end == p || !std::isfinite(value)) break;
    numbers.push_back(value);
    p = end;
  }
  return numbers;
}

class CMarkFile {
 public:
  explicit CMarkFile(const SFlagpointData& record) : m_record(record) {}

  int Run() {
    AssignMsgWnd(m_record.m_hProgressWnd);
    // A range of no scans holds no bottle.
    if (!FlagpointRules::kDuration.Accepts(m_record.m_nDuration))
      return Fail("Error, ", FlagpointRules::kDuration.Refusal());
    m_input = std::fopen(m_record.m_strInputPath.c_str(), "rb");
    if (m_input == nullptr) return Fail("Error, can't open ", m_record.m_strInputPath);
    if (!m_output.Open(m_record.m_strOutputPath, m_record.m_strInputPath, "bsr")) {
      std::fclose(m_input);
      return Fail("Error, can't open ", m_record.m_strOutputPath);
    }
    const int result = Convert();
    std::fclose(m_input);
    // The input is closed by now on either result. After a failure the output is abandoned, so
    // ranges already written are not kept as if they were complete.
    if (result == 0) {
      m_output.Abandon();
      return 0;
    }
    if (!m_output.Commit()) return Fail("Error, can't write ", m_record.m_strOutputPath);
    return 1;
  }

 private:
  int Fail(const char* message, const std::string& subject) {
    TWUtility::CDiagnostics::Log((message + subject).c_str(), TWUtility::CDiagnostics::LOG_ERRORS);
    DisplayErrorText(message, subject.c_str());
    return 0;
  }

  // The next line without its line end, however long; false at the end.
  bool ReadLine(std::string& line) {
    line.clear();
    // A line longer than this buffer arrives in several pieces, which are joined until one ends
    // with a newline. The last line of a file may lack it and still counts as read.
    char piece[1024];
    bool any = false;
    while (std::fgets(piece, sizeof piece, m_input) != nullptr) {
      any = true;
      line += piece;
      if (!line.empty() && line.back() == '\n') break;
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return any;
  }

  int Convert() {
    const std::string& path = m_record.m_strInputPath;
    std::string line;
    if (!ReadLine(line)) return Fail("file name line missing in", path);
    const long afterName = std::ftell(m_input);
    if (!ReadLine(line)) return Fail("second line missing in", path);
    // With headings the marks begin here, after the second line. Without them the second line
    // already belongs to the first mark, so start is set back to afterName below.
    long start = std::ftell(m_input);
    if (line.compare(0, 4, "mark") != 0) {
      // The heading line: the scan is the column headed "Scan".
      m_bHeadings = true;
      m_bSeparated = line.find(',') != std::string::npos;
      const std::vector<std::string> headings = Fields(line, m_bSeparated);
      m_nScanField = -1;
      for (std::size_t i = 0; i < headings.size() && m_nScanField < 0; ++i)
        if (Trimmed(headings[i]).compare(0, 4, "Scan") == 0) m_nScanField = static_cast<int>(i);
      if (m_nScanField < 0) return Fail("could not find Scan in", path);
    } else {
      // No headings: the scan is the last number of the first values line.
      if (!ReadLine(line)) return Fail("no data in", path);
      const std::vector<double> numbers = Numbers(line);
      if (numbers.empty()) return Fail("could not find Scan in", path);
      // The position comes from the first values line alone and is used for all of them. If that
      // line holds 5 numbers, the scan is at index 4 in every later line, even a longer one.
      m_nScanField = static_cast<int>(numbers.size()) - 1;
      start = afterName;
    }
    if (std::fseek(m_input, start, SEEK_SET) != 0) return Fail("Error, can't read ", path);
    std::string mark, values;
    // Each mark takes two lines, and only the second is used. A last line without a partner ends
    // the loop without an error.
    while (ReadLine(mark) && ReadLine(values)) {
      double scan = 0.0;
      if (!ScanOf(values, scan) || !(std::fabs(scan) < 1e15)) return Fail("Error, malformed mark in ", path);
      const long s = static_cast<long>(std::trunc(scan));
      // Scan 100 with offset -5 and duration 10 gives "95, 105". The offset moves both ends, and
      // the duration is added to the second.
      const std::string range =
          tw::os::CrtFormat("%ld, %ld\r\n", s + m_record.m_nOffset, s + m_record.m_nOffset + m_record.m_nDuration);
      if (std::fwrite(range.data(), 1, range.size(), m_output.Get()) != range.size())
        return Fail("Error, can't write ", m_record.m_strOutputPath);
    }
    // ReadLine returns false both at the end of the file and on a read error. Without this test a
    // file that broke off would pass as complete.
    if (std::ferror(m_input)) return Fail("Error, can't read ", path);
    return 1;
  }

  // The scan of a values line; false when the line holds no number there,
  // which would otherwise give another mark's scan.
  bool ScanOf(const std::string& values, double& scan) const {
    const std::size_t field = static_cast<std::size_t>(m_nScanField);
    if (m_bHeadings) {
      const std::vector<std::string> fields = Fields(values, m_bSeparated);
      // A values line can be shorter than the heading line, so the field is checked before it is
      // indexed.
      if (field >= fields.size()) return false;
      return Number(fields[field], scan);
    }
    const std::vector<double> numbers = Numbers(values);
    if (field >= numbers.size()) return false;
    scan = numbers[field];
    return true;
  }

  const SFlagpointData& m_record;
  FILE* m_input = nullptr;
  COutputFile m_output;
  bool m_bHeadings = false;
  bool m_bSeparated = false;
  int m_nScanField = -1;
};

}  // namespace

// A null record gives 0, the same result as a failure, but without a message.
int DoFlagpoint(SFlagpointData* record) {
  if (record == nullptr) return 0;
  CMarkFile file(*record);
  return file.Run();
}
