/*
 * Builds the dialog's template and runs the dialog on a program setup. RunDataSourceDialog copies
 * the setup into the dialog's members, OnInitDialog moves them into the controls, OnOK reads them
 * back, and only then is the setup changed. Cancel therefore leaves the setup as it was. A
 * Castview setup file picked with Browse is kept in its own member and goes to the data provider
 * after OK.
 */
#include "castview/rem/SelectDataSourceDlg.h"

#include "castview/rem/RemoteDataProvider.h"
#include "castview/rem/RemoteProgramSetupData.h"
#include "platform/utility/FileDialogVistaOptional.h"

namespace CVRem {

namespace {

void RegisterTemplate() {
  // The constructor calls this for every dialog, so a template that is already there is left
  // alone.
  if (tw::mfc::FindDialogResource(IDD_SELECT_DATA_SOURCE)) return;
  DLGTEMPLATE t;
  t.caption = "Select Data Source";
  t.cx = 320;
  t.cy = 262;
  using tw::mfc::AddDialogItem;
  // WS_GROUP stands on the first radio button only, which puts both in one group where checking
  // one clears the other.
  AddDialogItem(t, "Button", IDC_VIA_TCPIP, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "Via TCP/IP ", 8, 6, 120, 10);
  // A doubled ampersand shows as one; a single one would be taken as the mark of a shortcut
  // letter.
  AddDialogItem(t, "Static", IDC_TCPIP_TEXT, SS_LEFT,
                "In Castview Remote, configure TCP/IP address && port in TCP/IP Ports menu.\n\nIn Castview, on TCP/IP "
                "Out tab in Configure Outputs, must select 'Output converted data to socket using TCP/IP' && 'XML "
                "format'.",
                20, 18, 292, 44);
  AddDialogItem(t, "Button", IDC_VIA_SHARED_FILE, BS_AUTORADIOBUTTON | WS_TABSTOP, "Via Shared File", 8, 66, 120, 10);
  AddDialogItem(t, "Static", IDC_SHARED_FILE_TEXT, SS_LEFT,
                "In Castview, on Shared File Out tab in Configure Outputs, must select 'Output data to shared file' "
                "&& 'XML format'.",
                20, 78, 292, 20);
  // Read-only, so the path comes either from the setup or from Select Path, never from typing.
  AddDialogItem(t, "Edit", IDC_SOURCE_PATH, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP, "", 20, 102, 226,
                13);
  AddDialogItem(t, "Button", IDC_SELECT_PATH, BS_PUSHBUTTON | WS_TABSTOP, "Select Path", 252, 101, 60, 14);
  AddDialogItem(t, "Button", IDC_DO_NOT_UPDATE_WHILE_CATCHING_UP, BS_AUTOCHECKBOX | WS_TABSTOP,
                "Do not update displays while catching up to real-time.", 20, 120, 292, 10);
  AddDialogItem(t, "Button", -1, BS_GROUPBOX, "Optional -- Browse for variable list", 6, 136, 308, 96);
  AddDialogItem(t, "Static", -1, SS_LEFT,
                "If desired, select Castview's .psa file to read list of variables that will be transmitted to "
                "Castview Remote, allowing you to set up displays before connecting. Once connected, variables "
                "actually received from Castview via TCP/IP or a shared file override list obtained here.",
                14, 148, 292, 52);
  AddDialogItem(t, "Button", IDC_BROWSE_PSA, BS_PUSHBUTTON | WS_TABSTOP, "Browse", 14, 208, 60, 14);
  AddDialogItem(t, "Edit", IDC_CHOSEN_PSA, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER, "", 80, 209, 226, 13);
  AddDialogItem(t, "Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 56, 240, 60, 14);
  AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 130, 240, 60, 14);
  AddDialogItem(t, "Button", IDHELP, BS_PUSHBUTTON | WS_TABSTOP, "Help", 204, 240, 60, 14);
  tw::mfc::AddDialogResource(IDD_SELECT_DATA_SOURCE, t);
}

}  // namespace

// The base class gets only the template's number; the template itself must be registered before
// DoModal.
CSelectDataSourceDlg::CSelectDataSourceDlg(CWnd* parent) : CDialog(IDD_SELECT_DATA_SOURCE, parent) {
  RegisterTemplate();
}

BOOL CSelectDataSourceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // CheckRadioButton works on a range of identifiers, so the two buttons must keep neighbouring
  // numbers (1172 and 1173) with no other control between them.
  CheckRadioButton(IDC_VIA_TCPIP, IDC_VIA_SHARED_FILE, m_bUseSharedFile ? IDC_VIA_SHARED_FILE : IDC_VIA_TCPIP);
  SetDlgItemText(IDC_SOURCE_PATH, m_strPath.c_str());
  CheckDlgButton(IDC_DO_NOT_UPDATE_WHILE_CATCHING_UP, m_bUpdateDisplaysWhileCatchingUp ? BST_CHECKED : BST_UNCHECKED);
  // Must follow the radio buttons' setting, because it reads the choice from them.
  UpdateEnabledStates();
  return TRUE;
}

