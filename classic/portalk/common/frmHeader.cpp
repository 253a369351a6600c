/*
 * Builds a dialog template from the prompts, runs it modally and keeps what was typed. A prompt's
 * index ties everything together: it gives the label's id, the answer box's id and the slot in the
 * answers, so skipping an empty prompt never shifts the others. The answers and the comment are
 * copied out of the controls only on OK, while the window still exists, so they are read after Ask
 * has returned true.
 */
#include "classic/portalk/common/frmHeader.h"

#include <algorithm>

namespace classic {

frmHeader::frmHeader(const std::array<std::string, 12>& prompts, CWnd* parent) : prompts_(prompts) {
  CBuildDlg b(4096, 2048);
  b.SetDlg(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "Enter Header Information");
  b.SetMargins(8, 8);
  // The labels as wide as the longest prompt; the answer boxes begin there.
  int width = 40;
  for (const std::string& prompt : prompts_)
    if (!prompt.empty()) width = std::max(width, b.FindExtent((prompt + " ").c_str()) + 4);
  // Label id of the last row made, 0 while there is none. Rows hang from it rather than from index
  // i - 1, so empty prompts leave no gap: with only prompts 0 and 3 filled, label 1103 goes
  // directly below label 1100.
  UINT previous = 0;
  for (int i = 0; i < 12; ++i) {
    if (prompts_[static_cast<std::size_t>(i)].empty()) continue;
    const UINT label = lblPrompt + static_cast<UINT>(i), box = txtHeader + static_cast<UINT>(i);
    b.SetControl(label, WC_STATIC, WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                 (prompts_[static_cast<std::size_t>(i)] + " ").c_str(), width, 10);
    if (previous) {
      b.PosBelow(label, previous, 4);
    } else {
      b.SetX(8, label);
      b.SetY(10, label);
    }
    b.SetControl(box, WC_EDIT, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "", 160, 12);
    b.PosRight(box, label, 2);
    previous = label;
  }
  b.SetControl(txtComment, WC_EDIT, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL,
               "", width + 154, 40);
  if (previous) {
    b.PosBelow(txtComment, previous, 16);
  } else {
    b.SetX(12, txtComment);
    b.SetY(18, txtComment);
  }
  b.SetX(12, txtComment);
  b.SetControl(fraComment, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "Comments", 10, 10);
  b.DrawBox(fraComment, txtComment, txtComment);
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 50, 14);
  b.PosBelow(IDOK, fraComment, 7);
  b.SetControl(IDCANCEL, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 50, 14);
  b.PosRight(IDCANCEL, IDOK, 6);
  m_pParentWnd = parent;
  SetTemplate(b);
}

BOOL frmHeader::OnInitDialog() {
  CDynDlg::OnInitDialog();
  // Loaded at the screen's top left corner.
  CRect r;
  GetWindowRect(&r);
  MoveWindow(0, 0, r.Width(), r.Height());
  for (int i = 0; i < 12; ++i)
    if (!prompts_[static_cast<std::size_t>(i)].empty()) {
      GotoDlgCtrl(GetDlgItem(txtHeader + i));
      // FALSE tells the dialog manager that the focus is already placed; TRUE would let it choose
      // the control itself.
      return FALSE;
    }
  GotoDlgCtrl(GetDlgItem(txtComment));
  return FALSE;
}

void frmHeader::OnOK() {
  CString text;
  for (int i = 0; i < 12; ++i) {
    // Cleared before the skip, so a prompt without a row always reads as empty.
    answers_[static_cast<std::size_t>(i)].clear();
    if (prompts_[static_cast<std::size_t>(i)].empty()) continue;
    GetDlgItemText(txtHeader + i, text);
    answers_[static_cast<std::size_t>(i)] = text.str();
  }
  GetDlgItemText(txtComment, text);
  comment_ = text.str();
  CDynDlg::OnOK();
}

bool frmHeader::Ask() { return DoModal() == IDOK; }

// Splits at each CR LF, the line break of a multiline edit box. "A\r\n\r\nB" gives "A", "" and
// "B"; a trailing break gives a last empty line, and an empty comment gives no lines.
std::vector<std::string> frmHeader::CommentLines() const {
  std::vector<std::string> lines;
  if (comment_.empty()) return lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = comment_.find("\r\n", start);
    lines.push_back(comment_.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

}  // namespace classic
