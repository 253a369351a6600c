#pragma once
// The listening half of a receive port of the local control server: accepts
// one peer at a time, receives what it sends in chunks of at most 128 bytes
// and queues them to the port's delivery thread. The owner window hears of
// each peer that comes (1230) and goes (1231).
#include "libs/sockets/ListeningThread.h"
#include "platform/os/Messages.h"

namespace TWSockets {

class CRecvPortManager;

class CAcqListenerThread : public CListeningThread {
 public:
  explicit CAcqListenerThread(int port);
  ~CAcqListenerThread() override;

  // The port, the manager that queues the chunks and the owner window; 1.
  int FinalConstruct(int port, CRecvPortManager* manager, HWND window);
  int Start();
  // Closes both sockets, so a blocked accept or receive returns at once.
  void StopThread();

 protected:
  DWORD ThreadFunction() override;

 private:
  CSocketSlot m_peer;
  CRecvPortManager* m_pManager = nullptr;
  HWND m_hWnd = nullptr;
};

}  // namespace TWSockets
