#pragma once
// Loopback clients for the servers' tests, and ports the system picks.
#include <string>

#include "platform/winsock/Winsock2.h"

namespace tw::testing {

// A port on 127.0.0.1 that the system just gave out and nobody listens on.
int FreePort();

// 127.0.0.1 and the port, as a peer's address.
sockaddr_in LoopbackAddress(int port);

// Reads one packet of a packet socket (a socketpair of SOCK_SEQPACKET), so
// that a test sees each send as it was made; empty when the peer closed.
std::string ReadPacket(SOCKET socket);

class CTestClient {
 public:
  CTestClient() = default;
  ~CTestClient();
  CTestClient(CTestClient&& other) noexcept;
  CTestClient(const CTestClient&) = delete;
  CTestClient& operator=(const CTestClient&) = delete;

  // Connects to 127.0.0.1 on the port; false when nobody accepts. A
  // receive buffer (bytes) other than 0 is set first, small for a client
  // that is to hold up its server soon by not reading.
  bool Connect(int port, int receiveBuffer = 0);
  // Connects once a server that is starting up listens on the port; false
  // when none does within a generous safety limit.
  bool ConnectWhenListening(int port);
  // Every byte of the text, or false.
  bool Send(const std::string& bytes);
  // Waits until the server's end has taken every byte sent (nothing is left
  // in this end's send queue); false when that did not happen within a
  // generous safety limit.
  bool WaitUntilDelivered();

  // Exactly `count` bytes, waiting for them; fewer when the connection ended
  // (or a safety limit passed, which the test then sees as a failure).
  std::string Read(std::size_t count);
  // Everything until the server closes the connection.
  std::string ReadToEnd();
  // True when the server has closed the connection (reads end), without
  // anything more arriving.
  bool SeesEnd();
  // Ends the connection; with `reset` at once, without the orderly close.
  void Close(bool reset = false);
  // The port this end got from the system.
  int LocalPort() const;
  SOCKET Socket() const { return m_socket; }

 private:
  SOCKET m_socket = INVALID_SOCKET;
};

}  // namespace tw::testing
