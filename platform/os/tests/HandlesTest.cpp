/*
 * Checks what the Win32 wait calls return for events, semaphores and threads: an index, a timeout,
 * or a failure with its last error. The first cases poll with a timeout of zero, so they run on
 * one thread and depend on no clock. The cases that block start a thread, hold back until it is
 * seen waiting, and only then move the manual clock or signal the object. The closing case races
 * one thread's calls against another thread's CloseHandle.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/os/Sync.h"
#include "platform/os/Thread.h"

using tw::os::ManualClock;
using tw::os::UniqueHandle;

TEST(Waits, GiveTheIndexOfTheSignalledObjectOrTimeOut) {
  // Both events are manual-reset, so a wait that succeeds leaves them signalled and the checks
  // below can reuse them.
  UniqueHandle idle(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  UniqueHandle set(CreateEvent(nullptr, TRUE, TRUE, nullptr));
  const HANDLE both[] = {idle.Get(), set.Get()};
  EXPECT_EQ(WaitForSingleObject(set.Get(), 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(idle.Get(), 0), WAIT_TIMEOUT);
  // The signalled event sits at index 1, hence WAIT_OBJECT_0 + 1.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
  SetEvent(idle.Get());
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
}

TEST(Waits, WaitForAllTakesNothingUnlessItTakesEverything) {
  UniqueHandle one(CreateSemaphore(nullptr, 1, 1, nullptr));
  UniqueHandle none(CreateSemaphore(nullptr, 0, 1, nullptr));
  const HANDLE both[] = {one.Get(), none.Get()};
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(one.Get(), 0), WAIT_OBJECT_0);  // its count is still there
}

TEST(Waits, WaitForAllRefusesTheSameHandleTwice) {
  // One count cannot satisfy two waits at once.
  UniqueHandle one(CreateSemaphore(nullptr, 1, 2, nullptr));
  const HANDLE twice[] = {one.Get(), one.Get()};
  // Clearing the last error first shows that the failing wait itself sets the code.
  SetLastError(0);
  EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0);  // any one of them
  // The wait for either entry took a single count, 1 down to 0, although the handle is listed
  // twice.
  EXPECT_EQ(WaitForSingleObject(one.Get(), 0), WAIT_TIMEOUT);
}

TEST(Waits, FailOnHandlesThatAreNotLiveObjects) {
  HANDLE closed = CreateEvent(nullptr, TRUE, TRUE, nullptr);
  ASSERT_TRUE(CloseHandle(closed));
  int notAnObject = 0;
  // The last entry is the address of a local variable: readable memory, but nothing a create call
  // returned.
  const HANDLE bad[] = {nullptr, INVALID_HANDLE_VALUE, closed,
                        reinterpret_cast<HANDLE>(&notAnObject)};
  for (HANDLE h : bad) {
    SetLastError(0);
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  }
  // Created only after the loop, because a new object could be given the same handle value as the
  // closed one and make it live again.
  UniqueHandle good(CreateEvent(nullptr, TRUE, TRUE, nullptr));
  const HANDLE mixed[] = {good.Get(), nullptr};
  // One bad handle fails the whole wait, even though the signalled event at index 0 could have
  // satisfied it.
  EXPECT_EQ(WaitForMultipleObjects(2, mixed, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(WaitForMultipleObjects(0, mixed, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Waits, TimeOutOnlyWhenTheManualClockHasPassedTheirSpan) {
  // Declared first, so it is destroyed after the events and the two threads' wrappers.
  ManualClock clock;
  UniqueHandle never(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  UniqueHandle later(CreateEvent(nullptr, FALSE, FALSE, nullptr));
  std::atomic<DWORD> timedOut{0}, signalled{0};
  tw::os::ScopedThread a(tw::os::StartThread([&] {
    timedOut = WaitForSingleObject(never.Get(), 1000);
    return DWORD{0};
  }));
  tw::os::ScopedThread b(tw::os::StartThread([&] {
    signalled = WaitForSingleObject(later.Get(), 1000);
    return DWORD{0};
  }));
  // Both threads must be waiting before the clock moves. A span that began after the 999 would not
  // be over at 1000.
  ASSERT_TRUE(clock.WaitForTimedWaiters(2));
  clock.Advance(999);
  ASSERT_TRUE(clock.WaitForTimedWaiters(2));  // both looked at the clock and wait on
  SetEvent(later.Get());
  // Waiting for the thread to end comes before reading its result, which it stores just before
  // returning.
  EXPECT_EQ(WaitForSingleObject(b.Get(), INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(signalled.load(), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(a.Get(), 0), WAIT_TIMEOUT);
  // 999 + 1 reaches the span of 1000 exactly, and that is enough to end the wait.
  clock.Advance(1);
  EXPECT_EQ(WaitForSingleObject(a.Get(), INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(timedOut.load(), WAIT_TIMEOUT);
}

// A pacing wait ends on the steady clock even while a manual clock stands
// still, takes a signal given before or during it, and fails as the other
// waits do on a handle that is no live object.
TEST(Waits, OnTheSteadyClockEndEvenWhileTheManualClockStandsStill) {
  ManualClock clock;
  UniqueHandle semaphore(CreateSemaphore(nullptr, 0, 1, nullptr));
  EXPECT_EQ(tw::os::WaitForObjectOnSteadyClock(semaphore.Get(), std::chrono::microseconds(2000)), WAIT_TIMEOUT);
  ReleaseSemaphore(semaphore.Get(), 1, nullptr);
  // A span of zero still takes a count that is already there.
  EXPECT_EQ(tw::os::WaitForObjectOnSteadyClock(semaphore.Get(), std::chrono::microseconds(0)), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore.Get(), 0), WAIT_TIMEOUT) << "the count was taken";
  std::atomic<DWORD> result{0};
  tw::os::ScopedThread waiter(tw::os::StartThread([&] {
    result = tw::os::WaitForObjectOnSteadyClock(semaphore.Get(), std::chrono::seconds(600));
    return DWORD{0};
  }));
  while (tw::os::WaitsOn(semaphore.Get()) == 0) Sleep(0);
  // The loop above has seen the thread waiting, so this release arrives during the wait, not
  // before it.
  ReleaseSemaphore(semaphore.Get(), 1, nullptr);
  EXPECT_EQ(WaitForSingleObject(waiter.Get(), INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(result.load(), WAIT_OBJECT_0);
  SetLastError(0);
  EXPECT_EQ(tw::os::WaitForObjectOnSteadyClock(nullptr, std::chrono::microseconds(10)), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Handles, CallsRacingWithCloseHandleFailCleanly) {
  // A handle closed by one thread while another still uses it: the call sees
  // the object or ERROR_INVALID_HANDLE, never an object being deleted.
  for (int round = 0; round < 500; ++round) {
    HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = tw::os::StartThread([] { return DWORD{0}; }, CREATE_SUSPENDED);
    std::atomic<bool> started{false};
    DWORD eventError = 0, threadError = 0;
    std::thread user([&] {
      started = true;
      // Runs until a call fails, so the error saved next is the one caused by the close.
      while (SetEvent(event) && ResetEvent(event)) {
      }
      eventError = GetLastError();
      while (ResumeThread(thread) != DWORD(-1)) SuspendThread(thread);
      threadError = GetLastError();
    });
    while (!started) std::this_thread::yield();
    CloseHandle(event);
    // Closing a handle does not end its thread, and the other thread may have left this one
    // suspended, so it is terminated first.
    TerminateThread(thread, 0);
    CloseHandle(thread);
    // The two error variables are plain DWORDs; the join makes them safe to read here.
    user.join();
    EXPECT_EQ(eventError, ERROR_INVALID_HANDLE);
    EXPECT_EQ(threadError, ERROR_INVALID_HANDLE);
  }
}
