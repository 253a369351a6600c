#pragma once
// The data provider's playback partition; the real-time partition and the
// base of both are in castview/hub/realtime.
#include "castview/hub/realtime/DataProviderPartition.h"
#include "castview/hub/realtime/DataProviderPartitionRealTime.h"

namespace CV2004 {

// The playback partition: stands still until playback exists.
class CDataProviderPartitionArchivedPlayback : public CDataProviderPartition {
 public:
  int OnStart() override;
  int OnStop() override;
  void OnPause() { ToggleStateBits(kStatePaused); }
  void OnFaster() {}
  void OnSlower() {}
  void OnNoWait() {}
};

}  // namespace CV2004
