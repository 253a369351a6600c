#pragma once
// The loop edit module: scans of each input .cnv file with pressure
// reversals, too slow a descent or in the surface soak marked bad by the
// loop edit library, one file at a time on the framework's processing
// thread; its window is the framework's sheet.
#include "processing/algorithms/heavecut/HeavecutData.h"
#include "processing/framework/CnvStepdeck.h"
#include "processing/modules/heavecut/HeavecutPsu.h"

class CHeavecut : public CCnvStepdeck<CHeavecutPsu, SHeavecutData, DoHeavecut> {
 public:
  using CCnvStepdeck::CCnvStepdeck;

  int Run(int autoStart, int minimized, int fromBatch) override { return DispHeavecutDlg(autoStart, minimized, fromBatch); }
  // The sheet with File Setup, Data Setup and Header View; the sheet's result.
  int DispHeavecutDlg(int autoStart, int minimized, int fromBatch);
};
