/*
 * Plays the user for a test. The test queues answers and scripts beforehand, and each dialog,
 * message box or menu the program brings up takes the front entry of its queue. Whatever comes up
 * without a fitting answer is passed to Unexpect and, as a rule, cancelled so that the program can
 * go on. The input methods find a control by its id, act through the free functions of the input
 * layer and report a refusal through Check. Render and the reading methods give the state of the
 * windows as text and values for the test to compare.
 */
#include "platform/mfc/TestDriver.h"

#include "platform/mfc/ExtendedControls.h"

#include <cstdio>
#include <cstring>

#include "platform/mfc/FileDialogSession.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/Wnd.h"
#include "platform/mfc/WindowModel.h"
#include "platform/os/Messages.h"

namespace tw::mfc {
namespace {

// Line breaks are escaped so that a text of several lines does not break up the line describing
// its window. Quotes and backslashes are left as they are.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out + "\"";
}

std::string Describe(const WindowData& w) {
  std::string line = w.windowClass->name;
  // Only a child has an id to show. A low word of 0xFFFF is printed as -1, whether it was stored
  // as -1 or as 65535.
  if (w.parent) line += " " + std::to_string(static_cast<int>(static_cast<WORD>(w.id)) == 0xFFFF ? -1 : static_cast<int>(w.id));
  const std::string& cls = w.windowClass->name;
  std::string text = w.text;
  if (cls == WC_IPADDRESS && w.addressBlank) text.clear();
  line += " " + Quote(text);
  // Looks at the window's own style bit, so a child of a hidden window is not itself marked
  // hidden.
  if (!(w.style & WS_VISIBLE)) line += " hidden";
  if (w.style & WS_DISABLED) line += " disabled";
  if (cls == WC_BUTTON) {
    const DWORD type = w.style & BS_TYPEMASK;
    if (type == BS_DEFPUSHBUTTON) line += " default";
    if (w.check == BST_CHECKED) line += " checked";
    if (w.check == BST_INDETERMINATE) line += " indeterminate";
  } else if (cls == WC_EDIT) {
    if (w.style & ES_READONLY) line += " read-only";
  } else if (cls == WC_COMBOBOX || cls == WC_LISTBOX) {
    line += " sel=" + std::to_string(w.curSel);
    // `curSel` is a single index, so lists that allow several selections also name every selected
    // item, for instance selected=[0,2].
    if (cls == WC_LISTBOX && (w.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))) {
      line += " selected=[";
      bool first = true;
      for (std::size_t i = 0; i < w.items.size(); ++i)
        if (w.items[i].selected) {
          line += (first ? "" : ",") + std::to_string(i);
          first = false;
        }
      line += "]";
    }
    line += " items=[";
    for (std::size_t i = 0; i < w.items.size(); ++i) line += (i ? "," : "") + Quote(w.items[i].text);
    line += "]";
  } else if (cls == WC_TABCONTROL) {
    line += " sel=" + std::to_string(w.curSel) + " tabs=[";
    for (std::size_t i = 0; i < w.tabs.size(); ++i) line += (i ? "," : "") + Quote(w.tabs[i].text);
    line += "]";
  } else if (cls == PROGRESS_CLASS || cls == UPDOWN_CLASS) {
    line += " pos=" + std::to_string(w.pos) + " range=" + std::to_string(w.low) + ".." + std::to_string(w.high);
  } else if (cls == STATUSCLASSNAME) {
    line += " panes=[";
    for (std::size_t i = 0; i < w.partTexts.size(); ++i) line += (i ? "," : "") + Quote(w.partTexts[i]);
    line += "]";
  } else if (cls == TOOLBARCLASSNAME) {
    line += " buttons=[";
    bool first = true;
    for (const ToolButton& b : w.buttons) {
      line += first ? "" : ",";
      first = false;
      // A separator has no command or state worth showing. Command 10, a separator and a disabled
      // command 11 read as buttons=[10,|,11 disabled].
      if (b.button.fsStyle & TBSTYLE_SEP) {
        line += "|";
        continue;
      }
      line += std::to_string(b.button.idCommand);
      if (!(b.button.fsState & TBSTATE_ENABLED)) line += " disabled";
      if (b.button.fsState & TBSTATE_CHECKED) line += " checked";
      if (b.button.fsState & TBSTATE_HIDDEN) line += " hidden";
    }
    line += "]";
  } else if (cls == WC_TREEVIEW && w.treeRoot) {
    // The root node is only a holder and is not printed. Its children start at 4 spaces and each
    // deeper level adds 2. A std::function is used because the lambda calls itself.
    std::function<void(const TreeNode&, int)> walk = [&](const TreeNode& n, int depth) {
      for (const auto& c : n.children) {
        line += "\n" + std::string(static_cast<std::size_t>(depth * 2 + 4), ' ') + Quote(c->text);
        if (c.get() == w.treeSelected) line += " selected";
        if (c->state & TVIS_EXPANDED) line += " expanded";
        if (c->state & TVIS_BOLD) line += " bold";
        // State image 2 is the ticked box of a tree view with check boxes.
        if ((c->state & TVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2)) line += " checked";
        walk(*c, depth + 1);
      }
    };
    walk(*w.treeRoot, 0);
  }
  return line;
}

