/*
 * Edits the twelve header prompts in a modal dialog whose boxes are filled from the stored prompts
 * when it opens. Typed text reaches the stored prompts only through OK, whereas Defaults
 * overwrites them at once, so a later Cancel drops the typing but not the defaults. Each change in
 * a box is passed to the quote watcher, which is set on a box again whenever code fills it.
 */
#include "classic/portalk/common/frmHeaderPrompt.h"

namespace classic {

// The range covers ids 1200 to 1211, one for each prompt box.
BEGIN_MESSAGE_MAP(frmHeaderPrompt, CDynDlg)
  ON_BN_CLICKED(cmdDefaults, &frmHeaderPrompt::OnDefaults)
  ON_CONTROL_RANGE(EN_CHANGE, txtPrompt, txtPrompt + 11, &frmHeaderPrompt::OnPromptChanged)
END_MESSAGE_MAP()

frmHeaderPrompt::frmHeaderPrompt(const std::array<std::string, 12>& prompts, CWnd* parent) : prompts_(prompts) {
  CBuildDlg b(4096, 2048);
  b.SetDlg(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "Edit Header Prompts");
  b.SetMargins(8, 8);
  const int width = b.FindExtent("Prompt for line 12:") + 6;
  for (int i = 0; i < 12; ++i) {
    const UINT label = lblLine + static_cast<UINT>(i), box = txtPrompt + static_cast<UINT>(i);
    const std::string text = "Prompt for line " + std::to_string(i + 1) + ":";
    b.SetControl(label, WC_STATIC, WS_VISIBLE | SS_LEFT, text.c_str(), width, 10);
    if (i == 0) {
      b.SetX(8, label);
      b.SetY(10, label);
    } else {
      // The label ids are consecutive and no row is skipped, so label - 1 is always the row above.
      b.PosBelow(label, label - 1, 4);
    }
    b.SetControl(box, WC_EDIT, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "", 140, 12);
    b.PosRight(box, label, 2);
  }
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 50, 14);
  b.PosBelow(IDOK, lblLine + 11, 10);
  b.SetControl(IDCANCEL, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 50, 14);
  b.PosRight(IDCANCEL, IDOK, 6);
  b.SetControl(cmdDefaults, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Defaults", 50, 14);
  b.PosRight(cmdDefaults, IDCANCEL, 6);
  m_pParentWnd = parent;
  SetTemplate(b);
}

BOOL frmHeaderPrompt::OnInitDialog() {
  CDynDlg::OnInitDialog();
  for (int i = 0; i < 12; ++i) {
    SetDlgItemText(txtPrompt + i, prompts_[static_cast<std::size_t>(i)].c_str());
    quotes_.Watch(*this, txtPrompt + i);
  }
  return TRUE;
}

void frmHeaderPrompt::OnDefaults() {
  static const char* const kDefaults[5] = {"Ship:", "Cruise:", "Station:", "Latitude:", "Longitude:"};
  // Stays set for the life of the object, whichever button closes the dialog.
  defaults_ = true;
  for (int i = 0; i < 12; ++i) {
    // Indexes 0 to 4 take the named defaults and 5 to 11 become empty, which also clears anything
    // typed there.
    prompts_[static_cast<std::size_t>(i)] = i < 5 ? kDefaults[i] : "";
    SetDlgItemText(txtPrompt + i, prompts_[static_cast<std::size_t>(i)].c_str());
    quotes_.Watch(*this, txtPrompt + i);
  }
}

void frmHeaderPrompt::OnPromptChanged(UINT id) { quotes_.OnChange(*this, static_cast<int>(id)); }

void frmHeaderPrompt::OnOK() {
  CString text;
  for (int i = 0; i < 12; ++i) {
    GetDlgItemText(txtPrompt + i, text);
    prompts_[static_cast<std::size_t>(i)] = text.str();
  }
  CDynDlg::OnOK();
}

bool frmHeaderPrompt::Ask() { return DoModal() == IDOK; }

}  // namespace classic
