#include "terminals/autofire/ConfirmSetInstrumentBaudRate.h"

#include "platform/mfc/Resources.h"
#include "platform/os/NumberFormat.h"
#include "terminals/autofire/ConfigurationTypes.h"

namespace ptaf {

void CConfirmSetInstrumentBaudRate::RegisterTemplate() {
  if (tw::mfc::HoldsDialogResource(IDD, kCaption)) return;
  DLGTEMPLATE t;
  t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_CENTER;
  t.caption = kCaption;
  t.cx = 183;
  t.cy = 84;
  tw::mfc::AddDialogItem(t, "Static", IDC_BAUD_RATE_LABEL, SS_LEFT, "New baud rate:  ", 14, 20, 60, 10);
  tw::mfc::AddDialogItem(t, "ComboBox", IDC_BAUD_RATE, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, "", 78, 18, 80,
                         120);
  tw::mfc::AddDialogItem(t, "Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 38, 58, 50, 14);
  tw::mfc::AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 96, 58, 50, 14);
  tw::mfc::AddDialogResource(IDD, t);
}

CConfirmSetInstrumentBaudRate::CConfirmSetInstrumentBaudRate(int configurationType, CWnd* parent)
    : CDialog(IDD, parent), m_nConfigurationType(configurationType) {
  RegisterTemplate();
}

BOOL CConfirmSetInstrumentBaudRate::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_BAUD_RATE));
  const SConfigurationType& row = ConfigurationTypeOf(m_nConfigurationType);
  for (int i = 0; i < row.baudCount; ++i) {
    const int index = list->AddString(tw::os::CrtFormat("%d", row.bauds[i]).c_str());
    list->SetItemData(index, static_cast<DWORD_PTR>(row.bauds[i]));
    if (row.bauds[i] == m_nBaudRate) list->SetCurSel(index);
  }
  return TRUE;
}

void CConfirmSetInstrumentBaudRate::OnOK() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_BAUD_RATE));
  const int selected = list->GetCurSel();
  if (selected < 0) {
    MessageBox("Please select a baud rate.", kCaption, MB_OK);
    return;
  }
  m_nBaudRate = static_cast<int>(list->GetItemData(selected));
  EndDialog(IDOK);
}

}  // namespace ptaf
