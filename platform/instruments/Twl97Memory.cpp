#include "platform/instruments/Twl97Memory.h"

namespace tw::instruments {

namespace {

void PutWord(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

bool IsTwl97(const std::string& deviceType) { return deviceType == "TWL97"; }

bool IsUsbLogger(const std::string& deviceType) {
  return IsTwl97(deviceType) || deviceType == "TWL83plus" || deviceType == "TWL83plusIM";
}

CTwl97MemoryImage::CTwl97MemoryImage(const STwl97SamplingPlan& plan) : CByteMemoryImage(4, 1), m_plan(plan) {
  const uint32_t pages = (plan.samples + kTwl97SamplesPerPage - 1) / kTwl97SamplesPerPage;
  const uint32_t inLastPage = plan.samples - (pages ? pages - 1 : 0) * kTwl97SamplesPerPage;
  // Whole pages, the last one up to its last sample.
  m_bytes.assign(pages ? (pages - 1) * kTwl97PageBytes + kTwl97PageHeaderBytes + 4 * inLastPage : 0, 0);
  for (uint32_t page = 0; page < pages; ++page) {
    const std::size_t base = static_cast<std::size_t>(page) * kTwl97PageBytes;
    const uint32_t first = page * kTwl97SamplesPerPage;
    // Two a second when the interval is 0 or less.
    const int64_t firstTime = plan.interval > 0 ? int64_t{plan.startTime} + int64_t{first} * plan.interval
                                                : int64_t{plan.startTime} + first / 2;
    PutWord(m_bytes, base + 0, static_cast<uint32_t>(plan.interval));
    PutWord(m_bytes, base + 4, page);
    PutWord(m_bytes, base + 8, first);
    PutWord(m_bytes, base + 12, 0);
    PutWord(m_bytes, base + 16, static_cast<uint32_t>(firstTime));
    const uint32_t count = page + 1 == pages ? inLastPage : kTwl97SamplesPerPage;
    for (uint32_t s = 0; s < count; ++s) {
      // A count near a ratio of 10000 (25 degrees C), drifting slowly.
      const uint32_t sample = first + s;
      PutWord(m_bytes, base + kTwl97PageHeaderBytes + 4 * s, 10000u + (sample * 37u) % 2000u);
    }
  }
}

}  // namespace tw::instruments
