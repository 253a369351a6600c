/*
 * Shows a modal dialog for an IPv4 address and three port numbers, built from a template in
 * memory, and copies the result into the program setup. RunTcpIpPortsDialog loads the dialog's
 * public fields from the setup before DoModal. OnInitDialog puts the fields into the controls, and
 * OnOK reads the controls back once the ports pass their range check. The setup is written after
 * DoModal returns IDOK, so a cancelled dialog leaves it as it was. The two connection flags decide
 * which controls the user may edit.
 */
#include "castview/rem/ConfigureServerAddress.h"

#include "castview/rem/RemoteProgramSetupData.h"
#include "platform/utility/EditHelpers.h"

namespace CVRem {

namespace {

// Kept out of the program's resource table: Castview's own dialog 208 (a
// bottle-fire dialog) is another, and the two meet in one process when
// both programs' windows are shown together (the suite's layout check).
DLGTEMPLATE MakeTemplate() {
  DLGTEMPLATE t;
  t.caption = "TCP/IP Ports";
  t.cx = 250;
  t.cy = 196;
  using tw::mfc::AddDialogItem;
  // The four numbers that end each call are left, top, width and height in dialog units. Labels
  // and group boxes carry the id -1 because no code looks them up. The order of the calls is also
  // the tab order, so the address comes first and the buttons last.
  AddDialogItem(t, "Button", -1, BS_GROUPBOX, "Address of computer running Castview", 6, 4, 238, 30);
  AddDialogItem(t, "SysIPAddress32", IDC_CASTVIEW_ADDRESS, WS_TABSTOP, "", 14, 16, 100, 13);
  AddDialogItem(t, "Button", -1, BS_GROUPBOX, "Converted data from castview", 6, 38, 238, 30);
  AddDialogItem(t, "Static", -1, SS_LEFT, "Data port \t(default 49161)", 14, 52, 130, 10);
  AddDialogItem(t, "Edit", IDC_DATA_PORT, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 150, 50, 50, 13);
  AddDialogItem(t, "Button", -1, BS_GROUPBOX, "Remote bottle fire", 6, 72, 238, 46);
  AddDialogItem(t, "Static", -1, SS_LEFT, "Command port \t(default 49167)", 14, 86, 130, 10);
  AddDialogItem(t, "Edit", IDC_COMMAND_PORT, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 150, 84, 50, 13);
  AddDialogItem(t, "Static", -1, SS_LEFT, "Status port \t(default 49168)", 14, 102, 130, 10);
  AddDialogItem(t, "Edit", IDC_STATUS_PORT, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 150, 100, 50, 13);
  AddDialogItem(t, "Static", -1, SS_LEFT,
                "Note: Ports must match ports selected on TCP/IP Ports tab of Configure Inputs or Configure "
                "Outputs in Castview.",
                6, 124, 238, 40);
  AddDialogItem(t, "Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 26, 174, 60, 14);
  AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 95, 174, 60, 14);
  AddDialogItem(t, "Button", IDHELP, BS_PUSHBUTTON | WS_TABSTOP, "Help", 164, 174, 60, 14);
  return t;
}

// Built at the first call and kept until the process ends. The constructor hands its address to
// InitModalIndirect, and the dialog is created later, in DoModal, so a local template would be
// gone by then.
const DLGTEMPLATE& Template() {
  static const DLGTEMPLATE t = MakeTemplate();
  return t;
}

}  // namespace

CConfigureServerAddress::CConfigureServerAddress(CWnd* parent, bool dataConnected, bool bottleFireConnected)
    : CDialog(IDD_TCPIP_PORTS, parent), m_bDataConnected(dataConnected), m_bBottleFireConnected(bottleFireConnected) {
  InitModalIndirect(&Template(), parent);
}

BOOL CConfigureServerAddress::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* address = GetDlgItem(IDC_CASTVIEW_ADDRESS)) {
    address->SendMessage(IPM_SETADDRESS, 0, static_cast<LPARAM>(static_cast<uint32_t>(m_nAddress)));
    // The address of a connection in use stays as it is.
    address->EnableWindow(!m_bDataConnected && !m_bBottleFireConnected);
  }
  // Each port is locked by the connection that uses it, so with just the data connection up the
  // command and status ports can still be edited. A locked edit is read-only and still holds its
  // number, which OnOK reads and checks like the others.
  const struct {
    UINT id;
    int value;
    bool readOnly;
  } ports[] = {{IDC_DATA_PORT, m_nDataPort, m_bDataConnected},
               {IDC_COMMAND_PORT, m_nCommandPort, m_bBottleFireConnected},
               {IDC_STATUS_PORT, m_nStatusPort, m_bBottleFireConnected}};
  for (const auto& port : ports) {
    SetDlgItemInt(port.id, static_cast<UINT>(port.value), FALSE);
    if (port.readOnly) GetDlgItem(port.id)->SendMessage(EM_SETREADONLY, TRUE);
  }
  return TRUE;
}

