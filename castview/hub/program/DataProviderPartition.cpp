/*
 * Starting needs nothing here; stopping sets the partition's state back to 0.
 */
#include "castview/hub/program/DataProviderPartition.h"

namespace CV2004 {

int CDataProviderPartitionArchivedPlayback::OnStart() { return 0; }

int CDataProviderPartitionArchivedPlayback::OnStop() {
  SetState(0);
  return 0;
}

}  // namespace CV2004
