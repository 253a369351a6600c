#pragma once
// The reader of one converted data file (.cnv) for plotting: the header once,
// when the input files are chosen, then at each run the scans of the columns
// the plot uses, into memory. Its columns are the plot variables: the file's
// own, a scan count and elapsed times added when the file lacks them, and
// salinity and sigma-theta derived for each temperature and conductivity
// sensor pair.
//
// ReadHeader runs on the user-interface thread, ReadScans on the processing
// thread (which sends its progress to the File Setup page); the plot reads
// the buffers only after the thread has ended, so the reader needs no lock.
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/calc/Calc.h"
#include "platform/os/Messages.h"

// Messages the reader sends to its progress target.
inline constexpr UINT WM_CHARTIX_PROGRESS_RANGE = 1025;     // wParam 0, lParam 100
inline constexpr UINT WM_CHARTIX_PROGRESS_POSITION = 1026;  // wParam the percent
inline constexpr UINT WM_CHARTIX_RANGE_CHANGED = 1040;      // wParam the column

// How a column's values are kept.
inline constexpr int kStorageDoubles = 0;
inline constexpr int kStorageFloats = 1;

class CCnvFileManager {
 public:
  CCnvFileManager();
  ~CCnvFileManager();
  CCnvFileManager(const CCnvFileManager&) = delete;
  CCnvFileManager& operator=(const CCnvFileManager&) = delete;

  // 1 when the file opens (the path is kept and the reader emptied); else 0,
  // after "<path> could not be opened." when showError is set.
  int Open(const std::string& path, int showError);
  // Parses the header and builds the columns; 1 on success, 0 after showing
  // the header error (the reader is then empty).
  int ReadHeader();
  void SetProgressTarget(HWND target, const int* stopFlag);
  // constant 1, constant 0, scans to process (0 = to the end), scans to skip
  // at start, scans to skip between points, plot bad scans.
  void SetReadOptions(int one, int zero, int scansToProcess, int skipAtStart, int skipBetweenPoints,
                      int plotBadScans);
  // Reads the scans into the columns that have a buffer; 1 also when stopped
  // or cut short by the end of the file, 0 after showing an options error or
  // "Error, no scan in line N of <file>." for a line that holds no record.
  int ReadScans();
  // Frees every buffer and empties the columns (when there are any, or force).
  void Reset(int force = 0);
  // Shows the message with the file's name and "." under the caption.
  void ShowError(const std::string& message, const char* caption) const;

  // Columns (index from 0).
  int GetNamedColumnCount() const { return m_nNamedColumns; }
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  // The column's calculation object; an index outside raises CInvalidArgException.
  CCalc* GetCalc(int index) const;
  int IsDerived(int index) const;
  int GetDuplicateOrdinal(int index) const;
  // "Derived " for a derived column, the variable's full name, and ", 1st",
  // ", 2nd", ", 3rd", ", 4th"... for a variable the file holds more than once.
  std::string GetVariableName(int index) const;
  int FindColumn(int calcID, int unitID, int ordinal, int duplicateOrdinal, int derived) const;
  // Among the first `limit` columns (all when 0); ordinal -1 takes any.
  int FindVariable(int calcID, int ordinal, int limit) const;
  int FindPressure(int limit) const;
  int FindTemperature(int pair, int limit) const;
  int FindConductivity(int pair, int limit) const;
  // The data range when only part of the file was read, else the header span.
  double GetMinimum(int index) const;
  double GetMaximum(int index) const;
  // The header span (a derived column's as GetMinimum and GetMaximum).
  double GetSpanMinimum(int index) const;
  double GetSpanMaximum(int index) const;
  // A buffer of the file's scan count, zeroed, of floats or doubles.
  void AllocateColumn(int index, int floats);
  void FreeColumn(int index);
  void FreeAllColumns();
  int HasData(int index) const;
  int GetStorageKind(int index) const;
  const float* GetFloatData(int index) const;
  const double* GetDoubleData(int index) const;
  int GetScansRead() const { return m_nScansRead; }
  float GetBadFlag() const { return m_fBadFlag; }
  const struct tm& GetStartTime() const { return m_startTime; }

  const std::string& GetPath() const { return m_strPath; }
  int GetFileType() const { return m_nFileType; }
  int GetScanCount() const { return m_nValues; }
  double GetInterval() const { return m_dInterval; }
  int RangesFromData() const { return m_bRangesFromData; }
  void SetFileIndex(int index) { m_nFileIndex = index; }
  int GetFileIndex() const { return m_nFileIndex; }

  // Identifiers of the values kept as doubles (system times and scan times).
  static bool KeptAsDoubles(int calcID);

 private:
  struct Column;
  struct SensorPair;
  class ScanSource;

  bool ParseHeaderLine(const std::string& line, std::string& error);
  bool ParseName(const std::string& line);
  bool ParseSpan(const std::string& line, std::string& error);
  bool ParseInterval(const std::string& line, std::string& error);
  bool ParseStartTime(const std::string& line, std::string& error);
  void AppendColumn(CCalc* calc, double spanMinimum, double spanMaximum);
  void AddDerivedColumns();
  void SetDuplicateOrdinals();
  void BoundRecordCapacity();
  Column& At(int index) const;

  void ComputeDerived(int position, const double* row);
  void FillAddedColumns(int kept, int skipAtStart, int skipBetweenPoints);
  void BlankFlaggedScans(int flagColumn);
  void SetDerivedRanges();
  void Progress(UINT message, WPARAM wParam, LPARAM lParam = 0) const;

  std::string m_strPath;
  int64_t m_nDataOffset = 0;
  std::vector<std::unique_ptr<Column>> m_columns;
  int m_nFileType = -99;
  int m_nValues = 0;
  int m_nNamedColumns = 0;
  float m_fBadFlag = -9.99e-29f;
  double m_dInterval = 0.0;
  int m_bScanCountPresent = 0;
  int m_bTimePresent = 0;
  // Header entries seen so far, for the order every entry needs.
  static constexpr int kUnitsUnseen = -99;
  int m_unitsCode = kUnitsUnseen;  // 1 english, 0 metric, -2 other
  int m_nSpans = 0;
  bool m_bIntervalSeen = false;
  bool m_bStartTimeSeen = false;
  bool m_bBadFlagSeen = false;
  // Records the data part of the file can hold at most: no header count
  // sizes a buffer beyond what the file can fill.
  int m_nRecordCapacity = 0;
  struct tm m_startTime = {};
  HWND m_progressTarget = nullptr;
  const int* m_pStopFlag = nullptr;
  int m_nScansRead = 0;
  int m_bRangesFromData = 0;
  int m_readOptions[6] = {1, 0, 0, 0, 0, 0};
  std::vector<SensorPair> m_pairs;
  int m_nPressureColumn = -1;
  int m_nPressureUnit = -1;
  double m_dPressure = 0.0;
  int m_nFileIndex = 0;
  // The columns the reader added itself, so that it fills them.
  int m_nAddedScanColumn = -1;
  int m_nFirstTimeColumn = -1;
};
