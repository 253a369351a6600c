#include "platform/instruments/CastMemoryImage.h"

#include <algorithm>

#include "platform/instruments/SimulatedCast.h"

namespace tw::instruments {

CCastMemoryImage::CCastMemoryImage(const CCTD& configuration, uint32_t samples, uint32_t profiles,
                                   EFieldByteOrder order)
    : m_profiles(profiles ? profiles : 1) {
  const CSimulatedCast cast(configuration);
  const std::vector<SScanField> layout = configuration.GetScanLayout();
  const int scans = cast.GetScanCount();
  m_sampleLength = static_cast<uint32_t>(configuration.GetScanBytes());
  m_bytes.reserve(static_cast<std::size_t>(samples) * m_sampleLength);
  for (uint32_t i = 0; i < samples && scans > 0; ++i) {
    std::vector<uint8_t> scan = cast.ScanBytes(static_cast<int>(i % static_cast<uint32_t>(scans)));
    if (order == EFieldByteOrder::kLeastSignificantFirst)
      for (const SScanField& field : layout)
        if (field.offset + field.bytes <= static_cast<int>(scan.size()))
          std::reverse(scan.begin() + field.offset, scan.begin() + field.offset + field.bytes);
    m_bytes.insert(m_bytes.end(), scan.begin(), scan.end());
  }
}

std::vector<SProfileExtent> CCastMemoryImage::Profiles() const {
  std::vector<SProfileExtent> profiles;
  const uint32_t samples = Samples();
  for (uint32_t p = 0; p < m_profiles && samples > 0; ++p) {
    const uint32_t first = samples * p / m_profiles;
    const uint32_t last = samples * (p + 1) / m_profiles;
    if (last > first) profiles.push_back({first * m_sampleLength, (last - first) * m_sampleLength});
  }
  return profiles;
}

}  // namespace tw::instruments
