#pragma once
// Handles over file descriptors (files, anonymous pipes, the standard
// streams), ReadFile and WriteFile on them, and anonymous pipes.
//
// Every descriptor is opened close-on-exec: a child process receives only the
// handles it is given as its standard streams (platform/os/Process.h), so the
// inheritance flags of the Windows calls have nothing left to decide.
#include "platform/os/Handles.h"
#include "platform/os/SystemError.h"

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Only the position fields are used: a read or write given an OVERLAPPED
// happens synchronously at Offset/OffsetHigh (a file, not a pipe).
struct OVERLAPPED {
  uintptr_t Internal;
  uintptr_t InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
};
using LPOVERLAPPED = OVERLAPPED*;

inline constexpr DWORD HANDLE_FLAG_INHERIT = 0x00000001;
inline constexpr DWORD HANDLE_FLAG_PROTECT_FROM_CLOSE = 0x00000002;

inline constexpr DWORD STD_INPUT_HANDLE = static_cast<DWORD>(-10);
inline constexpr DWORD STD_OUTPUT_HANDLE = static_cast<DWORD>(-11);
inline constexpr DWORD STD_ERROR_HANDLE = static_cast<DWORD>(-12);

namespace tw::os {

// A handle that owns one file descriptor and closes it with the last reference.
class FileDescriptorObject : public KernelObject {
 public:
  enum class Kind { File, Pipe };
  FileDescriptorObject(int fd, Kind kind) : fd_(fd), kind_(kind) {}
  ~FileDescriptorObject() override;

  bool TrySatisfyWait(bool) override { return false; }
  bool IsWaitable() const override { return false; }

  int Descriptor() const { return fd_; }
  Kind GetKind() const { return kind_; }

  // ReadFile and WriteFile land here; the results are theirs.
  virtual BOOL Read(void* buffer, DWORD size, DWORD* read, OVERLAPPED* at);
  virtual BOOL Write(const void* buffer, DWORD size, DWORD* written, OVERLAPPED* at);

 private:
  int fd_;
  Kind kind_;
};

// A new handle that owns `fd` (closing it with the last reference).
HANDLE HandleFromDescriptor(int fd, FileDescriptorObject::Kind kind);

// The descriptor behind a file or pipe handle, or -1 (ERROR_INVALID_HANDLE).
// The handle keeps owning it.
int DescriptorOf(HANDLE handle);

}  // namespace tw::os

// An anonymous pipe: bytes written to `*write` are read from `*read`. `size`
// is a hint and ignored.
BOOL CreatePipe(HANDLE* read, HANDLE* write, const SECURITY_ATTRIBUTES* attributes, DWORD size);

// Reads what is there, up to `size` bytes; blocks on a pipe until some bytes
// or its end arrive. At the end of a file: TRUE with 0 bytes. At the end of a
// pipe (every write end closed, nothing left): FALSE with ERROR_BROKEN_PIPE.
BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD size, DWORD* read, LPOVERLAPPED overlapped);

// Writes every byte or fails; a pipe whose read end is closed gives
// ERROR_BROKEN_PIPE (never a signal).
BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD size, DWORD* written,
               LPOVERLAPPED overlapped);

// The bytes waiting in a pipe, in `*available`, without reading them. Only
// the count is served: a buffer to copy into gives ERROR_INVALID_PARAMETER.
// A pipe with nothing left whose write ends are closed gives ERROR_BROKEN_PIPE.
BOOL PeekNamedPipe(HANDLE pipe, LPVOID buffer, DWORD size, DWORD* read, DWORD* available,
                   DWORD* leftInMessage);

// Accepted for the Windows code and true for a live handle: nothing is
// inherited but the standard streams a child is given.
BOOL SetHandleInformation(HANDLE handle, DWORD mask, DWORD flags);

// The process's standard streams as handles. They stay open for the life of
// the process; CloseHandle on them does not close the stream.
HANDLE GetStdHandle(DWORD which);
