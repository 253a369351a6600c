// What a wake-up costs in the operating-system layer, and whether it depends
// on how many other threads wait: each benchmark runs with 0 and with 20 idle
// threads waiting on events of their own that are never set (a running
// Castview has about that many). Beside them, in the same run, the bare
// hand-over the layer is measured against: two threads passing a turn to
// each other under a mutex and condition variable.
//
// - SendToLoopingThread: SendMessage from this thread to a window of a
//   thread that runs its modal loop, one round trip per item.
// - BareRoundTrip: the mutex-and-condition-variable ping-pong.
// - PostToBusyQueue: PostMessage to a window whose thread takes its messages
//   as fast as it can without ever waiting.
// - SetEventToOneWaiter: SetEvent to a thread waiting on the event, which
//   answers with an event of its own; one round trip per item.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/os/Handles.h"
#include "platform/os/Messages.h"
#include "platform/os/Sync.h"
#include "platform/os/Thread.h"

namespace {

using tw::os::ScopedThread;
using tw::os::UniqueHandle;

constexpr UINT kScanMessage = 1232;

// Threads waiting, each on an event of its own, for as long as this lives.
class IdleWaiters {
 public:
  explicit IdleWaiters(int count) {
    for (int i = 0; i < count; ++i) {
      events_.emplace_back(CreateEvent(nullptr, TRUE, FALSE, nullptr));
      HANDLE event = events_.back().Get();
      threads_.emplace_back(tw::os::StartThread([event] { return WaitForSingleObject(event, INFINITE); }));
    }
    for (const UniqueHandle& e : events_)
      while (tw::os::WaitsOn(e.Get()) == 0) std::this_thread::yield();
  }
  ~IdleWaiters() {
    for (const UniqueHandle& e : events_) SetEvent(e.Get());
    for (const ScopedThread& t : threads_) WaitForSingleObject(t.Get(), INFINITE);
  }

 private:
  std::vector<UniqueHandle> events_;
  std::vector<ScopedThread> threads_;
};

// A window on a thread of its own, which runs `loop` until told to stop.
class WindowThread {
 public:
  using Loop = void (*)(const std::atomic<bool>& stop);
  explicit WindowThread(Loop loop) {
    UniqueHandle made(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    thread_ = ScopedThread(tw::os::StartThread([this, loop, event = made.Get()] {
      window_.hwnd = tw::os::RegisterWindow(&window_);
      SetEvent(event);
      loop(stop_);
      return DWORD{0};
    }));
    WaitForSingleObject(made.Get(), INFINITE);
  }
  ~WindowThread() {
    stop_ = true;
    KernelNotifyAll();
    WaitForSingleObject(thread_.Get(), INFINITE);
  }
  HWND Window() const { return window_.hwnd; }
  std::size_t Handled() const { return window_.handled.load(); }

 private:
  struct Procedure : tw::os::WindowProcedure {
    LRESULT WindowProc(UINT, WPARAM wParam, LPARAM) override {
      handled.fetch_add(1, std::memory_order_relaxed);
      return static_cast<LRESULT>(wParam);
    }
    HWND hwnd = nullptr;
    std::atomic<std::size_t> handled{0};
  };
  Procedure window_;
  std::atomic<bool> stop_{false};
  ScopedThread thread_;
};

void RunsItsLoop(const std::atomic<bool>& stop) {
  tw::os::RunModalLoop([&stop] { return stop.load(); });
}

// Takes every message as it comes, never waiting.
void TakesMessagesWithoutWaiting(const std::atomic<bool>& stop) {
  MSG msg;
  while (!stop.load(std::memory_order_relaxed)) {
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
      DispatchMessage(&msg);
    else
      std::this_thread::yield();
  }
}

void SendToLoopingThread(benchmark::State& state) {
  IdleWaiters idle(static_cast<int>(state.range(0)));
  WindowThread receiver(RunsItsLoop);
  WPARAM n = 0;
  for (auto _ : state) {
    const LRESULT answer = SendMessage(receiver.Window(), kScanMessage, ++n, 0);
    if (answer != static_cast<LRESULT>(n)) {
      state.SkipWithError("wrong answer");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void BareRoundTrip(benchmark::State& state) {
  IdleWaiters idle(static_cast<int>(state.range(0)));
  std::mutex mutex;
  std::condition_variable changed;
  int turn = 0;  // 1: the partner's, 0: this thread's, -1: stop
  std::thread partner([&] {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return turn != 0; });
      if (turn < 0) return;
      turn = 0;
      changed.notify_all();
    }
  });
  for (auto _ : state) {
    std::unique_lock<std::mutex> lock(mutex);
    turn = 1;
    changed.notify_all();
    changed.wait(lock, [&] { return turn == 0; });
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    turn = -1;
  }
  changed.notify_all();
  partner.join();
  state.SetItemsProcessed(state.iterations());
}

void PostToBusyQueue(benchmark::State& state) {
  IdleWaiters idle(static_cast<int>(state.range(0)));
  WindowThread receiver(TakesMessagesWithoutWaiting);
  std::size_t posted = 0;
  for (auto _ : state) {
    PostMessage(receiver.Window(), kScanMessage, 0, 0);
    // Now and then let the queue drain, so that its length stays bounded.
    if (++posted % 4096 == 0) {
      state.PauseTiming();
      while (receiver.Handled() < posted) std::this_thread::yield();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void SetEventToOneWaiter(benchmark::State& state) {
  IdleWaiters idle(static_cast<int>(state.range(0)));
  UniqueHandle ping(CreateEvent(nullptr, FALSE, FALSE, nullptr));
  UniqueHandle pong(CreateEvent(nullptr, FALSE, FALSE, nullptr));
  std::atomic<bool> stop{false};
  ScopedThread waiter(tw::os::StartThread([&] {
    while (WaitForSingleObject(ping.Get(), INFINITE) == WAIT_OBJECT_0 && !stop.load()) SetEvent(pong.Get());
    return DWORD{0};
  }));
  for (auto _ : state) {
    SetEvent(ping.Get());
    WaitForSingleObject(pong.Get(), INFINITE);
  }
  stop = true;
  SetEvent(ping.Get());
  WaitForSingleObject(waiter.Get(), INFINITE);
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(SendToLoopingThread)->Arg(0)->Arg(20)->ArgName("idle_waiters")->UseRealTime();
BENCHMARK(BareRoundTrip)->Arg(0)->Arg(20)->ArgName("idle_waiters")->UseRealTime();
BENCHMARK(PostToBusyQueue)->Arg(0)->Arg(20)->ArgName("idle_waiters")->UseRealTime();
BENCHMARK(SetEventToOneWaiter)->Arg(0)->Arg(20)->ArgName("idle_waiters")->UseRealTime();

BENCHMARK_MAIN();
