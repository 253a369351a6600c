#include "libs/sockets/ListenerThread.h"

#include "libs/sockets/NetworkAddress.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Sync.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWSockets {

using TWUtility::CDiagnostics;

CListenerThread::CListenerThread(int port, bool loopbackOnly)
    : m_bLoopbackOnly(loopbackOnly), m_nPort(port), m_hResume(CreateEvent(nullptr, FALSE, FALSE, nullptr)) {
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

void CListenerThread::SetListenAddress(const char* dotted) { m_strListenAddress = dotted ? dotted : ""; }

int CListenerThread::Start() {
  if (!m_pOwner || !m_hResume || IsThreadRunning()) return 0;
  m_bStop = false;
  m_listening.Unbar();
  ResetEvent(m_hResume);
  if (StartThread()) return 1;
  m_bStop = true;
  return 0;
}

void CListenerThread::StopThread() {
  m_bStop = true;
  m_listening.Bar();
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
  in_addr address;
  if (!ParseListenAddress(m_strListenAddress.c_str(), m_bLoopbackOnly ? INADDR_LOOPBACK : INADDR_ANY, &address)) {
    const std::string line = "CListenerThread: '" + m_strListenAddress + "' is not an address to listen on.";
    CDiagnostics::Log(line.c_str(), CDiagnostics::LOG_ERRORS);
    return 1;
  }
  EListenStep failed;
  const SOCKET listening = CreateListeningSocket(address, m_nPort, 5, &failed);
  if (listening == INVALID_SOCKET || !m_listening.Attach(listening)) return 1;
  while (!m_bStop) {
    sockaddr_in peer{};
    const SOCKET accepted = m_listening.Accept(&peer);
    if (accepted == INVALID_SOCKET) break;
    if (m_bStop) {
      closesocket(accepted);
      break;
    }
    m_pOwner->OnNewClientConnection(accepted, &peer, m_nPort);
  }
  m_listening.Close();
  return 0;
}

}  // namespace TWSockets
