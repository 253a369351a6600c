/*
 * Joins a listener on one port with the delivery thread of its base class: the listener gets a
 * pointer to this object, and the chunks it makes enter the queue through PutData. Initialize must
 * come before Startup, which refuses to run without it.
 */
#include "libs/sockets/RecvPortManager.h"

#include "platform/os/DebugOutput.h"

namespace TWSockets {

CRecvPortManager::CRecvPortManager() : CChunkDeliveryThread(TEXT_SIZE) { SetNickname("CRecvPortManager"); }

CRecvPortManager::~CRecvPortManager() {
  OutputDebugString("CRecvPortManager::~CRecvPortManager() called\n");
  Shutdown();
  m_pListener.reset();
  OutputDebugString("CRecvPortManager::~CRecvPortManager() finished\n");
}

int CRecvPortManager::Initialize(HWND window, int port, int message, const char* listenAddress) {
  m_nMessage = message;
  m_hWnd = window;
  m_nPort = port;
  m_bNotInitialized = 1;
  m_pListener.reset();
  m_pListener = std::make_unique<CAcqListenerThread>(port);
  EmptyDataQueue();
  SetOwner(window, static_cast<UINT>(message), static_cast<WPARAM>(port));
  m_pListener->FinalConstruct(port, this, window);
  m_pListener->SetListenAddress(listenAddress);
  m_bNotInitialized = 0;
  return 1;
}

int CRecvPortManager::Startup() {
  // Delivery starts before the listener, so the first chunk received already has a thread to take
  // it.
  if (m_bNotInitialized || !m_pListener || !StartDelivery()) return 0;
  return m_pListener->Start();
}

void CRecvPortManager::Shutdown() {
  OutputDebugString("CRecvPortManager::Shutdown\n");
  if (m_pListener) {
    // The source of chunks is stopped and waited for first, so it queues nothing once delivery has
    // ended.
    m_pListener->StopThread();
    m_pListener->WaitForThread();
  }
  StopThread();
}

void CRecvPortManager::StopThread() { StopDelivery(); }

int CRecvPortManager::PutData(SDataFromAcquire* chunk) { return QueueChunk(chunk); }

int CRecvPortManager::SetListenerThreadPriority(int) {
  return m_pListener ? m_pListener->SetThreadPriority(THREAD_PRIORITY_ABOVE_NORMAL) : 0;
}

}  // namespace TWSockets