// Writes a window before its children, two spaces deeper per level. A handle with no window data
// adds nothing. The menu is written for a window without a parent only.
void RenderInto(HWND hwnd, int depth, std::string& out) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return;
  out += std::string(static_cast<std::size_t>(depth * 2), ' ') + Describe(*w) + "\n";
  if (w->menu && !w->parent) out += std::string(static_cast<std::size_t>(depth * 2 + 2), ' ') + "menu:\n" + RenderMenu(w->menu, depth * 2 + 4);
  for (HWND child : w->children) RenderInto(child, depth + 1, out);
}

}  // namespace

TestDriver::TestDriver()
    : firstBox_(os::ShownMessageBoxes().size()),
      scope_(this),
      answerer_([this](const std::string& caption, const std::string& text, UINT type) {
        return AnswerMessageBox(caption, text, type);
      }) {}

// Leftover message box answers and dialog scripts are reported; the other queues are not looked
// at. This can call `onUnexpected`, so whatever that function refers to must outlive the driver.
TestDriver::~TestDriver() {
  for (const BoxAnswer& b : boxes_) Unexpect("message box answer never used: " + b.caption + ": " + b.text);
  for (const DialogScript& d : scripts_) Unexpect("dialog script never used: " + d.caption);
}

// An empty pattern fits anything, and a final '*' makes the rest a prefix: "Save*" compares 4
// characters and so fits "Save As". A '*' elsewhere is an ordinary character, and case counts.
bool TestDriver::Matches(const std::string& pattern, const std::string& value) {
  if (pattern.empty()) return true;
  if (pattern.back() == '*') return value.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
  return pattern == value;
}

void TestDriver::Unexpect(const std::string& what) {
  unexpected_.push_back(what);
  // Written and flushed at once, so the message is seen even if the test stops before it reads the
  // list.
  std::fprintf(stderr, "unexpected: %s\n", what.c_str());
  std::fflush(stderr);
  if (onUnexpected) onUnexpected(what);
}

// Wraps the result of an input function. It must follow that call directly, since the reason is
// fetched from LastInputError only now.
bool TestDriver::Check(bool ok) {
  if (!ok) Unexpect("input refused: " + LastInputError());
  return ok;
}

void TestDriver::AnswerBox(const std::string& caption, const std::string& text, int button) {
  // A fixed button is stored as a function that ignores its arguments, so the queue holds one kind
  // of answer.
  boxes_.push_back({caption, text, [button](const std::string&, const std::string&, UINT) { return button; }});
}

void TestDriver::AnswerBox(const std::string& caption, const std::string& text,
                           std::function<int(const std::string&, const std::string&, UINT)> answer) {
  boxes_.push_back({caption, text, std::move(answer)});
}

std::vector<os::ShownMessageBox> TestDriver::Boxes() const {
  auto all = os::ShownMessageBoxes();
  // Also covers a process list that has become shorter than it was when the driver was made.
  if (firstBox_ >= all.size()) return {};
  return std::vector<os::ShownMessageBox>(all.begin() + static_cast<std::ptrdiff_t>(firstBox_), all.end());
}

