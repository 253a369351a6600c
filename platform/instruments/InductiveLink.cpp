/*
 * Carries bytes between a simulated modem and its stations over an in-memory cable, and runs the
 * station end for other processes. Transmit queues the modem's bytes in m_down; Service hands over
 * those that are due, collects the stations' answers and passes them back through m_up, so both
 * directions meet the same delay, garbling and cut. The queues, sockets and random generator are
 * used without a lock and belong to the modem's thread; m_lock covers just the conditions and
 * statistics. CInductiveStation runs its responder on its own thread, which starts in Connect and
 * ends in Stop.
 */
#include "platform/instruments/InductiveLink.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/os/Clock.h"

namespace tw::instruments {

namespace {

// Garbage never holds a character of a prompt or a tag, so a garbled reply
// is never taken for an answer.
char GarbageOf(std::mt19937& random) { return static_cast<char>(0x80 | (random() & 0x7F)); }

// Adds the flag to those already set. Without it on the listener, AcceptStations would block the
// modem's thread as soon as no connection was waiting.
void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Writes all of `bytes` to a socket; false when the peer has gone.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a vanished peer into an error return; a plain send would raise SIGPIPE,
    // which by default ends the process.
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      // A full socket buffer is waited on for up to 100 ms instead of spinning; the next send goes
      // on from `done`, so no byte is repeated.
      pollfd out{fd, POLLOUT, 0};
      poll(&out, 1, 100);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

bool ParseLoopbackAddress(const std::string& address, uint16_t* port) {
  static const std::string kHost = "127.0.0.1:";
  if (address.compare(0, kHost.size(), kHost) != 0) return false;
  const std::string digits = address.substr(kHost.size());
  char* end = nullptr;
  const long value = std::strtol(digits.c_str(), &end, 10);
  if (digits.empty() || *end || value < 1 || value > 65535) return false;
  *port = static_cast<uint16_t>(value);
  return true;
}

CInductiveLink::CInductiveLink(uint32_t seed) : m_random(seed) {}

// The stations are not owned and stay untouched. No thread is joined here, so the modem's thread
// must have finished with the link.
CInductiveLink::~CInductiveLink() {
  for (int fd : m_remote) close(fd);
  if (m_listener >= 0) close(m_listener);
}

// Both vectors grow together, because Service pairs station i with output i. Only the address is
// kept, so the station must outlive its use by the link.
void CInductiveLink::AddStation(IInstrumentResponder& station) {
  m_stations.push_back(&station);
  m_outputs.emplace_back();
}

bool CInductiveLink::Listen(uint16_t port, std::string* error) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = std::string("no socket for the inductive link: ") + std::strerror(errno);
    return false;
  }
  const int yes = 1;
  // Lets a restarted process bind a fixed port while old connections on it are still in TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  where.sin_port = htons(port);
  socklen_t length = sizeof where;
  // getsockname reads the address back after the bind, which is how m_port gets the real number
  // when port 0 was asked for.
  if (bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || listen(fd, 8) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length) != 0) {
    *error = std::string("the inductive link cannot listen on 127.0.0.1: ") + std::strerror(errno);
    close(fd);
    return false;
  }
  SetNonBlocking(fd);
  m_listener = fd;
  m_port = ntohs(where.sin_port);
  return true;
}

// Reads an atomic copy of the count, since m_remote itself may be changing on the modem's thread.
std::size_t CInductiveLink::RemoteStations() const { return m_remoteCount; }

void CInductiveLink::SetConditions(const SLinkConditions& conditions) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_conditions = conditions;
}

SLinkConditions CInductiveLink::Conditions() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_conditions;
}

SLinkStatistics CInductiveLink::Statistics() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_statistics;
}

// Takes one copy of the conditions, so a whole batch shares the same delay and garble rate. With
// delayMs 50, bytes launched at 1000 are due at 1050. At rate 0 no random number is drawn.
void CInductiveLink::Launch(const std::string& bytes, uint64_t now, Flight* flight) {
  const SLinkConditions conditions = Conditions();
  std::uniform_real_distribution<double> share(0.0, 1.0);
  uint64_t garbled = 0;
  for (char byte : bytes) {
    if (conditions.garbleRate > 0 && share(m_random) < conditions.garbleRate) {
      byte = GarbageOf(m_random);
      ++garbled;
    }
    flight->emplace_back(now + conditions.delayMs, byte);
  }
  std::lock_guard<std::mutex> lock(m_lock);
  m_statistics.garbled += garbled;
}

// Looks only at the front of the queue, so bytes keep their order: after the delay is lowered, a
// newer byte still waits behind older ones due later. While cut, the queue is emptied whatever the
// due times and each byte counts as lost.
std::string CInductiveLink::Arrived(uint64_t now, Flight* flight) {
  const bool cut = Conditions().cut;
  std::string arrived;
  uint64_t lost = 0;
  while (!flight->empty() && (cut || flight->front().first <= now)) {
    if (cut) ++lost;
    else arrived.push_back(flight->front().second);
    flight->pop_front();
  }
  if (lost) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_statistics.lost += lost;
  }
  return arrived;
}

