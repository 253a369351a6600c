#pragma once
// One open or save dialog while it is up, worked as a person works it: the
// folder it shows, the files there that the filter lists, the selection made
// by clicks (plain, with Ctrl, with Shift), the file-name text, a change of
// folder, OK and Cancel. The renderer works it (a test's script, or the
// choice the renderer gives); the checks of OK, the prompts and the result
// written into the caller's OPENFILENAME are here.
//
// The dialog is a window with its controls (the listing lst1, the file-name
// edit edt1, OK and Cancel) and, when the caller gave a hook, the hook's
// child dialog. Each step sends the hook what the platform's dialog sends
// it: WM_INITDIALOG, CDN_INITDONE and CDN_FOLDERCHANGE as it opens,
// CDN_SELCHANGE for a click, CDN_FOLDERCHANGE for a new folder, CDN_FILEOK
// for an OK the checks accepted. The hook reads the dialog with the CDM_
// messages, may refuse the OK, and may press Cancel itself (by a posted
// message, handled before PressOk returns).
//
// The file-name text is the selection as the platform's dialog writes it:
// one name alone, or several names each in double quotes, the one clicked
// last first and the others in the listing's order. OK takes its names from
// that text, in that order.
#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/CommonDialogs.h"
#include "platform/mfc/Renderer.h"

namespace tw::mfc {

// One entry of a file dialog's filter ("Configuration files (*.xmlcon,
// *.con)|*.xmlcon; *.con|All files|*.*||") as the platform's dialog reads
// it: the description as it stands, and the patterns of the pattern field
// split at ";" with the blanks around each left out (an empty field lists
// every file). Every renderer lists a folder by these.
struct FileFilterEntry {
  std::string description;
  std::vector<std::string> patterns;
};
std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter);

// Whether the dialog takes only a file that exists: an open dialog asked
// with OFN_FILEMUSTEXIST. Any other takes a new name (an output named
// through an open dialog), on the screen as headless.
bool FileMustExist(const FileDialogRequest& request);

class FileDialogSession {
 public:
  // `chosen` (may be null) receives the accepted paths before the hook hears of the OK.
  FileDialogSession(const FileDialogRequest& request, OPENFILENAME& ofn, bool hooked, std::vector<std::string>* chosen);
  ~FileDialogSession();
  FileDialogSession(const FileDialogSession&) = delete;
  FileDialogSession& operator=(const FileDialogSession&) = delete;

  // Told when a step cannot be done (a name the listing lacks, a missing
  // folder); a test driver makes it a failure.
  std::function<void(const std::string& what)> onRefused;

  const FileDialogRequest& Request() const { return request_; }
  HWND Window() const { return dialog_; }
  const std::string& Caption() const { return caption_; }
  const std::string& Folder() const { return folder_; }
  // The files of the folder that the current filter shows, in name order.
  const std::vector<std::string>& Listing() const { return listing_; }
  // The selected names, in the order of the file-name text.
  std::vector<std::string> Selection() const;
  const std::string& FileNameText() const { return text_; }

  // A click selects the file alone; with Ctrl it is added to the selection
  // or taken out of it; with Shift the selection becomes the range from the
  // last plain or Ctrl click to it. False when the listing has no such name.
  bool Click(const std::string& name);
  bool CtrlClick(const std::string& name);
  bool ShiftClick(const std::string& name);
  // Shows another folder: the selection is emptied; the text stays.
  bool ChangeFolder(const std::string& folder);
  // Typing into the file-name edit (no notification, as on the platform).
  void TypeFileName(const std::string& text);
  // Paths given at once (a renderer that asked a person in its own way):
  // their folder is shown and their names typed.
  void Enter(const std::vector<std::string>& paths);
  // OK: the text's names, checked with the dialog's prompts; a folder named
  // alone is opened instead. True when the dialog has ended (with either
  // result: a hook may refuse the OK and press Cancel).
  bool PressOk();
  void PressCancel();

  bool Ended() const { return ended_; }
  // IDOK, or IDCANCEL (also when the result did not fit the caller's buffer).
  int Result() const { return result_; }

 private:
  static LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT HookDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void Open();
  void Notify(UINT code);
  void Refuse(const std::string& what);
  // The index of a name in the listing; -1 (refused) when it is not there or the dialog has ended.
  int Listed(const std::string& name);
  void ListFolder();
  void SelectionChanged();
  void ShowText();
  void End(int result);
  LRESULT CopyOut(const std::string& text, WPARAM size, LPARAM buffer) const;

  FileDialogRequest request_;
  OPENFILENAME& ofn_;
  bool hooked_;
  std::vector<std::string>* chosen_;
  HWND dialog_ = nullptr;
  HWND hookDialog_ = nullptr;
  std::string caption_;
  std::string folder_;
  std::vector<std::string> listing_;
  std::vector<bool> selected_;
  int focus_ = -1;
  int anchor_ = -1;
  std::string text_;
  std::vector<std::string> entered_;
  std::string enteredText_;
  bool ended_ = false;
  int result_ = IDCANCEL;
};

// Runs an open (or save) dialog for `ofn` through the current renderer; TRUE
// when it ended with OK and the result was written into ofn's buffer.
BOOL RunFileDialog(const FileDialogRequest& request, OPENFILENAME& ofn, bool hooked, std::vector<std::string>* chosen);

}  // namespace tw::mfc
