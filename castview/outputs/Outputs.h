#pragma once
// The fixed consumers the hub creates. The shared-file, TCP and serial
// outputs, the remote display and the alarm manager are their own headers;
// the others are stand-ins: each constructs, starts its queue thread, takes
// its records and drops them, and accepts its settings.
#include "castview/outputs/AlarmManager.h"
#include "castview/outputs/AlarmSettings.h"
#include "castview/outputs/KeptSettings.h"
#include "castview/outputs/RemoteDisplay.h"
#include "castview/outputs/RemoteDisplaySettings.h"
#include "castview/outputs/SerialOutput.h"
#include "castview/outputs/SharedFileOutput.h"
#include "castview/outputs/TextexportSettings.h"
#include "castview/outputs/WinsockOutput.h"
#include "castview/outputs/QueuedClient.h"

namespace CV2004 {

class CFireBottleClient : public CQueuedClient {
 public:
  CFireBottleClient() : CQueuedClient("CFireBottleClient", 20) {}
};

// The mark writer (.mrk).
class CStoreMarkData : public CQueuedClient {
 public:
  CStoreMarkData() : CQueuedClient("CStoreMarkData", 10) {}
  // Stores mark number n; 1 (the stand-in writes nothing).
  int StoreMark(int) { return 1; }
};

// The NMEA manager (.nav): one per process, made on first use.
class CNmeaDataManager : public CQueuedClient {
 public:
  // The process-wide instance, made and started when missing; null when it
  // cannot be made.
  static CNmeaDataManager* GetInstance();
  static void DeleteInstance();

 private:
  CNmeaDataManager() : CQueuedClient("CNmeaDataManager", 10) {}
};

}  // namespace CV2004
