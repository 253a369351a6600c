#pragma once
// The data provider's two partitions: the real-time partition and the base
// of both are in castview/hub/realtime, the playback partition in
// castview/hub/playback.
#include "castview/hub/playback/DataProviderPartitionArchivedPlayback.h"
#include "castview/hub/realtime/DataProviderPartition.h"
#include "castview/hub/realtime/DataProviderPartitionRealTime.h"
