#pragma once
// The mark scan module: each mark file (.mrk) turned by the mark scan
// library into a bottle scan range file (.bsr); its window is the
// framework's sheet without a Header View.
#include "processing/algorithms/flagpoint/FlagpointData.h"
#include "processing/framework/CnvStepdeck.h"
#include "processing/modules/flagpoint/FlagpointPsu.h"

class CFlagpoint : public CCnvStepdeck<CFlagpointPsu, SFlagpointData, DoFlagpoint> {
 public:
  using CCnvStepdeck::CCnvStepdeck;

  int Run(int autoStart, int minimized, int fromBatch) override { return DispFlagpointDlg(autoStart, minimized, fromBatch); }
  int DispFlagpointDlg(int autoStart, int minimized, int fromBatch);
  // Mark files (.mrk) only.
  int ValidateInputFile(const char* path) override { return ValidateInputExtension(path, "mrk"); }
  // The output is the .bsr file.
  int ProcessFile(SStepdeckData* record, int index) override;
};
