/*
 * Asks a yes-or-no question through a dialog whose template is built in memory, sized from the
 * paths it will list. The constructor lays it out, OnInitDialog fills the list once the window
 * exists, and the buttons and a cancel are turned into IDYES or IDNO.
 */
#include "terminal/link/QueryOverwriteMultipleFilesDialog.h"

#include <algorithm>

namespace TWTerminal {

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr int kLineHeight = 12;
constexpr int kMaxLines = 10;
constexpr int kEmptyListWidth = 300;

// Each control is placed against an earlier one, so their order matters. With 3 paths, the widest
// 200 units, the list is 228 wide and 36 high; from 10 paths on it stays 120 high.
CBuildDlg Template(const CStringArray& paths) {
  CBuildDlg b(1024, 512);
  b.SetDlg(kDialogStyle, "Upload Data");
  b.SetMargins(8, 6);
  int widest = 0;
  for (int i = 0; i < paths.GetSize(); ++i) widest = std::max(widest, b.FindExtent(paths[i].GetString()));
  const int width = paths.GetSize() == 0 ? kEmptyListWidth : widest + 8;
  const int lines = std::clamp(static_cast<int>(paths.GetSize()), 1, kMaxLines);
  using Q = CQueryOverwriteMultipleFilesDialog;
  b.SetControl(Q::kPromptId, WC_STATIC, WS_VISIBLE | SS_LEFT, "Overwrite the following files?", width + 20, 8);
  b.SetX(8, Q::kPromptId);
  b.SetY(6, Q::kPromptId);
  b.SetControl(Q::kListId, WC_EDIT, WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
               "", width + 20, kLineHeight * lines);
  b.PosBelow(Q::kListId, Q::kPromptId, 4, CBuildDlg::kAlignLeft);
  b.SetControl(IDYES, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "Yes", 42, 14);
  b.PosBelow(IDYES, Q::kListId, 6, CBuildDlg::kAlignLeft);
  b.SetControl(IDNO, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "No", 42, 14);
  b.PosRight(IDNO, IDYES, 6, CBuildDlg::kAlignTop);
  return b;
}

}  // namespace

// Keeps a reference to the paths, not a copy: the array must outlive the dialog.
CQueryOverwriteMultipleFilesDialog::CQueryOverwriteMultipleFilesDialog(const CStringArray& paths, CWnd* parent)
    : m_paths(paths) {
  CBuildDlg b = Template(paths);
  m_pParentWnd = parent;
  SetTemplate(b);
}

int CQueryOverwriteMultipleFilesDialog::DisplayDialog(const CStringArray& paths, CWnd* parent) {
  CQueryOverwriteMultipleFilesDialog dialog(paths, parent);
  // A DoModal that fails returns neither button's identifier, so it counts as No.
  return dialog.DoModal() == IDYES ? IDYES : IDNO;
}

BOOL CQueryOverwriteMultipleFilesDialog::OnInitDialog() {
  CDynDlg::OnInitDialog();
  if (auto* list = static_cast<CEdit*>(GetDlgItem(kListId))) {
    for (int i = 0; i < m_paths.GetSize(); ++i) {
      const int end = list->GetWindowTextLength();
      // An empty selection at the end makes ReplaceSel append; any other selection would replace
      // paths already listed.
      list->SetSel(end, end);
      CString line = m_paths[i];
      line += "\r\n";
      list->ReplaceSel(line);
    }
  }
  return TRUE;
}

BOOL CQueryOverwriteMultipleFilesDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && (id == IDYES || id == IDNO)) {
    EndDialog(static_cast<int>(id));
    return TRUE;
  }
  return CDynDlg::OnCommand(wParam, lParam);
}

void CQueryOverwriteMultipleFilesDialog::OnCancel() { EndDialog(IDNO); }

}  // namespace TWTerminal
