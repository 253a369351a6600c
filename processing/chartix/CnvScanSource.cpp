/*
 * Hands out the scans of a converted data file one at a time, from binary records or from text
 * lines. Open positions the file at its data and must succeed before Skip or Read can return true;
 * both advance the same position, so they can be mixed. Text passes through a buffer that Refill
 * tops up and NextLine cuts into lines, while binary records come straight from the stdio stream.
 * A false return from Read means the end of the data or a fault, and for text m_bBadLine tells
 * them apart, with m_nLineStart giving the file offset of the line.
 */
#include "processing/chartix/CnvScanSource.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/calc/CnvLines.h"

namespace {

constexpr std::size_t kChunk = std::size_t{4} << 20;
// No record of the suite comes near this; a longer "line" is no record.
constexpr std::size_t kLongestLine = std::size_t{16} << 20;
constexpr int kModuloWordID = 42;
// A modulo word's cell " %3d%3d %3d" is read from its last number on.
constexpr std::size_t kModuloWordOffset = 8;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

// std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over first.
// Only blanks may follow the number: "12.5 " passes, "12.5x" fails although *value is already
// written by then.
bool ParseCnvCell(const char* begin, const char* end, double* value) {
  while (begin < end && IsBlank(*begin)) ++begin;
  if (begin < end && *begin == '+') ++begin;
  if (begin == end) return false;
  const auto [stop, error] = std::from_chars(begin, end, *value);
  if (error != std::errc()) return false;
  for (const char* p = stop; p < end; ++p)
    if (!IsBlank(*p)) return false;
  return true;
}

CCnvScanSource::~CCnvScanSource() { Close(); }

bool CCnvScanSource::Open(const std::string& path, int64_t dataOffset, int fileType,
                          const std::vector<VARIABLE>& columns) {
  Close();
  m_file = std::fopen(path.c_str(), "rb");
  if (m_file == nullptr) return false;
  if (fseeko(m_file, static_cast<off_t>(dataOffset), SEEK_SET) != 0) {
    Close();
    return false;
  }
  m_fileType = fileType;
  m_columns = columns;
  m_record.assign(columns.size(), 0.0);
  // Binary reads go through the FILE, so stdio gets the large buffer; text bypasses this and fills
  // m_buffer itself.
  if (m_fileType == CalcCTD::kFormatBinary) {
    std::setvbuf(m_file, nullptr, _IOFBF, 1 << 20);
  } else {
    m_buffer.resize(kChunk);
  }
  m_start = m_end = 0;
  m_eof = false;
  m_nBufferOffset = m_nLineStart = dataOffset;
  m_bBadLine = false;
  return true;
}

void CCnvScanSource::Close() {
  if (m_file != nullptr) std::fclose(m_file);
  m_file = nullptr;
  m_buffer.clear();
  m_buffer.shrink_to_fit();
}

// Moves the unread tail to the front, then reads behind it, so a line cut by the buffer's end
// becomes whole. Pointers from an earlier NextLine are invalid afterwards. False with m_eof clear
// means that the buffer is full at its largest size, after growing from 4 to 8 to 16 MiB.
bool CCnvScanSource::Refill() {
  if (m_eof) return false;
  if (m_start > 0) {
    std::memmove(m_buffer.data(), m_buffer.data() + m_start, m_end - m_start);
    // Keeps the file offset of m_buffer[0] in step with the move; NextLine derives line offsets
    // from it.
    m_nBufferOffset += static_cast<int64_t>(m_start);
    m_end -= m_start;
    m_start = 0;
  }
  if (m_end == m_buffer.size()) {
    if (m_buffer.size() >= kLongestLine) return false;
    m_buffer.resize(m_buffer.size() * 2);
  }
  const std::size_t got = std::fread(m_buffer.data() + m_end, 1, m_buffer.size() - m_end, m_file);
  if (got == 0) m_eof = true;
  m_end += got;
  return got > 0;
}

bool CCnvScanSource::NextLine(const char** begin, const char** end) {
  for (;;) {
    // Fetched anew on each turn, because Refill may have reallocated the buffer.
    const char* data = m_buffer.data();
    const void* lf = std::memchr(data + m_start, '\n', m_end - m_start);
    const char* lineBegin = data + m_start;
    const char* lineEnd;
    if (lf != nullptr) {
      lineEnd = static_cast<const char*>(lf);
      m_start = static_cast<std::size_t>(lineEnd - data) + 1;
    } else if (Refill()) {
      continue;
    } else if (m_eof && m_start < m_end) {
      // The last line of a file that does not end with a line feed.
      lineEnd = data + m_end;
      // Leaves nothing unread, so the next call returns false without a fault.
      m_start = m_end;
    } else {
      // A line longer than any record ends the data as a fault.
      if (!m_eof && m_start < m_end) {
        m_nLineStart = m_nBufferOffset + static_cast<int64_t>(m_start);
        m_bBadLine = true;
      }
      return false;
    }
    while (lineEnd > lineBegin && lineEnd[-1] == '\r') --lineEnd;
    const char* p = lineBegin;
    while (p < lineEnd && IsBlank(*p)) ++p;
    if (p == lineEnd) continue;  // blank lines hold no scan
    m_nLineStart = m_nBufferOffset + static_cast<int64_t>(lineBegin - data);
    *begin = lineBegin;
    *end = lineEnd;
    return true;
  }
}

// Text lines are not parsed here, so a malformed one is skipped without setting m_bBadLine.
bool CCnvScanSource::Skip() {
  if (m_file == nullptr) return false;
  if (m_fileType == CalcCTD::kFormatBinary) {
    // A binary record takes 4 bytes per column; 1100 columns make 4400 bytes, read as 4096 and
    // then 304.
    const long size = static_cast<long>(m_columns.size() * 4);
    char record[4096];
    for (long left = size; left > 0;) {
      const std::size_t n = static_cast<std::size_t>(std::min<long>(left, sizeof record));
      if (std::fread(record, 1, n, m_file) != n) return false;
      left -= static_cast<long>(n);
    }
    return true;
  }
  const char* begin;
  const char* end;
  return NextLine(&begin, &end);
}

bool CCnvScanSource::Read(double* row, const std::vector<int>& wanted) {
  if (m_file == nullptr || m_columns.empty()) return false;
  const int n = static_cast<int>(m_columns.size());
  if (m_fileType == CalcCTD::kFormatBinary) {
    if (!GetValues(row, m_columns.data(), n, CalcCTD::kFormatBinary, m_file)) return false;
    return true;
  }
  const char* begin;
  const char* end;
  if (!NextLine(&begin, &end)) return false;
  const std::size_t width = CalcCTD::kCnvFieldWidth;
  // An exact length match selects fixed-width cells, which may touch without a blank between them.
  // Only wanted cells are parsed, so bad text in another column goes unnoticed.
  if (static_cast<std::size_t>(end - begin) == width * m_columns.size()) {
    for (int i : wanted) {
      const char* cell = begin + width * static_cast<std::size_t>(i);
      const std::size_t offset = m_columns[static_cast<std::size_t>(i)].calcID == kModuloWordID ? kModuloWordOffset : 0;
      if (!ParseCnvCell(cell + offset, cell + width, &row[i])) return m_bBadLine = true, false;
    }
    return true;
  }
  // Another writer's widths: numbers apart by blanks; a modulo word stands
  // as its three bytes, of which the last is the one a cell is read for.
  const char* p = begin;
  // Every column is parsed into m_record first, so row stays untouched if the line fails. A line
  // with too few numbers yields an empty token, which ParseCnvCell rejects.
  for (int i = 0; i < n; ++i) {
    const int tokens = m_columns[static_cast<std::size_t>(i)].calcID == kModuloWordID ? 3 : 1;
    for (int t = 0; t < tokens; ++t) {
      while (p < end && IsBlank(*p)) ++p;
      const char* token = p;
      while (p < end && !IsBlank(*p)) ++p;
      if (!ParseCnvCell(token, p, &m_record[static_cast<std::size_t>(i)])) return m_bBadLine = true, false;
    }
  }
  // A number more than the columns is no record of them either.
  while (p < end && IsBlank(*p)) ++p;
  if (p != end) return m_bBadLine = true, false;
  for (int i : wanted) row[i] = m_record[static_cast<std::size_t>(i)];
  return true;
}
