#pragma once
// The bottle summary module: each bottle scan file (.ros) summarized per
// bottle into a .btl file by the bottle summary library, one file at a time
// on the framework's processing thread. It takes an instrument
// configuration, which decides the oxygen variables.
#include "processing/algorithms/bottletab/BottletabData.h"
#include "processing/framework/CnvStepdeck.h"
#include "processing/modules/bottletab/BottletabPsu.h"

class CBottletab : public CCnvStepdeck<CBottletabPsu, SBottletabData, DoBottletab> {
 public:
  using CCnvStepdeck::CCnvStepdeck;

  int Run(int autoStart, int minimized, int fromBatch) override { return DispBottletabDlg(autoStart, minimized, fromBatch); }
  // Input files are bottle scan files.
  int ValidateInputFile(const char* path) override;
  int ProcessFile(SStepdeckData* record, int index) override;
  // The sheet titled "Bottle Summary" with File Setup, Data Setup and Header View; the sheet's result.
  int DispBottletabDlg(int autoStart, int minimized, int fromBatch);
};
