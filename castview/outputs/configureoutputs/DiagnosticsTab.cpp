/*
 * Lays out and runs a page with two equal blocks of controls, block 0 for Castview's log and block
 * 1 for CastviewAcq's. The control IDs of the blocks differ by 10, so one set of handlers serves
 * both: OnCommand works out the block and passes it on. Each change goes straight into m_settings.
 * For block 0 the handlers then also reopen or close this program's own log, which reads its path
 * and level back from m_settings, so the setting has to be stored first.
 */
#include "castview/outputs/configureoutputs/DiagnosticsTab.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/Shell.h"
#include "platform/utility/FileDialogVistaOptional.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

using TWUtility::CDiagnostics;

namespace {

constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_MODALFRAME;
constexpr int kContentWidth = 310;
constexpr const char* kProgramNames[] = {"Castview.exe", "CastviewAcq.exe"};
// Indexed by block, like kProgramNames.
constexpr const char* kPathTitles[] = {"Path for Castview's Diagnostics", "Path for CastviewAcq.exe's Diagnostics"};
// The number beside each text is the level that is stored in the settings and passed to
// CDiagnostics::Initialize; it travels as the list item's data.
constexpr std::pair<const char*, int> kLevels[] = {{"Log errors", 0}, {"Log warnings", 1}, {"Log information", 2}};

}  // namespace

void BuildDiagnosticsTabTemplate(CBuildDlg& b) {
  b.SetDlg(kPageStyle, "Diagnostics");
  b.SetMargins(8, 6);
  // Both labels get the width of the wider one, so the level list and the path field start at the
  // same x.
  const int labelWidth = b.FindMaxExtent({"Level:", "Path:"}) + 4;
  const int buttonWidth = b.FindMaxExtent({"Select Path", "Display Log File", "Erase Log File"}) + 12;
  const int inner = kContentWidth - 12;
  for (int block = 0; block < 2; ++block) {
    const auto id = [block](UINT control) { return DiagnosticsControl(control, block); };
    b.SetControl(id(IDC_DIAGNOSTICS_NOTE), WC_STATIC, WS_VISIBLE | SS_LEFT, "", inner, 18);
    // Only the first block has a fixed place. The second hangs below the first one's group box,
    // which therefore has to be drawn by the time the loop comes round again.
    if (block == 0) {
      b.SetX(14, id(IDC_DIAGNOSTICS_NOTE));
      b.SetY(18, id(IDC_DIAGNOSTICS_NOTE));
    } else {
      b.PosBelow(id(IDC_DIAGNOSTICS_NOTE), DiagnosticsControl(IDC_DIAGNOSTICS_GROUP, 0), 14, CBuildDlg::kAlignKeep);
      b.SetX(14, id(IDC_DIAGNOSTICS_NOTE));
    }
    const std::string keep = std::string("Keep a diagnostics log for ") + kProgramNames[block];
    b.SetControl(id(IDC_DIAGNOSTICS_KEEP_LOG), WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, keep.c_str(),
                 b.FindExtent(keep.c_str()) + 20, 10);
    b.PosBelow(id(IDC_DIAGNOSTICS_KEEP_LOG), id(IDC_DIAGNOSTICS_NOTE), 4, CBuildDlg::kAlignLeft);
    b.SetControl(id(IDC_DIAGNOSTICS_LEVEL_LABEL), WC_STATIC, WS_VISIBLE | SS_LEFT, "Level:", labelWidth, 8);
    b.PosBelow(id(IDC_DIAGNOSTICS_LEVEL_LABEL), id(IDC_DIAGNOSTICS_KEEP_LOG), 8, CBuildDlg::kAlignLeft);
    // The height of 48 includes the dropped list, not just the closed box.
    b.SetComboBox(id(IDC_DIAGNOSTICS_LEVEL), WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                  b.FindExtent("Log information") + 24, 48);
    b.PosRight(id(IDC_DIAGNOSTICS_LEVEL), id(IDC_DIAGNOSTICS_LEVEL_LABEL), 4, CBuildDlg::kAlignTop);
    b.SetControl(id(IDC_DIAGNOSTICS_PATH_LABEL), WC_STATIC, WS_VISIBLE | SS_LEFT, "Path:", labelWidth, 8);
    b.PosBelowCombo(id(IDC_DIAGNOSTICS_PATH_LABEL), id(IDC_DIAGNOSTICS_LEVEL), 8, CBuildDlg::kAlignKeep);
    b.SetX(b.GetX(id(IDC_DIAGNOSTICS_LEVEL_LABEL)), id(IDC_DIAGNOSTICS_PATH_LABEL));
    // Label, gap of 4 and field together fill the inner width: with 310 - 12 = 298 and a label of
    // 24, the field gets 270.
    b.SetControl(id(IDC_DIAGNOSTICS_PATH), WC_EDIT, WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY, "",
                 inner - labelWidth - 4, 12);
    b.PosRight(id(IDC_DIAGNOSTICS_PATH), id(IDC_DIAGNOSTICS_PATH_LABEL), 4, CBuildDlg::kAlignTop);
    const UINT buttons[] = {IDC_DIAGNOSTICS_SELECT_PATH, IDC_DIAGNOSTICS_DISPLAY_LOG, IDC_DIAGNOSTICS_ERASE_LOG};
    const char* captions[] = {"Select Path", "Display Log File", "Erase Log File"};
    // The first button starts a new row under the path label; each later one goes to the right of
    // the button before it.
    for (int i = 0; i < 3; ++i) {
      b.SetControl(id(buttons[i]), WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, captions[i], buttonWidth, 14);
      if (i == 0) {
        b.PosBelow(id(buttons[i]), id(IDC_DIAGNOSTICS_PATH_LABEL), 8, CBuildDlg::kAlignLeft);
      } else {
        b.PosRight(id(buttons[i]), id(buttons[i - 1]), 6, CBuildDlg::kAlignTop);
      }
    }
    const std::string group = block == 0 ? "Castview" : "CastviewAcq";
    // Created with no size, because DrawBox then stretches it around everything from the note to
    // the Erase button; those controls must be placed first.
    b.SetControl(id(IDC_DIAGNOSTICS_GROUP), WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, group.c_str(), 0, 0);
    b.DrawBox(id(IDC_DIAGNOSTICS_GROUP), id(IDC_DIAGNOSTICS_NOTE), id(IDC_DIAGNOSTICS_ERASE_LOG), 6, 6, 10);
  }
}

