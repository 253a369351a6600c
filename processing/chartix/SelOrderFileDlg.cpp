#include "processing/chartix/SelOrderFileDlg.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/mfc/WinControls.h"
#include "platform/mfc/WinUser.h"
#include "platform/os/Files.h"

namespace {

// What the hook keeps between notifications, once per process.
struct SHookState {
  CSelOrderFileDlg* current = nullptr;
  std::vector<char> buffer = std::vector<char>(8192, '\0');  // the selection text
  CStringArray names;                                        // in the order of selection
  int tracking = 0;   // 1 while the list follows the selection click by click
  int completed = 0;  // 1 once the list was taken over at OK
  CString folder;
};

SHookState& State() {
  static SHookState state;
  return state;
}

std::string WithoutClosingSeparators(std::string path) {
  while (path.size() > 1 && tw::os::IsPathSeparator(path.back())) path.pop_back();
  return path;
}

// The names of a multiple selection, each in double quotes, in the text's order.
std::vector<std::string> QuotedNames(const std::string& text) {
  std::vector<std::string> names;
  for (std::size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open)) {
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string::npos) break;
    names.push_back(text.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return names;
}

bool Contains(const std::vector<std::string>& names, const CString& name) {
  return std::find(names.begin(), names.end(), name.str()) != names.end();
}

// The file names of a dialog's result, in its order, and the folder of the first.
std::vector<std::string> ResultNames(CFileDialog& dialog, std::string& folder) {
  std::vector<std::string> names;
  for (void* position = dialog.GetStartPosition(); position != nullptr;) {
    const std::string path = dialog.GetNextPathName(position).str();
    if (names.empty()) folder = tw::os::DirectoryOfPath(path);
    names.push_back(tw::os::FileNameOfPath(path));
  }
  return names;
}

}  // namespace

CSelOrderFileDlg::CSelOrderFileDlg(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName, DWORD flags,
                                   LPCTSTR filter, CWnd* parent)
    : CFileDialog(openFileDialog, defaultExtension, fileName, flags, filter, parent, 0, FALSE) {
  m_ofn.Flags |= OFN_EXPLORER | OFN_ENABLEHOOK;
  m_ofn.lpfnHook = &CSelOrderFileDlg::HookProc;
  SHookState& s = State();
  s.current = this;
  s.buffer.assign(8192, '\0');
  s.names.RemoveAll();
  s.tracking = 0;
  s.completed = 0;
  s.folder.Empty();
}

CSelOrderFileDlg::~CSelOrderFileDlg() {
  if (State().current == this) State().current = nullptr;
}

void CSelOrderFileDlg::SetBufferSize(int characters) {
  State().buffer.assign(static_cast<std::size_t>(std::max(characters, 1)), '\0');
}

int CSelOrderFileDlg::IsCompleted() { return State().completed; }
CString CSelOrderFileDlg::GetFolder() { return State().folder; }
int CSelOrderFileDlg::GetCount() { return static_cast<int>(State().names.GetSize()); }
CString CSelOrderFileDlg::GetName(int i) { return State().names.GetAt(i); }

int CSelOrderFileDlg::CollectSelection() {
  SHookState& s = State();
  s.names.RemoveAll();
  std::string folder;
  for (const std::string& name : ResultNames(*this, folder)) s.names.Add(name.c_str());
  if (s.names.GetSize() > 0) s.folder = folder.c_str();
  s.completed = 1;
  return GetCount();
}

UINT_PTR CSelOrderFileDlg::HookProc(HWND hookDialog, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_NOTIFY) return 0;
  const auto* note = reinterpret_cast<const OFNOTIFY*>(lParam);
  HWND dialog = ::GetParent(hookDialog);
  switch (note->hdr.code) {
    case CDN_SELCHANGE: OnSelectionChange(dialog); return 0;
    case CDN_FOLDERCHANGE: OnFolderChange(dialog); return 0;
    case CDN_FILEOK:
      OnFileOk();
      // The outcome is the list and the folder: the dialog itself ends as cancelled.
      ::SetWindowLongPtr(hookDialog, DWLP_MSGRESULT, 1);
      ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
      return 1;
    default: return 0;
  }
}

void CSelOrderFileDlg::OnSelectionChange(HWND dialog) {
  SHookState& s = State();
  const int size = static_cast<int>(s.buffer.size());
  const int need = CommDlg_OpenSave_GetSpec(dialog, s.buffer.data(), size);
  if (need < 0 || need > size) {
    // A text longer than the buffer cannot be followed; the result at OK has every name.
    s.tracking = 0;
    return;
  }
  const std::string text(s.buffer.data());
  if (text.empty() || text[0] != '"') {
    s.names.RemoveAll();
    if (!text.empty()) s.names.Add(text.c_str());
    s.tracking = 1;
    return;
  }
  if (!s.tracking) return;
  const std::vector<std::string> quoted = QuotedNames(text);
  const std::size_t held = static_cast<std::size_t>(s.names.GetSize());
  if (quoted.size() == held + 1) {
    // The dialog puts the newest selection first.
    s.names.Add(quoted.front().c_str());
  } else if (quoted.size() + 1 == held) {
    for (INT_PTR i = 0; i < s.names.GetSize(); ++i) {
      if (!Contains(quoted, s.names[i])) {
        s.names.RemoveAt(i);
        break;
      }
    }
  } else {
    // A range, or everything at once: the order is the dialog's.
    s.tracking = 0;
  }
}

void CSelOrderFileDlg::OnFolderChange(HWND dialog) {
  SHookState& s = State();
  s.tracking = 0;
  s.names.RemoveAll();
  char pathText[MAX_PATH] = {}, nameText[MAX_PATH] = {};
  const int pathNeed = CommDlg_OpenSave_GetFilePath(dialog, pathText, MAX_PATH);
  if (pathNeed <= 0 || pathNeed > static_cast<int>(MAX_PATH)) pathText[0] = '\0';
  const int nameNeed = CommDlg_OpenSave_GetSpec(dialog, nameText, MAX_PATH);
  if (nameNeed <= 0 || nameNeed > static_cast<int>(MAX_PATH)) nameText[0] = '\0';
  const std::string path = pathText;
  const std::string name = nameText;
  if (path.empty()) {
    // No path: the top of the file system, which is no folder of files.
    s.folder.Empty();
    return;
  }
  if (const std::string folder = tw::os::DirectoryOfPath(path); tw::os::FolderExists(folder)) {
    s.folder = folder.c_str();
  } else if (const std::string parent = tw::os::DirectoryOfPath(WithoutClosingSeparators(path));
             tw::os::FolderExists(parent)) {
    s.folder = parent.c_str();
  } else if (!name.empty() && path.size() >= name.size() &&
             path.compare(path.size() - name.size(), name.size(), name) == 0) {
    s.folder = WithoutClosingSeparators(path.substr(0, path.size() - name.size())).c_str();
  }
}

void CSelOrderFileDlg::OnFileOk() {
  SHookState& s = State();
  if (s.current == nullptr) return;
  // The followed list is only an order of the dialog's result: names typed
  // into the dialog, or a path typed from another folder, make the result
  // the outcome as it stands.
  bool followed = s.tracking != 0;
  if (followed) {
    std::vector<std::string> tracked;
    for (const CString& n : s.names) tracked.push_back(n.str());
    std::string resultFolder;
    std::vector<std::string> result = ResultNames(*s.current, resultFolder);
    std::sort(tracked.begin(), tracked.end());
    std::sort(result.begin(), result.end());
    followed = tracked == result && resultFolder == s.folder.str();
  }
  if (followed) s.completed = 1;
  else s.current->CollectSelection();
}
