#pragma once
// How the alarm manager, its sound thread and the PC-alarm page's test
// button reach the "Alarms" window: message 1378 with what changed and its
// value. The main frame names the window when it makes it; without one the
// messages go nowhere.
#include "platform/os/Messages.h"
#include "platform/os/Win.h"

namespace CV2004 {

inline constexpr UINT WM_ALARM_DISPLAY = 1378;

// What message 1378 sets (its wParam).
enum EAlarmDisplayItem {
  kAlarmDisplayRunning = 1,
  kAlarmDisplayPCAlarmsEnabled = 2,
  kAlarmDisplayBlinkPhase = 3,
  kAlarmDisplayPCAlarm = 4,
  kAlarmDisplayTest = 5,
};

void SetAlarmDisplayWindow(HWND window);
HWND GetAlarmDisplayWindow();
// Posted, so that no thread waits for the user-interface thread (which may
// itself be waiting for that thread to stop).
void TellAlarmDisplay(int item, int value);

}  // namespace CV2004
