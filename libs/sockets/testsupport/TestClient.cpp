#include "libs/sockets/testsupport/TestClient.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

namespace tw::testing {

sockaddr_in LoopbackAddress(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

namespace {

// A read that never comes is a failed test, not a hang.
void SetSafetyLimit(SOCKET s) {
  timeval limit{20, 0};
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
}

}  // namespace

int FreePort() {
  // The system may hand the same free port to two requests in a row (a test
  // asking for a command and a status port would then get one port twice):
  // a port handed out once in this process is not handed out again.
  static std::mutex lock;
  static std::set<int> handedOut;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const SOCKET s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    sockaddr_in address = LoopbackAddress(0);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port = ntohs(address.sin_port);
    closesocket(s);
    std::lock_guard<std::mutex> hold(lock);
    if (port != 0 && handedOut.insert(port).second) return port;
  }
  return 0;
}

std::string ReadPacket(SOCKET socket) {
  SetSafetyLimit(socket);
  char buffer[65536];
  ssize_t n;
  do {
    n = recv(socket, buffer, sizeof buffer, 0);
  } while (n < 0 && errno == EINTR);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

CTestClient::~CTestClient() { Close(); }

CTestClient::CTestClient(CTestClient&& other) noexcept : m_socket(other.m_socket) {
  other.m_socket = INVALID_SOCKET;
}

bool CTestClient::Connect(int port, int receiveBuffer) {
  Close();
  m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (receiveBuffer > 0) setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in address = LoopbackAddress(port);
  if (connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    Close();
    return false;
  }
  SetSafetyLimit(m_socket);
  return true;
}

bool CTestClient::ConnectWhenListening(int port) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!Connect(port)) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool CTestClient::Send(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

bool CTestClient::WaitUntilDelivered() {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    int queued = 0;
    if (ioctl(m_socket, SIOCOUTQ, &queued) != 0) return false;
    if (queued == 0) return true;
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
}

std::string CTestClient::Read(std::size_t count) {
  std::string bytes;
  char buffer[4096];
  while (bytes.size() < count) {
    const std::size_t want = std::min(sizeof buffer, count - bytes.size());
    const ssize_t n = recv(m_socket, buffer, want, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

std::string CTestClient::ReadToEnd() {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = recv(m_socket, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

bool CTestClient::SeesEnd() {
  char c;
  for (;;) {
    const ssize_t n = recv(m_socket, &c, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return true;
    if (n < 0) return errno == ECONNRESET;
    return false;
  }
}

void CTestClient::Close(bool reset) {
  if (m_socket == INVALID_SOCKET) return;
  if (reset) {
    linger option{1, 0};
    setsockopt(m_socket, SOL_SOCKET, SO_LINGER, &option, sizeof option);
  }
  closesocket(m_socket);
  m_socket = INVALID_SOCKET;
}

int CTestClient::LocalPort() const {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

}  // namespace tw::testing
