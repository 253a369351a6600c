#pragma once
// The derive module: EOS-80 variables computed from each input .cnv file's
// columns by the derive library, one file at a time on the framework's
// processing thread. It takes an instrument configuration, which decides the
// oxygen variables; its window adds the calculation settings page.
#include "processing/algorithms/derive/DeriveData.h"
#include "processing/framework/CnvStepdeck.h"
#include "processing/framework/MiscellaneousPage.h"
#include "processing/modules/derive/DerivePsu.h"

class CDerive : public CMiscellaneousStepdeck<CCnvStepdeck<CDerivePsu, SDeriveData, DoDerive>> {
 public:
  using CMiscellaneousStepdeck::CMiscellaneousStepdeck;

  int Run(int autoStart, int minimized, int fromBatch) override { return DispDeriveDlg(autoStart, minimized, fromBatch); }
  // The sheet titled "Derive" with File Setup, Data Setup, Miscellaneous and
  // Header View; the File Setup page's completed flag.
  int DispDeriveDlg(int autoStart, int minimized, int fromBatch);
};
