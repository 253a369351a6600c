#pragma once
// The headless renderer that tests drive. While a TestDriver lives it
// answers every message box, modal dialog, file, folder, colour, font and
// printer dialog and pop-up menu from the answers the test queued, in order;
// anything nobody answered is "unexpected": it is recorded, written to
// standard error and passed to onUnexpected (a test makes that a failure),
// and then given its default (the box's default button, Cancel).
//
// Everything runs on the thread that shows the box or dialog (the program's
// user-interface thread, which in a test is the test's own thread). A
// dialog's script runs once the dialog is up and its pending messages were
// handled; a box's answer may itself run the loop (RunLoopUntil) to let other
// threads' sent messages in before it answers.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/Input.h"
#include "platform/mfc/Renderer.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"

namespace tw::mfc {

class TestDriver : public Renderer {
 public:
  TestDriver();
  ~TestDriver() override;
  TestDriver(const TestDriver&) = delete;
  TestDriver& operator=(const TestDriver&) = delete;

  std::function<void(const std::string&)> onUnexpected;
  std::vector<std::string> Unexpected() const { return unexpected_; }

  // Message boxes. An empty caption or text matches any; a text ending in
  // '*' matches every text that starts with what comes before it.
  void AnswerBox(const std::string& caption, const std::string& text, int button);
  void AnswerBox(const std::string& caption, const std::string& text,
                 std::function<int(const std::string& caption, const std::string& text, UINT type)> answer);
  // Every box shown while the driver lives, oldest first.
  std::vector<os::ShownMessageBox> Boxes() const;

  // Modal dialogs and property sheets, by caption ('*' as above). The script
  // gets the dialog; a dialog still open after its script is cancelled as
  // unexpected unless `mayStayOpen` (it ends itself later).
  void OnDialog(const std::string& caption, std::function<void(HWND dialog)> script, bool mayStayOpen = false);
  // The captions of the modal dialogs shown, oldest first.
  const std::vector<std::string>& Dialogs() const { return dialogs_; }

  // File dialogs: the paths chosen (one, or several for multiple selection).
  void AnswerFileDialog(const std::string& path);
  void AnswerFileDialog(std::vector<std::string> paths);
  void CancelFileDialog();
  // A file dialog worked step by step (FileDialogSession.h): clicks in its
  // listing, with Ctrl or Shift, a change of folder, typing, OK or Cancel,
  // each with the notifications the dialog's hook gets. A step the dialog
  // cannot do is unexpected; a dialog still open after its script is
  // cancelled as unexpected.
  void OnFileDialog(std::function<void(FileDialogSession& dialog)> script);
  const std::vector<FileDialogRequest>& FileRequests() const { return fileRequests_; }
  void AnswerFolderDialog(const std::string& path);
  void CancelFolderDialog();
  const std::vector<FolderDialogRequest>& FolderRequests() const { return folderRequests_; }
  void AnswerColorDialog(COLORREF color);
  // The colour each colour dialog opened on, oldest first.
  const std::vector<COLORREF>& ColorRequests() const { return colorRequests_; }
  void AnswerFontDialog(const LOGFONT& font);
  void AnswerPrintDialog(int copies, bool collate, const std::string& printer = "Virtual printer");
  void CancelChoice();  // the next colour, font or print dialog
  // Pop-up menus: the command to choose (0 dismisses); the menus shown as text.
  void AnswerPopupMenu(UINT command);
  const std::vector<std::string>& PopupMenus() const { return popupMenus_; }

  // Runs the calling thread's loop (sent, posted and timer messages) until
  // done() holds; done() must only read a flag (it may be asked from the
  // waking thread's lock). False when WM_QUIT ended it.
  static bool RunLoopUntil(const std::function<bool()>& done);
  // Handles everything that is due now on the calling thread.
  static void PumpPending();

