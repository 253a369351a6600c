#pragma once
// The memory of a simulated TWL 97 temperature logger: 512-byte pages, each a
// header of 32-bit little-endian numbers (sample interval, logical page,
// number of its first sample, a word not used, time of its first sample in
// seconds since 1 January 2000) and then 123 samples of one 32-bit word each
// (a thermistor count, always above 0). The memory ends with the last sample,
// so the last page may be short. The pages follow a sampling plan.
#include <cstdint>
#include <string>

#include "platform/instruments/MemoryImage.h"

namespace tw::instruments {

bool IsTwl97(const std::string& deviceType);
// The loggers PortalkUSB manages: TWL 97, TWL 83plus and TWL 83plus IM.
bool IsUsbLogger(const std::string& deviceType);

inline constexpr uint32_t kTwl97PageBytes = 512;
inline constexpr uint32_t kTwl97PageHeaderBytes = 20;
// The logger's memory, of which the pages written are the first.
inline constexpr uint32_t kTwl97MemoryBytes = 1u << 21;
inline constexpr uint32_t kTwl97SamplesPerPage = (kTwl97PageBytes - kTwl97PageHeaderBytes) / 4;

struct STwl97SamplingPlan {
  int32_t interval = 60;          // seconds between samples; 0 or less: two a second
  int32_t startTime = 757382400;  // the first sample, seconds since 2000 (1 January 2024 00:00:00)
  uint32_t samples = 1000;
};

class CTwl97MemoryImage : public CByteMemoryImage {
 public:
  explicit CTwl97MemoryImage(const STwl97SamplingPlan& plan);
  // The samples, not the bytes of the pages over the sample length.
  uint32_t Samples() const override { return m_plan.samples; }
  std::vector<SProfileExtent> Profiles() const override { return {{0, Bytes()}}; }
  const STwl97SamplingPlan& Plan() const { return m_plan; }

 private:
  STwl97SamplingPlan m_plan;
};

}  // namespace tw::instruments
