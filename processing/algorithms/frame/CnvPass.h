#pragma once
// The standard pass of the algorithm libraries that turn one converted data
// file (.cnv) into another: the input's header is copied with the library's
// own lines added before "# file_type = ", the scan count and the spans are
// written as blank placeholders and patched at the end, the scans are read
// and written in the input's format (ASCII or binary), progress goes to the
// module's window, the stop flag is watched, and an output that is the input
// itself replaces it only when it is complete.
//
// A library is this pass plus its own step (CCnvStep): its module word,
// version and header lines, its checks, and its scan loop, which reads scans
// with ReadScan and writes them with WriteScan. Everything else (errors of
// the header, the flag column, the counts, the spans, in-place outputs,
// failed reads and writes) is the pass's.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/calc/CalcTypes.h"
#include "platform/calc/CnvLines.h"
#include "processing/algorithms/frame/CnvField.h"
#include "processing/algorithms/frame/OutputFile.h"
#include "processing/algorithms/frame/ProgressPercent.h"
#include "processing/algorithms/frame/ScanLineReader.h"
#include "processing/algorithms/frame/StepdeckData.h"

// One column of the input (and of the output, which has the same columns).
struct SCnvPassColumn {
  std::string shortName;  // the name line's first word without its colon
  VARIABLE variable{};    // from the variable table; identifier 0 when unknown
  CCnvField field;        // how the column's values are printed
  long long spanPosition = 0;
  double minimum = 1e37;  // of the good values written
  double maximum = -1e37;
};

// A column a step adds to every scan: its variable and the text of its name
// line after "# name %d = " ("gswSA: Absolute Salinity [g/kg]").
struct SCnvAddedColumn {
  VARIABLE variable{};
  std::string nameText;
};

class CCalc;

// The added column of a calculation object: its variable and the name text
// "<short name>: <full name>".
SCnvAddedColumn AddedColumnOf(const CCalc& calc);

class CCnvPass;

// What a library adds to the standard pass. Every hook that returns bool
// returns false only after it reported its failure (CCnvPass::Fail).
class CCnvStep {
 public:
  virtual ~CCnvStep() = default;
  // The word of the library's header lines ("sensorlag": "# sensorlag_date = ").
  virtual const char* ModuleWord() const = 0;
  virtual const char* Version() const = 0;
  // Shown when the local time for the date line cannot be had.
  virtual const char* SeeLogMessage() const { return "ERROR: see log for details."; }
  // Shown, with the input path, after any failure of the header pass; null for none.
  virtual const char* HeaderFailureMessage() const { return nullptr; }

  // Whether the pass writes a .cnv output at all: a library that only reads
  // the input (into files of its own) has none, and then nothing of the
  // header is written and nothing patched.
  virtual bool HasOutput() const { return true; }
  // Whether the output keeps the input's scan count and spans as they stand
  // (a step that writes every scan again, changing only their format):
  // nothing is patched then.
  virtual bool KeepsCountsAndSpans() const { return false; }

