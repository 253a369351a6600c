/*
 * Builds a logger's whole memory in the constructor by asking a simulated cast for one scan per
 * sample and appending the bytes. The cast is needed only while building; afterwards the bytes
 * stand alone.
 */
#include "platform/instruments/CastMemoryImage.h"

#include <algorithm>

#include "platform/instruments/SimulatedCast.h"

namespace tw::instruments {

CCastMemoryImage::CCastMemoryImage(const CCTD& configuration, uint32_t samples, uint32_t profiles,
                                   EFieldByteOrder order, const SCastPlan& plan)
    : CByteMemoryImage(static_cast<uint32_t>(configuration.GetScanBytes()), profiles) {
  const CSimulatedCast cast(configuration, plan);
  const std::vector<SScanField> layout = configuration.GetScanLayout();
  const int scans = cast.GetScanCount();
  m_bytes.reserve(static_cast<std::size_t>(samples) * SampleLength());
  // With no scans the loop does not run, which also keeps the modulo from dividing by zero. With
  // 100 scans, sample 250 takes scan 50.
  for (uint32_t i = 0; i < samples && scans > 0; ++i) {
    std::vector<uint8_t> scan = cast.ScanBytes(static_cast<int>(i % static_cast<uint32_t>(scans)));
    // Only the bytes inside each field are reversed; the fields keep their places in the scan.
    if (order == EFieldByteOrder::kLeastSignificantFirst)
      for (const SScanField& field : layout)
        if (field.offset + field.bytes <= static_cast<int>(scan.size()))
          std::reverse(scan.begin() + field.offset, scan.begin() + field.offset + field.bytes);
    m_bytes.insert(m_bytes.end(), scan.begin(), scan.end());
  }
}

}  // namespace tw::instruments
