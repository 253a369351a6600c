#pragma once
// The memory of a simulated logging instrument: its bytes, the length of one
// sample and where each profile (cast) lies. The converters of each family
// give it their sample layout; until then a seeded pattern stands in.
#include <cstdint>
#include <vector>

namespace tw::instruments {

struct SProfileExtent {
  uint32_t address = 0;  // first byte
  uint32_t length = 0;   // bytes
};

class CMemoryImage {
 public:
  virtual ~CMemoryImage() = default;
  virtual uint32_t Bytes() const = 0;
  virtual uint32_t SampleLength() const = 0;
  virtual std::vector<SProfileExtent> Profiles() const = 0;
  // The byte at an address below Bytes().
  virtual uint8_t ByteAt(uint32_t address) const = 0;

  virtual uint32_t Samples() const { return SampleLength() ? Bytes() / SampleLength() : 0; }
};

// `samples` samples of `sampleLength` bytes split into `profiles` casts of
// (nearly) equal length.
std::vector<SProfileExtent> SplitIntoProfiles(uint32_t samples, uint32_t sampleLength, uint32_t profiles);

// A memory held as its bytes, by images that compute them once.
class CByteMemoryImage : public CMemoryImage {
 public:
  uint32_t Bytes() const override { return static_cast<uint32_t>(m_bytes.size()); }
  uint32_t SampleLength() const override { return m_sampleLength; }
  std::vector<SProfileExtent> Profiles() const override {
    return SplitIntoProfiles(Samples(), m_sampleLength, m_profiles);
  }
  uint8_t ByteAt(uint32_t address) const override { return m_bytes[address]; }

 protected:
  CByteMemoryImage(uint32_t sampleLength, uint32_t profiles) : m_sampleLength(sampleLength), m_profiles(profiles) {}
  std::vector<uint8_t> m_bytes;

 private:
  uint32_t m_sampleLength;
  uint32_t m_profiles;
};

// Bytes from a seeded hash of their address, so any block can be read at
// once and two images of the same seed are equal; the samples are split into
// `profiles` casts of (nearly) equal length.
class CSeededMemoryImage : public CMemoryImage {
 public:
  CSeededMemoryImage(uint32_t samples, uint32_t sampleLength, uint32_t profiles, uint32_t seed);
  uint32_t Bytes() const override { return m_samples * m_sampleLength; }
  uint32_t SampleLength() const override { return m_sampleLength; }
  std::vector<SProfileExtent> Profiles() const override;
  uint8_t ByteAt(uint32_t address) const override;

 private:
  uint32_t m_samples;
  uint32_t m_sampleLength;
  uint32_t m_profiles;
  uint32_t m_seed;
};

}  // namespace tw::instruments
