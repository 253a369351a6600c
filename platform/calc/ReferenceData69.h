#pragma once
// The TWL 69 measures its temperature and conductivity frequencies against
// its own timebase, and records in reference scans what that timebase makes
// of two reference oscillators of known frequency: a high reference scan,
// then a low one, make a set. A frequency measured at the same time is
// corrected by mapping the two measured references onto their known values.
//
// Layout (README.md, "TWL 69"): a reference scan has bit 7 of its first byte
// set (its first hexadecimal character above '7'); bit 6 tells the low
// reference (set) from the high one; bytes 3 to 5 hold the measured
// reference frequency x 256. A data scan holds the measured temperature
// frequency x 256 in bytes 0 to 2 and the square of the measured
// conductivity frequency / 64 in bytes 3 to 5.
//
// Data conversion reads the reference scans ahead of the data, interpolates
// the references over the scans between two sets, and hands each scan's
// corrected frequencies to the instance before the scan is decoded
// (SetTemperatureFrequency, SetConductivityFrequency); the decoder takes
// them from there. Without them (real time) the decoder corrects with the
// last complete set it has seen itself.
#include <cstdint>

namespace CalcCTD {

class C69ReferenceData {
 public:
  // The known frequencies of the two reference oscillators (Hz).
  static constexpr double kHighReferenceHz = 12000.0;
  static constexpr double kLowReferenceHz = 3000.0;
  // Bits of a scan's first byte.
  static constexpr uint8_t kReferenceBit = 0x80;
  static constexpr uint8_t kLowReferenceBit = 0x40;
  // The measured conductivity frequency squared is stored / this.
  static constexpr double kConductivitySquareScale = 64.0;

  // The one instance that data conversion works with.
  static C69ReferenceData* m_pInstance;

  C69ReferenceData();

  // Forgets every reference, handed frequency and factor (the index back to 0).
  void ZeroOut();
  void SetRefBitIndex(int index) { m_nRefBitIndex = index; }
  int GetRefBitIndex() const { return m_nRefBitIndex; }

  // Whether the character at the reference index is above '7' (a
  // hexadecimal digit with its top bit set). False for a shorter text.
  bool IsReferenceScan(const char* scan, int length) const;
  // Takes a reference scan: a high reference starts a set, a low one after
  // it completes the set. 1 when this scan completed a set, 0 otherwise
  // (also for a text that is no reference scan).
  int ProcessReferenceScan(const char* scan, int length);
  // Whether the last reference scan completed a set.
  int IsSetComplete() const { return m_bSetComplete; }
  // The measured references of the last set (the high one of a set in the
  // making once its high scan came); the known values before any.
  double GetHighReference() const { return m_dHigh; }
  double GetLowReference() const { return m_dLow; }
  // The measured reference the last processed reference scan carried.
  double GetScanReference() const { return m_dScanReference; }
  // Whether any set was completed since the last ZeroOut.
  int HasCompleteSet() const { return m_bHaveSet; }

  // Multiply the raw temperature and conductivity readings (1.0 normally).
  double m_dTemperatureFactor = 1.0;
  double m_dConductivityFactor = 1.0;

  // The measured temperature frequency of a data scan (Hz, with its factor);
  // the bad flag for a text that is no data scan.
  double ReadRawTemperatureFrequency(const char* scan, int length) const;
  // The square of the measured conductivity frequency (Hz^2, with its
  // factor): its square root is the frequency. The bad flag likewise.
  double ReadRawConductivityFrequency(const char* scan, int length) const;
  // Maps a measured frequency with the measured high and low references
  // onto the known reference frequencies; unchanged when the two are equal.
  static double CalcCorFreq(double measured, double high, double low);

  // The references in force for the two readers below.
  void SetReferences(double high, double low);
  double GetReferenceHighInForce() const { return m_dHighInForce; }
  double GetReferenceLowInForce() const { return m_dLowInForce; }
  // Corrected temperature and conductivity frequencies of a data scan with
  // the references in force; the bad flag for a text that is no data scan.
  double ReadTemperatureFrequencyUnitize(const char* scan, int length) const;
  double ReadConductivityFrequencyUnitize(const char* scan, int length) const;

  // The corrected frequencies of the scan that is decoded next.
  void SetTemperatureFrequency(double hz);
  void SetConductivityFrequency(double hz);
  // Gives the handed frequencies once; false when none were handed.
  bool TakeScanFrequencies(double* temperatureHz, double* conductivityHz);

  // The readings of the first six bytes of a scan's text: false when the
  // text is shorter or not hexadecimal there.
  static bool ReadHead(const char* scan, int length, uint8_t head[6]);

 private:
  int m_nRefBitIndex = 0;
  int m_bSetComplete = 0;
  int m_bHaveSet = 0;
  int m_bHighPending = 0;
  double m_dHigh = kHighReferenceHz;
  double m_dLow = kLowReferenceHz;
  double m_dScanReference = 0.0;
  double m_dHighInForce = kHighReferenceHz;
  double m_dLowInForce = kLowReferenceHz;
  double m_dHandedTemperature = 0.0;
  double m_dHandedConductivity = 0.0;
  int m_nHanded = 0;  // bit 0 temperature, bit 1 conductivity
};

}  // namespace CalcCTD
