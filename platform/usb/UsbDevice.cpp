/*
 * Opens a USB device's node as a handle and carries out overlapped and plain reads and writes on
 * it. A request is tried at once on the caller's thread; what cannot finish is queued, and the
 * handle's own thread polls the node, completes queued requests in order and signals their events.
 * Plain calls run the same way with a private event that they wait for. One mutex guards the
 * queues, the read block and the OVERLAPPED results. Once the node fails or ends, the device
 * counts as gone for good, pending requests fail, and the program has to open it again.
 */
#include "platform/usb/UsbDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Sync.h"
#include "platform/os/SystemError.h"
#include "platform/serial/LineSettings.h"
#include "platform/usb/UnixSockets.h"
#include "platform/usb/UsbDevices.h"

namespace tw::usb {

namespace {

// The block a read of the node takes at most.
constexpr std::size_t kBlockSize = 65536;
// Under a manual clock the device's thread looks at the clock this often
// while a write waits for room (its limit runs on the suite clock).
constexpr int kManualClockSliceMs = 2;
// Under the real clock, how often the thread wakes to check the limits of writes still waiting.
constexpr int kRealClockSliceMs = 50;

// Linux gives the slaves of Unix 98 pseudo-terminals the major numbers 136 to 143.
bool IsPseudoTerminalSlave(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) return false;
  const unsigned int majorNumber = major(info.st_rdev);
  return majorNumber >= 136 && majorNumber <= 143;
}

// Takes over the node's descriptor and the folder lock. The caller's OVERLAPPED and read buffer
// must stay in place until the request ends, because the device's thread writes to them.
class CUsbDeviceObject : public tw::os::FileDescriptorObject {
 public:
  CUsbDeviceObject(int fd, bool socket, bool exclusiveTty, int folderLock, bool overlapped)
      : FileDescriptorObject(fd, Kind::File),
        m_socket(socket),
        m_exclusiveTty(exclusiveTty),
        m_folderLock(folderLock),
        m_overlapped(overlapped),
        m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
        m_block(kBlockSize) {
    // Started in the body, when all members are ready, since Serve uses them at once.
    m_thread = std::thread([this] { Serve(); });
  }

  ~CUsbDeviceObject() override {
    {
      std::lock_guard<std::mutex> lock(m_lock);
      m_stop = true;
    }
    // The thread may be in a poll without a time limit and would not notice m_stop by itself. It
    // is joined before the queues are emptied and the descriptors it polls are closed.
    Wake();
    m_thread.join();
    {
      // Closing the handle ends what was still pending on it.
      std::lock_guard<std::mutex> lock(m_lock);
      for (SOperation& operation : m_reads) Complete(operation, ERROR_OPERATION_ABORTED);
      for (SOperation& operation : m_writes) Complete(operation, ERROR_OPERATION_ABORTED);
      m_reads.clear();
      m_writes.clear();
    }
    // The exclusive mark belongs to the tty, not to this descriptor, so it is taken back
    // explicitly.
    if (m_exclusiveTty) ioctl(Descriptor(), TIOCNXCL);
    if (m_folderLock >= 0) close(m_folderLock);
    close(m_wake);
  }

  BOOL Read(void* buffer, DWORD size, DWORD* read, OVERLAPPED* at) override {
    // A handle opened without FILE_FLAG_OVERLAPPED comes here even when the caller passes an
    // OVERLAPPED, which is then left untouched.
    if (!m_overlapped || !at) return Synchronously(buffer, size, read, /*writing=*/false);
    return StartRead(buffer, size, read, at);
  }

  BOOL Write(const void* buffer, DWORD size, DWORD* written, OVERLAPPED* at) override {
    if (!m_overlapped || !at) return Synchronously(const_cast<void*>(buffer), size, written, true);
    return StartWrite(buffer, size, written, at);
  }

