#pragma once
// Reads one pipe in pieces of at most 128 bytes and hands each piece to its
// queue thread. It ends when the pipe fails (its other end was closed, say)
// or when it is stopped; then it closes the pipe.
#include <atomic>

#include "libs/sockets/DataFromAcquire.h"
#include "platform/os/Messages.h"
#include "platform/utility/ThreadBase.h"

namespace TWPipes {

class CPipeReaderQueueThread;

class CPipeReaderThread : public TWUtility::CThreadBase {
 public:
  CPipeReaderThread();
  // Closes a pipe that no thread has closed.
  ~CPipeReaderThread() override;

  // The pipe, the queue thread that takes the pieces, and the message (none
  // when 0) that tells `window` of the end. Always 1.
  int FinalConstruct(HANDLE pipe, CPipeReaderQueueThread* owner, HWND window, int endMessage);
  int Start();
  // The thread ends at once, even while waiting for the pipe.
  void StopThread();

 protected:
  DWORD ThreadFunction() override;

 private:
  void ClosePipe();

  TWSockets::SDataFromAcquire m_buffer;
  int m_nRead = 0;
  CPipeReaderQueueThread* m_pOwner = nullptr;
  HANDLE m_hPipe = INVALID_HANDLE_VALUE;
  int m_nEndMessage = 0;
  HWND m_hEndWindow = nullptr;
  std::atomic<bool> m_bStop{true};
  // Written to stop a thread that waits for the pipe.
  int m_nWakeDescriptor = -1;
};

}  // namespace TWPipes
