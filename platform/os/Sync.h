#pragma once
// Critical sections, semaphores and events. Only unnamed objects: the suite
// never shares one by name.
#include <mutex>

#include "platform/os/Handles.h"

// Re-entrant: the owning thread may enter again and leaves as often as it entered.
struct CRITICAL_SECTION {
  std::recursive_mutex mutex;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

// The section is usable from its construction; these keep the calls of the
// Windows code meaningful without doing anything.
void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);

// `attributes` and `name` are accepted for the Windows signatures and ignored.
// NULL with ERROR_INVALID_PARAMETER unless 0 <= initial <= maximum and maximum > 0.
HANDLE CreateSemaphore(const void* attributes, LONG initialCount, LONG maximumCount,
                       LPCSTR name);
// Adds `count`. A release that would pass the maximum changes nothing and
// fails with ERROR_TOO_MANY_POSTS; `previous` gets the count before the release.
BOOL ReleaseSemaphore(HANDLE semaphore, LONG count, LONG* previous);

HANDLE CreateEvent(const void* attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

namespace tw::os {

// Holds a critical section for a scope.
class CriticalSectionLock {
 public:
  explicit CriticalSectionLock(CRITICAL_SECTION& section) : section_(section) {
    EnterCriticalSection(&section_);
  }
  ~CriticalSectionLock() { LeaveCriticalSection(&section_); }
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

 private:
  CRITICAL_SECTION& section_;
};

}  // namespace tw::os
