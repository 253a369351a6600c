#pragma once
// How a thread waits and who wakes it: the one mechanism under every wait of
// this layer (object waits, message loops, a SendMessage's reply, sleeps,
// suspended threads), described in this folder's README.
//
// Every thread has one waiter, which only that thread blocks on. Whatever
// can be waited for (an object's signalled state, a message queue's input,
// the manual clock) keeps a WaitList of the threads waiting for it now. A
// wait registers the calling thread with the list of each thing it waits for
// (WaitRegistration), then blocks in WaitUntil (platform/os/Clock.h) until one
// of them wakes it; whoever changes such a state wakes that list and no one
// else. State, lists and registrations change under KernelLock only.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

// The one lock under which kernel objects, message queues and waits change
// state. It is a leaf: nothing else is locked or called while it is held.
// Take it through tw::os::KernelGuard, which delivers the wake-ups made
// under it.
std::mutex& KernelLock();
// Wakes every thread that waits now, so that each looks again at what it
// waits for: for flags kept outside the kernel objects (a modal loop's end,
// say), set before the call. Call without KernelLock held.
void KernelNotifyAll();
// Notified by KernelNotifyAll; nothing in this layer waits on it.
std::condition_variable_any& KernelCondition();

namespace tw::os {

struct ThreadWaiter;
class WaitRegistration;

// The threads waiting for one thing now. Guarded by KernelLock.
class WaitList {
 public:
  WaitList() = default;
  WaitList(const WaitList&) = delete;
  WaitList& operator=(const WaitList&) = delete;

  // KernelLock held: wakes the threads registered now. Call after changing
  // the state they wait for; each looks again and takes what is its.
  void WakeAll();
  // KernelLock held. How many waits are registered (for tests).
  std::size_t Size() const;

 private:
  friend class WaitRegistration;
  WaitRegistration* first_ = nullptr;
};

// The calling thread, registered with a list while this lives. Made and
// destroyed with KernelLock held; empty until Register is called.
class WaitRegistration {
 public:
  WaitRegistration() = default;
  explicit WaitRegistration(WaitList& list) { Register(list); }
  ~WaitRegistration() { Unregister(); }
  WaitRegistration(const WaitRegistration&) = delete;
  WaitRegistration& operator=(const WaitRegistration&) = delete;

  void Register(WaitList& list);
  // Leaves the list now (before the lock is let go for good, say).
  void Unregister();

 private:
  friend class WaitList;
  WaitList* list_ = nullptr;
  ThreadWaiter* waiter_ = nullptr;
  WaitRegistration* previous_ = nullptr;
  WaitRegistration* next_ = nullptr;
};

// KernelLock for a scope; a std::unique_lock, so waits take it. A wake-up
// made while it is held reaches its thread when it lets go of the lock, so a
// woken thread does not find the lock still held by its waker.
class KernelGuard : public std::unique_lock<std::mutex> {
 public:
  KernelGuard();
  ~KernelGuard() { unlock(); }
  KernelGuard(const KernelGuard&) = delete;
  KernelGuard& operator=(const KernelGuard&) = delete;
  void unlock();
};

// KernelLock held. The calling thread's waiter, for a wake-up meant for this
// thread alone (a SendMessage's reply). It stays valid after the thread's
// end (it goes to the next thread), so a late wake-up costs that thread a
// look and nothing else.
ThreadWaiter& CurrentWaiter();
// KernelLock held: wakes that one thread once the KernelGuard held lets go.
void Wake(ThreadWaiter& waiter);

// KernelLock held through `lock`, let go while blocked: blocks the calling
// thread until a list it is registered with or Wake wakes it, KernelNotifyAll
// runs, or the steady clock reaches `until` (when given). It may also return
// for nothing (having delivered the calling thread's own wake-ups of others
// first, say): callers look at their condition again. WaitUntil is the wait
// built on it. `waitedFor` names what the thread waits for (an object, a
// message queue, a reply's receiver; null for anything else): how long the
// thread watches for its wake-up is learnt from its waits for that thing.
void BlockUntilWoken(std::unique_lock<std::mutex>& lock,
                     const std::chrono::steady_clock::time_point* until = nullptr,
                     const void* waitedFor = nullptr);

// For tests: how many wake-ups were meant for the calling thread so far
// (every WakeAll of a list it was registered with, every Wake of it).
std::uint64_t WakeUpsOfThisThread();

// How long a blocking thread watches for its wake-up before it sleeps,
// learnt from its waits for one thing. A watch that catches the wake-up
// saves the waker a kernel wake-up and the waiter a reschedule (a reply, the
// next record of a busy queue); one that does not is processor time thrown
// away (a queue woken once a scan, 100 us apart at 10,000 scans a second; a
// message loop between a person's clicks; a reply that takes milliseconds).
// So every wait, watched or not, is scored by what a watch of the present
// length would have done: caught, it is worth the longest watch less the time
// it watched; missed, its whole length is lost. The thread watches only
// while the recent scores add up to a gain (their mean, an eighth for each
// new score): a thing that answers within the watch mostly, or at once often
// enough, is watched for; one that answers late as often as not is slept
// for at once, and since sleeping waits are scored too, it is watched for
// again as soon as its answers come fast. The length is at least twice the
// last answer that came within the longest watch, an eighth less after each
// wait answered later or not at all, down to none.
class SpinBudget {
 public:
  static constexpr std::chrono::nanoseconds kLongest{30'000};
  static constexpr std::chrono::nanoseconds kShortest{1'000};  // below this a watch is given up

  // How long the next wait watches (0: it sleeps at once).
  std::chrono::nanoseconds NextWatch() const {
    return m_gain > std::chrono::nanoseconds::zero() ? m_limit : std::chrono::nanoseconds::zero();
  }
  // The wait was woken `after` its start (while watching or asleep).
  void Answered(std::chrono::nanoseconds after);
  // The wait ended by its time-out, or returned for nothing.
  void Unanswered();
  // How long a watch lasts when the thread watches.
  std::chrono::nanoseconds Limit() const { return m_limit; }
  // The mean score of the recent waits: the thread watches while it is above 0.
  std::chrono::nanoseconds Gain() const { return m_gain; }

 private:
  void Score(std::chrono::nanoseconds score);
  void Shorten();
  std::chrono::nanoseconds m_limit = kLongest;
  std::chrono::nanoseconds m_gain{0};
};

// For tests: how long the calling thread's next wait for `waitedFor` (as
// given to BlockUntilWoken) would watch for its wake-up.
std::chrono::nanoseconds NextWatchOfThisThread(const void* waitedFor);

}  // namespace tw::os
