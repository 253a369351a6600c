#include "libs/sockets/testsupport/ProcessMemory.h"

#include <fstream>
#include <string>

namespace tw::testing {

namespace {

std::size_t StatusKB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::stoul(line.substr(prefix.size()));
  return 0;
}

}  // namespace

CPeakMemory::CPeakMemory() {
  // "5" resets the peak resident size to the current one.
  std::ofstream("/proc/self/clear_refs") << "5";
  m_nStartKB = StatusKB("VmRSS");
}

bool CPeakMemory::IsMeaningful() {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
  return false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
  return false;
#else
  return true;
#endif
#else
  return true;
#endif
}

std::size_t CPeakMemory::GrowthKB() const {
  const std::size_t peak = StatusKB("VmHWM");
  return peak > m_nStartKB ? peak - m_nStartKB : 0;
}

}  // namespace tw::testing