  BOOL StartRead(void* buffer, DWORD size, DWORD* read, OVERLAPPED* at) {
    std::lock_guard<std::mutex> lock(m_lock);
    at->InternalHigh = 0;
    // An earlier read still waiting must get its bytes first, so a new one joins the queue behind
    // it without looking at the node.
    if (m_reads.empty()) {
      if (m_head == m_tail && !m_gone) ReadBlock();
      // Tested before m_gone, so bytes received before the device went are still handed out; only
      // then do reads fail.
      if (m_head < m_tail) {
        const DWORD count = Take(static_cast<char*>(buffer), size);
        at->Internal = ERROR_SUCCESS;
        at->InternalHigh = count;
        if (read) *read = count;
        return TRUE;
      }
      if (m_gone) return FailAtOnce(at, ERROR_DEVICE_NOT_CONNECTED);
    }
    return Pend(SOperation{false, at, static_cast<char*>(buffer), size, {}, 0, 0,
                           std::this_thread::get_id()});
  }

  // The bytes are copied, so the caller may reuse its buffer as soon as this returns, even with
  // the write pending.
  BOOL StartWrite(const void* buffer, DWORD size, DWORD* written, OVERLAPPED* at) {
    std::lock_guard<std::mutex> lock(m_lock);
    at->InternalHigh = 0;
    if (m_gone) return FailAtOnce(at, ERROR_DEVICE_NOT_CONNECTED);
    SOperation operation{true, at, nullptr, size, std::string(static_cast<const char*>(buffer), size), 0,
                         tw::os::DeadlineAfter(kWriteLimitMs), std::this_thread::get_id()};
    // Writing now while others wait would put these bytes ahead of theirs.
    if (m_writes.empty()) {
      WriteSome(operation);
      // The operation is in no queue yet, so MarkGone could not end it and it has to be failed
      // here.
      if (m_gone) return FailAtOnce(at, ERROR_DEVICE_NOT_CONNECTED);
      if (operation.done == size) {
        at->Internal = ERROR_SUCCESS;
        at->InternalHigh = size;
        if (written) *written = size;
        return TRUE;
      }
    }
    return Pend(std::move(operation));
  }

  BOOL Result(OVERLAPPED* at, DWORD* transferred, BOOL wait) {
    std::unique_lock<std::mutex> lock(m_lock);
    // Checked again after each wait, because the event belongs to the caller and may be signalled
    // for something else.
    while (at->Internal == STATUS_PENDING) {
      if (!wait) {
        SetLastError(ERROR_IO_INCOMPLETE);
        return FALSE;
      }
      HANDLE event = at->hEvent;
      if (!event) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      // The device's thread needs the lock to complete the request; waiting with it held would
      // never end.
      lock.unlock();
      if (WaitForSingleObject(event, INFINITE) != WAIT_OBJECT_0) return FALSE;
      lock.lock();
    }
    if (transferred) *transferred = static_cast<DWORD>(at->InternalHigh);
    if (at->Internal != ERROR_SUCCESS) {
      SetLastError(static_cast<DWORD>(at->Internal));
      return FALSE;
    }
    return TRUE;
  }

  // Ends only what the calling thread started, as CancelIo does on Windows. A write that was
  // partly sent reports the bytes already gone, which cannot be called back.
  BOOL Cancel() {
    std::lock_guard<std::mutex> lock(m_lock);
    const std::thread::id caller = std::this_thread::get_id();
    bool any = false;
    for (std::deque<SOperation>* operations : {&m_reads, &m_writes}) {
      for (auto it = operations->begin(); it != operations->end();) {
        if (it->thread != caller) {
          ++it;
          continue;
        }
        Complete(*it, ERROR_OPERATION_ABORTED);
        it = operations->erase(it);
        any = true;
      }
    }
    if (!any) SetLastError(ERROR_NOT_FOUND);
    return any ? TRUE : FALSE;
  }

  SDeviceStatistics Statistics() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_statistics;
  }

 private:
  // One queued request. `done` counts the bytes moved so far, so a write can go out in several
  // pieces.
  struct SOperation {
    bool writing;
    OVERLAPPED* overlapped;
    char* readBuffer;
    DWORD size;
    std::string writeBytes;
    DWORD done;
    // On the suite's clock, for writes; reads carry 0 and have no limit.
    uint64_t deadline;
    std::thread::id thread;
  };

  // Lock held. The operation waits for the device's thread.
  BOOL Pend(SOperation operation) {
    // The state and the event are reset before the lock is let go, so the thread cannot complete
    // the request first and have its signal wiped out.
    operation.overlapped->Internal = STATUS_PENDING;
    if (operation.overlapped->hEvent) ResetEvent(operation.overlapped->hEvent);
    (operation.writing ? m_writes : m_reads).push_back(std::move(operation));
    Wake();
    SetLastError(ERROR_IO_PENDING);
    return FALSE;
  }

