#pragma once
// Addresses of the servers: where they listen, how a peer is written in log
// lines and messages, and which peers a server takes.
#include <string>
#include <vector>

#include "platform/winsock/Winsock2.h"

namespace TWSockets {

// The address to listen on from its dotted text; an empty text gives
// `fallback` (INADDR_ANY or INADDR_LOOPBACK, in host order). False for a text
// that is no IPv4 address.
bool ParseListenAddress(const char* dotted, uint32_t fallback, in_addr* address);

// Which step of making a listening socket failed.
enum class EListenStep { None, Socket, Bind, Listen };

// A TCP socket bound to the address and port (with address reuse, so a port
// that was just served can be listened on again at once) and listening with
// the backlog. INVALID_SOCKET on failure, with `failed` set and the Winsock
// error left for WSAGetLastError.
SOCKET CreateListeningSocket(const in_addr& address, int port, int backlog, EListenStep* failed);

// The peer's dotted address, and "dotted:port".
std::string DottedAddress(const sockaddr_in& address);
std::string AddressAndPort(const sockaddr_in& address);

// The peers a server takes. Without a list, this computer only: a loopback
// address, or the address that the connection arrived at. With one, exactly
// the dotted addresses listed (a text that is no IPv4 address allows nothing).
class CPeerAllowList {
 public:
  CPeerAllowList() = default;
  explicit CPeerAllowList(const std::vector<std::string>& allowed);
  // `local` is the address of this end of the connection.
  bool Allows(const sockaddr_in& peer, const sockaddr_in& local) const;

 private:
  bool m_bListed = false;
  std::vector<in_addr_t> m_allowed;
};

}  // namespace TWSockets
