#include "platform/os/Messages.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/os/Thread.h"

namespace {

using tw::os::kNoDeadline;
using tw::os::WindowProcedure;
using Lock = tw::os::KernelGuard;

HWND const kThreadMessagesOnly = reinterpret_cast<HWND>(~uintptr_t{0});

// A SendMessage from another thread, waiting in the receiver's queue; it
// lives on the sender's stack until `done`, which wakes the sender alone.
struct SentMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  tw::os::ThreadWaiter* sender;
  LRESULT result = 0;
  bool done = false;
};

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  uint64_t due;
  TIMERPROC proc;
};

// One thread's messages. Everything below is guarded by KernelLock.
struct Queue {
  DWORD threadId = 0;
  std::deque<SentMessage*> sent;
  std::deque<MSG> posted;
  bool quit = false;
  WPARAM quitCode = 0;
  std::vector<Timer> timers;
  // The owning thread waiting for a message sent to it (in a message loop,
  // or for the reply to its own SendMessage)...
  tw::os::WaitList sentWaiters;
  // ...and in a message loop, for a posted message, a quit or a new timer.
  tw::os::WaitList inputWaiters;
};

struct Window {
  WindowProcedure* procedure;
  std::shared_ptr<Queue> owner;
  bool destroying = false;
};

struct Registry {
  std::unordered_map<DWORD, std::shared_ptr<Queue>> queues;
  std::unordered_map<HWND, Window> windows;
  uintptr_t lastWindow = 0x10000;  // handles are never reused
  UINT_PTR lastThreadTimer = 0x7F00;
};

Registry& Reg() {
  static auto* registry = new Registry;  // never destroyed: threads may outlive statics
  return *registry;
}

void EndQueue(const std::shared_ptr<Queue>& queue);

// KernelLock held: the sent message has its result; its sender goes on.
void Answer(SentMessage& sent) {
  sent.done = true;
  tw::os::Wake(*sent.sender);
}

// The calling thread's queue; its end answers what was still sent to it with
// 0 and takes its windows away.
struct QueueOwner {
  std::shared_ptr<Queue> queue;
  ~QueueOwner() {
    if (queue) EndQueue(queue);
  }
};
thread_local QueueOwner t_queue;
thread_local int t_modalDepth = 0;

// KernelLock held.
Queue& CurrentQueue() {
  if (!t_queue.queue) {
    t_queue.queue = std::make_shared<Queue>();
    t_queue.queue->threadId = GetCurrentThreadId();
    Reg().queues[t_queue.queue->threadId] = t_queue.queue;
  }
  return *t_queue.queue;
}

void EndQueue(const std::shared_ptr<Queue>& queue) {
  {
    tw::os::KernelGuard lock;
    Registry& reg = Reg();
    reg.queues.erase(queue->threadId);
    std::erase_if(reg.windows, [&](const auto& entry) { return entry.second.owner == queue; });
    for (SentMessage* s : queue->sent) Answer(*s);
    queue->sent.clear();
  }
}

// KernelLock held.
Window* FindWindow(HWND hwnd) {
  auto it = Reg().windows.find(hwnd);
  return it == Reg().windows.end() ? nullptr : &it->second;
}

Window* FindWindowOrFail(HWND hwnd) {
  Window* window = FindWindow(hwnd);
  if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

struct Filter {
  HWND hwnd = nullptr;
  UINT min = 0;
  UINT max = 0;
  bool Matches(HWND target, UINT message) const {
    if (hwnd == kThreadMessagesOnly ? target != nullptr : (hwnd && target != hwnd)) return false;
    return (min == 0 && max == 0) || (message >= min && message <= max);
  }
};

MSG MakeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{hwnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}};
}

