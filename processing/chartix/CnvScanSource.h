#pragma once
// The scans of a .cnv file after its header, record by record. ASCII
// records are lines of 11-character fields (the layout every writer of the
// suite keeps, whichever exponent form its fields have); a line of other
// widths is read as numbers apart by blanks. Only the fields asked for are
// parsed, so a plot of two columns of a wide file reads fast. Binary records
// are the calculation library's little-endian fields.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/calc/CalcTypes.h"

class CCnvScanSource {
 public:
  CCnvScanSource() = default;
  ~CCnvScanSource();
  CCnvScanSource(const CCnvScanSource&) = delete;
  CCnvScanSource& operator=(const CCnvScanSource&) = delete;

  // Opens the file at the data offset; `columns` are the file's named columns.
  bool Open(const std::string& path, int64_t dataOffset, int fileType, const std::vector<VARIABLE>& columns);
  void Close();
  // Passes over one record; false at the end of the data.
  bool Skip();
  // Reads one record: row[i] for every i of `wanted` (every column of a
  // binary record). False at the end of the data or at a record that cannot
  // be read whole.
  bool Read(double* row, const std::vector<int>& wanted);
  // Whether the data ended at a line that holds no record (a value missing
  // or too many, a word, a line too long): no end of the data, a fault.
  bool BadLine() const { return m_bBadLine; }
  // Where in the file that line began.
  int64_t BadLinePosition() const { return m_nLineStart; }

 private:
  // The next non-blank line, without its line end.
  bool NextLine(const char** begin, const char** end);
  bool Refill();

  std::FILE* m_file = nullptr;
  int m_fileType = CalcCTD::kFormatAscii;
  std::vector<VARIABLE> m_columns;
  std::vector<char> m_buffer;
  std::size_t m_start = 0;  // first unread byte of the buffer
  std::size_t m_end = 0;    // end of the bytes in the buffer
  bool m_eof = false;
  int64_t m_nBufferOffset = 0;  // the file position of m_buffer[0]
  int64_t m_nLineStart = 0;     // of the line NextLine gave last
  bool m_bBadLine = false;
  std::vector<double> m_record;  // a whole binary or blank-separated record
};

// The number of an ASCII cell (blanks around it allowed); false when the
// cell holds anything else.
bool ParseCnvCell(const char* begin, const char* end, double* value);
