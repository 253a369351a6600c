/*
 * Supplies channels 0 and 1 of a scan from a stored frequency pair and leaves the other channels
 * to the base class. Decode takes the pair handed over through the shared C69ReferenceData
 * instance or works it out from the scan's first six bytes, then stores it before DecodeBytes
 * runs, so that FrequencyOf answers with this scan's values.
 */
#include "platform/calc/Decoder69.h"

#include <cmath>

#include "platform/config/69OxbowCTD.h"

namespace CalcCTD {

int CSharedCalc69::Setup(const SCalcConfigInfo& info, const CCTD* configuration, int mode) {
  m_tracker.ZeroOut();
  if (const auto* ctd = dynamic_cast<const C69OxbowCTD*>(configuration))
    m_tracker.SetRefBitIndex(ctd->GetRefBitIndex());
  return CSharedCalcScan::Setup(info, configuration, mode);
}

void CSharedCalc69::Reset() {
  CSharedCalcScan::Reset();
  // The index is known only from Setup, so it is carried across ZeroOut.
  const int index = m_tracker.GetRefBitIndex();
  m_tracker.ZeroOut();
  m_tracker.SetRefBitIndex(index);
  m_scanT = m_scanC = m_lastT = m_lastC = kBadFlag;
}

double CSharedCalc69::FrequencyOf(int channel, const uint8_t* field, int bytes) {
  if (channel == 0) return m_scanT;
  if (channel == 1) return m_scanC;
  return CSharedCalcScan::FrequencyOf(channel, field, bytes);
}

int CSharedCalc69::Decode(int length, const char* scan) {
  const SLayoutPlan* layout = ReadBytes(length, scan);
  double t = kBadFlag, c = kBadFlag;
  // Taken before the layout check, so an unusable scan does not leave its pair for the next one.
  const bool handed = C69ReferenceData::m_pInstance->TakeScanFrequencies(&t, &c);
  if (layout == nullptr) {
    MarkAllBad();
    return kScanUnusable;
  }
  if (m_tracker.IsReferenceScan(scan, length)) {
    if (!handed) {
      m_tracker.ProcessReferenceScan(scan, length);
      t = m_lastT;
      c = m_lastC;
    }
  } else if (!handed) {
    // A 24-bit word with 8 fraction bits: bytes 0A 00 00 give 655360 / 256 = 2560.
    t = ReadBigEndian(m_bytes, 3) / 256.0;
    const double square = ReadBigEndian(m_bytes + 3, 3) * C69ReferenceData::kConductivitySquareScale;
    c = std::sqrt(square);
    if (m_tracker.HasCompleteSet()) {
      t = C69ReferenceData::CalcCorFreq(t, m_tracker.GetHighReference(), m_tracker.GetLowReference());
      c = C69ReferenceData::CalcCorFreq(c, m_tracker.GetHighReference(), m_tracker.GetLowReference());
    }
  }
  m_scanT = m_lastT = t;
  m_scanC = m_lastC = c;
  return DecodeBytes(*layout);
}

double CSharedCalc69::DecodePressureOnly(int length, const char* scan) {
  // Neither the handed frequencies nor the references are used up.
  m_scanT = m_lastT;
  m_scanC = m_lastC;
  return CSharedCalcScan::DecodePressureOnly(length, scan);
}

}  // namespace CalcCTD
