/*
 * Builds a small modal dialog in memory, a heading over two labelled edit boxes with OK and
 * Cancel, and words it for one of four upload styles. The constructor lays out the template with
 * blank texts, Ask runs it, OnInitDialog then fills or hides the controls by style_, and OnOK
 * copies the boxes into start_ and stop_. Both strings are written only on OK, so a cancel leaves
 * them as they were.
 */
#include "classic/portalk/common/frmUploadInfo.h"

namespace classic {

frmUploadInfo::frmUploadInfo(EStyle style, CWnd* parent) : style_(style) {
  CBuildDlg b(1024, 512);
  b.SetDlg(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "Upload Parameters");
  b.SetMargins(8, 8);
  const DWORD label = WS_VISIBLE | SS_LEFT;
  b.SetControl(txtWhich, WC_STATIC, label, "", 150, 10);
  b.SetX(8, txtWhich);
  b.SetY(8, txtWhich);
  // The labels get their words later, so the column is sized here for the widest one they may
  // show; a new wording in OnInitDialog belongs in this list too.
  const int width = b.FindMaxExtent({"Beginning cast number:", "Beginning scan number:", "Ending cast number:",
                                     "Ending scan number:", "Cast number:"}) + 6;
  b.SetControl(lblStart, WC_STATIC, label, "", width, 10);
  b.PosBelow(lblStart, txtWhich, 8);
  b.SetControl(txtStart, WC_EDIT, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "", 60, 12);
  b.PosRight(txtStart, lblStart, 4);
  b.SetControl(lblStop, WC_STATIC, label, "", width, 10);
  b.PosBelow(lblStop, lblStart, 6);
  b.SetControl(txtStop, WC_EDIT, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "", 60, 12);
  b.PosRight(txtStop, lblStop, 4);
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 50, 14);
  b.PosBelow(IDOK, lblStop, 10);
  b.SetControl(IDCANCEL, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 50, 14);
  b.PosRight(IDCANCEL, IDOK, 6);
  m_pParentWnd = parent;
  SetTemplate(b);
}

BOOL frmUploadInfo::OnInitDialog() {
  CDynDlg::OnInitDialog();
  const auto set = [this](int id, const char* text, bool shown) {
    SetDlgItemText(id, text);
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  };
  switch (style_) {
    case EStyle::kCastRange:
      SetDlgItemText(txtWhich, "Upload by cast range");
      set(lblStart, "Beginning cast number:", true);
      set(lblStop, "Ending cast number:", true);
      break;
    case EStyle::kScanRange:
      SetDlgItemText(txtWhich, "Upload by scan range");
      set(lblStart, "Beginning scan number:", true);
      set(lblStop, "Ending scan number:", true);
      break;
    case EStyle::kOneCast:
      SetDlgItemText(txtWhich, "Upload 1 cast number");
      set(lblStart, "Cast number:", true);
      set(lblStop, "", false);
      set(txtStop, "", false);
      break;
    case EStyle::kNone:
      for (int id : {lblStart, lblStop, txtStart, txtStop}) set(id, "", false);
      break;
  }
  // The focus is placed by hand, and FALSE tells the dialog manager to leave it there; TRUE would
  // move it to the default control.
  GotoDlgCtrl(GetDlgItem(txtStart));
  return FALSE;
}

void frmUploadInfo::OnOK() {
  // Both boxes are read before the base class ends the dialog. A hidden box was emptied, so for
  // one cast stop_ comes back empty.
  CString text;
  GetDlgItemText(txtStart, text);
  start_ = text.str();
  GetDlgItemText(txtStop, text);
  stop_ = text.str();
  CDynDlg::OnOK();
}

bool frmUploadInfo::Ask() { return DoModal() == IDOK; }

}  // namespace classic
