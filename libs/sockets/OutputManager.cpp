#include "libs/sockets/OutputManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "libs/sockets/Diagnostics.h"
#include "libs/sockets/SocketMessages.h"
#include "platform/os/DebugOutput.h"

namespace TWSockets {

namespace {

constexpr long kNotInitialized = static_cast<long>(0xA0000001);
constexpr long kNotConnected = static_cast<long>(0xA0000002);
constexpr long kNoDataToSend = static_cast<long>(0xA0000003);
constexpr long kFailed = static_cast<long>(0x80004005);

}  // namespace

COutputManager::COutputManager(HWND window, int port, const SRemoteBottleFireSettings& settings)
    : CListeningThread(port, INADDR_ANY), m_hWnd(window) {
  InitializeCriticalSection(&m_lock);
  SetNickname("COutputManager");
  SetListenAddress(settings.m_strListenAddress.c_str());
  SetAllowedPeers(settings.m_allowedPeers);
}

COutputManager::~COutputManager() {
  StopListening();
  m_client.Bar();
  WaitForThread();
  DeleteCriticalSection(&m_lock);
}

void COutputManager::Post(int event, LPARAM value) {
  PostMessage(m_hWnd, MSG_BOTTLE_FIRE_SERVER, static_cast<WPARAM>(event), value);
}

int COutputManager::Start() {
  m_client.Unbar();
  return StartListening();
}

bool COutputManager::DropClient() {
  // Closed before the lock is taken: the thread's watch of the connection
  // ends at once.
  m_client.Close();
  tw::os::CriticalSectionLock lock(m_lock);
  if (!m_bConnected.exchange(0)) return false;
  Post(BFE_STATUS_CLIENT_DISCONNECTED, GetPort());
  return true;
}

long COutputManager::Send(const char* text) {
  if (!m_bConnected) return kNotConnected;
  if (!text || !*text) return kNoDataToSend;
  const int length = static_cast<int>(std::strlen(text)) + 1;
  int error = 0;
  {
    // Under the lock that dropping the client takes, so that the owner hears
    // of a failed send before it hears that the client was dropped.
    tw::os::CriticalSectionLock lock(m_lock);
    if (!m_bConnected) return kNotConnected;
    if (!m_client.IsOpen()) return kNotInitialized;
    const int sent = m_client.SendWithoutWaiting(text, length);
    if (sent == length) return 0;
    // A client that cannot take a whole text now has stopped reading, or
    // reads too slowly: it is dropped rather than waited for, and a text cut
    // short is never followed by another.
    error = sent == SOCKET_ERROR ? WSAGetLastError() : WSAEWOULDBLOCK;
    // Closed here meanwhile: the client is being dropped already.
    if (error == WSAEINTR) return kNotInitialized;
    Post(BFE_ERROR, BFE_ERROR_STATUS_NOT_SENT);
  }
  m_sendFailureLog.Log(CDiagnostics::WSAErrorLine("CSocketOutput::Send() failed", static_cast<DWORD>(error)),
                       CDiagnostics::LOG_ERRORS);
  // The thread sees the end of its watch, drops the client and listens again.
  m_client.Close();
  return kFailed;
}

int COutputManager::ForceDisconnect() {
  DropClient();
  return 1;
}

int COutputManager::Stop() {
  // The stop flag first: a client accepted meanwhile is then never watched.
  StopListening();
  m_client.Bar();
  DropClient();
  WaitForThread();
  return 1;
}

DWORD COutputManager::ThreadFunction() {
  const LPARAM port = GetPort();
  EListenStep failed;
  if (!OpenListeningSocket(&failed)) {
    ReportSocketFailure(FailureFormat(failed, "COutputManager").c_str(), WSAGetLastError());
    Post(BFE_STATUS_THREAD_ENDED, port);
    return 1;
  }
  while (!m_bStop) {
    Post(BFE_STATUS_PORT_LISTENS, port);
    sockaddr_in peer{};
    const SOCKET client = AcceptPeer(&peer);
    if (client == INVALID_SOCKET) {
      ReportSocketFailure(AcceptFailureFormat("COutputManager").c_str(), WSAGetLastError());
      m_listening.Close();
      Post(BFE_STATUS_THREAD_ENDED, port);
      return m_bStop ? 0 : 1;
    }
    const std::string dotted = DottedAddress(peer);
    SetClientAddress(dotted);
    m_connectionLog.Log(
        "Remote bottle fire server: status client " + dotted + " connected to port " + std::to_string(port) + ".",
        CDiagnostics::LOG_INFORMATION);
    {
      tw::os::CriticalSectionLock lock(m_lock);
      if (!m_client.Attach(client)) break;  // stopping
      m_bConnected = 1;
    }
    Post(BFE_STATUS_CLIENT_CONNECTED, port);
    // The client only reads; its connection ends when it goes, or when a
    // failed send, a forced disconnect or a stop closes it here.
    m_client.WaitForEnd();
    DropClient();
  }
  Post(BFE_STATUS_THREAD_ENDED, port);
  return 0;
}

}  // namespace TWSockets
