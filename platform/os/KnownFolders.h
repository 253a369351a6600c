#pragma once
// The environment and the known folders. The Windows names the suite reads
// (LOCALAPPDATA, APPDATA, USERPROFILE, TMP) come from the environment when
// set, so a test points them at a folder of its own; otherwise they stand for
// the XDG folders of this system:
//   LOCALAPPDATA, APPDATA  $XDG_DATA_HOME, else ~/.local/share
//   USERPROFILE            $HOME (else the account's home folder)
//   TMP                    $TMPDIR, else /tmp
//   the Windows folder     $XDG_CONFIG_HOME, else ~/.config
#include <optional>
#include <string>

#include "platform/os/SystemError.h"

// The value of a variable: its length when it fits into size-1 characters,
// else the size it needs (with the NUL) and nothing copied. A missing
// variable gives 0 with ERROR_ENVVAR_NOT_FOUND; an empty one 0 with
// ERROR_SUCCESS. The known-folder names above fall back as listed.
DWORD GetEnvironmentVariable(LPCSTR name, LPSTR buffer, DWORD size);
inline DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
  return GetEnvironmentVariable(name, buffer, size);
}

// The temporary folder with a trailing separator; results as GetEnvironmentVariable's.
DWORD GetTempPath(DWORD size, LPSTR buffer);
inline DWORD GetTempPathA(DWORD size, LPSTR buffer) { return GetTempPath(size, buffer); }

// The Windows folder (where a settings file named without a folder lives),
// without a trailing separator; results as GetEnvironmentVariable's.
UINT GetWindowsDirectory(LPSTR buffer, UINT size);
inline UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) { return GetWindowsDirectory(buffer, size); }

struct OSVERSIONINFO {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  char szCSDVersion[128];
};
using OSVERSIONINFOA = OSVERSIONINFO;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

// A current system: version 10.0, so every "version 6 or later" branch is taken.
BOOL GetVersionEx(OSVERSIONINFO* info);
inline BOOL GetVersionExA(OSVERSIONINFO* info) { return GetVersionEx(info); }

namespace tw::os {

// A variable's value with the fallbacks above; nothing when it is missing.
std::optional<std::string> EnvironmentVariable(const std::string& name);

std::string LocalAppDataFolder();
std::string UserProfileFolder();
// With a trailing separator, as GetTempPath gives it.
std::string TempFolder();
std::string WindowsFolder();

DWORD OsMajorVersion();

}  // namespace tw::os
