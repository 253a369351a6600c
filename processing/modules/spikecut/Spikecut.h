#pragma once
// The wild edit module: each input .cnv file's chosen columns cleaned of
// wild points by the wild edit library, one file at a time on the
// framework's processing thread; its window is the framework's sheet.
#include "processing/algorithms/spikecut/SpikecutData.h"
#include "processing/framework/CnvStepdeck.h"
#include "processing/modules/spikecut/SpikecutPsu.h"

class CSpikecut : public CCnvStepdeck<CSpikecutPsu, SSpikecutData, DoSpikecut> {
 public:
  using CCnvStepdeck::CCnvStepdeck;

  int Run(int autoStart, int minimized, int fromBatch) override { return DispSpikecutDlg(autoStart, minimized, fromBatch); }
  // The sheet with File Setup, Data Setup and Header View; the sheet's result.
  int DispSpikecutDlg(int autoStart, int minimized, int fromBatch);
};
