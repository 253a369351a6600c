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
  const std::string caption = path + " already exists";
  CBuildDlg b(1024, 512);
  b.SetDlg(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, caption.c_str());
  // As wide as the caption asks (the font's size times its length, in
  // twips), the three buttons spread evenly.
  const int buttonWidth = 50;
  const int width = std::max(3 * buttonWidth + 4 * 8,
                             TwipsToPixels(8L * static_cast<long>(caption.size()) * 10) * 4 / 6);
  const int gap = (width - 3 * buttonWidth) / 4;
  const DWORD style = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  b.SetControl(cmdOverWrite, WC_BUTTON, style | BS_DEFPUSHBUTTON, "OverWrite", buttonWidth, 14);
  b.SetX(gap, cmdOverWrite);
  b.SetY(10, cmdOverWrite);
  b.SetControl(CmdNewName, WC_BUTTON, style, middle_.c_str(), buttonWidth, 14);
  b.SetX(buttonWidth + 2 * gap, CmdNewName);
  b.SetY(10, CmdNewName);
  b.SetControl(cmdCancel, WC_BUTTON, style, "Cancel", buttonWidth, 14);
  b.SetX(2 * buttonWidth + 3 * gap, cmdCancel);
  b.SetY(10, cmdCancel);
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
