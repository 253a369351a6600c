#pragma once
// Kernel objects behind HANDLE: semaphores, events, threads, processes, files
// and pipes. Every object derives from KernelObject and changes its signalled
// state under KernelLock; then it wakes the threads waiting on it, and only
// those (platform/os/Waits.h). A wait on several objects registers with each.
//
// A handle is the object's address. The objects alive are kept in a table, so
// a closed or made-up handle is refused (ERROR_INVALID_HANDLE) instead of
// being followed. An object counts references: its creator's handle is the
// first; CloseHandle drops one and the last one deletes the object (a thread
// keeps one of its own while it runs, so its handle may be closed early).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "platform/os/Waits.h"
#include "platform/os/Win.h"

class KernelObject {
 public:
  // Enters the table with one reference. Do not construct while holding KernelLock.
  KernelObject();
  virtual ~KernelObject();
  KernelObject(const KernelObject&) = delete;
  KernelObject& operator=(const KernelObject&) = delete;

  // Called with KernelLock held. True when the object is signalled now; when
  // `consume` is set the wait takes it (a semaphore's count, an auto-reset
  // event's state).
  virtual bool TrySatisfyWait(bool consume) = 0;
  // True for objects that can be waited on (a file handle cannot).
  virtual bool IsWaitable() const { return true; }

  // KernelLock held. The threads waiting on the object now; whoever makes it
  // signalled wakes them with Waiters().WakeAll().
  virtual tw::os::WaitList& Waiters() { return waiters_; }

 private:
  friend struct KernelObjectAccess;
  tw::os::WaitList waiters_;
  int references_ = 1;  // guarded by KernelLock
};

using HANDLE = KernelObject*;
// The all-ones value the system uses for an invalid handle.
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~uintptr_t{0});

inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

BOOL CloseHandle(HANDLE handle);
// WAIT_OBJECT_0 (+ index), WAIT_TIMEOUT, or WAIT_FAILED with ERROR_INVALID_HANDLE
// (a closed, unknown or unwaitable handle) or ERROR_INVALID_PARAMETER (no handles,
// more than MAXIMUM_WAIT_OBJECTS, or one handle twice when waiting for all). Time-outs run on the suite clock
// (platform/os/Clock.h). None of the objects here can be abandoned, so
// WAIT_ABANDONED is never returned; callers still test for it.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

// The calling thread's last error, as GetLastError gives it.
DWORD GetLastError();
void SetLastError(DWORD code);

namespace tw::os {

// WaitForMultipleObjects until the suite clock reaches `deadline` (a tick
// count; kNoDeadline waits for ever) rather than for a span from the call: a
// wait for a moment fixed earlier that the clock may pass before the wait
// begins.
DWORD WaitForObjectsUntil(DWORD count, const HANDLE* handles, BOOL waitAll, uint64_t deadline);

// WaitForSingleObject for `span` on the steady clock, whatever clock is
// installed: for pacing (a consumer letting records gather unless it is
// signalled), never for a time-out that a test's manual clock would move on.
DWORD WaitForObjectOnSteadyClock(HANDLE handle, std::chrono::microseconds span);

// The live object behind a handle, or nullptr with last error ERROR_INVALID_HANDLE.
KernelObject* LookUpHandle(HANDLE handle);

// For tests: how many waits are registered with the object behind a handle
// now (0 for a handle that is not live).
std::size_t WaitsOn(HANDLE handle);

// KernelLock held: the live object behind a handle as a T, or nullptr (last
// error ERROR_INVALID_HANDLE). Valid while the lock is held.
bool IsLiveHandle(HANDLE handle);
template <class T>
T* LiveObject(HANDLE handle) {
  T* object = IsLiveHandle(handle) ? dynamic_cast<T*>(handle) : nullptr;
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

// One more reference to a live object, dropped again by CloseHandle. False
// (ERROR_INVALID_HANDLE) for a handle that is not live.
bool AddHandleReference(HANDLE handle);

// Keeps the object behind a handle alive for the length of one call, even if
// another thread closes the handle meanwhile. Empty (last error
// ERROR_INVALID_HANDLE) when the handle is not live or not a T.
template <class T>
class HeldObject {
 public:
  explicit HeldObject(HANDLE handle) {
    if (!AddHandleReference(handle)) return;
    object_ = dynamic_cast<T*>(handle);
    if (object_) return;
    CloseHandle(handle);
    SetLastError(ERROR_INVALID_HANDLE);
  }
  ~HeldObject() {
    if (!object_) return;
    DWORD error = GetLastError();
    CloseHandle(object_);
    SetLastError(error);
  }
  HeldObject(const HeldObject&) = delete;
  HeldObject& operator=(const HeldObject&) = delete;

  T* operator->() const { return object_; }
  T* Get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

// A new T as a handle; NULL with ERROR_NOT_ENOUGH_MEMORY when memory ran out.
template <class T, class... Args>
HANDLE MakeHandle(Args&&... args) {
  try {
    return new T(std::forward<Args>(args)...);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

// Owns one handle and closes it when it goes out of scope.
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  ~UniqueHandle() { Reset(); }
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  HANDLE Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Release() {
    HANDLE h = handle_;
    handle_ = nullptr;
    return h;
  }
  void Reset(HANDLE handle = nullptr) {
    if (*this) CloseHandle(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace tw::os
