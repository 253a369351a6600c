#pragma once
// A consumer fed by a queue thread.

namespace CV2004 {

class CProcessedData;

class CQueueThreadOwner {
 public:
  virtual ~CQueueThreadOwner() = default;
  // Receives one record and owns it from then on.
  virtual void OnProcessedData(CProcessedData* data) = 0;
};

}  // namespace CV2004
