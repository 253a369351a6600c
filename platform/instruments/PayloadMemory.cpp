/*
 * Computes a simulated sample memory on demand, so no buffer is held and a read depends just on
 * the address and the constructor's arguments. ByteAt turns an address into a sample index and an
 * offset, has Sample make that sample, and picks the one byte out of it. Profiles gives the byte
 * ranges the same memory is divided into.
 */
#include "platform/instruments/PayloadMemory.h"

#include <cstring>

namespace tw::instruments {

CPayloadMemoryImage::CPayloadMemoryImage(uint32_t samples, uint32_t profiles, bool oxygen, uint32_t seed)
    : m_samples(samples), m_profiles(profiles ? profiles : 1), m_bOxygen(oxygen), m_seed(seed) {}

std::vector<SProfileExtent> CPayloadMemoryImage::Profiles() const {
  std::vector<SProfileExtent> profiles;
  for (uint32_t p = 0; p < m_profiles; ++p) {
    // Ten samples in three profiles split at 0, 3, 6 and 10: the bounds meet without gaps and the
    // rounding falls to later profiles.
    const uint32_t first = m_samples * p / m_profiles;
    const uint32_t last = m_samples * (p + 1) / m_profiles;
    profiles.push_back({first * SampleLength(), (last - first) * SampleLength()});
  }
  return profiles;
}

SPayloadSample CPayloadMemoryImage::Sample(uint32_t index) const {
  // A dive to 200 dbar and back in each profile, warm water over cold.
  const uint32_t perProfile = m_samples / m_profiles ? m_samples / m_profiles : 1;
  const uint32_t at = index % perProfile;
  // With 100 samples per profile, sample 0 is at 0, sample 50 at 200 and sample 99 back at 4.
  const float depth = 200.0f * static_cast<float>(at < perProfile / 2 ? at : perProfile - at) /
                      static_cast<float>(perProfile / 2 ? perProfile / 2 : 1);
  SPayloadSample s;
  s.pressure = depth + static_cast<float>((index * 2654435761u + m_seed) % 100) / 1000.0f;
  s.temperature = 18.0f - depth * 0.06f;
  s.conductivity = 4.5f - depth * 0.004f;
  s.oxygenCount = static_cast<uint32_t>((4000.0f + depth) * 256.0f);
  return s;
}

uint8_t CPayloadMemoryImage::ByteAt(uint32_t address) const {
  const SPayloadSample s = Sample(address / SampleLength());
  const uint32_t offset = address % SampleLength();
  if (offset < 12) {
    const float values[3] = {s.temperature, s.conductivity, s.pressure};
    uint32_t bits;
    std::memcpy(&bits, &values[offset / 4], sizeof bits);
    return static_cast<uint8_t>(bits >> (8 * (offset % 4)));
  }
  // Offsets 12, 13 and 14 shift by 16, 8 and 0.
  return static_cast<uint8_t>(s.oxygenCount >> (8 * (14 - offset)));
}

}  // namespace tw::instruments
