#pragma once
// The record the mark scan module fills for a run and hands, file by file,
// to DoFlagpoint, the library's one entry.
#include "platform/utility/EditHelpers.h"
#include "processing/algorithms/frame/StepdeckData.h"

struct SFlagpointData : public SStepdeckData {
  int m_nOffset = 0;    // scans added to a marked scan for the first scan of its range
  int m_nDuration = 0;  // scans of the range
};

// The rules of the settings, which the Data Setup page, the setup file's
// reader and this library keep alike.
namespace FlagpointRules {
inline constexpr TWUtility::SValueRule kDuration{"Duration [scans]", 1, 0.0};
}  // namespace FlagpointRules

// Writes, from the record's input (a mark file, .mrk), the bottle scan
// range file (.bsr) of its output path; 1 when done, 0 after the failure
// was shown.
int DoFlagpoint(SFlagpointData* record);
