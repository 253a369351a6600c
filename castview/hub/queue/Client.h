#pragma once
// A fixed consumer of the scan stream (an output, the water-sampler client,
// the alarms, ...): the hub asks it whether a scan is due and whether it is
// backed up, and hands it one record per due scan.
#include "castview/hub/queue/CalcArrayInterface.h"
#include "castview/hub/queue/QueueThreadOwner.h"
#include "platform/os/Win.h"

class CCTD;

namespace CV2004 {

class CClient : public CQueueThreadOwner {
 public:
  // 0 when ready for the cast; otherwise a status that stops the hub's BeginNewCast.
  virtual int BeginNewCast() = 0;
  virtual void EndOfCast() = 0;
  // TRUE while the consumer's queue holds more records than its limit.
  virtual BOOL IsQueueBackedUp() = 0;
  virtual BOOL IsUpdateDue(int scanNumber) = 0;
  // Appends the record to the consumer's queue thread (which owns it then).
  virtual void QueueProcessedData(CProcessedData* data) = 0;
  virtual CCalcArrayInterface* GetCalcArray() = 0;
  // Rebuilds the consumer's calculation objects for the configuration.
  virtual void InitializeAllCalcObjects(CCTD* configuration) = 0;
};

}  // namespace CV2004
