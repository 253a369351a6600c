#include "platform/os/Waits.h"

namespace tw::os {

// One thread's wake-up. Its condition is used with KernelLock, so a wake-up
// made under the lock after the waiter looked at its state cannot be missed.
struct ThreadWaiter {
  std::condition_variable condition;
  std::uint64_t wakeUps = 0;  // guarded by KernelLock
};

namespace {

// Every thread blocked now, for KernelNotifyAll; guarded by KernelLock.
WaitList& Blocked() {
  static auto* blocked = new WaitList;  // never destroyed: threads may outlive statics
  return *blocked;
}

}  // namespace

void WaitList::WakeAll() {
  for (WaitRegistration* r = first_; r; r = r->next_) Wake(*r->waiter_);
}

std::size_t WaitList::Size() const {
  std::size_t n = 0;
  for (const WaitRegistration* r = first_; r; r = r->next_) ++n;
  return n;
}

void WaitRegistration::Register(WaitList& list) {
  Unregister();
  list_ = &list;
  waiter_ = &CurrentWaiter();
  next_ = list.first_;
  if (next_) next_->previous_ = this;
  list.first_ = this;
}

void WaitRegistration::Unregister() {
  if (!list_) return;
  if (previous_)
    previous_->next_ = next_;
  else
    list_->first_ = next_;
  if (next_) next_->previous_ = previous_;
  list_ = nullptr;
  previous_ = next_ = nullptr;
}

ThreadWaiter& CurrentWaiter() {
  thread_local ThreadWaiter waiter;
  return waiter;
}

void Wake(ThreadWaiter& waiter) {
  ++waiter.wakeUps;
  waiter.condition.notify_one();
}

void BlockUntilWoken(std::unique_lock<std::mutex>& lock,
                     const std::chrono::steady_clock::time_point* until) {
  WaitRegistration blocked(Blocked());
  ThreadWaiter& waiter = CurrentWaiter();
  if (until)
    waiter.condition.wait_until(lock, *until);
  else
    waiter.condition.wait(lock);
}

std::uint64_t WakeUpsOfThisThread() {
  std::lock_guard<std::mutex> lock(KernelLock());
  return CurrentWaiter().wakeUps;
}

}  // namespace tw::os

std::mutex& KernelLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

std::condition_variable_any& KernelCondition() {
  static auto* condition = new std::condition_variable_any;
  return *condition;
}

void KernelNotifyAll() {
  {
    // Under the lock: a thread that looked at its flag before the caller set
    // it is blocked by now, and is woken.
    std::lock_guard<std::mutex> lock(KernelLock());
    tw::os::Blocked().WakeAll();
  }
  KernelCondition().notify_all();
}
