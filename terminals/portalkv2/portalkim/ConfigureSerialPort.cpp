/*
 * Adds the choice between a detected and a fixed instrument ID to the serial port dialog, and
 * offers the rates 1200 to 38400. The constructor registers the enlarged template, OnInitDialog
 * shows the members' values, and OnOK checks the entry and writes it back before the base class
 * closes the dialog. OnIdChoice keeps the number field enabled only while the fixed ID is chosen.
 */
#include "terminals/portalkv2/portalkim/ConfigureSerialPort.h"

#include <string>

#include "terminal/link/Application.h"

namespace pt66im {

namespace {

constexpr PT95::SBaudRate kModemRates[] = {{"1200", 1200}, {"2400", 2400},   {"4800", 4800},
                                           {"9600", 9600}, {"19200", 19200}, {"38400", 38400}};

}  // namespace

BEGIN_MESSAGE_MAP(CConfigureSerialPort, PT95::CConfigureSerialPort)
  ON_BN_CLICKED(IDC_AUTOMATIC_ID, &CConfigureSerialPort::OnIdChoice)
  ON_BN_CLICKED(IDC_FIXED_ID_CHOICE, &CConfigureSerialPort::OnIdChoice)
END_MESSAGE_MAP()

void CConfigureSerialPort::RegisterTemplate() {
  // Portalk232's and Portalk485's dialogs may hold the number in a process that shows them all; this one is
  // Portalk232's with the ID choice.
  if (tw::mfc::HoldsDialogResource(PT95::IDD_CONFIGURE_SERIAL_PORT, "Serial Port Configuration")) {
    // The fixed ID button marks a template as this dialog's own; if it is there, nothing is
    // registered again.
    for (const DLGITEMTEMPLATE& item : tw::mfc::FindDialogResource(PT95::IDD_CONFIGURE_SERIAL_PORT)->items)
      if (item.id == IDC_FIXED_ID_CHOICE) return;
  }
  DLGTEMPLATE t = PT95::CConfigureSerialPort::BuildTemplate();
  // The lowest added control, the edit field, ends at 94 + 14 = 108, so the height leaves a margin
  // of 8 below it.
  t.cy = 116;
  tw::mfc::AddDialogItem(t, "Button", IDC_AUTOMATIC_ID, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                         "Detect the ID at each connect", 7, 80, 150, 10);
  tw::mfc::AddDialogItem(t, "Button", IDC_FIXED_ID_CHOICE, BS_AUTORADIOBUTTON, "Fixed ID:", 7, 96, 50, 10);
  // WS_GROUP here ends the group of the two radio buttons before it.
  tw::mfc::AddDialogItem(t, "Edit", IDC_FIXED_ID, ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP, "", 60, 94, 30, 14);
  tw::mfc::AddDialogResource(PT95::IDD_CONFIGURE_SERIAL_PORT, t);
}

CConfigureSerialPort::CConfigureSerialPort(CWnd* parent) : PT95::CConfigureSerialPort(parent) { RegisterTemplate(); }

std::vector<PT95::SBaudRate> CConfigureSerialPort::BaudRates() const {
  return std::vector<PT95::SBaudRate>(std::begin(kModemRates), std::end(kModemRates));
}

BOOL CConfigureSerialPort::OnInitDialog() {
  PT95::CConfigureSerialPort::OnInitDialog();
  CheckRadioButton(IDC_AUTOMATIC_ID, IDC_FIXED_ID_CHOICE, m_bUseFixedID ? IDC_FIXED_ID_CHOICE : IDC_AUTOMATIC_ID);
  SetDlgItemInt(IDC_FIXED_ID, static_cast<UINT>(m_nFixedID), FALSE);
  // Setting the buttons from code sends no BN_CLICKED, so the field's state is brought in line by
  // this call.
  OnIdChoice();
  return TRUE;
}

void CConfigureSerialPort::OnIdChoice() {
  const bool fixed = GetCheckedRadioButton(IDC_AUTOMATIC_ID, IDC_FIXED_ID_CHOICE) == IDC_FIXED_ID_CHOICE;
  if (CWnd* field = GetDlgItem(IDC_FIXED_ID)) field->EnableWindow(fixed);
}

void CConfigureSerialPort::OnOK() {
  const bool fixed = GetCheckedRadioButton(IDC_AUTOMATIC_ID, IDC_FIXED_ID_CHOICE) == IDC_FIXED_ID_CHOICE;
  if (fixed) {
    // The ID goes on the wire as two digits: 0 to 99 only.
    BOOL translated = FALSE;
    const UINT id = GetDlgItemInt(IDC_FIXED_ID, &translated, FALSE);
    // An empty field is not translated and is refused too. The dialog stays open with both members
    // unchanged.
    if (!translated || id > 99) {
      TWTerminal::PortalkMessageBox("The fixed ID must be a number from 0 to 99.", MB_ICONEXCLAMATION);
      return;
    }
    m_nFixedID = static_cast<int>(id);
  }
  // With automatic detection the old fixed number is kept and shows again when the dialog is next
  // filled from these members.
  m_bUseFixedID = fixed ? 1 : 0;
  PT95::CConfigureSerialPort::OnOK();
}

}  // namespace pt66im
