/*
 * Starts and stops a worker thread around one atomic flag: raised while no run is wanted, lowered
 * just before a start.
 */
#include "castview/rem/RemThread.h"

#include <string>

#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CVAcq {

using TWUtility::CDiagnostics;

CThread::CThread(const char* nickname) { SetNickname(nickname); }

CThread::~CThread() = default;

int CThread::StartStoppableThread() {
  m_bStop = 0;
  const int started = StartThread();
  // Raised again after a failed start, so that IsStopRequested does not suggest a running loop.
  if (!started) m_bStop = 1;
  return started;
}

// The flag goes up in every case, even without a thread. Only another thread wakes and waits: a
// thread waiting for its own end would never return.
void CThread::Stop() {
  const std::string beginning = GetNickname() + "::Stop() beginning\n";
  CDiagnostics::Log(beginning.c_str(), CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  m_bStop = 1;
  if (!GetThreadHandle()) {
    CDiagnostics::Log("CThread::Stop() - invalid thread handle.", CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  } else if (!IsThreadRunning()) {
    CDiagnostics::Log("CThread::Stop() - valid handle, but thread has already stopped.",
                      CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  } else if (GetCurrentThreadId() != GetThreadID()) {
    WakeThread();
    WaitForThread();
    CDiagnostics::Log("CThread::Stop() - thread has stopped.", CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  }
  CDiagnostics::Log(beginning.c_str(), CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
}

}  // namespace CVAcq
