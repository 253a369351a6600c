#pragma once
// The percentage of the input read so far, as the progress window shows it:
// position * 100 / total, rounded down. A library may ask after every scan;
// the division is made again only when the position leaves the range of
// positions that give the percentage found last, since a 64-bit division a
// scan costs more than the rest of the progress check.
class CProgressPercent {
 public:
  // total > 0.
  int Of(long long position, long long total) {
    if (total != m_nTotal || position < m_nFrom || position >= m_nTo) {
      m_nTotal = total;
      m_nPercent = static_cast<int>(position * 100 / total);
      // The first positions of this percentage and of the next: the
      // smallest p with p * 100 >= percent * total.
      m_nFrom = (m_nPercent * total + 99) / 100;
      m_nTo = ((m_nPercent + 1LL) * total + 99) / 100;
    }
    return m_nPercent;
  }

 private:
  long long m_nTotal = 0;
  long long m_nFrom = 0;
  long long m_nTo = 0;
  int m_nPercent = 0;
};
