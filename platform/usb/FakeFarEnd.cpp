/*
 * Plugs one fake device into a root and plays its instrument side, over a pseudo-terminal's master
 * or a connection accepted on the node's listening socket. A null m_pty means the socket kind
 * throughout. Send and ReceiveUntil both go through Descriptor, which accepts once and keeps that
 * connection.
 */
#include "platform/usb/FakeFarEnd.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tw::usb {

CFakeUsbFarEnd::CFakeUsbFarEnd(const std::string& root, const SFakeUsbDevice& device, bool socketNode) : m_root(root) {
  if (!socketNode) m_pty = std::make_unique<tw::serial::CPseudoTerminal>();
  m_plugged = PlugFakeDevice(root, device, m_pty ? m_pty->SlaveName() : "", &m_entry, &m_error);
}

CFakeUsbFarEnd::~CFakeUsbFarEnd() {
  Unplug();
  if (m_entry.listener >= 0) close(m_entry.listener);
}

int CFakeUsbFarEnd::Descriptor() {
  if (m_pty) return m_pty->Master();
  if (m_connection < 0 && m_entry.listener >= 0) {
    // The listener is non-blocking, so without this wait accept4 would fail at once when the
    // program has not connected yet.
    pollfd waiting{m_entry.listener, POLLIN, 0};
    if (poll(&waiting, 1, 5000) == 1) m_connection = accept4(m_entry.listener, nullptr, nullptr, SOCK_CLOEXEC);
  }
  return m_connection;
}

void CFakeUsbFarEnd::Send(const std::string& bytes) {
  const int fd = Descriptor();
  for (std::size_t done = 0; fd >= 0 && done < bytes.size();) {
    const ssize_t n = m_pty ? write(fd, bytes.data() + done, bytes.size() - done)
                            : send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    pollfd out{fd, POLLOUT, 0};
    if (poll(&out, 1, 5000) != 1) break;
  }
}

std::string CFakeUsbFarEnd::ReceiveUntil(const std::string& tail, int quietMs) {
  std::string got;
  const int fd = Descriptor();
  // `tail` has to end what has arrived so far; an empty one returns at once without reading.
  while (fd >= 0 && (got.size() < tail.size() || got.compare(got.size() - tail.size(), tail.size(), tail) != 0)) {
    pollfd in{fd, POLLIN, 0};
    if (poll(&in, 1, quietMs) != 1) break;
    char buffer[65536];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

void CFakeUsbFarEnd::Unplug() {
  if (!m_plugged) return;
  m_plugged = false;
  // The entry goes before the far end closes, so a program that notices the hang-up no longer
  // finds the device listed.
  UnplugFakeDevice(m_root, m_entry);
  if (m_pty) m_pty->HangUp();
  if (m_connection >= 0) close(m_connection);
  m_connection = -1;
}

}  // namespace tw::usb
