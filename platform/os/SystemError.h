#pragma once
// System error codes and their texts, in one place: the Windows codes that the
// suite's code tests for and logs, the translation of POSIX errno values into
// them (what GetLastError gives after a failed call of platform/os), and the
// texts FormatMessage gives for them.
#include <cerrno>
#include <string>

#include "platform/os/Handles.h"  // GetLastError, SetLastError

// Codes beyond the ones in Win.h that the calls of platform/os report.
inline constexpr DWORD ERROR_INVALID_FUNCTION = 1;
inline constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr DWORD ERROR_INVALID_DATA = 13;
inline constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
inline constexpr DWORD ERROR_NO_MORE_FILES = 18;
inline constexpr DWORD ERROR_WRITE_PROTECT = 19;
inline constexpr DWORD ERROR_GEN_FAILURE = 31;
inline constexpr DWORD ERROR_HANDLE_EOF = 38;
inline constexpr DWORD ERROR_NOT_SUPPORTED = 50;
inline constexpr DWORD ERROR_DISK_FULL = 112;
inline constexpr DWORD ERROR_INVALID_NAME = 123;
inline constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
inline constexpr DWORD ERROR_BAD_PATHNAME = 161;
inline constexpr DWORD ERROR_ENVVAR_NOT_FOUND = 203;
inline constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr DWORD ERROR_MORE_DATA = 234;
inline constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
inline constexpr DWORD ERROR_MR_MID_NOT_FOUND = 317;
inline constexpr DWORD ERROR_OPERATION_ABORTED = 995;
inline constexpr DWORD ERROR_IO_INCOMPLETE = 996;
inline constexpr DWORD ERROR_IO_PENDING = 997;
inline constexpr DWORD ERROR_DEVICE_NOT_CONNECTED = 1167;
inline constexpr DWORD ERROR_NOT_FOUND = 1168;
inline constexpr DWORD ERROR_TIMEOUT = 1460;
inline constexpr DWORD ERROR_INVALID_USER_BUFFER = 1784;

// FormatMessage flags; only the system message table is served.
inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
inline constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
inline constexpr DWORD FORMAT_MESSAGE_MAX_WIDTH_MASK = 0x000000FF;

// With FORMAT_MESSAGE_FROM_SYSTEM: copies the text for `code` into `buffer`
// as the system gives it, ending in CR LF, and returns its length. A text
// longer than size-1 characters, or an unknown code, gives 0 with the last
// error ERROR_INSUFFICIENT_BUFFER or ERROR_MR_MID_NOT_FOUND. `source`,
// `languageId` and `arguments` are accepted for the Windows signature.
DWORD FormatMessage(DWORD flags, LPCVOID source, DWORD code, DWORD languageId, LPSTR buffer,
                    DWORD size, void* arguments);
inline DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD code, DWORD languageId,
                            LPSTR buffer, DWORD size, void* arguments) {
  return FormatMessage(flags, source, code, languageId, buffer, size, arguments);
}

namespace tw::os {

// Bit 29 marks codes of our own: an errno that has no Windows code travels as
// kErrnoCodeBase | errno, and its text is the C library's.
inline constexpr DWORD kErrnoCodeBase = 0x20000000u;

// The Windows code for an errno value (0 gives ERROR_SUCCESS).
DWORD ErrorFromErrno(int error);

// SetLastError(ErrorFromErrno(error)); returns the code set.
DWORD SetLastErrorFromErrno(int error = errno);

// The system text for a code without its line end; empty for an unknown code.
std::string SystemErrorText(DWORD code);

}  // namespace tw::os
