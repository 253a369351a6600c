/*
 * Gives the server threads derived from it one listening socket, a filter on who may connect, and
 * common failure reporting. OpenListeningSocket fills the m_listening slot, and the derived thread
 * function takes peers from AcceptPeer until that returns INVALID_SOCKET. StopListening may come
 * from another thread: it sets m_bStop and bars the slot, which both of those calls report as a
 * failure. The reason for a failure stays in errno until ReportSocketFailure turns it into text.
 */
#include "libs/sockets/ListeningThread.h"

#include <cerrno>
#include <cstdio>

#include "libs/sockets/ErrorText.h"
#include "platform/os/DebugOutput.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWSockets {

using TWUtility::CDiagnostics;

CListeningThread::CListeningThread(int port, uint32_t defaultAddress)
    : m_nPort(port), m_defaultAddress(defaultAddress) {}

void CListeningThread::SetListenAddress(const char* dotted) { m_strListenAddress = dotted ? dotted : ""; }

// An empty vector still fills the optional, which is not the same as never calling this.
// AcceptPeer reads the list without a lock, so set it before the thread starts.
void CListeningThread::SetAllowedPeers(const std::vector<std::string>& peers) { m_allowed.emplace(peers); }

std::string CListeningThread::GetClientAddress() {
  std::lock_guard<std::mutex> lock(m_addressLock);
  return m_szClientAddress;
}

void CListeningThread::SetClientAddress(const std::string& dotted) {
  std::lock_guard<std::mutex> lock(m_addressLock);
  std::snprintf(m_szClientAddress, sizeof m_szClientAddress, "%s", dotted.c_str());
}

int CListeningThread::StartListening() {
  if (IsThreadRunning()) return 0;
  // Cleared here rather than by the thread, so that a stop asked for right
  // after the start is never lost.
  m_bStop = false;
  m_listening.Unbar();
  if (StartThread()) return 1;
  m_bStop = true;
  return 0;
}

void CListeningThread::StopListening() {
  // The flag goes first: a thread whose accept fails because of the bar then finds m_bStop set,
  // and ReportSocketFailure keeps the stop out of the log.
  m_bStop = true;
  m_listening.Bar();
}

bool CListeningThread::OpenListeningSocket(EListenStep* failed) {
  in_addr address;
  if (!ParseListenAddress(m_strListenAddress.c_str(), m_defaultAddress, &address)) {
    const std::string line = "'" + m_strListenAddress + "' is not an address to listen on (port " +
                             std::to_string(m_nPort) + ").";
    CDiagnostics::Log(line.c_str(), CDiagnostics::LOG_ERRORS);
    *failed = EListenStep::Bind;
    errno = EADDRNOTAVAIL;
    return false;
  }
  const SOCKET listening = CreateListeningSocket(address, m_nPort, 5, failed);
  if (listening == INVALID_SOCKET) return false;
  if (m_listening.Attach(listening)) return true;
  errno = EINTR;  // stopped before it listened
  *failed = EListenStep::Listen;
  return false;
}

SOCKET CListeningThread::AcceptPeer(sockaddr_in* peer) {
  for (;;) {
    sockaddr_in address{};
    const SOCKET accepted = m_listening.Accept(&address);
    if (accepted == INVALID_SOCKET) return INVALID_SOCKET;
    if (peer) *peer = address;
    if (!m_allowed) return accepted;
    // When listening on every interface, the accepted socket tells which local address the client
    // reached; Allows compares the peer with it.
    sockaddr_in local{};
    socklen_t length = sizeof local;
    getsockname(accepted, reinterpret_cast<sockaddr*>(&local), &length);
    if (m_allowed->Allows(address, local)) return accepted;
    m_refusalLog.Log("Refused a connection from " + DottedAddress(address) + " on port " + std::to_string(m_nPort) +
                         " - not a peer allowed.",
                     CDiagnostics::LOG_ERRORS);
    closesocket(accepted);
  }
}

void CListeningThread::ReportSocketFailure(const char* format, int error) {
  char text[512];
  std::snprintf(text, sizeof text, format, error, GetErrorText(error));
  OutputDebugString(text);
  // A stop closes the socket under a blocked call: that is no failure.
  if (error == WSAEINTR || m_bStop) return;
  std::string line = text;
  // A text cut at 511 characters has lost its line end, hence the test.
  if (!line.empty() && line.back() == '\n') line.pop_back();
  CDiagnostics::Log(line.c_str(), CDiagnostics::LOG_ERRORS);
}

// className becomes part of a printf format, so it must hold no percent sign; %d and %s are filled
// in by ReportSocketFailure.
std::string CListeningThread::FailureFormat(EListenStep step, const char* className) {
  switch (step) {
    case EListenStep::Socket: return "socket failed with error %d - %s\n";
    case EListenStep::Bind: return std::string("bind failed in ") + className + "::ThreadFunction with error %d - %s\n";
    default: return "listen failed with error %d - %s\n";
  }
}

std::string CListeningThread::AcceptFailureFormat(const char* className) {
  return std::string("accept failed in ") + className + "::ThreadFunction with error %d - %s\n";
}

}  // namespace TWSockets