  // Before any file is opened.
  virtual void Start(CCnvPass& /*pass*/) {}
  // When the input is open, before the output is: what the step needs
  // besides the input (an instrument configuration, say).
  virtual bool BeforeOutput(CCnvPass& /*pass*/) { return true; }
  // Each header line before "# nquan = " as it is copied, without its line end.
  virtual void InheritedHeaderLine(CCnvPass& /*pass*/, const std::string& /*text*/) {}
  // The columns the step adds to each scan. They go before the flag when the
  // input's last column is the flag, else after the input's columns; the
  // column count becomes a reserved line patched at the end (WriteColumnCount).
  virtual std::vector<SCnvAddedColumn> AddedColumns(CCnvPass& /*pass*/) { return {}; }
  // The flag's name-line text when columns were added before it, from the
  // input's text after "# name %d = " (CCnvPass::NameText).
  virtual std::string FlagNameText(const std::string& inputText) const { return inputText; }
  // The output's column count line ("# nquan = ", the input's line passed
  // with its line end and count): by default the input's line, or, when the
  // step adds columns, a reserved line (CCnvPass::ReserveColumnCountLine)
  // that the pass patches with the output's count at the end.
  virtual bool WriteColumnCount(CCnvPass& pass, const std::string& line, int columns, int addedColumns);
  // When the input's name lines have been read and no columns are added:
  // the output's name lines and columns (CCnvPass::KeepInputColumn,
  // RenameInputColumn, AddOutputColumn). By default the input's, each as it
  // stands.
  virtual bool WriteNameLines(CCnvPass& pass);
  // Whether the interval line is replaced by a reserved line of 40 blanks
  // (IntervalLinePosition) that the step patches at the end.
  virtual bool ReservesIntervalLine() const { return false; }
  // The text of the input line after "# <word>_in = ": the input path.
  virtual std::string InputLineText(const CCnvPass& pass) const;
  // When the interval line has been read.
  virtual bool CheckInterval(CCnvPass& /*pass*/) { return true; }
  // The library's lines after its date and input lines.
  virtual bool WriteModuleLines(CCnvPass& /*pass*/) { return true; }
  // After the header: the library's checks and buffers. The default asks
  // for the flag column.
  virtual bool Prepare(CCnvPass& pass);
  // The output's file type line in place of the input's ("# file_type = ",
  // its line end kept): by default the input's, and the output keeps the
  // input's format.
  virtual bool WriteFileType(CCnvPass& pass, const std::string& line);
  // The scans: read, computed, written, until the data end or a stop.
  virtual bool ProcessScans(CCnvPass& pass) = 0;
  // After the scan count and the spans: the library's reserved lines.
  virtual bool PatchHeader(CCnvPass& /*pass*/) { return true; }
};

class CCnvPass {
 public:
  CCnvPass(SStepdeckData& record, CCnvStep& step);
  // The same into another output than the record's.
  CCnvPass(SStepdeckData& record, CCnvStep& step, std::string outputPath);
  ~CCnvPass();
  CCnvPass(const CCnvPass&) = delete;
  CCnvPass& operator=(const CCnvPass&) = delete;

  // The whole pass over the record's input: 1 when the file was processed
  // or the run stopped, 0 after a failure was reported.
  int Run();

  // The record and the facts of the input's header.
  const SStepdeckData& Record() const { return m_record; }
  const std::string& InputPath() const { return m_record.m_strInputPath; }
  const std::string& OutputPath() const { return m_strOutputPath; }
  int Columns() const { return static_cast<int>(m_columns.size()); }
  const SCnvPassColumn& Column(int i) const { return m_columns[static_cast<std::size_t>(i)]; }
  // The columns' variables side by side, for the calculation library's calls.
  const VARIABLE* Variables() const { return m_variables.data(); }
  // Where a step's added columns stand among the output's; -1 for none.
  int AddedColumnsAt() const { return m_nAddedAt; }
  int FlagColumn() const { return m_nFlagColumn; }  // -1 when there is none
  // The reserved interval line, when the step asked for one.
  long long IntervalLinePosition() const { return m_nIntervalPosition; }
  // The width of the reserved count, span and interval lines.
  static constexpr std::size_t kCountLineWidth = 40;
  long HeaderScanCount() const { return m_nHeaderScans; }
  bool English() const { return m_bEnglish; }
  const std::string& IntervalUnit() const { return m_strIntervalUnit; }  // colon dropped
  double Interval() const { return m_dInterval; }
  bool Binary() const { return m_bBinary; }
  // Every line of the input's header as read, "*END*" included, line ends kept.
  const std::vector<std::string>& HeaderLines() const { return m_headerLines; }
  // The input's name line of column i, its line end kept.
  const std::string& NameLine(int i) const { return m_nameLines[static_cast<std::size_t>(i)]; }

