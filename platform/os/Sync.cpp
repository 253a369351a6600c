/*
 * Implements critical sections, semaphores and events with the Windows call forms. A critical
 * section passes straight through to its mutex, while semaphores and events are kernel objects
 * reached through handles. ReleaseSemaphore, SetEvent and ResetEvent go through ChangeObject,
 * which alters the object under the kernel lock and wakes its waiters when it became signalled;
 * TrySatisfyWait is the other side, where a wait tests and takes the state.
 */
#include "platform/os/Sync.h"

void InitializeCriticalSection(CRITICAL_SECTION*) {}
void DeleteCriticalSection(CRITICAL_SECTION*) {}
void EnterCriticalSection(CRITICAL_SECTION* section) { section->mutex.lock(); }
void LeaveCriticalSection(CRITICAL_SECTION* section) { section->mutex.unlock(); }

namespace {

class Semaphore : public KernelObject {
 public:
  Semaphore(LONG initial, LONG maximum) : count_(initial), maximum_(maximum) {}
  bool TrySatisfyWait(bool consume) override {
    if (count_ == 0) return false;
    // Without consume the count is only tested; a consuming wait takes one unit.
    if (consume) --count_;
    return true;
  }
  // KernelLock held.
  bool Release(LONG count, LONG* previous) {
    if (count <= 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    // Compared by subtraction, since count_ + count could overflow a LONG. With a maximum of 5 and
    // a count of 3, releasing 3 fails (3 > 2) and changes nothing, not even *previous; releasing 2
    // succeeds.
    if (count > maximum_ - count_) {
      SetLastError(ERROR_TOO_MANY_POSTS);
      return false;
    }
    if (previous) *previous = count_;
    count_ += count;
    return true;
  }

 private:
  LONG count_;
  const LONG maximum_;
};

class Event : public KernelObject {
 public:
  Event(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}
  bool TrySatisfyWait(bool consume) override {
    if (!signalled_) return false;
    // An auto-reset event lets one consuming wait through and turns itself off; a manual-reset one
    // stays on until ResetEvent.
    if (consume && !manualReset_) signalled_ = false;
    return true;
  }
  void Set(bool signalled) { signalled_ = signalled; }  // KernelLock held

 private:
  const bool manualReset_;
  bool signalled_;
};

// Changes an object of type T under KernelLock; `change` answers whether it
// worked and whether the object became signalled, which wakes its waiters.
struct Change {
  bool done;
  bool signalled;
};
template <class T, class ChangeFunction>
BOOL ChangeObject(HANDLE handle, ChangeFunction change) {
  // The guard spans lookup, change and wake, so nobody else who takes this lock sees the steps
  // half done.
  tw::os::KernelGuard lock;
  T* object = tw::os::LiveObject<T>(handle);
  if (!object) return FALSE;
  const Change result = change(*object);
  if (result.signalled) object->Waiters().WakeAll();
  return result.done ? TRUE : FALSE;
}

}  // namespace

HANDLE CreateSemaphore(const void*, LONG initialCount, LONG maximumCount, LPCSTR) {
  if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return tw::os::MakeHandle<Semaphore>(initialCount, maximumCount);
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG count, LONG* previous) {
  return ChangeObject<Semaphore>(semaphore, [&](Semaphore& s) {
    const bool released = s.Release(count, previous);
    return Change{released, released};
  });
}

HANDLE CreateEvent(const void*, BOOL manualReset, BOOL initialState, LPCSTR) {
  return tw::os::MakeHandle<Event>(manualReset != FALSE, initialState != FALSE);
}

BOOL SetEvent(HANDLE event) {
  return ChangeObject<Event>(event, [](Event& e) {
    e.Set(true);
    return Change{true, true};
  });
}

BOOL ResetEvent(HANDLE event) {
  return ChangeObject<Event>(event, [](Event& e) {
    e.Set(false);
    return Change{true, false};
  });
}
