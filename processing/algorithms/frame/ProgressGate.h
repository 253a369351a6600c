#pragma once
// Which percentages reach the progress window. Every one that reaches it is
// a round trip to the window's thread, and a library may report after every
// block of scans: a percentage goes on only when it differs from the one the
// window shows and when the last one went at least kProgressInterval ago,
// so the window's text changes at most a few times a second however fast
// the scans go. The first percentage of a pass always goes.
#include <cstdint>

inline constexpr uint64_t kProgressIntervalMs = 250;

class CProgressGate {
 public:
  // A new pass: the window's bar starts again.
  void Reset() { m_bSent = false; }

  // True when `percent` is to be sent at tick count `now` (milliseconds);
  // it is then taken as shown.
  bool Admits(int percent, uint64_t now) {
    if (m_bSent && (percent == m_nShown || now - m_nSentAt < kProgressIntervalMs)) return false;
    m_bSent = true;
    m_nShown = percent;
    m_nSentAt = now;
    return true;
  }

 private:
  bool m_bSent = false;
  int m_nShown = 0;
  uint64_t m_nSentAt = 0;
};
