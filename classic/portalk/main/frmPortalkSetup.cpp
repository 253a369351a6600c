/*
 * Builds the dialog's template in memory. The constructor lays out the controls, OnInitDialog
 * fills the two lists once the windows exist, and OnOK copies their texts into the strings that
 * ChosenType and ChosenPort return. A closing that does not go through OnOK leaves both strings
 * empty.
 */
#include "classic/portalk/main/frmPortalkSetup.h"

#include "classic/portalk/instruments/InstrumentTypes.h"

namespace portalk {

const char* const frmPortalkSetup::kExplanation =
    "The initialization file: Portalk.ini was not found in the Windows directory.  Please enter the following setup "
    "information.  \r\n\r\n**IMPORTANT: To complete setup, review the configuration setting for your instrument by "
    "selecting your instrument type from the Configure menu list. ";

frmPortalkSetup::frmPortalkSetup(CWnd* parent) {
  CBuildDlg b(2048, 1024);
  b.SetDlg(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "Portalk Setup");
  b.SetMargins(8, 8);
  b.SetControl(kText, WC_STATIC, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, kExplanation, 220, 64);
  b.SetX(8, kText);
  b.SetY(8, kText);
  // One width for both labels, the wider caption plus 6, so that the two combo boxes start in the
  // same column.
  const int label = b.FindMaxExtent({"Instrument type:", "COM port:"}) + 6;
  b.SetControl(kTypeLabel, WC_STATIC, WS_VISIBLE | SS_LEFT, "Instrument type:", label, 10);
  b.PosBelow(kTypeLabel, kText, 10, CBuildDlg::kAlignLeft);
  b.SetComboBox(kType, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, 90, 120);
  b.PosRight(kType, kTypeLabel, 4, CBuildDlg::kAlignTop);
  b.SetControl(kPortLabel, WC_STATIC, WS_VISIBLE | SS_LEFT, "COM port:", label, 10);
  b.PosBelowCombo(kPortLabel, kType, 8, CBuildDlg::kAlignLeft);
  b.SetX(8, kPortLabel);
  b.SetComboBox(kPort, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, 40, 100);
  b.PosRight(kPort, kPortLabel, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 50, 14);
  b.PosBelowCombo(IDOK, kPort, 12, CBuildDlg::kAlignLeft);
  b.SetX(178, IDOK);
  m_pParentWnd = parent;
  SetTemplate(b);
}

BOOL frmPortalkSetup::OnInitDialog() {
  CDynDlg::OnInitDialog();
  auto* types = static_cast<CComboBox*>(GetDlgItem(kType));
  for (const SInstrumentType& type : InstrumentTypes()) types->AddString(type.typeName.c_str());
  types->SetCurSel(0);
  auto* ports = static_cast<CComboBox*>(GetDlgItem(kPort));
  // Counted from 1, while ComPort counts from 0: SuperTerm adds 1 to it in its messages.
  for (int i = 1; i <= 10; ++i) ports->AddString(std::to_string(i).c_str());
  ports->SetCurSel(0);
  return TRUE;
}

void frmPortalkSetup::OnOK() {
  CString text;
  // Read before CDynDlg::OnOK ends the dialog. A CBS_DROPDOWN box has an edit field, so either
  // text may be typed and match no entry of its list.
  GetDlgItemText(kType, text);
  type_ = text.str();
  GetDlgItemText(kPort, text);
  port_ = text.str();
  CDynDlg::OnOK();
}

}  // namespace portalk
