#include "platform/serial/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/os/Clock.h"
#include "platform/serial/SuperCom.h"

namespace tw::serial {

namespace {

constexpr std::size_t kLargestBlock = 65536;
// How long a closing port waits for its queued output to go.
constexpr std::chrono::milliseconds kCloseDrainLimit{2000};
// Under a manual clock a wait cannot sleep on the device alone: it looks at
// the clock this often.
constexpr int kManualClockSliceMs = 10;

// Pseudo-terminal slaves: their far end keeps the slave open for itself, so
// the exclusive flag (which outlives a holder that ends without clearing it)
// is left to real devices; the lock suffices against every program of the suite.
bool IsPseudoTerminalSlave(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) return false;
  const unsigned int majorNumber = major(info.st_rdev);
  return majorNumber >= 136 && majorNumber <= 143;
}

// Opens and locks the device; COM_OK with the descriptor in *fd.
int OpenLocked(const std::string& device, int* fd) {
  if (device.empty()) return COM_ERR_NOT_PRESENT;
  const int opened = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (opened < 0) {
    if (errno == ENOENT || errno == ENXIO || errno == ENODEV || errno == ENOTDIR)
      return COM_ERR_NOT_PRESENT;
    return errno == EBUSY ? COM_ERR_IN_USE : COM_ERR_OPEN;
  }
  if (!isatty(opened)) {
    close(opened);
    return COM_ERR_NOT_PRESENT;
  }
  // An exclusive lock: the one that tells "in use", root included.
  if (flock(opened, LOCK_EX | LOCK_NB) != 0) {
    const int reason = errno;
    close(opened);
    return reason == EWOULDBLOCK ? COM_ERR_IN_USE : COM_ERR_OPEN;
  }
  *fd = opened;
  return COM_OK;
}

}  // namespace

int ProbeDevice(const std::string& device) {
  int fd = -1;
  switch (OpenLocked(device, &fd)) {
    case COM_OK: close(fd); return COM_PORT_FREE;
    case COM_ERR_NOT_PRESENT: return COM_PORT_ABSENT;
    case COM_ERR_IN_USE: return COM_PORT_IN_USE;
    default: return COM_PORT_FREE;  // there, but this program may not open it: ComInit says so
  }
}

int CSerialPort::Open(const std::string& device) {
  int fd = -1;
  const int result = OpenLocked(device, &fd);
  if (result != COM_OK) return result;
  const bool pseudoTerminal = IsPseudoTerminalSlave(fd);
  if (!pseudoTerminal) ioctl(fd, TIOCEXCL);
  SLineSettings line;
  if (!ApplyLine(fd, line)) {
    if (!pseudoTerminal) ioctl(fd, TIOCNXCL);
    close(fd);
    return COM_ERR_SETTING;
  }
  tcflush(fd, TCIOFLUSH);
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_fd = fd;
    m_pseudoTerminal = pseudoTerminal;
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_realDevice = RealDevicePath(device);
    // Opened through a link (a simulated instrument's, perhaps in another
    // process), its events may go to the channel beside the link.
    m_channel = pseudoTerminal && m_realDevice != device ? LineEventChannelPath(device) : "";
    m_gone = false;
    m_line = line;
    m_dtr = m_rts = m_break = false;
    m_rx.clear();
    m_rxHead = 0;
    m_tx.clear();
    m_txInFlight = 0;
    m_readSinceCount = false;
    m_statistics = SPortStatistics();
    m_closed = false;
  }
  m_drain = std::thread([this] { DrainLoop(); });
  ReportLineSettings(m_realDevice, m_channel, line);
  SetLineSignal(ELineEvent::kDtrOn);
  SetLineSignal(ELineEvent::kRtsOn);
  return COM_OK;
}

CSerialPort::~CSerialPort() { Close(); }

bool CSerialPort::IsOpen() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return !m_closed;
}

std::string CSerialPort::RealDevice() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_closed ? std::string() : m_realDevice;
}

LONG CSerialPort::Size(int direction) const {
  std::lock_guard<std::mutex> lock(m_lock);
  return static_cast<LONG>(direction == DIR_OUT ? m_sendSize : m_receiveSize);
}

