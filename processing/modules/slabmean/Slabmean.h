#pragma once
// The bin average module: each input .cnv file averaged into bins by the
// bin average library, one file at a time on the framework's processing
// thread; its window is the framework's sheet.
#include "processing/algorithms/slabmean/SlabmeanData.h"
#include "processing/framework/CnvStepdeck.h"
#include "processing/modules/slabmean/SlabmeanPsu.h"

class CSlabmean : public CCnvStepdeck<CSlabmeanPsu, SSlabmeanData, DoSlabmean> {
 public:
  using CCnvStepdeck::CCnvStepdeck;

  int Run(int autoStart, int minimized, int fromBatch) override { return DispSlabmeanDlg(autoStart, minimized, fromBatch); }
  // The sheet with File Setup, Data Setup and Header View; the sheet's result.
  int DispSlabmeanDlg(int autoStart, int minimized, int fromBatch);
};
