/*
 * Runs a small dialog that picks an .asc file, checks its header and converts it. The constructor
 * lays out the controls, and OnCommand routes the two button clicks to the select and convert
 * handlers. Both handlers leave the file work to m_file and report through the read-only status
 * box. The path box links them: selection writes the path there and conversion reads it back.
 */
#include "tools/converters/cnv81imhex/Cnv81IMHexDlg.h"

#include <sys/stat.h>

#include "platform/mfc/CommonDialogs.h"

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME;
constexpr DWORD kPush = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// stat follows symbolic links, so a link to a regular file passes; an empty path, a missing file
// or a folder does not.
bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

CCnv81IMHexDlg::CCnv81IMHexDlg(CWnd* parent) {
  m_pParentWnd = parent;
  CBuildDlg b(1024, 512);
  b.SetDlg(kDialogStyle, " TWL 81-SM format 0 to ascii converter V 1.0");
  b.SetMargins(8, 6);
  b.SetControl(IDC_PATH, WC_EDIT, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "", 280, 14);
  b.SetX(8, IDC_PATH);
  b.SetY(8, IDC_PATH);
  b.SetControl(IDC_STATUS, WC_EDIT, WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY, "", 280, 14);
  // Each control from here on is placed against one already positioned, so the order of these
  // calls matters.
  b.PosBelow(IDC_STATUS, IDC_PATH, 6, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_SELECT_FILE, WC_BUTTON, kPush, "Select File", 60, 14);
  b.PosBelow(IDC_SELECT_FILE, IDC_STATUS, 10, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_CONVERT_FILE, WC_BUTTON, kPush, "Convert File", 60, 14);
  b.PosRight(IDC_CONVERT_FILE, IDC_SELECT_FILE, 6, CBuildDlg::kAlignTop);
  b.SetControl(IDCANCEL, WC_BUTTON, kPush, "&Exit", 60, 14);
  b.PosRight(IDCANCEL, IDC_CONVERT_FILE, 6, CBuildDlg::kAlignTop);
  SetTemplate(b);
}

BOOL CCnv81IMHexDlg::OnInitDialog() {
  CDynDlg::OnInitDialog();
  SetDlgItemText(IDC_PATH, "no file selected");
  ShowStatus("waiting for file selection");
  return TRUE;
}

void CCnv81IMHexDlg::ShowStatus(const std::string& text) { SetDlgItemText(IDC_STATUS, text.c_str()); }

// The low word of wParam is the control and the high word its notification. Anything but a click
// on these two buttons, Exit included, goes to the base class.
BOOL CCnv81IMHexDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_SELECT_FILE) {
    OnSelectFile();
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_CONVERT_FILE) {
    OnConvertFile();
    return TRUE;
  }
  return CDynDlg::OnCommand(wParam, lParam);
}

void CCnv81IMHexDlg::OnSelectFile() {
  ShowStatus("Waiting to convert file");
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                     "TWL 81-IM ASC file: (*.asc)| *.asc||", this);
  dialog.m_ofn.lpstrTitle = "Select TWL 81-IM format 0 file";
  // Cancelling keeps the path chosen earlier.
  if (dialog.DoModal() != IDOK) return;
  const std::string path = dialog.GetPathName().GetString();
  if (!IsRegularFile(path)) {
    SetDlgItemText(IDC_PATH, "Invalid .asc file");
    m_strPath.clear();
    return;
  }
  std::string status;
  const bool passed = m_file.CheckHeader(path, status);
  SetDlgItemText(IDC_PATH, path.c_str());
  // With no message from the header check, the status set on entry stays.
  if (!status.empty()) ShowStatus(status);
  // A file that fails the check still shows in the path box, but m_strPath is emptied.
  m_strPath = passed ? path : std::string();
}

void CCnv81IMHexDlg::OnConvertFile() {
  CString text;
  GetDlgItemText(IDC_PATH, text);
  std::string path = text.GetString();
  if (path.size() > 999) path.resize(999);
  ShowStatus("converting file");
  // Convert runs to its end first; its returned text then replaces "converting file".
  ShowStatus(m_file.Convert(path));
}
