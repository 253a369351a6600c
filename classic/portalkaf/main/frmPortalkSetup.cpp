/*
 * Lays the dialog out in memory, fills its two boxes when the window opens and keeps their texts
 * when it closes. The constructor builds the template control by control, each placed against one
 * already there, so the order of the calls matters. OnInitDialog needs the finished window, and
 * OnOK copies the answers into members, where the caller can read them once the window is gone.
 */
#include "classic/portalkaf/main/frmPortalkSetup.h"

#include "classic/portalkaf/main/Pairs.h"

namespace portalkaf {

const char* const frmPortalkSetup::kCaption =
    "The initialization file: PortalkAF.ini was not found in the Windows directory.  Please enter the following "
    "setup information.  \r\n\r\n**IMPORTANT: To complete setup, review the configuration setting for your "
    "instrument by selecting your instrument type from the Configure menu list. ";

frmPortalkSetup::frmPortalkSetup(CWnd* parent) {
  CBuildDlg b(2048, 1024);
  b.SetDlg(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "PortalkAF Setup");
  b.SetMargins(8, 8);
  b.SetControl(lblCaption, WC_STATIC, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, kCaption, 240, 72);
  b.SetX(8, lblCaption);
  b.SetY(8, lblCaption);
  // The wider of the two label texts plus 6 units serves both labels, so the two boxes start at
  // the same left edge.
  const int label = b.FindMaxExtent({"Instrument  Type", "COM Port"}) + 6;
  b.SetControl(lblSetup0, WC_STATIC, WS_VISIBLE | SS_LEFT, "Instrument  Type", label, 10);
  b.PosBelow(lblSetup0, lblCaption, 10, CBuildDlg::kAlignLeft);
  b.SetComboBox(cbSetup0, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, 110, 140);
  b.PosRight(cbSetup0, lblSetup0, 4, CBuildDlg::kAlignTop);
  b.SetControl(lblSetup1, WC_STATIC, WS_VISIBLE | SS_LEFT, "COM Port", label, 10);
  b.PosBelowCombo(lblSetup1, cbSetup0, 8, CBuildDlg::kAlignLeft);
  // The call above aligned this label with the combo box it sits under; this brings it back to the
  // left margin.
  b.SetX(8, lblSetup1);
  b.SetComboBox(cbSetup1, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, 40, 100);
  b.PosRight(cbSetup1, lblSetup1, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 50, 14);
  b.PosBelowCombo(IDOK, cbSetup1, 12, CBuildDlg::kAlignLeft);
  b.SetX(198, IDOK);
  m_pParentWnd = parent;
  SetTemplate(b);
}

BOOL frmPortalkSetup::OnInitDialog() {
  CDynDlg::OnInitDialog();
  // The explanation in bold.
  LOGFONT font{};
  if (CFont* current = GetDlgItem(lblCaption)->GetFont()) current->GetLogFont(&font);
  font.lfWeight = FW_BOLD;
  // The control only borrows the font, so it is a member and lives as long as the dialog object.
  bold_.CreateFontIndirect(&font);
  GetDlgItem(lblCaption)->SetFont(&bold_);
  auto* pairs = static_cast<CComboBox*>(GetDlgItem(cbSetup0));
  for (const SInstrumentPair& pair : InstrumentPairs()) pairs->AddString(pair.setupChoice);
  // A CBS_DROPDOWN box can be typed in, so this sets its edit text and the answer need not be one
  // of the list's entries.
  SetDlgItemText(cbSetup0, "AFM with TWL69");
  auto* ports = static_cast<CComboBox*>(GetDlgItem(cbSetup1));
  for (int i = 1; i <= 9; ++i) ports->AddString(std::to_string(i).c_str());
  SetDlgItemText(cbSetup1, "1");
  return TRUE;
}

// The texts are taken before the base class ends the dialog, exactly as they stand, typed or empty
// ones included.
void frmPortalkSetup::OnOK() {
  CString text;
  GetDlgItemText(cbSetup0, text);
  pair_ = text.str();
  GetDlgItemText(cbSetup1, text);
  port_ = text.str();
  CDynDlg::OnOK();
}

}  // namespace portalkaf