// Goes by the buttons and not by m_bUseSharedFile, which keeps its old value until OnOK. The
// controls of the source that is not chosen are greyed; the path box and Browse are left as they
// are.
void CSelectDataSourceDlg::UpdateEnabledStates() {
  const bool shared = IsDlgButtonChecked(IDC_VIA_SHARED_FILE) == BST_CHECKED;
  for (UINT id : {IDC_SELECT_PATH, IDC_DO_NOT_UPDATE_WHILE_CATCHING_UP, IDC_SHARED_FILE_TEXT})
    if (CWnd* item = GetDlgItem(id)) item->EnableWindow(shared);
  if (CWnd* item = GetDlgItem(IDC_TCPIP_TEXT)) item->EnableWindow(!shared);
}

// OFN_FILEMUSTEXIST lets the user pick only a file that exists, so the shared file has to be there
// before it can be chosen. Callers take an empty result as "change nothing".
std::string CSelectDataSourceDlg::ChooseFile(const char* extension, const char* filter) {
  TWUtility::CFileDialogVistaOptional dialog(TRUE, extension, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter,
                                             this);
  if (dialog.DoModal() != IDOK) return {};
  return static_cast<const char*>(dialog.GetPathName());
}

BOOL CSelectDataSourceDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    // The notification code in the high word is not looked at: any notification from the two
    // buttons sets the states again, which does no harm when nothing changed.
    case IDC_VIA_TCPIP:
    case IDC_VIA_SHARED_FILE:
      UpdateEnabledStates();
      return TRUE;
    case IDC_SELECT_PATH: {
      const std::string path = ChooseFile(".xml", "Shared file output (*.xml)|*.xml||");
      if (!path.empty()) SetDlgItemText(IDC_SOURCE_PATH, path.c_str());
      return TRUE;
    }
    case IDC_BROWSE_PSA: {
      const std::string path = ChooseFile(".psa", "Program setup files (*.psa)|*.psa||");
      if (!path.empty()) {
        // Kept here at once, since OnOK does not read the box that shows it. After Cancel it is
        // dropped with the dialog.
        m_strCastviewSetup = path;
        SetDlgItemText(IDC_CHOSEN_PSA, path.c_str());
      }
      return TRUE;
    }
    default:
      // OK and Cancel arrive here too and must reach the base class, which calls OnOK for the
      // first.
      return CDialog::OnCommand(wParam, lParam);
  }
}

// The controls are read before the base class ends the dialog, while the window still exists.
void CSelectDataSourceDlg::OnOK() {
  CString path;
  GetDlgItemText(IDC_SOURCE_PATH, path);
  m_strPath = static_cast<const char*>(path);
  m_bUseSharedFile = IsDlgButtonChecked(IDC_VIA_SHARED_FILE) == BST_CHECKED ? 1 : 0;
  m_bUpdateDisplaysWhileCatchingUp = IsDlgButtonChecked(IDC_DO_NOT_UPDATE_WHILE_CATCHING_UP) == BST_CHECKED ? 1 : 0;
  CDialog::OnOK();
}

INT_PTR RunDataSourceDialog(CWnd* parent, CRemoteProgramSetupData& setup, CRemoteDataProvider* provider,
                            bool* changed) {
  CSelectDataSourceDlg dialog(parent);
  dialog.m_strPath = setup.m_strSharedFileOutputPath;
  dialog.m_bUseSharedFile = setup.m_bUseSharedFileAsDataSource;
  dialog.m_bUpdateDisplaysWhileCatchingUp = setup.m_bUpdateDisplaysWhileCatchingUp;
  const INT_PTR result = dialog.DoModal();
  // Leaves before `changed` is written, so the caller must give its variable a value beforehand.
  if (result != IDOK) return result;
  // Compared before the setup is overwritten; afterwards old and new would no longer differ. The
  // path is compared as picked, before the setter shortens it.
  const bool differs = dialog.m_strPath != setup.m_strSharedFileOutputPath ||
                       dialog.m_bUseSharedFile != setup.m_bUseSharedFileAsDataSource ||
                       dialog.m_bUpdateDisplaysWhileCatchingUp != setup.m_bUpdateDisplaysWhileCatchingUp;
  // Set through the method and not the member, because the method keeps the limit of 259
  // characters.
  setup.SetSharedFileOutputPath(dialog.m_strPath);
  setup.m_bUseSharedFileAsDataSource = dialog.m_bUseSharedFile;
  setup.m_bUpdateDisplaysWhileCatchingUp = dialog.m_bUpdateDisplaysWhileCatchingUp;
  if (changed) *changed = differs;
  // A file that is no Castview setup leaves the list as it was.
  if (provider && !dialog.m_strCastviewSetup.empty())
    provider->ReadVariableListFromCastviewFile(dialog.m_strCastviewSetup, dialog.m_bUseSharedFile);
  return result;
}

}  // namespace CVRem
