/*
 * Turns the hexadecimal text of scans into reference sets and corrected frequencies. Reference
 * scans pass through a two-step state, high then low, and only the low one closes a set. Data
 * scans are read raw, then mapped with the references in force, which SetReferences changes
 * separately from the measured ones. Corrected values handed in wait in the shared instance until
 * one take empties it.
 */
#include "platform/calc/ReferenceData69.h"

#include <cmath>

#include "platform/calc/CalcTypes.h"
#include "platform/calc/RawScan.h"

namespace CalcCTD {
namespace {

C69ReferenceData g_instance;

}  // namespace

C69ReferenceData* C69ReferenceData::m_pInstance = &g_instance;

C69ReferenceData::C69ReferenceData() = default;

// Back to the nominal 12000 and 3000 Hz, with which CalcCorFreq leaves a frequency as it is.
void C69ReferenceData::ZeroOut() { *this = C69ReferenceData(); }

bool C69ReferenceData::ReadHead(const char* scan, int length, uint8_t head[6]) {
  return scan != nullptr && length >= 12 && HexToBytes(scan, 12, head);
}

bool C69ReferenceData::IsReferenceScan(const char* scan, int length) const {
  if (scan == nullptr || m_nRefBitIndex < 0 || m_nRefBitIndex >= length) return false;
  const char c = scan[m_nRefBitIndex];
  // Above '7': 8 and 9 and the letters of the hexadecimal digits.
  return (c >= '8' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int C69ReferenceData::ProcessReferenceScan(const char* scan, int length) {
  uint8_t head[6];
  // Cleared before the checks, so a text that is refused also ends the completed state.
  m_bSetComplete = 0;
  if (!IsReferenceScan(scan, length) || !ReadHead(scan, length, head)) return 0;
  m_dScanReference = ReadBigEndian(head + 3, 3) / 256.0;
  if (head[0] & kLowReferenceBit) {
    // A low reference completes the set only after its high one.
    if (!m_bHighPending) return 0;
    m_dLow = m_dScanReference;
    m_bHighPending = 0;
    m_bSetComplete = 1;
    m_bHaveSet = 1;
    return 1;
  }
  // A second high before the low replaces the first.
  m_dHigh = m_dScanReference;
  m_bHighPending = 1;
  return 0;
}

double C69ReferenceData::ReadRawTemperatureFrequency(const char* scan, int length) const {
  uint8_t head[6];
  if (IsReferenceScan(scan, length) || !ReadHead(scan, length, head)) return kBadFlag;
  return ReadBigEndian(head, 3) / 256.0 * m_dTemperatureFactor;
}

double C69ReferenceData::ReadRawConductivityFrequency(const char* scan, int length) const {
  uint8_t head[6];
  if (IsReferenceScan(scan, length) || !ReadHead(scan, length, head)) return kBadFlag;
  // The factor scales the square: a stored 1000000 gives 64000000, whose root is 8000 Hz.
  return ReadBigEndian(head + 3, 3) * kConductivitySquareScale * m_dConductivityFactor;
}

// With references 12004 and 3001, a measured 7502.5 is halfway and becomes 7500.
double C69ReferenceData::CalcCorFreq(double measured, double high, double low) {
  if (measured == kBadFlag || high == low) return measured;
  return kLowReferenceHz + (measured - low) * (kHighReferenceHz - kLowReferenceHz) / (high - low);
}

void C69ReferenceData::SetReferences(double high, double low) {
  m_dHighInForce = high;
  m_dLowInForce = low;
}

double C69ReferenceData::ReadTemperatureFrequencyUnitize(const char* scan, int length) const {
  return CalcCorFreq(ReadRawTemperatureFrequency(scan, length), m_dHighInForce, m_dLowInForce);
}

double C69ReferenceData::ReadConductivityFrequencyUnitize(const char* scan, int length) const {
  const double square = ReadRawConductivityFrequency(scan, length);
  // Tested before the root, which would lose the flag.
  if (square == kBadFlag) return kBadFlag;
  return CalcCorFreq(square > 0.0 ? std::sqrt(square) : 0.0, m_dHighInForce, m_dLowInForce);
}

void C69ReferenceData::SetTemperatureFrequency(double hz) {
  m_dHandedTemperature = hz;
  m_nHanded |= 1;
}

void C69ReferenceData::SetConductivityFrequency(double hz) {
  m_dHandedConductivity = hz;
  m_nHanded |= 2;
}

bool C69ReferenceData::TakeScanFrequencies(double* temperatureHz, double* conductivityHz) {
  const bool both = m_nHanded == 3;
  if (both) {
    if (temperatureHz) *temperatureHz = m_dHandedTemperature;
    if (conductivityHz) *conductivityHz = m_dHandedConductivity;
  }
  // Emptied even when only one frequency was handed, so a lone value never pairs with one from a
  // later scan.
  m_nHanded = 0;
  return both;
}

}  // namespace CalcCTD
