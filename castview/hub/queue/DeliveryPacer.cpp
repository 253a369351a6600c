#include "castview/hub/queue/DeliveryPacer.h"

#include <algorithm>

namespace CV2004 {

std::chrono::microseconds CDeliveryPacer::Emptied(Clock::time_point now, int recordsPerPause) {
  if (!m_bStarted) {
    // The first look only starts the measure.
    m_bStarted = true;
    m_lastEmptied = now;
    m_nTaken = 0;
    return std::chrono::microseconds::zero();
  }
  const std::chrono::nanoseconds since = now - m_lastEmptied;
  if (m_nTaken > 0) {
    // The queue was empty at both ends, so the records taken came in between.
    m_interval = since / m_nTaken;
    m_lastEmptied = now;
    m_nTaken = 0;
  } else {
    // Nothing came since: the interval is at least that long (a stream that
    // stopped stops the pauses).
    m_interval = std::max(m_interval, since);
  }
  if (recordsPerPause < 2 || m_interval >= kLongestPause) return std::chrono::microseconds::zero();
  return std::min<std::chrono::microseconds>(
      std::chrono::duration_cast<std::chrono::microseconds>(m_interval * recordsPerPause), kLongestPause);
}

}  // namespace CV2004
