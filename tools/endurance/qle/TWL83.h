#pragma once
// The temperature and pressure recorder TWL 83 over RS-232 or the inductive
// modem, one class per firmware range. The RS-232 classes share one charge
// model with per-class constants, the IM classes another.
#include "tools/endurance/qle/MooredInstrument.h"

#define TW_QLE_DECLARE_TWL83(ClassName)                                  \
  class ClassName : public CMooredInstrument {                           \
   public:                                                               \
    ClassName(int nInstrumentNumber, int nCommType, int nFirmwareRev);   \
    LONG WriteXML(TWLXML::COutputNode* pNode) override;                  \
    void UpdateResults(int bCompute) override;                           \
    double CalcEndurance(int nSampleInterval) override;                  \
  };

TW_QLE_DECLARE_TWL83(CTWL83_RS232_LT2_0)
TW_QLE_DECLARE_TWL83(CTWL83_RS232_GE2_0_LT3_1)
TW_QLE_DECLARE_TWL83(CTWL83_RS232_GE3_1)
TW_QLE_DECLARE_TWL83(CTWL83_IM_LT1_1)
TW_QLE_DECLARE_TWL83(CTWL83_IM_GE1_1)

#undef TW_QLE_DECLARE_TWL83

// The temperature logger TWL 97: USB, one lithium cell and a sample interval
// that may be a fraction of a second.
class CTWL97 : public CMooredInstrument {
 public:
  CTWL97();
  LONG WriteXML(TWLXML::COutputNode* pNode) override;
  void UpdateResults(int bCompute) override;
  double CalcEndurance(int nSampleInterval) override;

  double Get97SampleInterval() const { return m_d97SampleInterval; }
  void Set97SampleInterval(double d) { m_d97SampleInterval = d; }
  double Get97MinSampleInterval() const { return 0.5; }
  double Get97MaxSampleInterval() const { return 32400.0; }
  // Days at a sample interval in seconds; -1 below a millisecond.
  double CalcEndurance97(double dSampleInterval) const;

  double m_d97SampleInterval = 30.0;
};
