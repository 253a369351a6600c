#pragma once
// Whether the suite's programs show themselves on a display or run headless,
// and the screen the drawing layer reports (GetDeviceCaps of a window or
// screen device context, the size of the desktop).
//
// TW_DISPLAY=screen or TW_DISPLAY=headless forces either. Otherwise a program
// runs on the screen when a display is present (DISPLAY or WAYLAND_DISPLAY)
// and Qt is not told to render offscreen; tests run headless.
namespace tw::gdi {

enum class DisplayMode { Headless, Screen };
DisplayMode CurrentDisplayMode();

struct ScreenInfo {
  int width = 0;  // pixels
  int height = 0;
  int dotsPerInch = 96;
  int widthMm = 0;  // as HORZSIZE reports it
  int heightMm = 0;
};

// The window layer's screen (GetSystemMetrics: the same fixed desktop on every
// run) at 96 dots per inch, so every size derived from it is the same
// whether or not a display is present.
ScreenInfo GetScreenInfo();

}  // namespace tw::gdi
