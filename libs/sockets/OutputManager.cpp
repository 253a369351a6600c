#include "libs/sockets/OutputManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "libs/sockets/Diagnostics.h"
#include "libs/sockets/ErrorText.h"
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
    : m_nPort(port),
      m_hWnd(window),
      m_hResume(CreateEvent(nullptr, FALSE, FALSE, nullptr)),
      m_strListenAddress(settings.m_strListenAddress),
      m_allowed(settings.m_allowedPeers) {
  InitializeCriticalSection(&m_lock);
  SetNickname("COutputManager");
}

COutputManager::~COutputManager() {
  m_bStop = true;
  m_client.Close();
  m_listening.Bar();
  if (m_hResume) SetEvent(m_hResume);
  WaitForThread();
  if (m_hResume) CloseHandle(m_hResume);
  DeleteCriticalSection(&m_lock);
}

void COutputManager::Post(int event, LPARAM value) {
  PostMessage(m_hWnd, MSG_BOTTLE_FIRE_SERVER, static_cast<WPARAM>(event), value);
}

std::string COutputManager::GetClientAddress() {
  std::lock_guard<std::mutex> lock(m_addressLock);
  return m_szClientAddress;
}

int COutputManager::Start() {
  if (!m_hResume) return 0;
  m_bStop = false;
  m_listening.Unbar();
  ResetEvent(m_hResume);
  if (StartThread()) return 1;
  m_bStop = true;
  return 0;
}

bool COutputManager::DropClient() {
  // Closed before the lock is taken, so that a send blocked under the lock
  // fails at once instead of holding everybody up.
  const bool closed = m_client.Close();
  tw::os::CriticalSectionLock lock(m_lock);
  if (closed) {
    m_bConnected = 0;
    Post(BFE_STATUS_CLIENT_DISCONNECTED, m_nPort);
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
  if (!m_bStop) {
    m_bStop = true;
    SetEvent(m_hResume);
  }
  m_listening.Bar();
  WaitForThread();
  return 1;
}

void COutputManager::Report(const char* format, int error) {
  char text[512];
  std::snprintf(text, sizeof text, format, error, GetErrorText(error));
  OutputDebugString(text);
  if (error == WSAEINTR || m_bStop) return;
  std::string line = text;
  if (!line.empty() && line.back() == '\n') line.pop_back();
  CDiagnostics::Log(line.c_str(), CDiagnostics::LOG_ERRORS);
}

DWORD COutputManager::ThreadFunction() {
  in_addr address;
  EListenStep failed = EListenStep::Bind;
  SOCKET listening = INVALID_SOCKET;
  if (ParseListenAddress(m_strListenAddress.c_str(), INADDR_ANY, &address))
    listening = CreateListeningSocket(address, m_nPort, 5, &failed);
  else
    errno = EADDRNOTAVAIL;
  if (listening == INVALID_SOCKET) {
    const int error = WSAGetLastError();
    Report(failed == EListenStep::Socket ? "socket failed with error %d - %s\n"
           : failed == EListenStep::Bind ? "bind failed in COutputManager::ThreadFunction with error %d - %s\n"
                                         : "listen failed with error %d - %s\n",
           error);
    Post(BFE_STATUS_THREAD_ENDED, m_nPort);
    return 1;
  }
  m_listening.Attach(listening);
  while (!m_bStop) {
    Post(BFE_STATUS_PORT_LISTENS, m_nPort);
    sockaddr_in peer{};
    const SOCKET client = m_listening.Accept(&peer);
    if (client == INVALID_SOCKET) {
      Report("accept failed in COutputManager::ThreadFunction with error %d - %s\n", WSAGetLastError());
      m_listening.Close();
      Post(BFE_STATUS_THREAD_ENDED, m_nPort);
      return m_bStop ? 0 : 1;
    }
    sockaddr_in local{};
    socklen_t length = sizeof local;
    getsockname(client, reinterpret_cast<sockaddr*>(&local), &length);
    const std::string dotted = DottedAddress(peer);
    if (!m_allowed.Allows(peer, local)) {
      const std::string line = "Remote bottle fire server refused a connection from " + dotted + " on port " +
                               std::to_string(m_nPort) + ".";
      CDiagnostics::Log(line.c_str(), CDiagnostics::LOG_ERRORS);
      closesocket(client);
      continue;
    }
    {
      std::lock_guard<std::mutex> lock(m_addressLock);
      std::snprintf(m_szClientAddress, sizeof m_szClientAddress, "%s", dotted.c_str());
    }
    const std::string connected =
        "Remote bottle fire server: status client " + dotted + " connected to port " + std::to_string(m_nPort) + ".";
    CDiagnostics::Log(connected.c_str(), CDiagnostics::LOG_INFORMATION);
    {
      tw::os::CriticalSectionLock lock(m_lock);
      m_client.Attach(client);
      m_bConnected = 1;
    }
    Post(BFE_STATUS_CLIENT_CONNECTED, m_nPort);
    // Nothing to do while the client is served: a client that goes away is
    // noticed at the next failed send.
    WaitForSingleObject(m_hResume, INFINITE);
    DropClient();
  }
  Post(BFE_STATUS_THREAD_ENDED, m_nPort);
  return 0;
}

}  // namespace TWSockets
