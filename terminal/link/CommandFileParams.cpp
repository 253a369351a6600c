/*
 * Keeps the fixed-size record that names a command file, and moves its folder and file name to and
 * from the settings file. Construction, copying and comparison work field by field over the same
 * list of members. Assignment relies on the comparison, so the two must cover the same fields.
 */
#include "terminal/link/CommandFileParams.h"

#include <cstring>

#include "terminal/link/Settings.h"

namespace TWTerminal {

namespace {

// Passed as the default, so a missing key can be told from one stored empty: an empty value counts
// as present and clears the field.
constexpr const char* kNotFound = "<NOT_FOUND>";

// The key's value, or nothing when the key is missing.
bool ReadKey(int key, char (&field)[260]) {
  char buffer[260] = {};
  GetStringFromIniFile(key, kNotFound, buffer, sizeof buffer);
  if (std::strcmp(buffer, kNotFound) == 0) return false;
  CopyToFixed(field, buffer);
  return true;
}

template <unsigned N>
bool SameText(const char (&a)[N], const char (&b)[N]) {
  // Stops at the first terminator, so bytes left behind it do not make two equal texts differ.
  return std::strncmp(a, b, N) == 0;
}

}  // namespace

void CopyToFixed(char* buffer, unsigned size, const char* text) {
  // With size 0, size - 1 would wrap to the largest unsigned value.
  if (size == 0) return;
  std::memset(buffer, 0, size);
  // For size 260 and a text of 300 characters, 259 are copied and the last byte stays zero. A null
  // text leaves the buffer empty.
  if (text != nullptr) std::memcpy(buffer, text, strnlen(text, size - 1));
}

SCommandFileParams::SCommandFileParams() { SetDefault(); }

// Goes straight to CopyFrom, because operator= would first compare fields that have no value yet.
SCommandFileParams::SCommandFileParams(const SCommandFileParams& other) { CopyFrom(other); }

SCommandFileParams& SCommandFileParams::operator=(const SCommandFileParams& other) {
  if (this != &other && *this != other) CopyFrom(other);
  return *this;
}

// A new field belongs here, in SetDefault and in operator==. Left out of the comparison, a
// difference in that field alone would make operator= skip the copy.
void SCommandFileParams::CopyFrom(const SCommandFileParams& other) {
  m_bUseTitle = other.m_bUseTitle;
  m_bLoadByFirmware = other.m_bLoadByFirmware;
  m_bLoadByCommandSetVersion = other.m_bLoadByCommandSetVersion;
  std::memcpy(m_szFullPath, other.m_szFullPath, sizeof m_szFullPath);
  std::memcpy(m_szFileName, other.m_szFileName, sizeof m_szFileName);
  std::memcpy(m_szFolder, other.m_szFolder, sizeof m_szFolder);
  std::memcpy(m_szAlias, other.m_szAlias, sizeof m_szAlias);
  std::memcpy(m_szFirmwareVersion, other.m_szFirmwareVersion, sizeof m_szFirmwareVersion);
  std::memcpy(m_szCommandSetVersion, other.m_szCommandSetVersion, sizeof m_szCommandSetVersion);
  m_chPrefix = other.m_chPrefix;
  m_nApplication = other.m_nApplication;
  m_nInstrumentID = other.m_nInstrumentID;
}

SCommandFileParams::~SCommandFileParams() = default;

void SCommandFileParams::SetDefault() {
  m_bUseTitle = 1;
  m_bLoadByFirmware = 0;
  m_bLoadByCommandSetVersion = 0;
  // Arrays are cleared one by one, since the object also holds its virtual table pointer.
  std::memset(m_szFullPath, 0, sizeof m_szFullPath);
  std::memset(m_szFileName, 0, sizeof m_szFileName);
  std::memset(m_szFolder, 0, sizeof m_szFolder);
  std::memset(m_szAlias, 0, sizeof m_szAlias);
  std::memset(m_szFirmwareVersion, 0, sizeof m_szFirmwareVersion);
  std::memset(m_szCommandSetVersion, 0, sizeof m_szCommandSetVersion);
  m_chPrefix = 0;
  m_nApplication = 0;
  m_nInstrumentID = 0;
}

void SCommandFileParams::ReadIniFile() {
  ReadKey(KEY_COMMAND_FILE_PATH, m_szFolder);
  ReadKey(KEY_COMMAND_FILE, m_szFileName);
}

// Emptying a field does not erase its stored value, so a later ReadIniFile brings the older text
// back.
void SCommandFileParams::WriteIniFile() const {
  if (m_szFolder[0] != '\0') WriteStringToIniFile(KEY_COMMAND_FILE_PATH, m_szFolder);
  if (m_szFileName[0] != '\0') WriteStringToIniFile(KEY_COMMAND_FILE, m_szFileName);
}

bool SCommandFileParams::operator==(const SCommandFileParams& other) const {
  return m_bUseTitle == other.m_bUseTitle && m_bLoadByFirmware == other.m_bLoadByFirmware &&
         m_bLoadByCommandSetVersion == other.m_bLoadByCommandSetVersion && m_chPrefix == other.m_chPrefix &&
         m_nApplication == other.m_nApplication && m_nInstrumentID == other.m_nInstrumentID &&
         SameText(m_szFullPath, other.m_szFullPath) && SameText(m_szFileName, other.m_szFileName) &&
         SameText(m_szFolder, other.m_szFolder) && SameText(m_szAlias, other.m_szAlias) &&
         SameText(m_szFirmwareVersion, other.m_szFirmwareVersion) &&
         SameText(m_szCommandSetVersion, other.m_szCommandSetVersion);
}

}  // namespace TWTerminal
