#pragma once
// Window messages and message loops, as the window layer (platform/mfc) and
// the worker threads use them.
//
// A window is a WindowProcedure registered on the thread that owns it; its
// HWND routes each message to that one procedure, so the same number may mean
// different things in different windows. Each thread gets a message queue on
// its first message call.
// - PostMessage queues to the owning thread, in order.
// - SendMessage on the owning thread calls the procedure directly; from
//   another thread it blocks until the owning thread has handled it. A thread
//   handles the messages sent to it while it waits in GetMessage, PeekMessage,
//   a modal loop, or its own SendMessage to another thread, so two threads
//   sending to each other do not lock up. (As on Windows, a thread blocked in
//   WaitForSingleObject does not.)
// - Timers deliver WM_TIMER on the suite clock (platform/os/Clock.h): under a
//   ManualClock a timer fires once the clock has been advanced past its due
//   time, never before. WM_TIMER comes only when no posted message is waiting,
//   and an overdue timer fires once, not once per missed period.
#include <cstddef>
#include <functional>

#include "platform/os/Handles.h"
#include "platform/os/Win.h"

struct HWND__;
using HWND = HWND__*;

struct POINT {
  LONG x;
  LONG y;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;  // tick count when it was queued
  POINT pt;
};

using TIMERPROC = void (*)(HWND hwnd, UINT message, UINT_PTR id, DWORD tickCount);

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETTINGCHANGE = 0x001A;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MOVING = 0x0216;
inline constexpr UINT WM_DEVICECHANGE = 0x0219;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

// Shorter timer periods are raised to this, as Windows does.
inline constexpr UINT USER_TIMER_MINIMUM = 10;

inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;

BOOL IsWindow(HWND hwnd);
// On the owning thread only (else ERROR_ACCESS_DENIED): sends WM_DESTROY, takes
// the handle and its timers away, then sends WM_NCDESTROY (after which the
// window object may delete itself).
BOOL DestroyWindow(HWND hwnd);
// What a window does with a message it does not handle: WM_CLOSE destroys it.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// hwnd NULL posts to the calling thread.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// 0 with ERROR_INVALID_WINDOW_HANDLE for a window that does not exist, and 0
// when the window or its thread goes before handling the message.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Fails with ERROR_INVALID_THREAD_ID unless the thread has a message queue.
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);

// The filters: hwnd NULL takes every message of the thread, (HWND)-1 only
// those posted to the thread itself; a range of 0, 0 takes every number.
// WM_QUIT is taken whatever the filter. GetMessage returns 0 for WM_QUIT, -1
// on a bad argument, else non-zero.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);  // no keyboard here: nothing to translate
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exitCode);

// hwnd's timers run on hwnd's thread and replace one with the same id; with
// hwnd NULL the calling thread gets a new timer and the id is returned.
// 0 only on failure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC timerProc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

namespace tw::os {

// A window's message handler (the window layer's CWnd is one).
class WindowProcedure {
 public:
  virtual ~WindowProcedure() = default;
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// A new window handle for `window`, owned by the calling thread. The thread's
// end takes its windows away without further messages.
HWND RegisterWindow(WindowProcedure* window);

// Takes the calling thread's queue and windows away now, answering what was
// still sent to it with 0. A thread's end does this anyway; threads started
// by StartThread do it before their handle is signalled, so whoever waited for
// the thread finds its queue gone.
void EndThreadMessageQueue();

// Pumps of the calling thread's queue, for the user-interface thread and for
// tests. A WM_QUIT ends them and stays queued for the loop that owns it.
// Each returns how many posted messages and timers it dispatched.
// - Everything that is due now, until nothing is left.
std::size_t PumpUntilIdle();
// - Everything for `milliseconds` of the suite clock. Under a ManualClock the
//   pump moves the clock on itself, timer by timer, so it returns at once in
//   real time; otherwise it waits for messages until the time has passed.
std::size_t PumpFor(DWORD milliseconds);

// A nested loop (a modal dialog, a message box) that handles sent, posted and
// timer messages until done() holds. done() is asked after every message and
// whenever the thread is woken, sometimes with KernelLock held: it must only
// read a flag. Another thread that sets the flag wakes the loop with
// KernelNotifyAll(). False when WM_QUIT ended the loop (it stays queued).
bool RunModalLoop(const std::function<bool()>& done);
// How many modal loops the calling thread is in.
int ModalLoopDepth();

// Waits until `object` is signalled (and takes it, as WaitForSingleObject
// does) or done() holds, handling meanwhile the messages that other threads
// send to the calling thread; posted messages stay queued. done() as for
// RunModalLoop. False (last error ERROR_INVALID_HANDLE) for a handle that
// cannot be waited on.
bool WaitHandlingSentMessages(HANDLE object, const std::function<bool()>& done);

}  // namespace tw::os
