/*
 * Builds the windows of three modal dialogs in code and runs them. Each constructor measures its
 * texts with a CBuildDlg, places the controls relative to one another and hands the finished
 * layout to SetTemplate; DoModal then creates the window, and OnInitDialog fills in what needs
 * live controls. The diagnostics dialog works on its own copy of the settings, which its handlers
 * refresh from the controls before using them and which goes back to the caller on OK. The message
 * list reports the user's choice through the dialog result alone.
 */
#include "platform/builddlg/StandardDialogs.h"

#include <algorithm>

#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/Process.h"
#include "platform/os/Shell.h"

namespace TWBuildDlg {
namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefaultButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;

// A null name or version is treated as empty text, so the box still opens with "About " or
// "Version ". Positions are relative: a control must have its final place before another is set
// against it, which is why the icon gets its coordinates first.
CBuildDlg AboutTemplate(LPCTSTR name, LPCTSTR version, int year) {
  CBuildDlg b(1024, 512);
  const std::string n = name ? name : "";
  b.SetDlg(kDialogStyle, ("About " + n).c_str());
  b.SetMargins(8, 6);
  const std::string versionText = std::string("Version ") + (version ? version : "");
  const std::string copyright = "Copyright (C) " + std::to_string(year);
  // All three texts share one width, the widest of them plus 8 but at least 100 units. If the
  // longest measures 70, 78 is raised to 100; if it measures 120, the width is 128.
  const int width = std::max(b.FindMaxExtent({n.c_str(), versionText.c_str(), copyright.c_str()}) + 8, 100);
  b.SetControl(CAboutDlg::kIcon, WC_STATIC, WS_VISIBLE | SS_ICON, "", 21, 20);
  b.SetX(8, CAboutDlg::kIcon);
  b.SetY(8, CAboutDlg::kIcon);
  // SS_NOPREFIX shows an ampersand in the name as it is instead of turning it into an underline.
  b.SetControl(CAboutDlg::kName, WC_STATIC, kLabel | SS_NOPREFIX, n.c_str(), width, 8);
  b.PosRight(CAboutDlg::kName, CAboutDlg::kIcon, 12, CBuildDlg::kAlignTop);
  b.SetControl(CAboutDlg::kVersion, WC_STATIC, kLabel | SS_NOPREFIX, versionText.c_str(), width, 8);
  b.PosBelow(CAboutDlg::kVersion, CAboutDlg::kName, 4, CBuildDlg::kAlignLeft);
  b.SetControl(CAboutDlg::kCopyright, WC_STATIC, kLabel, copyright.c_str(), width, 8);
  b.PosBelow(CAboutDlg::kCopyright, CAboutDlg::kVersion, 4, CBuildDlg::kAlignLeft);
  b.SetControl(IDOK, WC_BUTTON, kDefaultButton, "OK", 40, 14);
  // The right edge of OK lines up with the right edge of the text column.
  b.PosBelow(IDOK, CAboutDlg::kCopyright, 10, CBuildDlg::kAlignRight);
  return b;
}

}  // namespace

// ---- about box

CAboutDlg::CAboutDlg(UINT iconId, LPCTSTR name, LPCTSTR version, int year, CWnd* parent) : iconId_(iconId) {
  CBuildDlg b = AboutTemplate(name, version, year);
  // The base class is default constructed, so the owner is set directly; DoModal reads it from
  // this member.
  m_pParentWnd = parent;
  SetTemplate(b);
}

INT_PTR CAboutDlg::DisplayAboutDialog(UINT iconId, LPCTSTR name, LPCTSTR version, int year, CWnd* parent) {
  CAboutDlg dialog(iconId, name, version, year, parent);
  return dialog.DoModal();
}

BOOL CAboutDlg::OnInitDialog() {
  CDynDlg::OnInitDialog();
  if (HICON icon = ::LoadIcon(nullptr, MAKEINTRESOURCE(iconId_))) {
    // The same handle serves the picture control and, as the large icon, the window itself.
    if (auto* picture = static_cast<CStatic*>(GetDlgItem(kIcon))) picture->SetIcon(icon);
    SetIcon(icon, TRUE);
  }
  return TRUE;
}

