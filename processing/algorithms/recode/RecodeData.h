#pragma once
// The record a caller of the translate library fills for a run and hands,
// file by file, to DoRecode, the library's one entry.
#include "processing/algorithms/frame/StepdeckData.h"

struct SRecodeData : public SStepdeckData {
  // The format of the output's scans: 0 ASCII, 1 binary, any other value
  // the other format than the input's.
  int m_nTarget = 2;
};

// Rewrites the record's input with its scans in the target format; 1 when
// done or stopped, 0 after the failure was shown.
int DoRecode(SRecodeData* record);
