#include "libs/sockets/SocketSlot.h"

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace TWSockets {

CSocketSlot::~CSocketSlot() { Close(); }

bool CSocketSlot::Attach(SOCKET socket) {
  std::unique_lock<std::mutex> lock(m_mutex);
  if (m_bBarred) {
    lock.unlock();
    if (socket != INVALID_SOCKET) closesocket(socket);
    return false;
  }
  lock.unlock();
  Close();
  lock.lock();
  if (m_bBarred) {
    lock.unlock();
    if (socket != INVALID_SOCKET) closesocket(socket);
    return false;
  }
  m_socket = socket;
  m_bClosing = false;
  return socket != INVALID_SOCKET;
}

bool CSocketSlot::Close() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_socket == INVALID_SOCKET || m_bClosing) return false;
  ::shutdown(m_socket, SHUT_RDWR);
  if (m_nUsers == 0) {
    closesocket(m_socket);
    m_socket = INVALID_SOCKET;
  } else {
    m_bClosing = true;  // the last call that lets go closes it
  }
  return true;
}

bool CSocketSlot::Bar() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bBarred = true;
  }
  return Close();
}

void CSocketSlot::Unbar() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_bBarred = false;
}

bool CSocketSlot::IsOpen() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_socket != INVALID_SOCKET && !m_bClosing;
}

SOCKET CSocketSlot::Acquire() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_socket == INVALID_SOCKET || m_bClosing) {
    errno = EINTR;
    return INVALID_SOCKET;
  }
  ++m_nUsers;
  return m_socket;
}

void CSocketSlot::Release(bool failed) {
  const int error = errno;
  std::lock_guard<std::mutex> lock(m_mutex);
  const bool closed = m_bClosing;
  if (--m_nUsers == 0 && m_bClosing) {
    closesocket(m_socket);
    m_socket = INVALID_SOCKET;
    m_bClosing = false;
  }
  errno = failed && closed ? EINTR : error;
}

SOCKET CSocketSlot::Accept(sockaddr_in* peer) {
  const SOCKET listening = Acquire();
  if (listening == INVALID_SOCKET) return INVALID_SOCKET;
  sockaddr_in address{};
  socklen_t length = sizeof address;
  SOCKET accepted;
  do {
    accepted = ::accept4(listening, reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC);
    // A connection that went before it was taken leaves the next one to wait for.
  } while (accepted == INVALID_SOCKET && (errno == EINTR || errno == ECONNABORTED));
  Release(accepted == INVALID_SOCKET);
  if (accepted != INVALID_SOCKET && peer) *peer = address;
  return accepted;
}

int CSocketSlot::Recv(char* buffer, int length) {
  const SOCKET socket = Acquire();
  if (socket == INVALID_SOCKET) return SOCKET_ERROR;
  ssize_t received;
  do {
    received = ::recv(socket, buffer, static_cast<size_t>(length), 0);
  } while (received < 0 && errno == EINTR);
  Release(received < 0);
  return static_cast<int>(received);
}

int CSocketSlot::SendAll(const char* data, int length) {
  const SOCKET socket = Acquire();
  if (socket == INVALID_SOCKET) return SOCKET_ERROR;
  int sent = 0;
  while (sent < length) {
    const ssize_t n = ::send(socket, data + sent, static_cast<size_t>(length - sent), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    sent += static_cast<int>(n);
  }
  const bool failed = sent < length;
  Release(failed);
  return failed ? SOCKET_ERROR : sent;
}

int CSocketSlot::SendWithoutWaiting(const char* data, int length) {
  const SOCKET socket = Acquire();
  if (socket == INVALID_SOCKET) return SOCKET_ERROR;
  ssize_t n;
  do {
    n = ::send(socket, data, static_cast<size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  Release(n < 0);
  return n < 0 ? SOCKET_ERROR : static_cast<int>(n);
}

void CSocketSlot::WaitForEnd() {
  const SOCKET socket = Acquire();
  if (socket == INVALID_SOCKET) return;
  char dropped[512];
  for (;;) {
    const ssize_t n = ::recv(socket, dropped, sizeof dropped, 0);
    if (n == 0 || (n < 0 && errno != EINTR)) break;
  }
  Release(false);
}

bool CSocketSlot::WaitForEndOrWake(int wake) {
  const SOCKET socket = Acquire();
  if (socket == INVALID_SOCKET) return true;
  pollfd waits[2] = {{socket, POLLRDHUP, 0}, {wake, POLLIN, 0}};
  int ready;
  do {
    ready = ::poll(waits, 2, -1);
  } while (ready < 0 && errno == EINTR);
  Release(false);
  // POLLHUP and POLLERR come whether asked for or not; a socket shut down
  // here shows POLLHUP.
  return ready < 0 || (waits[0].revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

int CSocketSlot::UnacknowledgedBytes() {
  const SOCKET socket = Acquire();
  if (socket == INVALID_SOCKET) return 0;
  int bytes = 0;
  if (::ioctl(socket, SIOCOUTQ, &bytes) != 0) bytes = 0;
  Release(false);
  return bytes;
}

bool CSocketSlot::GetAddresses(sockaddr_in* peer, sockaddr_in* local) {
  const SOCKET socket = Acquire();
  if (socket == INVALID_SOCKET) return false;
  socklen_t length = sizeof *peer;
  bool ok = ::getpeername(socket, reinterpret_cast<sockaddr*>(peer), &length) == 0;
  length = sizeof *local;
  ok = ok && ::getsockname(socket, reinterpret_cast<sockaddr*>(local), &length) == 0;
  Release(false);
  return ok;
}

}  // namespace TWSockets
