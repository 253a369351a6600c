#pragma once
// The queue thread of the USB terminal: hands every received character, in
// order, to the controller's OnRxChar; it drains the queue whenever the
// reader wakes it (see CUSBReaderThread), and at least every 100 ms.
#include <atomic>
#include <cstddef>

#include "platform/os/Sync.h"
#include "platform/utility/ThreadBase.h"
#include "terminals/portalkv2/portalkusb_terminal/USBCharQueue.h"

namespace portalkUSB {

class CAlgorithm;

inline constexpr DWORD kQueuePollMs = 100;
// The characters taken out of the queue at once.
inline constexpr std::size_t kQueueRun = 256;

class CUSBCharQueueThread : public TWUtility::CThreadBase {
 public:
  CUSBCharQueueThread(CUSBCharQueue* queue, CAlgorithm* controller);
  ~CUSBCharQueueThread() override;
  HANDLE GetSemaphore() const { return m_hSemaphore; }
  // Ends the thread after the character it is handing on, and waits for it.
  void StopThread();
  bool IsRunning() const { return m_bRunning; }

 protected:
  DWORD ThreadFunction() override;

 private:
  CUSBCharQueue* m_pQueue;
  CAlgorithm* m_pController;
  HANDLE m_hSemaphore;
  std::atomic<bool> m_bRunning{false};
  std::atomic<bool> m_bStop{false};
};

}  // namespace portalkUSB