  BOOL FailAtOnce(OVERLAPPED* at, DWORD error) {
    at->Internal = error;
    SetLastError(error);
    return FALSE;
  }

  // Lock held. Ends an operation and signals its event; the caller takes it
  // out of its list.
  static void Complete(SOperation& operation, DWORD error) {
    // The results are filled in before the event is set, since a waiter may go on as soon as it is
    // signalled.
    operation.overlapped->InternalHigh = operation.done;
    operation.overlapped->Internal = error;
    if (operation.overlapped->hEvent) SetEvent(operation.overlapped->hEvent);
  }

  // Lock held. Copies what the block holds into `buffer`.
  DWORD Take(char* buffer, DWORD size) {
    // With 10 bytes in the block, a read of 4 leaves m_head at 4 and m_tail at 10, and the next
    // read is served without touching the node. A read gets what there is, up to its size; it does
    // not wait to be filled.
    const std::size_t count = std::min<std::size_t>(size, m_tail - m_head);
    std::memcpy(buffer, m_block.data() + m_head, count);
    m_head += count;
    if (m_head == m_tail) m_head = m_tail = 0;
    return static_cast<DWORD>(count);
  }

  // Lock held, block empty. One read of the node; false when nothing came
  // (the device may be gone: m_gone says so).
  bool ReadBlock() {
    ssize_t got;
    do {
      got = ::read(Descriptor(), m_block.data(), m_block.size());
    } while (got < 0 && errno == EINTR);
    ++m_statistics.deviceReads;
    if (got > 0) {
      m_head = 0;
      m_tail = static_cast<std::size_t>(got);
      m_statistics.bytesRead += static_cast<uint64_t>(got);
      return true;
    }
    // No bytes for now is the ordinary case on a non-blocking node; the end of the stream and
    // other errors mean the device has gone.
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    MarkGone(got == 0 ? "the end of its stream" : std::strerror(errno));
    return false;
  }

  // Lock held. Writes what the node takes now of the operation's rest.
  void WriteSome(SOperation& operation) {
    // Returns with `done` short of `size` when the node is full; a later call goes on from there.
    // A write of no bytes is complete without touching the node.
    while (operation.done < operation.size) {
      const char* from = operation.writeBytes.data() + operation.done;
      const std::size_t left = operation.size - operation.done;
      // On a socket whose far end has closed, a plain write would raise SIGPIPE and by default end
      // the process; this way the error comes back as errno.
      const ssize_t put = m_socket ? ::send(Descriptor(), from, left, MSG_NOSIGNAL) : ::write(Descriptor(), from, left);
      if (put > 0) {
        operation.done += static_cast<DWORD>(put);
        m_statistics.bytesWritten += static_cast<uint64_t>(put);
        continue;
      }
      if (put < 0 && errno == EINTR) continue;
      if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      MarkGone(put == 0 ? "a write that took nothing" : std::strerror(errno));
      return;
    }
  }

  // Lock held. The device has gone: every pending operation fails, once.
  void MarkGone(const std::string& why) {
    // The queues are emptied here and nothing is queued afterwards, so a pending request implies
    // that the device is still there.
    if (m_gone) return;
    m_gone = true;
    m_statistics.gone = true;
    OutputDebugString(("USB device gone (" + why + ")\n").c_str());
    for (SOperation& operation : m_reads) Complete(operation, ERROR_DEVICE_NOT_CONNECTED);
    for (SOperation& operation : m_writes) Complete(operation, ERROR_DEVICE_NOT_CONNECTED);
    m_reads.clear();
    m_writes.clear();
  }

  // Lock held. Hands the block's bytes to the pending reads, in order.
  void ServeReads() {
    // One block may satisfy several reads: 10 bytes against pending reads of 4, 4 and 8 complete
    // them with 4, 4 and 2.
    while (!m_reads.empty() && m_head < m_tail) {
      SOperation& operation = m_reads.front();
      operation.done = Take(operation.readBuffer, operation.size);
      Complete(operation, ERROR_SUCCESS);
      m_reads.pop_front();
    }
  }