int TestDriver::AnswerMessageBox(const std::string& caption, const std::string& text, UINT type) {
  // Only the front answer is tried, so boxes must appear in the order they were queued. An answer
  // that does not fit stays in the queue.
  if (!boxes_.empty() && Matches(boxes_.front().caption, caption) && Matches(boxes_.front().text, text)) {
    // Taken off the queue before messages are served, because serving them may bring up another
    // box, which enters this method again and must find the next answer.
    BoxAnswer next = std::move(boxes_.front());
    boxes_.pop_front();
    // The box is up: its thread serves what arrives while it waits for the answer.
    PumpPending();
    return next.answer(caption, text, type);
  }
  Unexpect("message box " + caption + ": " + text);
  // 0 lets the box take its default button.
  return 0;
}

void TestDriver::OnDialog(const std::string& caption, std::function<void(HWND)> script, bool mayStayOpen) {
  scripts_.push_back({caption, std::move(script), mayStayOpen});
}

// Runs the next script against a dialog whose modal loop has not started yet. The caption is noted
// even when no script fits. A dialog left open is ended unless its script was queued with
// mayStayOpen, since its loop would otherwise wait for input that nobody gives.
void TestDriver::ModalDialogShown(HWND dialog) {
  char caption[512] = {};
  GetWindowText(dialog, caption, sizeof caption);
  dialogs_.emplace_back(caption);
  // Lets posted messages take effect first. A dialog that closes or hides itself in response uses
  // up no script.
  PumpPending();
  if (!IsWindow(dialog) || !IsWindowVisible(dialog)) return;
  if (scripts_.empty() || !Matches(scripts_.front().caption, caption)) {
    Unexpect(std::string("dialog ") + caption);
    EndDialog(dialog, IDCANCEL);
    return;
  }
  // Removed before it runs: a script may open a further dialog, which comes back here and needs
  // the following script.
  DialogScript next = std::move(scripts_.front());
  scripts_.pop_front();
  next.script(dialog);
  // The script may have destroyed the window, so the handle is tested before anything else is done
  // with it.
  if (!IsWindow(dialog)) return;
  PumpPending();
  WindowData* d = FindWindowData(dialog);
  // After EndDialog the window can still exist until the loop takes notice, so a requested end
  // counts as closed here.
  const bool open = d && !d->endRequested && d->object && d->object->ContinueModal();
  if (open && !next.mayStayOpen) {
    Unexpect(std::string("dialog ") + caption + " still open after its script");
    EndDialog(dialog, IDCANCEL);
  }
}

void TestDriver::AnswerFileDialog(const std::string& path) { AnswerFileDialog(std::vector<std::string>{path}); }

void TestDriver::AnswerFileDialog(std::vector<std::string> paths) {
  Choice c;
  c.paths = std::move(paths);
  files_.push_back(std::move(c));
}

void TestDriver::CancelFileDialog() {
  Choice c;
  c.cancel = true;
  files_.push_back(c);
}

// Shares the queue with the plain file answers, so scripted and simple answers are used in one
// common order.
void TestDriver::OnFileDialog(std::function<void(FileDialogSession&)> script) {
  Choice c;
  c.fileScript = std::move(script);
  files_.push_back(std::move(c));
}

void TestDriver::AnswerFolderDialog(const std::string& path) {
  Choice c;
  c.paths = {path};
  folders_.push_back(std::move(c));
}

void TestDriver::CancelFolderDialog() {
  Choice c;
  c.cancel = true;
  folders_.push_back(c);
}

// Colour, font and print answers share one queue, and an entry does not say which kind it is. They
// must be queued in the order the dialogs appear, or a dialog takes the unset values of another
// kind's answer.
void TestDriver::AnswerColorDialog(COLORREF color) {
  Choice c;
  c.color = color;
  choices_.push_back(c);
}

void TestDriver::AnswerFontDialog(const LOGFONT& font) {
  Choice c;
  c.font = font;
  choices_.push_back(c);
}

void TestDriver::AnswerPrintDialog(int copies, bool collate, const std::string& printer) {
  Choice c;
  c.copies = copies;
  c.collate = collate;
  c.printer = printer;
  choices_.push_back(c);
}

