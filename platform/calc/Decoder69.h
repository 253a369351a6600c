#pragma once
// The TWL 69's scans: the fields of its layout, with temperature and
// conductivity read from its own frequency words and corrected against its
// reference scans (ReferenceData69.h).
#include "platform/calc/ReferenceData69.h"
#include "platform/calc/ScanDecoder.h"

namespace CalcCTD {

class CSharedCalc69 : public CSharedCalcScan {
 public:
  int Setup(const SCalcConfigInfo& info, const CCTD* configuration, int mode) override;
  // A data scan is decoded with the frequencies data conversion handed over
  // or, without them, corrected with the last complete reference set this
  // decoder saw; a reference scan takes the handed frequencies or keeps the
  // last scan's, and its other fields are decoded as any scan's.
  int Decode(int length, const char* scan) override;
  double DecodePressureOnly(int length, const char* scan) override;
  void Reset() override;

 protected:
  double FrequencyOf(int channel, const uint8_t* field, int bytes) override;
  bool HasOwnFrequencies() const override { return true; }

 private:
  C69ReferenceData m_tracker;  // the references of real-time decoding
  double m_scanT = kBadFlag, m_scanC = kBadFlag;
  double m_lastT = kBadFlag, m_lastC = kBadFlag;
};

}  // namespace CalcCTD
