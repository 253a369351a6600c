/*
 * Keeps one window handle in an atomic; a post loads it once, so the handle tested for null is the
 * handle posted to.
 */
#include "castview/outputs/AlarmDisplayLink.h"

#include <atomic>

#include "platform/os/Messages.h"

namespace CV2004 {

namespace {
std::atomic<HWND> g_alarmDisplay{nullptr};
}  // namespace

void SetAlarmDisplayWindow(HWND window) { g_alarmDisplay = window; }

HWND GetAlarmDisplayWindow() { return g_alarmDisplay.load(); }

void TellAlarmDisplay(int item, int value) {
  if (HWND window = g_alarmDisplay.load())
    PostMessage(window, WM_ALARM_DISPLAY, static_cast<WPARAM>(item), static_cast<LPARAM>(value));
}

}  // namespace CV2004
