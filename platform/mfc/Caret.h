#pragma once
// The caret: the one blinking mark of a thread's keyboard input, owned by a
// window of that thread. A new caret replaces the thread's old one and
// starts hidden; ShowCaret and HideCaret count (shown when every hide was
// undone); it goes with its window. The screen renderer draws it over its
// window's surface, tests read it with CaretOf.
#include "platform/mfc/WinDef.h"
#include "platform/os/Messages.h"

// `bitmap` null: a solid caret of `width` by `height` pixels (0: 1 pixel
// wide, 16 high). The shape of a bitmap is not kept: it is drawn solid.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
// In the owner's client coordinates. FALSE when this thread has no caret.
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);
// `hwnd` the owner, or null for this thread's caret whoever owns it.
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);

namespace tw::mfc {

struct CaretState {
  HWND owner = nullptr;
  RECT rect{0, 0, 0, 0};  // in the owner's client coordinates
  bool shown = false;
};

// The caret that `hwnd` owns, of whichever thread; false when it owns none.
bool CaretOf(HWND hwnd, CaretState* state);
// The window layer's part: a window's caret goes with the window.
void DropCaretOf(HWND hwnd);

}  // namespace tw::mfc
