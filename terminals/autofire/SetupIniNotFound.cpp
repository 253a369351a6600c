/*
 * Builds the dialog's template in memory, fills its lists with the ports present and the
 * configuration types on offer, and leaves the choice in m_nPort and m_nConfigurationType. A
 * caller sets m_nConfigurationType and m_strIniFile before the dialog opens, because OnInitDialog
 * picks the selected entries from them. List entries carry their port or type as item data, so
 * TakeChoice does not depend on their order or text.
 */
#include "terminals/autofire/SetupIniNotFound.h"

#include "platform/mfc/Resources.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Profile.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/ProgramState.h"

namespace ptaf {

namespace {
constexpr UINT IDR_MAINFRAME_ICON = 128;
}  // namespace

void CSetupIniNotFound::RegisterTemplate() {
  // Keeps a second dialog object from adding the template again.
  if (tw::mfc::HoldsDialogResource(IDD, kCaption)) return;
  DLGTEMPLATE t;
  t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_CENTER;
  t.caption = kCaption;
  t.cx = 268;
  t.cy = 146;
  tw::mfc::AddDialogItem(t, "Static", IDC_MESSAGE, SS_LEFT, "", 7, 7, 254, 72);
  tw::mfc::AddDialogItem(t, "Static", IDC_CONFIGURATION_LABEL, SS_LEFT, "Firing controller && CTD", 7, 88, 88, 10);
  tw::mfc::AddDialogItem(t, "ComboBox", IDC_CONFIGURATION, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 98, 86,
                         163, 160);
  tw::mfc::AddDialogItem(t, "Static", IDC_PORT_LABEL, SS_LEFT, "Serial port:", 7, 106, 88, 10);
  tw::mfc::AddDialogItem(t, "ComboBox", IDC_PORT, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 98, 104, 70, 160);
  tw::mfc::AddDialogItem(t, "Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 211, 125, 50, 14);
  tw::mfc::AddDialogResource(IDD, t);
}

CSetupIniNotFound::CSetupIniNotFound(CWnd* parent) : CDialog(IDD, parent) {
  // The base constructor takes just the number; the template has to exist by the time the window
  // is created.
  RegisterTemplate();
  m_hIcon = ::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME_ICON));
}

BOOL CSetupIniNotFound::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_hIcon) {
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
  }
  SetDlgItemText(IDC_MESSAGE, m_strMessage.c_str());
  auto* ports = static_cast<CComboBox*>(GetDlgItem(IDC_PORT));
  const SPortTable& table = PortTable();
  for (int port = 0; port < kPortMarks; ++port) {
    if (!table.present[static_cast<std::size_t>(port)]) continue;
    const int index = ports->AddString(tw::os::CrtFormat("COM %d", port + 1).c_str());
    // The data is zero-based and the text is not: port 2 is shown as "COM 3".
    ports->SetItemData(index, static_cast<DWORD_PTR>(port));
  }
  // With no port present the list still offers COM 1, so it is never empty.
  if (ports->GetCount() == 0) ports->SetItemData(ports->AddString("COM 1"), 0);
  // A missing key reads as 0, which is COM 1. When the stored port is not in the list nothing is
  // selected, and TakeChoice then yields 0.
  const int stored = static_cast<int>(GetPrivateProfileInt("Serial Port Settings", "port", 0, m_strIniFile.c_str()));
  for (int i = 0; i < ports->GetCount(); ++i)
    if (static_cast<int>(ports->GetItemData(i)) == stored) ports->SetCurSel(i);
  auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_CONFIGURATION));
  const SConfigurationType* rows = ConfigurationTypes();
  for (int row = 0; row < kConfigurationTypeCount; ++row) {
    // A hidden type that is also the current one leaves the list without a selection outside
    // internal test mode.
    if (rows[row].hidden && !IsInternalTestMode()) continue;
    const int index = types->AddString(rows[row].name);
    types->SetItemData(index, static_cast<DWORD_PTR>(rows[row].type));
    if (rows[row].type == m_nConfigurationType) types->SetCurSel(index);
  }
  // Kept so that TakeChoice can hand the incoming type back when nothing is selected.
  m_nShownType = m_nConfigurationType;
  return TRUE;
}

void CSetupIniNotFound::TakeChoice() {
  auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_CONFIGURATION));
  auto* ports = static_cast<CComboBox*>(GetDlgItem(IDC_PORT));
  // Nothing selected: the type the dialog showed selected when it opened.
  const int type = types->GetCurSel();
  m_nConfigurationType = type >= 0 ? static_cast<int>(types->GetItemData(type)) : m_nShownType;
  const int port = ports->GetCurSel();
  m_nPort = port >= 0 ? static_cast<int>(ports->GetItemData(port)) : 0;
}

void CSetupIniNotFound::OnOK() {
  TakeChoice();
  EndDialog(IDOK);
}

// Ends with IDOK as well, so the caller of the dialog sees one result however it was closed.
void CSetupIniNotFound::OnCancel() {
  TakeChoice();
  EndDialog(IDOK);
}

}  // namespace ptaf
