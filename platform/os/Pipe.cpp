/*
 * Maps Windows-style pipe and file calls onto POSIX descriptors. ReadFile and WriteFile resolve a
 * HANDLE to its FileDescriptorObject, check the buffer and pass the work to the virtual Read or
 * Write, which retry interrupted system calls and turn errno into the last error. The Kind fixed
 * when a handle is made decides whether a zero-byte read counts as success or as a broken pipe.
 * CreatePipe and GetStdHandle both make their handles through HandleFromDescriptor, so the
 * resulting object owns the descriptor.
 */
#include "platform/os/Pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace tw::os {
namespace {

off_t OffsetOf(const OVERLAPPED* at) {
  // Widened before the shift, since shifting a 32-bit value by 32 is undefined. OffsetHigh 1 with
  // Offset 16 gives 4294967312.
  return static_cast<off_t>((static_cast<uint64_t>(at->OffsetHigh) << 32) | at->Offset);
}

// A write to a pipe whose reader has gone raises SIGPIPE, which would end the
// process. Block it in this thread for the write and swallow one it raised,
// so the caller sees ERROR_BROKEN_PIPE as on Windows.
class SigpipeBlocked {
 public:
  SigpipeBlocked() {
    sigemptyset(&pipeOnly_);
    sigaddset(&pipeOnly_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    // Pending SIGPIPEs do not queue: one that was waiting beforehand merges with one from the
    // write, so the destructor must leave it pending.
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeOnly_, &previous_);
  }
  ~SigpipeBlocked() {
    if (raised_ && !wasPending_) {
      timespec zero{};
      // Runs before the old mask returns, or the pending signal would be delivered at that moment.
      // The zero timeout keeps it from blocking when nothing is pending.
      while (sigtimedwait(&pipeOnly_, nullptr, &zero) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  void Raised() { raised_ = true; }

 private:
  sigset_t pipeOnly_;
  sigset_t previous_;
  bool wasPending_ = false;
  bool raised_ = false;
};

}  // namespace

FileDescriptorObject::~FileDescriptorObject() {
  if (fd_ >= 0) ::close(fd_);
}

BOOL FileDescriptorObject::Read(void* buffer, DWORD size, DWORD* read, OVERLAPPED* at) {
  ssize_t n;
  do {
    n = at ? ::pread(fd_, buffer, size, OffsetOf(at)) : ::read(fd_, buffer, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  if (read) *read = static_cast<DWORD>(n);
  // The size check matters because a read of 0 bytes also returns 0 without the pipe having ended.
  if (n == 0 && size > 0 && kind_ == Kind::Pipe) {
    SetLastError(ERROR_BROKEN_PIPE);
    return FALSE;
  }
  return TRUE;
}

BOOL FileDescriptorObject::Write(const void* buffer, DWORD size, DWORD* written,
                                 OVERLAPPED* at) {
  SigpipeBlocked blocked;
  const char* bytes = static_cast<const char*>(buffer);
  DWORD done = 0;
  // The kernel may take only part of the data. With size 10 and a first write of 4, the next one
  // starts at bytes + 4 with 6 left, and a positioned write moves its offset by 4 too. Size 0
  // skips the loop and succeeds.
  while (done < size) {
    ssize_t n = at ? ::pwrite(fd_, bytes + done, size - done, OffsetOf(at) + done)
                   : ::write(fd_, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0 && errno == EPIPE) blocked.Raised();
      // On failure the caller still learns how many bytes went out before it.
      if (written) *written = done;
      if (n == 0) SetLastError(ERROR_DISK_FULL);
      else SetLastErrorFromErrno();
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (written) *written = done;
  return TRUE;
}

HANDLE HandleFromDescriptor(int fd, FileDescriptorObject::Kind kind) {
  return new FileDescriptorObject(fd, kind);
}

int DescriptorOf(HANDLE handle) {
  // The result is borrowed: it stays valid only while the handle's object lives, because the
  // destructor closes it.
  HeldObject<FileDescriptorObject> object(handle);
  return object ? object->Descriptor() : -1;
}

}  // namespace tw::os

using tw::os::FileDescriptorObject;
using tw::os::HeldObject;

BOOL CreatePipe(HANDLE* read, HANDLE* write, const SECURITY_ATTRIBUTES*, DWORD) {
  if (!read || !write) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int fds[2];
  // Setting the flag at creation leaves no gap in which another thread could start a child that
  // inherits an end. A stray write end would keep the reader from seeing the end of the pipe.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    tw::os::SetLastErrorFromErrno();
    return FALSE;
  }
  *read = tw::os::HandleFromDescriptor(fds[0], FileDescriptorObject::Kind::Pipe);
  *write = tw::os::HandleFromDescriptor(fds[1], FileDescriptorObject::Kind::Pipe);
  return TRUE;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD size, DWORD* read, LPOVERLAPPED overlapped) {
  // Cleared first, so every early failure reports 0 bytes.
  if (read) *read = 0;
  HeldObject<FileDescriptorObject> object(handle);
  if (!object) return FALSE;
  if (!buffer && size > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return object->Read(buffer, size, read, overlapped);
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD size, DWORD* written,
               LPOVERLAPPED overlapped) {
  if (written) *written = 0;
  HeldObject<FileDescriptorObject> object(handle);
  if (!object) return FALSE;
  if (!buffer && size > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return object->Write(buffer, size, written, overlapped);
}

BOOL PeekNamedPipe(HANDLE pipe, LPVOID buffer, DWORD size, DWORD* read, DWORD* available,
                   DWORD* leftInMessage) {
  if (read) *read = 0;
  if (leftInMessage) *leftInMessage = 0;
  HeldObject<FileDescriptorObject> object(pipe);
  if (!object) return FALSE;
  if ((buffer && size > 0) || object->GetKind() != FileDescriptorObject::Kind::Pipe) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int count = 0;
  if (::ioctl(object->Descriptor(), FIONREAD, &count) != 0) {
    tw::os::SetLastErrorFromErrno();
    return FALSE;
  }
  // A count of 0 fits both an idle pipe and an ended one; poll with timeout 0 tells them apart
  // without waiting.
  if (count == 0) {
    pollfd p{object->Descriptor(), POLLIN, 0};
    if (::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP)) {
      SetLastError(ERROR_BROKEN_PIPE);
      return FALSE;
    }
  }
  if (available) *available = static_cast<DWORD>(count);
  return TRUE;
}

BOOL SetHandleInformation(HANDLE handle, DWORD, DWORD) {
  return tw::os::LookUpHandle(handle) ? TRUE : FALSE;
}

HANDLE GetStdHandle(DWORD which) {
  int fd = which == STD_INPUT_HANDLE ? 0 : which == STD_OUTPUT_HANDLE ? 1
         : which == STD_ERROR_HANDLE ? 2 : -1;
  if (fd < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // Made once; the object's own descriptor is a copy, so the stream itself
  // is never closed, and an extra reference keeps the object for good.
  static HANDLE streams[3] = {};
  static std::once_flag once[3];
  // Runs once per stream even if the copy fails; later calls then keep returning
  // INVALID_HANDLE_VALUE.
  std::call_once(once[fd], [fd] {
    struct stat info{};
    // Sockets count as pipes, so their end reads as ERROR_BROKEN_PIPE.
    bool pipe = ::fstat(fd, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
    // The minimum of 3 keeps the copy out of slots 0 to 2, even if one of them is closed.
    int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (copy < 0) return;
    streams[fd] = tw::os::HandleFromDescriptor(
        copy, pipe ? FileDescriptorObject::Kind::Pipe : FileDescriptorObject::Kind::File);
    tw::os::AddHandleReference(streams[fd]);
  });
  if (!streams[fd]) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_HANDLE_VALUE;
  }
  return streams[fd];
}