  // Input by control identifier under `parent` (found in nested pages too).
  // False, with an unexpected note, when the control is missing, hidden or disabled.
  bool Click(HWND parent, int id);
  bool DoubleClick(HWND parent, int id);
  bool SetText(HWND parent, int id, const std::string& text, int focusAfterId = 0);
  bool SelectCombo(HWND parent, int id, int index);
  bool SelectCombo(HWND parent, int id, const std::string& itemText);
  bool SelectList(HWND parent, int id, const std::vector<int>& indices);
  bool Check(HWND parent, int id, int state = BST_CHECKED);
  bool SelectTab(HWND sheetOrTab, int index);
  // The check box of the first item of tree `id` whose text matches `item`
  // ('*' as for boxes), clicked until it shows `check`.
  bool CheckTreeItem(HWND parent, int id, const std::string& item, bool check = true);
  bool ChooseMenu(HWND window, const std::string& path);
  bool ChooseCommand(HWND window, UINT command);
  bool PressKey(UINT virtualKey, bool shift = false, bool control = false, bool alt = false);
  bool ClickToolButton(HWND toolBar, int command);
  bool SelectDate(HWND parent, int id, int year, int month, int day);
  bool PressBrowse(HWND parent, int id);

  // Reading back.
  static HWND Control(HWND parent, int id);
  static std::string Text(HWND parent, int id);
  static bool IsEnabled(HWND parent, int id);
  static bool IsVisible(HWND parent, int id);
  static int CheckState(HWND parent, int id);
  static int Selection(HWND parent, int id);
  // The texts of a tree's items whose check box is checked, in the tree's order.
  static std::vector<std::string> CheckedTreeItems(HWND parent, int id);
  static std::vector<std::string> Items(HWND parent, int id);
  // The tip the control shows (a tool tip control's, or its own).
  static std::string ToolTip(HWND parent, int id);
  // A month calendar's selected day.
  static SYSTEMTIME CalendarDate(HWND parent, int id);
  // The window and its controls as text, one window a line, children
  // indented: class, id, text in quotes and the state that matters
  // (disabled, hidden, checked, read-only, selection, items, tabs, panes).
  static std::string Render(HWND window);
  // A top-level window of the calling thread by caption ('*' as above).
  static HWND FindTopLevel(const std::string& caption);

  // Renderer.
  void ModalDialogShown(HWND dialog) override;
  bool HasUser() const override { return true; }
  bool ChooseFiles(const FileDialogRequest& request, std::vector<std::string>& paths) override;
  void WorkFileDialog(FileDialogSession& session) override;
  bool ChooseFolder(const FolderDialogRequest& request, std::string& path) override;
  bool ChooseColor(HWND owner, COLORREF& color) override;
  bool ChooseFont(HWND owner, LOGFONT& font) override;
  bool ChoosePrinter(PrintRequest& request) override;
  UINT ChoosePopupCommand(HMENU menu, POINT at, HWND owner) override;

 private:
  struct BoxAnswer {
    std::string caption, text;
    std::function<int(const std::string&, const std::string&, UINT)> answer;
  };
  struct DialogScript {
    std::string caption;
    std::function<void(HWND)> script;
    bool mayStayOpen;
  };
  struct Choice {
    bool cancel = false;
    std::vector<std::string> paths;
    COLORREF color = 0;
    LOGFONT font{};
    int copies = 1;
    bool collate = false;
    std::string printer;
    std::function<void(FileDialogSession&)> fileScript;
  };

  int AnswerMessageBox(const std::string& caption, const std::string& text, UINT type);
  void Unexpect(const std::string& what);
  bool Check(bool ok);
  static bool Matches(const std::string& pattern, const std::string& value);

  std::deque<BoxAnswer> boxes_;
  std::deque<DialogScript> scripts_;
  std::deque<Choice> files_, folders_, choices_;
  std::deque<UINT> popups_;
  std::vector<std::string> unexpected_, dialogs_, popupMenus_;
  std::vector<FileDialogRequest> fileRequests_;
  std::vector<FolderDialogRequest> folderRequests_;
  std::vector<COLORREF> colorRequests_;
  std::size_t firstBox_ = 0;
  RendererScope scope_;
  os::MessageBoxAnswerer answerer_;
};

}  // namespace tw::mfc
