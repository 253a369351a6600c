#pragma once
// One command-set record of PortalkIM: what the local modem, the remote
// modem or the instrument said of itself (device type, version, firmware and
// command-set versions), the command-set file that names, the title of its
// set in the command tree, the prefix its commands carry and whether the
// file exists.
#include <cstddef>
#include <string>

namespace pt66im {

class CHardwareData {
 public:
  static constexpr std::size_t kTextSize = 128;
  static constexpr std::size_t kPathSize = 261;

  CHardwareData() { Reset(); }
  virtual ~CHardwareData() = default;

  // Every text emptied, the prefix and the flag cleared.
  void Reset();
  // FileName from DeviceType and Version, CommandFilePath in `folder` (the
  // file's own spelling when one exists under any case); returns the
  // file-exists flag it sets.
  int MakeFileName(const std::string& folder);
  // A fixed command set: the file in `folder`, the title and the prefix.
  void SetFixedCommandSet(const std::string& folder, const char* fileName, const char* firmwareVersion,
                          const char* alias, char prefix);
  // The title of its set by its prefix.
  void SetTitleByPrefix();
  // The record on the debug output.
  void DebugDump() const;

  char m_szDeviceType[kTextSize];
  char m_szVersion[kTextSize];
  char m_szFirmwareVersion[kTextSize];
  char m_szFileName[kPathSize];
  char m_szCommandFilePath[kPathSize];
  char m_szCommandSetVersion[kTextSize];
  char m_szAlias[kTextSize];
  char m_chPrefix;  // 0 none, '!' the remote modem, '#' the instrument
  int m_bFileExists;
};

}  // namespace pt66im
