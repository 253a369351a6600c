#include "platform/os/Waits.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <ctime>
#include <thread>

namespace tw::os {

// A thread's spin budgets, one for each of the things it waited for lately
// (the one used longest ago gives way to a new one). A thread that waits for
// a reply that comes at once and for a queue woken once a scan learns a watch
// for each. Things are told apart by address only: one that took the place
// of a thing gone inherits its budget, which its own waits soon correct.
class WatchBudgets {
 public:
  SpinBudget& For(const void* waitedFor) {
    ++m_uses;
    Entry* oldest = &m_entries[0];
    for (Entry& entry : m_entries) {
      if (entry.used != 0 && entry.waitedFor == waitedFor) {
        entry.used = m_uses;
        return entry.budget;
      }
      if (entry.used < oldest->used) oldest = &entry;
    }
    *oldest = Entry{waitedFor, SpinBudget{}, m_uses};
    return oldest->budget;
  }
  // What the next wait for `waitedFor` would watch, without counting a use.
  std::chrono::nanoseconds NextWatch(const void* waitedFor) const {
    for (const Entry& entry : m_entries)
      if (entry.used != 0 && entry.waitedFor == waitedFor) return entry.budget.NextWatch();
    return SpinBudget{}.NextWatch();
  }

 private:
  struct Entry {
    const void* waitedFor = nullptr;
    SpinBudget budget;
    std::uint64_t used = 0;  // 0: free
  };
  std::array<Entry, 8> m_entries{};
  std::uint64_t m_uses = 0;
};

// One thread's wake-up: a count that the waiter reads under KernelLock before
// it lets go, and sleeps on (a futex) only while it still holds that value,
// so a wake-up decided under the lock after the waiter looked at its state
// cannot be missed. The woken thread takes the lock back on its own, not
// inside a condition variable's wait, so it may look again for a moment
// first (the waker often still holds it). Never freed: a thread's end hands
// its waiter on to the next thread.
struct ThreadWaiter {
  // Changed under KernelLock; read without it by the waiter's own spin and sleep.
  std::atomic<std::uint32_t> wakeUps{0};
  // Set by the waiter while it sleeps or is about to: only then does a
  // wake-up cost the waker a system call.
  std::atomic<bool> sleeping{false};
  // When it was last woken, under KernelLock: how long a wait took to be
  // answered, without the time its thread then took to wake up.
  std::chrono::steady_clock::time_point wokenAt{};
  // Its thread's alone, read and changed without the lock (reset under it
  // when the waiter goes to the next thread).
  WatchBudgets watches;
  ThreadWaiter* nextFree = nullptr;
};

void SpinBudget::Answered(std::chrono::nanoseconds after) {
  Score(after <= m_limit ? kLongest - after : -m_limit);
  if (after > kLongest)
    Shorten();
  else if (2 * after > m_limit)
    m_limit = std::min(kLongest, 2 * after);  // a watch this long would have caught it
}

void SpinBudget::Unanswered() {
  Score(-m_limit);
  Shorten();
}

void SpinBudget::Score(std::chrono::nanoseconds score) { m_gain += (score - m_gain) / 8; }

void SpinBudget::Shorten() {
  m_limit -= m_limit / 8;
  if (m_limit < kShortest) m_limit = std::chrono::nanoseconds::zero();
}

namespace {

// Every thread blocked now, for KernelNotifyAll; guarded by KernelLock.
WaitList& Blocked() {
  static auto* blocked = new WaitList;  // never destroyed: threads may outlive statics
  return *blocked;
}

// The waiters of ended threads, for the next ones; guarded by KernelLock.
ThreadWaiter* g_freeWaiters = nullptr;

// The wake-ups this thread decided under the lock and delivers when it lets
// go. Plain data, so that it outlives every destructor of the thread; when
// full, a wake-up is delivered at once, under the lock.
constexpr std::size_t kMaxPendingWakeUps = 64;
thread_local ThreadWaiter* t_pendingWakeUps[kMaxPendingWakeUps];
thread_local std::size_t t_pendingCount = 0;

// Wakes the waiter if it sleeps. Its count was raised first; the waiter
// sets `sleeping` before its last look at the count, so one of the two sees
// the other's change (both sequentially consistent).
void WakeSleeper(ThreadWaiter& waiter) {
  if (waiter.sleeping.load())
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&waiter.wakeUps), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

// Sleeps while the waiter's count is `before`, until `until` when given.
void SleepUntilWoken(ThreadWaiter& waiter, std::uint32_t before, const std::chrono::steady_clock::time_point* until) {
  waiter.sleeping.store(true);
  while (waiter.wakeUps.load() == before) {
    timespec left{};
    if (until) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= *until) break;
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(*until - now).count();
      left.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
      left.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    }
    // Returns at once when the count is no longer `before`; a time-out or a
    // signal is looked at by the loop.
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&waiter.wakeUps), FUTEX_WAIT_PRIVATE, before,
            until ? &left : nullptr, nullptr, 0);
  }
  waiter.sleeping.store(false);
}

void DeliverWakeUps() {
  const std::size_t n = t_pendingCount;
  t_pendingCount = 0;
  for (std::size_t i = 0; i < n; ++i) WakeSleeper(*t_pendingWakeUps[i]);
}

