#pragma once
// PortalkUSB's command line: "DeviceType=" with TWL97, TWL83plus or
// TWL83plusIM in exactly that case (any other value is ignored: a TWL 83plus
// manager), "InternalTWL" (Execute and Options shown) and "ECTest" (E. C.
// Test shown), after "/" or "-" with their names in any case; every other
// switch is the terminals' shared one.
#include "terminal/link/TerminalCommandLineInfo.h"

namespace usbDevices {

class CCommandLineInfoUSB : public TWTerminal::CTerminalCommandLineInfo {
 public:
  void ParseParam(const char* param, BOOL flag, BOOL last) override;
  BOOL IsSwitch(const char* word) const override;

  CString m_strDeviceType = "TWL83plus";
  BOOL m_bTWL97 = FALSE;
  BOOL m_bTWL83plus = FALSE;
  BOOL m_bTWL83plusIM = FALSE;
  BOOL m_bInternal = FALSE;
  BOOL m_bECTest = FALSE;
};

}  // namespace usbDevices
