#pragma once
// The TEOS-10 derive module: TEOS-10 variables computed from each input
// .cnv file by the Gibbs SeaWater routines of its library, one file at a
// time on the framework's processing thread; its window is the framework's sheet.
#include "processing/algorithms/saltprops/SaltpropsData.h"
#include "processing/framework/CnvStepdeck.h"
#include "processing/modules/saltprops/SaltpropsPsu.h"

class CSaltprops : public CCnvStepdeck<CSaltpropsPsu, SSaltpropsData, DoSaltprops> {
 public:
  using CCnvStepdeck::CCnvStepdeck;

  int Run(int autoStart, int minimized, int fromBatch) override { return DispSaltpropsDlg(autoStart, minimized, fromBatch); }
  // The sheet with File Setup, Data Setup and Header View; the sheet's result.
  int DispSaltpropsDlg(int autoStart, int minimized, int fromBatch);
};
