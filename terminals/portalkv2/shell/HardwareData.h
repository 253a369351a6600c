#pragma once
// What the connected instrument said of itself in its hardware data: its
// device type, version and serial number (attributes of HardwareData) and
// its firmware version (the FirmwareVersion element); seven texts of 128
// characters, three of which nothing fills.
#include <cstddef>

class CHardwareData {
 public:
  static constexpr std::size_t kTextSize = 128;

  CHardwareData() { Clear(); }
  virtual ~CHardwareData() = default;
  // Every text emptied.
  void Clear();

  char m_szDeviceType[kTextSize];
  char m_szVersion[kTextSize];
  char m_szSerialNumber[kTextSize];
  char m_szUnused4[kTextSize];
  char m_szUnused5[kTextSize];
  char m_szFirmwareVersion[kTextSize];
  char m_szUnused7[kTextSize];
};
