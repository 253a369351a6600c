#pragma once
// PortalkUSB_Terminal's command line, as PortalkUSB writes it: the device's
// symbolic link and, when PortalkUSB knows the device, its type, serial
// number and firmware version. Each switch counts only after "/" or "-",
// its name in any letter case; the text after "=" is taken as it stands.
// Every other word is ignored (the terminals' shared switches too: the
// settings file is always PortalkV2.ini).
#include "terminal/link/TerminalCommandLineInfo.h"

namespace portalkUSB {

class CCommandLineInfoUSB : public TWTerminal::CTerminalCommandLineInfo {
 public:
  // What the program keeps of each text (they come from another program).
  static constexpr int kMaxLink = 519;
  static constexpr int kMaxText = 259;

  void ParseParam(const char* param, BOOL flag, BOOL last) override;
  BOOL IsSwitch(const char* word) const override;

  BOOL m_bSymbolicLink = FALSE;
  BOOL m_bDeviceType = FALSE;
  BOOL m_bSerialNumber = FALSE;
  BOOL m_bFirmwareVersion = FALSE;
  CString m_strSymbolicLink;
  CString m_strSerialNumber;
  CString m_strDeviceType;
  CString m_strFirmwareVersion;
};

}  // namespace portalkUSB
