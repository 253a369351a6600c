/*
 * Converts IPv4 addresses from and to text, makes the listening socket, and decides whether a peer
 * is let in. Addresses are stored in network order, while the fallback address and the port are
 * passed in host order. The functions keep no state, and an allow-list does not change once
 * constructed.
 */
#include "libs/sockets/NetworkAddress.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace TWSockets {

bool ParseListenAddress(const char* dotted, uint32_t fallback, in_addr* address) {
  if (!dotted || !*dotted) {
    address->s_addr = htonl(fallback);
    return true;
  }
  return inet_pton(AF_INET, dotted, address) == 1;
}

SOCKET CreateListeningSocket(const in_addr& address, int port, int backlog, EListenStep* failed) {
  *failed = EListenStep::Socket;
  const SOCKET s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return INVALID_SOCKET;
  const int on = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr = address;
  local.sin_port = htons(static_cast<uint16_t>(port));
  EListenStep step = EListenStep::None;
  // The cast above wraps: 65616 would quietly become port 80. Port 0 passes, and the system then
  // picks a free one.
  if (port < 0 || port > 65535) {
    errno = EINVAL;
    step = EListenStep::Bind;
  } else if (::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    step = EListenStep::Bind;
  } else if (::listen(s, backlog) != 0) {
    step = EListenStep::Listen;
  }
  if (step != EListenStep::None) {
    // Kept aside because closing the socket may overwrite errno.
    const int error = errno;
    closesocket(s);
    errno = error;
    *failed = step;
    return INVALID_SOCKET;
  }
  *failed = EListenStep::None;
  return s;
}

std::string DottedAddress(const sockaddr_in& address) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  return text;
}

std::string AddressAndPort(const sockaddr_in& address) {
  return DottedAddress(address) + ":" + std::to_string(ntohs(address.sin_port));
}

// m_bListed follows the list given, not what could be parsed: a list holding just "localhost"
// leaves m_allowed empty and so refuses everyone, instead of falling back to this computer.
CPeerAllowList::CPeerAllowList(const std::vector<std::string>& allowed) : m_bListed(!allowed.empty()) {
  for (const std::string& text : allowed) {
    in_addr address;
    if (inet_pton(AF_INET, text.c_str(), &address) == 1) m_allowed.push_back(address.s_addr);
  }
}

bool CPeerAllowList::Allows(const sockaddr_in& peer, const sockaddr_in& local) const {
  if (m_bListed)
    return std::find(m_allowed.begin(), m_allowed.end(), peer.sin_addr.s_addr) != m_allowed.end();
  const uint32_t host = ntohl(peer.sin_addr.s_addr);
  if ((host >> 24) == 127) return true;
  return peer.sin_addr.s_addr == local.sin_addr.s_addr;
}

}  // namespace TWSockets
