/*
 * Runs the file dialog as hidden windows that a program's hook can talk to, while a renderer
 * supplies the user's actions. RunFileDialog creates a session, lets the renderer work it and
 * returns its result. Clicks, typing and Enter all lead to text_, from which PressOk makes paths;
 * Accept checks them and StoreChoice writes them to the OPENFILENAME. Notify tells the hook of
 * folder and selection changes and lets it refuse the OK. The first call of End settles the
 * result.
 */
#include "platform/mfc/FileDialogSession.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/mfc/MessageBoxes.h"
#include "platform/mfc/WinControls.h"
#include "platform/mfc/WinUser.h"
#include "platform/mfc/WindowModel.h"
#include "platform/os/Files.h"
#include "platform/os/Messages.h"

namespace {

// RunFileDialog sets this to 0 at its start, so it speaks of the latest dialog run on this thread.
thread_local DWORD t_lastError = 0;

// The chooser may be asked again after a prompt; a renderer that keeps giving
// refused answers does not hold the program for ever.
constexpr int kMaxAttempts = 16;

bool HasExtension(const std::string& path) {
  // Only the last part of the path is searched, so the dot in "v1.2/readme" is no extension.
  // Neither is a dot that ends the name.
  const std::string name = tw::os::FileNameOfPath(path);
  const auto dot = name.rfind('.');
  return dot != std::string::npos && dot + 1 < name.size();
}

bool IsAbsolute(const std::string& name) {
  // A letter and a colon are enough: "C:a.txt" is used as it stands and not joined to the folder.
  return !name.empty() && (tw::os::IsPathSeparator(name[0]) || (name.size() > 1 && name[1] == ':'));
}

// The names of a file-name text: several in double quotes, or the text as one.
std::vector<std::string> NamesOfText(const std::string& text) {
  std::vector<std::string> names;
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return names;
  if (text[start] != '"') {
    names.push_back(text.substr(start, text.find_last_not_of(' ') + 1 - start));
    return names;
  }
  // Takes what lies between each pair of quotes and ignores the rest. In "a.txt" "b.txt" the first
  // pair is at 0 and 6, the search goes on from 7 and finds the next quote at 8. An empty pair
  // gives no name, and a quote that is never closed ends the list.
  for (std::size_t open = text.find('"', start); open != std::string::npos; open = text.find('"', open)) {
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string::npos) break;
    if (close > open + 1) names.push_back(text.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return names;
}

// Several names as the dialog writes them: each in double quotes, a blank between.
std::string QuotedText(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "\"" : " \"") + name + "\"";
  return text;
}

// The patterns of the filter entry `index` (from 1).
std::vector<std::string> FilterPatterns(const std::string& filter, int index) {
  const std::vector<tw::mfc::FileFilterEntry> entries = tw::mfc::ParseFileFilter(filter);
  // An index of 0 or less counts as 1. An index past the last entry, or a filter without entries,
  // gives the pattern "*".
  const std::size_t entry = static_cast<std::size_t>(std::max(index, 1) - 1);
  return entry < entries.size() ? entries[entry].patterns : std::vector<std::string>{"*"};
}

// Checks one path as the dialog does before it closes, with its prompts under
// the dialog's caption; false keeps it open.
bool Accept(const tw::mfc::FileDialogRequest& request, const std::string& caption, std::string& path) {
  // The extension goes into the caller's string before the checks, so prompts and stored choice
  // show the full name: "notes" becomes "notes.txt" whether the default is "txt" or ".txt".
  if (!request.defaultExtension.empty() && !HasExtension(path)) {
    const std::string ext = request.defaultExtension[0] == '.' ? request.defaultExtension.substr(1) : request.defaultExtension;
    path += "." + ext;
  }
  // This flag skips the checks and prompts below, but not the default extension above.
  if (request.flags & OFN_NOVALIDATE) return true;
  const std::string folder = tw::os::DirectoryOfPath(path);
  if ((request.flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !folder.empty() && !tw::os::FolderExists(folder)) {
    tw::mfc::ShowMessageBox(request.owner, (path + "\nPath does not exist.\nCheck the path and try again.").c_str(),
                            caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const bool exists = tw::os::FileExists(path);
  if (tw::mfc::FileMustExist(request) && !exists) {
    tw::mfc::ShowMessageBox(request.owner, (path + "\nFile not found.\nCheck the file name and try again.").c_str(),
                            caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // The questions come after the checks that can fail, so the user isn't asked about a path that
  // is refused anyway. Any answer but Yes keeps the dialog open.
  if (request.open && (request.flags & OFN_CREATEPROMPT) && !exists)
    return tw::mfc::ShowMessageBox(request.owner, (path + "\nThis file does not exist.\nDo you want to create it?").c_str(),
                                   caption.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
  if (!request.open && (request.flags & OFN_OVERWRITEPROMPT) && exists)
    return tw::mfc::ShowMessageBox(request.owner,
                                   (tw::os::FileNameOfPath(path) + " already exists.\nDo you want to replace it?").c_str(),
                                   caption.c_str(), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
  return true;
}

// Writes the choice into the caller's buffer: one path, or with several the
// folder and the names, each ended by a NUL, then one more NUL.
bool StoreChoice(OPENFILENAME& ofn, const std::vector<std::string>& chosen) {
  // `chosen` must not be empty, which PressOk sees to. The path "/d/a.txt" takes 10 bytes, 8
  // characters and two NULs; a.txt and b.txt from "/d" take 3 + 6 + 6 + 1 = 16.
  std::string block;
  if (chosen.size() == 1) {
    block = chosen.front();
    block.push_back('\0');
  } else {
    block = tw::os::DirectoryOfPath(chosen.front());
    block.push_back('\0');
    for (const std::string& p : chosen) {
      block += tw::os::FileNameOfPath(p);
      block.push_back('\0');
    }
  }
  block.push_back('\0');
  if (!ofn.lpstrFile || block.size() > ofn.nMaxFile) {
    // The choice is stored whole or not at all; the reason for the failure is left for
    // CommDlgExtendedError.
    t_lastError = FNERR_BUFFERTOOSMALL;
    if (ofn.lpstrFile && ofn.nMaxFile >= 2) {
      // The size needed goes into the first two bytes, as the dialog reports it.
      const WORD need = static_cast<WORD>(std::min<std::size_t>(block.size(), 0xFFFF));
      std::memcpy(ofn.lpstrFile, &need, sizeof need);
    }
    return false;
  }
  std::memcpy(ofn.lpstrFile, block.data(), block.size());
  const std::string& first = chosen.front();
  const std::size_t sep = tw::os::LastPathSeparator(first);
  ofn.nFileOffset = static_cast<WORD>(sep == std::string::npos ? 0 : sep + 1);
  // With several names the first one follows the folder's NUL: for the folder "/d" it starts at 3.
  if (chosen.size() > 1) ofn.nFileOffset = static_cast<WORD>(tw::os::DirectoryOfPath(first).size() + 1);
  const std::string name = tw::os::FileNameOfPath(first);
  const auto dot = name.rfind('.');
  // In "C:\d\a.txt" the name starts at 5 and its dot is at 1 within the name, so the extension
  // starts at 7. A name without a dot gives 0.
  ofn.nFileExtension = dot == std::string::npos ? 0 : static_cast<WORD>(ofn.nFileOffset + dot + 1);
  if (ofn.lpstrFileTitle && ofn.nMaxFileTitle) {
    // A long title is cut to leave room for its NUL.
    const std::size_t n = std::min<std::size_t>(name.size(), ofn.nMaxFileTitle - 1);
    std::memcpy(ofn.lpstrFileTitle, name.data(), n);
    ofn.lpstrFileTitle[n] = '\0';
  }
  return true;
}

}  // namespace

DWORD CommDlgExtendedError() { return t_lastError; }

namespace tw::mfc {

bool FileMustExist(const FileDialogRequest& request) { return request.open && (request.flags & OFN_FILEMUSTEXIST); }

// Descriptions and pattern lists alternate between the bars. "Text|*.txt;*.log|All|*.*||" splits
// into five parts, the fifth empty, and gives two entries, the first with two patterns.
std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter) {
  std::vector<std::string> parts;
  for (std::size_t at = 0; at < filter.size();) {
    const std::size_t bar = filter.find('|', at);
    parts.push_back(filter.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
    if (bar == std::string::npos) break;
    at = bar + 1;
  }
  std::vector<FileFilterEntry> entries;
  // Pairs up to the first empty description (the closing "||").
  for (std::size_t i = 0; i < parts.size() && !parts[i].empty(); i += 2) {
    FileFilterEntry entry{parts[i], {}};
    const std::string list = i + 1 < parts.size() ? parts[i + 1] : std::string();
    for (std::size_t at = 0; at <= list.size();) {
      const std::size_t semi = list.find(';', at);
      std::string one = list.substr(at, semi == std::string::npos ? std::string::npos : semi - at);
      const std::size_t first = one.find_first_not_of(" \t");
      one = first == std::string::npos ? std::string() : one.substr(first, one.find_last_not_of(" \t") - first + 1);
      if (!one.empty()) entry.patterns.push_back(one);
      if (semi == std::string::npos) break;
      at = semi + 1;
    }
    // A description with no pattern after it still gets one, so an entry's pattern list is never
    // empty.
    if (entry.patterns.empty()) entry.patterns.push_back("*");
    entries.push_back(std::move(entry));
  }
  return entries;
}

FileDialogSession::FileDialogSession(const FileDialogRequest& request, OPENFILENAME& ofn, bool hooked,
                                     std::vector<std::string>* chosen)
    : request_(request), ofn_(ofn), hooked_(hooked && ofn.lpfnHook != nullptr), chosen_(chosen) {
  // A path in the initial name opens its folder; else the initial folder, else the working folder.
  const std::string nameFolder = tw::os::DirectoryOfPath(request_.fileName);
  if (!nameFolder.empty() && tw::os::FolderExists(nameFolder)) {
    folder_ = nameFolder;
    text_ = tw::os::FileNameOfPath(request_.fileName);
  } else {
    // With an error_code, current_path reports a failure there and doesn't throw.
    std::error_code error;
    folder_ = tw::os::FolderExists(request_.initialFolder) ? request_.initialFolder
                                                           : std::filesystem::current_path(error).string();
    // The name's folder doesn't exist or there is none, so the name is kept whole, path included.
    text_ = request_.fileName;
  }
  Open();
}

FileDialogSession::~FileDialogSession() {
  // The controls and hookDialog_ were created as children of this window, so only the parent is
  // destroyed here.
  if (dialog_) ::DestroyWindow(dialog_);
}

void FileDialogSession::Open() {
  caption_ = request_.title.empty() ? (request_.open ? "Open" : "Save As") : request_.title;
  // Hidden: the renderer shows the dialog its own way; the window is what the hook talks to.
  dialog_ = ::CreateWindowEx(0, kGenericWindowClass, caption_.c_str(), WS_POPUP | WS_CAPTION, 0, 0, 560, 360,
                             request_.owner, nullptr, nullptr, nullptr);
  ::SetWindowLongPtr(dialog_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ::SetWindowLongPtr(dialog_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DialogProc));
  auto control = [&](const char* cls, const char* text, DWORD style, int id, RECT r) {
    ::CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     dialog_, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  };
  // The ids are how the rest of the class and the hook reach the controls, so they must exist
  // before ListFolder fills lst1.
  control(WC_LISTBOX, "", LBS_EXTENDEDSEL, lst1, RECT{8, 8, 552, 280});
  control(WC_EDIT, text_.c_str(), ES_AUTOHSCROLL, edt1, RECT{8, 290, 552, 312});
  control(WC_BUTTON, request_.open ? "&Open" : "&Save", BS_DEFPUSHBUTTON, IDOK, RECT{376, 322, 460, 346});
  control(WC_BUTTON, "Cancel", BS_PUSHBUTTON, IDCANCEL, RECT{468, 322, 552, 346});
  ListFolder();
  if (!hooked_) return;
  // The hook runs on a child window of its own, so the CDM_ messages it sends to its parent arrive
  // in DialogProc.
  hookDialog_ = ::CreateWindowEx(0, kGenericWindowClass, "", WS_CHILD, 0, 0, 0, 0, dialog_, nullptr, nullptr, nullptr);
  ::SetWindowLongPtr(hookDialog_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ::SetWindowLongPtr(hookDialog_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookDialogProc));
  ::SendMessage(hookDialog_, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&ofn_));
  // These follow WM_INITDIALOG, when the controls and the first listing are already in place for
  // the hook to query.
  Notify(CDN_INITDONE);
  Notify(CDN_FOLDERCHANGE);
}

LRESULT FileDialogSession::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<FileDialogSession*>(::GetWindowLongPtr(hwnd, GWLP_USERDATA));
  // Open stores the session in the window before it installs this procedure; a window without one
  // gets the default handling.
  if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
  switch (message) {
    case CDM_GETSPEC: return self->CopyOut(self->text_, wParam, lParam);
    case CDM_GETFILEPATH: return self->CopyOut(tw::os::JoinPath(self->folder_, self->text_), wParam, lParam);
    case CDM_GETFOLDERPATH: return self->CopyOut(self->folder_, wParam, lParam);
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) self->PressOk();
      if (LOWORD(wParam) == IDCANCEL) self->PressCancel();
      return 0;
    case WM_CLOSE: self->PressCancel(); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

LRESULT FileDialogSession::HookDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<FileDialogSession*>(::GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (!self || !self->ofn_.lpfnHook) return DefWindowProcA(hwnd, message, wParam, lParam);
  return static_cast<LRESULT>(self->ofn_.lpfnHook(hwnd, message, wParam, lParam));
}

// Returns the size needed with the NUL, whether or not the text fitted, so the caller can ask
// again with more room. "a.txt" needs 6; with a size of 5 nothing is copied and 6 comes back.
// Without a buffer the answer is -1.
LRESULT FileDialogSession::CopyOut(const std::string& text, WPARAM size, LPARAM buffer) const {
  const std::size_t need = text.size() + 1;
  if (buffer == 0) return -1;
  if (need <= size) std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), need);
  return static_cast<LRESULT>(need);
}

void FileDialogSession::Notify(UINT code) {
  // hookDialog_ exists only for a hooked dialog. SendMessage returns after the hook has run, so
  // `note` can live on the stack.
  if (!hookDialog_) return;
  OFNOTIFY note{};
  note.hdr.hwndFrom = dialog_;
  note.hdr.idFrom = 0;
  note.hdr.code = code;
  note.lpOFN = &ofn_;
  ::SendMessage(hookDialog_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&note));
}

void FileDialogSession::Refuse(const std::string& what) {
  if (onRefused) onRefused(caption_ + ": " + what);
}

// Reads folder_ anew through the chosen filter. The selection is dropped with the old list,
// because selected_, focus_ and anchor_ are indexes into it.
void FileDialogSession::ListFolder() {
  listing_.clear();
  for (const std::string& pattern : FilterPatterns(request_.filter, request_.filterIndex))
    for (const std::string& path : tw::os::FindFilesMatching(folder_, pattern))
      listing_.push_back(tw::os::FileNameOfPath(path));
  // A file that several patterns match is listed once.
  std::sort(listing_.begin(), listing_.end());
  // unique removes only neighbouring duplicates, hence the sort before it.
  listing_.erase(std::unique(listing_.begin(), listing_.end()), listing_.end());
  selected_.assign(listing_.size(), false);
  focus_ = anchor_ = -1;
  HWND list = ::GetDlgItem(dialog_, lst1);
  ::SendMessage(list, LB_RESETCONTENT, 0, 0);
  // The names go in by the order of listing_, as SelectionChanged uses one index for both.
  for (const std::string& name : listing_) ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

std::vector<std::string> FileDialogSession::Selection() const {
  std::vector<std::string> names;
  // The one clicked last comes first.
  const std::size_t focus = static_cast<std::size_t>(focus_);
  // focus_ is -1 before the first click, and a Ctrl click may have switched its name off; in both
  // cases the names simply come in list order.
  if (focus_ >= 0 && selected_[focus]) names.push_back(listing_[focus]);
  for (std::size_t i = 0; i < listing_.size(); ++i)
    if (selected_[i] && i != focus) names.push_back(listing_[i]);
  return names;
}

void FileDialogSession::ShowText() { ::SetDlgItemText(dialog_, edt1, text_.c_str()); }

void FileDialogSession::SelectionChanged() {
  HWND list = ::GetDlgItem(dialog_, lst1);
  for (std::size_t i = 0; i < listing_.size(); ++i)
    ::SendMessage(list, LB_SETSEL, selected_[i] ? TRUE : FALSE, static_cast<LPARAM>(i));
  // Nothing selected leaves the text as it was, as the platform's dialog does.
  const std::vector<std::string> names = Selection();
  if (names.size() == 1) {
    text_ = names.front();
  } else if (names.size() > 1) {
    // With a, b and c listed, a click on a and a shift-click on c give "c" "a" "b".
    text_ = QuotedText(names);
  }
  ShowText();
  // The hook is told last, so that CDM_GETSPEC already returns the new text.
  Notify(CDN_SELCHANGE);
}

// Gives the index in listing_, or -1 after reporting the refusal. The name must match exactly,
// case included, and nothing can be clicked once the dialog has ended.
int FileDialogSession::Listed(const std::string& name) {
  const auto it = std::find(listing_.begin(), listing_.end(), name);
  if (ended_ || it == listing_.end()) {
    Refuse("no file " + name + " to click in " + folder_);
    return -1;
  }
  return static_cast<int>(it - listing_.begin());
}

bool FileDialogSession::Click(const std::string& name) {
  const int at = Listed(name);
  if (at < 0) return false;
  selected_.assign(listing_.size(), false);
  focus_ = anchor_ = at;
  selected_[static_cast<std::size_t>(focus_)] = true;
  SelectionChanged();
  return true;
}

bool FileDialogSession::CtrlClick(const std::string& name) {
  if (!request_.multiple) return Click(name);
  const int at = Listed(name);
  if (at < 0) return false;
  // The anchor moves here even when the click switches the name off; the other names keep their
  // state.
  focus_ = anchor_ = at;
  selected_[static_cast<std::size_t>(focus_)] = !selected_[static_cast<std::size_t>(focus_)];
  SelectionChanged();
  return true;
}

bool FileDialogSession::ShiftClick(const std::string& name) {
  if (!request_.multiple) return Click(name);
  const int at = Listed(name);
  if (at < 0) return false;
  focus_ = at;
  // The anchor stays put, so later ranges turn on it: after a click on 2, shift-clicks on 4 and
  // then on 0 select 2 to 4 and then 0 to 2. With no earlier click the range starts at the first
  // name.
  const int from = anchor_ >= 0 ? anchor_ : 0;
  selected_.assign(listing_.size(), false);
  for (int i = std::min(from, focus_); i <= std::max(from, focus_); ++i) selected_[static_cast<std::size_t>(i)] = true;
  SelectionChanged();
  return true;
}

bool FileDialogSession::ChangeFolder(const std::string& folder) {
  if (ended_ || !tw::os::FolderExists(folder)) {
    Refuse("no folder " + folder);
    return false;
  }
  // One closing separator is dropped, so "/tmp/" is kept as "/tmp", the form in which Enter
  // compares folders; "/" alone stays.
  folder_ = folder.size() > 1 && tw::os::IsPathSeparator(folder.back()) ? folder.substr(0, folder.size() - 1) : folder;
  ListFolder();
  Notify(CDN_FOLDERCHANGE);
  return true;
}

void FileDialogSession::TypeFileName(const std::string& text) {
  text_ = text;
  ShowText();
}

void FileDialogSession::Enter(const std::vector<std::string>& given) {
  std::vector<std::string> paths = given;
  if (paths.empty()) return;
  if (!request_.multiple) paths.resize(1);
  const std::string folder = tw::os::DirectoryOfPath(paths.front());
  const bool oneFolder = std::all_of(paths.begin(), paths.end(),
                                     [&](const std::string& p) { return tw::os::DirectoryOfPath(p) == folder; });
  // Paths that share a folder take the dialog there first, with the hook told, and are then shown
  // by name alone: "/d/a.txt" and "/d/b.txt" become "a.txt" "b.txt". Paths from different folders
  // are shown whole.
  if (oneFolder && !folder.empty() && folder != folder_ && tw::os::FolderExists(folder)) ChangeFolder(folder);
  const bool here = oneFolder && folder == folder_;
  auto entry = [&](const std::string& p) { return here ? tw::os::FileNameOfPath(p) : p; };
  std::vector<std::string> entries;
  for (const std::string& p : paths) entries.push_back(entry(p));
  const std::string text = entries.size() == 1 ? entries.front() : QuotedText(entries);
  TypeFileName(text);
  // OK takes the paths as they were given while the text is theirs (a
  // relative path stays relative, as the renderer gave it).
  entered_ = paths;
  // Once text_ differs from this copy, through a click, typing or a folder opened, PressOk reads
  // the text and no longer uses entered_.
  enteredText_ = text;
}

// True means the dialog is over, by OK or by Cancel; false means it is still open for another try.
bool FileDialogSession::PressOk() {
  if (ended_) return true;
  std::vector<std::string> paths;
  if (!entered_.empty() && text_ == enteredText_) {
    paths = entered_;
  } else {
    std::vector<std::string> names = NamesOfText(text_);
    if (!request_.multiple && !names.empty()) names.resize(1);
    // A relative name is taken from the folder on show, not from the working folder.
    for (const std::string& name : names) paths.push_back(IsAbsolute(name) ? name : tw::os::JoinPath(folder_, name));
  }
  if (paths.empty()) return false;
  // A folder named alone is opened, as on the platform.
  if (paths.size() == 1 && tw::os::FolderExists(paths.front())) {
    // Opening a folder is not an answer, so the text is emptied and the dialog stays open.
    ChangeFolder(paths.front());
    TypeFileName("");
    return false;
  }
  // By reference, since Accept may add the extension. The first path refused stops the loop, and
  // nothing has been stored by then.
  for (std::string& path : paths)
    if (!Accept(request_, caption_, path)) return false;
  if (!StoreChoice(ofn_, paths)) {
    // A buffer that is too small ends the dialog as cancelled, so callers must ask
    // CommDlgExtendedError to tell this from a real Cancel.
    End(IDCANCEL);
    return true;
  }
  // This happens before the hook has its say, so the list counts only when the dialog ends with
  // IDOK.
  if (chosen_) *chosen_ = paths;
  if (!hookDialog_) {
    End(IDOK);
    return true;
  }
  ::SetWindowLongPtr(hookDialog_, DWLP_MSGRESULT, 0);
  // The result slot was set to 0 just before, so an earlier refusal doesn't linger; the hook
  // refuses by leaving another value there.
  Notify(CDN_FILEOK);
  if (::GetWindowLongPtr(hookDialog_, DWLP_MSGRESULT) == 0) {
    End(IDOK);
    return true;
  }
  // A hook that refused the OK may have pressed Cancel with a posted message.
  tw::os::PumpUntilIdle();
  return ended_;
}

void FileDialogSession::PressCancel() { End(IDCANCEL); }

void FileDialogSession::End(int result) {
  // Later calls change nothing, which lets RunFileDialog press Cancel at the end without undoing
  // an OK.
  if (ended_) return;
  ended_ = true;
  result_ = result;
}

BOOL RunFileDialog(const FileDialogRequest& request, OPENFILENAME& ofn, bool hooked, std::vector<std::string>* chosen) {
  t_lastError = 0;
  FileDialogSession session(request, ofn, hooked, chosen);
  CurrentRenderer().WorkFileDialog(session);
  // Button presses may still wait in the queue as posted messages, and they get their chance
  // before the Cancel below.
  if (!session.Ended()) tw::os::PumpUntilIdle();
  session.PressCancel();  // no effect once it has ended
  return session.Result() == IDOK ? TRUE : FALSE;
}

void Renderer::WorkFileDialog(FileDialogSession& session) {
  // Each refused OK asks the chooser again. A session still open after the last attempt is
  // cancelled by RunFileDialog.
  for (int attempt = 0; attempt < kMaxAttempts && !session.Ended(); ++attempt) {
    std::vector<std::string> paths;
    // No choice, or an empty one, is the user's Cancel.
    if (!ChooseFiles(session.Request(), paths) || paths.empty()) {
      session.PressCancel();
      return;
    }
    session.Enter(paths);
    session.PressOk();
  }
}

}  // namespace tw::mfc
