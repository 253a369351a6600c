#pragma once
// Private-profile (.ini) files with the Windows semantics the suite relies on.
//
// Reading: sections and keys are found without regard to the case of ASCII
// letters; the first of equal sections and the first of equal keys in it
// count; lines end in LF or CR LF; a value loses its surrounding blanks and
// then one pair of surrounding double or single quotes; "key=" is present and
// empty, which is not the same as missing. Lines starting with ';' are
// comments. A missing file reads as an empty one.
//
// Writing keeps every other byte of the file as it was (comments, order, line
// ends); the lines it writes end in CR LF. A new key goes after the last line
// of its section, a new section at the end of the file. The new file is made
// beside the old one and renamed over it, so a crash leaves one or the other,
// and writers of one file (threads or processes) take turns under a lock of
// the file, so that no change is lost. Line breaks in a written name or value
// become blanks: they would make lines of their own.
//
// A file name is a path like any other (a bare name is in the current folder).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/SystemError.h"

// The value of `key` in `section`, else `defaultValue` (NULL: empty; trailing
// blanks removed), copied into `buffer` cut to size-1 characters; returns the
// number of characters copied. With `section` NULL: the section names, with
// `key` NULL: the key names of the section, each ended by a NUL and the list
// by one more; a list cut short ends in two NULs and returns size-2.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                              DWORD size, LPCSTR file);
inline DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue,
                                      LPSTR buffer, DWORD size, LPCSTR file) {
  return GetPrivateProfileString(section, key, defaultValue, buffer, size, file);
}

// The leading integer of the value (a sign, decimal, or hexadecimal after
// "0x"), 0 when it has none; `defaultValue` when the key is missing or empty.
// Negative numbers come back as their unsigned form, so (int) of the result
// gives them back.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file);
inline UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file) {
  return GetPrivateProfileInt(section, key, defaultValue, file);
}

// Sets "key=value" (creating the file and the section when missing); a NULL
// value deletes the key, a NULL key the whole section. FALSE with a last
// error when the file cannot be written.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
inline BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  return WritePrivateProfileString(section, key, value, file);
}

// The "key=value" lines of a section (blanks around key and value removed,
// quotes kept) as a NUL-separated list like the name lists above.
DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file);
DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR file);

namespace tw::os {

// The value as GetPrivateProfileString reads it; nothing when the key is missing.
std::optional<std::string> ReadProfileString(const std::string& file, const std::string& section,
                                             const std::string& key);
std::vector<std::string> ProfileSectionNames(const std::string& file);
std::vector<std::string> ProfileKeyNames(const std::string& file, const std::string& section);

// Sets several keys of one section as WritePrivateProfileString sets one, in
// one turn of the lock and at most one new file: a record of a few keys that
// changes together costs one sync to disk, not one a key, while other
// processes wait for the same file. False with a last error.
bool WriteProfileStrings(const std::string& file, const std::string& section,
                         const std::vector<std::pair<std::string, std::string>>& values);

}  // namespace tw::os
