// Who wakes whom: each object and queue wakes the threads waiting on it and
// no others, counted by the calling thread's wake-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/os/Messages.h"
#include "platform/os/Sync.h"
#include "platform/os/Thread.h"
#include "platform/os/Waits.h"

using tw::os::ManualClock;
using tw::os::ScopedThread;
using tw::os::UniqueHandle;

namespace {

// Until `count` waits are registered with the object (false after ten real
// seconds: a fault of the test, reported rather than hanging the run).
bool AwaitWaits(HANDLE object, std::size_t count) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (tw::os::WaitsOn(object) < count) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

// One wait's result and the wake-ups its thread had.
struct WaitOutcome {
  std::atomic<DWORD> result{WAIT_FAILED};
  std::atomic<std::uint64_t> wakeUps{0};
};

HANDLE StartWaiting(WaitOutcome& outcome, std::function<DWORD()> wait) {
  return tw::os::StartThread([&outcome, wait = std::move(wait)] {
    outcome.result = wait();
    outcome.wakeUps = tw::os::WakeUpsOfThisThread();
    return DWORD{0};
  });
}

// Three objects of different kinds: an auto-reset event, a semaphore, and a
// thread that ends when its gate is set. Signal(i) makes object i signalled.
struct ThreeObjects {
  UniqueHandle event{CreateEvent(nullptr, FALSE, FALSE, nullptr)};
  UniqueHandle semaphore{CreateSemaphore(nullptr, 0, 2, nullptr)};
  UniqueHandle gate{CreateEvent(nullptr, TRUE, FALSE, nullptr)};
  ScopedThread ending{tw::os::StartThread([this] {
    WaitForSingleObject(gate.Get(), INFINITE);
    return DWORD{0};
  })};
  std::array<HANDLE, 3> handles{event.Get(), semaphore.Get(), ending.Get()};

  void Signal(int which) {
    if (which == 0) SetEvent(event.Get());
    if (which == 1) ReleaseSemaphore(semaphore.Get(), 1, nullptr);
    if (which == 2) SetEvent(gate.Get());
  }
};

}  // namespace

