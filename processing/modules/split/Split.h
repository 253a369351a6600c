#pragma once
// The split module: each input .cnv file cut by the split library at its
// maximum pressure into a downcast file "d..." and an upcast file "u..."
// beside the output path; its window is the framework's sheet.
#include "processing/algorithms/split/SplitData.h"
#include "processing/framework/CnvStepdeck.h"
#include "processing/modules/split/SplitPsu.h"

class CSplit : public CCnvStepdeck<CSplitPsu, SSplitData, DoSplit> {
 public:
  using CCnvStepdeck::CCnvStepdeck;

  int Run(int autoStart, int minimized, int fromBatch) override { return DispSplitDlg(autoStart, minimized, fromBatch); }
  // The sheet with File Setup, Data Setup and Header View; the sheet's result.
  int DispSplitDlg(int autoStart, int minimized, int fromBatch);
  // The overwrite question asks about each cast's file, not the output
  // path's own, which the library never writes.
  int ProcessFile(SStepdeckData* record, int index) override;
};
