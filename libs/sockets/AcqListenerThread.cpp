/*
 * Runs the thread that accepts peers and passes their data to the port's manager. FinalConstruct
 * has to set the manager before Start, which otherwise returns 0. The outer loop takes one peer
 * after another and the inner one its chunks, until a stop closes the sockets.
 */
#include "libs/sockets/AcqListenerThread.h"

#include "libs/sockets/DataFromAcquire.h"
#include "libs/sockets/RecvPortManager.h"
#include "libs/sockets/SocketMessages.h"
#include "platform/os/DebugOutput.h"

namespace TWSockets {

CAcqListenerThread::CAcqListenerThread(int port) : CListeningThread(port, INADDR_LOOPBACK) {
  SetNickname("CAcqListenerThread");
}

// Stops before waiting, as the thread could otherwise stay blocked in a receive, and waits while
// the members it uses still exist.
CAcqListenerThread::~CAcqListenerThread() {
  OutputDebugString("CAcqListenerThread::~CAcqListenerThread()\n");
  StopThread();
  WaitForThread();
}

int CAcqListenerThread::FinalConstruct(int port, CRecvPortManager* manager, HWND window) {
  SetPort(port);
  m_pManager = manager;
  m_hWnd = window;
  return 1;
}

int CAcqListenerThread::Start() {
  if (!m_pManager) return 0;
  // Undoes the Bar of an earlier StopThread, so that the listener can be started again.
  m_peer.Unbar();
  return StartListening();
}

void CAcqListenerThread::StopThread() {
  StopListening();
  m_peer.Bar();
}

DWORD CAcqListenerThread::ThreadFunction() {
  EListenStep failed;
  if (!OpenListeningSocket(&failed)) return 1;
  const WPARAM port = static_cast<WPARAM>(GetPort());
  while (!m_bStop) {
    const SOCKET peer = AcceptPeer(nullptr);
    if (peer == INVALID_SOCKET || !m_peer.Attach(peer)) break;
    SendMessage(m_hWnd, MSG_PEER_CONNECTED, port, 0);
    while (!m_bStop) {
      auto* chunk = new SDataFromAcquire;
      chunk->m_nLength = m_peer.Recv(chunk->m_Data, SDataFromAcquire::BUFFER_SIZE);
      // A length of 0 or less ends this peer only; the outer loop then accepts the next.
      if (chunk->m_nLength <= 0) {
        delete chunk;
        break;
      }
      m_pManager->PutData(chunk);
    }
    // A peer that went is reported; one that a stop cut off is not.
    if (m_peer.Close()) SendMessage(m_hWnd, MSG_PEER_DISCONNECTED, port, 0);
  }
  m_listening.Close();
  return 0;
}

}  // namespace TWSockets
