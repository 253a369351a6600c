#pragma once
// The pace of a playback: the delay between scans that the rate setting
// gives, and how Faster, Slower and No Wait change it. Normal pacing waits
// for the displays before every scan; the queue test (the command line's
// "QueueTest") does not, and then always keeps some delay.
#include <cstdint>

namespace CV2004 {

// Milliseconds between scans for a rate in seconds a scan: none below half
// a millisecond, else the whole milliseconds of it, at least 1.
uint32_t DelayFromSeconds(double secondsPerScan);
// Two thirds of the delay (rounded down); at 0 it stays 0 with normal pacing
// and becomes 1 in the queue test.
uint32_t FasterDelay(uint32_t delay, bool normalPacing);
// Half as long again (rounded down), three times when that would not grow
// it; 0 becomes 1.
uint32_t SlowerDelay(uint32_t delay);
// No delay with normal pacing; the queue test keeps its delay.
uint32_t NoWaitDelay(uint32_t delay, bool normalPacing);

}  // namespace CV2004