// Counts bytes as they are sent, so `down` includes those later garbled or lost.
void CInductiveLink::Transmit(const std::string& bytes, uint64_t now) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_statistics.down += bytes.size();
  }
  Launch(bytes, now, &m_down);
}

void CInductiveLink::Wake(uint64_t now) {
  if (Conditions().cut) return;
  for (IInstrumentResponder* station : m_stations) station->WakeUp(now);
  // Written straight to the sockets, so the wake-up is neither delayed nor garbled.
  WriteRemoteStations("\r\n");
}

void CInductiveLink::AcceptStations() {
  if (m_listener < 0) return;
  for (;;) {
    const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) break;
    const int yes = 1;
    // Commands and answers are short; without this, small writes could be held back to be merged.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    m_remote.push_back(fd);
  }
  m_remoteCount = m_remote.size();
}

std::string CInductiveLink::ReadRemoteStations() {
  std::string bytes;
  for (std::size_t i = 0; i < m_remote.size();) {
    char buffer[4096];
    const ssize_t n = recv(m_remote[i], buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
      // The same socket is read again until it has nothing more; only then does the index move on.
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      ++i;
      continue;
    }
    close(m_remote[i]);
    // The next socket slides into place i, so the index must not advance here.
    m_remote.erase(m_remote.begin() + static_cast<std::ptrdiff_t>(i));
  }
  m_remoteCount = m_remote.size();
  return bytes;
}

void CInductiveLink::WriteRemoteStations(const std::string& bytes) {
  for (std::size_t i = 0; i < m_remote.size();) {
    if (WriteAll(m_remote[i], bytes)) {
      ++i;
    } else {
      close(m_remote[i]);
      m_remote.erase(m_remote.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  m_remoteCount = m_remote.size();
}

// The order lets a local station's answer to a byte delivered now reach the modem in the same pass
// when there is no delay. Every local station gets each byte that came down, and OnTick runs even
// when none did.
std::string CInductiveLink::Service(uint64_t now, IInstrumentOutput& notes) {
  AcceptStations();
  const std::string down = Arrived(now, &m_down);
  if (!down.empty()) WriteRemoteStations(down);
  std::string up = ReadRemoteStations();
  for (std::size_t i = 0; i < m_stations.size(); ++i) {
    CStationOutput& output = m_outputs[i];
    output.SetNotes(&notes);
    for (char byte : down) m_stations[i]->OnReceived(byte, now, output);
    m_stations[i]->OnTick(now, output);
    up += output.Take();
    // `notes` belongs to the caller and is lent for this pass only, so no pointer to it is kept.
    output.SetNotes(nullptr);
  }
  if (!up.empty()) Launch(up, now, &m_up);
  // While cut, the bytes launched just above are dropped here and counted as lost, not as `up`.
  const std::string arrived = Arrived(now, &m_up);
  std::lock_guard<std::mutex> lock(m_lock);
  m_statistics.up += arrived.size();
  return arrived;
}

CInductiveStation::CInductiveStation(IInstrumentResponder& responder) : m_responder(responder) {}

CInductiveStation::~CInductiveStation() { Stop(); }

bool CInductiveStation::Connect(const std::string& address, std::string* error) {
  uint16_t port = 0;
  if (!ParseLoopbackAddress(address, &port)) {
    *error = "a modem is reached at 127.0.0.1:<port>, not " + address;
    return false;
  }
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  where.sin_port = htons(port);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
    *error = "no modem at " + address + ": " + std::strerror(errno);
    // Closed after the message is built, because close could overwrite errno.
    if (fd >= 0) close(fd);
    return false;
  }
  const int yes = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  m_socket = fd;
  // Set before the thread starts, as Loop would otherwise end at its first test.
  m_connected = true;
  m_thread = std::thread([this] { Loop(); });
  return true;
}

// The thread is joined before the socket is closed, so it never polls a descriptor number that has
// been given to something else. A second call finds nothing to join or close, which lets the
// destructor follow an explicit Stop.
void CInductiveStation::Stop() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  if (m_socket >= 0) close(m_socket);
  m_socket = -1;
  m_connected = false;
}

void CInductiveStation::Loop() {
  CStationOutput output;
  while (!m_stop && m_connected) {
    pollfd in{m_socket, POLLIN, 0};
    // The 20 ms limit keeps OnTick running on a silent cable and lets the loop notice m_stop soon.
    poll(&in, 1, 20);
    const uint64_t now = tw::os::Ticks();
    char buffer[4096];
    const ssize_t n = recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT);
    // Zero means the modem closed the connection. When nothing was waiting n is -1, so the loop
    // over the bytes below does not run, but the tick still does.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      m_connected = false;
      break;
    }
    for (ssize_t i = 0; i < n; ++i) m_responder.OnReceived(buffer[i], now, output);
    m_responder.OnTick(now, output);
    const std::string reply = output.Take();
    if (!reply.empty() && !WriteAll(m_socket, reply)) m_connected = false;
  }
}

}  // namespace tw::instruments