void CConfigureServerAddress::OnOK() {
  // The ports go into locals first, so a refusal at the third one leaves the members unchanged.
  // The checks stop at the first port that fails, which gives one message per press of OK.
  int data = 0, command = 0, status = 0;
  // A refused port has been shown to the user: the dialog stays open.
  if (!TWUtility::EditToIntRange(GetDlgItem(IDC_DATA_PORT), data, 1, 65535, "Data port") ||
      !TWUtility::EditToIntRange(GetDlgItem(IDC_COMMAND_PORT), command, 1, 65535, "Command port") ||
      !TWUtility::EditToIntRange(GetDlgItem(IDC_STATUS_PORT), status, 1, 65535, "Status port"))
    return;
  // Starts from the present address, so the member keeps its value if the control is not there to
  // fill it in.
  DWORD address = static_cast<uint32_t>(m_nAddress);
  if (CWnd* control = GetDlgItem(IDC_CASTVIEW_ADDRESS)) control->SendMessage(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
  m_nAddress = static_cast<int32_t>(address);
  m_nDataPort = data;
  m_nCommandPort = command;
  m_nStatusPort = status;
  CDialog::OnOK();
}

INT_PTR RunTcpIpPortsDialog(CWnd* parent, CRemoteProgramSetupData& setup, bool dataConnected,
                            bool bottleFireConnected, bool* changed) {
  CConfigureServerAddress dialog(parent, dataConnected, bottleFireConnected);
  dialog.m_nAddress = setup.m_nIPAddressCastview;
  dialog.m_nDataPort = setup.m_nRemoteProcessedDataPort;
  dialog.m_nCommandPort = setup.m_nRemoteBottleFireCommandPort;
  dialog.m_nStatusPort = setup.m_nRemoteBottleFireStatusPort;
  const INT_PTR result = dialog.DoModal();
  // On any result but IDOK neither the setup nor `changed` is written, so the caller has to give
  // its flag a value beforehand.
  if (result != IDOK) return result;
  // Compared before the assignments below, after which the two sides would be equal. Pressing OK
  // without an edit gives false.
  const bool differs = dialog.m_nAddress != setup.m_nIPAddressCastview ||
                       dialog.m_nDataPort != setup.m_nRemoteProcessedDataPort ||
                       dialog.m_nCommandPort != setup.m_nRemoteBottleFireCommandPort ||
                       dialog.m_nStatusPort != setup.m_nRemoteBottleFireStatusPort;
  setup.m_nIPAddressCastview = dialog.m_nAddress;
  setup.m_nRemoteProcessedDataPort = dialog.m_nDataPort;
  setup.m_nRemoteBottleFireCommandPort = dialog.m_nCommandPort;
  setup.m_nRemoteBottleFireStatusPort = dialog.m_nStatusPort;
  // `changed` may be null for a caller that does not need to know.
  if (changed) *changed = differs;
  return result;
}

}  // namespace CVRem