  // The output's columns: those of the input, unless the step adds columns
  // or its WriteNameLines chose others.
  int OutputColumns() const { return static_cast<int>(m_outColumns.size()); }
  const SCnvPassColumn& OutputColumn(int i) const { return m_outColumns[static_cast<std::size_t>(i)]; }
  bool OutputBinary() const { return m_bOutputBinary; }
  // From WriteNameLines: input column i as the next output column, its name
  // line as it stands; a new column with its name line (CR LF added).
  bool KeepInputColumn(int i);
  // Input column i as the next output column under another name text (after "# name %d = ").
  bool RenameInputColumn(int i, const std::string& nameText);
  // The text of input column i's name line after "# name %d = ", its line end dropped.
  std::string NameText(int i) const;
  // From WriteColumnCount: a line of blanks patched with "# nquan = %d" of the output's columns.
  bool ReserveColumnCountLine();
  bool AddOutputColumn(const VARIABLE& variable, const std::string& nameLine);
  // From WriteFileType: the format the scans are written in.
  void SetOutputBinary(bool binary) { m_bOutputBinary = binary; }
  // A header line of the input written as it stands.
  bool WriteInputLine(const std::string& line);
  bool InPlace() const { return m_output.IsInPlace(); }

  // The columns the entries of a module's variable list belong to: entry k
  // to the k-th column whose identifier `eligible` takes; the list stops at
  // the last such column, so entries beyond it have none.
  std::vector<int> EntryColumns(int entries, bool (*eligible)(int calcID)) const;

  // Reports what the run goes on despite (shown and logged).
  void Warn(const std::string& message, const std::string& subject);
  // Reports a failure (shown and logged) and returns false.
  bool Fail(const char* message, const char* subject);
  bool Fail(const std::string& message, const std::string& subject) { return Fail(message.c_str(), subject.c_str()); }
  // The standard check of the flag column.
  bool RequireFlagColumn();

  // Header lines of the library, from WriteModuleLines: a line (CR LF
  // added), and a line of `width` blanks kept for PatchHeaderLine, which
  // writes a text of at most `width` characters over its start.
  bool WriteHeaderLine(const std::string& text);
  bool ReserveHeaderLine(std::size_t width, long long* position);
  bool PatchHeaderLine(long long position, std::size_t width, const std::string& text);

  // The next scan of the input into `values` (Columns() of them); false at
  // the end of the data. A failed read or a line that does not hold the
  // columns' numbers also ends the data, and the pass then fails with its
  // message (the line's number for a bad line). Data that end before the
  // header's scan count are taken, with a warning of how many were read.
  bool ReadScan(double* values);
  // Back to the first scan of the input, or to a position of the data that
  // InputPosition gave.
  bool RewindInput();
  bool SeekInput(long long position);
  // Back to a scan read before at `position`, the `scansBefore`-th of the
  // data (counted from 0), so that a file that ends short is still told.
  bool ReturnInput(long long position, long scansBefore);
  // A read of the input failed (the pass reports it).
  bool ReadFailed() const { return m_bReadFailed; }
  // Writes a scan (OutputColumns() values) in the output's format, counts it (unless it is written
  // over one written before) and (with `spans`) takes its good values into
  // the spans. False after a failed write, which the pass reports.
  bool WriteScan(const double* values, bool spans = true);
  long ScansWritten() const { return m_nScansWritten; }
  // Every span back to "no good value".
  void ResetSpans();

  // Positions for progress, and the standard rhythm: counts a scan read,
  // sends the percentage of the input after every 500, and tells whether
  // the module asks to stop.
  long long InputPosition() const { return m_input.Tell(); }
  long long InputSize() const { return m_nInputSize; }
  long long OutputPosition() const { return m_nOutputPosition; }
  void SendPercentOf(long long position);
  void SendPercent(int percent);
  bool StopRequested() const;
  bool AfterScan();
  // The stop flag was seen set by AfterScan or StopRequested.
  bool Stopped() const { return m_bStopped; }

  // Going back over scans already written (the output is read back): the
  // next WriteScan writes over the scans from `position` (an OutputPosition
  // given earlier); ReadBack reads `count` scans from `position` into
  // `values` (count x OutputColumns()).
  bool SeekOutput(long long position);
  bool ReadBack(long long position, long count, double* values);
  // Drops every scan written (the output ends at its header again, no scan
  // counted, every span back to none), for a step that writes its scans
  // anew. False after a failed write, which the pass reports.
  bool RestartScans();
  // Where the output stands (its end, the scans written, the spans), and
  // back there: the scans written since are dropped, for a step that
  // writes them anew. False after a failed write, which the pass reports.
  struct SOutputMark {
    long long position = 0;
    long scans = 0;
    std::vector<std::pair<double, double>> spans;  // minimum and maximum by column
  };
  SOutputMark MarkOutput() const;
  bool ReturnToMark(const SOutputMark& mark);

