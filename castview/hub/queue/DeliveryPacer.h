#pragma once
// How long a queue thread lets records gather before it looks again, learnt
// from how fast they come.
//
// A thread that waits for every record of a fast stream costs the hub's
// thread a kernel wake-up and itself a reschedule a record: at 10,000 scans a
// second, ten displays' queue threads woken a scan each were a third of
// Castview's processor time. So when the thread has emptied its queue and the
// records have been coming less than a longest pause apart, it pauses for
// about a few records' time (never longer than the longest pause) and then
// takes what came, instead of being woken for each. Slower streams (a 24 Hz
// instrument) wait for each record as before, so their records are no later.
// How many records a pause lets gather is half of what its consumer may
// queue before the hub skips it (the thread's caller says), so that a
// consumer is no more often backed up than when woken for each record.
#include <chrono>

namespace CV2004 {

class CDeliveryPacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::microseconds kLongestPause{1000};

  // A record was taken from the queue.
  void Took() { ++m_nTaken; }
  // The queue was found empty at `now`: the pause, for `recordsPerPause`
  // records to gather, before the thread waits (zero: wait for the next
  // record's signal at once, as always for fewer than 2).
  std::chrono::microseconds Emptied(Clock::time_point now, int recordsPerPause);

 private:
  // When the queue was last found empty after taking records; the records
  // taken since.
  Clock::time_point m_lastEmptied{};
  bool m_bStarted = false;
  int m_nTaken = 0;
  // The records' interval as last seen; no pause until one was seen.
  std::chrono::nanoseconds m_interval = std::chrono::nanoseconds::max();
};

}  // namespace CV2004
