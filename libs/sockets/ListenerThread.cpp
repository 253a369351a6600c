#include "libs/sockets/ListenerThread.h"

#include "platform/os/DebugOutput.h"
#include "platform/os/Sync.h"

namespace TWSockets {

CListenerThread::CListenerThread(int port, bool loopbackOnly)
    : CListeningThread(port, loopbackOnly ? INADDR_LOOPBACK : INADDR_ANY),
      m_hResume(CreateEvent(nullptr, FALSE, FALSE, nullptr)) {
  SetNickname("CListenerThread");
}

CListenerThread::~CListenerThread() {
  OutputDebugString("CListenerThread::~CListenerThread()\n");
  StopThread();
  WaitForThread();
  if (m_hResume) CloseHandle(m_hResume);
}

int CListenerThread::FinalConstruct(CConnectionListenerOwner* owner) {
  m_pOwner = owner;
  return 1;
}

int CListenerThread::Start() {
  if (!m_pOwner || !m_hResume) return 0;
  ResetEvent(m_hResume);
  // The port is taken before the thread starts, so that a port in use fails
  // the start, where the owner says so, rather than ending the thread in
  // silence.
  m_listening.Unbar();
  EListenStep failed;
  if (!m_listening.IsOpen() && !OpenListeningSocket(&failed)) return 0;
  return StartListening();
}

void CListenerThread::StopThread() {
  StopListening();
  if (m_hResume) SetEvent(m_hResume);
}

DWORD CListenerThread::SuspendThread() {
  const DWORD previous = static_cast<DWORD>(m_nSuspended++);
  if (GetCurrentThreadId() == GetThreadID() && !m_bStop) WaitForSingleObject(m_hResume, INFINITE);
  --m_nSuspended;
  return previous;
}

DWORD CListenerThread::ResumeThread() {
  const DWORD previous = static_cast<DWORD>(m_nSuspended.load());
  if (m_hResume) SetEvent(m_hResume);
  return previous;
}

DWORD CListenerThread::ThreadFunction() {
  // Failures end the thread quietly: the owner learns of them by the
  // absence of connections.
  EListenStep failed;
  if (!m_listening.IsOpen() && !OpenListeningSocket(&failed)) return 1;
  while (!m_bStop) {
    sockaddr_in peer{};
    const SOCKET accepted = AcceptPeer(&peer);
    if (accepted == INVALID_SOCKET) break;
    if (m_bStop) {
      closesocket(accepted);
      break;
    }
    m_pOwner->OnNewClientConnection(accepted, &peer, GetPort());
  }
  m_listening.Close();
  return 0;
}

}  // namespace TWSockets
