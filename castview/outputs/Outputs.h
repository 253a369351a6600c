#pragma once
// The fixed consumers the hub creates. The shared-file, TCP and serial
// outputs, the remote display and the alarm manager are their own headers
// (the mark writer and the NMEA manager are the hub's, in
// castview/hub/marks); the bottle-fire client feeds the water sampler's
// firing control.
#include "castview/outputs/AlarmManager.h"
#include "castview/outputs/AlarmSettings.h"
#include "castview/outputs/FireBottleClient.h"
#include "castview/outputs/KeptSettings.h"
#include "castview/outputs/RemoteDisplay.h"
#include "castview/outputs/RemoteDisplaySettings.h"
#include "castview/outputs/SerialOutput.h"
#include "castview/outputs/SharedFileOutput.h"
#include "castview/outputs/TextexportSettings.h"
#include "castview/outputs/WinsockOutput.h"
#include "castview/outputs/QueuedClient.h"
