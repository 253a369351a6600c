/*
 * Exercises thread handles through their life: exit codes, suspend counts, cooperative stopping,
 * priority and nickname. Events hold each thread at a known point, so the checks do not depend on
 * timing. Suspending or terminating a running thread takes effect where that thread calls
 * PausePoint, while one that has not started is held back or ended without running its function.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/os/Handles.h"
#include "platform/os/Sync.h"
#include "platform/os/Thread.h"

using tw::os::UniqueHandle;

namespace {

// The parameter is an event handle, so the thread stays active until the test sets that event; the
// return value becomes the exit code.
DWORD WaitThenAnswer(LPVOID parameter) {
  WaitForSingleObject(static_cast<HANDLE>(parameter), INFINITE);
  return 42;
}

}  // namespace

TEST(Thread, ExitCodeIsStillActiveUntilTheFunctionReturns) {
  UniqueHandle go(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  DWORD id = 0;
  UniqueHandle thread(CreateThread(nullptr, 0, WaitThenAnswer, go.Get(), 0, &id));
  ASSERT_TRUE(thread);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, GetCurrentThreadId());
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread.Get(), &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(code, 259u);
  // A timeout of zero only polls: the thread is not signalled while its function runs.
  EXPECT_EQ(WaitForSingleObject(thread.Get(), 0), WAIT_TIMEOUT);
  SetEvent(go.Get());
  EXPECT_EQ(WaitForSingleObject(thread.Get(), INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeThread(thread.Get(), &code));
  EXPECT_EQ(code, 42u);
}

TEST(Thread, HandleMayBeClosedWhileTheThreadRuns) {
  UniqueHandle go(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  UniqueHandle done(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  DWORD seenId = 0;
  DWORD id = 0;
  // The lambda captures locals by reference, so the test has to wait for `done` before it leaves.
  // Setting `done` after writing `seenId` also makes the later read see the finished value.
  HANDLE thread = tw::os::StartThread(
      [&] {
        WaitForSingleObject(go.Get(), INFINITE);
        seenId = GetCurrentThreadId();
        SetEvent(done.Get());
        return DWORD{0};
      },
      0, &id);
  ASSERT_TRUE(CloseHandle(thread));
  SetEvent(go.Get());
  EXPECT_EQ(WaitForSingleObject(done.Get(), INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(seenId, id);
}

TEST(Thread, CreatedSuspendedRunsOnlyWhenTheSuspendCountReachesZero) {
  std::atomic<bool> ran{false};
  UniqueHandle thread(tw::os::StartThread(
      [&] {
        ran = true;
        return DWORD{5};
      },
      CREATE_SUSPENDED));
  // Both calls return the count before their change. Created suspended, the thread starts at 1:
  // suspending answers 1 and makes it 2, the first resume answers 2 and leaves 1, the second
  // answers 1 and reaches 0, which starts it.
  EXPECT_EQ(SuspendThread(thread.Get()), 1u);
  EXPECT_EQ(ResumeThread(thread.Get()), 2u);
  EXPECT_FALSE(ran.load());
  EXPECT_EQ(ResumeThread(thread.Get()), 1u);
  EXPECT_EQ(WaitForSingleObject(thread.Get(), INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(ran.load());
  EXPECT_EQ(ResumeThread(thread.Get()), 0u);
}

// A worker that, once running and let go, reaches a pause point and reports
// what it was told there. (Suspended before it has started, a thread does not start.)
struct PausingWorker {
  UniqueHandle started{CreateEvent(nullptr, TRUE, FALSE, nullptr)};
  UniqueHandle go{CreateEvent(nullptr, TRUE, FALSE, nullptr)};
  UniqueHandle atPause{CreateEvent(nullptr, TRUE, FALSE, nullptr)};
  std::atomic<bool> passed{false};
  std::atomic<bool> stopSeen{false};
  // Declared last because the thread starts during construction and uses the events and flags
  // above, which must already exist.
  UniqueHandle thread{tw::os::StartThread([this] {
    SetEvent(started.Get());
    WaitForSingleObject(go.Get(), INFINITE);
    SetEvent(atPause.Get());
    // Blocks here while the suspend count is above zero. True means carry on, false means a stop
    // was requested; the exit code of 1 or 0 passes that answer to Join.
    const bool goOn = tw::os::PausePoint();
    stopSeen = tw::os::StopRequested();
    passed = true;
    return DWORD{goOn ? 1u : 0u};
  })};
  // The order matters: waiting for `started` ensures the suspension meets a running thread, not
  // one still to start. SuspendThread then only raises the count from 0 to 1, and the worker still
  // passes `go` and sets `atPause` before PausePoint holds it.
  void SuspendAtThePausePoint() {
    WaitForSingleObject(started.Get(), INFINITE);
    EXPECT_EQ(SuspendThread(thread.Get()), 0u);
    SetEvent(go.Get());
    WaitForSingleObject(atPause.Get(), INFINITE);
  }
  DWORD Join() {
    EXPECT_EQ(WaitForSingleObject(thread.Get(), INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(thread.Get(), &code);
    return code;
  }
};

TEST(Thread, SuspendTakesEffectAtThePausePointAndResumeLetsItGo) {
  PausingWorker worker;
  worker.SuspendAtThePausePoint();
  EXPECT_FALSE(worker.passed.load());
  DWORD code = 0;
  GetExitCodeThread(worker.thread.Get(), &code);
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(ResumeThread(worker.thread.Get()), 1u);
  EXPECT_EQ(worker.Join(), 1u);
  EXPECT_FALSE(worker.stopSeen.load());
}

TEST(Thread, TerminateOnlyAsksAPausedThreadToStop) {
  PausingWorker worker;
  worker.SuspendAtThePausePoint();
  // No ResumeThread is needed: the stop request itself releases the paused worker. PausePoint
  // returns false, the function returns 0, and the 99 is not used.
  EXPECT_TRUE(TerminateThread(worker.thread.Get(), 99));
  EXPECT_EQ(worker.Join(), 0u);  // the function ended itself with its own code
  EXPECT_TRUE(worker.stopSeen.load());
}

TEST(Thread, AThreadThatSuspendsItselfStopsInTheCall) {
  // The thread needs its own handle, which exists only after StartThread returns. Starting
  // suspended leaves time to store it before the lambda reads it.
  std::atomic<HANDLE> self{nullptr};
  UniqueHandle thread(tw::os::StartThread([&] { return SuspendThread(self.load()) + 10; },
                                          CREATE_SUSPENDED));
  self = thread.Get();
  EXPECT_EQ(ResumeThread(thread.Get()), 1u);
  // Resume answers 0 until the thread has suspended itself, then 1 once.
  while (ResumeThread(thread.Get()) == 0) std::this_thread::yield();
  EXPECT_EQ(WaitForSingleObject(thread.Get(), INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread.Get(), &code);
  // The count was 0 when the thread suspended itself, so the lambda returned 0 + 10.
  EXPECT_EQ(code, 10u);
}

TEST(Thread, StoppedBeforeItStartedEndsWithTheTerminateCode) {
  std::atomic<bool> ran{false};
  UniqueHandle thread(tw::os::StartThread(
      [&] {
        ran = true;
        return DWORD{0};
      },
      CREATE_SUSPENDED));
  // Terminating is enough to finish a thread that never ran, without a resume. As no function
  // supplies an exit code, the 77 given here is kept.
  TerminateThread(thread.Get(), 77);
  EXPECT_EQ(WaitForSingleObject(thread.Get(), INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread.Get(), &code);
  EXPECT_EQ(code, 77u);
  EXPECT_FALSE(ran.load());
}

TEST(Thread, ScopedThreadStopsAndJoinsALoopingThread) {
  std::atomic<int> rounds{0};
  std::atomic<bool> ended{false};
  {
    // Leaving the block destroys the ScopedThread, which makes PausePoint return false and waits
    // for the function to end. The wait for a first round matters: a thread stopped before it
    // started would never set `ended`.
    tw::os::ScopedThread thread(tw::os::StartThread([&] {
      while (tw::os::PausePoint()) ++rounds;
      ended = true;
      return DWORD{0};
    }));
    while (rounds.load() == 0) std::this_thread::yield();
  }
  EXPECT_TRUE(ended.load());
}

TEST(Thread, KeepsPriorityAndNicknameForTheLog) {
  UniqueHandle go(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  std::string seen;
  UniqueHandle thread(tw::os::StartThread([&] {
    // Holds the thread until the nickname is set; otherwise it could read its name too early.
    WaitForSingleObject(go.Get(), INFINITE);
    seen = tw::os::CurrentThreadNickname();
    return DWORD{0};
  }));
  EXPECT_EQ(GetThreadPriority(thread.Get()), THREAD_PRIORITY_NORMAL);
  EXPECT_TRUE(SetThreadPriority(thread.Get(), THREAD_PRIORITY_HIGHEST));
  EXPECT_EQ(GetThreadPriority(thread.Get()), THREAD_PRIORITY_HIGHEST);
  // 7 is not an accepted priority, so the call fails and gives its reason in the last error.
  EXPECT_FALSE(SetThreadPriority(thread.Get(), 7));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(tw::os::SetThreadNickname(thread.Get(), "CQueueThread - Output"));
  EXPECT_EQ(tw::os::ThreadNickname(thread.Get()), "CQueueThread - Output");
  SetEvent(go.Get());
  WaitForSingleObject(thread.Get(), INFINITE);
  // `seen` is a plain string, so it is read only after the wait for the thread's end. The nickname
  // belongs to that thread alone; the test's own stays empty.
  EXPECT_EQ(seen, "CQueueThread - Output");
  EXPECT_EQ(tw::os::CurrentThreadNickname(), "");
  EXPECT_EQ(GetThreadPriority(nullptr), THREAD_PRIORITY_ERROR_RETURN);
}
