#pragma once
// The record the split module fills for a run and hands, file by file, to
// DoSplit, the library's one entry.
#include <string>

#include "processing/algorithms/frame/StepdeckData.h"

struct SSplitData : public SStepdeckData {
  int m_nOutputFiles = 0;      // 0 the downcast and the upcast file, 1 the downcast file only
  int m_bExcludeBadScans = 1;  // scans flagged bad take no part in the search for the maximum pressure
};

// Cuts the record's input at its scan of maximum pressure into the downcast
// file and (unless only that is asked for) the upcast file; 1 when every
// file was written or the run stopped, 0 after a failure was shown.
int DoSplit(SSplitData* record);

// Where a cast goes: "d" (downcast) or "u" (upcast) before the file name of
// the output path, in its folder. The module checks these names against
// its overwrite rule.
std::string SplitOutputPath(const std::string& outputPath, char cast);
