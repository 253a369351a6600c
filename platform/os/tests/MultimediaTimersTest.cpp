/*
 * Arms one-shot multimedia events and checks when, where and how often their callback runs, along
 * with the bookkeeping of timer periods. The callback runs on another thread and reports through
 * an SFired whose address travels as the user value, so that object must stay alive until the
 * event has fired or been killed. Where a ManualClock is used, due times follow its ticks, while
 * the waiting for callbacks to finish runs in real time.
 */
#include "platform/os/MultimediaTimers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/os/Clock.h"
#include "platform/os/Thread.h"

namespace {

// Written by the event's thread while the test's thread reads it, hence the atomics.
struct SFired {
  std::atomic<int> count{0};
  std::atomic<UINT> id{0};
  std::atomic<DWORD> thread{0};
  std::atomic<uint64_t> tick{0};
};

void RecordFiring(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto* fired = reinterpret_cast<SFired*>(user);
  fired->id = id;
  fired->thread = GetCurrentThreadId();
  fired->tick = tw::os::Ticks();
  // Raised last, so a thread that sees the new count also sees the other three values.
  ++fired->count;
}

// Waits (real time, ten seconds at most) until `done` holds.
template <class Done>
bool RealWaitFor(Done done) {
  for (int i = 0; i < 10000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Asks once more after the last sleep, so a condition met during the final millisecond still
  // counts.
  return done();
}

bool EventsGone() {
  return RealWaitFor([] { return tw::os::MultimediaEventsPending() == 0; });
}

TEST(MultimediaTimers, TheRangeOfPeriodsAndEachPeriodEndedOnce) {
  TIMECAPS caps{};
  ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
  EXPECT_EQ(caps.wPeriodMin, 1u);
  EXPECT_GE(caps.wPeriodMax, 1000u);
  EXPECT_EQ(timeGetDevCaps(nullptr, sizeof caps), MMSYSERR_INVALPARAM);
  EXPECT_EQ(timeGetDevCaps(&caps, 1), MMSYSERR_INVALPARAM);

  EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
  EXPECT_EQ(timeBeginPeriod(caps.wPeriodMax + 1), TIMERR_NOCANDO);
  ASSERT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
  EXPECT_EQ(tw::os::MultimediaPeriodsInUse(), 1);
  // Ends are matched by value: 2 is refused while only 1 is in use, and 1 can be ended just as
  // often as it was begun.
  EXPECT_EQ(timeEndPeriod(2), TIMERR_NOCANDO) << "no begin of 2";
  EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
  EXPECT_EQ(timeEndPeriod(1), TIMERR_NOCANDO);
  EXPECT_EQ(tw::os::MultimediaPeriodsInUse(), 0);
}

TEST(MultimediaTimers, AOneShotEventFiresOnceOnItsOwnThreadWhenTheClockReachesItsDelay) {
  tw::os::ManualClock clock;
  SFired fired;
  const uint64_t start = tw::os::Ticks();
  const UINT id = timeSetEvent(948, 1, RecordFiring, reinterpret_cast<DWORD_PTR>(&fired), TIME_ONESHOT);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  clock.Advance(947);
  // At tick 947 of 948 the event must still be waiting, so the count of zero is read only after a
  // timed waiter has been seen again.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_EQ(fired.count, 0);
  clock.Advance(1);
  ASSERT_TRUE(EventsGone());
  EXPECT_EQ(fired.count, 1);
  EXPECT_EQ(fired.id, id);
  EXPECT_EQ(fired.tick, start + 948);
  EXPECT_NE(fired.thread, GetCurrentThreadId());
  // A fired one-shot event is gone: killing it finds nothing.
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
  clock.Advance(5000);
  EXPECT_EQ(fired.count, 1);
}

// The delay runs from the call: moved on at once, before the event's thread
// may have run at all, the clock still fires it at its due tick.
TEST(MultimediaTimers, TheDelayRunsFromTheCallNotFromTheStartOfTheEventsThread) {
  tw::os::ManualClock clock;
  SFired fired;
  const uint64_t start = tw::os::Ticks();
  EXPECT_EQ(tw::os::MultimediaEventDue(), tw::os::kNoDeadline);
  ASSERT_NE(timeSetEvent(250, 1, RecordFiring, reinterpret_cast<DWORD_PTR>(&fired), TIME_ONESHOT), 0u);
  // The due tick is known as soon as timeSetEvent returns: a start of 1000, say, gives 1250.
  EXPECT_EQ(tw::os::MultimediaEventDue(), start + 250);
  clock.Advance(250);
  ASSERT_TRUE(EventsGone());
  EXPECT_EQ(fired.count, 1);
  EXPECT_EQ(fired.tick, start + 250);
  EXPECT_EQ(tw::os::MultimediaEventDue(), tw::os::kNoDeadline);
}

TEST(MultimediaTimers, AKilledEventNeverFiresAndRefusedEventsGetNoIdentifier) {
  tw::os::ManualClock clock;
  SFired fired;
  const auto user = reinterpret_cast<DWORD_PTR>(&fired);
  const UINT id = timeSetEvent(100, 1, RecordFiring, user, TIME_ONESHOT);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  EXPECT_EQ(tw::os::MultimediaEventsPending(), 0);
  clock.Advance(1000);
  EXPECT_EQ(fired.count, 0);

  // A missing callback, a periodic event and a delay of zero are refused with 0, and none of them
  // leaves an event pending.
  EXPECT_EQ(timeSetEvent(100, 1, nullptr, user, TIME_ONESHOT), 0u);
  EXPECT_EQ(timeSetEvent(100, 1, RecordFiring, user, TIME_PERIODIC), 0u);
  EXPECT_EQ(timeSetEvent(0, 1, RecordFiring, user, TIME_ONESHOT), 0u);
  EXPECT_EQ(tw::os::MultimediaEventsPending(), 0);
}

UINT g_killedFromItsCallback = 0;
void KillItself(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  g_killedFromItsCallback = timeKillEvent(id);
  ++reinterpret_cast<SFired*>(user)->count;
}

TEST(MultimediaTimers, ACallbackMayKillItsOwnEvent) {
  SFired fired;
  // On the real clock: a millisecond.
  ASSERT_NE(timeSetEvent(1, 1, KillItself, reinterpret_cast<DWORD_PTR>(&fired), TIME_ONESHOT), 0u);
  ASSERT_TRUE(EventsGone());
  // The kill inside the callback can empty the list of pending events before the callback has
  // raised the count, so the count needs a wait of its own.
  ASSERT_TRUE(RealWaitFor([&] { return fired.count != 0; }));
  EXPECT_EQ(fired.count, 1);
  EXPECT_EQ(g_killedFromItsCallback, TIMERR_NOERROR);
}

}  // namespace
