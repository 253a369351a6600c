#include "processing/chartix/Swatch.h"

#include "platform/gdi/WindowDC.h"

namespace chartix {

RECT ControlClientRect(const CWnd& dialog, UINT id) {
  RECT r{};
  const CWnd* control = dialog.GetDlgItem(static_cast<int>(id));
  if (control == nullptr) return r;
  control->GetWindowRect(&r);
  dialog.ScreenToClient(&r);
  return r;
}

void PaintSwatch(CDC& dc, const CWnd& dialog, UINT id, COLORREF color) {
  const RECT r = ControlClientRect(dialog, id);
  dc.FillSolidRect(&r, color);
}

void InvalidateSwatch(CWnd& dialog, UINT id) {
  // A page whose settings are loaded before it was ever shown has nothing to paint again.
  if (dialog.GetSafeHwnd() == nullptr) return;
  const RECT r = ControlClientRect(dialog, id);
  dialog.InvalidateRect(&r, FALSE);
}

}  // namespace chartix