void CSerialPort::Close() {
  {
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_closed) return;
    // What the program handed to the port goes out before the port closes,
    // as a serial driver drains its output on close: the escapes a program
    // sends just before it resets the port must reach the line. A line that
    // takes nothing is not waited for long.
    m_changed.wait_for(lock, kCloseDrainLimit, [this] { return m_tx.empty() || m_gone; });
    if (m_break) {
      m_break = false;
      SignalLine(m_fd, m_realDevice, m_channel, ELineEvent::kBreakOff);
    }
    SignalLine(m_fd, m_realDevice, m_channel, ELineEvent::kDtrOff);
    SignalLine(m_fd, m_realDevice, m_channel, ELineEvent::kRtsOff);
    m_closed = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(m_wakeFd, &one, sizeof one);
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_waiters == 0; });
  }
  m_drain.join();
  std::lock_guard<std::mutex> lock(m_lock);
  if (!m_pseudoTerminal) ioctl(m_fd, TIOCNXCL);
  close(m_fd);
  close(m_wakeFd);
  m_fd = m_wakeFd = -1;
  m_rx.clear();
  m_rx.shrink_to_fit();
  m_tx.clear();
  m_tx.shrink_to_fit();
}

int CSerialPort::UsableLocked() const {
  if (m_closed) return COM_ERR_NOT_OPEN;
  if (m_gone) return COM_ERR_LINE_GONE;
  return COM_OK;
}

int CSerialPort::SetLine(const SLineSettings& line) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (const int usable = UsableLocked()) return usable;
  if (!ApplyLine(m_fd, line)) return COM_ERR_SETTING;
  m_line = line;
  ReportLineSettings(m_realDevice, m_channel, line);
  return COM_OK;
}

SLineSettings CSerialPort::Line() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_line;
}

void CSerialPort::MarkGoneLocked() {
  m_gone = true;
  m_tx.resize(m_txInFlight);
}

void CSerialPort::FillLocked() {
  if (m_closed || m_gone) return;
  if (m_rxHead > 0) {
    m_rx.erase(m_rx.begin(), m_rx.begin() + static_cast<std::ptrdiff_t>(m_rxHead));
    m_rxHead = 0;
  }
  if (m_rx.size() >= m_receiveSize) return;
  const std::size_t room = std::min(m_receiveSize - m_rx.size(), kLargestBlock);
  const std::size_t before = m_rx.size();
  m_rx.resize(before + room);
  const ssize_t got = read(m_fd, m_rx.data() + before, room);
  ++m_statistics.deviceReads;
  m_rx.resize(before + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
  if (got > 0) {
    m_statistics.bytesReceived += static_cast<uint64_t>(got);
  } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
    // End of file, hang-up or an I/O error: the far end is gone.
    MarkGoneLocked();
  }
}

int CSerialPort::Write(char character, bool aheadOfQueue) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (const int usable = UsableLocked()) return usable;
  if (m_tx.empty()) {
    const ssize_t written = write(m_fd, &character, 1);
    if (written == 1) {
      ++m_statistics.bytesSent;
      return COM_OK;
    }
    if (written < 0 && errno != EAGAIN && errno != EINTR) {
      MarkGoneLocked();
      return errno == EIO ? COM_ERR_LINE_GONE : COM_ERR_IO;
    }
  }
  // A character sent ahead still waits for the bytes already being written.
  if (aheadOfQueue) {
    m_tx.insert(m_tx.begin() + static_cast<std::ptrdiff_t>(m_txInFlight), character);
  } else {
    if (m_tx.size() >= m_sendSize) return COM_ERR_BUFFER_FULL;
    m_tx.push_back(character);
  }
  m_changed.notify_all();
  return COM_OK;
}

int CSerialPort::Read(char* character, bool take) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_closed) return COM_ERR_NOT_OPEN;
  if (BufferedLocked() == 0) FillLocked();
  if (BufferedLocked() == 0) return m_gone ? COM_ERR_LINE_GONE : COM_ERR_NO_CHARACTER;
  *character = m_rx[m_rxHead];
  if (take) {
    ++m_rxHead;
    m_readSinceCount = true;
  }
  return COM_OK;
}

LONG CSerialPort::Count(int direction) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_closed) return 0;
  if (direction == DIR_OUT) {
    int queuedInDevice = 0;
    if (m_gone || ioctl(m_fd, TIOCOUTQ, &queuedInDevice) != 0) queuedInDevice = 0;
    return static_cast<LONG>(m_tx.size()) + queuedInDevice;
  }
  // A reader that takes what it counts is served from the buffer until it is
  // empty; a caller that only counts sees the count grow as bytes come.
  if (BufferedLocked() == 0 || !m_readSinceCount) FillLocked();
  m_readSinceCount = false;
  return static_cast<LONG>(BufferedLocked());
}