// KernelLock held. The next message for the filter: posted ones first, then
// WM_QUIT, then the timer longest due. Taken from the queue when `remove`.
bool NextMessage(Queue& q, const Filter& f, bool remove, MSG* out) {
  for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
    if (!f.Matches(it->hwnd, it->message)) continue;
    if (out) *out = *it;
    if (remove) q.posted.erase(it);
    return true;
  }
  if (q.quit) {
    if (out) *out = MakeMsg(nullptr, WM_QUIT, q.quitCode, 0);
    if (remove) q.quit = false;
    return true;
  }
  const uint64_t now = tw::os::Ticks();
  Timer* due = nullptr;
  for (Timer& t : q.timers)
    if (t.due <= now && f.Matches(t.hwnd, WM_TIMER) && (!due || t.due < due->due)) due = &t;
  if (!due) return false;
  if (out) *out = MakeMsg(due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc));
  if (remove) due->due = now + due->elapse;
  return true;
}

uint64_t NextTimerDue(const Queue& q, const Filter& f) {
  uint64_t next = kNoDeadline;
  for (const Timer& t : q.timers)
    if (f.Matches(t.hwnd, WM_TIMER)) next = std::min(next, t.due);
  return next;
}

// KernelLock held through `lock`, let go while the window handles it.
bool HandleOneSent(Lock& lock, Queue& q) {
  if (q.sent.empty()) return false;
  SentMessage* s = q.sent.front();
  q.sent.pop_front();
  Window* window = FindWindow(s->hwnd);
  if (window && window->owner.get() == &q) {
    WindowProcedure* procedure = window->procedure;
    lock.unlock();
    const LRESULT result = procedure->WindowProc(s->message, s->wParam, s->lParam);
    lock.lock();
    s->result = result;
  }
  Answer(*s);
  return true;
}

void HandleAllSent(Lock& lock, Queue& q) {
  while (HandleOneSent(lock, q)) {
  }
}

// KernelLock held. Handles sent messages until a message for the filter is
// ready (true), or until the deadline passed or wake() holds (false).
bool AwaitMessage(Lock& lock, Queue& q, const Filter& f, uint64_t deadline,
                  const std::function<bool()>& wake) {
  tw::os::WaitRegistration sent(q.sentWaiters), input(q.inputWaiters);
  for (;;) {
    HandleAllSent(lock, q);
    if (NextMessage(q, f, false, nullptr)) return true;
    if (wake && wake()) return false;
    if (deadline != kNoDeadline && tw::os::Ticks() >= deadline) return false;
    const uint64_t until = std::min(deadline, NextTimerDue(q, f));
    tw::os::WaitUntil(lock, until, [&] {
      // A timer that another thread set meanwhile may be due before `until`:
      // the wait is then taken up again with its due time.
      return !q.sent.empty() || NextMessage(q, f, false, nullptr) || (wake && wake()) ||
             NextTimerDue(q, f) < until;
    }, &q);
  }
}

enum class Pumped { Nothing, Message, Quit };

// Handles what was sent and dispatches one posted message or timer, if any.
Pumped PumpOne() {
  MSG msg;
  if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return Pumped::Nothing;
  if (msg.message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that owns it
    return Pumped::Quit;
  }
  TranslateMessage(&msg);
  DispatchMessage(&msg);
  return Pumped::Message;
}

// Dispatches everything due now; false when a WM_QUIT stopped it.
bool PumpPending(std::size_t& count) {
  for (;;) {
    switch (PumpOne()) {
      case Pumped::Nothing: return true;
      case Pumped::Quit: return false;
      case Pumped::Message: ++count; break;
    }
  }
}

bool PostTo(Queue& q, const MSG& msg) {
  q.posted.push_back(msg);
  q.inputWaiters.WakeAll();
  return true;
}

}  // namespace