// Many waits of a busy program (a SendMessage's reply, a queue thread's next
// record, a message loop's next message) are answered within microseconds.
// A thread that sleeps for them costs its waker a kernel wake-up and itself a
// reschedule, which at thousands a second is most of the work. So a wait first
// watches its wake-up count for as long as its thread's SpinBudget for the
// thing waited for says, then
// sleeps as before; the bound keeps an idle program idle. On one processor
// the waker cannot run while the waiter spins, so there it sleeps at once.
inline void PauseProcessor() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

bool SpinningHelps() {
  static const bool helps = std::thread::hardware_concurrency() > 1;
  return helps;
}

// The lock is held for microseconds at a time, often by the thread that has
// just woken the caller or by one it has just woken: looking again for a
// moment (256 looks, a pause between) before sleeping on it spares the
// caller a reschedule and the holder a wake-up.
void LockLookingAgain(std::unique_lock<std::mutex>& lock) {
  if (SpinningHelps())
    for (int i = 0; i < 256; ++i) {
      if (lock.try_lock()) return;
      PauseProcessor();
    }
  lock.lock();
}

// KernelLock held through `lock`, let go while spinning and held again on
// return. True when the thread was woken meanwhile (it need not sleep).
bool SpinUntilWoken(std::unique_lock<std::mutex>& lock, const ThreadWaiter& waiter, std::uint32_t before,
                    std::chrono::steady_clock::time_point end) {
  lock.unlock();
  bool woken = false;
  while (!woken) {
    for (int i = 0; i < 64 && !woken; ++i) {
      PauseProcessor();
      woken = waiter.wakeUps.load(std::memory_order_acquire) != before;
    }
    if (!woken && std::chrono::steady_clock::now() >= end) break;
  }
  if (woken) {
    LockLookingAgain(lock);
  } else {
    lock.lock();
  }
  return waiter.wakeUps.load(std::memory_order_relaxed) != before;
}

}  // namespace

KernelGuard::KernelGuard() : std::unique_lock<std::mutex>(KernelLock(), std::defer_lock) { LockLookingAgain(*this); }

void KernelGuard::unlock() {
  if (owns_lock()) std::unique_lock<std::mutex>::unlock();
  DeliverWakeUps();
}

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
  // Hands the waiter on at the thread's end.
  struct Holder {
    ThreadWaiter* waiter = nullptr;
    ~Holder() {
      if (!waiter) return;
      std::lock_guard<std::mutex> lock(KernelLock());
      waiter->wakeUps = 0;
      waiter->watches = WatchBudgets{};
      waiter->nextFree = g_freeWaiters;
      g_freeWaiters = waiter;
      waiter = nullptr;
    }
  };
  thread_local Holder holder;
  if (!holder.waiter) {
    if (g_freeWaiters) {
      holder.waiter = g_freeWaiters;
      g_freeWaiters = g_freeWaiters->nextFree;
    } else {
      holder.waiter = new ThreadWaiter;
    }
  }
  return *holder.waiter;
}

void Wake(ThreadWaiter& waiter) {
  waiter.wokenAt = std::chrono::steady_clock::now();
  waiter.wakeUps.fetch_add(1);
  if (t_pendingCount < kMaxPendingWakeUps)
    t_pendingWakeUps[t_pendingCount++] = &waiter;
  else
    WakeSleeper(waiter);
}

void BlockUntilWoken(std::unique_lock<std::mutex>& lock, const std::chrono::steady_clock::time_point* until,
                     const void* waitedFor) {
  if (t_pendingCount > 0) {
    // The threads this one woke must not wait until it wakes itself.
    lock.unlock();
    DeliverWakeUps();
    lock.lock();
    return;
  }
  WaitRegistration blocked(Blocked());
  ThreadWaiter& waiter = CurrentWaiter();
  const std::uint32_t before = waiter.wakeUps.load(std::memory_order_relaxed);
  SpinBudget& budget = waiter.watches.For(waitedFor);
  const auto start = std::chrono::steady_clock::now();
  const auto watch = SpinningHelps() ? budget.NextWatch() : std::chrono::nanoseconds::zero();
  if (watch > std::chrono::nanoseconds::zero()) {
    auto end = start + watch;
    if (until && *until < end) end = *until;
    if (SpinUntilWoken(lock, waiter, before, end)) {
      budget.Answered(waiter.wokenAt - start);
      return;
    }
  }
  if (lock.owns_lock()) lock.unlock();
  SleepUntilWoken(waiter, before, until);
  LockLookingAgain(lock);
  // Answered when it was woken, not when it got a processor again: a thread
  // of a busy machine waits for one far longer than any watch.
  if (waiter.wakeUps.load(std::memory_order_relaxed) != before)
    budget.Answered(waiter.wokenAt - start);
  else
    budget.Unanswered();
}

std::uint64_t WakeUpsOfThisThread() {
  KernelGuard lock;
  return CurrentWaiter().wakeUps.load(std::memory_order_relaxed);
}

std::chrono::nanoseconds NextWatchOfThisThread(const void* waitedFor) {
  KernelGuard lock;
  return CurrentWaiter().watches.NextWatch(waitedFor);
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
    tw::os::KernelGuard lock;
    tw::os::Blocked().WakeAll();
  }
  KernelCondition().notify_all();
}
