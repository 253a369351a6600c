#include "libs/sockets/SocketDataSource.h"

#include <cstdio>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWSockets {

using TWUtility::CDiagnostics;

CSocketDataSource::CSocketDataSource() {
  CDiagnostics::Log("CSocketDataSource::CSocketDataSource() starting up.",
                    CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  InitializeCriticalSection(&m_lock);
  m_hSignal = CreateSemaphore(nullptr, 1, 1, nullptr);
  if (!m_hSignal)
    CDiagnostics::LogError("CreateSemaphore() failed in CSocketDataSource::CSocketDataSource().", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
  CDiagnostics::Log("CSocketDataSource::CSocketDataSource() shutting down.",
                    CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
}

CSocketDataSource::~CSocketDataSource() {
  Cleanup();
  DeleteCriticalSection(&m_lock);
  if (m_hSignal) CloseHandle(m_hSignal);
}

void CSocketDataSource::Put(const char* data, int length) {
  if (!data) return;
  tw::os::CriticalSectionLock lock(m_lock);
  for (int i = 0; i < length; ++i)
    if (data[i] != 0) m_queue.push_back(static_cast<unsigned char>(data[i]));
  m_nCount = static_cast<int>(m_queue.size());
  if (m_hSignal && !m_queue.empty()) ReleaseSemaphore(m_hSignal, 1, nullptr);
}

int CSocketDataSource::Read() {
  for (;;) {
    const int c = Get();
    if (c != 0) return c;
    // The semaphore only wakes this wait; the queue is looked at again.
    if (!m_hSignal) {
      Sleep(0);
      continue;
    }
    if (WaitForSingleObject(m_hSignal, INFINITE) == WAIT_FAILED) {
      char text[80];
      std::snprintf(text, sizeof text, "WAIT_FAILED in CSocketDataSource::Read - error = %d \n",
                    static_cast<int>(GetLastError()));
      OutputDebugString(text);
      Sleep(0);
    }
  }
}

void CSocketDataSource::ForceEndOfFile() {
  CDiagnostics::Log("ForceEndOfFile called.", CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  {
    tw::os::CriticalSectionLock lock(m_lock);
    m_queue.push_front(-1);
    m_nCount = static_cast<int>(m_queue.size());
    if (m_hSignal) ReleaseSemaphore(m_hSignal, 1, nullptr);
  }
  CDiagnostics::Log("ForceEndOfFile done.", CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
}

int CSocketDataSource::QueueSize() {
  tw::os::CriticalSectionLock lock(m_lock);
  return m_nCount;
}

int CSocketDataSource::Get() {
  tw::os::CriticalSectionLock lock(m_lock);
  m_nCount = static_cast<int>(m_queue.size());
  if (m_queue.empty()) return 0;
  const int c = m_queue.front();
  m_queue.pop_front();
  --m_nCount;
  return c;
}

void CSocketDataSource::Cleanup() {
  tw::os::CriticalSectionLock lock(m_lock);
  m_queue.clear();
  m_nCount = 0;
}

}  // namespace TWSockets
