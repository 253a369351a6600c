#pragma once
// The fixed consumers the hub creates. The shared-file, TCP and serial
// outputs, the remote display and the alarm manager are their own headers
// (the mark writer and the NMEA manager are the hub's, in
// castview/hub/marks); the bottle-fire client is a stand-in: it constructs,
// starts its queue thread, takes its records and drops them.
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

}  // namespace CV2004
