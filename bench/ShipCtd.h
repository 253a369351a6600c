#pragma once
// The benchmarks' ship CTD: a TWL 264plus at 24 Hz with ten sensors
// (temperature, conductivity and pressure, a second temperature and
// conductivity pair, oxygen, light, transmission, fluorescence and an
// altimeter), NMEA position and the computer's time, with typical
// calibrations.
#include <memory>

#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"

namespace tw::bench {

inline std::unique_ptr<CCTD> ShipCtd() {
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_264PLUS));
  ctd->SetbNMEA_Added(1);
  ctd->SetbScanTimeAdded(1);
  ctd->SetSetting("NumVoltWordSuppress", 1);  // six voltage channels, five of them with a sensor
  const int v = ctd->AddExtVoltFrom();
  ctd->ReplaceSensor(v, new COxTWL_85_Sensor());
  ctd->ReplaceSensor(v + 1, new CPAR_Sensor());
  ctd->ReplaceSensor(v + 2, new CTransmissometerSensor());
  ctd->ReplaceSensor(v + 3, new CFluorometerSensor());
  ctd->ReplaceSensor(v + 4, new CAltimeterSensor());
  tw::instruments::FillTypicalCalibration(*ctd);
  return ctd;
}

}  // namespace tw::bench
