#pragma once
// PortalkIM's second pass over its command line: the values of
// "/DeviceType=", "/Version=" and "/FirmwareVersion=" (the names in any
// case), kept and traced; nothing else reads them.
#include "platform/mfc/Afx.h"

namespace pt66im {

class CCommandLineInfo95 : public CCommandLineInfo {
 public:
  void ParseParam(const char* param, BOOL flag, BOOL last) override;
  BOOL IsSwitch(const char* word) const override;

  CString m_strDeviceType;
  CString m_strVersion;
  CString m_strFirmwareVersion;
};

}  // namespace pt66im
