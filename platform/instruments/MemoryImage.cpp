/*
 * Computes where casts lie in a memory and makes up its bytes from address and seed alone, with no
 * stored state, so reads may come in any order.
 */
#include "platform/instruments/MemoryImage.h"

namespace tw::instruments {

CSeededMemoryImage::CSeededMemoryImage(uint32_t samples, uint32_t sampleLength, uint32_t profiles,
                                       uint32_t seed)
    : m_samples(samples), m_sampleLength(sampleLength), m_profiles(profiles), m_seed(seed) {}

std::vector<SProfileExtent> SplitIntoProfiles(uint32_t samples, uint32_t sampleLength, uint32_t profileCount) {
  std::vector<SProfileExtent> profiles;
  if (profileCount == 0 || samples == 0) return profiles;
  for (uint32_t i = 0; i < profileCount; ++i) {
    // The product is taken in 64 bits so that it cannot overflow. Ten samples in three casts split
    // at 0, 3, 6 and 10, with no gap or overlap.
    const uint32_t first = static_cast<uint32_t>(uint64_t{samples} * i / profileCount);
    const uint32_t last = static_cast<uint32_t>(uint64_t{samples} * (i + 1) / profileCount);
    // Casts without samples are left out: two samples in three casts give two extents.
    if (last > first) profiles.push_back({first * sampleLength, (last - first) * sampleLength});
  }
  return profiles;
}

std::vector<SProfileExtent> CSeededMemoryImage::Profiles() const {
  return SplitIntoProfiles(m_samples, m_sampleLength, m_profiles);
}

uint8_t CSeededMemoryImage::ByteAt(uint32_t address) const {
  // A 32-bit integer mix (xorshift-multiply), good enough that no run of
  // bytes repeats where a test would look.
  uint32_t x = address * 0x9E3779B1u ^ m_seed;
  x ^= x >> 16;
  x *= 0x85EBCA6Bu;
  x ^= x >> 13;
  x *= 0xC2B2AE35u;
  x ^= x >> 16;
  return static_cast<uint8_t>(x);
}

}  // namespace tw::instruments
