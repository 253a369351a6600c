#pragma once
// Threads, started as CreateThread starts them. Their handles are waitable
// (signalled when the thread has ended) and counted: a handle may be closed
// while its thread still runs.
//
// POSIX can neither suspend nor kill a thread, so both are cooperative here:
// - SuspendThread and ResumeThread keep the Windows suspend count and return
//   the previous one, but the thread stops only at its next
//   tw::os::PausePoint() (a thread that suspends itself stops in the call).
//   A thread created with CREATE_SUSPENDED runs nothing until it is resumed.
// - TerminateThread only asks the thread to stop: PausePoint() returns at
//   once, StopRequested() turns true, and the thread function ends itself.
//   It does not wait; the owner waits for the handle and then closes it.
// No thread is ever killed, and no owner may let a thread run on past itself:
// tw::os::ScopedThread stops, joins and closes for its owner.
#include <cstddef>
#include <functional>
#include <string>

#include "platform/os/Handles.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

inline constexpr DWORD CREATE_SUSPENDED = 0x00000004;
inline constexpr DWORD MAXIMUM_SUSPEND_COUNT = 127;

inline constexpr int THREAD_PRIORITY_IDLE = -15;
inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
inline constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

// `attributes` and `stackSize` are accepted for the Windows signature and ignored.
HANDLE CreateThread(const void* attributes, std::size_t stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, DWORD* threadId);
// STILL_ACTIVE while the thread runs, then what its function returned.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
// The previous suspend count, or (DWORD)-1 on failure.
DWORD SuspendThread(HANDLE thread);
DWORD ResumeThread(HANDLE thread);
// Asks for a stop (see above). `exitCode` becomes the exit code only of a
// thread created suspended and stopped before it was ever resumed: its
// function never runs. Any other thread runs its function, which ends itself.
BOOL TerminateThread(HANDLE thread, DWORD exitCode);
// Recorded and read back; the scheduler is left alone (raising a priority
// needs privileges that programs here do not have).
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
// Unique in the process, never 0; a thread not started here gets one on first call.
DWORD GetCurrentThreadId();

namespace tw::os {

// CreateThread for C++ callers: `body` runs on the new thread.
HANDLE StartThread(std::function<DWORD()> body, DWORD creationFlags = 0, DWORD* threadId = nullptr);

// On a thread started here: waits while the thread is suspended. False once a
// stop was asked for (the thread should then end). Elsewhere true at once.
bool PausePoint();
// True on a thread started here once TerminateThread asked it to stop.
bool StopRequested();

// The thread's name in log lines.
BOOL SetThreadNickname(HANDLE thread, const std::string& nickname);
std::string ThreadNickname(HANDLE thread);
// The calling thread's nickname; empty for a thread not started here.
std::string CurrentThreadNickname();

// Owns a thread handle: when it goes, asks the thread to stop, waits for its
// end and closes the handle.
class ScopedThread {
 public:
  ScopedThread() = default;
  explicit ScopedThread(HANDLE thread) : thread_(thread) {}
  ~ScopedThread() { StopAndJoin(); }
  ScopedThread(ScopedThread&& other) noexcept : thread_(other.thread_.Release()) {}
  ScopedThread& operator=(ScopedThread&& other) noexcept;
  HANDLE Get() const { return thread_.Get(); }
  void StopAndJoin();

 private:
  UniqueHandle thread_;
};

}  // namespace tw::os
