/*
 * Lays out a Yes/No question in code, runs it and reports the answer. The constructor turns
 * Template() into the dialog's resource, DisplayDialog runs it, and both the buttons and
 * cancelling pass through End, which keeps the tick box before closing. The version flag is shared
 * by all instances and read while the template is built, so SetDeviceType has to run before
 * construction to affect the text.
 */
#include "terminal/link/OptionUnitizeDialog.h"

#include <atomic>
#include <string>

#include "terminal/link/Settings.h"

namespace TWTerminal {

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
std::atomic<bool> g_bNeedsVersion721i{false};

CBuildDlg Template() {
  using D = COptionUnitizeDialog;
  CBuildDlg b(1024, 512);
  b.SetDlg(kDialogStyle, "Convert raw data to engineering units");
  b.SetMargins(8, 6);
  const char* lines[] = {
      "Convert the uploaded .hex file (raw data) to a .cnv file (engineering units) in TWL Data Processing's Data "
      "Conversion module.",
      D::NeedsVersion721i() ? "TWL Data Processing version 7.21i or greater is required."
                            : "TWL Data Processing version 7.21c or greater is required.",
      "Launch the Data Conversion module now?"};
  const UINT ids[] = {D::kLine1Id, D::kLine2Id, D::kLine3Id};
  for (int i = 0; i < 3; ++i) {
    b.SetControl(ids[i], WC_STATIC, WS_VISIBLE | SS_LEFT, lines[i], b.FindExtent(lines[i]) + 4, 8);
    if (i == 0) {
      b.SetX(8, ids[i]);
      b.SetY(6, ids[i]);
    } else {
      b.PosBelow(ids[i], ids[i - 1], 7, CBuildDlg::kAlignLeft);
    }
  }
  b.SetControl(D::kDoNotShowId, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, "Do not show this dialog again.",
               b.FindExtent("Do not show this dialog again.") + 16, 10);
  b.PosBelow(D::kDoNotShowId, D::kLine3Id, 7, CBuildDlg::kAlignLeft);
  const int buttonWidth = 3 * b.FindExtent("Yes") + 24;
  const int firstLineWidth = b.FindExtent(lines[0]) + 4;
  b.SetControl(IDYES, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "Yes", buttonWidth, 14);
  b.PosBelow(IDYES, D::kDoNotShowId, 7, CBuildDlg::kAlignLeft);
  b.SetX(8 + (firstLineWidth - 2 * buttonWidth - 6) / 2, IDYES);
  b.SetControl(IDNO, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "No", buttonWidth, 14);
  b.PosRight(IDNO, IDYES, 6, CBuildDlg::kAlignTop);
  return b;
}

}  // namespace

COptionUnitizeDialog::COptionUnitizeDialog() {
  CBuildDlg b = Template();
  SetTemplate(b);
}

void COptionUnitizeDialog::SetDeviceType(const CString& deviceType) {
  // The match is case-sensitive, and a type without these letters sets the flag back to false.
  g_bNeedsVersion721i = std::string(deviceType.GetString()).find("ODO") != std::string::npos;
}

bool COptionUnitizeDialog::NeedsVersion721i() { return g_bNeedsVersion721i; }

int COptionUnitizeDialog::DisplayDialog() {
  // Any result but IDYES, a failed DoModal included, counts as No.
  const int result = DoModal() == IDYES ? IDYES : IDNO;
  if (m_bDoNotShow) SetOption_PromptLaunchUnitize(0);
  return result;
}

void COptionUnitizeDialog::End(int button) {
  // The box has to be read before EndDialog, as its control no longer exists once DoModal has
  // returned.
  if (auto* box = static_cast<CButton*>(GetDlgItem(kDoNotShowId))) m_bDoNotShow = box->GetCheck() == BST_CHECKED;
  EndDialog(button);
}

BOOL COptionUnitizeDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && (id == IDYES || id == IDNO)) {
    End(static_cast<int>(id));
    return TRUE;
  }
  return CDynDlg::OnCommand(wParam, lParam);
}

void COptionUnitizeDialog::OnCancel() { End(IDNO); }

}  // namespace TWTerminal
