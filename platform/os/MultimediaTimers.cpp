#include "platform/os/MultimediaTimers.h"

#include <algorithm>
#include <map>
#include <set>
#include <memory>
#include <mutex>

#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/os/Sync.h"
#include "platform/os/Thread.h"

namespace {

constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 1000000;

struct SEvent {
  tw::os::UniqueHandle cancel;  // manual-reset: set to cancel the wait
  tw::os::UniqueHandle thread;
  DWORD threadId = 0;
  uint64_t due = 0;  // the tick at which it fires
};

struct STimers {
  std::mutex lock;
  std::multiset<UINT> periods;
  std::map<UINT, std::unique_ptr<SEvent>> events;
  UINT nextId = 1;
};

STimers& Timers() {
  static STimers* timers = new STimers;  // outlives every static that may kill an event
  return *timers;
}

// Takes an event out of the table: whoever takes it owns its handles.
std::unique_ptr<SEvent> TakeEvent(UINT id) {
  STimers& timers = Timers();
  std::lock_guard<std::mutex> hold(timers.lock);
  auto found = timers.events.find(id);
  if (found == timers.events.end()) return nullptr;
  std::unique_ptr<SEvent> event = std::move(found->second);
  timers.events.erase(found);
  return event;
}

}  // namespace

MMRESULT timeGetDevCaps(LPTIMECAPS caps, UINT size) {
  if (!caps || size < sizeof(TIMECAPS)) return MMSYSERR_INVALPARAM;
  caps->wPeriodMin = kPeriodMin;
  caps->wPeriodMax = kPeriodMax;
  return TIMERR_NOERROR;
}

MMRESULT timeBeginPeriod(UINT period) {
  if (period < kPeriodMin || period > kPeriodMax) return TIMERR_NOCANDO;
  STimers& timers = Timers();
  std::lock_guard<std::mutex> hold(timers.lock);
  timers.periods.insert(period);
  return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT period) {
  STimers& timers = Timers();
  std::lock_guard<std::mutex> hold(timers.lock);
  auto found = timers.periods.find(period);
  if (found == timers.periods.end()) return TIMERR_NOCANDO;
  timers.periods.erase(found);
  return TIMERR_NOERROR;
}

MMRESULT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT event) {
  (void)resolution;
  if (!callback || (event & TIME_PERIODIC) || delay < kPeriodMin || delay > kPeriodMax) return 0;
  auto record = std::make_unique<SEvent>();
  record->cancel.Reset(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  if (!record->cancel) return 0;
  const HANDLE cancel = record->cancel.Get();
  // The delay runs from this call, not from whenever the event's thread
  // first runs: a thread that a loaded machine starts late fires on time.
  const uint64_t due = tw::os::DeadlineAfter(delay);
  record->due = due;
  STimers& timers = Timers();
  std::lock_guard<std::mutex> hold(timers.lock);
  UINT id = timers.nextId++;
  if (id == 0) id = timers.nextId++;
  SEvent& stored = *(timers.events[id] = std::move(record));
  // The thread takes its record out of the table under the table's lock,
  // which this call holds until the record is complete.
  HANDLE thread = tw::os::StartThread(
      [id, cancel, due, callback, user]() -> DWORD {
        if (tw::os::WaitForObjectsUntil(1, &cancel, FALSE, due) == WAIT_TIMEOUT) callback(id, 0, user, 0, 0);
        const std::unique_ptr<SEvent> gone = TakeEvent(id);  // unless it was killed meanwhile
        return 0;
      },
      0, &stored.threadId);
  if (!thread) {
    timers.events.erase(id);
    return 0;
  }
  stored.thread.Reset(thread);
  tw::os::SetThreadNickname(thread, "multimedia timer");
  return id;
}

MMRESULT timeKillEvent(UINT timerId) {
  const std::unique_ptr<SEvent> event = TakeEvent(timerId);
  if (!event) return MMSYSERR_INVALPARAM;
  SetEvent(event->cancel.Get());
  // A callback that kills its own event cannot wait for itself.
  if (event->threadId != GetCurrentThreadId()) WaitForSingleObject(event->thread.Get(), INFINITE);
  return TIMERR_NOERROR;
}

namespace tw::os {

int MultimediaPeriodsInUse() {
  STimers& timers = Timers();
  std::lock_guard<std::mutex> hold(timers.lock);
  return static_cast<int>(timers.periods.size());
}

int MultimediaEventsPending() {
  STimers& timers = Timers();
  std::lock_guard<std::mutex> hold(timers.lock);
  return static_cast<int>(timers.events.size());
}

uint64_t MultimediaEventDue() {
  STimers& timers = Timers();
  std::lock_guard<std::mutex> hold(timers.lock);
  uint64_t due = kNoDeadline;
  for (const auto& [id, event] : timers.events) due = std::min(due, event->due);
  return due;
}

}  // namespace tw::os
