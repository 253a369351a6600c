#pragma once
// A socket that one thread works with while other threads may close it.
//
// Closing shuts the connection down at once, so that an accept, receive or
// send blocked on it returns; the descriptor itself is closed only when no
// call is using it any more, so its number cannot be handed to a new socket
// under a call that still runs. A call that fails because the socket was
// closed meanwhile reports WSAEINTR, as a blocking Winsock call does when
// another thread closes its socket.
#include <mutex>

#include "platform/winsock/Winsock2.h"

namespace TWSockets {

class CSocketSlot {
 public:
  CSocketSlot() = default;
  ~CSocketSlot();
  CSocketSlot(const CSocketSlot&) = delete;
  CSocketSlot& operator=(const CSocketSlot&) = delete;

  // Keeps the socket, closing one kept before. While the slot is barred the
  // socket is closed at once and false returned.
  bool Attach(SOCKET socket);
  // Closes the socket; true when one was open.
  bool Close();
  // Closes the socket and bars the slot until Unbar: the way to stop a thread
  // that may be about to attach a new socket. True when a socket was open.
  bool Bar();
  void Unbar();
  bool IsOpen();

  // The blocking calls on the socket. Without an open socket they fail with
  // WSAEINTR.
  SOCKET Accept(sockaddr_in* peer);
  int Recv(char* buffer, int length);
  // Sends every byte, as many send calls as that takes; `length`, or
  // SOCKET_ERROR. A stream never has a hole: a connection that cannot take a
  // whole record fails.
  int SendAll(const char* data, int length);
  // One send that never waits: the bytes the connection took at once (fewer
  // than `length` when it had no room for all), or SOCKET_ERROR
  // (WSAEWOULDBLOCK when it had room for none).
  int SendWithoutWaiting(const char* data, int length);
  // Waits until the peer has closed or reset the connection, or the socket
  // was closed here; what the peer sends meanwhile is read and dropped.
  void WaitForEnd();
  // Waits until the peer has closed or reset the connection, the socket was
  // closed here, or `wake` (a descriptor that becomes readable) is ready;
  // reads nothing. True when the connection has ended.
  bool WaitForEndOrWake(int wake);
  // Bytes sent here that the peer has not yet acknowledged (0 without a
  // socket): a connection closed before they are gets no guarantee they arrive.
  int UnacknowledgedBytes();
  // The peer's and this end's addresses; false without a socket.
  bool GetAddresses(sockaddr_in* peer, sockaddr_in* local);

 private:
  SOCKET Acquire();
  void Release(bool failed);

  std::mutex m_mutex;
  SOCKET m_socket = INVALID_SOCKET;
  int m_nUsers = 0;
  bool m_bClosing = false;
  bool m_bBarred = false;
};

}  // namespace TWSockets
