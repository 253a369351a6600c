#pragma once
// The fixed consumers the hub creates. The shared-file and TCP outputs are
// their own headers (the mark writer and the NMEA manager are the hub's, in
// castview/hub/marks); the others are stand-ins: each constructs, starts its
// queue thread, takes its records and drops them, and accepts its settings.
#include "castview/outputs/KeptSettings.h"
#include "castview/outputs/SharedFileOutput.h"
#include "castview/outputs/TextexportSettings.h"
#include "castview/outputs/WinsockOutput.h"
#include "castview/outputs/QueuedClient.h"

namespace CV2004 {

class CTextexportSerialPort : public CQueuedClient {
 public:
  CTextexportSerialPort() : CQueuedClient("CTextexportSerialPort", 10) {}
  int OnChangeSettings(CCTD* configuration, CTextOutputClientsData* settings, BOOL reopen);
  void ClearSkipCount() {}
};

class CTWL65RemoteDisplay : public CQueuedClient {
 public:
  CTWL65RemoteDisplay() : CQueuedClient("CTWL65RemoteDisplay", 10) {}
  // 0 for none; otherwise empties the queue and returns 1.
  int OnSettingsChange(CTWL65RemoteDisplaySettings* settings);
};

class CAlarmManager : public CQueuedClient {
 public:
  CAlarmManager() : CQueuedClient("CAlarmManager", 10) {}
  int OnSettingsChange(SAlarmSettings* deckUnit, CTWL65RemoteDisplaySettings* remote, SAlarmSettingsPC* pc);
};

class CFireBottleClient : public CQueuedClient {
 public:
  CFireBottleClient() : CQueuedClient("CFireBottleClient", 20) {}
};

}  // namespace CV2004
