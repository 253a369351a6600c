#pragma once
// The memory the test's own process holds, from /proc/self/status, so that
// a test can show that a stream or a queue did not make it grow.
#include <cstddef>

namespace tw::testing {

class CPeakMemory {
 public:
  // Starts the measure: the peak is reset to what the process holds now.
  CPeakMemory();
  // How far the process's resident memory rose above the start at its
  // highest, in kilobytes.
  std::size_t GrowthKB() const;
  // False in a build with a sanitizer, whose shadow memory grows with what
  // the program touches: the growth then says nothing of the program's own.
  static bool IsMeaningful();

 private:
  std::size_t m_nStartKB;
};

}  // namespace tw::testing
