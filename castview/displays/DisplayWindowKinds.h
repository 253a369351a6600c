#pragma once
// One place that knows how each kind of display window is made: from stored
// settings (the program setup, a .dsa file) and from the Add New commands'
// setup dialog. The hub asks here by display type and never names a window
// class itself.
#include "castview/displays/DisplayWindowBase.h"

class CCTD;

namespace CV2004 {

struct SDisplayWindowKind {
  int displayType;
  // The window from the settings at `rect` under `parent` (the hub's window),
  // or null; the settings become the window's or are deleted. A new window
  // (the Add New commands) takes the place its kind gives new windows.
  CDisplayWindowBase* (*create)(CDisplaySettings* settings, const RECT& rect, CWnd* parent, BOOL newWindow);
  // The setup dialog of a new display numbered `number`; TRUE when the
  // settings may make a window.
  BOOL (*runNewSetupDialog)(CCTD* configuration, CDisplaySettings* settings, int number);
};

// The kind of a display type, or null for a type no window is made for.
const SDisplayWindowKind* FindDisplayWindowKind(int displayType);

// The window of the settings' display type, or null (the settings deleted).
CDisplayWindowBase* CreateDisplayWindowFromSettings(CDisplaySettings* settings, const RECT& rect, CWnd* parent);

}  // namespace CV2004
