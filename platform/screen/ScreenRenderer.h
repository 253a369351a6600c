#pragma once
// The screen renderer: every window of the window layer shown as Qt 6
// widgets. A window's controls become Qt controls at the pixel rectangles
// the layer laid out from its template; what a person does with them goes
// back into the window layer as the messages its controls handle (a click
// is BM_CLICK, typing is WM_CHAR and WM_KEYDOWN, a choice in a list is its
// selection and notification), so all behaviour stays in the models.
// Windows that paint themselves show their drawing surface
// (platform/gdi/WindowDC.h) and get the mouse and keyboard as window messages.
//
// A program starts it on its user-interface thread; headless it does nothing
// (platform/gdi/Display.h decides). Tests render windows to PNG files with the
// offscreen Qt platform.
#include <string>

#include "platform/mfc/WinDef.h"

namespace tw::screen {

// On the screen (tw::gdi::CurrentDisplayMode), installs the screen renderer
// for the calling thread: windows are shown and kept up to date, message boxes
// and the platform's own dialogs are asked of the person, and Qt's events are
// handled from the thread's message loops. Returns whether it started; a
// headless program runs on without it.
bool StartOnScreen();
// Whether it runs on the calling thread.
bool IsRunning();
// Ends it (before the program's windows go); nothing when it does not run.
void Stop();

// Starts the screen renderer for its lifetime when there is a screen, for a
// program's main: it ends before the program does.
class ScreenScope {
 public:
  ScreenScope() : m_started(StartOnScreen()) {}
  ~ScreenScope() {
    if (m_started) Stop();
  }
  ScreenScope(const ScreenScope&) = delete;
  ScreenScope& operator=(const ScreenScope&) = delete;

 private:
  bool m_started;
};

// Shows a window's menu bar and client area with every child control as a
// person would see it, as a PNG file (headless too, with the offscreen platform).
// Windows that paint themselves are asked to paint first. False when `hwnd`
// is no window or the file cannot be written.
bool RenderWindowToPng(HWND hwnd, const std::string& path);

}  // namespace tw::screen
