#pragma once
// The record the TEOS-10 derive module fills for a run and hands, file by
// file, to DoSaltprops, the library's entry.
#include "platform/calc/Calc.h"
#include "processing/algorithms/frame/StepdeckData.h"

struct SSaltpropsData : public SStepdeckData {
  SSaltpropsData() = default;
  ~SSaltpropsData() override { m_CalcArray.Empty(); }

  // Where position and pressure come from when the file has neither a
  // column nor an NMEA header line for them: latitude and longitude from the
  // text file beside the input (non-zero) or the values entered (0);
  // pressure from the value entered (0) or the text file (1).
  int m_nLatLonSource = 0;
  int m_nPressureSource = 0;
  double m_dLatitude = 0.0;   // degrees north, entered
  double m_dLongitude = 0.0;  // degrees east, entered
  double m_dPressure = 0.0;   // dbar, entered
  // The configuration library's instrument type: 4 (TWL 71) and 6 (TWL 87)
  // are thermosalinographs.
  int m_nInstrumentType = 0;
  // The TEOS-10 variables to add (identifiers 8000 to 8022, ordinal, unit),
  // in output order; owned.
  CCalcArray m_CalcArray;
};

// Derives the record's input file; 1 when it was processed (also when the
// run was stopped or met a variable it cannot compute), 0 after a failure
// was shown.
int DoSaltprops(SSaltpropsData* record);