int CSerialPort::Clear(int direction) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_closed) return COM_ERR_NOT_OPEN;
  if (direction == DIR_OUT) {
    m_tx.resize(m_txInFlight);
    if (!m_gone) tcflush(m_fd, TCOFLUSH);
  } else {
    m_rx.clear();
    m_rxHead = 0;
    if (!m_gone) tcflush(m_fd, TCIFLUSH);
  }
  return COM_OK;
}

void CSerialPort::SetSizes(LONG receiveSize, LONG sendSize) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_receiveSize = static_cast<std::size_t>(std::max<LONG>(receiveSize, 1));
  m_sendSize = static_cast<std::size_t>(std::max<LONG>(sendSize, 1));
}

int CSerialPort::SetLineSignal(ELineEvent event) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (const int usable = UsableLocked()) return usable;
  // A pseudo-terminal with no simulated instrument listening carries no lines at all.
  if (!SignalLine(m_fd, m_realDevice, m_channel, event) && !m_pseudoTerminal) return COM_ERR_IO;
  switch (event) {
    case ELineEvent::kBreakOn: m_break = true; break;
    case ELineEvent::kBreakOff: m_break = false; break;
    case ELineEvent::kDtrOn: m_dtr = true; break;
    case ELineEvent::kDtrOff: m_dtr = false; break;
    case ELineEvent::kRtsOn: m_rts = true; break;
    case ELineEvent::kRtsOff: m_rts = false; break;
    case ELineEvent::kLineSettings: break;
  }
  return COM_OK;
}

bool CSerialPort::Dtr() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_dtr;
}

bool CSerialPort::Rts() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_rts;
}

bool CSerialPort::InErrorState() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return !m_closed && m_gone;
}

SPortStatistics CSerialPort::Statistics() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_statistics;
}

bool CSerialPort::WaitForInput(DWORD milliseconds) {
  const uint64_t deadline = tw::os::DeadlineAfter(milliseconds);
  bool waiting;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (BufferedLocked() == 0) FillLocked();
    if (BufferedLocked() > 0) return true;
    waiting = !m_closed && !m_gone;
    if (waiting) ++m_waiters;
  }
  if (!waiting) {
    // Nothing can come: wait out the time on the clock, so a reader does not spin.
    if (milliseconds != INFINITE) Sleep(milliseconds);
    return false;
  }
  bool hungUp = false;
  for (;;) {
    const uint64_t now = tw::os::Ticks();
    if (deadline != tw::os::kNoDeadline && now >= deadline) break;
    int slice = -1;
    if (tw::os::InstalledManualClock())
      slice = kManualClockSliceMs;
    else if (deadline != tw::os::kNoDeadline)
      slice = static_cast<int>(std::min<uint64_t>(deadline - now, INT_MAX));
    pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    const int ready = poll(fds, 2, slice);
    if (ready < 0 && errno != EINTR) break;
    if (fds[1].revents) break;
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) hungUp = true;
    if (fds[0].revents) break;
  }
  std::lock_guard<std::mutex> lock(m_lock);
  --m_waiters;
  m_changed.notify_all();
  FillLocked();
  if (hungUp && BufferedLocked() == 0 && !m_closed) MarkGoneLocked();
  return BufferedLocked() > 0;
}

void CSerialPort::DrainLoop() {
  std::vector<char> chunk;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(m_lock);
      m_changed.wait(lock, [this] { return m_closed || (!m_gone && !m_tx.empty()); });
      if (m_closed) return;
      const std::size_t n = std::min(m_tx.size(), kLargestBlock);
      chunk.assign(m_tx.begin(), m_tx.begin() + static_cast<std::ptrdiff_t>(n));
      m_txInFlight = n;
    }
    pollfd fds[2] = {{m_fd, POLLOUT, 0}, {m_wakeFd, POLLIN, 0}};
    const int ready = poll(fds, 2, -1);
    ssize_t written = -1;
    int reason = EAGAIN;
    if (ready > 0 && !fds[1].revents && (fds[0].revents & POLLOUT)) {
      written = write(m_fd, chunk.data(), chunk.size());
      if (written < 0) reason = errno;
    } else if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
      reason = EIO;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    if (written > 0) {
      m_tx.erase(m_tx.begin(), m_tx.begin() + written);
      m_statistics.bytesSent += static_cast<uint64_t>(written);
    }
    m_txInFlight = 0;
    if (written < 0 && reason != EAGAIN && reason != EINTR && !m_closed) MarkGoneLocked();
    if (m_tx.empty() || m_gone) m_changed.notify_all();  // a closing port waits for this
  }
}

}  // namespace tw::serial
