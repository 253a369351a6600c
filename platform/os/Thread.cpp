#include "platform/os/Thread.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <system_error>
#include <thread>

#include "platform/os/Clock.h"
#include "platform/os/Messages.h"

namespace {

// Windows' code for a thread that ended by an exception nobody caught.
constexpr DWORD kUncaughtExceptionExitCode = 574;
// Windows' error for a suspend count that would pass its maximum.
constexpr DWORD kErrorSignalRefused = 156;

class ThreadObject : public KernelObject {
 public:
  ~ThreadObject() override {
    if (!thread.joinable()) return;
    // The thread's own reference may be the last one: it cannot join itself.
    if (thread.get_id() == std::this_thread::get_id())
      thread.detach();
    else
      thread.join();
  }
  bool TrySatisfyWait(bool) override { return finished; }

  std::thread thread;
  DWORD id = 0;
  std::function<DWORD()> body;
  // Guarded by KernelLock.
  DWORD exitCode = STILL_ACTIVE;
  DWORD stopExitCode = 0;
  DWORD suspendCount = 0;
  bool finished = false;
  bool stopRequested = false;
  int priority = THREAD_PRIORITY_NORMAL;
  std::string nickname;
  // The thread itself while it is held at a pause point; woken by a resume
  // or a stop. (Waiters() are those waiting for its end.)
  tw::os::WaitList pauseWaiters;
};

std::atomic<DWORD> g_lastThreadId{0};
thread_local DWORD t_threadId = 0;
thread_local ThreadObject* t_self = nullptr;

DWORD NewThreadId() { return g_lastThreadId += 4; }

DWORD RunBody(ThreadObject& self) {
  try {
    return self.body();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "thread %u ended by an exception: %s\n", self.id, e.what());
  } catch (...) {
    std::fprintf(stderr, "thread %u ended by an exception\n", self.id);
  }
  return kUncaughtExceptionExitCode;
}

void ThreadMain(ThreadObject* self) {
  t_threadId = self->id;
  t_self = self;
  // Created suspended, the thread waits here; a stop asked for meanwhile means
  // its function never runs. A thread that was not held always runs its function.
  bool heldAndStopped;
  {
    tw::os::KernelGuard lock;
    tw::os::WaitRegistration resumed(self->pauseWaiters);
    tw::os::WaitUntil(lock, tw::os::kNoDeadline,
                      [self] { return self->suspendCount == 0 || self->stopRequested; });
    heldAndStopped = self->suspendCount > 0;
  }
  const DWORD code = heldAndStopped ? self->stopExitCode : RunBody(*self);
  self->body = nullptr;  // what the body holds is released on its own thread
  tw::os::EndThreadMessageQueue();
  {
    tw::os::KernelGuard lock;
    self->exitCode = code;
    self->finished = true;
    self->Waiters().WakeAll();
  }
  t_self = nullptr;
  CloseHandle(self);  // the thread's own reference
}

// Runs `change` on the thread object under KernelLock; `failed` when the
// handle is no thread. `Wakes::Paused` when the change may let the thread
// go on from a pause point.
enum class Wakes { Nobody, Paused };
template <class R, class Change>
R WithThread(HANDLE handle, R failed, Change change, Wakes wakes = Wakes::Nobody) {
  tw::os::KernelGuard lock;
  ThreadObject* thread = tw::os::LiveObject<ThreadObject>(handle);
  if (!thread) return failed;
  R result = change(*thread);
  if (wakes == Wakes::Paused) thread->pauseWaiters.WakeAll();
  return result;
}

}  // namespace