void TestDriver::CancelChoice() {
  Choice c;
  c.cancel = true;
  choices_.push_back(c);
}

void TestDriver::AnswerPopupMenu(UINT command) { popups_.push_back(command); }

bool TestDriver::ChooseFiles(const FileDialogRequest& request, std::vector<std::string>& paths) {
  // Noted before the queue is checked, so a test can inspect a request that had no answer too.
  fileRequests_.push_back(request);
  if (files_.empty()) {
    Unexpect(std::string(request.open ? "open" : "save") + " file dialog " + request.title);
    return false;
  }
  Choice c = std::move(files_.front());
  files_.pop_front();
  // Assigned on a cancel as well, which leaves the caller's list empty.
  paths = c.paths;
  return !c.cancel;
}

void TestDriver::WorkFileDialog(FileDialogSession& session) {
  // Without a script in front, the base class works the dialog and asks ChooseFiles for the entry.
  // The request is therefore noted there, and below only for scripted dialogs.
  if (files_.empty() || !files_.front().fileScript) {
    Renderer::WorkFileDialog(session);
    return;
  }
  fileRequests_.push_back(session.Request());
  Choice c = std::move(files_.front());
  files_.pop_front();
  // Refusals are reported only while the script runs. The handler keeps `this` and is removed
  // right after, so the session does not hold on to the driver.
  session.onRefused = [this](const std::string& what) { Unexpect("file dialog " + what); };
  c.fileScript(session);
  session.onRefused = nullptr;
  if (session.Ended()) return;
  // An end that the script only posted is carried out here, before the dialog is judged still
  // open.
  PumpPending();
  if (session.Ended()) return;
  Unexpect("file dialog " + session.Caption() + " still open after its script");
  session.PressCancel();
}

bool TestDriver::ChooseFolder(const FolderDialogRequest& request, std::string& path) {
  folderRequests_.push_back(request);
  if (folders_.empty()) {
    Unexpect("folder dialog " + request.title);
    return false;
  }
  Choice c = std::move(folders_.front());
  folders_.pop_front();
  if (c.cancel) return false;
  // There is a path to take: AnswerFolderDialog stores exactly one, and a cancelled choice has
  // returned already.
  path = c.paths.front();
  return true;
}

bool TestDriver::ChooseColor(HWND, COLORREF& color) {
  // Notes the colour the program offers at the start, before the answer overwrites it.
  colorRequests_.push_back(color);
  if (choices_.empty()) {
    Unexpect("colour dialog");
    return false;
  }
  Choice c = choices_.front();
  choices_.pop_front();
  if (c.cancel) return false;
  color = c.color;
  return true;
}

bool TestDriver::ChooseFont(HWND, LOGFONT& font) {
  if (choices_.empty()) {
    Unexpect("font dialog");
    return false;
  }
  Choice c = choices_.front();
  choices_.pop_front();
  if (c.cancel) return false;
  font = c.font;
  return true;
}

bool TestDriver::ChoosePrinter(PrintRequest& request) {
  if (choices_.empty()) {
    Unexpect("print dialog");
    return false;
  }
  Choice c = choices_.front();
  choices_.pop_front();
  if (c.cancel) return false;
  // Only these three fields are answered; the page range and flags stay as the program set them.
  request.copies = c.copies;
  request.collate = c.collate;
  request.printerName = c.printer;
  return true;
}

UINT TestDriver::ChoosePopupCommand(HMENU menu, POINT, HWND) {
  // The menu is kept as text at this moment, so a test can read it after the program has destroyed
  // the menu.
  popupMenus_.push_back(RenderMenu(menu));
  if (popups_.empty()) {
    Unexpect("pop-up menu\n" + popupMenus_.back());
    return 0;
  }
  // The command is returned without a check that the menu contains it.
  const UINT command = popups_.front();
  popups_.pop_front();
  return command;
}

bool TestDriver::RunLoopUntil(const std::function<bool()>& done) { return os::RunModalLoop(done); }
void TestDriver::PumpPending() { os::PumpUntilIdle(); }

