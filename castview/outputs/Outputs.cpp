/*
 * The settings-change handlers here discard what is still queued; the serial output and the remote
 * display refuse null settings and keep their queue, while the alarm manager ignores its
 * arguments.
 */
#include "castview/outputs/Outputs.h"

namespace CV2004 {

int CTextexportSerialPort::OnChangeSettings(CCTD*, CTextOutputClientsData* settings, BOOL) {
  if (!settings) return 0;
  EmptyQueue();
  return 1;
}

int CTWL65RemoteDisplay::OnSettingsChange(CTWL65RemoteDisplaySettings* settings) {
  if (!settings) return 0;
  EmptyQueue();
  return 1;
}

int CAlarmManager::OnSettingsChange(SAlarmSettings*, CTWL65RemoteDisplaySettings*, SAlarmSettingsPC*) {
  EmptyQueue();
  return 0;
}

}  // namespace CV2004
