#pragma once
// The send port of the local control server: one peer at a time, to which
// the owner sends commands. While a peer is connected no other is accepted;
// a failed send drops it (1231) and lets the next one in (1230).
#include <memory>
#include <string>

#include "libs/sockets/ConnectionForSend.h"
#include "libs/sockets/ConnectionListenerOwner.h"
#include "libs/sockets/ListenerThread.h"
#include "platform/os/Messages.h"
#include "platform/os/Sync.h"

namespace TWSockets {

class CSendPortManager : public CConnectionListenerOwner {
 public:
  CSendPortManager();
  ~CSendPortManager() override;
  CSendPortManager(const CSendPortManager&) = delete;
  CSendPortManager& operator=(const CSendPortManager&) = delete;

  // A new listener on 127.0.0.1 (or the listen address given) for the
  // port; the last value is kept and not used. 1 on success.
  int Initialize(HWND window, int port, int unused, const char* listenAddress = nullptr);
  int Startup();
  // Stops the listener and drops the peer.
  void Shutdown();
  // The bytes sent (all of them), or 0 without a peer or when a send failed.
  int SendCommand(const char* data, int length);
  int OnNewClientConnection(SOCKET socket, sockaddr_in* peerAddress, int port) override;
  int IsInitialized() const { return !m_bNotInitialized; }
  int IsConnected();

 private:
  std::unique_ptr<CListenerThread> m_pListener;
  std::unique_ptr<CConnectionForSend> m_pConnection;
  int m_bNotInitialized = 1;
  int m_nPort = 0;
  HWND m_hWnd = nullptr;
  int m_nUnused = 0;
  CSendBuffer m_buffer;
  CRITICAL_SECTION m_lock;
};

}  // namespace TWSockets
