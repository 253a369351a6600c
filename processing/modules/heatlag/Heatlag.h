#pragma once
// The cell thermal-mass module: the conductivity of each input .cnv file
// corrected for the thermal mass of its cell by the cell thermal-mass
// library, one file at a time on the framework's processing thread; its
// window is the framework's sheet.
#include "processing/algorithms/heatlag/HeatlagData.h"
#include "processing/framework/CnvStepdeck.h"
#include "processing/modules/heatlag/HeatlagPsu.h"

class CHeatlag : public CCnvStepdeck<CHeatlag_Psu, SHeatlag_Data, DoHeatlag> {
 public:
  using CCnvStepdeck::CCnvStepdeck;

  int Run(int autoStart, int minimized, int fromBatch) override { return DispHeatlagDlg(autoStart, minimized, fromBatch); }
  // The sheet with File Setup, Data Setup and Header View; the sheet's result.
  int DispHeatlagDlg(int autoStart, int minimized, int fromBatch);
};