// Searches level by level below `parent`, which is not itself a candidate. The first visible match
// wins, even over a hidden one nearer the top, which matters when pages of a sheet use the same
// ids. If all matches are hidden the first is returned, and with no match nullptr.
HWND TestDriver::Control(HWND parent, int id) {
  std::vector<HWND> level{parent};
  HWND hiddenMatch = nullptr;
  while (!level.empty()) {
    std::vector<HWND> next;
    for (HWND h : level) {
      WindowData* w = FindWindowData(h);
      if (!w) continue;
      for (HWND c : w->children) {
        WindowData* cw = FindWindowData(c);
        if (!cw) continue;
        // Only the low 16 bits are compared, so -1 finds a control stored with id 65535.
        if (static_cast<WORD>(cw->id) == static_cast<WORD>(id)) {
          if (IsWindowVisible(c)) return c;
          if (!hiddenMatch) hiddenMatch = c;
        }
        next.push_back(c);
      }
    }
    level = std::move(next);
  }
  return hiddenMatch;
}

// The free function needs its full name, as plain Click would find this class's own members.
bool TestDriver::Click(HWND parent, int id) { return Check(tw::mfc::Click(Control(parent, id))); }
bool TestDriver::DoubleClick(HWND parent, int id) { return Check(tw::mfc::DoubleClick(Control(parent, id))); }

bool TestDriver::SetText(HWND parent, int id, const std::string& text, int focusAfterId) {
  // A `focusAfterId` of 0 means that no particular control is named to take the focus afterwards.
  HWND after = focusAfterId ? Control(parent, focusAfterId) : nullptr;
  return Check(EnterText(Control(parent, id), text, after));
}

bool TestDriver::SelectCombo(HWND parent, int id, int index) { return Check(SelectComboItem(Control(parent, id), index)); }

// Picks the first item whose text is exactly equal; no pattern is applied here.
bool TestDriver::SelectCombo(HWND parent, int id, const std::string& itemText) {
  const auto items = Items(parent, id);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == itemText) return SelectCombo(parent, id, static_cast<int>(i));
  Unexpect("combo box " + std::to_string(id) + " has no item \"" + itemText + "\"");
  return false;
}

bool TestDriver::SelectDate(HWND parent, int id, int year, int month, int day) {
  return Check(SelectCalendarDate(Control(parent, id), year, month, day));
}

bool TestDriver::PressBrowse(HWND parent, int id) { return Check(PressBrowseButton(Control(parent, id))); }

std::string TestDriver::ToolTip(HWND parent, int id) {
  WindowData* w = FindWindowData(Control(parent, id));
  return w ? w->toolTip : std::string();
}

SYSTEMTIME TestDriver::CalendarDate(HWND parent, int id) {
  // Stays all zero when there is no such control, which tells the caller that no date was read.
  SYSTEMTIME date{};
  if (HWND calendar = Control(parent, id)) ::SendMessage(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&date));
  return date;
}

bool TestDriver::SelectList(HWND parent, int id, const std::vector<int>& indices) {
  return Check(SelectListItems(Control(parent, id), indices));
}

bool TestDriver::Check(HWND parent, int id, int state) { return Check(SetButtonCheck(Control(parent, id), state)); }

bool TestDriver::SelectTab(HWND sheetOrTab, int index) {
  HWND tab = sheetOrTab;
  // Accepts either the tab control or the sheet around it; for any other window class the tab
  // control is looked up inside.
  if (WindowData* w = FindWindowData(sheetOrTab); w && w->windowClass->name != WC_TABCONTROL)
    tab = Control(sheetOrTab, AFX_IDC_TAB_CONTROL);
  return Check(tw::mfc::SelectTab(tab, index));
}

namespace {

// The first node under `node` (in the tree's order) that `take` takes.
const TreeNode* FindNode(const TreeNode& node, const std::function<bool(const TreeNode&)>& take) {
  // Depth first, with a node tried before its children. The starting node itself is not tried,
  // which suits a root that only holds the others.
  for (const auto& child : node.children) {
    if (take(*child)) return child.get();
    if (const TreeNode* found = FindNode(*child, take)) return found;
  }
  return nullptr;
}

}  // namespace

