#pragma once
// The record the data conversion module fills for each raw file and hands
// to DoUnitizeEx, the library's one entry.
#include <string>

#include "platform/calc/Calc.h"
#include "platform/config/Range.h"
#include "processing/algorithms/frame/StepdeckData.h"

struct SUnitizeData : public SStepdeckData {
  SUnitizeData() = default;
  ~SUnitizeData() override { m_CalcArray.Empty(); }

  int m_bProcessScansToEnd = 1;  // 0: stop after m_nScansToProcess scans
  int m_nScansToSkip = 0;        // scans passed over at the start of the data
  int m_nScansToProcess = 0;
  int m_bMergeHeaderFile = 0;    // 1: the header comes from the .hdr file of the same name
  CRange<int> m_OutputFormat{0, 0, 1};     // 0 ASCII, 1 binary .cnv
  CRange<int> m_FromCast{0, 0, 1};         // 0 up and down cast, 1 down cast only
  CRange<int> m_CreateFile{0, 0, 2};       // 0 .cnv, 1 .ros, 2 both
  CRange<int> m_ScanRangeSource{3, 0, 3};  // 0 .afm, 1 .bl, 2 .bsr, 3 bottle confirm bit
  double m_dScanRangeOffset = 0.0;         // seconds from a bottle's scan to its range
  double m_dScanRangeDuration = 0.0;       // seconds
  CCalcArray m_CalcArray;                  // the output variables in order, owned
  std::string m_strCnvPath;                // empty: no .cnv
  std::string m_strRosPath;                // empty: no .ros
  int m_nStartTimeOption = 0;              // 0 instrument, 1 NMEA, 2 system UTC, 3 upload time
  int m_bPromptForNoteAndOrStartTime = 0;
};

// Converts the record's input file; 1 on success, 0 after the failure was
// logged and shown.
int DoUnitizeEx(SUnitizeData* record);
