#pragma once
// The TWL 81 without oxygen sensor: without pump (SM over RS-232 or RS-485,
// IM over the inductive modem) and with pump (SMP, IMP), one class per
// firmware range. All of them report with UpdateResults81 and write their
// script with WriteXML81; each has its own charge model.
#include "tools/endurance/qle/MooredInstrument.h"

#define TW_QLE_DECLARE_TWL81(ClassName)                                  \
  class ClassName : public CMooredInstrument {                           \
   public:                                                               \
    ClassName(int nInstrumentNumber, int nCommType, int nFirmwareRev);   \
    LONG WriteXML(TWLXML::COutputNode* pNode) override;                  \
    void UpdateResults(int bCompute) override;                           \
    double CalcEndurance(int nSampleInterval) override;                  \
  };

TW_QLE_DECLARE_TWL81(CTWL81SM_RS232_LE1_6)
TW_QLE_DECLARE_TWL81(CTWL81SM_RS232_GE2_0_LT2_6)
TW_QLE_DECLARE_TWL81(CTWL81SM_RS232_GE2_6_LT3_0_NEP)
TW_QLE_DECLARE_TWL81(CTWL81SM_RS232_GE2_6_LT3_0_EP)
TW_QLE_DECLARE_TWL81(CTWL81SM_RS232_GE3_0)
TW_QLE_DECLARE_TWL81(CTWL81SM_RS485_LT1_3)
TW_QLE_DECLARE_TWL81(CTWL81SM_RS485_GE2_0_LT3_0)
TW_QLE_DECLARE_TWL81(CTWL81SM_RS485_GE3_0)
TW_QLE_DECLARE_TWL81(CTWL81IM_LE1_4)
TW_QLE_DECLARE_TWL81(CTWL81IM_GE2_0)
TW_QLE_DECLARE_TWL81(CTWL81IM_GE3_0)
TW_QLE_DECLARE_TWL81(CTWL81SMP_RS232_LE2_6)
TW_QLE_DECLARE_TWL81(CTWL81SMP_RS232_GE2_6_LT3_0_NEP)
TW_QLE_DECLARE_TWL81(CTWL81SMP_RS232_GE2_6_LT3_0_EP)
TW_QLE_DECLARE_TWL81(CTWL81SMP_RS232_GE3_0)
TW_QLE_DECLARE_TWL81(CTWL81SMP_RS485_LT2_3)
TW_QLE_DECLARE_TWL81(CTWL81SMP_RS485_GE2_3_LT3_0)
TW_QLE_DECLARE_TWL81(CTWL81SMP_RS485_GE3_0)
TW_QLE_DECLARE_TWL81(CTWL81IMP_GE2_0)
TW_QLE_DECLARE_TWL81(CTWL81IMP_GE3_0)

#undef TW_QLE_DECLARE_TWL81

// Firmware 4.0 and higher pumped over RS-232: the charge of a sample comes
// from measured figures, and the pack is always taken as 6 amp-hours.
class CTWL81SMP_RS232_GE4_0 : public CMooredInstrument {
 public:
  CTWL81SMP_RS232_GE4_0(int nInstrumentNumber, int nCommType, int nFirmwareRev);
  LONG WriteXML(TWLXML::COutputNode* pNode) override;
  void UpdateResults(int bCompute) override;
  double CalcEndurance(int nSampleInterval) override;

 private:
  // Sampling charge per hour at the interval, without and with a pressure sensor.
  double SamplingCurrentNoPressure(int nSampleInterval) const;
  double SamplingCurrentWithPressure(int nSampleInterval) const;
};

// Firmware 4.0 and higher pumped over the inductive modem.
class CTWL81IMP_GE4_0 : public CMooredInstrument {
 public:
  CTWL81IMP_GE4_0(int nInstrumentNumber, int nCommType, int nFirmwareRev);
  LONG WriteXML(TWLXML::COutputNode* pNode) override;
  void UpdateResults(int bCompute) override;
  double CalcEndurance(int nSampleInterval) override;
};
