#include "classic/portalk/common/frmFileExists.h"

#include <algorithm>

#include "classic/portalk/common/Twips.h"

namespace classic {

BEGIN_MESSAGE_MAP(frmFileExists, CDynDlg)
  ON_BN_CLICKED(cmdOverWrite, &frmFileExists::OnOverWrite)
  ON_BN_CLICKED(CmdNewName, &frmFileExists::OnNewName)
END_MESSAGE_MAP()

frmFileExists::frmFileExists(const std::string& path, const std::string& middleCaption, NameChooser chooseName,
                             CWnd* parent)
    : middle_(middleCaption), chooseName_(std::move(chooseName)) {
  // The question is the window's title and is said again in its body, where
  // a long path is read whole whatever the title bar shows of it.
  const std::string question = path + " already exists";
  CBuildDlg b(1024, 512);
  b.SetDlg(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, question.c_str());
  const int margin = 8, buttonWidth = 50;
  const int textWidth = b.FindExtent(question.c_str()) + 2;
  b.SetControl(lblQuestion, WC_STATIC, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, question.c_str(), textWidth, 10);
  b.SetX(margin, lblQuestion);
  b.SetY(8, lblQuestion);
  // As wide as the question, the three buttons spread evenly below it.
  const int width = std::max(3 * buttonWidth + 4 * margin, textWidth + 2 * margin);
  const int gap = (width - 3 * buttonWidth) / 4;
  const DWORD style = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  const int row = 26;
  b.SetControl(cmdOverWrite, WC_BUTTON, style | BS_DEFPUSHBUTTON, "OverWrite", buttonWidth, 14);
  b.SetX(gap, cmdOverWrite);
  b.SetY(row, cmdOverWrite);
  b.SetControl(CmdNewName, WC_BUTTON, style, middle_.c_str(), buttonWidth, 14);
  b.SetX(buttonWidth + 2 * gap, CmdNewName);
  b.SetY(row, CmdNewName);
  b.SetControl(cmdCancel, WC_BUTTON, style, "Cancel", buttonWidth, 14);
  b.SetX(2 * buttonWidth + 3 * gap, cmdCancel);
  b.SetY(row, cmdCancel);
  b.SetMargins(gap, 10);
  m_pParentWnd = parent;
  SetTemplate(b);
}

frmFileExists::EChoice frmFileExists::Ask() {
  choice_ = EChoice::kNone;
  name_.clear();
  if (DoModal() != IDOK && choice_ == EChoice::kNone) choice_ = EChoice::kCancel;
  return choice_;
}

BOOL frmFileExists::OnInitDialog() {
  CDynDlg::OnInitDialog();
  // 2000 twips below and 1300 right of the main window's top left corner.
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) {
    CRect r, own;
    main->GetWindowRect(&r);
    GetWindowRect(&own);
    MoveWindow(r.left + TwipsToPixels(1300), r.top + TwipsToPixels(2000), own.Width(), own.Height());
  }
  return TRUE;
}

void frmFileExists::OnOverWrite() {
  choice_ = EChoice::kOverWrite;
  EndDialog(IDOK);
}

void frmFileExists::OnNewName() {
  if (middle_ == "Append") {
    choice_ = EChoice::kAppend;
    EndDialog(IDOK);
    return;
  }
  std::string path;
  if (!chooseName_ || !chooseName_(path)) return;  // the dialog cancelled: stay
  if (path.empty()) {
    choice_ = EChoice::kCancel;
  } else {
    choice_ = EChoice::kNewName;
    name_ = path;
  }
  EndDialog(IDOK);
}

void frmFileExists::OnCancel() {
  choice_ = EChoice::kCancel;
  CDynDlg::OnCancel();
}

}  // namespace classic
