/*
 * Tests paths with stat, builds a chain of folders below one named by an environment variable, and
 * carries a settings file over from its old place. CheckOldIniPath gets its target from
 * GetIniFilesFolder, which passes fixed names to GetOrCreateFolder, and that checks each level
 * with IsDirectoryEx. No state is kept between calls, so the environment and the disk are looked
 * at anew each time. Results are zero or non-zero, and a folder or copy that fails is reported in
 * a message box where it happens.
 */
#include "processing/launchers/folders/Folders.h"

#include <errno.h>
#include <sys/stat.h>

#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/MessageBox.h"
#include "platform/os/NumberFormat.h"

namespace {

constexpr int kDirectoryBit = 0x4000;
constexpr int kRegularFileBit = 0x8000;

bool EndsWithSeparator(const std::string& s) {
  return !s.empty() && (s.back() == '/' || s.back() == '\\');
}

// The error boxes of these helpers carry the program's name as caption, as
// every box a program shows without a caption of its own.
void ShowError(const std::string& text, const char* caption = nullptr) {
  if (!caption) caption = program_invocation_short_name;
  MessageBox(nullptr, text.c_str(), caption, MB_OK | MB_ICONERROR);
}

// Reads an environment variable; empty when it is missing or cannot be read.
std::string ReadVariable(const std::string& name) {
  return tw::os::EnvironmentVariable(name).value_or("");
}

}  // namespace

int IsDirectory(const char* path) {
  struct stat st {};
  if (!path || stat(path, &st) != 0) return 0;
  return S_ISDIR(st.st_mode) ? kDirectoryBit : 0;
}

int IsFile(const char* path) {
  struct stat st {};
  if (!path || stat(path, &st) != 0) return 0;
  return S_ISREG(st.st_mode) ? kRegularFileBit : 0;
}

namespace TWUtility {

int IsDirectoryEx(std::string path) {
  while (EndsWithSeparator(path)) path.pop_back();
  if (IsDirectory(path.c_str())) return 1;
  path += '/';
  // Reached by "/", which the loop strips to an empty path that stat refuses. Success here is
  // 0x4000 and not 1, so callers must test for non-zero.
  return IsDirectory(path.c_str());
}

int GetOrCreateFolder(std::string& out, const char* const* names, int count) {
  out.clear();
  if (!names || count < 1 || !names[0]) return 0;
  std::string variable = names[0];
  // Windows before version 6 does not define LOCALAPPDATA. The name is replaced before the lookup,
  // so the message below also names the variable really used.
  if (variable == "LOCALAPPDATA" && tw::os::OsMajorVersion() < 6) variable = "APPDATA";
  out = ReadVariable(variable);
  // The test for empty must come first: IsDirectoryEx would turn an empty path into "/" and accept
  // it.
  if (out.empty() || !IsDirectoryEx(out)) {
    ShowError(tw::os::CrtFormat(
        "Please ask your system administrator to set the environment variable '%s'.",
        variable.c_str()));
    return 0;
  }
  if (!EndsWithSeparator(out)) out += '/';
  for (int i = 1; i < count; ++i) {
    out += names[i];
    // Creation is tried only where no folder stands yet, so a second call with the same names
    // changes nothing.
    if (!IsDirectoryEx(out) && !CreateDirectory(out.c_str(), nullptr)) {
      // Another program may have made it meanwhile; that is as good as ours.
      DWORD error = GetLastError();
      if (error != ERROR_ALREADY_EXISTS) {
        ShowError(tw::os::CrtFormat("Failed to create the folder '%s' - error #%d.", out.c_str(),
                                    static_cast<int>(error)));
        return 0;
      }
    }
    out += '/';
  }
  return 1;
}

int GetIniFilesFolder(std::string& out) {
  static const char* const kNames[] = {"LOCALAPPDATA", "Tarnwell", "IniFiles"};
  return GetOrCreateFolder(out, kNames, 3);
}

int CheckOldIniPath(const char* name) {
  if (!name) return 0;
  std::string profile = ReadVariable("USERPROFILE");
  if (profile.empty() || !IsDirectoryEx(profile)) return 0;
  if (!EndsWithSeparator(profile)) profile += '/';
  const std::string oldPath = profile + "Local Settings/Apps/Tarnwell/" + name;
  // Checked before the settings folder is asked for, so that without an old file no folder is
  // created and no box appears.
  if (!IsFile(oldPath.c_str())) return 0;
  std::string folder;
  // GetOrCreateFolder has already told the user the reason, so this return stays silent.
  if (!GetIniFilesFolder(folder)) return 0;
  const std::string newPath = folder + name;
  if (IsFile(newPath.c_str())) return 0;
  // TRUE makes the copy fail if the target exists, which protects a settings file that appears
  // after the test above.
  if (CopyFile(oldPath.c_str(), newPath.c_str(), TRUE)) return 1;
  ShowError(tw::os::CrtFormat("Failed to copy '%s' to '%s', error #%d.\n", oldPath.c_str(),
                              newPath.c_str(), static_cast<int>(GetLastError())),
            "Failed to Copy .ini file");
  return 0;
}

}  // namespace TWUtility
