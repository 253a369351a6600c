/*
 * Supplies wall time, tick counts and timed waits, from the system's clocks or from an installed
 * ManualClock that moves only when told to. Deadlines are tick values, and WaitUntil rechecks its
 * condition and deadline after each wake-up. Under a manual clock a timed wait records which
 * generation it has seen, Advance starts a new one and wakes the waits, and WaitForTimedWaiters
 * lets a caller hold back until enough of them have caught up.
 */
#include "platform/os/Clock.h"

#include <chrono>
#include <list>
#include <thread>

#include "platform/os/Handles.h"

namespace tw::os {

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

std::atomic<ManualClock*> g_manual{nullptr};

// The timed waits in progress while a manual clock is installed, each with the
// clock generation it last looked at; guarded by KernelLock. Advance wakes
// `timed`; `slotsChanged` wakes WaitForTimedWaiters.
struct TimedWaiters {
  struct Slot {
    const ManualClock* clock;
    uint64_t generation;
  };
  std::list<Slot> slots;
  WaitList timed;
  WaitList slotsChanged;
};

TimedWaiters& Waiters() {
  static auto* waiters = new TimedWaiters;  // never destroyed: threads may outlive statics
  return *waiters;
}

SYSTEMTIME ToSystemTime(int64_t wallMs, bool local) {
  int64_t seconds = wallMs / 1000;
  int64_t ms = wallMs % 1000;
  // Division rounds towards zero, so times before 1970 are moved to the second below: -1 ms
  // becomes second -1 and 999 ms.
  if (ms < 0) {
    ms += 1000;
    --seconds;
  }
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  if (local)
    localtime_r(&t, &parts);
  else
    gmtime_r(&t, &parts);
  return SYSTEMTIME{static_cast<WORD>(parts.tm_year + 1900), static_cast<WORD>(parts.tm_mon + 1),
                    static_cast<WORD>(parts.tm_wday),        static_cast<WORD>(parts.tm_mday),
                    static_cast<WORD>(parts.tm_hour),        static_cast<WORD>(parts.tm_min),
                    static_cast<WORD>(parts.tm_sec),         static_cast<WORD>(ms)};
}

int64_t FromSystemTime(const SYSTEMTIME& time, bool local) {
  std::tm parts{};
  parts.tm_year = time.wYear - 1900;
  parts.tm_mon = time.wMonth - 1;
  parts.tm_mday = time.wDay;
  parts.tm_hour = time.wHour;
  parts.tm_min = time.wMinute;
  parts.tm_sec = time.wSecond;
  // Lets mktime work out whether daylight saving time applies.
  parts.tm_isdst = -1;
  const std::time_t seconds = local ? std::mktime(&parts) : timegm(&parts);
  return static_cast<int64_t>(seconds) * 1000 + time.wMilliseconds;
}

}  // namespace

struct ClockAccess {
  static int64_t WallMs() {
    if (ManualClock* manual = g_manual.load()) return manual->wallMs_.load();
    return duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  }
  // Uses the steady clock, so a change of the system time doesn't shift deadlines.
  static uint64_t Ticks() {
    if (ManualClock* manual = g_manual.load()) return manual->ticks_.load();
    return duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  static uint64_t Generation(const ManualClock& clock) { return clock.generation_; }
};

std::time_t CurrentTime() {
  const int64_t ms = ClockAccess::WallMs();
  // Rounds down for negative times as well: -1 gives -1000 / 1000 = -1, where plain division would
  // give 0.
  return static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
}

std::time_t CoarseCurrentTime() {
  if (g_manual.load()) return CurrentTime();
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0) return CurrentTime();
  return now.tv_sec;
}

uint64_t Ticks() { return ClockAccess::Ticks(); }

ManualClock* InstalledManualClock() { return g_manual.load(); }

// The sum is 64 bits wide, so a deadline doesn't wrap where the 32-bit GetTickCount does.
uint64_t DeadlineAfter(DWORD milliseconds) {
  return milliseconds == INFINITE ? kNoDeadline : Ticks() + milliseconds;
}

