#include "platform/utility/ThreadBase.h"

#include "platform/os/DebugOutput.h"
#include "platform/os/Messages.h"

namespace TWUtility {

namespace {

// The exit code of a run that an exception ended.
constexpr DWORD kExceptionExitCode = 1;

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
  // The handle stays open while this object waits; the last act is a flag,
  // which BeginLastAct wakes the wait for.
  tw::os::WaitHandlingSentMessages(m_hThread, [this] { return m_bLastAct.load(); });
}

void CThreadBase::BeginLastAct() {
  m_bLastAct = true;
  KernelNotifyAll();  // touches nothing of this object, which may be gone by now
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
