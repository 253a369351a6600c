#include "libs/sockets/SendPortManager.h"

#include "libs/sockets/SocketMessages.h"
#include "platform/os/DebugOutput.h"

namespace TWSockets {

CSendPortManager::CSendPortManager() { InitializeCriticalSection(&m_lock); }

CSendPortManager::~CSendPortManager() {
  OutputDebugString("CSendPortManager::~CSendPortManager()\n");
  // Ended before it goes: its thread may be looking at it.
  Shutdown();
  m_pListener.reset();
  m_pConnection.reset();
  DeleteCriticalSection(&m_lock);
}

int CSendPortManager::Initialize(HWND window, int port, int unused, const char* listenAddress) {
  m_bNotInitialized = 1;
  m_hWnd = window;
  m_nPort = port;
  m_nUnused = unused;
  Shutdown();
  m_pListener.reset();
  {
    tw::os::CriticalSectionLock lock(m_lock);
    m_pConnection.reset();
  }
  m_pListener = std::make_unique<CListenerThread>(port, true);
  m_pListener->SetListenAddress(listenAddress);
  m_pListener->FinalConstruct(this);
  m_bNotInitialized = 0;
  return 1;
}

int CSendPortManager::Startup() {
  if (m_bNotInitialized || !m_pListener) return 0;
  return m_pListener->Start();
}

void CSendPortManager::Shutdown() {
  if (m_pListener) {
    m_pListener->StopThread();
    m_pListener->WaitForThread();
  }
  // A stopped server keeps no peer.
  tw::os::CriticalSectionLock lock(m_lock);
  m_pConnection.reset();
}

int CSendPortManager::IsConnected() {
  tw::os::CriticalSectionLock lock(m_lock);
  return m_pConnection != nullptr;
}

int CSendPortManager::OnNewClientConnection(SOCKET socket, sockaddr_in* peerAddress, int port) {
  {
    tw::os::CriticalSectionLock lock(m_lock);
    m_pConnection.reset();
    auto connection = std::make_unique<CConnectionForSend>();
    if (!connection->FinalConstruct(socket, peerAddress, port)) return 0;
    m_pConnection = std::move(connection);
  }
  SendMessage(m_hWnd, MSG_PEER_CONNECTED, static_cast<WPARAM>(m_nPort), 0);
  // No other peer while this one is served: the listener waits here, on its
  // own thread, until a send to the peer fails or the listener is stopped.
  while (!m_pListener->IsStopping() && IsConnected()) m_pListener->SuspendThread();
  SendMessage(m_hWnd, MSG_PEER_DISCONNECTED, static_cast<WPARAM>(m_nPort), 0);
  return 1;
}

int CSendPortManager::SendCommand(const char* data, int length) {
  bool failed = false;
  int taken = 0;
  {
    tw::os::CriticalSectionLock lock(m_lock);
    if (!m_pConnection) {
      OutputDebugString("Bad connection in CSendPortManager::SendCommand\n");
      return 0;
    }
    if (!data || length <= 0) return 0;
    while (taken < length) {
      m_buffer.Clear();
      const int n = m_buffer.AppendData(data + taken, length - taken);
      if (!m_pConnection->Send(&m_buffer) || m_pConnection->IsMarkedForDeletion()) {
        failed = true;
        break;
      }
      taken += n;
    }
    if (failed) m_pConnection.reset();
  }
  if (!failed) return taken;
  if (m_pListener) m_pListener->ResumeThread();
  return 0;
}

}  // namespace TWSockets
