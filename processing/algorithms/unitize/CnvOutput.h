#pragma once
// One output of data conversion: a converted data file (.cnv) or a bottle
// scan file (.ros). Its header carries the raw file's header lines, the
// description of the columns and the run, and blank placeholders that are
// patched with the number of rows and each column's span once the data are
// written. Every line ends in CR LF.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/calc/CalcTypes.h"
#include "processing/algorithms/frame/OutputFile.h"

namespace UN2009 {

// What the writer's tables hold: chosen variables, and columns with the flag
// and the two columns a bottle scan file adds.
inline constexpr int kMaxOutputVariables = 30;
inline constexpr int kMaxOutputColumns = kMaxOutputVariables + 3;
inline constexpr const char* kUnitizeVersion = "7.23.1";
// The longest ASCII row: 40 characters a column (with CR LF).
inline constexpr std::size_t kMaxRowLength = 40 * (kMaxOutputColumns + 1);

struct SCnvColumn {
  int calcID = 0;
  int unitID = 0;
  int ordinal = 0;
  std::string shortName;
  std::string longName;
  double minimum = 3.4028234663852886e38;
  double maximum = -3.4028234663852886e38;

  void Update(double value) {
    if (value > maximum) maximum = value;
    if (value < minimum) minimum = value;
  }
};

// The lines of the description block that are not the columns'.
struct SCnvDescription {
  double interval = 0.0;         // seconds
  std::string startTime;         // "Mar 05 2026 14:07:09"
  std::string startTimeSource;   // "Instrument's time stamp, header"
  std::vector<std::string> sensorLines;  // the sensor document, its first line left out
  std::vector<std::string> noteLines;
  std::string conversionDate;    // local date and time of the conversion
  int variables = 0;             // chosen variables, the flag not counted
  std::string inputPath;
  std::string configurationPath;
  int scansSkipped = 0;
  int oxygenHysteresis = -1;     // -1: no line, 0 "no", 1 "yes"
  int oxygenTau = -1;
  int binary = 0;
  // Bottle scan file only.
  std::string rangeSource;
  int scansPerBottle = 0;
};

class CCnvOutput {
 public:
  explicit CCnvOutput(bool bottleFile) : m_bRos(bottleFile) {}
  ~CCnvOutput();
  CCnvOutput(const CCnvOutput&) = delete;
  CCnvOutput& operator=(const CCnvOutput&) = delete;

  bool IsRos() const { return m_bRos; }
  // Creates the file (in a temporary file beside it when it is the input
  // itself); false with the system's last error set.
  bool Open(const std::string& path, const std::string& inputPath);
  bool IsOpen() const { return m_file.IsOpen(); }
  const std::string& Path() const { return m_file.Path(); }
  bool IsInPlace() const { return m_file.IsInPlace(); }

  void AddColumn(const SCnvColumn& column) { m_columns.push_back(column); }
  int ColumnCount() const { return static_cast<int>(m_columns.size()); }
  SCnvColumn& Column(int i) { return m_columns[static_cast<std::size_t>(i)]; }

  // A header line, CR LF added.
  bool WriteLine(const std::string& text);
  // The description block through "*END*"; 0 after its failure was logged.
  int WriteDescription(const SCnvDescription& description);

  // A data row: ASCII text (CR LF added), or one binary scan of the columns.
  bool WriteRow(const char* text, std::size_t length);
  // An ASCII data row that already ends in CR LF: one write instead of two.
  bool WriteLine(const char* line, std::size_t length);
  // Room for an ASCII row of at most `length` characters (kMaxRowLength at
  // most), to be composed in place and taken by CommitRow with the length
  // it came to; nullptr when rows gathered before could not be written.
  // In line: every row asks, and the block nearly always has the room.
  char* RowSpace(std::size_t length) {
    if (length <= kMaxRowLength && m_nRowsUsed + length < m_rows.size()) return m_rows.data() + m_nRowsUsed;
    return RowSpaceAfterFlush(length);
  }
  void CommitRow(std::size_t length) {
    m_nRowsUsed += length;
    ++m_nRows;
  }
  bool WriteBinaryRow(const double* values, const VARIABLE* variables, int count);
  long Rows() const { return m_nRows; }

  // Patches the row count and (.cnv) the spans, and closes the file; a
  // bottle scan file without rows is deleted with a warning. 0 after a
  // failure was logged.
  int Finish();
  // Closes the file as it is (a failed run leaves its placeholders); an
  // output that would replace its input is dropped, so the input stays.
  void Abandon() {
    FlushRows();  // best effort: the file is left as far as it got
    m_file.Abandon();
  }

 private:
  // Writes the rows gathered so far; every other write goes after them.
  bool FlushRows();
  // RowSpace when the block is full, empty or the length too long.
  char* RowSpaceAfterFlush(std::size_t length);
  bool Placeholder(fpos_t* position);
  bool Patch(const fpos_t& position, const std::string& text);

  bool m_bRos;
  COutputFile m_file;
  std::vector<SCnvColumn> m_columns;
  fpos_t m_nvaluesPos{};
  std::vector<fpos_t> m_spanPos;
  long m_nRows = 0;
  std::vector<char> m_buffer;
  // ASCII rows are gathered here and written a megabyte at a time, which
  // spares a copy and a library call per row.
  std::vector<char> m_rows;
  std::size_t m_nRowsUsed = 0;
};

}  // namespace UN2009
