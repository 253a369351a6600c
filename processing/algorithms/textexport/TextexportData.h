#pragma once
// The record the text export module fills for a run and hands, file by
// file, to DoTextexport, the library's one entry.
#include <string>
#include <vector>

#include "platform/calc/Calc.h"
#include "platform/config/Range.h"
#include "platform/utility/EditHelpers.h"
#include "processing/algorithms/frame/StepdeckData.h"

struct STextexportData : public SStepdeckData {
  int m_bWriteHeaderFile = 1;
  int m_bWriteDataFile = 1;
  int m_bExcludeBadScans = 0;  // leaves out of the data file the scans flagged bad
  int m_nLinesPerPage = 60;
  CRange<int> m_LabelColumns{0, 0, 2};     // 0 labels at the top of the file, 1 of each page, 2 none
  CRange<int> m_ColumnSeparator{0, 0, 3};  // 0 space, 1 tab, 2 semicolon, 3 colon
  // Time conversion formats (0 none, 1 hh:mm:ss, 2 hh:mm:ss.ss, 3 mmm dd yyyy
  // hh:mm:ss, 4 dd mmm yyyy hh:mm:ss, 5 mm/dd/yyyy hh:mm:ss); the system
  // time's without its UTC bit.
  int m_nJulianDaysFormat = 0;
  int m_nElapsedTimeFormat = 0;
  int m_nSystemTimeFormat = 0;
  int m_nNmeaTimeFormat = 0;
  int m_nInstrumentTimeFormat = 0;
  int m_bAddFirstColumn = 0;
  int m_bSystemTimeToLocal = 0;  // 1 the system time in local time, 0 in UTC
  std::string m_strFirstColumnName;
  std::string m_strFirstColumnValue;
  int m_bReplaceBadFlag = 0;
  double m_dNewBadFlag = -99.0;
  // The input's columns in order (owned), and one switch per entry: non-zero writes that column.
  CCalcArray m_CalcArray;
  std::vector<int> m_SelectArray;
  // Set by the module for each file; empty: the output path with ".HDR" or ".ASC".
  std::string m_strHeaderFilePath;
  std::string m_strDataFilePath;
};

// The rules of the settings, which the Data Setup page, the setup file's
// reader and this library keep alike.
namespace TextexportRules {
inline constexpr TWUtility::SValueRule kLinesPerPage{"Lines per page", 1, 0.0};
}  // namespace TextexportRules

// Writes the record's input as a header file (.hdr) and a data file (.asc)
// of text columns; 1 when done or stopped, 0 after the failure was reported.
int DoTextexport(STextexportData* record);
