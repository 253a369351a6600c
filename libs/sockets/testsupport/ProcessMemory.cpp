#include "libs/sockets/testsupport/ProcessMemory.h"

#include <fstream>
#include <string>

#include "platform/testing/Sanitizers.h"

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

bool CPeakMemory::IsMeaningful() { return !tw::testing::kUnderSanitizer; }

std::size_t CPeakMemory::GrowthKB() const {
  const std::size_t peak = StatusKB("VmHWM");
  return peak > m_nStartKB ? peak - m_nStartKB : 0;
}

}  // namespace tw::testing
