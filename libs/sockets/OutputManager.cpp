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
    : CListeningThread(port, INADDR_ANY), m_hWnd(window), m_hResume(CreateEvent(nullptr, FALSE, FALSE, nullptr)) {
  InitializeCriticalSection(&m_lock);
  SetNickname("COutputManager");
  SetListenAddress(settings.m_strListenAddress.c_str());
  SetAllowedPeers(settings.m_allowedPeers);
}

COutputManager::~COutputManager() {
  m_client.Close();
  StopListening();
  if (m_hResume) SetEvent(m_hResume);
  WaitForThread();
  if (m_hResume) CloseHandle(m_hResume);
  DeleteCriticalSection(&m_lock);
}

void COutputManager::Post(int event, LPARAM value) {
  PostMessage(m_hWnd, MSG_BOTTLE_FIRE_SERVER, static_cast<WPARAM>(event), value);
}

int COutputManager::Start() {
  if (!m_hResume) return 0;
  ResetEvent(m_hResume);
  return StartListening();
}

bool COutputManager::DropClient() {
  // Closed before the lock is taken, so that a send blocked under the lock
  // fails at once instead of holding everybody up.
  const bool closed = m_client.Close();
  tw::os::CriticalSectionLock lock(m_lock);
  if (closed) {
    m_bConnected = 0;
    Post(BFE_STATUS_CLIENT_DISCONNECTED, GetPort());
  }
  return closed;
}

long COutputManager::Send(const char* text) {
  if (!m_bConnected) return kNotConnected;
  if (!text || !*text) return kNoDataToSend;
  int sent;
  {
    tw::os::CriticalSectionLock lock(m_lock);
    if (!m_client.IsOpen()) return kNotInitialized;
    sent = m_client.SendAll(text, static_cast<int>(std::strlen(text)) + 1);
  }
  if (sent != SOCKET_ERROR) return 0;
  const int error = WSAGetLastError();
  if (error != WSAEINTR)
    CDiagnostics::LogWSAError("CSocketOutput::Send() failed", static_cast<DWORD>(error), CDiagnostics::LOG_ERRORS);
  Post(BFE_ERROR, BFE_ERROR_STATUS_NOT_SENT);
  // The thread drops the client and listens again.
  SetEvent(m_hResume);
  return kFailed;
}

int COutputManager::ForceDisconnect() {
  if (DropClient()) SetEvent(m_hResume);
  return 1;
}

int COutputManager::Stop() {
  DropClient();
  StopListening();
  SetEvent(m_hResume);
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
    const std::string connected =
        "Remote bottle fire server: status client " + dotted + " connected to port " + std::to_string(port) + ".";
    CDiagnostics::Log(connected.c_str(), CDiagnostics::LOG_INFORMATION);
    {
      tw::os::CriticalSectionLock lock(m_lock);
      m_client.Attach(client);
      m_bConnected = 1;
    }
    Post(BFE_STATUS_CLIENT_CONNECTED, port);
    // Nothing to do while the client is served: a client that goes away is
    // noticed at the next failed send.
    WaitForSingleObject(m_hResume, INFINITE);
    DropClient();
  }
  Post(BFE_STATUS_THREAD_ENDED, port);
  return 0;
}

}  // namespace TWSockets