HANDLE CreateThread(const void*, std::size_t, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, DWORD* threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return tw::os::StartThread([start, parameter] { return start(parameter); }, creationFlags,
                             threadId);
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode) {
  if (!exitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return WithThread<BOOL>(thread, FALSE, [&](ThreadObject& t) {
    *exitCode = t.exitCode;
    return TRUE;
  });
}

DWORD SuspendThread(HANDLE thread) {
  ThreadObject* self = t_self;
  const DWORD previous = WithThread<DWORD>(thread, DWORD(-1), [](ThreadObject& t) {
    if (t.suspendCount >= MAXIMUM_SUSPEND_COUNT) {
      SetLastError(kErrorSignalRefused);
      return DWORD(-1);
    }
    return t.suspendCount++;
  });
  if (previous != DWORD(-1) && thread == self) tw::os::PausePoint();
  return previous;
}

DWORD ResumeThread(HANDLE thread) {
  return WithThread<DWORD>(thread, DWORD(-1), [](ThreadObject& t) {
    const DWORD previous = t.suspendCount;
    if (previous > 0) --t.suspendCount;
    return previous;
  }, Wakes::Paused);
}

BOOL TerminateThread(HANDLE thread, DWORD exitCode) {
  return WithThread<BOOL>(thread, FALSE, [&](ThreadObject& t) {
    if (!t.stopRequested) t.stopExitCode = exitCode;
    t.stopRequested = true;
    return TRUE;
  }, Wakes::Paused);
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
  const bool valid = (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST) ||
                     priority == THREAD_PRIORITY_IDLE || priority == THREAD_PRIORITY_TIME_CRITICAL;
  if (!valid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return WithThread<BOOL>(thread, FALSE, [&](ThreadObject& t) {
    t.priority = priority;
    return TRUE;
  });
}

int GetThreadPriority(HANDLE thread) {
  return WithThread<int>(thread, THREAD_PRIORITY_ERROR_RETURN,
                         [](ThreadObject& t) { return t.priority; });
}

DWORD GetCurrentThreadId() {
  if (t_threadId == 0) t_threadId = NewThreadId();
  return t_threadId;
}

namespace tw::os {

HANDLE StartThread(std::function<DWORD()> body, DWORD creationFlags, DWORD* threadId) {
  HANDLE handle = MakeHandle<ThreadObject>();
  if (!handle) return nullptr;
  auto* thread = static_cast<ThreadObject*>(handle);
  thread->id = NewThreadId();
  thread->body = std::move(body);
  thread->suspendCount = (creationFlags & CREATE_SUSPENDED) ? 1 : 0;
  AddHandleReference(handle);  // the thread's own, dropped when it ends
  try {
    thread->thread = std::thread(ThreadMain, thread);
  } catch (const std::system_error&) {
    CloseHandle(handle);
    CloseHandle(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (threadId) *threadId = thread->id;
  return handle;
}

bool PausePoint() {
  ThreadObject* self = t_self;
  if (!self) return true;
  tw::os::KernelGuard lock;
  WaitRegistration resumed(self->pauseWaiters);
  WaitUntil(lock, kNoDeadline, [self] { return self->suspendCount == 0 || self->stopRequested; });
  return !self->stopRequested;
}

bool StopRequested() {
  ThreadObject* self = t_self;
  if (!self) return false;
  tw::os::KernelGuard lock;
  return self->stopRequested;
}

BOOL SetThreadNickname(HANDLE thread, const std::string& nickname) {
  return WithThread<BOOL>(thread, FALSE, [&](ThreadObject& t) {
    t.nickname = nickname;
    return TRUE;
  });
}

std::string ThreadNickname(HANDLE thread) {
  return WithThread<std::string>(thread, std::string(), [](ThreadObject& t) { return t.nickname; });
}

std::string CurrentThreadNickname() {
  ThreadObject* self = t_self;
  if (!self) return std::string();
  tw::os::KernelGuard lock;
  return self->nickname;
}

ScopedThread& ScopedThread::operator=(ScopedThread&& other) noexcept {
  if (this != &other) {
    StopAndJoin();
    thread_.Reset(other.thread_.Release());
  }
  return *this;
}

void ScopedThread::StopAndJoin() {
  if (!thread_) return;
  TerminateThread(thread_.Get(), 0);
  WaitForSingleObject(thread_.Get(), INFINITE);
  thread_.Reset();
}

}  // namespace tw::os
