/*
 * Converts a window's update interval in seconds into a whole number of scans, and stops display
 * setup with a message while no variable list is known.
 */
#include "castview/rem/RemoteDisplayRules.h"

#include "platform/os/MessageBox.h"

namespace CVRem {

namespace {

constexpr double kShortestInterval = 0.041666;

// The negated test also catches NaN, and the upper bound keeps the cast to int defined. With an
// interval of 0.5 and a stream value of 0, a text view gets 0.5 / 0.041667 = 11.9999, so 11 scans;
// a plot gets 0.5 / 1, so 1.
int ScansPerUpdate(double intervalSeconds, double secondsBetweenUpdates) {
  const double scans = intervalSeconds / secondsBetweenUpdates;
  // Truncated toward zero; a nonsense interval still updates every scan.
  if (!(scans >= 1.0)) return 1;
  return scans >= 2147483647.0 ? 2147483647 : static_cast<int>(scans);
}

}  // namespace

int TextViewScansPerUpdate(double intervalSeconds, double secondsBetweenUpdates) {
  return ScansPerUpdate(intervalSeconds, secondsBetweenUpdates < kShortestInterval ? 0.041667 : secondsBetweenUpdates);
}

int XYPlotScansPerUpdate(double intervalSeconds, double secondsBetweenUpdates) {
  return ScansPerUpdate(intervalSeconds, secondsBetweenUpdates < kShortestInterval ? 1.0 : secondsBetweenUpdates);
}

BOOL CheckVariableListForDisplays(BOOL haveVariableList, HWND owner) {
  if (haveVariableList) return TRUE;
  MessageBox(owner, kNoVariableListMessage, kProgramName, MB_OK | MB_ICONINFORMATION);
  return FALSE;
}

}  // namespace CVRem