// `item` is a pattern as in Matches, and where several nodes fit, the first in tree order is used.
bool TestDriver::CheckTreeItem(HWND parent, int id, const std::string& item, bool check) {
  HWND tree = Control(parent, id);
  WindowData* w = tree ? FindWindowData(tree) : nullptr;
  const TreeNode* node =
      w && w->treeRoot ? FindNode(*w->treeRoot, [&](const TreeNode& n) { return Matches(item, n.text); }) : nullptr;
  if (!node) {
    Unexpect("no tree item " + item);
    return false;
  }
  // An item handle is the address of its node. The const_cast is needed because FindNode returns
  // nodes as const.
  return Check(tw::mfc::CheckTreeItem(tree, reinterpret_cast<HTREEITEM>(const_cast<TreeNode*>(node)), check));
}

std::vector<std::string> TestDriver::CheckedTreeItems(HWND parent, int id) {
  std::vector<std::string> checked;
  HWND tree = Control(parent, id);
  WindowData* w = tree ? FindWindowData(tree) : nullptr;
  if (!w || !w->treeRoot) return checked;
  // FindNode serves as a plain walk: the function refuses every node, so the whole tree is
  // visited, and the nullptr result is of no use.
  FindNode(*w->treeRoot, [&](const TreeNode& n) {
    if ((n.state & TVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2)) checked.push_back(n.text);
    return false;
  });
  return checked;
}

bool TestDriver::ChooseMenu(HWND window, const std::string& path) { return Check(ChooseMenuPath(window, path)); }
bool TestDriver::ChooseCommand(HWND window, UINT command) { return Check(ChooseMenuCommand(window, command)); }
bool TestDriver::PressKey(UINT virtualKey, bool shift, bool control, bool alt) {
  return Check(tw::mfc::PressKey(virtualKey, shift, control, alt));
}
bool TestDriver::ClickToolButton(HWND toolBar, int command) { return Check(tw::mfc::ClickToolButton(toolBar, command)); }

std::string TestDriver::Text(HWND parent, int id) {
  HWND c = Control(parent, id);
  WindowData* w = FindWindowData(c);
  // A missing control reads as an empty text, the same as a control that is there and empty.
  if (!w) return {};
  // For a status bar the text meant is that of its first pane.
  if (w->windowClass->name == STATUSCLASSNAME) return w->partTexts.empty() ? std::string() : w->partTexts.front();
  char buffer[32768];
  GetWindowText(c, buffer, sizeof buffer);
  return buffer;
}

bool TestDriver::IsEnabled(HWND parent, int id) { return IsWindowEnabled(Control(parent, id)) != FALSE; }
bool TestDriver::IsVisible(HWND parent, int id) { return IsWindowVisible(Control(parent, id)) != FALSE; }
int TestDriver::CheckState(HWND parent, int id) {
  HWND c = Control(parent, id);
  // -1 tells a missing control from an unchecked one.
  return c ? static_cast<int>(::SendMessage(c, BM_GETCHECK, 0, 0)) : -1;
}

int TestDriver::Selection(HWND parent, int id) {
  WindowData* w = FindWindowData(Control(parent, id));
  return w ? w->curSel : -1;
}

std::vector<std::string> TestDriver::Items(HWND parent, int id) {
  std::vector<std::string> out;
  if (WindowData* w = FindWindowData(Control(parent, id))) {
    // Items and tabs are both gathered, so one method serves list boxes, combo boxes and tab
    // controls.
    for (const ListItem& item : w->items) out.push_back(item.text);
    for (const TabItem& tab : w->tabs) out.push_back(tab.text);
  }
  return out;
}

std::string TestDriver::Render(HWND window) {
  std::string out;
  RenderInto(window, 0, out);
  return out;
}

// Goes by the rules of Matches, so "Title*" finds a caption that continues, and an empty caption
// gives the first top-level window listed.
HWND TestDriver::FindTopLevel(const std::string& caption) {
  for (HWND h : TopLevelWindows())
    if (WindowData* w = FindWindowData(h); w && Matches(caption, w->text)) return h;
  return nullptr;
}

}  // namespace tw::mfc
