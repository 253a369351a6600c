#pragma once
// The window filter module: chosen columns of each input .cnv file
// smoothed by the window filter library, one file at a time on the
// framework's processing thread; its window is the framework's sheet.
#include "processing/algorithms/kernelsmooth/KernelsmoothData.h"
#include "processing/framework/CnvStepdeck.h"
#include "processing/modules/kernelsmooth/KernelsmoothPsu.h"

class CKernelsmooth : public CCnvStepdeck<CKernelsmoothPsu, SKernelsmoothData, DoKernelsmooth> {
 public:
  using CCnvStepdeck::CCnvStepdeck;

  int Run(int autoStart, int minimized, int fromBatch) override { return DispKernelsmoothDlg(autoStart, minimized, fromBatch); }
  // The sheet with File Setup, Data Setup and Header View; the sheet's result.
  int DispKernelsmoothDlg(int autoStart, int minimized, int fromBatch);
};
