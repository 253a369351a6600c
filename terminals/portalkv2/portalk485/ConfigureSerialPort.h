#pragma once
// "Configure Communications" (template 132): the port among those the
// serial-port library reports (COM1 to COM255), one of the nine rates, and
// the instrument's ID: found automatically, or a fixed one from 0 to 99.
// The controller fills it before it shows and reads it back after OK.
#include "platform/mfc/Afx.h"

namespace PT485 {

inline constexpr UINT IDD_CONFIGURE_SERIAL_PORT = 132;

class CConfigureSerialPort : public CDialog {
 public:
  enum {
    IDC_PORT = 1000,
    IDC_PORT_LABEL = 1001,
    IDC_BAUD_LABEL = 1002,
    IDC_BAUD = 1003,
    IDC_AUTOMATIC_ID = 1005,
    IDC_FIXED_ID = 1006,
    IDC_FIXED_ID_LABEL = 1008,
    IDC_FIXED_ID_EDIT = 1009,
    IDC_HELP_BUTTON = 1059,
  };
  static constexpr DWORD_PTR kHelpTopic = 100;
  static constexpr int kPortCount = 255;

  explicit CConfigureSerialPort(CWnd* parent = nullptr);
  // The dialog's template, registered once.
  static void RegisterTemplate();

  int m_nPort = 0;  // 0 for COM1
  int m_nBaudRate = 9600;
  int m_bUseFixedID = 0;
  int m_nFixedID = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnIdChoice();
  void OnHelpButton();
  DECLARE_MESSAGE_MAP()

 private:
  CComboBox* Combo(int id) { return static_cast<CComboBox*>(GetDlgItem(id)); }
  CButton* Button(int id) { return static_cast<CButton*>(GetDlgItem(id)); }

  // The ports the library reported present (free or in use by another program).
  bool m_present[kPortCount] = {};
  int m_bInitialized = 0;
};

}  // namespace PT485
