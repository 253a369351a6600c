/*
 * Keeps one in-memory list of uploaded paths, oldest first, and a dialog that copies from it. Both
 * ways of adding remove an equal path before they append, so no two entries differ only in the
 * case of their letters. Saving and the dialog walk the list backwards to put the newest first,
 * while loading reads the numbered keys from highest to lowest, which restores the same order.
 */
#include "terminals/autofire/RecentFiles.h"

#include <strings.h>

#include "platform/mfc/Clipboard.h"
#include "platform/mfc/Resources.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Profile.h"

namespace ptaf {

namespace {

// Limits only what the settings file holds; the list in memory is not cut.
constexpr int kKept = 4;
constexpr const char* kNotFound = "<<Not Found>>";
constexpr const char* kNote =
    "This dialog can help you match the uploaded .AFM file name to the .HEX or .XML file name, as required by the "
    "Data Conversion module of Tarnwell's TWL Data Processing. First, upload the .HEX or .XML file.  Then use this "
    "dialog to copy the file name (without extension) to the Windows clipboard. Then upload the .AFM file, pasting "
    "the file name into the file dialog.";

std::vector<std::unique_ptr<CMyPath>>& List() {
  static std::vector<std::unique_ptr<CMyPath>> list;
  return list;
}

std::string Key(int k) { return tw::os::CrtFormat("recent file %d", k); }

// The first entry equal to the path without regard to case goes.
void RemoveEntry(const std::string& path) {
  auto& list = List();
  for (auto it = list.begin(); it != list.end(); ++it)
    if (strcasecmp((*it)->path.c_str(), path.c_str()) == 0) {
      // The erase invalidates the iterator, so the loop must end here. One removal is enough
      // because the list never holds an equal path twice.
      list.erase(it);
      return;
    }
}

}  // namespace

const std::vector<std::unique_ptr<CMyPath>>& RecentUploads() { return List(); }

void AddRecentUpload(const std::string& path, bool save, const std::string& iniFile) {
  RemoveEntry(path);
  auto& list = List();
  list.push_back(std::make_unique<CMyPath>(path));
  if (!save) return;
  int k = 1;
  // With A, B, C, D, E in the list, key 1 gets E, 2 gets D, 3 gets C and 4 gets B; A stays in
  // memory only. With fewer entries the higher keys are not written.
  for (auto it = list.rbegin(); it != list.rend() && k <= kKept; ++it, ++k)
    WritePrivateProfileString(kRecentUploadsSection, Key(k).c_str(), (*it)->path.c_str(), iniFile.c_str());
}

void ClearRecentUploads() { List().clear(); }

void LoadRecentUploads(const std::string& iniFile) {
  // Key 1 is read last and so ends up as the newest entry. If two keys hold the same path, the
  // lower number wins, as its later read replaces the other. Entries already in the list are kept.
  for (int k = kKept; k >= 1; --k) {
    char text[260] = {};
    GetPrivateProfileString(kRecentUploadsSection, Key(k).c_str(), kNotFound, text, sizeof text, iniFile.c_str());
    const std::string path = text;
    if (path.empty() || path == kNotFound) continue;
    RemoveEntry(path);
    List().push_back(std::make_unique<CMyPath>(path));
  }
}

// "C:\data\cast01.hex" has its last separator at 7 and its last dot at 14, so 6 characters from 8
// are taken: "cast01". Only the last extension goes: "a.b.hex" gives "a.b". In "C:\run.1\cast" the
// dot belongs to the folder, so the result is empty.
std::string FileNameWithoutExtension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t separator = path.find_last_of("\\/");
  if (dot == std::string::npos) return {};
  const std::size_t start = separator == std::string::npos ? 0 : separator + 1;
  if (separator != std::string::npos && dot < separator) return {};
  return path.substr(start, dot - start);
}

void CopyTextToClipboard(CWnd* /*owner*/, const std::string& text) {
  // With no entry selected, or a name without a dot, the clipboard keeps what it had.
  if (text.empty()) return;
  tw::mfc::SetClipboardBytes(CF_TEXT, text);
}

void ShowRecentUploadsDialog(CWnd* parent) {
  CRecentFilesDlg dialog(parent);
  dialog.DoModal();
}

void CRecentFilesDlg::RegisterTemplate() {
  // Each dialog object calls this from its constructor; the template is added only once.
  if (tw::mfc::HoldsDialogResource(IDD, kCaption)) return;
  DLGTEMPLATE t;
  t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_CENTER;
  t.caption = kCaption;
  t.cx = 330;
  t.cy = 190;
  // Without LBS_SORT the list box keeps the order in which OnInitDialog adds the rows.
  tw::mfc::AddDialogItem(t, "ListBox", IDC_LIST, LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP, "", 7,
                         7, 316, 60);
  tw::mfc::AddDialogItem(t, "Static", IDC_NOTE, SS_LEFT, "", 7, 72, 316, 56);
  tw::mfc::AddDialogItem(t, "Button", IDC_STATIC, BS_GROUPBOX, "Copy to Windows Clipboard", 7, 132, 232, 34);
  tw::mfc::AddDialogItem(t, "Button", IDC_FILE_NAME_ONLY, BS_DEFPUSHBUTTON | WS_TABSTOP,
                         "File name only - no extension", 14, 145, 124, 14);
  tw::mfc::AddDialogItem(t, "Button", IDC_FULL_PATH, BS_PUSHBUTTON | WS_TABSTOP, "Full path", 146, 145, 86, 14);
  tw::mfc::AddDialogItem(t, "Button", IDC_HELP_RECENT, BS_PUSHBUTTON | WS_TABSTOP, "Help", 263, 132, 60, 14);
  tw::mfc::AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Exit", 263, 152, 60, 14);
  tw::mfc::AddDialogResource(IDD, t);
}

CRecentFilesDlg::CRecentFilesDlg(CWnd* parent) : CDialog(IDD, parent) { RegisterTemplate(); }

BOOL CRecentFilesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_LIST));
  const auto& entries = RecentUploads();
  // Row 0 is the newest upload and starts out selected.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) list->AddString((*it)->path.c_str());
  if (!entries.empty()) list->SetCurSel(0);
  SetDlgItemText(IDC_NOTE, kNote);
  return TRUE;
}

std::string CRecentFilesDlg::Selected() const {
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_LIST));
  const int selected = list->GetCurSel();
  // GetCurSel gives a negative value when nothing is selected, as with an empty list.
  if (selected < 0) return {};
  CString text;
  list->GetText(selected, text);
  return text.str();
}

BOOL CRecentFilesDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Copying leaves the dialog open, so several copies can be made; Exit reaches the base class as
  // IDCANCEL.
  switch (LOWORD(wParam)) {
    case IDC_FILE_NAME_ONLY: CopyTextToClipboard(this, FileNameWithoutExtension(Selected())); return TRUE;
    case IDC_FULL_PATH: CopyTextToClipboard(this, Selected()); return TRUE;
    case IDC_HELP_RECENT:
      if (CWinApp* app = AfxGetApp()) app->WinHelp(kHelpContext, 1);
      return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

}  // namespace ptaf
