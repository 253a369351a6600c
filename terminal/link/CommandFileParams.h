#pragma once
// The choice of a command-set file that passes between a program, the load
// dialog and the command view: which file, which set in it, the prefix sent
// before commands and who asks.
#include <cstdint>

namespace TWTerminal {

struct SCommandFileParams {
  SCommandFileParams();
  SCommandFileParams(const SCommandFileParams& other);
  SCommandFileParams& operator=(const SCommandFileParams& other);
  virtual ~SCommandFileParams();

  void SetDefault();
  // The folder (key 62) and file name (key 61) of the settings file; a key
  // that is missing leaves its field as it was.
  void ReadIniFile();
  // Writes the folder and the file name, each only when it is not empty.
  void WriteIniFile() const;

  bool operator==(const SCommandFileParams& other) const;
  bool operator!=(const SCommandFileParams& other) const { return !(*this == other); }

  // The Title of the loaded set names the top item of the tree.
  int32_t m_bUseTitle;
  // Load the set of m_szFirmwareVersion / m_szCommandSetVersion directly.
  int32_t m_bLoadByFirmware;
  int32_t m_bLoadByCommandSetVersion;
  char m_szFullPath[260];
  char m_szFileName[260];
  // Ends in a path separator.
  char m_szFolder[260];
  // The name of the command target, made from the file name.
  char m_szAlias[260];
  char m_szFirmwareVersion[128];
  char m_szCommandSetVersion[128];
  // 0 (none), '!' or '#'.
  char m_chPrefix;
  // The application-table row of the caller.
  int32_t m_nApplication;
  // Carried for the caller; the command-set code does not read it.
  int32_t m_nInstrumentID;

 private:
  void CopyFrom(const SCommandFileParams& other);
};

// Copies at most size - 1 characters of `text` into `buffer`, the rest of
// the array zero.
void CopyToFixed(char* buffer, unsigned size, const char* text);
template <unsigned N>
void CopyToFixed(char (&buffer)[N], const char* text) {
  CopyToFixed(buffer, N, text);
}

}  // namespace TWTerminal
