/*
 * Makes a TCP connection that can time out or be called off, and feeds the received bytes to a
 * queue on a thread. Connect runs InitializeBase on the caller's thread, then starts
 * ThreadFunction, which receives until an error, the peer's close or a stop, and then cleans up
 * after itself. CleanupBase may run from the owner, the destructor and the thread itself, so its
 * steps bear repeating. The socket slot, the stop flag and the cancel flag are what the two sides
 * share.
 */
#include "castview/rem/ReceiverThread.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "castview/rem/DataProviderPartition.h"
#include "libs/sockets/Diagnostics.h"
#include "libs/sockets/ErrorText.h"
#include "libs/sockets/SocketSlot.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CVRem {

using TWUtility::CDiagnostics;

namespace {

// How often a connection attempt looks whether it was called off.
constexpr int kConnectPollMs = 50;

// connect, giving up at the deadline or when `cancel` is set; 0, or the
// Winsock error.
int ConnectWithTimeout(SOCKET s, const sockaddr_in& peer, const std::atomic<bool>& cancel) {
  // The socket is made non-blocking for the attempt alone, because a blocking connect could not
  // look at the cancel flag. The old flags go back on success; after a failure they stay changed,
  // as the caller closes the socket.
  const int flags = fcntl(s, F_GETFL, 0);
  if (flags < 0 || fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0) return tw::winsock::WsaErrorFromErrno(errno);
  int error = 0;
  if (connect(s, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
    if (errno != EINPROGRESS) return tw::winsock::WsaErrorFromErrno(errno);
    const uint64_t deadline = tw::os::DeadlineAfter(kConnectTimeoutMs);
    for (;;) {
      // Looked at before each wait, so a cancel is noticed within about 50 ms instead of after the
      // whole 5000 ms.
      if (cancel.load()) return WSAEINTR;
      pollfd p{s, POLLOUT, 0};
      const int ready = poll(&p, 1, kConnectPollMs);
      if (ready > 0) break;
      // A poll interrupted by a signal is no failure: it falls through to the deadline test, so
      // repeated signals cannot prolong the attempt.
      if (ready < 0 && errno != EINTR) return tw::winsock::WsaErrorFromErrno(errno);
      if (tw::os::Ticks() >= deadline) return WSAETIMEDOUT;
    }
    socklen_t length = sizeof error;
    // A ready socket only means that the attempt is over, refused or accepted; SO_ERROR tells
    // which, as an errno value still to be translated.
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return tw::winsock::WsaErrorFromErrno(errno);
    if (error != 0) return tw::winsock::WsaErrorFromErrno(error);
  }
  if (fcntl(s, F_SETFL, flags) < 0) return tw::winsock::WsaErrorFromErrno(errno);
  return 0;
}

}  // namespace

std::string FormatIPAddress(int32_t address) {
  // Unsigned, so that the shifts do not carry a sign down from a first octet of 128 or more:
  // 0xC0A80102 gives 192.168.1.2.
  const auto a = static_cast<uint32_t>(address);
  char text[32];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", static_cast<int>((a >> 24) & 0xFF), static_cast<int>((a >> 16) & 0xFF),
                static_cast<int>((a >> 8) & 0xFF), static_cast<int>(a & 0xFF));
  return text;
}

CReceiverThread::CReceiverThread(const char* nickname, CDataProviderPartition* partition, CSocketDataSource* queue)
    : CVAcq::CThread(nickname),
      m_pPartition(partition),
      m_pSocket(std::make_unique<TWSockets::CSocketSlot>()),
      m_pQueue(queue) {}

bool CReceiverThread::IsConnected() { return m_pSocket->IsOpen(); }

// Closing the slot brings a blocked Recv back; Stop calls this before it waits for the thread.
void CReceiverThread::WakeThread() { m_pSocket->Close(); }

CReceiverThread::~CReceiverThread() {
  // The derived class has ended the thread; this closes what is left.
  m_pSocket->Close();
}

int CReceiverThread::ConnectSocket(int port, const char* socketFailed, const char* connectFailed) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) {
    TWSockets::CDiagnostics::LogWSAError(socketFailed, WSAGetLastError(), CDiagnostics::LOG_ERRORS);
    return INVALID_SOCKET;
  }
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(static_cast<uint16_t>(port));
  peer.sin_addr.s_addr = inet_addr(FormatIPAddress(m_nAddress).c_str());
  const int error = ConnectWithTimeout(s, peer, m_bCancelConnect);
  if (error != 0) {
    TWSockets::CDiagnostics::LogWSAError(connectFailed, error, CDiagnostics::LOG_ERRORS);
    // A connect cut short by a disconnect is no failure to tell.
    if (m_pPartition && !m_bCancelConnect)
      m_pPartition->ReportConnectFailure(tw::os::CrtFormat("Castview Remote could not connect to Castview at %s on port %d.\n\n%s",
                                                           FormatIPAddress(m_nAddress).c_str(), port,
                                                           TWSockets::GetErrorText(error)));
    // The socket has not reached the slot yet, so CleanupBase could not close it.
    closesocket(s);
    return INVALID_SOCKET;
  }
  return s;
}