  void ServeWrites() {
    while (!m_writes.empty() && !m_gone) {
      SOperation& operation = m_writes.front();
      WriteSome(operation);
      // A full node stops the loop, so the first write keeps its place and later ones cannot
      // overtake it. After MarkGone the queue is empty and `operation` refers to nothing.
      if (m_gone || operation.done < operation.size) break;
      Complete(operation, ERROR_SUCCESS);
      m_writes.pop_front();
    }
    // Limits run from the start of each write, not from its turn, so the whole queue is checked. A
    // write of 100 bytes with 40 sent ends with ERROR_TIMEOUT and InternalHigh 40.
    const uint64_t now = tw::os::Ticks();
    for (auto it = m_writes.begin(); it != m_writes.end();) {
      if (now < it->deadline) {
        ++it;
        continue;
      }
      Complete(*it, ERROR_TIMEOUT);
      it = m_writes.erase(it);
    }
  }

  // Adds to the eventfd's counter, so several wake-ups before the thread runs merge into one, and
  // one made just before it polls is not lost.
  void Wake() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
  }

  void Serve() {
    for (;;) {
      // What to poll for is decided under the lock, but the poll itself runs without it, so
      // callers can start, cancel and query meanwhile. Without pending writes there is no limit to
      // check and the wait is unbounded.
      short events = 0;
      int timeout = -1;
      {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_stop) return;
        if (!m_gone && !m_reads.empty()) events |= POLLIN;
        if (!m_gone && !m_writes.empty()) {
          events |= POLLOUT;
          timeout = tw::os::InstalledManualClock() ? kManualClockSliceMs : kRealClockSliceMs;
        }
      }
      // A device with nothing pending is left out: a hung-up node would
      // wake the poll for ever.
      pollfd fds[2] = {{m_wake, POLLIN, 0}, {events ? Descriptor() : -1, events, 0}};
      ::poll(fds, 2, timeout);
      uint64_t drained;
      // Does not block when the poll ended for another reason, since the eventfd is non-blocking.
      [[maybe_unused]] const ssize_t got = ::read(m_wake, &drained, sizeof drained);
      std::lock_guard<std::mutex> lock(m_lock);
      if (m_stop) return;
      // The queues may have changed during the poll, so the conditions are tested afresh.
      // ReadBlock overwrites the block and may run only when that is empty.
      if (fds[1].revents && !m_reads.empty() && m_head == m_tail && !m_gone) ReadBlock();
      ServeReads();
      ServeWrites();
    }
  }

  BOOL Synchronously(void* buffer, DWORD size, DWORD* count, bool writing) {
    // Lives on this stack frame, which is why the call waits without a limit of its own while the
    // request is pending.
    OVERLAPPED at{};
    tw::os::UniqueHandle event(CreateEvent(nullptr, TRUE, FALSE, nullptr));
    if (!event) return FALSE;
    at.hEvent = event.Get();
    const BOOL started = writing ? StartWrite(buffer, size, count, &at) : StartRead(buffer, size, count, &at);
    if (started) return TRUE;
    if (GetLastError() != ERROR_IO_PENDING) return FALSE;
    return Result(&at, count, TRUE);
  }

  const bool m_socket;
  const bool m_exclusiveTty;
  const int m_folderLock;
  const bool m_overlapped;
  const int m_wake;

  std::mutex m_lock;  // everything below
  std::vector<char> m_block;
  // The unread bytes of m_block are those from m_head up to m_tail; equal values mean empty.
  std::size_t m_head = 0;
  std::size_t m_tail = 0;
  std::deque<SOperation> m_reads;
  std::deque<SOperation> m_writes;
  bool m_gone = false;
  bool m_stop = false;
  SDeviceStatistics m_statistics;
  std::thread m_thread;
};

// Covers the errors for which opening a device needs a particular answer: EWOULDBLOCK comes from a
// lock that another holder has, so it reads as a sharing violation.
DWORD ErrorOfErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return ERROR_FILE_NOT_FOUND;
    case ECONNREFUSED:
    case ENXIO:
    case ENODEV:
    case EIO: return ERROR_DEVICE_NOT_CONNECTED;
    case EBUSY:
    case EWOULDBLOCK: return ERROR_SHARING_VIOLATION;
    default: return tw::os::ErrorFromErrno(error);
  }
}

