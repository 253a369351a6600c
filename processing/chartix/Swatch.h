#pragma once
// The colour swatches of Chartix's dialogs: a frame control whose rectangle
// the dialog fills with the colour it stands for whenever it paints.
#include "platform/mfc/Afx.h"

namespace chartix {

// A child control's rectangle in its dialog's client coordinates (empty when there is none).
RECT ControlClientRect(const CWnd& dialog, UINT id);
void PaintSwatch(CDC& dc, const CWnd& dialog, UINT id, COLORREF color);
// The dialog paints the swatch again (the frame control itself draws only its frame);
// nothing while the dialog has no window.
void InvalidateSwatch(CWnd& dialog, UINT id);

}  // namespace chartix
