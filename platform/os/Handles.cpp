#include "platform/os/Handles.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <unordered_set>

#include "platform/os/Clock.h"

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

// The live objects; guarded by KernelLock. Never destroyed, since threads and
// static objects may close handles during program exit.
std::unordered_set<const KernelObject*>& LiveObjects() {
  static auto* live = new std::unordered_set<const KernelObject*>;
  return *live;
}

}  // namespace

struct KernelObjectAccess {
  // KernelLock held. True when the last reference went: the caller deletes the
  // object once it has let go of the lock (a destructor may need the lock).
  static bool DropReference(KernelObject* object) {
    if (--object->references_ > 0) return false;
    LiveObjects().erase(object);
    return true;
  }
  static void AddReference(KernelObject* object) { ++object->references_; }
};

KernelObject::KernelObject() {
  tw::os::KernelGuard lock;
  LiveObjects().insert(this);
}

KernelObject::~KernelObject() {
  // Normally gone from the table already; this covers objects deleted directly.
  tw::os::KernelGuard lock;
  LiveObjects().erase(this);
}

namespace {

bool IsLive(HANDLE handle) { return LiveObjects().count(handle) != 0; }

}  // namespace

BOOL CloseHandle(HANDLE handle) {
  bool last = false;
  {
    tw::os::KernelGuard lock;
    if (!IsLive(handle)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    last = KernelObjectAccess::DropReference(handle);
  }
  if (last) delete handle;
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  return tw::os::WaitForObjectsUntil(count, handles, waitAll, tw::os::DeadlineAfter(milliseconds));
}

namespace {

// The wait of WaitForObjectsUntil and WaitForObjectOnSteadyClock: until the
// suite clock reaches `deadline`, or, when `steadyUntil` is given, until the
// steady clock reaches it.
DWORD WaitForObjects(DWORD count, const HANDLE* handles, BOOL waitAll, uint64_t deadline,
                     const std::chrono::steady_clock::time_point* steadyUntil) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  tw::os::KernelGuard lock;
  for (DWORD i = 0; i < count; ++i) {
    if (!IsLive(handles[i]) || !handles[i]->IsWaitable()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    // Waiting for all of them, one object twice would be taken as two (two
    // counts of a semaphore) while it gives only one: refused, as on Windows.
    if (waitAll && std::find(handles, handles + i, handles[i]) != handles + i) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return WAIT_FAILED;
    }
  }
  // Hold the objects for the wait, so a handle closed meanwhile cannot pull
  // one away from under it, and be woken by each of them.
  std::array<HANDLE, MAXIMUM_WAIT_OBJECTS> objects;
  std::array<tw::os::WaitRegistration, MAXIMUM_WAIT_OBJECTS> registrations;
  for (DWORD i = 0; i < count; ++i) {
    objects[i] = handles[i];
    KernelObjectAccess::AddReference(objects[i]);
    registrations[i].Register(objects[i]->Waiters());
  }

  DWORD result = WAIT_TIMEOUT;
  const auto taken = [&] {
    if (waitAll) {
      // All at once or none: take them only when every one is signalled.
      for (DWORD i = 0; i < count; ++i)
        if (!objects[i]->TrySatisfyWait(false)) return false;
      for (DWORD i = 0; i < count; ++i) objects[i]->TrySatisfyWait(true);
      result = WAIT_OBJECT_0;
      return true;
    }
    for (DWORD i = 0; i < count; ++i) {
      if (objects[i]->TrySatisfyWait(true)) {
        result = WAIT_OBJECT_0 + i;
        return true;
      }
    }
    return false;
  };
  if (!steadyUntil) {
    tw::os::WaitUntil(lock, deadline, taken, objects[0]);
  } else {
    while (!taken() && std::chrono::steady_clock::now() < *steadyUntil)
      tw::os::BlockUntilWoken(lock, steadyUntil, objects[0]);
  }

  std::array<HANDLE, MAXIMUM_WAIT_OBJECTS> gone;
  DWORD goneCount = 0;
  for (DWORD i = 0; i < count; ++i) {
    registrations[i].Unregister();
    if (KernelObjectAccess::DropReference(objects[i])) gone[goneCount++] = objects[i];
  }
  lock.unlock();
  for (DWORD i = 0; i < goneCount; ++i) delete gone[i];
  return result;
}

}  // namespace

DWORD tw::os::WaitForObjectsUntil(DWORD count, const HANDLE* handles, BOOL waitAll, uint64_t deadline) {
  return WaitForObjects(count, handles, waitAll, deadline, nullptr);
}

DWORD tw::os::WaitForObjectOnSteadyClock(HANDLE handle, std::chrono::microseconds span) {
  const auto until = std::chrono::steady_clock::now() + span;
  return WaitForObjects(1, &handle, FALSE, kNoDeadline, &until);
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

namespace tw::os {

KernelObject* LookUpHandle(HANDLE handle) {
  tw::os::KernelGuard lock;
  if (IsLive(handle)) return handle;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

bool IsLiveHandle(HANDLE handle) { return IsLive(handle); }

std::size_t WaitsOn(HANDLE handle) {
  tw::os::KernelGuard lock;
  return IsLive(handle) ? handle->Waiters().Size() : 0;
}

bool AddHandleReference(HANDLE handle) {
  tw::os::KernelGuard lock;
  if (!IsLive(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  KernelObjectAccess::AddReference(handle);
  return true;
}

}  // namespace tw::os
