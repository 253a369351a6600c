#include "platform/os/KnownFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tw::os {
namespace {

std::optional<std::string> RawVariable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string HomeFolder() {
  if (auto home = RawVariable("HOME"); home && !home->empty()) return *home;
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found)
    return found->pw_dir;
  return "/";
}

// An XDG base folder: the variable when it holds an absolute path, else the
// default under the home folder. The folder is made (mode 0700) when missing,
// as the base-directory rules ask: the Windows folders it stands for always
// exist, and callers test for the folder before they make their own below it.
std::string XdgFolder(const char* variable, const char* underHome) {
  auto value = RawVariable(variable);
  std::string folder = value && !value->empty() && (*value)[0] == '/' ? *value
                                                                      : HomeFolder() + "/" + underHome;
  std::error_code ignored;  // a folder that cannot be made is reported by its users
  if (!std::filesystem::is_directory(folder, ignored)) {
    std::filesystem::create_directories(folder, ignored);
    ::chmod(folder.c_str(), 0700);
  }
  return folder;
}

// Copies a value as the Windows calls do: its length when it fits, else the
// size it needs.
DWORD CopyOut(const std::string& value, LPSTR buffer, DWORD size) {
  if (value.size() + 1 > size || !buffer) return static_cast<DWORD>(value.size() + 1);
  std::memcpy(buffer, value.c_str(), value.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(value.size());
}

}  // namespace

std::optional<std::string> EnvironmentVariable(const std::string& name) {
  if (auto value = RawVariable(name.c_str())) return value;
  // The known names are matched as Windows matches variable names: in any case.
  auto is = [&](const char* known) { return ::strcasecmp(name.c_str(), known) == 0; };
  if (is("LOCALAPPDATA") || is("APPDATA")) {
    if (auto value = RawVariable(is("APPDATA") ? "APPDATA" : "LOCALAPPDATA")) return value;
    return XdgFolder("XDG_DATA_HOME", ".local/share");
  }
  if (is("USERPROFILE")) return RawVariable("USERPROFILE").value_or(HomeFolder());
  if (is("TMP")) {
    if (auto value = RawVariable("TMP")) return value;
    auto dir = RawVariable("TMPDIR");
    return dir && !dir->empty() ? *dir : std::string("/tmp");
  }
  return std::nullopt;
}

std::string LocalAppDataFolder() { return *EnvironmentVariable("LOCALAPPDATA"); }

std::string UserProfileFolder() { return *EnvironmentVariable("USERPROFILE"); }

std::string TempFolder() {
  std::string folder = *EnvironmentVariable("TMP");
  if (folder.empty()) folder = "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string WindowsFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

DWORD OsMajorVersion() { return 10; }

}  // namespace tw::os

DWORD GetEnvironmentVariable(LPCSTR name, LPSTR buffer, DWORD size) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto value = tw::os::EnvironmentVariable(name);
  if (!value) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  return tw::os::CopyOut(*value, buffer, size);
}

DWORD GetTempPath(DWORD size, LPSTR buffer) {
  return tw::os::CopyOut(tw::os::TempFolder(), buffer, size);
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
  return tw::os::CopyOut(tw::os::WindowsFolder(), buffer, size);
}

BOOL GetVersionEx(OSVERSIONINFO* info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD size = info->dwOSVersionInfoSize;
  *info = OSVERSIONINFO{};
  info->dwOSVersionInfoSize = size;
  info->dwMajorVersion = tw::os::OsMajorVersion();
  info->dwMinorVersion = 0;
  info->dwBuildNumber = 19045;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  return TRUE;
}