bool WaitUntil(std::unique_lock<std::mutex>& kernelLock, uint64_t deadline,
               const std::function<bool()>& ready, const void* waitedFor) {
  TimedWaiters& waiters = Waiters();
  std::list<TimedWaiters::Slot>::iterator slot = waiters.slots.end();
  WaitRegistration timed;
  bool satisfied = false;
  for (;;) {
    // Tested before the deadline, so a condition already met counts even with a time-out of 0 or
    // when time has just run out.
    if (ready()) {
      satisfied = true;
      break;
    }
    if (deadline != kNoDeadline && Ticks() >= deadline) break;
    ManualClock* manual = g_manual.load();
    if (deadline == kNoDeadline) {
      BlockUntilWoken(kernelLock, nullptr, waitedFor);
    } else if (!manual) {
      // Ticks counts milliseconds from the steady clock's own epoch, so the deadline converts
      // directly to a time point.
      const std::chrono::steady_clock::time_point until{milliseconds(deadline)};
      BlockUntilWoken(kernelLock, &until, waitedFor);
    } else {
      // Advance wakes the timed waits, so no time-out is needed here.
      if (slot == waiters.slots.end()) {
        // The null clock matches no installed one, so the comparison below always records the
        // first look. List iterators stay valid while other waits come and go.
        slot = waiters.slots.insert(waiters.slots.end(), {nullptr, 0});
        timed.Register(waiters.timed);
      }
      const TimedWaiters::Slot looked{manual, ClockAccess::Generation(*manual)};
      if (slot->clock != looked.clock || slot->generation != looked.generation) {
        *slot = looked;
        waiters.slotsChanged.WakeAll();
      }
      BlockUntilWoken(kernelLock, nullptr, waitedFor);
    }
  }
  if (slot != waiters.slots.end()) waiters.slots.erase(slot);
  return satisfied;
}

ManualClock::ManualClock(uint64_t startTicks)
    : ticks_(startTicks), wallMs_(int64_t{946'684'800} * 1000) {
  {
    tw::os::KernelGuard lock;
    // Keeps the clock installed before, which the destructor puts back; nested clocks must
    // therefore be destroyed in reverse order.
    previous_ = g_manual.exchange(this);
  }
  KernelNotifyAll();
}

ManualClock::~ManualClock() {
  {
    tw::os::KernelGuard lock;
    g_manual.store(previous_);
  }
  KernelNotifyAll();
}

void ManualClock::Advance(uint64_t milliseconds) {
  {
    // Time and generation change under the kernel lock and before the wake-up, so a woken wait
    // sees the new time.
    tw::os::KernelGuard lock;
    ticks_ += milliseconds;
    wallMs_ += static_cast<int64_t>(milliseconds);
    ++generation_;
    Waiters().timed.WakeAll();
  }
}

// Moves wall time only; ticks, and with them all deadlines, stay as they are.
void ManualClock::SetLocalTime(const SYSTEMTIME& local) {
  wallMs_ = FromSystemTime(local, true);
}

void ManualClock::SetSystemTime(const SYSTEMTIME& utc) { wallMs_ = FromSystemTime(utc, false); }

// Counts only waits that have looked at the current generation: right after Advance, two waits
// still on the old one count as 0. The limit is ten seconds of real time, since manual time may be
// standing still.
bool ManualClock::WaitForTimedWaiters(std::size_t count) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  tw::os::KernelGuard lock;
  TimedWaiters& waiters = Waiters();
  WaitRegistration changes(waiters.slotsChanged);
  for (;;) {
    std::size_t n = 0;
    for (const TimedWaiters::Slot& s : waiters.slots)
      if (s.clock == this && s.generation == generation_) ++n;
    if (n >= count) return true;
    if (std::chrono::steady_clock::now() >= limit) return false;
    BlockUntilWoken(lock, &limit);
  }
}

}  // namespace tw::os

// The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(tw::os::Ticks()); }
ULONGLONG GetTickCount64() { return tw::os::Ticks(); }
DWORD timeGetTime() { return GetTickCount(); }

void GetLocalTime(SYSTEMTIME* time) {
  if (time) *time = tw::os::ToSystemTime(tw::os::ClockAccess::WallMs(), true);
}

void GetSystemTime(SYSTEMTIME* time) {
  if (time) *time = tw::os::ToSystemTime(tw::os::ClockAccess::WallMs(), false);
}

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  tw::os::KernelGuard lock;
  // Nothing wakes a sleep before its time: it learns a watch of its own (none).
  static const char sleeping = 0;
  // With a condition that is never true, only the deadline ends the sleep; INFINITE has none, so
  // that sleep doesn't return.
  tw::os::WaitUntil(lock, tw::os::DeadlineAfter(milliseconds), [] { return false; }, &sleeping);
}