BOOL IsWindow(HWND hwnd) {
  tw::os::KernelGuard lock;
  return FindWindow(hwnd) ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND hwnd) {
  WindowProcedure* procedure;
  {
    tw::os::KernelGuard lock;
    Window* window = FindWindowOrFail(hwnd);
    if (!window) return FALSE;
    if (window->owner.get() != &CurrentQueue()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (window->destroying) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    window->destroying = true;
    procedure = window->procedure;
  }
  procedure->WindowProc(WM_DESTROY, 0, 0);
  {
    tw::os::KernelGuard lock;
    Queue& q = CurrentQueue();
    std::erase_if(q.timers, [&](const Timer& t) { return t.hwnd == hwnd; });
    Reg().windows.erase(hwnd);
  }
  procedure->WindowProc(WM_NCDESTROY, 0, 0);
  return TRUE;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) DestroyWindow(hwnd);
  return 0;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  tw::os::KernelGuard lock;
  if (!hwnd) return PostTo(CurrentQueue(), MakeMsg(nullptr, message, wParam, lParam));
  Window* window = FindWindowOrFail(hwnd);
  if (!window) return FALSE;
  return PostTo(*window->owner, MakeMsg(hwnd, message, wParam, lParam));
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  tw::os::KernelGuard lock;
  auto it = Reg().queues.find(threadId);
  if (it == Reg().queues.end()) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return PostTo(*it->second, MakeMsg(nullptr, message, wParam, lParam));
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  tw::os::KernelGuard lock;
  Window* window = FindWindowOrFail(hwnd);
  if (!window) return 0;
  Queue& mine = CurrentQueue();
  if (window->owner.get() == &mine) {
    WindowProcedure* procedure = window->procedure;
    lock.unlock();
    return procedure->WindowProc(message, wParam, lParam);
  }
  SentMessage sent{hwnd, message, wParam, lParam, &tw::os::CurrentWaiter()};
  window->owner->sent.push_back(&sent);
  window->owner->sentWaiters.WakeAll();
  // Meanwhile handle what others send to this thread, the receiver included.
  tw::os::WaitRegistration incoming(mine.sentWaiters);
  while (!sent.done) {
    HandleAllSent(lock, mine);
    // The reply comes as fast as the receiver answers: learnt for each receiver.
    tw::os::WaitUntil(lock, kNoDeadline, [&] { return sent.done || !mine.sent.empty(); }, window->owner.get());
  }
  return sent.result;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  tw::os::KernelGuard lock;
  if (!msg || (hwnd && hwnd != kThreadMessagesOnly && !FindWindowOrFail(hwnd))) {
    if (!msg) SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  Queue& q = CurrentQueue();
  const Filter filter{hwnd, filterMin, filterMax};
  AwaitMessage(lock, q, filter, kNoDeadline, nullptr);
  NextMessage(q, filter, true, msg);
  return msg->message == WM_QUIT ? 0 : 1;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  tw::os::KernelGuard lock;
  Queue& q = CurrentQueue();
  HandleAllSent(lock, q);
  return NextMessage(q, Filter{hwnd, filterMin, filterMax}, (removeFlags & PM_REMOVE) != 0, msg)
             ? TRUE
             : FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !msg->hwnd) {
    if (msg && msg->message == WM_TIMER && msg->lParam) {
      // A thread timer with its own procedure; only a timer that exists is called.
      TIMERPROC proc = nullptr;
      {
        tw::os::KernelGuard lock;
        for (const Timer& t : CurrentQueue().timers)
          if (!t.hwnd && t.id == msg->wParam && reinterpret_cast<LPARAM>(t.proc) == msg->lParam)
            proc = t.proc;
      }
      if (proc) proc(nullptr, WM_TIMER, msg->wParam, GetTickCount());
    }
    return 0;
  }
  WindowProcedure* procedure = nullptr;
  TIMERPROC proc = nullptr;
  {
    tw::os::KernelGuard lock;
    Window* window = FindWindow(msg->hwnd);
    if (!window || window->owner.get() != &CurrentQueue()) return 0;
    procedure = window->procedure;
    if (msg->message == WM_TIMER && msg->lParam) {
      for (const Timer& t : window->owner->timers)
        if (t.hwnd == msg->hwnd && t.id == msg->wParam &&
            reinterpret_cast<LPARAM>(t.proc) == msg->lParam)
          proc = t.proc;
    }
  }
  if (proc) {
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  return procedure->WindowProc(msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
  {
    tw::os::KernelGuard lock;
    Queue& q = CurrentQueue();
    q.quit = true;
    q.quitCode = static_cast<WPARAM>(exitCode);
    q.inputWaiters.WakeAll();
  }
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC timerProc) {
  tw::os::KernelGuard lock;
  Queue* q;
  if (hwnd) {
    Window* window = FindWindowOrFail(hwnd);
    if (!window) return 0;
    q = window->owner.get();
  } else {
    q = &CurrentQueue();
  }
  auto timer = std::find_if(q->timers.begin(), q->timers.end(),
                            [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (timer == q->timers.end()) {
    if (!hwnd) id = ++Reg().lastThreadTimer;
    q->timers.push_back(Timer{hwnd, id, 0, 0, nullptr});
    timer = q->timers.end() - 1;
  }
  timer->elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, 0x7FFFFFFF);
  timer->due = tw::os::Ticks() + timer->elapse;
  timer->proc = timerProc;
  q->inputWaiters.WakeAll();  // a waiting loop takes the new due time into account
  return id != 0 ? id : 1;  // success is never 0, even for a window's timer 0
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  tw::os::KernelGuard lock;
  Queue* q;
  if (hwnd) {
    Window* window = FindWindowOrFail(hwnd);
    if (!window) return FALSE;
    q = window->owner.get();
  } else {
    q = &CurrentQueue();
  }
  const std::size_t removed =
      std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (removed == 0) SetLastError(ERROR_INVALID_PARAMETER);
  return removed ? TRUE : FALSE;
}

namespace tw::os {

HWND RegisterWindow(WindowProcedure* window) {
  tw::os::KernelGuard lock;
  Registry& reg = Reg();
  reg.lastWindow += 4;
  HWND hwnd = reinterpret_cast<HWND>(reg.lastWindow);
  CurrentQueue();
  reg.windows[hwnd] = Window{window, t_queue.queue};
  return hwnd;
}

void EndThreadMessageQueue() {
  if (std::shared_ptr<Queue> queue = std::move(t_queue.queue)) EndQueue(queue);
}

std::size_t PumpUntilIdle() {
  std::size_t count = 0;
  PumpPending(count);
  return count;
}

std::size_t PumpFor(DWORD milliseconds) {
  const uint64_t deadline = Ticks() + milliseconds;
  std::size_t count = 0;
  for (;;) {
    if (!PumpPending(count)) return count;
    const uint64_t now = Ticks();
    if (now >= deadline) {
      // The clock may have passed the deadline since the last pumping (another
      // thread moves a manual clock too): what fell due by then is handled.
      PumpPending(count);
      return count;
    }
    tw::os::KernelGuard lock;
    Queue& q = CurrentQueue();
    if (ManualClock* clock = InstalledManualClock()) {
      const uint64_t next = std::min(deadline, NextTimerDue(q, Filter{}));
      lock.unlock();
      clock->Advance(next > now ? next - now : 0);
    } else {
      AwaitMessage(lock, q, Filter{}, deadline, nullptr);
    }
  }
}

bool RunModalLoop(const std::function<bool()>& done) {
  struct Depth {
    Depth() { ++t_modalDepth; }
    ~Depth() { --t_modalDepth; }
  } depth;
  for (;;) {
    if (done()) return true;
    switch (PumpOne()) {
      case Pumped::Quit: return false;
      case Pumped::Message: continue;
      case Pumped::Nothing: break;
    }
    tw::os::KernelGuard lock;
    AwaitMessage(lock, CurrentQueue(), Filter{}, kNoDeadline, done);
  }
}

int ModalLoopDepth() { return t_modalDepth; }

bool WaitHandlingSentMessages(HANDLE object, const std::function<bool()>& done) {
  HeldObject<KernelObject> held(object);
  if (!held) return false;
  if (!held->IsWaitable()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  tw::os::KernelGuard lock;
  Queue& q = CurrentQueue();
  WaitRegistration signalled(held->Waiters()), sent(q.sentWaiters);
  for (;;) {
    HandleAllSent(lock, q);
    bool taken = false;
    WaitUntil(lock, kNoDeadline, [&] {
      taken = held->TrySatisfyWait(true);
      return taken || done() || !q.sent.empty();
    }, held.Get());
    if (taken || done()) return true;
  }
}

}  // namespace tw::os
