#pragma once
// The profiling CTDs deployed moored: TWL 66, TWL 66plus and TWL 69plus.
// They take external pumps and auxiliary sensors and run on alkaline or
// lithium packs whose usable capacity depends on the temperature and load.
#include "tools/endurance/qle/MooredInstrument.h"

class COxbow : public CMooredInstrument {
 public:
  COxbow(int nInstrumentNumber, int nCommType, int nFirmwareRev, int nBatterySelect,
         int nPressureSelect, int nPumpSelect, int nRealTimeComms, int nSetPumpTime,
         int nRealTimeTransmit, int nSampleParameterForm);

  LONG WriteXML(TWLXML::COutputNode* pNode) override;

  // Usable amp-hours of the chosen pack at the deployment temperature.
  double GetDeratedBatteryCapacity() const;
  double DerateAlkaline(bool bPumped, bool bAuxSensors) const;
  double DerateLithium42(bool bPumped, bool bAuxSensors) const;
  double DerateLithium30(bool bPumped, bool bAuxSensors) const;

 protected:
  // Lithium packs lose 3 % of their capacity a year (of 8766 hours).
  double SelfDischargePerHour(double dCapacity) const;
  double AuxSensorCurrentSum() const;
  void AppendAuxSensorLines();
  // The interval, NCycles and delay lines of the TWL 66plus and 69plus.
  void AppendSamplingLines();
  void AppendBatteryLines(const char* szTypeLabel, const char* szCapacityFormat);
};

class CTWL66 : public COxbow {
 public:
  CTWL66(int nInstrumentNumber, int nCommType, int nFirmwareRev);
  void UpdateResults(int bCompute) override;
  double CalcEndurance(int nSampleInterval) override;
};

class C66Plus : public COxbow {
 public:
  static constexpr int PRESSURE_SENSOR_NONE = 0;
  static constexpr int PRESSURE_SENSOR_STRAIN_GAUGE = 1;
  static constexpr int PRESSURE_SENSOR_DIGIQUARTZ = 2;
  static constexpr int PUMP_TYPE_NONE = 0;
  static constexpr int PUMP_TYPE_8M = 1;
  static constexpr int PUMP_TYPE_8P = 2;
  static constexpr int PUMP_TYPE_8T = 3;

  C66Plus(int nInstrumentNumber, int nCommType, int nFirmwareRev, int nBatterySelect,
          int nPressureSelect, int nPumpSelect, int nRealTimeComms, int nSetPumpTime,
          int nRealTimeTransmit, int nSampleParameterForm);
  void UpdateResults(int bCompute) override;
  double CalcEndurance(int nSampleInterval) override;
  // Seconds one sample takes.
  double Calc66pSampleTime() const;
};

class C69Plus : public COxbow {
 public:
  static constexpr int PRESSURE_SENSOR_STRAIN_GAUGE = 0;
  static constexpr int PRESSURE_SENSOR_DIGIQUARTZ = 1;
  static constexpr int PUMP_TYPE_8M = 0;
  static constexpr int PUMP_TYPE_8P = 1;
  static constexpr int PUMP_TYPE_8T = 2;

  C69Plus(int nInstrumentNumber, int nCommType, int nFirmwareRev, int nBatterySelect,
          int nPressureSelect, int nPumpSelect, int nRealTimeComms, int nSetPumpTime,
          int nRealTimeTransmit, int nSampleParameterForm);
  void UpdateResults(int bCompute) override;
  double CalcEndurance(int nSampleInterval) override;
  // Seconds one sample takes.
  double Calc69pSampleTime() const;
};

#define TW_QLE_DECLARE_OXBOW(ClassName, Base)                          \
  class ClassName : public Base {                                      \
   public:                                                             \
    ClassName(int nInstrumentNumber, int nCommType, int nFirmwareRev); \
  };

TW_QLE_DECLARE_OXBOW(CTWL66pRS232_LE1_8, C66Plus)
TW_QLE_DECLARE_OXBOW(CTWL66pRS232_GE2_0, C66Plus)
TW_QLE_DECLARE_OXBOW(CTWL66pRS232_ge2_4_lt2_5, C66Plus)
TW_QLE_DECLARE_OXBOW(CTWL66pRS232_ge2_5, C66Plus)
TW_QLE_DECLARE_OXBOW(CTWL66pRS485_LE1_2, C66Plus)
TW_QLE_DECLARE_OXBOW(CTWL66pIM_GE2_0, C66Plus)
TW_QLE_DECLARE_OXBOW(CTWL66pIM_ge2_3, C66Plus)
TW_QLE_DECLARE_OXBOW(CTWL69p_LE1_6, C69Plus)

#undef TW_QLE_DECLARE_OXBOW

// The first IM firmware integrates the Digiquartz over two cycles.
class CTWL66pIM_LE1_2 : public C66Plus {
 public:
  CTWL66pIM_LE1_2(int nInstrumentNumber, int nCommType, int nFirmwareRev);
  void SetPressureSensorIndex(int nIndex) override;
};

// With the Digiquartz these firmwares sample in even cycle counts and a
// shorter basic time.
class CTWL69p_GE2_0 : public C69Plus {
 public:
  CTWL69p_GE2_0(int nInstrumentNumber, int nCommType, int nFirmwareRev);
  void SetPressureSensorIndex(int nIndex) override;
};

class CTWL69p_ge2_5 : public C69Plus {
 public:
  CTWL69p_ge2_5(int nInstrumentNumber, int nCommType, int nFirmwareRev);
  void SetPressureSensorIndex(int nIndex) override;
};
