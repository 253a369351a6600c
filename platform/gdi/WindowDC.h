#pragma once
// Device contexts of windows. Every window that paints itself has a surface
// (platform/gdi/Surface.h) the size of its client area; CPaintDC and
// CClientDC draw into it whether or not the window is shown, the screen
// renderer shows it, and tests read it.
#include <type_traits>
#include <utility>

#include "platform/gdi/DC.h"
#include "platform/gdi/Surface.h"

class CWnd;

namespace tw::gdi {

// The surface of a window, made at its client size on first use (filled with
// the window colour) and kept at that size; nullptr when `hwnd` is no window.
// Surfaces of windows that have gone are dropped.
Surface* WindowSurface(HWND hwnd);
// The surface of a window that has drawn on one; nullptr when it never has.
Surface* ExistingWindowSurface(HWND hwnd);

}  // namespace tw::gdi

// Drawing on a window's client area.
class CClientDC : public CDC {
 public:
  explicit CClientDC(HWND hwnd);
  // Any window object (CWnd and its kinds).
  template <class W, class = decltype(std::declval<W*>()->GetSafeHwnd())>
  explicit CClientDC(W* wnd) : CClientDC(wnd ? wnd->GetSafeHwnd() : static_cast<HWND>(nullptr)) {}

  HWND m_hWnd = nullptr;
};

// The whole window: here the same as its client area.
class CWindowDC : public CClientDC {
 public:
  using CClientDC::CClientDC;
};

// The context of a WM_PAINT: BeginPaint when made, EndPaint when gone; the
// drawing is clipped to the part of the window to be painted.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(HWND hwnd);
  template <class W, class = decltype(std::declval<W*>()->GetSafeHwnd())>
  explicit CPaintDC(W* wnd) : CPaintDC(wnd ? wnd->GetSafeHwnd() : static_cast<HWND>(nullptr)) {}
  ~CPaintDC() override;

  HWND m_hWnd = nullptr;
  PAINTSTRUCT m_ps{};
};

// A window's context as a handle (a client context; the screen's measuring
// context for no window), freed by ReleaseDC.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
