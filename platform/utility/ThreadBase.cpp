#include "platform/utility/ThreadBase.h"

#include <chrono>
#include <climits>
#include <mutex>

#include "platform/os/DebugOutput.h"
#include "platform/os/Messages.h"

namespace TWUtility {

namespace {

// The exit code of a run that an exception ended.
constexpr DWORD kExceptionExitCode = 1;

// How often a wait for a thread looks again for messages sent to the waiting
// thread, in case one came in just before the wait began. Only the latency
// of such a message depends on it, never a result.
constexpr auto kSentMessageCheck = std::chrono::milliseconds(10);

}  // namespace

CThreadBase::CThreadBase() = default;

CThreadBase::~CThreadBase() {
  if (!m_hThread) return;
  if (IsThreadRunning() && !m_bLastAct && GetCurrentThreadId() != m_dwThreadID)
    OutputDebugString(("CThreadBase::~CThreadBase() - thread " + m_strNickname + " still runs\n").c_str());
  CloseHandle(m_hThread);
}

int CThreadBase::StartThread() {
  if (IsThreadRunning()) return 0;
  if (m_hThread) {
    CloseHandle(m_hThread);
    m_hThread = nullptr;
    m_dwThreadID = 0;
  }
  m_bLastAct = false;
  // Started suspended, so that handle, name and priority are in place before
  // ThreadFunction runs its first line.
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, &CThreadBase::GenericThreadFunction, this, CREATE_SUSPENDED, &id);
  if (!thread) {
    OutputDebugString("CThreadBase::StartThread failed to start up the thread\n");
    return 0;
  }
  m_hThread = thread;
  m_dwThreadID = id;
  if (!m_strNickname.empty()) tw::os::SetThreadNickname(thread, m_strNickname);
  if (m_nPriority != THREAD_PRIORITY_NORMAL) ::SetThreadPriority(thread, m_nPriority);
  ResumeThread(thread);
  return 1;
}

void CThreadBase::SetNickname(const char* nickname) {
  m_strNickname = nickname ? nickname : "";
  if (m_hThread) tw::os::SetThreadNickname(m_hThread, m_strNickname);
}

int CThreadBase::SetThreadPriority(int priority) {
  if (m_hThread && !::SetThreadPriority(m_hThread, priority)) return 0;
  m_nPriority = priority;
  return 1;
}

BOOL CThreadBase::GetExitCode(DWORD* code) {
  if (!m_hThread || !code) return FALSE;
  return GetExitCodeThread(m_hThread, code);
}

bool CThreadBase::IsThreadRunning() {
  DWORD code = 0;
  return GetExitCode(&code) && code == STILL_ACTIVE;
}

bool CThreadBase::IsFinishing() { return m_hThread && (m_bLastAct || !IsThreadRunning()); }

void CThreadBase::WaitForThread() {
  if (!m_hThread || GetCurrentThreadId() == m_dwThreadID) return;
  HANDLE thread = m_hThread;  // kept open by this object while it waits
  for (;;) {
    // Handles what was sent to this thread; the impossible filter leaves
    // every posted message where it is.
    MSG msg;
    PeekMessage(&msg, reinterpret_cast<HWND>(~uintptr_t{0}), UINT_MAX, UINT_MAX, PM_NOREMOVE);
    std::unique_lock<std::mutex> lock(KernelLock());
    if (thread->TrySatisfyWait(false) || m_bLastAct) return;
    // Woken by the thread's end, its last act and every message sent here.
    KernelCondition().wait_for(lock, kSentMessageCheck);
    if (thread->TrySatisfyWait(false) || m_bLastAct) return;
  }
}

void CThreadBase::BeginLastAct() {
  {
    // Under the kernel lock, so that a waiter between its check and its
    // wait cannot miss it.
    std::lock_guard<std::mutex> lock(KernelLock());
    m_bLastAct = true;
  }
  KernelNotifyAll();
}

DWORD CThreadBase::GenericThreadFunction(LPVOID object) {
  auto* self = static_cast<CThreadBase*>(object);
  if (!self) return 0;
  // Once ThreadFunction has returned the object may be gone: nothing here
  // touches it afterwards.
  const std::string nickname = self->m_strNickname;
  try {
    return self->ThreadFunction();
  } catch (...) {
    OutputDebugString(("CThreadBase - an exception ended the thread " + nickname + "\n").c_str());
  }
  return kExceptionExitCode;
}

}  // namespace TWUtility