 private:
  bool OpenInput();
  bool OpenOutput();
  bool HeaderPass();
  bool WriteModuleLines();
  bool FinishOutput();
  bool PatchCounts();
  bool WriteRaw(const char* bytes, std::size_t length);
  bool FlushRows();
  // One input line (its line end kept) into m_line, whatever its length.
  bool ReadLine();
  bool CopyLine();
  void Abandon();
  // At the end of the data: warns once when fewer scans than the header's count were read.
  void CheckScanCount();

  SStepdeckData& m_record;
  CCnvStep& m_step;
  std::string m_strOutputPath;
  CScanLineReader m_input;
  long long m_nInputSize = 0;
  bool m_bReadFailed = false;
  COutputFile m_output;
  long long m_nOutputPosition = 0;
  long long m_nOutputEnd = 0;  // the furthest the output has been written
  long long m_nOutputDataStart = 0;  // where the output's scans begin
  bool m_bWriteFailed = false;
  int m_nReadBack = -1;  // descriptor of the output opened for reading back

  std::string m_line;
  std::vector<char> m_scanLine;  // the buffer ASCII scans are read into
  CScanParser m_parser;
  std::vector<SCnvPassColumn> m_columns;
  std::vector<VARIABLE> m_variables;
  std::vector<std::string> m_headerLines;
  std::vector<std::string> m_nameLines;
  std::vector<SCnvPassColumn> m_outColumns;
  std::vector<VARIABLE> m_outVariables;
  int m_nAddedAt = -1;                 // -1: no columns added
  long long m_nColumnCountPosition = -1;  // the reserved count line, when there is one
  long long m_nIntervalPosition = -1;
  bool m_bOutputBinary = false;
  int m_nFlagColumn = -1;
  long m_nHeaderScans = 0;
  long long m_nScanCountPosition = 0;
  bool m_bEnglish = false;
  std::string m_strIntervalUnit;
  double m_dInterval = 0.0;
  bool m_bBinary = false;
  long long m_nDataStart = 0;

  std::vector<char> m_rows;  // scans gathered to be written a block at a time
  std::size_t m_nRowsUsed = 0;
  std::size_t m_nRowLength = 0;  // the longest a scan can be
  long m_nScansWritten = 0;
  long m_nScansRead = 0;
  // The scans ReadScan gave since the first (unknown after a seek), and
  // where the last scan line began, for the line number of a bad one.
  long m_nDataScans = 0;
  bool m_bDataScansKnown = true;
  bool m_bCountWarned = false;
  long long m_nScanLinePosition = 0;
  bool m_bBadScan = false;
  CProgressPercent m_percent;
  bool m_bStopped = false;
  bool m_bReported = false;  // a failure was shown
};

// The standard pass of a library's step over the record's file.
int RunCnvPass(SStepdeckData& record, CCnvStep& step);
// The same into another output than the record's.
int RunCnvPass(SStepdeckData& record, CCnvStep& step, const std::string& outputPath);

// The text of a column's span line, "# span %d =%s,%s" with its smallest
// and largest good value as the .cnv prints them (0 and 0 without a good
// value); empty when the values cannot be printed.
std::string SpanLineText(int index, const SCnvPassColumn& column);

// Whether the extra-parameter text (the module's /X) holds the keyword.
bool HasExtraParameter(const SStepdeckData& record, const char* keyword);

// The position of a raw file's header line that starts with `key` ("* NMEA
// Latitude =", "* NMEA Longitude =", case ignored), read after the blank
// that follows it; false for another line or a position that does not read.
bool HeaderPosition(const std::string& text, const char* key, double* value);

// The columns that the filters and the wild edit may change: all but the
// variables of time, scan count, flag and other counts. The list of those
// left alone ends with -1, as the modules' header readers take it.
inline constexpr int kUnfilterableVariables[] = {8, 9, 11, 20, 41, 42, 69, 72, 73, 84, 85, -1};
bool IsFilterableVariable(int calcID);
