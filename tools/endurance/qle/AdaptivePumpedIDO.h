#pragma once
// The pumped TWL 81 with a dissolved-oxygen sensor, membrane (IDO) or
// optical (ODO), over RS-232 (SMP) or the inductive modem (IMP). Before each
// sample the pump runs until the oxygen sensor has settled; that time follows
// from the sensor's time constant Tau20 at the deployment temperature and
// pressure and may force a longer interval than the one asked for. These
// models count energy in joules and leave a warning in
// m_strSampleIntervalAdjustment when they had to raise the interval.
#include <string>

#include "tools/endurance/qle/MooredInstrument.h"

class CAdaptivePumpedIDO : public CMooredInstrument {
 public:
  // Coefficients of the temperature and pressure correction of Tau20.
  static const double A;
  static const double B;
  static const double C;
  static const double pcor;

  CAdaptivePumpedIDO(int nInstrumentNumber, int nCommType, int nFirmwareRev, int nBatterySelect,
                     int nPressureSelect, int nPumpSelect, int nRealTimeComms, int nSetPumpTime,
                     int nRealTimeTransmit, int nSampleParameterForm);

  LONG WriteXML(TWLXML::COutputNode* pNode) override;

  // "Actual minimum sampling interval = ..." for the raised interval.
  static std::string FormatSampleIntervalWarning(double dSampleInterval);

 protected:
  // Seconds the pump runs before a sample: 7 corrected time constants,
  // between 14 and 210 seconds.
  static double PumpTimeBeforeSampling(double dTemperature, double dPressure, double dTau20);
  double PumpTime() const;

  // The interval an energy model computes with: raised when too short for
  // a pump run of dPumpOn seconds.
  double RaisedInterval(int nSampleInterval, double dPumpOn, bool bIM);
  // The energy models of the IM and the RS-232 classes.
  double EnduranceIM(int nSampleInterval);
  double EnduranceRS232(int nSampleInterval);
  int StartIM() const;
  int StartRS232() const;
  // Seconds one sample takes in the IM models.
  double SamplingTimeIM() const;
};

class CTWL81SMP_IDO_RS232_GE1_0 : public CAdaptivePumpedIDO {
 public:
  CTWL81SMP_IDO_RS232_GE1_0(int nInstrumentNumber, int nCommType, int nFirmwareRev);
  void UpdateResults(int bCompute) override;
  double CalcEndurance(int nSampleInterval) override;
  int StartBinarySearchAt() override;
  double CalcEnduranceStrainGauge(int nSampleInterval);
};

class CTWL81_SMP_ODO : public CAdaptivePumpedIDO {
 public:
  CTWL81_SMP_ODO(int nInstrumentNumber, int nCommType, int nFirmwareRev);
  void UpdateResults(int bCompute) override;
  double CalcEndurance(int nSampleInterval) override;
  int StartBinarySearchAt() override;
  double CalcEnduranceStrainGauge(int nSampleInterval);
};

class CTWL81IMP_IDO_GE1_1__2010 : public CAdaptivePumpedIDO {
 public:
  CTWL81IMP_IDO_GE1_1__2010(int nInstrumentNumber, int nCommType, int nFirmwareRev);
  void UpdateResults(int bCompute) override;
  double CalcEndurance(int nSampleInterval) override;
  int StartBinarySearchAt() override;
};

class CTWL81_IMP_ODO : public CAdaptivePumpedIDO {
 public:
  CTWL81_IMP_ODO(int nInstrumentNumber, int nCommType, int nFirmwareRev);
  void UpdateResults(int bCompute) override;
  double CalcEndurance(int nSampleInterval) override;
  int StartBinarySearchAt() override;
};

// The IM prototype of 2009: a charge model without adaptive pump control.
class CTWL81IMP_IDO_GE4_0 : public CMooredInstrument {
 public:
  CTWL81IMP_IDO_GE4_0(int nInstrumentNumber, int nCommType, int nFirmwareRev);
  LONG WriteXML(TWLXML::COutputNode* pNode) override;
  void UpdateResults(int bCompute) override;
  double CalcEndurance(int nSampleInterval) override;
};
