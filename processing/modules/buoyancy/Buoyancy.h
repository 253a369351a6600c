#pragma once
// The buoyancy module: stability and buoyancy frequency added by the
// buoyancy library to each input .cnv file of pressure bins; its window is
// the framework's sheet.
#include "processing/algorithms/buoyancy/BuoyancyData.h"
#include "processing/framework/CnvStepdeck.h"
#include "processing/modules/buoyancy/BuoyancyPsu.h"

class CBuoyancy : public CCnvStepdeck<CBuoyancyPsu, SBuoyancyData, DoBuoyancy> {
 public:
  using CCnvStepdeck::CCnvStepdeck;

  int Run(int autoStart, int minimized, int fromBatch) override { return DispBuoyancyDlg(autoStart, minimized, fromBatch); }
  int DispBuoyancyDlg(int autoStart, int minimized, int fromBatch);
};