TEST(Waits, AWaitForAnyOfThreeObjectsIsWokenOnceByEachOfThem) {
  for (int which = 0; which < 3; ++which) {
    SCOPED_TRACE(which);
    ThreeObjects objects;
    ASSERT_TRUE(AwaitWaits(objects.gate.Get(), 1));
    WaitOutcome outcome;
    ScopedThread waiter(StartWaiting(outcome, [&] {
      return WaitForMultipleObjects(3, objects.handles.data(), FALSE, INFINITE);
    }));
    for (HANDLE h : objects.handles) ASSERT_TRUE(AwaitWaits(h, 1));
    objects.Signal(which);
    ASSERT_EQ(WaitForSingleObject(waiter.Get(), INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(outcome.result.load(), WAIT_OBJECT_0 + which);
    EXPECT_EQ(outcome.wakeUps.load(), 1u);
    for (HANDLE h : objects.handles) EXPECT_EQ(tw::os::WaitsOn(h), 0u);  // all left again
    objects.Signal(2);
  }
}

TEST(Waits, AWaitForAllEndsWithTheLastObjectInEveryOrderAndTakesEachOnce) {
  std::array<int, 3> order{0, 1, 2};
  do {
    SCOPED_TRACE(::testing::PrintToString(order));
    ThreeObjects objects;
    WaitOutcome outcome;
    ScopedThread waiter(StartWaiting(outcome, [&] {
      return WaitForMultipleObjects(3, objects.handles.data(), TRUE, INFINITE);
    }));
    for (HANDLE h : objects.handles) ASSERT_TRUE(AwaitWaits(h, 1));
    objects.Signal(order[0]);
    objects.Signal(order[1]);
    EXPECT_EQ(WaitForSingleObject(waiter.Get(), 0), WAIT_TIMEOUT);
    objects.Signal(order[2]);
    ASSERT_EQ(WaitForSingleObject(waiter.Get(), INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(outcome.result.load(), WAIT_OBJECT_0);
    EXPECT_EQ(outcome.wakeUps.load(), 3u);  // once by each, by nothing else
    // The event and the semaphore's count were taken; the ended thread stays signalled.
    EXPECT_EQ(WaitForSingleObject(objects.event.Get(), 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(objects.semaphore.Get(), 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(objects.ending.Get(), 0), WAIT_OBJECT_0);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(Waits, AThousandThreadsOnAThousandEventsAreEachWokenByTheirOwnOnly) {
  constexpr int kThreads = 1000;
  std::vector<UniqueHandle> events;
  std::vector<WaitOutcome> outcomes(kThreads);
  std::vector<ScopedThread> waiters;
  for (int i = 0; i < kThreads; ++i) {
    events.emplace_back(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    HANDLE event = events.back().Get();
    waiters.emplace_back(StartWaiting(outcomes[i], [event] { return WaitForSingleObject(event, INFINITE); }));
  }
  for (const UniqueHandle& e : events) ASSERT_TRUE(AwaitWaits(e.Get(), 1));
  for (int i = 0; i < kThreads; ++i) {
    SetEvent(events[i].Get());
    ASSERT_EQ(WaitForSingleObject(waiters[i].Get(), INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(outcomes[i].result.load(), WAIT_OBJECT_0);
    // Woken once, by its own event: the events set before it never reached it.
    EXPECT_EQ(outcomes[i].wakeUps.load(), 1u) << "thread " << i;
  }
}

TEST(Waits, AnAdvanceOfTheManualClockEndsTheTimedWaitsDueAndWakesNoOtherWait) {
  ManualClock clock;
  UniqueHandle never(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  UniqueHandle gate(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  const HANDLE nevers[] = {never.Get(), never.Get()};
  WaitOutcome slept, single, multiple, untimed;
  ScopedThread sleeper(StartWaiting(slept, [] {
    Sleep(300);
    return DWORD{WAIT_TIMEOUT};
  }));
  ScopedThread a(StartWaiting(single, [&] { return WaitForSingleObject(never.Get(), 500); }));
  ScopedThread b(StartWaiting(multiple, [&] { return WaitForMultipleObjects(2, nevers, FALSE, 1000); }));
  ScopedThread c(StartWaiting(untimed, [&] { return WaitForSingleObject(gate.Get(), INFINITE); }));
  ASSERT_TRUE(AwaitWaits(gate.Get(), 1));
  ASSERT_TRUE(clock.WaitForTimedWaiters(3));
  clock.Advance(299);
  ASSERT_TRUE(clock.WaitForTimedWaiters(3));  // all three looked at the time and wait on
  clock.Advance(1);
  EXPECT_EQ(WaitForSingleObject(sleeper.Get(), INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(clock.WaitForTimedWaiters(2));
  clock.Advance(200);
  EXPECT_EQ(WaitForSingleObject(a.Get(), INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(single.result.load(), WAIT_TIMEOUT);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  clock.Advance(500);
  EXPECT_EQ(WaitForSingleObject(b.Get(), INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(multiple.result.load(), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(c.Get(), 0), WAIT_TIMEOUT);
  SetEvent(gate.Get());
  EXPECT_EQ(WaitForSingleObject(c.Get(), INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(untimed.result.load(), WAIT_OBJECT_0);
  EXPECT_EQ(untimed.wakeUps.load(), 1u);  // by its event; none of the advances reached it
}

// How long a wait watches for its wake-up before it sleeps follows what the
// waits for the same thing were answered in, and whether watching paid.
TEST(SpinBudget, WatchesOnlyWhileTheWatchCatchesEnoughOfTheAnswers) {
  using std::chrono::microseconds;
  using std::chrono::nanoseconds;
  tw::os::SpinBudget budget;
  EXPECT_EQ(budget.NextWatch(), nanoseconds::zero()) << "nothing learnt yet: sleeps";
  EXPECT_EQ(budget.Limit(), tw::os::SpinBudget::kLongest);
  const struct {
    const char* what;
    nanoseconds answer;  // negative: unanswered
    nanoseconds limit;
    bool watches;
  } steps[] = {
      {"answered at once: watching pays", microseconds(4), microseconds(30), true},
      {"answered past the longest watch: an eighth shorter, the loss outweighs", microseconds(200),
       nanoseconds(26250), false},
      {"unanswered (a time-out): an eighth shorter", microseconds(-1), nanoseconds(22969), false},
      {"answered after a sleep that a watch would have cut: twice that, not yet paid back", microseconds(14),
       microseconds(28), false},
      {"answered at once again: paid back", microseconds(2), microseconds(28), true},
      {"answered nearer the end of the watch: twice that, at most the longest", microseconds(20), microseconds(30),
       true},
  };
  for (const auto& step : steps) {
    if (step.answer < nanoseconds::zero())
      budget.Unanswered();
    else
      budget.Answered(step.answer);
    EXPECT_EQ(budget.Limit(), step.limit) << step.what;
    EXPECT_EQ(budget.NextWatch(), step.watches ? step.limit : nanoseconds::zero()) << step.what;
  }
  // Answers later than any watch shorten it by an eighth each, down to none.
  int waits = 0;
  while (budget.Limit() > nanoseconds::zero() && waits < 100) {
    const nanoseconds before = budget.Limit();
    budget.Answered(microseconds(100));
    ++waits;
    const nanoseconds shorter = before - before / 8;
    EXPECT_EQ(budget.Limit(), shorter < tw::os::SpinBudget::kShortest ? nanoseconds::zero() : shorter);
  }
  EXPECT_EQ(waits, 26);
  EXPECT_EQ(budget.NextWatch(), nanoseconds::zero());
  // Sleeping waits are scored too: answers that come at once again bring the watch back.
  budget.Answered(microseconds(6));
  EXPECT_EQ(budget.Limit(), microseconds(12));
  budget.Answered(microseconds(6));
  EXPECT_EQ(budget.NextWatch(), microseconds(12));
}

// Over many waits: what a thing's answers look like decides whether its waits watch.
TEST(SpinBudget, LearnsFromHowTheAnswersOfAThingCome) {
  using std::chrono::microseconds;
  using std::chrono::nanoseconds;
  const struct {
    const char* what;
    std::vector<nanoseconds> answers;  // repeated; negative: unanswered
    bool watches;
  } cases[] = {
      {"a reply within microseconds", {microseconds(3)}, true},
      {"a queue woken once a scan at 10,000 a second, the wait starting anywhere in the 100 us",
       {microseconds(5), microseconds(25), microseconds(45), microseconds(65), microseconds(85)}, false},
      {"one answer in two at once, the other late", {microseconds(1), microseconds(500)}, true},
      {"answers that come near the end of the watch and late as often", {microseconds(25), microseconds(60)}, false},
      {"a reply that takes milliseconds", {microseconds(4000)}, false},
      {"a sleep, never woken", {microseconds(-1)}, false},
  };
  for (const auto& c : cases) {
    tw::os::SpinBudget budget;
    for (int round = 0; round < 40; ++round)
      for (nanoseconds answer : c.answers) {
        if (answer < nanoseconds::zero())
          budget.Unanswered();
        else
          budget.Answered(answer);
      }
    EXPECT_EQ(budget.NextWatch() > nanoseconds::zero(), c.watches) << c.what;
  }
}

// A thread whose waits are answered milliseconds later soon sleeps at once,
// and its waits still take what they wait for.
TEST(SpinBudget, AThreadWokenLongAfterItWaitsStopsWatching) {
  constexpr int kWaits = 32;  // enough eighths off the longest watch to reach none
  UniqueHandle go(CreateEvent(nullptr, FALSE, FALSE, nullptr));
  UniqueHandle done(CreateEvent(nullptr, FALSE, FALSE, nullptr));
  std::atomic<std::int64_t> budgetAtEnd{-1};
  std::atomic<int> taken{0};
  ScopedThread waiter(tw::os::StartThread([&] {
    for (int i = 0; i < kWaits; ++i)
      if (WaitForSingleObject(go.Get(), INFINITE) == WAIT_OBJECT_0) ++taken;
    budgetAtEnd = tw::os::NextWatchOfThisThread(go.Get()).count();
    SetEvent(done.Get());
    return DWORD{0};
  }));
  for (int i = 0; i < kWaits; ++i) {
    // The wait before has ended (else its registration would pass for the next one).
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (taken.load() < i && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
    ASSERT_EQ(taken.load(), i);
    ASSERT_TRUE(AwaitWaits(go.Get(), 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    SetEvent(go.Get());
  }
  ASSERT_EQ(WaitForSingleObject(done.Get(), 10000), WAIT_OBJECT_0);
  EXPECT_EQ(taken.load(), kWaits);
  EXPECT_EQ(budgetAtEnd.load(), 0);
}