// ---- diagnostics settings

BEGIN_MESSAGE_MAP(CDiagnosticsDlg, CDynDlg)
  ON_BN_CLICKED(kKeepLog, &CDiagnosticsDlg::OnKeepLog)
  ON_BN_CLICKED(kSelectPath, &CDiagnosticsDlg::OnSelectPath)
  ON_BN_CLICKED(kDisplayLog, &CDiagnosticsDlg::OnDisplayLog)
  ON_BN_CLICKED(kEraseLog, &CDiagnosticsDlg::OnEraseLog)
  ON_BN_CLICKED(kHelp, &CDiagnosticsDlg::OnHelpButton)
END_MESSAGE_MAP()

CDiagnosticsDlg::CDiagnosticsDlg(const SDiagnosticsDlgParamaters& params, CWnd* parent) : params_(params) {
  // The layout depends on programName only. The other settings are put into the controls by
  // OnInitDialog, since no window exists yet.
  CBuildDlg b(1024, 512);
  const std::string name = params.programName.str();
  b.SetDlg(kDialogStyle, ("Error log for " + name).c_str());
  b.SetMargins(8, 6);
  const std::string keep = "Keep an error log for " + name;
  // The 20 units beyond the text leave room for the check mark.
  b.SetControl(kKeepLog, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, keep.c_str(), b.FindExtent(keep.c_str()) + 20, 10);
  b.SetX(8, kKeepLog);
  b.SetY(8, kKeepLog);
  // Both labels get the width of the wider one, so the path box and the level list start at the
  // same x.
  const int label = b.FindMaxExtent({"Path:", "Level:"}) + 8;
  b.SetControl(kPathLabel, WC_STATIC, kLabel, "Path:", label, 10);
  b.PosBelow(kPathLabel, kKeepLog, 8, CBuildDlg::kAlignLeft);
  // Read-only: the path changes through Select Path, not by typing.
  b.SetControl(kPath, WC_EDIT, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL, "", 200, 12);
  b.PosRight(kPath, kPathLabel, 2, CBuildDlg::kAlignTop);
  b.SetControl(kSelectPath, WC_BUTTON, kButton, "Select Path", 50, 14);
  b.PosRight(kSelectPath, kPath, 4, CBuildDlg::kAlignMiddle);
  b.SetControl(kLevelLabel, WC_STATIC, kLabel, "Level:", label, 10);
  b.PosBelow(kLevelLabel, kPathLabel, 8, CBuildDlg::kAlignLeft);
  // For a combo box the height, here 60, includes the opened list. PosBelowCombo therefore places
  // the next row by the closed height.
  b.SetComboBox(kLevel, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                b.FindMaxExtent({"Log errors", "Log warnings", "Log information"}) + 20, 60);
  b.PosRight(kLevel, kLevelLabel, 2, CBuildDlg::kAlignTop);
  b.SetControl(kDisplayLog, WC_BUTTON, kButton, "Display Log File", 70, 14);
  b.PosBelowCombo(kDisplayLog, kLevel, 10, CBuildDlg::kAlignLeft);
  // PosBelowCombo aligned the button with the combo box; this moves it back to the left margin. It
  // must happen before Erase and OK are placed, because both take their position from this button.
  b.SetX(8, kDisplayLog);
  b.SetControl(kEraseLog, WC_BUTTON, kButton, "Erase Log File", 70, 14);
  b.PosRight(kEraseLog, kDisplayLog, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDOK, WC_BUTTON, kDefaultButton, "OK", 50, 14);
  b.PosBelow(IDOK, kDisplayLog, 10, CBuildDlg::kAlignLeft);
  b.SetControl(IDCANCEL, WC_BUTTON, kButton, "Cancel", 50, 14);
  b.PosRight(IDCANCEL, IDOK, 4, CBuildDlg::kAlignTop);
  b.SetControl(kHelp, WC_BUTTON, kButton, "Help", 50, 14);
  b.PosRight(kHelp, IDCANCEL, 4, CBuildDlg::kAlignTop);
  m_pParentWnd = parent;
  SetTemplate(b);
}

