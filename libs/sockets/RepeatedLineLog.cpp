#include "libs/sockets/RepeatedLineLog.h"

#include "platform/os/Clock.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWSockets {

using TWUtility::CDiagnostics;

CRepeatedLineLog::CRepeatedLineLog(const char* kind) : m_strKind(kind) {}

CRepeatedLineLog::~CRepeatedLineLog() { Flush(); }

bool CRepeatedLineLog::Log(const std::string& line, int level) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const uint64_t now = tw::os::Ticks();
  if (!m_bStarted || now - m_periodStart >= PERIOD_MS) {
    WriteCountLocked();
    m_bStarted = true;
    m_periodStart = now;
    m_nWritten = 0;
  }
  if (m_nWritten < LINES_PER_PERIOD) {
    ++m_nWritten;
    CDiagnostics::Log(line.c_str(), level);
    return true;
  }
  if (m_nNotWritten == 0 || level < m_nLevel) m_nLevel = level;
  ++m_nNotWritten;
  return false;
}

void CRepeatedLineLog::Flush() {
  std::lock_guard<std::mutex> lock(m_mutex);
  WriteCountLocked();
}

void CRepeatedLineLog::WriteCountLocked() {
  if (m_nNotWritten == 0) return;
  const std::string line =
      m_strKind + ": " + std::to_string(m_nNotWritten) + " more lines of the kind were not written.";
  CDiagnostics::Log(line.c_str(), m_nLevel);
  m_nNotWritten = 0;
}

}  // namespace TWSockets
