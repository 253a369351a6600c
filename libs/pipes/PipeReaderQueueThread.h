#pragma once
// One read pipe: its reader thread, and the queue thread that joins what was
// read into texts ended by a 0 byte or 4096 characters and sends each to the
// owner window (message 1232 or 1233), with the backlog report 1236.
#include <memory>

#include "libs/pipes/PipeReaderThread.h"
#include "libs/sockets/ChunkDeliveryThread.h"

namespace TWPipes {

class CPipeReaderQueueThread : public TWSockets::CChunkDeliveryThread {
 public:
  static constexpr int TEXT_SIZE = 4096;

  CPipeReaderQueueThread();
  ~CPipeReaderQueueThread() override;

  // Texts of `pipe` go to `owner` as `message`; a non-zero `endMessage`
  // tells the owner when the pipe has ended. 1 on success.
  int Initialize(HWND owner, HANDLE pipe, int message, int endMessage);
  // Starts this thread, then the reader; 1 only when both run.
  int Startup();
  // Stops the reader and this thread; what was queued is dropped.
  void Shutdown();
  // Stops this thread; what was queued is dropped.
  void StopThread();
  // Queues a copy of the piece and wakes the thread; the queue's length.
  int PutData(const TWSockets::SDataFromAcquire* chunk);
  int IsInitialized() const { return !m_bNotInitialized; }
  // Raises the reader thread above normal priority.
  int SetListenerThreadPriority(int priority);

 private:
  std::unique_ptr<CPipeReaderThread> m_pReader;
  int m_nMessage = 0;
  int m_bNotInitialized = 1;
  HWND m_hWnd = nullptr;
};

}  // namespace TWPipes
