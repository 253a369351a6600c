#pragma once
// Kernel objects behind HANDLE: semaphores, events, threads, processes, files
// and pipes. Every waitable object derives from KernelObject; all of them
// change their signalled state under one lock (KernelLock) and wake every
// waiter (KernelNotifyAll), which keeps WaitForMultipleObjects simple and
// lets the manual test clock wake timed waits when it is advanced.
#include <condition_variable>
#include <mutex>

#include "platform/os/Win.h"

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Called with KernelLock held. True when the object is signalled now; when
  // `consume` is set the wait takes it (a semaphore's count, an auto-reset
  // event's state).
  virtual bool TrySatisfyWait(bool consume) = 0;
  // True for objects that can be waited on (a file handle cannot).
  virtual bool IsWaitable() const { return true; }
};

using HANDLE = KernelObject*;
// The all-ones value the system uses for an invalid handle.
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~uintptr_t{0});

std::mutex& KernelLock();
// Wakes every waiter; call after a signalled state changed, with or without KernelLock.
void KernelNotifyAll();
std::condition_variable_any& KernelCondition();

BOOL CloseHandle(HANDLE handle);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

// The calling thread's last error, as GetLastError gives it.
DWORD GetLastError();
void SetLastError(DWORD code);
