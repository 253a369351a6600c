#pragma once
// A USB instrument opened by its device interface path, as the programs open
// it with CreateFileA (platform/os hands the name here): the path names a
// device of the root (UsbDevices.h), whose interface's tty node is opened raw,
// or, where the node is a Unix socket (a simulated instrument's), connected
// to. Nobody else may have the device open meanwhile: the open takes an
// exclusive lock on the device's folder in the root, and on a tty node the
// lock the serial layer takes, so a second open fails with
// ERROR_SHARING_VIOLATION from this process or any other, root's included.
//
// Reads and writes are Windows' overlapped ones on such a handle (opened with
// FILE_FLAG_OVERLAPPED): ReadFile and WriteFile finish at once when they can
// (TRUE), else start and give ERROR_IO_PENDING; a thread of the device then
// finishes them and signals the OVERLAPPED's event, and GetOverlappedResult
// gives the outcome. Reads are served from a block the device's thread reads
// at once, so the one-byte reads of the programs cost no system call each. A
// write sends every byte or fails: one that has not gone after
// kWriteLimitMs of the suite clock fails with ERROR_TIMEOUT. CancelIo ends
// the calling thread's pending operations on the handle (ERROR_OPERATION_ABORTED).
//
// A device that goes (unplugged: an I/O error, a hang-up, the end of the
// stream) fails the read that finds it gone with ERROR_DEVICE_NOT_CONNECTED;
// from then on every read (once the bytes already received are taken) and
// every write fails so at once, without touching the device again.
#include <cstdint>
#include <string>

#include "platform/os/Files.h"

// OVERLAPPED::Internal while the operation runs; afterwards it holds the
// operation's error code (0 for success) and InternalHigh the bytes moved.
inline constexpr uintptr_t STATUS_PENDING = 0x103;

// With `wait` FALSE, an operation still running gives ERROR_IO_INCOMPLETE;
// with TRUE the call waits on the OVERLAPPED's event until it has ended.
BOOL GetOverlappedResult(HANDLE file, LPOVERLAPPED overlapped, DWORD* transferred, BOOL wait);
// ERROR_NOT_FOUND when the calling thread has no operation pending on the handle.
BOOL CancelIo(HANDLE file);

namespace tw::usb {

inline constexpr DWORD kWriteLimitMs = 10000;

struct SDeviceStatistics {
  uint64_t deviceReads = 0;  // reads of the node (each takes a block)
  uint64_t bytesRead = 0;
  uint64_t bytesWritten = 0;
  bool gone = false;
};

// Opens the device of the current root (UsbRoot) whose symbolic link is
// `link`; INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND (no such device, or
// one without a node), ERROR_SHARING_VIOLATION (in use) or the system's error.
HANDLE OpenUsbDevice(const std::string& link, DWORD access, DWORD flags);

// False for a handle that is not an open USB device.
bool GetDeviceStatistics(HANDLE device, SDeviceStatistics* statistics);

}  // namespace tw::usb
