#pragma once
// One receive port of the local control server: its listener, and the
// delivery thread that cuts the received bytes into texts (ended by a 0 byte
// or 512 bytes long) for the owner window, as message 1232 or 1233, with the
// backlog report 1236 (wParam the port).
#include <memory>

#include "libs/sockets/AcqListenerThread.h"
#include "libs/sockets/ChunkDeliveryThread.h"

namespace TWSockets {

class CRecvPortManager : public CChunkDeliveryThread {
 public:
  static constexpr int TEXT_SIZE = 512;

  CRecvPortManager();
  ~CRecvPortManager() override;

  // The port's texts go to `window` as `message`. 1 on success.
  int Initialize(HWND window, int port, int message, const char* listenAddress = nullptr);
  // Starts the delivery thread, then the listener; 1 when both run.
  int Startup();
  // Stops the listener and the delivery thread; what was queued is dropped.
  void Shutdown();
  void StopThread();
  // Queues a chunk made by the listener (the queue owns it from now on).
  int PutData(SDataFromAcquire* chunk);
  int IsInitialized() const { return !m_bNotInitialized; }
  // Raises the listener thread above normal priority, whatever is asked.
  int SetListenerThreadPriority(int priority);
  int GetPort() const { return m_nPort; }

 private:
  std::unique_ptr<CAcqListenerThread> m_pListener;
  int m_nPort = 0;
  int m_nMessage = 0;
  int m_bNotInitialized = 1;
  HWND m_hWnd = nullptr;
};

}  // namespace TWSockets
