#pragma once
// Writes the records queued for the write pipe, in order, one write each.
// Once it has stopped (asked to, or after a failed write) it takes no more
// records: a command that could never be written is refused, not queued.
#include <atomic>
#include <deque>
#include <string>

#include "libs/pipes/SendBuffer.h"
#include "libs/sockets/GuardedResource.h"
#include "platform/utility/ThreadBase.h"

namespace TWPipes {

class CPipeWriterQueueThread : public TWUtility::CThreadBase {
 public:
  // The nickname is "CPipeWriterQueueThread", with " - " and the name added
  // when one is given.
  explicit CPipeWriterQueueThread(const char* name = nullptr);
  ~CPipeWriterQueueThread() override;

  // The pipe to write to, the lock and the wake-up; 1 on success.
  int FinalConstruct(HANDLE pipe);
  int Start();
  // Queues a copy of the record and wakes the thread; the queue's length, 0
  // when the record cannot be taken (no record, the lock failed, or the
  // writer has stopped).
  int Put(const CSendBuffer* record);
  // Ends the thread, at once even while a write waits for the reader, and
  // closes the pipe.
  void StopThread();
  int GetQueueSize() const { return m_nQueueSize; }
  // Whether the writer has stopped, and the error of the write that stopped
  // it (0 when it was asked to stop).
  bool HasEnded() const { return m_bEnded; }
  DWORD GetEndError() const { return m_dwEndError; }

 protected:
  DWORD ThreadFunction() override;

 private:
  int SignalThread();
  // Takes the pipe away under the lock; the caller closes it.
  HANDLE TakePipe();

  std::atomic<bool> m_bStop{true};
  HANDLE m_hPipe = INVALID_HANDLE_VALUE;
  std::deque<CSendBuffer> m_queue;
  TWSockets::CWakeSignal m_wake;
  std::atomic<int> m_nQueueSize{0};
  TWSockets::CGuardedResource m_lock;
  // Set for good once the writer has stopped.
  std::atomic<bool> m_bEnded{false};
  std::atomic<DWORD> m_dwEndError{0};
  // Written to release a write that waits for room in the pipe.
  int m_nWakeDescriptor = -1;
};

}  // namespace TWPipes
