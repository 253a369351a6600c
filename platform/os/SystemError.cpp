/*
 * Two constant tables, searched from the top, turn a failed call into a Windows error code and a
 * code into English text. An errno goes through the second table, or is tagged with kErrnoCodeBase
 * when it has no entry, and may then be stored as the last error. The text lookup accepts both
 * kinds of code, so a tagged errno can still be described later. FormatMessage builds on that
 * lookup and adds the line end, the size check and the last error on failure.
 */
#include "platform/os/SystemError.h"

#include <cstring>


namespace {

struct CodeText {
  DWORD code;
  const char* text;
};

// The English texts of the system message table for the codes the suite meets.
constexpr CodeText kTexts[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, "Incorrect function."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
    {ERROR_INVALID_DATA, "The data is invalid."},
    {ERROR_NOT_SAME_DEVICE, "The system cannot move the file to a different disk drive."},
    {ERROR_NO_MORE_FILES, "There are no more files."},
    {ERROR_WRITE_PROTECT, "The media is write protected."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION,
     "The process cannot access the file because it is being used by another process."},
    {ERROR_LOCK_VIOLATION,
     "The process cannot access the file because another process has locked a portion of the "
     "file."},
    {ERROR_HANDLE_EOF, "Reached the end of the file."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_BROKEN_PIPE, "The pipe has been ended."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
    {ERROR_BAD_PATHNAME, "The specified path is invalid."},
    {ERROR_MOD_NOT_FOUND, "The specified module could not be found."},
    {ERROR_PROC_NOT_FOUND, "The specified procedure could not be found."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_ENVVAR_NOT_FOUND, "The system could not find the environment option that was entered."},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
    {ERROR_NO_DATA, "The pipe is being closed."},
    {WAIT_TIMEOUT, "The wait operation timed out."},
    {ERROR_TOO_MANY_POSTS, "Too many posts were made to a semaphore."},
    {ERROR_OPERATION_ABORTED,
     "The I/O operation has been aborted because of either a thread exit or an application "
     "request."},
    {ERROR_IO_INCOMPLETE, "Overlapped I/O event is not in a signaled state."},
    {ERROR_IO_PENDING, "Overlapped I/O operation is in progress."},
    {ERROR_DEVICE_NOT_CONNECTED, "The device is not connected."},
    {ERROR_NOT_FOUND, "Element not found."},
    {ERROR_NO_MORE_ITEMS, "No more data is available."},
    {ERROR_MORE_DATA, "More data is available."},
    {ERROR_INVALID_USER_BUFFER, "The supplied user buffer is not valid for the requested operation."},
    {ERROR_TIMEOUT, "This operation returned because the timeout period expired."},
};

// One errno value and the Windows code reported for it.
struct ErrnoCode {
  int error;
  DWORD code;
};

// Several errno values share a code, so the translation cannot be reversed: EACCES, EPERM and
// EISDIR all become ERROR_ACCESS_DENIED. EEXIST gives ERROR_ALREADY_EXISTS, so a test for
// ERROR_FILE_EXISTS does not match it. A code added here needs an entry in kTexts too, or it has
// no text.
constexpr ErrnoCode kErrnoCodes[] = {
    {0, ERROR_SUCCESS},
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_WRITE_PROTECT},
    {EBADF, ERROR_INVALID_HANDLE},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EEXIST, ERROR_ALREADY_EXISTS},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {EPIPE, ERROR_BROKEN_PIPE},
    {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {EXDEV, ERROR_NOT_SAME_DEVICE},
    {EAGAIN, ERROR_LOCK_VIOLATION},
    {EDEADLK, ERROR_LOCK_VIOLATION},
    {ETIMEDOUT, ERROR_TIMEOUT},
    {ENOTSUP, ERROR_NOT_SUPPORTED},
    {EIO, ERROR_GEN_FAILURE},
    {ENODEV, ERROR_DEVICE_NOT_CONNECTED},
    {ENXIO, ERROR_DEVICE_NOT_CONNECTED},
};

// Null means the code is not listed; 0 is listed and has a text of its own. The result points to a
// string literal and stays valid.
const char* TextOf(DWORD code) {
  for (const auto& entry : kTexts)
    if (entry.code == code) return entry.text;
  return nullptr;
}

}  // namespace

DWORD FormatMessage(DWORD flags, LPCVOID, DWORD code, DWORD, LPSTR buffer, DWORD size, void*) {
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string text = tw::os::SystemErrorText(code);
  // An empty text stands for an unknown code, so no entry in kTexts may have an empty text.
  if (text.empty()) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  // Without a width limit the system's texts end in CR LF.
  if (!(flags & FORMAT_MESSAGE_MAX_WIDTH_MASK)) text += "\r\n";
  // The extra 1 is the terminating NUL. "Access is denied." has 17 characters, 19 with CR LF, so
  // size must be at least 20. Nothing is written to the buffer when the text does not fit.
  if (text.size() + 1 > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Copies the NUL as well, but the length returned leaves it out: 19 in the example above.
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

namespace tw::os {

DWORD ErrorFromErrno(int error) {
  for (const auto& entry : kErrnoCodes)
    if (entry.error == error) return entry.code;
  // On Linux EINTR is 4 and not in the table, so it becomes 0x20000004.
  return kErrnoCodeBase | static_cast<DWORD>(error);
}

DWORD SetLastErrorFromErrno(int error) {
  DWORD code = ErrorFromErrno(error);
  SetLastError(code);
  return code;
}

std::string SystemErrorText(DWORD code) {
  if (const char* text = TextOf(code)) return text;
  // The bare base carries no errno and counts as unknown. 0x20000004 loses the mark again and
  // strerror_r is asked about 4.
  if ((code & kErrnoCodeBase) && code != kErrnoCodeBase) {
    // The text is copied into the returned string before this local buffer goes away.
    char buffer[256];
    // The GNU strerror_r returns the text, which need not be in the buffer.
    return strerror_r(static_cast<int>(code & ~kErrnoCodeBase), buffer, sizeof buffer);
  }
  return {};
}

}  // namespace tw::os
