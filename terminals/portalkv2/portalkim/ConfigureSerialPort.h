#pragma once
// PortalkIM's "Serial Port Configuration" (template 132): Portalk232's port
// and rate with the six rates an inductive modem takes, and the instrument's
// ID: found at each connect (radio button 1005) or fixed (1006, the field
// enabled only then), 0 to 99.
#include "terminals/portalkv2/portalk232/ConfigureSerialPort.h"

namespace pt66im {

class CConfigureSerialPort : public PT95::CConfigureSerialPort {
 public:
  enum { IDC_AUTOMATIC_ID = 1005, IDC_FIXED_ID_CHOICE = 1006, IDC_FIXED_ID = 1007 };

  explicit CConfigureSerialPort(CWnd* parent = nullptr);
  static void RegisterTemplate();

  int m_bUseFixedID = 0;
  int m_nFixedID = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  std::vector<PT95::SBaudRate> BaudRates() const override;
  void OnIdChoice();
  DECLARE_MESSAGE_MAP()
};

}  // namespace pt66im
