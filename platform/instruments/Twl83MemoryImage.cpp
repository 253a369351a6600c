#include "platform/instruments/Twl83MemoryImage.h"

#include "platform/instruments/SimulatedCast.h"

namespace tw::instruments {

CTwl83MemoryImage::CTwl83MemoryImage(const CCTD& configuration, uint32_t samples, uint32_t profiles,
                                     const SCastPlan& plan)
    : CByteMemoryImage(configuration.GetScanBytes() >= 15 ? 12 : 7, profiles) {
  const CSimulatedCast cast(configuration, plan);
  // The TWL 81 scan: temperature 3, conductivity 3, [pressure 3, pressure
  // temperature 2,] time 4, each most significant byte first.
  const bool pressure = SampleLength() == 12;
  const int scans = cast.GetScanCount();
  for (uint32_t i = 0; i < samples && scans > 0; ++i) {
    const std::vector<uint8_t> scan = cast.ScanBytes(static_cast<int>(i % static_cast<uint32_t>(scans)));
    const std::size_t time = scan.size() - 4;
    for (int b = 3; b >= 0; --b) m_bytes.push_back(scan[time + static_cast<std::size_t>(b)]);
    for (int b = 2; b >= 0; --b) m_bytes.push_back(scan[static_cast<std::size_t>(b)]);
    if (pressure) {
      for (int b = 2; b >= 0; --b) m_bytes.push_back(scan[6 + static_cast<std::size_t>(b)]);
      m_bytes.push_back(scan[9]);
      m_bytes.push_back(scan[10]);
    }
  }
}

}  // namespace tw::instruments
