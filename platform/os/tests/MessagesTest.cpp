/*
 * Checks how messages travel between threads: posts wait in a queue until a loop fetches them,
 * while a send blocks its caller until the window's own thread has run the handler. The usual
 * arrangement is a TestWindow on one thread and a worker that posts or sends to it, with events
 * ordering their start and a posted WM_QUIT ending RunLoop. A thread that owns a window has to
 * keep handling messages, in a loop or in a wait that answers sends, or the sender never returns.
 * The timer tests step a ManualClock, so they do not depend on real time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <utility>
#include <vector>

#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/os/Messages.h"
#include "platform/os/Sync.h"
#include "platform/os/Thread.h"

using tw::os::ManualClock;
using tw::os::UniqueHandle;

namespace {

// A window whose handler the test supplies; it lives on the thread that makes it.
struct TestWindow : tw::os::WindowProcedure {
  using Handler = std::function<LRESULT(UINT, WPARAM, LPARAM)>;
  explicit TestWindow(Handler h = nullptr) : handler(std::move(h)) {}
  // A test may already have destroyed the window through WM_CLOSE, hence the check. The object has
  // to be destroyed on the thread that made it, because DestroyWindow is refused on another one.
  ~TestWindow() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Recorded before the handler runs, so a message that causes further ones, as WM_CLOSE does,
    // stands ahead of them in the list.
    received.push_back({message, wParam});
    return handler ? handler(message, wParam, lParam) : 0;
  }
  std::vector<std::pair<UINT, WPARAM>> received;
  Handler handler;
  // Declared last so that the list and the handler are already constructed when the window becomes
  // known and can receive messages.
  HWND hwnd = tw::os::RegisterWindow(this);
};

// Runs the calling thread's loop until WM_QUIT.
void RunLoop() {
  MSG msg;
  // GetMessage gives 0 for WM_QUIT and a negative value on failure; comparing with > 0 ends the
  // loop in both cases.
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// Manual reset and initially unset: once set it stays set, so a thread that starts waiting late
// still gets through.
UniqueHandle NewEvent() { return UniqueHandle(CreateEvent(nullptr, TRUE, FALSE, nullptr)); }

}  // namespace

TEST(Messages, PostedMessagesKeepTheirOrderAndReachTheirOwnWindow) {
  TestWindow a, b;
  const DWORD ui = GetCurrentThreadId();
  tw::os::ScopedThread worker(tw::os::StartThread([&] {
    // Multiples of three go to b and the rest to a: 0, 3, 6 against 1, 2, 4, 5. That makes 67
    // messages for b and 133 for a.
    for (WPARAM i = 0; i < 200; ++i) PostMessage(i % 3 ? a.hwnd : b.hwnd, WM_USER + 1, i, 0);
    // Posted after the 200 messages, so RunLoop has dispatched them before it returns and the
    // lists can be compared.
    PostThreadMessage(ui, WM_QUIT, 0, 0);
    return DWORD{0};
  }));
  RunLoop();
  std::vector<std::pair<UINT, WPARAM>> wantA, wantB;
  for (WPARAM i = 0; i < 200; ++i) (i % 3 ? wantA : wantB).push_back({WM_USER + 1, i});
  EXPECT_EQ(a.received, wantA);
  EXPECT_EQ(b.received, wantB);
}

TEST(Messages, SendFromAWorkerBlocksUntilTheWindowsThreadHandledIt) {
  const DWORD ui = GetCurrentThreadId();
  std::atomic<bool> workerReturned{false};
  DWORD handledOn = 0;
  bool returnedBeforeHandled = true;
  TestWindow window([&](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    if (message != WM_USER + 7) return 0;
    handledOn = GetCurrentThreadId();
    // The worker raises this flag only after SendMessage has returned, so seeing it set in here
    // would mean the sender had not waited.
    returnedBeforeHandled = workerReturned.load();
    return static_cast<LRESULT>(wParam * 2);
  });
  LRESULT result = 0;
  tw::os::ScopedThread worker(tw::os::StartThread([&] {
    result = SendMessage(window.hwnd, WM_USER + 7, 21, 0);
    workerReturned = true;
    PostThreadMessage(ui, WM_QUIT, 0, 0);
    return DWORD{0};
  }));
  // The worker stores its result before it posts WM_QUIT, so the plain variable is complete by the
  // time the loop ends.
  RunLoop();
  EXPECT_EQ(result, 42);
  EXPECT_EQ(handledOn, ui);
  EXPECT_FALSE(returnedBeforeHandled);
}

TEST(Messages, SendIsHandledWhileTheWindowsThreadSitsInANestedModalLoop) {
  const DWORD ui = GetCurrentThreadId();
  UniqueHandle inModal = NewEvent();
  bool done = false;
  int depthWhenHandled = -1;
  bool modalEnded = false;
  TestWindow window([&](UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_USER + 1) {  // opens a "dialog"
      // The worker may send before the modal loop has begun. The send then waits, because this
      // thread next handles messages inside that loop, and the depth seen is still 1.
      SetEvent(inModal.Get());
      // The nested call of this same handler sets the flag on this thread, so it needs no atomic.
      // The result is true when the condition ended the loop and false when WM_QUIT did.
      modalEnded = tw::os::RunModalLoop([&] { return done; });
    } else if (message == WM_USER + 2) {  // sent by the worker into the dialog
      depthWhenHandled = tw::os::ModalLoopDepth();
      done = true;
      return 7;
    }
    return 0;
  });
  LRESULT result = 0;
  tw::os::ScopedThread worker(tw::os::StartThread([&] {
    WaitForSingleObject(inModal.Get(), INFINITE);
    result = SendMessage(window.hwnd, WM_USER + 2, 0, 0);
    PostThreadMessage(ui, WM_QUIT, 0, 0);
    return DWORD{0};
  }));
  PostMessage(window.hwnd, WM_USER + 1, 0, 0);
  RunLoop();
  EXPECT_EQ(result, 7);
  EXPECT_EQ(depthWhenHandled, 1);
  EXPECT_TRUE(modalEnded);
  EXPECT_EQ(tw::os::ModalLoopDepth(), 0);
}

TEST(Messages, TwoThreadsSendingToEachOtherDoNotLockUp) {
  UniqueHandle ready = NewEvent();
  DWORD otherThread = 0;
  HWND otherWindow = nullptr;
  TestWindow mine([](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    return message == WM_USER + 2 ? static_cast<LRESULT>(wParam + 1) : 0;
  });
  tw::os::ScopedThread other(tw::os::StartThread(
      [&] {
        // While the user-interface thread waits for this answer, ask it something back.
        TestWindow theirs([&](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
          // The first thread is blocked in its own SendMessage and runs no loop, so it must answer
          // this one from inside that wait. The 4 sent becomes 40 here, and the other handler adds
          // one to give 41.
          return message == WM_USER + 1 ? SendMessage(mine.hwnd, WM_USER + 2, wParam * 10, 0) : 0;
        });
        // Both the window and the thread identifier are read by the first thread only after the
        // event, so the window has to be stored before the event is set.
        otherWindow = theirs.hwnd;
        SetEvent(ready.Get());
        RunLoop();
        return DWORD{0};
      },
      0, &otherThread));
  WaitForSingleObject(ready.Get(), INFINITE);
  EXPECT_EQ(SendMessage(otherWindow, WM_USER + 1, 4, 0), 41);
  // Ends the loop over there; the window object is then destroyed as the thread function returns,
  // before the thread's handle is signalled.
  EXPECT_TRUE(PostThreadMessage(otherThread, WM_QUIT, 0, 0));
  WaitForSingleObject(other.Get(), INFINITE);
  // The thread's end took its window away.
  EXPECT_FALSE(IsWindow(otherWindow));
  EXPECT_EQ(SendMessage(otherWindow, WM_USER + 1, 4, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(PostThreadMessage(otherThread, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
}

TEST(Messages, TwoThreadsSendingBurstsToEachOtherAtOnceEachGetEveryAnswer) {
  // Both send at the same moment, each handling the other's messages while it
  // waits for its own answers; every tenth answer asks the sender something back.
  constexpr WPARAM kSends = 1000;
  // The window is written before the start event and read after it. The finished flag is atomic
  // because the other thread polls it, while the count of wrong answers is read only once both
  // threads have ended.
  struct Side {
    HWND window = nullptr;
    std::atomic<bool> finished{false};
    std::size_t wrongAnswers = 0;
  };
  Side sides[2];
  UniqueHandle windowsMade[2] = {NewEvent(), NewEvent()};
  UniqueHandle start = NewEvent();
  auto run = [&](int me) {
    Side& self = sides[me];
    Side& other = sides[1 - me];
    TestWindow window([&](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
      // The question sent back is a different message, so it triggers no further send and the
      // nesting stops there. With 1000 sends, the values 0, 10 and so on up to 990 give 100 such
      // questions in each direction.
      if (message == WM_USER + 1 && wParam % 10 == 0) SendMessage(other.window, WM_USER + 2, 0, 0);
      return static_cast<LRESULT>(wParam + 1);
    });
    self.window = window.hwnd;
    SetEvent(windowsMade[me].Get());
    // Neither side may send until both windows exist, so both wait here for the common start.
    WaitForSingleObject(start.Get(), INFINITE);
    for (WPARAM i = 0; i < kSends; ++i)
      if (SendMessage(other.window, WM_USER + 1, i, 0) != static_cast<LRESULT>(i + 1)) ++self.wrongAnswers;
    self.finished = true;
    // Setting a flag is not a message, so a side already waiting in its modal loop has to be woken
    // to test its condition again. The flag must be set first.
    KernelNotifyAll();
    // Answers the other side until it has all of its own.
    tw::os::RunModalLoop([&] { return other.finished.load(); });
    return DWORD{0};
  };
  tw::os::ScopedThread a(tw::os::StartThread([&] { return run(0); }));
  tw::os::ScopedThread b(tw::os::StartThread([&] { return run(1); }));
  WaitForSingleObject(windowsMade[0].Get(), INFINITE);
  WaitForSingleObject(windowsMade[1].Get(), INFINITE);
  SetEvent(start.Get());
  EXPECT_EQ(WaitForSingleObject(a.Get(), INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(b.Get(), INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(sides[0].wrongAnswers, 0u);
  EXPECT_EQ(sides[1].wrongAnswers, 0u);
}

TEST(Messages, AWaitHandlingSentMessagesAnswersThemLeavesPostsAndEndsWithTheObject) {
  TestWindow window([](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    return message == WM_USER + 1 ? static_cast<LRESULT>(wParam * 3) : 0;
  });
  LRESULT answer = 0;
  tw::os::ScopedThread worker(tw::os::StartThread([&] {
    PostMessage(window.hwnd, WM_USER + 2, 0, 0);
    answer = SendMessage(window.hwnd, WM_USER + 1, 5, 0);  // would never come back otherwise
    return DWORD{0};
  }));
  // The condition never holds, so only the worker's end can finish this wait, and the worker
  // cannot end before its send is answered with 5 * 3 = 15.
  EXPECT_TRUE(tw::os::WaitHandlingSentMessages(worker.Get(), [] { return false; }));
  EXPECT_EQ(answer, 15);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));  // the post is still there
  EXPECT_EQ(msg.message, WM_USER + 2u);

  // A flag set on another thread, woken by KernelNotifyAll, ends it too.
  UniqueHandle never = NewEvent();
  std::atomic<bool> flag{false};
  // Holds the flag back until the other thread is really waiting on the event, so that the wake-up
  // is tested and not a condition that was true from the start.
  tw::os::ScopedThread setter(tw::os::StartThread([&] {
    while (tw::os::WaitsOn(never.Get()) == 0) Sleep(0);
    flag = true;
    KernelNotifyAll();
    return DWORD{0};
  }));
  EXPECT_TRUE(tw::os::WaitHandlingSentMessages(never.Get(), [&] { return flag.load(); }));
  int notAnObject = 0;
  // The condition is true at once, yet the call fails: the handle is checked before the condition
  // can count as success.
  EXPECT_FALSE(tw::os::WaitHandlingSentMessages(reinterpret_cast<HANDLE>(&notAnObject), [] { return true; }));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Messages, TimerFiresWhenTheManualClockPassesItsDueTimeNotBefore) {
  ManualClock clock;
  TestWindow window;
  ASSERT_EQ(SetTimer(window.hwnd, 7, 500, nullptr), 7u);
  // Pumps whatever is due, counts the firings of timer 7 and empties the list, so each call
  // reports only what came since the previous one.
  const auto timers = [&] {
    tw::os::PumpUntilIdle();
    std::size_t n = 0;
    for (const auto& m : window.received) n += m.first == WM_TIMER && m.second == 7;
    window.received.clear();
    return n;
  };
  EXPECT_EQ(timers(), 0u);
  clock.Advance(499);
  EXPECT_EQ(timers(), 0u);
  clock.Advance(1);
  EXPECT_EQ(timers(), 1u);
  // The clock goes from 500 to 5500 in one step. The next firing is then due at 6000: nothing at
  // 5999, one at 6000.
  clock.Advance(5000);  // late: one WM_TIMER, not ten
  EXPECT_EQ(timers(), 1u);
  clock.Advance(499);
  EXPECT_EQ(timers(), 0u);
  clock.Advance(1);
  EXPECT_EQ(timers(), 1u);
  EXPECT_TRUE(KillTimer(window.hwnd, 7));
  clock.Advance(1000);
  EXPECT_EQ(timers(), 0u);
  EXPECT_FALSE(KillTimer(window.hwnd, 7));
}

TEST(Messages, ATimerSetFromAnotherThreadWakesTheLoopThatAlreadyWaits) {
  ManualClock clock;
  UniqueHandle ready = NewEvent();
  HWND hwnd = nullptr;
  std::vector<UINT_PTR> fired;
  tw::os::ScopedThread owner(tw::os::StartThread([&] {
    TestWindow window([&](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
      if (message == WM_TIMER) {
        fired.push_back(wParam);
        // The timer would repeat, so it is killed on its first firing; the quit message then ends
        // this thread's loop.
        KillTimer(hwnd, wParam);
        PostQuitMessage(0);
      }
      return 0;
    });
    hwnd = window.hwnd;
    SetEvent(ready.Get());
    RunLoop();
    return DWORD{0};
  }));
  WaitForSingleObject(ready.Get(), INFINITE);
  // The answer comes only once the owner has gone back to waiting, with no
  // timer yet and so with no time limit.
  SendMessage(hwnd, WM_NULL, 0, 0);
  ASSERT_EQ(SetTimer(hwnd, 5, 100, nullptr), 5u);
  // The owner must now wait for the timer's due time, not for ever.
  EXPECT_TRUE(clock.WaitForTimedWaiters(1));
  // Moved only once the owner is known to be in a timed wait, which shows that setting the timer
  // replaced its endless one.
  clock.Advance(100);
  EXPECT_EQ(WaitForSingleObject(owner.Get(), INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(fired, std::vector<UINT_PTR>{5});
}

TEST(Messages, PumpForRunsTheTimersOfASpanOfManualClockTime) {
  ManualClock clock;
  TestWindow window;
  SetTimer(window.hwnd, 1, 100, nullptr);
  // A timer callback is a plain function pointer, so the lambda cannot capture and needs a static
  // counter. It is reset because the test may run more than once in one process.
  static int threadTimerCalls = 0;
  threadTimerCalls = 0;
  const UINT_PTR threadTimer = SetTimer(
      nullptr, 0, 250, [](HWND, UINT, UINT_PTR, DWORD) { ++threadTimerCalls; });
  ASSERT_NE(threadTimer, 0u);
  const uint64_t start = tw::os::Ticks();
  tw::os::PumpFor(1000);
  EXPECT_EQ(tw::os::Ticks() - start, 1000u);
  // 1000 ticks hold ten periods of 100 and four of 250; the firings due exactly at the last tick
  // are included.
  EXPECT_EQ(window.received.size(), 10u);
  EXPECT_EQ(threadTimerCalls, 4);
  // This timer belongs to no window, so no window's destruction removes it.
  KillTimer(nullptr, threadTimer);
}

TEST(Messages, PeekLeavesOrTakesAndQuitComesAfterThePostedMessages) {
  TestWindow window;
  PostMessage(window.hwnd, WM_USER + 1, 1, 0);
  PostMessage(window.hwnd, WM_COMMAND, 2, 0);
  PostQuitMessage(3);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1u);
  // The filter reaches past the older WM_USER + 1 and takes WM_COMMAND out of the middle of the
  // queue; the older message is still fetched next.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  EXPECT_EQ(msg.hwnd, window.hwnd);
  EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, WM_USER + 1u);
  EXPECT_EQ(GetMessage(&msg, window.hwnd, WM_USER, WM_USER), 0);  // WM_QUIT, whatever the filter
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(Messages, PumpsStopAtQuitAndLeaveItForTheOwningLoop) {
  TestWindow window;
  PostMessage(window.hwnd, WM_USER, 0, 0);
  PostQuitMessage(0);
  PostMessage(window.hwnd, WM_USER, 1, 0);
  // The second message was posted after the quit request and is still dispatched. The quit itself
  // is not counted and stays pending, which makes the modal loop below return false at once.
  EXPECT_EQ(tw::os::PumpUntilIdle(), 2u);
  EXPECT_FALSE(tw::os::RunModalLoop([] { return false; }));
  MSG msg;
  EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 0);
}

TEST(Messages, DestroyWindowSendsItsLastMessagesAndTheHandleGoes) {
  TestWindow window([&](UINT message, WPARAM, LPARAM) -> LRESULT {
    return message == WM_CLOSE ? DefWindowProc(nullptr, message, 0, 0) : 0;
  });
  const HWND hwnd = window.hwnd;
  // The handler needs the window's handle, which exists only after construction, so it is
  // exchanged here. Passing messages on to DefWindowProc is what turns WM_CLOSE into the
  // destruction of the window.
  window.handler = [hwnd](UINT message, WPARAM w, LPARAM l) { return DefWindowProc(hwnd, message, w, l); };
  SetTimer(hwnd, 1, 10, nullptr);
  EXPECT_TRUE(IsWindow(hwnd));

  // Only the owning thread may destroy it.
  BOOL fromOther = TRUE;
  DWORD error = 0;
  // The temporary thread is joined within this statement, so both results are complete when they
  // are checked.
  tw::os::ScopedThread(tw::os::StartThread([&] {
    fromOther = DestroyWindow(hwnd);
    error = GetLastError();
    return DWORD{0};
  })).StopAndJoin();
  EXPECT_FALSE(fromOther);
  EXPECT_EQ(error, ERROR_ACCESS_DENIED);

  // The window is destroyed while WM_CLOSE is still being handled, so the two last messages arrive
  // nested inside it.
  SendMessage(hwnd, WM_CLOSE, 0, 0);
  const std::vector<std::pair<UINT, WPARAM>> want = {
      {WM_CLOSE, 0}, {WM_DESTROY, 0}, {WM_NCDESTROY, 0}};
  EXPECT_EQ(window.received, want);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  // The timer set above went with its window, so there is nothing left to kill.
  EXPECT_FALSE(KillTimer(hwnd, 1));
}
