#pragma once
// The memory of a simulated glider payload CTD: samples already in
// engineering units, as the instrument stores them: temperature,
// conductivity and pressure as single-precision values, least significant
// byte first, and, with its oxygen sensor, the oxygen frequency x 256 as 24
// bits, most significant byte first. The values follow a seeded profile, so
// a test can compute every sample it will find in an upload.
#include <cstdint>
#include <vector>

#include "platform/instruments/MemoryImage.h"

namespace tw::instruments {

struct SPayloadSample {
  float temperature = 0;   // degrees C
  float conductivity = 0;  // S/m
  float pressure = 0;      // dbar
  uint32_t oxygenCount = 0;  // Hz x 256
};

class CPayloadMemoryImage : public CMemoryImage {
 public:
  CPayloadMemoryImage(uint32_t samples, uint32_t profiles, bool oxygen, uint32_t seed);
  uint32_t Bytes() const override { return m_samples * SampleLength(); }
  uint32_t SampleLength() const override { return m_bOxygen ? 15 : 12; }
  std::vector<SProfileExtent> Profiles() const override;
  uint8_t ByteAt(uint32_t address) const override;
  SPayloadSample Sample(uint32_t index) const;

 private:
  uint32_t m_samples;
  uint32_t m_profiles;
  bool m_bOxygen;
  uint32_t m_seed;
};

}  // namespace tw::instruments
