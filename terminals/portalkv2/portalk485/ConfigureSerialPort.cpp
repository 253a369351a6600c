#include "terminals/portalkv2/portalk485/ConfigureSerialPort.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/serial/SuperCom.h"
#include "platform/utility/Help.h"
#include "terminal/link/Application.h"
#include "terminals/portalkv2/portalk485/Rs485Protocol.h"

namespace PT485 {

BEGIN_MESSAGE_MAP(CConfigureSerialPort, CDialog)
  ON_BN_CLICKED(IDC_AUTOMATIC_ID, &CConfigureSerialPort::OnIdChoice)
  ON_BN_CLICKED(IDC_FIXED_ID, &CConfigureSerialPort::OnIdChoice)
  ON_BN_CLICKED(IDC_HELP_BUTTON, &CConfigureSerialPort::OnHelpButton)
END_MESSAGE_MAP()

void CConfigureSerialPort::RegisterTemplate() {
  if (tw::mfc::HoldsDialogResource(IDD_CONFIGURE_SERIAL_PORT, "Configure Communications")) return;
  DLGTEMPLATE t;
  t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  t.caption = "Configure Communications";
  t.cx = 206;
  t.cy = 110;
  tw::mfc::AddDialogItem(t, "Static", IDC_PORT_LABEL, SS_RIGHT, "Port:", 7, 10, 26, 10);
  tw::mfc::AddDialogItem(t, "ComboBox", IDC_PORT, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 36, 8, 64, 120);
  tw::mfc::AddDialogItem(t, "Static", IDC_BAUD_LABEL, SS_RIGHT, "Baud:", 7, 30, 26, 10);
  tw::mfc::AddDialogItem(t, "ComboBox", IDC_BAUD, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 36, 28, 64, 120);
  tw::mfc::AddDialogItem(t, "Button", IDC_AUTOMATIC_ID, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                         "Automatically get instrument ID", 7, 50, 130, 10);
  tw::mfc::AddDialogItem(t, "Button", IDC_FIXED_ID, BS_AUTORADIOBUTTON, "Use fixed ID", 7, 64, 130, 10);
  tw::mfc::AddDialogItem(t, "Static", IDC_FIXED_ID_LABEL, SS_LEFT, "Enter fixed ID (0 - 99)", 19, 80, 84, 10);
  tw::mfc::AddDialogItem(t, "Edit", IDC_FIXED_ID_EDIT, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 106, 78, 30, 14);
  tw::mfc::AddDialogItem(t, "Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 142, 8, 57, 14);
  tw::mfc::AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 142, 28, 57, 14);
  tw::mfc::AddDialogItem(t, "Button", IDC_HELP_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, "Help", 142, 88, 57, 14);
  tw::mfc::AddDialogResource(IDD_CONFIGURE_SERIAL_PORT, t);
}

CConfigureSerialPort::CConfigureSerialPort(CWnd* parent) : CDialog(IDD_CONFIGURE_SERIAL_PORT, parent) {
  RegisterTemplate();
}

BOOL CConfigureSerialPort::OnInitDialog() {
  CDialog::OnInitDialog();
  CComboBox* ports = Combo(IDC_PORT);
  for (int port = 0; port < kPortCount; ++port) {
    const int state = ComPortPresent(port);
    if (state != COM_PORT_FREE && state != COM_PORT_IN_USE) continue;
    char name[16];
    std::snprintf(name, sizeof name, "COM%d", port + 1);
    const int index = ports->AddString(name);
    ports->SetItemData(index, static_cast<DWORD_PTR>(port));
    if (port == m_nPort) ports->SetCurSel(index);
  }
  CComboBox* bauds = Combo(IDC_BAUD);
  int selection = 0;
  for (int baud : rs485::kBaudRates) {
    const int index = bauds->AddString(std::to_string(baud).c_str());
    bauds->SetItemData(index, static_cast<DWORD_PTR>(baud));
    if (baud == m_nBaudRate) selection = index;
  }
  bauds->SetCurSel(selection);
  CheckRadioButton(IDC_AUTOMATIC_ID, IDC_FIXED_ID, m_bUseFixedID ? IDC_FIXED_ID : IDC_AUTOMATIC_ID);
  SetDlgItemInt(IDC_FIXED_ID_EDIT, static_cast<UINT>(m_nFixedID), FALSE);
  OnIdChoice();
  m_bInitialized = 1;
  return TRUE;
}

void CConfigureSerialPort::OnIdChoice() {
  GetDlgItem(IDC_FIXED_ID_EDIT)->EnableWindow(Button(IDC_FIXED_ID)->GetCheck() == BST_CHECKED);
}

void CConfigureSerialPort::OnOK() {
  if (!m_bInitialized) return;
  if (const int port = Combo(IDC_PORT)->GetCurSel(); port >= 0)
    m_nPort = static_cast<int>(Combo(IDC_PORT)->GetItemData(port));
  if (const int baud = Combo(IDC_BAUD)->GetCurSel(); baud >= 0)
    m_nBaudRate = static_cast<int>(Combo(IDC_BAUD)->GetItemData(baud));
  const int fixed = Button(IDC_FIXED_ID)->GetCheck() == BST_CHECKED;
  if (fixed) {
    // An unsigned number of at most 99; anything else keeps the dialog open.
    CString text;
    GetDlgItemText(IDC_FIXED_ID_EDIT, text);
    const std::string digits = text.str();
    char* end = nullptr;
    const unsigned long id = std::strtoul(digits.c_str(), &end, 10);
    if (digits.empty() || *end != '\0' || digits.find_first_not_of("0123456789") != std::string::npos ||
        !rs485::IsValidId(static_cast<long>(std::min(id, 100UL)))) {
      TWTerminal::PortalkMessageBox("Please enter a number from 0 to 99", MB_OK);
      return;
    }
    m_nFixedID = static_cast<int>(id);
  }
  m_bUseFixedID = fixed;
  CDialog::OnOK();
}

void CConfigureSerialPort::OnHelpButton() { TWUtility::CHelp::LaunchHtmlHelp(kHelpTopic, TWUtility::CHelp::kContext); }

}  // namespace PT485
