/*
 * Keeps one caret record per thread in a mutex-guarded map. The create, move, show and hide calls
 * act on the calling thread's record, while CaretOf and DropCaretOf search by owner window over
 * all threads, since their caller may be on another one.
 */
#include "platform/mfc/Caret.h"

#include <iterator>
#include <map>
#include <mutex>

#include "platform/os/Thread.h"

namespace {

struct Caret {
  HWND owner = nullptr;
  int x = 0, y = 0, width = 1, height = 16;
  int hidden = 1;  // a new caret starts hidden
};

// By thread: each has at most one. Guarded, since the screen renderer reads it.
struct Carets {
  std::mutex lock;
  std::map<DWORD, Caret> byThread;
};

Carets& All() {
  static auto* carets = new Carets;  // never destroyed: windows may outlive statics
  return *carets;
}

}  // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP /*bitmap*/, int width, int height) {
  if (!hwnd || !IsWindow(hwnd)) return FALSE;
  Carets& carets = All();
  std::lock_guard<std::mutex> guard(carets.lock);
  Caret caret;
  caret.owner = hwnd;
  caret.width = width > 0 ? width : 1;
  caret.height = height > 0 ? height : 16;
  // Replaces any earlier caret, so position and hide count start over and ShowCaret is needed
  // again.
  carets.byThread[GetCurrentThreadId()] = caret;
  return TRUE;
}

BOOL DestroyCaret() {
  Carets& carets = All();
  std::lock_guard<std::mutex> guard(carets.lock);
  return carets.byThread.erase(GetCurrentThreadId()) > 0 ? TRUE : FALSE;
}

BOOL SetCaretPos(int x, int y) {
  Carets& carets = All();
  std::lock_guard<std::mutex> guard(carets.lock);
  const auto it = carets.byThread.find(GetCurrentThreadId());
  if (it == carets.byThread.end()) return FALSE;
  it->second.x = x;
  it->second.y = y;
  return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
  Carets& carets = All();
  std::lock_guard<std::mutex> guard(carets.lock);
  const auto it = carets.byThread.find(GetCurrentThreadId());
  if (it == carets.byThread.end() || !point) return FALSE;
  point->x = it->second.x;
  point->y = it->second.y;
  return TRUE;
}

namespace {

BOOL ChangeHidden(HWND hwnd, int by) {
  Carets& carets = All();
  std::lock_guard<std::mutex> guard(carets.lock);
  const auto it = carets.byThread.find(GetCurrentThreadId());
  if (it == carets.byThread.end() || (hwnd && it->second.owner != hwnd)) return FALSE;
  // The count stops at 0, so extra ShowCaret calls are not saved up: they return FALSE. Two
  // HideCaret calls from 0 give 2 and need two ShowCaret calls to undo.
  if (by < 0 && it->second.hidden == 0) return FALSE;
  it->second.hidden += by;
  return TRUE;
}

}  // namespace

BOOL ShowCaret(HWND hwnd) { return ChangeHidden(hwnd, -1); }
BOOL HideCaret(HWND hwnd) { return ChangeHidden(hwnd, 1); }

namespace tw::mfc {

bool CaretOf(HWND hwnd, CaretState* state) {
  Carets& carets = All();
  std::lock_guard<std::mutex> guard(carets.lock);
  for (auto it = carets.byThread.begin(); it != carets.byThread.end(); ++it) {
    if (it->second.owner != hwnd) continue;
    if (state) {
      const Caret& c = it->second;
      state->owner = c.owner;
      // Right and bottom lie just outside the caret: a 1 by 16 one at 10, 5 gives 10, 5, 11, 21.
      state->rect = RECT{c.x, c.y, c.x + c.width, c.y + c.height};
      state->shown = c.hidden == 0;
    }
    return true;
  }
  return false;
}

void DropCaretOf(HWND hwnd) {
  Carets& carets = All();
  std::lock_guard<std::mutex> guard(carets.lock);
  // Steps by the iterator that erase returns, as the erased one is no longer valid.
  for (auto it = carets.byThread.begin(); it != carets.byThread.end();)
    it = it->second.owner == hwnd ? carets.byThread.erase(it) : std::next(it);
}

}  // namespace tw::mfc
