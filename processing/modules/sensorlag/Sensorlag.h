#pragma once
// The sensor alignment module: chosen columns of each input .cnv file
// advanced in time by the sensor alignment library, one file at a time on
// the framework's processing thread; its window is the framework's sheet.
#include "processing/algorithms/sensorlag/SensorlagData.h"
#include "processing/framework/CnvStepdeck.h"
#include "processing/modules/sensorlag/SensorlagPsu.h"

class CSensorlag : public CCnvStepdeck<CSensorlag_Psu, SSensorlag_Data, DoSensorlag> {
 public:
  using CCnvStepdeck::CCnvStepdeck;

  int Run(int autoStart, int minimized, int fromBatch) override { return DispSensorlagDlg(autoStart, minimized, fromBatch); }
  // The sheet titled "Align CTD" with File Setup, Data Setup and Header View; the sheet's result.
  int DispSensorlagDlg(int autoStart, int minimized, int fromBatch);
};