BOOL CReceiverThread::InitializeBase(int port) {
  m_nPort = port;
  const SOCKET s = ConnectSocket(port, "socket failed in CReceiverThread::InitializeBase",
                                 "connect failed in CReceiverThread::InitializeBase");
  if (s == INVALID_SOCKET || !m_pSocket->Attach(s)) return FALSE;
  // Noted before the thread starts, so GetStream names the right stream before the first byte is
  // put; 0 without a queue.
  m_nStream = m_pQueue ? m_pQueue->StreamBeingPut() : 0;
  m_bStreamOpen = true;
  return TRUE;
}

void CReceiverThread::CleanupBase() {
  OutputDebugString("CReceiverThread::CleanupBase() beginning\n");
  // Both flags go up before the close: a connection attempt ends at its next look, and a loop that
  // comes back with data does not receive again.
  m_bStop = 1;
  m_bCancelConnect = true;
  if (m_pSocket->Close()) OutputDebugString("CReceiverThread::CleanupBase() closed the socket\n");
  Stop();
  // The bytes of this connection end here, so that the next connection's
  // are parsed from a fresh start.
  if (m_bStreamOpen.exchange(false) && m_pQueue) m_pQueue->EndOfClient();
  OutputDebugString("CReceiverThread::CleanupBase() done\n");
}

void CReceiverThread::ReceiveLoop(const char* recvFailed) {
  char buffer[1024];
  while (!m_bStop) {
    std::memset(buffer, 0, sizeof buffer);
    const int received = m_pSocket->Recv(buffer, sizeof buffer);
    if (received == SOCKET_ERROR) {
      TWSockets::CDiagnostics::LogWSAError(recvFailed, WSAGetLastError(), CDiagnostics::LOG_INFORMATION);
      break;
    }
    // Zero bytes mean that the peer has closed its side in an orderly way.
    if (received == 0) {
      CDiagnostics::Log("recv returned 0 bytes", CDiagnostics::LOG_INFORMATION);
      break;
    }
    if (m_pQueue) m_pQueue->Put(buffer, received);
  }
}

CSocketDataReceiverThread::CSocketDataReceiverThread(CDataProviderPartition* partition, CSocketDataSource* queue)
    : CReceiverThread("CReceiverThread", partition, queue) {}

// Ends the thread here, while ThreadFunction of this class still exists; the base destructor would
// be too late.
CSocketDataReceiverThread::~CSocketDataReceiverThread() { CleanupBase(); }

std::string CSocketDataReceiverThread::MakeStatusText() {
  char text[128];
  if (IsConnected())
    std::snprintf(text, sizeof text, "%s Connected to %s on port %d.", "Data Source: ",
                  FormatIPAddress(m_nAddress).c_str(), m_nPort);
  else
    std::snprintf(text, sizeof text, "%s not connected.", "Data Source: ");
  return text;
}

BOOL CSocketDataReceiverThread::Connect(int port) {
  if (m_pPartition) m_pPartition->SetStatusText("Data Source: connecting...");
  if (!InitializeBase(port)) {
    if (m_pPartition) m_pPartition->SetStatusText(MakeStatusText());
    return FALSE;
  }
  const BOOL started = StartStoppableThread() ? TRUE : FALSE;
  // InitializeBase has already opened the socket and the stream, so a thread that fails to start
  // must have both closed. The status text made afterwards then reads as not connected.
  if (!started) CleanupBase();
  if (m_pPartition) m_pPartition->SetStatusText(MakeStatusText());
  return started;
}

void CSocketDataReceiverThread::Cleanup() {
  CleanupBase();
  if (m_pPartition) m_pPartition->SetStatusText(MakeStatusText());
}

DWORD CSocketDataReceiverThread::ThreadFunction() {
  if (m_pPartition) {
    // Set before the connecting bit is cleared, so that the state does not pass through 0, which
    // stands for a finished connection below.
    m_pPartition->SetStateBits(kStateReceiving);
    m_pPartition->ClearStateBits(kStateConnecting);
  }
  ReceiveLoop("recv failed in CSocketDataReceiverThread::ThreadFunction()");
  // On its own thread the Stop inside only asks and does not wait. The state becomes 0 last, when
  // the socket is closed and the stream ended.
  Cleanup();
  if (m_pPartition) m_pPartition->SetState(0);
  return 0;
}

}  // namespace CVRem