// An empty path, a path that stat cannot resolve and anything but a regular file count as nothing
// to empty and give true. The file is cut to length 0 in place and not created, since O_CREAT is
// not passed. False means that the open or the close failed.
bool EmptyLogFile(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return false;
  return ::close(fd) == 0;
}

CConfigureOutputsDiagnostics::CConfigureOutputsDiagnostics(BOOL running, CBuildDlg& builder,
                                                           CDiagnosticsSettingsAccess& settings)
    : CDynPropertyPage(builder), m_bRunning(running), m_settings(settings) {}

BOOL CConfigureOutputsDiagnostics::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  SetHelpID(kDiagnosticsTabHelpContext);
  for (int block = 0; block < 2; ++block) {
    const auto id = [block](UINT control) { return DiagnosticsControl(control, block); };
    CheckDlgButton(id(IDC_DIAGNOSTICS_KEEP_LOG), m_settings.GetLogEnabled(block) ? BST_CHECKED : BST_UNCHECKED);
    auto* level = static_cast<CComboBox*>(GetDlgItem(id(IDC_DIAGNOSTICS_LEVEL)));
    for (const auto& [text, value] : kLevels) {
      // The level is kept as item data, so OnLevelChange need not rely on the item's position. A
      // stored level other than 0, 1 or 2 matches no item and leaves the list without a selection.
      const int item = level->AddString(text);
      level->SetItemData(item, static_cast<DWORD_PTR>(value));
      if (value == m_settings.GetLogLevel(block)) level->SetCurSel(item);
    }
    SetDlgItemText(id(IDC_DIAGNOSTICS_PATH), m_settings.GetLogPath(block).c_str());
    // During a cast the controls that change something are disabled, while Display Log File stays
    // usable. Otherwise the keep box decides what is enabled.
    if (m_bRunning) {
      for (UINT control : {IDC_DIAGNOSTICS_KEEP_LOG, IDC_DIAGNOSTICS_LEVEL, IDC_DIAGNOSTICS_SELECT_PATH,
                           IDC_DIAGNOSTICS_ERASE_LOG})
        GetDlgItem(id(control))->EnableWindow(FALSE);
    } else {
      FollowBox(block);
    }
  }
  // The unshifted ID is block 0's note, so this text appears once, at the top; block 1's note
  // stays empty.
  SetDlgItemText(IDC_DIAGNOSTICS_NOTE,
                 m_bRunning ? "Castview's diagnostic settings cannot be changed during real-time data acquisition or "
                              "playback of archived data."
                            : "'Cancel' will not undo the changes you make on this form.");
  return TRUE;
}

BOOL CConfigureOutputsDiagnostics::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT control = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  for (int block = 0; block < 2; ++block) {
    // Shifts the ID back to block 0's numbers. For 13133, block 0 sees 13133, which is above
    // 13129, and goes on; block 1 sees 13123, the level list. The first test below stops an ID
    // under 10 from wrapping round in the unsigned subtraction.
    const UINT own = control - 10 * static_cast<UINT>(block);
    if (control < 10 * static_cast<UINT>(block) || own < IDC_DIAGNOSTICS_NOTE || own > IDC_DIAGNOSTICS_GROUP) continue;
    if (code == BN_CLICKED && own == IDC_DIAGNOSTICS_KEEP_LOG) OnKeepLog(block);
    else if (code == CBN_SELCHANGE && own == IDC_DIAGNOSTICS_LEVEL) OnLevelChange(block);
    else if (code == BN_CLICKED && own == IDC_DIAGNOSTICS_SELECT_PATH) OnSelectPath(block);
    else if (code == BN_CLICKED && own == IDC_DIAGNOSTICS_DISPLAY_LOG) OnDisplayLog(block);
    else if (code == BN_CLICKED && own == IDC_DIAGNOSTICS_ERASE_LOG) OnEraseLog(block);
    else continue;
    return TRUE;
  }
  // Also reached by this page's own controls when they send a notification that is not handled
  // above.
  return CDynPropertyPage::OnCommand(wParam, lParam);
}

