#pragma once
// Path tests and the per-user settings folder. Folder paths end with a
// separator; both '/' and '\' count as separators in what callers pass.
#include <string>

// 0 when the path cannot be queried, else the directory bit of its mode
// (0x4000), non-zero exactly when it names a directory.
int IsDirectory(const char* path);
// 0 when the path cannot be queried, else the regular-file bit of its mode
// (0x8000), non-zero exactly when it names a regular file.
int IsFile(const char* path);

namespace TWUtility {

// Tests the path with its trailing separators removed, and when that is no
// directory, the path with one separator appended (so a root still counts).
int IsDirectoryEx(std::string path);

// names[0] is an environment variable naming a folder, names[1..count-1] the
// folders to create in turn below it. On success `out` is the full folder
// path ending with a separator and the result is 1; else 0, after the user was
// told why.
int GetOrCreateFolder(std::string& out, const char* const* names, int count);

// Copies `name` from the folder older versions used (Local Settings/Apps/
// Tarnwell under the profile) to the settings folder when it is only in the
// old one. 1 when it copied the file; an existing settings file is never
// overwritten and the old file is left in place.
int CheckOldIniPath(const char* name);

// The settings folder (Tarnwell/IniFiles below the local application data),
// made when missing; 0 when it cannot be had.
int GetIniFilesFolder(std::string& out);

}  // namespace TWUtility
