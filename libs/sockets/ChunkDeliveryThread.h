#pragma once
// The delivery half of a receiver: a thread that takes the received chunks
// from a queue in order, joins their bytes into texts that end at a 0 byte
// (or when the text buffer is full) and sends each text to an owner window,
// reporting the queue's length when chunks pile up. The receive ports of the
// local control server and the read pipes of the pipe server both deliver
// this way, with their own buffer sizes.
//
// Texts are sent synchronously: the owner handles one at a time, in the order
// of the bytes, and the thread goes on only when the owner returns. So the
// owner must not wait for this thread while it handles one.
#include <atomic>
#include <deque>

#include "libs/sockets/DataFromAcquire.h"
#include "libs/sockets/GuardedResource.h"
#include "platform/os/Messages.h"
#include "platform/os/Sync.h"
#include "platform/utility/ThreadBase.h"

namespace TWSockets {

// When a delivery thread reports its queue: at once when a backlog of more
// than 25 chunks begins, then every 100th pass while it lasts; without a
// backlog every 100th pass.
class CBacklogReport {
 public:
  void NextPass() { ++m_nPasses; }
  // After a pass that left `remaining` chunks queued: whether to report now.
  bool Due(int remaining);
  void Reset() { m_nPasses = m_nBurst = 0; }

 private:
  int m_nPasses = 0;
  int m_nBurst = 0;
};

class CChunkDeliveryThread : public TWUtility::CThreadBase {
 public:
  static constexpr int BACKLOG_THRESHOLD = 25;

  // Texts of at most `textCapacity` bytes.
  explicit CChunkDeliveryThread(int textCapacity);
  ~CChunkDeliveryThread() override;

  // Texts go to `window` as `message`; backlog reports as MSG_BACKLOG with
  // `backlogSource` as wParam.
  void SetOwner(HWND window, UINT message, WPARAM backlogSource);
  // Starts the thread; non-zero when it runs.
  int StartDelivery();
  // Queues a chunk, which the queue owns from now on, and wakes the thread.
  // Returns the number of chunks queued.
  int QueueChunk(SDataFromAcquire* chunk);
  // Ends the thread: it stops, even inside a chunk (a text not yet complete
  // is dropped), everything queued is destroyed, and the call returns when
  // the thread has ended.
  void StopDelivery();
  // Destroys every chunk queued.
  void EmptyDataQueue();

 protected:
  DWORD ThreadFunction() override;
  // The oldest chunk, taken from the queue (null when there is none), and
  // the number of chunks left.
  SDataFromAcquire* GetData(int& remaining);

 private:
  void Wake();

  const int m_nCapacity;
  std::deque<SDataFromAcquire*> m_queue;
  CRITICAL_SECTION m_lock;
  CWakeSignal m_wake;  // signalled by the first chunk of an empty queue and by a stop
  std::atomic<bool> m_bStop{true};
  HWND m_hWnd = nullptr;
  UINT m_nMessage = 0;
  WPARAM m_backlogSource = 0;
};

}  // namespace TWSockets
