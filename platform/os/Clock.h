#pragma once
// The one clock of the suite. Every tick count, sleep, time-out, timer and
// wall-clock read goes through here, so a test can install a ManualClock and
// move time on by hand: nothing then waits on real seconds, and a wait of
// 1000 ms ends exactly when the test has advanced the clock by 1000 ms.
//
// By default ticks and waits follow the steady clock and wall time the
// system clock.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>

#include "platform/os/Win.h"

using ULONGLONG = uint64_t;

// Windows field widths; wDayOfWeek counts from Sunday = 0.
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// Milliseconds of the suite clock; the 32-bit forms wrap at 2^32 as on Windows.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
DWORD timeGetTime();

void GetLocalTime(SYSTEMTIME* time);
void GetSystemTime(SYSTEMTIME* time);  // UTC

// Sleep(0) only yields; any other span waits on the suite clock.
void Sleep(DWORD milliseconds);

namespace tw::os {

// Wall-clock seconds since 1970 (UTC), as time() gives them; localtime_r turns
// them into the local time that GetLocalTime shows.
std::time_t CurrentTime();
// The same from the system's coarse clock (its last tick, a few milliseconds
// behind at most), which is much cheaper to read: for code that stamps every
// received byte with its second. Under a manual clock, CurrentTime().
std::time_t CoarseCurrentTime();

// The 64-bit tick count behind GetTickCount.
uint64_t Ticks();

// Deadlines are tick counts; kNoDeadline waits for ever.
inline constexpr uint64_t kNoDeadline = UINT64_MAX;
uint64_t DeadlineAfter(DWORD milliseconds);  // INFINITE gives kNoDeadline

// The wait every wait of this layer is made of, and the time base of every
// timed one. With KernelLock held through `kernelLock`, blocks until ready()
// (checked first and after each wake-up, with the lock held) or until the
// suite clock reaches `deadline`. The caller has registered the thread with
// the WaitList of everything ready() looks at (platform/os/Waits.h); a timed
// wait under a ManualClock is woken by its Advance. Returns ready()'s last
// answer. `waitedFor` names what is waited for (BlockUntilWoken).
bool WaitUntil(std::unique_lock<std::mutex>& kernelLock, uint64_t deadline,
               const std::function<bool()>& ready, const void* waitedFor = nullptr);

// A clock for tests: installed while the object lives (the previous clock
// comes back after it), time moves only by Advance. Advancing wakes the
// timed waits (and only those) and makes due timers fire. A Sleep or timed
// wait under it blocks until some other thread advances the clock (or
// PumpFor does). Destroy it only when no thread waits on it any more.
class ManualClock {
 public:
  // Ticks start away from zero, since code often keeps 0 for "never". The
  // wall clock starts at 1 January 2000 00:00:00 UTC.
  explicit ManualClock(uint64_t startTicks = 1'000'000);
  ~ManualClock();
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  // Moves ticks and wall time on together.
  void Advance(uint64_t milliseconds);
  // Sets the wall clock (ticks are left alone) from a local or a UTC time.
  void SetLocalTime(const SYSTEMTIME& local);
  void SetSystemTime(const SYSTEMTIME& utc);

  // Handshake for tests: blocks until at least `count` threads sit in timed
  // waits on this clock (sleeps, timed waits, message loops with a timer
  // pending) and have looked at the time since the last Advance, so that an
  // Advance now reaches them. False if that does not happen within ten real
  // seconds (a test fault, reported rather than hanging the run).
  bool WaitForTimedWaiters(std::size_t count);

 private:
  friend struct ClockAccess;
  ManualClock* previous_ = nullptr;
  // Changed under KernelLock, read without it.
  std::atomic<uint64_t> ticks_;
  std::atomic<int64_t> wallMs_;  // milliseconds since 1970 UTC
  uint64_t generation_ = 0;      // counts Advance calls; guarded by KernelLock
};

// The ManualClock installed now, or nullptr when the real clock runs.
ManualClock* InstalledManualClock();

}  // namespace tw::os
