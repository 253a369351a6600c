#pragma once
// The memory of a simulated TWL 95 tsunami pressure recorder: 512-byte pages
// of a 38-byte header (sample number, seconds since 2000, the header's own
// sample, four unused words) and 33 samples of 14 bytes (thermistor,
// pressure and temperature counts of high and low frequency), little-endian,
// from counts the tests choose. Every fourth page holds reference
// oscillator samples (no pressure counts).
#include <cstdint>
#include <vector>

#include "platform/instruments/MemoryImage.h"

namespace tw::instruments {

struct STwl95Counts {
  uint16_t thermistor = 30000;
  uint32_t hfp = 240000000;
  uint16_t lfp = 30000;
  uint32_t hfpt = 120000000;
  uint16_t lfpt = 30000;
};

class CTwl95MemoryImage : public CMemoryImage {
 public:
  static constexpr uint32_t kPageBytes = 512;
  static constexpr uint32_t kSamplesPerPage = 34;  // the header's and 33 more

  // `pages` pages of `pressure` samples, every fourth of `reference` ones.
  CTwl95MemoryImage(uint32_t pages, const STwl95Counts& pressure, const STwl95Counts& reference);
  uint32_t Bytes() const override { return m_pages * kPageBytes; }
  uint32_t SampleLength() const override { return kPageBytes; }
  std::vector<SProfileExtent> Profiles() const override { return {{0, Bytes()}}; }
  uint8_t ByteAt(uint32_t address) const override;
  static bool IsReferencePage(uint32_t page) { return page % 4 == 3; }

 private:
  uint32_t m_pages;
  std::vector<uint8_t> m_pressurePage;
  std::vector<uint8_t> m_referencePage;
};

// The 19 calibration coefficients the TWL 95 keeps in its configuration
// data, as the element of its GetCD reply.
const char* Twl95CalibrationCoefficients();

}  // namespace tw::instruments
