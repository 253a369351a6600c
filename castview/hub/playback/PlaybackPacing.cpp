#include "castview/hub/playback/PlaybackPacing.h"

#include <cmath>

namespace CV2004 {

uint32_t DelayFromSeconds(double secondsPerScan) {
  const double seconds = std::fabs(secondsPerScan);
  if (!(seconds >= 0.0005)) return 0;
  // A rate of weeks a scan is no playback anyone waits for: the delay is
  // kept within its 32 bits.
  const double milliseconds = std::floor(seconds * 1000.0);
  if (milliseconds >= 4294967295.0) return UINT32_MAX;
  const auto delay = static_cast<uint32_t>(milliseconds);
  return delay < 1 ? 1 : delay;
}

uint32_t FasterDelay(uint32_t delay, bool normalPacing) {
  const uint32_t faster = delay > 0 ? static_cast<uint32_t>(2ull * delay / 3) : 0;
  return faster == 0 && !normalPacing ? 1 : faster;
}

uint32_t SlowerDelay(uint32_t delay) {
  if (delay == 0) return 1;
  const uint64_t slower = 3ull * delay / 2;
  const uint64_t grown = slower > delay ? slower : 3ull * delay;
  return grown > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(grown);
}

uint32_t NoWaitDelay(uint32_t delay, bool normalPacing) { return normalPacing ? 0 : delay; }

}  // namespace CV2004
