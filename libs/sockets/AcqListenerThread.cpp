#include "libs/sockets/AcqListenerThread.h"

#include "libs/sockets/DataFromAcquire.h"
#include "libs/sockets/NetworkAddress.h"
#include "libs/sockets/RecvPortManager.h"
#include "libs/sockets/SocketMessages.h"
#include "platform/os/DebugOutput.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWSockets {

using TWUtility::CDiagnostics;

CAcqListenerThread::CAcqListenerThread(int port) : m_nPort(port) { SetNickname("CAcqListenerThread"); }

CAcqListenerThread::~CAcqListenerThread() {
  OutputDebugString("CAcqListenerThread::~CAcqListenerThread()\n");
  StopThread();
  WaitForThread();
}

int CAcqListenerThread::FinalConstruct(int port, CRecvPortManager* manager, HWND window) {
  m_nPort = port;
  m_pManager = manager;
  m_hWnd = window;
  return 1;
}

void CAcqListenerThread::SetListenAddress(const char* dotted) { m_strListenAddress = dotted ? dotted : ""; }

int CAcqListenerThread::Start() {
  if (!m_pManager || IsThreadRunning()) return 0;
  m_bStop = false;
  m_listening.Unbar();
  m_peer.Unbar();
  if (StartThread()) return 1;
  m_bStop = true;
  return 0;
}

void CAcqListenerThread::StopThread() {
  m_bStop = true;
  m_listening.Bar();
  m_peer.Bar();
}

DWORD CAcqListenerThread::ThreadFunction() {
  in_addr address;
  if (!ParseListenAddress(m_strListenAddress.c_str(), INADDR_LOOPBACK, &address)) {
    const std::string line = "CAcqListenerThread: '" + m_strListenAddress + "' is not an address to listen on.";
    CDiagnostics::Log(line.c_str(), CDiagnostics::LOG_ERRORS);
    return 1;
  }
  EListenStep failed;
  const SOCKET listening = CreateListeningSocket(address, m_nPort, 5, &failed);
  if (listening == INVALID_SOCKET || !m_listening.Attach(listening)) return 1;
  while (!m_bStop) {
    const SOCKET peer = m_listening.Accept(nullptr);
    if (peer == INVALID_SOCKET || !m_peer.Attach(peer)) break;
    SendMessage(m_hWnd, MSG_PEER_CONNECTED, static_cast<WPARAM>(m_nPort), 0);
    while (!m_bStop) {
      auto* chunk = new SDataFromAcquire;
      chunk->m_nLength = m_peer.Recv(chunk->m_Data, SDataFromAcquire::BUFFER_SIZE);
      if (chunk->m_nLength <= 0) {
        delete chunk;
        break;
      }
      m_pManager->PutData(chunk);
    }
    // A peer that went is reported; one that a stop cut off is not.
    if (m_peer.Close()) SendMessage(m_hWnd, MSG_PEER_DISCONNECTED, static_cast<WPARAM>(m_nPort), 0);
  }
  m_listening.Close();
  return 0;
}

}  // namespace TWSockets
