/*
 * Lays out a dialog template in code, runs it modally and hands back the typed text. The
 * constructor builds the controls and keeps the default text, which OnInitDialog puts in the box
 * once the window exists. OnOK copies the text out, and InputBox reads that copy after DoModal
 * returns.
 */
#include "classic/portalk/common/InputBox.h"

#include <algorithm>

#include "platform/mfc/Renderer.h"

namespace classic {

CInputBox::CInputBox(const std::string& prompt, const std::string& title, const std::string& defaultText,
                     CWnd* parent)
    : default_(defaultText) {
  CBuildDlg b(1024, 512);
  b.SetDlg(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, title.c_str());
  b.SetMargins(7, 7);
  // A prompt measuring 100 gives 104, raised to 120; one of 300 is held to 180 and wraps within
  // the label's height of 40.
  const int promptWidth = std::clamp(b.FindExtent(prompt.c_str()) + 4, 120, 180);
  b.SetControl(kPrompt, WC_STATIC, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, prompt.c_str(), promptWidth, 40);
  b.SetX(7, kPrompt);
  b.SetY(7, kPrompt);
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 50, 14);
  b.PosRight(IDOK, kPrompt, 8, CBuildDlg::kAlignTop);
  b.SetControl(IDCANCEL, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 50, 14);
  b.PosBelow(IDCANCEL, IDOK, 4, CBuildDlg::kAlignLeft);
  // The extra 58 is the gap of 8 plus the button width of 50, so the box ends level with the
  // buttons' right edge.
  b.SetControl(kText, WC_EDIT, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "", promptWidth + 58, 12);
  b.PosBelow(kText, kPrompt, 6, CBuildDlg::kAlignLeft);
  m_pParentWnd = parent;
  SetTemplate(b);
}

BOOL CInputBox::OnInitDialog() {
  CDynDlg::OnInitDialog();
  SetDlgItemText(kText, default_.c_str());
  GotoDlgCtrl(GetDlgItem(kText));
  // FALSE tells the dialog manager to leave the focus where it was just set.
  return FALSE;
}

void CInputBox::OnOK() {
  CString text;
  GetDlgItemText(kText, text);
  // Copied before the base call ends the dialog, because Answer is read when the controls are
  // gone.
  answer_ = text.str();
  CDynDlg::OnOK();
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText,
                     CWnd* parent) {
  if (!tw::mfc::CurrentRenderer().HasUser()) return {};
  CInputBox box(prompt, title, defaultText, parent);
  return box.DoModal() == IDOK ? box.Answer() : std::string();
}

}  // namespace classic
