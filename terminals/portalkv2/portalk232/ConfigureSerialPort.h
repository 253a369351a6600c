#pragma once
// "Serial Port Configuration" (template 132): the port among those found
// present and the baud rate of the program's table. The controller sets the
// port and rate before showing it and reads them back after OK.
#include <vector>

#include "platform/mfc/Afx.h"
#include "terminals/portalkv2/portalk232/SerialPorts.h"

namespace PT95 {

inline constexpr UINT IDD_CONFIGURE_SERIAL_PORT = 132;

class CConfigureSerialPort : public CDialog {
 public:
  enum {
    IDC_PORT = 1000,
    IDC_BAUD = 1003,
    IDC_DISCOVER_SERIAL_PORTS = 1004,
    IDC_HELP_BUTTON = 1059,
    IDC_PORT_LABEL = 1001,
    IDC_BAUD_LABEL = 1002,
  };
  static constexpr DWORD_PTR kHelpTopic = 100;

  explicit CConfigureSerialPort(CWnd* parent = nullptr);
  // The dialog's template, registered once (again when a sibling
  // terminal's dialog with the ID choice held the number).
  static void RegisterTemplate();
  // The template's controls, for a sibling terminal's dialog that adds its own.
  static DLGTEMPLATE BuildTemplate();

  int m_nBaudRate = 9600;
  int m_nPort = 0;  // 0 for COM1

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnDiscoverSerialPorts();
  void OnHelpButton();
  DECLARE_MESSAGE_MAP()

 private:
  // The rates offered, in the order listed.
  virtual std::vector<SBaudRate> BaudRates() const;
  CComboBox* Combo(int id) { return static_cast<CComboBox*>(GetDlgItem(id)); }

 private:
  void FillPortList();

  int m_bInitialized = 0;
};

}  // namespace PT95