// Callers work out `error` before the call, so the closes here cannot disturb the errno it came
// from.
HANDLE Fail(DWORD error, int fd = -1, int folderLock = -1) {
  if (fd >= 0) close(fd);
  if (folderLock >= 0) close(folderLock);
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

HANDLE OpenFromCreateFile(const std::string& name, DWORD access, DWORD flags) {
  return OpenUsbDevice(name, access, flags);
}

// CreateFile hands the device namespace here once this library is loaded.
const bool g_openerRegistered = (tw::os::RegisterDeviceOpener(&OpenFromCreateFile), true);

}  // namespace

// The access asked for plays no part: a tty is always opened for reading and writing. The steps go
// from the folder's lock to the node, and each failure releases what was acquired before it.
HANDLE OpenUsbDevice(const std::string& link, DWORD /*access*/, DWORD flags) {
  const std::optional<SUsbDevice> device = FindUsbDevice(UsbRoot(), link);
  if (!device || device->node.empty()) return Fail(ERROR_FILE_NOT_FOUND);
  // One holder at a time: the device's folder is locked for as long as the handle lives.
  const int folderLock = open(device->folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // flock belongs to the open folder description, so a second open in the same process is refused
  // like one from another. A folder that cannot be opened, or fails to lock for another reason,
  // does not stop the open.
  if (folderLock >= 0 && flock(folderLock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
    return Fail(ERROR_SHARING_VIOLATION, -1, folderLock);
  struct stat node {};
  if (stat(device->node.c_str(), &node) != 0) return Fail(ErrorOfErrno(errno), -1, folderLock);
  int fd;
  bool exclusiveTty = false;
  if (S_ISSOCK(node.st_mode)) {
    fd = ConnectUnixSocket(device->node);
    if (fd < 0) return Fail(ErrorOfErrno(errno), -1, folderLock);
  } else {
    // O_NOCTTY keeps the device from becoming the process's controlling terminal; O_NONBLOCK is
    // what ReadBlock and WriteSome rely on to return while holding the lock.
    fd = open(device->node.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Fail(ErrorOfErrno(errno), -1, folderLock);
    if (!isatty(fd)) return Fail(ERROR_NOT_SUPPORTED, fd, folderLock);
    // The serial layer's lock, so that a terminal opening the tty as a port
    // and a program opening the device exclude each other.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return Fail(ErrorOfErrno(errno), fd, folderLock);
    exclusiveTty = !IsPseudoTerminalSlave(fd) && ioctl(fd, TIOCEXCL) == 0;
    if (!tw::serial::MakeRaw(fd)) {
      if (exclusiveTty) ioctl(fd, TIOCNXCL);
      return Fail(ErrorOfErrno(errno), fd, folderLock);
    }
    // Drops bytes queued in either direction before this open, so the program does not start on an
    // earlier user's leftovers.
    tcflush(fd, TCIOFLUSH);
  }
  HANDLE handle = tw::os::MakeHandle<CUsbDeviceObject>(fd, S_ISSOCK(node.st_mode), exclusiveTty, folderLock,
                                                       (flags & FILE_FLAG_OVERLAPPED) != 0);
  if (!handle) return Fail(ERROR_NOT_ENOUGH_MEMORY, fd, folderLock);
  SetLastError(ERROR_SUCCESS);
  return handle;
}

bool GetDeviceStatistics(HANDLE device, SDeviceStatistics* statistics) {
  tw::os::HeldObject<CUsbDeviceObject> object(device);
  if (!object) return false;
  *statistics = object->Statistics();
  return true;
}

}  // namespace tw::usb

BOOL GetOverlappedResult(HANDLE file, LPOVERLAPPED overlapped, DWORD* transferred, BOOL wait) {
  // Cleared first, so a call that fails early or finds the request still pending reports no bytes.
  if (transferred) *transferred = 0;
  if (!overlapped) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  tw::os::HeldObject<tw::usb::CUsbDeviceObject> object(file);
  if (!object) return FALSE;
  return object->Result(overlapped, transferred, wait);
}

BOOL CancelIo(HANDLE file) {
  tw::os::HeldObject<tw::usb::CUsbDeviceObject> object(file);
  if (!object) return FALSE;
  return object->Cancel();
}
