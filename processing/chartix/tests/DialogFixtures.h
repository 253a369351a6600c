#pragma once
// What the dialog tests read off a painted dialog.
#include "platform/gdi/WindowDC.h"
#include "processing/chartix/Swatch.h"

namespace chartixtest {

// The colour at the middle of a control after the dialog painted itself
// (the swatches are the dialog's own painting over a frame control).
inline COLORREF PaintedColorAt(HWND dialog, UINT id) {
  CWnd* window = CWnd::FromHandle(dialog);
  window->Invalidate();
  ::SendMessage(dialog, WM_PAINT, 0, 0);
  const tw::gdi::Surface* surface = tw::gdi::ExistingWindowSurface(dialog);
  if (surface == nullptr) return CLR_INVALID;
  const RECT r = chartix::ControlClientRect(*window, id);
  return surface->GetPixel((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

}  // namespace chartixtest
