#include "libs/sockets/SocketDataSource.h"

#include <cstdio>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWSockets {

using TWUtility::CDiagnostics;

namespace {

// Characters the reader takes from the queue at once.
constexpr std::size_t kTakeAtOnce = 4096;

}  // namespace

CSocketDataSource::CSocketDataSource() {
  CDiagnostics::Log("CSocketDataSource::CSocketDataSource() starting up.",
                    CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  InitializeCriticalSection(&m_lock);
  m_hSignal = CreateSemaphore(nullptr, 1, 1, nullptr);
  if (!m_hSignal)
    CDiagnostics::LogError("CreateSemaphore() failed in CSocketDataSource::CSocketDataSource().", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
  m_hRoom = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  m_taken.reserve(kTakeAtOnce);
  CDiagnostics::Log("CSocketDataSource::CSocketDataSource() shutting down.",
                    CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
}

CSocketDataSource::~CSocketDataSource() {
  Cleanup();
  DeleteCriticalSection(&m_lock);
  if (m_hSignal) CloseHandle(m_hSignal);
  if (m_hRoom) CloseHandle(m_hRoom);
}

void CSocketDataSource::Put(const char* data, int length) {
  if (!data || length <= 0) return;
  for (;;) {
    {
      tw::os::CriticalSectionLock lock(m_lock);
      if (m_bRefusing) return;
      // Without the event to wait on, the bound cannot be kept: better a
      // longer queue than a receiver that spins.
      if (static_cast<int>(m_queue.size()) < QUEUE_LIMIT || !m_hRoom) {
        m_bPutWaits = false;
        const bool wasEmpty = m_queue.empty();
        for (int i = 0; i < length; ++i)
          if (data[i] != 0) m_queue.push_back(static_cast<unsigned char>(data[i]));
        m_nCount = static_cast<int>(m_queue.size());
        // The reader waits only after it found the queue empty under the
        // lock, so only the first characters of an empty queue wake it.
        if (m_hSignal && wasEmpty && !m_queue.empty()) ReleaseSemaphore(m_hSignal, 1, nullptr);
        return;
      }
      m_bPutWaits = true;
    }
    WaitForSingleObject(m_hRoom, INFINITE);
  }
}

void CSocketDataSource::EndOfClient() {
  tw::os::CriticalSectionLock lock(m_lock);
  ++m_nStreamsPut;
  m_queue.push_back(kClientEnd);
  m_nCount = static_cast<int>(m_queue.size());
  if (m_hSignal) ReleaseSemaphore(m_hSignal, 1, nullptr);
}

unsigned CSocketDataSource::StreamBeingPut() {
  tw::os::CriticalSectionLock lock(m_lock);
  return m_nStreamsPut;
}

bool CSocketDataSource::Take() {
  m_taken.clear();
  m_nNextTaken = 0;
  tw::os::CriticalSectionLock lock(m_lock);
  while (!m_queue.empty() && m_taken.size() < kTakeAtOnce) {
    m_taken.push_back(m_queue.front());
    m_queue.pop_front();
  }
  m_nCount = static_cast<int>(m_queue.size());
  // A waiting Put goes on once half the queue is free, not for every block
  // taken: fewer wake-ups back and forth.
  if (m_bPutWaits && m_nCount <= QUEUE_LIMIT / 2 && m_hRoom) {
    m_bPutWaits = false;
    SetEvent(m_hRoom);
  }
  return !m_taken.empty();
}

int CSocketDataSource::Read() {
  for (;;) {
    // A forced end comes ahead of every character, also of those taken;
    // looked at without the lock, which would cost every character dear.
    for (int forced = m_nForcedEnds.load(); forced > 0;) {
      if (m_nForcedEnds.compare_exchange_weak(forced, forced - 1)) {
        m_bAtEnd = true;
        m_bAtClientEnd = false;
        return -1;
      }
    }
    if (m_nNextTaken < m_taken.size() || Take()) {
      const int c = m_taken[m_nNextTaken++];
      if (c == kClientEnd) {
        ++m_nStreamsRead;
        m_bDiscarding = false;
        m_bAtEnd = m_bAtClientEnd = true;
        return -1;
      }
      if (m_bDiscarding) continue;
      m_bAtEnd = m_bAtClientEnd = false;
      return c;
    }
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
    ++m_nForcedEnds;
    m_bRefusing = true;
    m_nCount = static_cast<int>(m_queue.size()) + 1;
    if (m_hSignal) ReleaseSemaphore(m_hSignal, 1, nullptr);
    if (m_hRoom) SetEvent(m_hRoom);
  }
  CDiagnostics::Log("ForceEndOfFile done.", CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
}

int CSocketDataSource::QueueSize() {
  tw::os::CriticalSectionLock lock(m_lock);
  return m_nCount;
}

void CSocketDataSource::Cleanup() {
  tw::os::CriticalSectionLock lock(m_lock);
  m_queue.clear();
  m_nCount = 0;
  m_nForcedEnds = 0;
  m_bRefusing = false;
  m_bPutWaits = false;
  // Stream numbers go on: a drop asked for in an earlier run must never
  // match a client of this one.
  m_nStreamsRead = m_nStreamsPut;
  m_taken.clear();
  m_nNextTaken = 0;
  m_bAtEnd = m_bAtClientEnd = m_bDiscarding = false;
}

}  // namespace TWSockets