// Level and path can be changed only while the log is kept. Displaying and erasing stay enabled,
// since a file from earlier logging may still be there.
void CConfigureOutputsDiagnostics::FollowBox(int block) {
  const BOOL kept = IsDlgButtonChecked(DiagnosticsControl(IDC_DIAGNOSTICS_KEEP_LOG, block)) == BST_CHECKED;
  GetDlgItem(DiagnosticsControl(IDC_DIAGNOSTICS_LEVEL, block))->EnableWindow(kept);
  GetDlgItem(DiagnosticsControl(IDC_DIAGNOSTICS_SELECT_PATH, block))->EnableWindow(kept);
}

// Serves block 0 only. A nonzero truncate is passed by OnEraseLog alone; the other handlers pass
// 0.
void CConfigureOutputsDiagnostics::ReopenCastviewLog(int truncate) {
  const std::string path = m_settings.GetLogPath(0);
  CDiagnostics::Initialize(path.c_str(), m_settings.GetLogLevel(0), truncate);
}

void CConfigureOutputsDiagnostics::OnKeepLog(int block) {
  const int kept = IsDlgButtonChecked(DiagnosticsControl(IDC_DIAGNOSTICS_KEEP_LOG, block)) == BST_CHECKED ? 1 : 0;
  m_settings.SetLogEnabled(block, kept);
  FollowBox(block);
  // For CastviewAcq the stored setting is all that changes here; only Castview's log is open in
  // this program.
  if (block != 0) return;
  if (kept) {
    ReopenCastviewLog(0);
  } else {
    CDiagnostics::Cleanup();
  }
}

void CConfigureOutputsDiagnostics::OnLevelChange(int block) {
  auto* level = static_cast<CComboBox*>(GetDlgItem(DiagnosticsControl(IDC_DIAGNOSTICS_LEVEL, block)));
  const int selected = level->GetCurSel();
  // GetCurSel is negative when nothing is selected, and there is then no item data to read.
  if (selected < 0) return;
  m_settings.SetLogLevel(block, static_cast<int>(level->GetItemData(selected)));
  // The list is enabled only while the log is kept, so this does not start a log that is switched
  // off.
  if (block == 0) ReopenCastviewLog(0);
}

void CConfigureOutputsDiagnostics::OnSelectPath(int block) {
  const std::string current = m_settings.GetLogPath(block);
  TWUtility::CFileDialogVistaOptional dialog(FALSE, ".txt", current.c_str(), OFN_HIDEREADONLY,
                                             "Text Files (*.txt)|*.txt||", this);
  dialog.m_ofn.lpstrTitle = kPathTitles[block];
  if (dialog.DoModal() != IDOK) return;
  const std::string chosen = static_cast<const char*>(dialog.GetPathName());
  // 1 - block is the other program's block. Case is ignored, so Log.txt and LOG.TXT count as the
  // same file. The test comes before anything is shown or stored, so a refusal leaves the old path
  // in force.
  if (strcasecmp(chosen.c_str(), m_settings.GetLogPath(1 - block).c_str()) == 0) {
    MessageBox("Paths must be different for Castview diagnostics and CastviewAcq diagnostics.", "Castview",
               MB_OK | MB_ICONERROR);
    return;
  }
  SetDlgItemText(DiagnosticsControl(IDC_DIAGNOSTICS_PATH, block), chosen.c_str());
  m_settings.SetLogPath(block, chosen);
  if (block == 0) ReopenCastviewLog(0);
}

void CConfigureOutputsDiagnostics::OnEraseLog(int block) {
  // Castview's kept log is emptied by opening it again, under the lock its
  // writer takes for every line, so no line is lost half-written and the log
  // goes on.
  if (block == 0 && m_settings.GetLogEnabled(0)) {
    ReopenCastviewLog(1);
    return;
  }
  // Reached for CastviewAcq's log, and for Castview's when it is not being kept; the file is then
  // emptied directly.
  const std::string path = m_settings.GetLogPath(block);
  if (!EmptyLogFile(path)) {
    const std::string text = "Cannot empty the log file " + path + ".";
    MessageBox(text.c_str(), "Castview", MB_OK | MB_ICONERROR);
  }
}

void CConfigureOutputsDiagnostics::OnDisplayLog(int block) {
  CString path;
  // Reads the path from the field, which OnInitDialog and OnSelectPath keep equal to the stored
  // one.
  GetDlgItemText(DiagnosticsControl(IDC_DIAGNOSTICS_PATH, block), path);
  // The path is one argument of the viewer: no shell reads it.
  tw::os::StartTextViewer(static_cast<const char*>(path));
}

}  // namespace CV2004
