#pragma once
// The listening half of a receive port of the local control server: accepts
// one peer at a time, receives what it sends in chunks of at most 128 bytes
// and queues them to the port's delivery thread. The owner window hears of
// each peer that comes (1230) and goes (1231).
#include <atomic>
#include <string>

#include "libs/sockets/SocketSlot.h"
#include "platform/os/Messages.h"
#include "platform/utility/ThreadBase.h"

namespace TWSockets {

class CRecvPortManager;

class CAcqListenerThread : public TWUtility::CThreadBase {
 public:
  explicit CAcqListenerThread(int port);
  ~CAcqListenerThread() override;

  // The port, the manager that queues the chunks and the owner window; 1.
  int FinalConstruct(int port, CRecvPortManager* manager, HWND window);
  // A dotted address to listen on instead of 127.0.0.1.
  void SetListenAddress(const char* dotted);
  int Start();
  // Closes both sockets, so a blocked accept or receive returns at once.
  void StopThread();

 protected:
  DWORD ThreadFunction() override;

 private:
  CSocketSlot m_listening;
  CSocketSlot m_peer;
  int m_nPort;
  CRecvPortManager* m_pManager = nullptr;
  std::atomic<bool> m_bStop{true};
  HWND m_hWnd = nullptr;
  std::string m_strListenAddress;
};

}  // namespace TWSockets