INT_PTR CDiagnosticsDlg::DisplayDialog(SDiagnosticsDlgParamaters& params, CWnd* parent) {
  CDiagnosticsDlg dialog(params, parent);
  const INT_PTR result = dialog.DoModal();
  // Any other result, including a failure to open the dialog, leaves the caller's record as it
  // was.
  if (result == IDOK) {
    params.keepLog = dialog.params_.keepLog;
    params.logPath = dialog.params_.logPath;
    params.level = dialog.params_.level;
  }
  return result;
}

BOOL CDiagnosticsDlg::OnInitDialog() {
  CDynDlg::OnInitDialog();
  auto* level = static_cast<CComboBox*>(GetDlgItem(kLevel));
  // The row number is the level itself, so the order of the texts matters and the list must stay
  // unsorted.
  for (const char* text : {"Log errors", "Log warnings", "Log information"}) level->AddString(text);
  // A level the rows cannot show (3, developer debugging, set in the settings
  // file) selects no row and stays as it is unless the user picks one.
  level->SetCurSel(params_.level >= 0 && params_.level <= 2 ? params_.level : -1);
  CheckDlgButton(kKeepLog, params_.keepLog ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(kPath, params_.logPath);
  GetDlgItem(kHelp)->ShowWindow(params_.showHelp > 0 ? SW_SHOW : SW_HIDE);
  // Must follow CheckDlgButton, because EnableControls looks at the check box and not at params_.
  EnableControls();
  return TRUE;
}

// Serves both the first display and each click on the check box, which has already toggled itself
// when OnKeepLog runs. The path box, OK, Cancel and Help are not affected.
void CDiagnosticsDlg::EnableControls() {
  const BOOL on = IsDlgButtonChecked(kKeepLog) == BST_CHECKED;
  for (int id : {kSelectPath, kLevel, kDisplayLog, kEraseLog}) GetDlgItem(id)->EnableWindow(on);
}

// Brings params_ up to date with the window. The flag is reduced to 0 or 1, and with no row
// selected GetCurSel gives -1, so the old level is kept.
void CDiagnosticsDlg::ReadControls() {
  params_.keepLog = IsDlgButtonChecked(kKeepLog) == BST_CHECKED ? 1 : 0;
  const int level = static_cast<CComboBox*>(GetDlgItem(kLevel))->GetCurSel();
  if (level >= 0) params_.level = level;
  GetDlgItemText(kPath, params_.logPath);
}

void CDiagnosticsDlg::OnKeepLog() { EnableControls(); }

void CDiagnosticsDlg::OnSelectPath() {
  ReadControls();
  const bool exists = tw::os::FileExists(params_.logPath.str());
  // FALSE makes this a save dialog, so a file that does not exist yet can be named. The current
  // path is proposed only if its file exists.
  CFileDialog dialog(FALSE, ".txt", exists ? params_.logPath.GetString() : nullptr, OFN_HIDEREADONLY,
                     "Text Files (*.txt)|*.txt||", this);
  // The dialog structure holds just a pointer to the title, so the string must live until DoModal
  // returns.
  const std::string title = "Path for " + params_.programName.str() + "'s Diagnostics Log";
  dialog.m_ofn.lpstrTitle = title.c_str();
  // The choice goes into the path box only; the next ReadControls carries it to params_.
  if (dialog.DoModal() == IDOK) SetDlgItemText(kPath, dialog.GetPathName());
}

void CDiagnosticsDlg::OnDisplayLog() {
  ReadControls();
  tw::os::StartTextViewer(params_.logPath.str());
}

// The deletion happens at once, on the path shown in the window, and a later Cancel does not bring
// the file back.
void CDiagnosticsDlg::OnEraseLog() {
  ReadControls();
  const CString question = "Erase file " + params_.logPath + "?";
  if (MessageBox(question, nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES) ::DeleteFile(params_.logPath);
}

// Whether the button is shown depends on showHelp, not on the topic, so a visible button with a
// negative topic does nothing.
void CDiagnosticsDlg::OnHelpButton() {
  if (CWinApp* app = AfxGetApp(); app && params_.helpTopic >= 0) app->WinHelp(static_cast<DWORD_PTR>(params_.helpTopic));
}

void CDiagnosticsDlg::OnOK() {
  // The controls have to be read while they still exist; DisplayDialog copies params_ after the
  // window is gone.
  ReadControls();
  EndDialog(IDOK);
}

// ---- list of messages

CMultipleMessagesDlg::CMultipleMessagesDlg(const CStringArray& lines, LPCTSTR heading, LPCTSTR caption, int buttons,
                                           CWnd* parent) {
  // The lines are kept as a copy because OnInitDialog needs them later to fill the list.
  lines_.Copy(lines);
  CBuildDlg b(1024, 512);
  b.SetDlg(kDialogStyle, caption);
  b.SetMargins(8, 6);
  int widest = b.FindExtent(heading);
  for (const CString& line : lines_) widest = std::max(widest, b.FindExtent(line) + 12);
  // Keeps the width between 120 and 400 units: a widest line of 50 gives 62 and is raised to 120,
  // one of 500 gives 512 and is cut to 400.
  widest = std::clamp(widest, 120, 400);
  b.SetControl(kHeading, WC_STATIC, kLabel | SS_NOPREFIX, heading, widest, 10);
  b.SetX(8, kHeading);
  b.SetY(8, kHeading);
  // The list is one to ten rows high. Two lines give 2 * 9 + 4 = 22 units, 25 lines give 94 and
  // are scrolled, and an empty array still gets one row.
  const int shown = std::clamp(static_cast<int>(lines_.GetSize()), 1, 10);
  b.SetControl(kList, WC_LISTBOX,
               WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOSEL | LBS_NOINTEGRALHEIGHT, "", widest,
               shown * 9 + 4);
  b.PosBelow(kList, kHeading, 4, CBuildDlg::kAlignLeft);
  UINT last = kList;
  // The first button goes below the list and each later one to the right of the one before, which
  // `last` remembers.
  auto addButton = [&](int id, const char* text, bool isDefault) {
    b.SetControl(static_cast<UINT>(id), WC_BUTTON, isDefault ? kDefaultButton : kButton, text, 50, 14);
    if (last == kList) {
      b.PosBelow(static_cast<UINT>(id), kList, 8, CBuildDlg::kAlignLeft);
    } else {
      b.PosRight(static_cast<UINT>(id), last, 4, CBuildDlg::kAlignTop);
    }
    last = static_cast<UINT>(id);
  };
  // Yes carries IDOK, so callers can test for the same result with each set of buttons. A value
  // other than kYesNo or kOkCancel gives a lone OK.
  if (buttons == kYesNo) {
    addButton(IDOK, "&Yes", true);
    addButton(IDNO, "&No", false);
  } else {
    addButton(IDOK, "OK", true);
    if (buttons == kOkCancel) addButton(IDCANCEL, "Cancel", false);
  }
  m_pParentWnd = parent;
  SetTemplate(b);
}

INT_PTR CMultipleMessagesDlg::DisplayDialog(const CStringArray& lines, LPCTSTR heading, LPCTSTR caption, int buttons,
                                            CWnd* parent) {
  CMultipleMessagesDlg dialog(lines, heading, caption, buttons, parent);
  return dialog.DoModal();
}

BOOL CMultipleMessagesDlg::OnInitDialog() {
  CDynDlg::OnInitDialog();
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  for (const CString& line : lines_) list->AddString(line);
  return TRUE;
}

// MFC dialogs close by themselves on IDOK and IDCANCEL but not on IDNO, so No is ended here.
// Everything else goes to the base class.
BOOL CMultipleMessagesDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDNO && HIWORD(wParam) == BN_CLICKED) {
    EndDialog(IDNO);
    return TRUE;
  }
  return CDynDlg::OnCommand(wParam, lParam);
}

}  // namespace TWBuildDlg
