#pragma once
// A consumer's own queue thread: started under the consumer's name with the
// owner that takes its records, and stopped and joined by the consumer
// before the parts that owner reaches go.
#include <memory>

#include "castview/hub/queue/QueueThread.h"

namespace CV2004 {

class CClientQueue {
 public:
  CClientQueue() = default;
  ~CClientQueue() { Stop(); }
  CClientQueue(const CClientQueue&) = delete;
  CClientQueue& operator=(const CClientQueue&) = delete;

  // 1 when the thread runs; 0 (no thread) when it cannot start.
  int Start(CQueueThreadOwner* owner, const char* nickname);
  // Takes the thread out, stops it and waits for it to end.
  void Stop();
  // More records than `limit` are waiting.
  BOOL IsBackedUp(int limit) const;
  // The thread owns the record from now on; without a thread it is dropped.
  void Queue(CProcessedData* data);

 private:
  std::unique_ptr<CQueueThread> m_pThread;
};

}  // namespace CV2004
