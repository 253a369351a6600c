#pragma once
// The memory of a logging instrument that stores its scans as it takes
// them: sample i is scan i of the simulated cast, in the configuration's
// layout (the instrument's clock last), the cast repeated when more samples
// are asked than it has scans. The TWL 81 stores each field most significant
// byte first, as its .hex shows them; the Oxbow Plus profilers store each
// least significant byte first and their converter turns them round.
#include <cstdint>
#include <vector>

#include "platform/config/CTD.h"
#include "platform/instruments/MemoryImage.h"

namespace tw::instruments {

enum class EFieldByteOrder { kMostSignificantFirst, kLeastSignificantFirst };

class CCastMemoryImage : public CMemoryImage {
 public:
  CCastMemoryImage(const CCTD& configuration, uint32_t samples, uint32_t profiles,
                   EFieldByteOrder order = EFieldByteOrder::kMostSignificantFirst);
  uint32_t Bytes() const override { return static_cast<uint32_t>(m_bytes.size()); }
  uint32_t SampleLength() const override { return m_sampleLength; }
  std::vector<SProfileExtent> Profiles() const override;
  uint8_t ByteAt(uint32_t address) const override { return m_bytes[address]; }

 private:
  std::vector<uint8_t> m_bytes;
  uint32_t m_sampleLength = 0;
  uint32_t m_profiles = 1;
};

}  // namespace tw::instruments
