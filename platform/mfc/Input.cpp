/*
 * Plays a user's actions against windows kept as WindowData records: clicks, typing, key presses,
 * selections and menu choices. An action on a control typically asks Usable first, checks the
 * window class, then changes the control by messages, helpers or direct writes to its WindowData,
 * and sends the parent the notices a user would cause. Failures go through Refuse, which stores a
 * reason for the calling thread and returns false. Keys and typed characters take DeliverInput,
 * where pre-translation may use them up before the window sees them. Handlers run inside these
 * calls and can destroy the window, so its existence is tested again after steps that run them.
 */
#include "platform/mfc/Input.h"

#include "platform/mfc/ExtendedControls.h"

#include <strings.h>

#include <algorithm>

#include "platform/mfc/App.h"
#include "platform/mfc/ControlProcs.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/WindowModel.h"
#include "platform/os/Clock.h"

namespace tw::mfc {
namespace {

// One reason per thread, so two threads driving input do not overwrite each other's. It has
// meaning right after a call returned false: Usable clears it, but functions that do not call
// Usable leave an older text in place when they succeed.
thread_local std::string t_error;

// The constant false lets a caller record the reason and leave in one statement, as in return
// Refuse("no such window").
bool Refuse(const std::string& why) {
  t_error = why;
  return false;
}

// Labels a window for error texts by class, id and caption, for example: Button 101 "OK". A handle
// without data gets a fixed phrase, so the label can also be built after the window is gone.
std::string Name(HWND hwnd) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return "a window that does not exist";
  return w->windowClass->name + " " + std::to_string(w->id) + " \"" + w->text + "\"";
}

// The window takes input: it exists, is visible and enabled, and so is its
// top-level window (a modal dialog above disables its owner).
bool Usable(HWND hwnd) {
  t_error.clear();
  WindowData* w = FindWindowData(hwnd);
  if (!w) return Refuse("no such window");
  if (!IsWindowVisible(hwnd)) return Refuse(Name(hwnd) + " is hidden");
  // Climbs from the control through its parents and stops after the first window without WS_CHILD.
  // Every window on that way must be enabled, so a control inside a disabled group of child
  // windows is refused too. The text tells whether the control itself or one above it is disabled.
  for (HWND h = hwnd; h; h = GetParent(h)) {
    if (!IsWindowEnabled(h)) return Refuse(Name(hwnd) + (h == hwnd ? " is disabled" : " is in a disabled window"));
    WindowData* d = FindWindowData(h);
    if (!d || !(d->style & WS_CHILD)) break;
  }
  return true;
}

// Window class names ignore case on Windows, hence strcasecmp. A missing window belongs to no
// class and gives false.
bool IsClass(HWND hwnd, const char* name) {
  WindowData* w = FindWindowData(hwnd);
  return w && strcasecmp(w->windowClass->name.c_str(), name) == 0;
}

MSG Message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{hwnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}};
}

// The high word FALSE says that the pop-up is not the window's system menu; the low word is the
// pop-up's index in the menu that holds it.
void Announce(HWND window, HMENU popup, int position) {
  ::SendMessage(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(static_cast<WORD>(position), FALSE));
}

// The pop-ups that lead to the item with `command`, outermost first.
bool PathTo(HMENU menu, UINT command, std::vector<std::pair<HMENU, int>>& path) {
  const auto items = MenuItems(menu);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].flags & MF_POPUP) {
      // The step is pushed before the search goes down and popped when that branch lacks the
      // command, so on success the path holds just the branch that leads to it. For a command two
      // levels down it holds two pairs; for one directly on the given menu it stays empty.
      path.emplace_back(items[i].popup, static_cast<int>(i));
      if (PathTo(items[i].popup, command, path)) return true;
      path.pop_back();
    } else if (!(items[i].flags & MF_SEPARATOR) && items[i].id == command) {
      return true;
    }
  }
  return false;
}

// Last step of both menu choosers. It reads the items afresh and checks the position and the grey
// state here, after the pop-ups were announced, so what the update handlers enabled or greyed
// counts. The command is sent, not posted, so its handler has finished when this returns.
bool RunMenuItem(HWND window, HMENU owner, int position) {
  const auto items = MenuItems(owner);
  if (position < 0 || position >= static_cast<int>(items.size())) return Refuse("no such menu item");
  const MenuItemInfo& item = items[static_cast<std::size_t>(position)];
  if (item.flags & (MF_POPUP | MF_SEPARATOR)) return Refuse("\"" + item.text + "\" is not a command");
  if (item.flags & (MF_GRAYED | MF_DISABLED)) return Refuse("menu item \"" + item.text + "\" is greyed");
  ::SendMessage(window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(item.id), 0), 0);
  return true;
}

}  // namespace

const std::string& LastInputError() { return t_error; }

BOOL WalkPreTranslateTree(MSG* msg) {
  HWND top = nullptr;
  for (HWND h = msg->hwnd; h;) {
    // Only windows with a permanent CWnd are asked; others are passed over and the walk goes on
    // with the parent. The first TRUE ends it, since the message is used up.
    if (CWnd* w = CWnd::FromHandlePermanent(h); w && w->PreTranslateMessage(msg)) return TRUE;
    WindowData* d = FindWindowData(h);
    if (!d || !(d->style & WS_CHILD)) {
      top = h;
      break;
    }
    h = d->parent;
  }
  // A modeless window's keys still reach the main window's accelerators.
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd && top && top != main->m_hWnd)
    return main->PreTranslateMessage(msg);
  return FALSE;
}

BOOL PreTranslateInput(MSG* msg) {
  if (CWinThread* thread = AfxGetThread()) return thread->PreTranslateMessage(msg);
  return WalkPreTranslateTree(msg);
}

void DeliverInput(const MSG& original) {
  // A working copy, because PreTranslateMessage takes a pointer it can write through. What is sent
  // below is the message as pre-translation left it.
  MSG msg = original;
  if (!msg.hwnd || !IsWindow(msg.hwnd)) return;
  if (PreTranslateInput(&msg)) return;
  ::SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  // A key that pre-translation used up never gets here, so an accelerator makes no character.
  // Otherwise the character goes through this function again and is pre-translated itself; the
  // recursion ends there because WM_CHAR is not WM_KEYDOWN. Keys with Alt arrive as WM_SYSKEYDOWN
  // and make no character here. The window is tested again because its key handler may have
  // destroyed it.
  if (msg.message == WM_KEYDOWN)
    if (const UINT ch = CharacterOfKey(static_cast<UINT>(msg.wParam)); ch && IsWindow(msg.hwnd))
      DeliverInput(Message(msg.hwnd, WM_CHAR, ch, msg.lParam));
}

// Buttons are clicked through ClickButtonNow without mouse messages. Any other class gets the
// focus and then a press and a release at client position 0,0.
bool Click(HWND control) {
  if (!Usable(control)) return false;
  WindowData* w = FindWindowData(control);
  if (IsClass(control, WC_BUTTON)) {
    if ((w->style & BS_TYPEMASK) == BS_GROUPBOX) return Refuse(Name(control) + " is a group box");
    ClickButtonNow(*w);
    return true;
  }
  SetFocus(control);
  // The focus change and the press both run handlers that may destroy the control, so each message
  // has its own test.
  if (IsWindow(control)) ::SendMessage(control, WM_LBUTTONDOWN, 0, 0);
  if (IsWindow(control)) ::SendMessage(control, WM_LBUTTONUP, 0, 0);
  return true;
}

bool DoubleClick(HWND control) {
  if (!Usable(control)) return false;
  WindowData* w = FindWindowData(control);
  if (IsClass(control, WC_LISTBOX)) {
    // A list box without LBS_NOTIFY tells its parent nothing; the double click still counts as
    // done.
    if (w->style & LBS_NOTIFY) NotifyParent(*w, LBN_DBLCLK);
    return true;
  }
  if (IsClass(control, WC_COMBOBOX)) {
    NotifyParent(*w, CBN_DBLCLK);
    return true;
  }
  if (IsClass(control, WC_TREEVIEW)) {
    NMHDR header{};
    // A parent that does not take the double click leaves the tree's own:
    // the selected item opens or closes.
    if (NotifyParent(*w, header, NM_DBLCLK) == 0 && IsWindow(control)) {
      // The toggle applies to the caret item, and only if it has a first child; a leaf has nothing
      // to open.
      const auto item = reinterpret_cast<HTREEITEM>(::SendMessage(control, TVM_GETNEXTITEM, TVGN_CARET, 0));
      if (item && ::SendMessage(control, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)))
        ::SendMessage(control, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(item));
    }
    return true;
  }
  ::SendMessage(control, WM_LBUTTONDBLCLK, 0, 0);
  return true;
}

bool FocusControl(HWND control) {
  if (!Usable(control)) return false;
  SetFocus(control);
  // Success is judged by where the focus ended up, since a focus handler may move it on. A child
  // of the control counts as well, as when a composite control hands the focus to its inner edit.
  return GetFocus() == control || IsChild(control, GetFocus());
}

// Three kinds of control accept text: edits, combo boxes with an edit part, and IP address fields.
// The characters are sent straight to the control and not through DeliverInput, so
// PreTranslateMessage does not see them; TypeCharacters is the way that includes it.
bool EnterText(HWND control, const std::string& text, HWND focusAfter) {
  if (!Usable(control)) return false;
  WindowData* w = FindWindowData(control);
  const bool edit = IsClass(control, WC_EDIT);
  // CBS_DROPDOWNLIST shows its choice in a static field, so there is nothing to type into.
  const bool combo = IsClass(control, WC_COMBOBOX) && (w->style & CBS_TYPEMASK) != CBS_DROPDOWNLIST;
  const bool address = IsClass(control, WC_IPADDRESS);
  if (!edit && !combo && !address) return Refuse(Name(control) + " takes no typing");
  if (edit && (w->style & ES_READONLY)) return Refuse(Name(control) + " is read-only");
  SetFocus(control);
  if (!IsWindow(control)) return Refuse("the control went away");
  if (edit) {
    ::SendMessage(control, EM_SETSEL, 0, -1);
    // Any byte below 32, such as a line break or a tab, sends the whole text by paste: "ab" is
    // typed, "a\nb" is pasted. The cast matters where char is signed, because bytes above 127
    // would otherwise compare as negative and count as control characters.
    const bool plain = std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
    if (plain) {
      // The first typed character replaces the selected old text. An empty text has no such
      // character, so the selection must be cleared explicitly.
      if (text.empty()) ::SendMessage(control, WM_CLEAR, 0, 0);
      for (char c : text)
        if (IsWindow(control)) ::SendMessage(control, WM_CHAR, static_cast<unsigned char>(c), 1);
    } else {
      // Several lines arrive as a paste would bring them.
      const std::string saved = ClipboardText();
      // The clipboard is borrowed for the paste and gets its former text back right after it.
      SetClipboardText(text);
      ::SendMessage(control, WM_PASTE, 0, 0);
      SetClipboardText(saved);
    }
  } else if (combo) {
    // The old text is dropped directly in the record, so the characters that follow build the new
    // text from nothing.
    w->text.clear();
    for (char c : text)
      if (IsWindow(control)) ::SendMessage(control, WM_CHAR, static_cast<unsigned char>(c), 1);
  } else {
    // The control parses the text itself; a zero result means it did not accept it, and then no
    // notice goes out.
    if (!::SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())))
      return Refuse("\"" + text + "\" is not an address");
    NMIPADDRESS nm{};
    NotifyParent(*w, nm.hdr, IPN_FIELDCHANGED);
    NotifyParent(*w, EN_CHANGE);
  }
  // Moves the focus last, when the text is complete, so handlers that read the edit on losing the
  // focus find the new text.
  if (focusAfter && IsWindow(focusAfter)) SetFocus(focusAfter);
  return true;
}

bool TypeCharacters(const std::string& text) {
  HWND target = GetFocus();
  // Tested before the loop so that an empty text also fails when nothing has the focus.
  if (!target) return Refuse("nothing has the focus");
  for (char c : text) {
    // Read again for each character, because handling one may move the focus; the rest then goes
    // to the new window, as with a real keyboard.
    target = GetFocus();
    if (!target) return Refuse("the focus went away");
    DeliverInput(Message(target, WM_CHAR, static_cast<unsigned char>(c), 1));
  }
  return true;
}

bool PressKey(UINT virtualKey, bool shift, bool control, bool alt) {
  HWND target = GetFocus();
  if (!target) target = GetActiveWindow();
  if (!target) return Refuse("no window has the focus");
  // The modifiers must be down before the message is delivered, because TranslateAccelerator
  // compares them through GetKeyState and not through the message.
  if (shift) SetKeyDown(VK_SHIFT, true);
  if (control) SetKeyDown(VK_CONTROL, true);
  if (alt) SetKeyDown(VK_MENU, true);
  SetKeyDown(virtualKey, true);
  DeliverInput(Message(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, 1));
  SetKeyDown(virtualKey, false);
  // The release goes to whichever window has the focus now, since the key press may have moved it
  // or closed the window; without a focus none is sent. In 0xC0000001 the low 1 is the repeat
  // count, and bits 30 and 31 mark a key that was down and is being released.
  if (HWND now = GetFocus()) DeliverInput(Message(now, alt ? WM_SYSKEYUP : WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001)));
  // All three modifiers are let go, whether or not this call pressed them, so none stays down for
  // the next input.
  SetKeyDown(VK_SHIFT, false);
  SetKeyDown(VK_CONTROL, false);
  SetKeyDown(VK_MENU, false);
  return true;
}

// Follows a mouse choice in order: open the list, set the selection, CBN_SELENDOK, close the list,
// CBN_SELCHANGE. CB_SETCURSEL does not notify the parent by itself, so the notices are sent here,
// and the last one finds the list closed and the new item selected.
bool SelectComboItem(HWND combo, int index) {
  if (!Usable(combo)) return false;
  if (!IsClass(combo, WC_COMBOBOX)) return Refuse(Name(combo) + " is not a combo box");
  WindowData* w = FindWindowData(combo);
  if (index < 0 || index >= static_cast<int>(w->items.size()))
    return Refuse(Name(combo) + " has no item " + std::to_string(index));
  SetFocus(combo);
  if (!IsWindow(combo)) return Refuse("the control went away");
  ::SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // The record is looked up anew before each notice, because any handler in between may destroy
  // the combo box.
  if ((w = FindWindowData(combo))) NotifyParent(*w, CBN_SELENDOK);
  if (IsWindow(combo)) ::SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
  if ((w = FindWindowData(combo))) NotifyParent(*w, CBN_SELCHANGE);
  return true;
}

bool SelectListItems(HWND list, const std::vector<int>& indices) {
  if (!Usable(list)) return false;
  if (!IsClass(list, WC_LISTBOX)) return Refuse(Name(list) + " is not a list box");
  WindowData* w = FindWindowData(list);
  const int n = static_cast<int>(w->items.size());
  // All indices are checked before anything changes, so one bad index leaves the old selection as
  // it was.
  for (int i : indices)
    if (i < 0 || i >= n) return Refuse(Name(list) + " has no item " + std::to_string(i));
  const bool multiple = (w->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
  if (!multiple && indices.size() != 1) return Refuse(Name(list) + " selects one item only");
  SetFocus(list);
  if (!(w = FindWindowData(list))) return Refuse("the control went away");
  if (multiple) {
    // The given indices replace the selection and do not add to it. An empty list clears it and
    // puts the caret at 0; otherwise the caret goes to the last index given, so {4, 1} leaves it
    // at 1.
    for (ListItem& item : w->items) item.selected = false;
    for (int i : indices) w->items[static_cast<std::size_t>(i)].selected = true;
    w->caret = indices.empty() ? 0 : indices.back();
  } else {
    w->curSel = w->caret = indices.front();
  }
  // The selection was written straight into the record, so repainting and the notice to the parent
  // have to be arranged here.
  w->needsPaint = true;
  if (w->style & LBS_NOTIFY) NotifyParent(*w, LBN_SELCHANGE);
  return true;
}

bool SetButtonCheck(HWND button, int state) {
  if (!Usable(button)) return false;
  if (!IsClass(button, WC_BUTTON)) return Refuse(Name(button) + " is not a button");
  // Looks at the state before each click, so a button already right is not clicked. Three clicks
  // cover a full round of an automatic three-state box: from 1 to 0 it goes 1, 2, 0 and the third
  // look ends the loop. A state that clicking does not reach, such as an unchecked radio button,
  // is refused after the third click.
  for (int clicks = 0; clicks < 3; ++clicks) {
    if (static_cast<int>(::SendMessage(button, BM_GETCHECK, 0, 0)) == state) return true;
    if (!Click(button)) return false;
  }
  return static_cast<int>(::SendMessage(button, BM_GETCHECK, 0, 0)) == state
             ? true
             : Refuse(Name(button) + " does not take the state " + std::to_string(state));
}

bool SelectTab(HWND tab, int index) {
  if (!Usable(tab)) return false;
  if (!IsClass(tab, WC_TABCONTROL)) return Refuse(Name(tab) + " is not a tab control");
  WindowData* w = FindWindowData(tab);
  if (index < 0 || index >= static_cast<int>(w->tabs.size())) return Refuse("no tab " + std::to_string(index));
  // The current tab is accepted without any notice, as no change takes place.
  if (index == w->curSel) return true;
  NMHDR changing{};
  // The parent is asked while the old tab is still current, and a nonzero answer keeps it there.
  // Only after that does curSel change, so the TCN_SELCHANGE handler reads the new index.
  if (NotifyParent(*w, changing, TCN_SELCHANGING)) return Refuse("the tab change was refused");
  if (!(w = FindWindowData(tab))) return Refuse("the control went away");
  w->curSel = index;
  NMHDR changed{};
  NotifyParent(*w, changed, TCN_SELCHANGE);
  return true;
}

bool SelectTreeItem(HWND tree, HTREEITEM item) {
  if (!Usable(tree)) return false;
  if (!IsClass(tree, WC_TREEVIEW)) return Refuse(Name(tree) + " is not a tree");
  SetFocus(tree);
  // Fetched after SetFocus and not before, since a focus handler may destroy the tree.
  WindowData* w = FindWindowData(tree);
  if (!w) return Refuse("the control went away");
  UserSelectTreeItem(*w, item);
  return true;
}

bool ExpandTreeItem(HWND tree, HTREEITEM item, bool expand) {
  if (!Usable(tree)) return false;
  if (!IsClass(tree, WC_TREEVIEW)) return Refuse(Name(tree) + " is not a tree");
  WindowData* w = FindWindowData(tree);
  UserExpandTreeItem(*w, item, expand);
  return true;
}

bool CheckTreeItem(HWND tree, HTREEITEM item, bool check) {
  if (!Usable(tree)) return false;
  if (!IsClass(tree, WC_TREEVIEW)) return Refuse(Name(tree) + " is not a tree");
  WindowData* w = FindWindowData(tree);
  if (!(w->style & TVS_CHECKBOXES)) return Refuse(Name(tree) + " has no check boxes");
  if (!UserCheckTreeItem(*w, item, check)) return Refuse("no such item");
  UpdateWindow(tree);
  return true;
}

bool Spin(HWND spin, int delta) {
  if (!Usable(spin)) return false;
  if (!IsClass(spin, UPDOWN_CLASS)) return Refuse(Name(spin) + " is not a spin control");
  return UserSpin(*FindWindowData(spin), delta) ? true : Refuse("the step was refused");
}

bool ScrollEdit(HWND edit, int firstLine) {
  if (!Usable(edit)) return false;
  const WindowData* w = FindWindowData(edit);
  if (!IsClass(edit, WC_EDIT) || !(w->style & ES_MULTILINE)) return Refuse(Name(edit) + " is not a multi-line edit");
  // A negative line means the end. Otherwise the line travels in the high word of the scroll
  // request, so it is capped at 32767: 12 is passed as 12, 40000 as 32767.
  const WPARAM request = firstLine < 0 ? SB_BOTTOM : MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(std::min(firstLine, 0x7FFF)));
  ::SendMessage(edit, WM_VSCROLL, request, 0);
  return true;
}

bool SetIPAddress(HWND control, DWORD address) {
  // The first field is the highest byte: 0x01020304 becomes the fields 1, 2, 3 and 4 joined by
  // dots. Going through EnterText gives the same checks, focus change and notices as typing.
  const std::string text = std::to_string(FIRST_IPADDRESS(address)) + "." + std::to_string(SECOND_IPADDRESS(address)) + "." +
                           std::to_string(THIRD_IPADDRESS(address)) + "." + std::to_string(FOURTH_IPADDRESS(address));
  return EnterText(control, text);
}

bool SelectCalendarDate(HWND calendar, int year, int month, int day) {
  if (!Usable(calendar)) return false;
  if (!IsClass(calendar, MONTHCAL_CLASS)) return Refuse(Name(calendar) + " is not a month calendar");
  SYSTEMTIME date{};
  date.wYear = static_cast<WORD>(year);
  date.wMonth = static_cast<WORD>(month);
  date.wDay = static_cast<WORD>(day);
  SYSTEMTIME before{};
  ::SendMessage(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&before));
  // A trial run: the control itself decides whether the date exists, so February 30 is refused
  // here. The former selection is then put back, so that UserSelectDate starts from the old date
  // and makes the change as a user's pick.
  if (!::SendMessage(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&date)))
    return Refuse(Name(calendar) + " has no day " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                  std::to_string(day));
  ::SendMessage(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&before));
  if (WindowData* w = FindWindowData(calendar)) UserSelectDate(*w, year, month, day);
  return true;
}

bool PressBrowseButton(HWND edit) {
  if (!Usable(edit)) return false;
  WindowData* w = FindWindowData(edit);
  if (!w->browseButton) return Refuse(Name(edit) + " has no browse button");
  ::SendMessage(edit, WM_TW_BROWSE, 0, 0);
  return true;
}

bool ClickToolButton(HWND toolBar, int command) {
  if (!Usable(toolBar)) return false;
  WindowData* w = FindWindowData(toolBar);
  // Separators are skipped because their idCommand need not be a command and might equal the one
  // wanted.
  auto it = std::find_if(w->buttons.begin(), w->buttons.end(),
                         [command](const ToolButton& b) { return b.button.idCommand == command && !(b.button.fsStyle & TBSTYLE_SEP); });
  if (it == w->buttons.end()) return Refuse("no tool button " + std::to_string(command));
  if (it->button.fsState & TBSTATE_HIDDEN) return Refuse("tool button " + std::to_string(command) + " is hidden");
  if (!(it->button.fsState & TBSTATE_ENABLED)) return Refuse("tool button " + std::to_string(command) + " is disabled");
  // A check button flips before the command goes out, so the handler already reads the new state.
  if (it->button.fsStyle & TBSTYLE_CHECK) it->button.fsState ^= TBSTATE_CHECKED;
  const HWND owner = w->parent ? w->parent : w->owner;
  ::SendMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), BN_CLICKED), reinterpret_cast<LPARAM>(toolBar));
  return true;
}

// Asks the owner without testing whether the tool bar is visible or enabled; a missing window
// gives an empty text.
std::string ToolTipOf(HWND toolBar, int command) {
  WindowData* w = FindWindowData(toolBar);
  if (!w) return {};
  const HWND owner = w->parent ? w->parent : w->owner;
  NMTTDISPINFO info{};
  info.hdr = NMHDR{w->tooltips ? w->tooltips : toolBar, static_cast<UINT_PTR>(command), TTN_NEEDTEXTA};
  ::SendMessage(owner, WM_NOTIFY, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&info));
  std::string text;
  // The owner may answer in three ways: a pointer to a text, a string resource id in place of the
  // pointer, or characters written into szText. The id must be told apart before the pointer is
  // read as text.
  if (info.lpszText && !IS_INTRESOURCE(info.lpszText)) text = info.lpszText;
  else if (info.lpszText) {
    CString s;
    s.LoadString(static_cast<UINT>(reinterpret_cast<uintptr_t>(info.lpszText)));
    text = s.str();
  } else {
    text = info.szText;
  }
  if (!text.empty()) return text;
  NMTTDISPINFOW wide{};
  wide.hdr = NMHDR{w->tooltips ? w->tooltips : toolBar, static_cast<UINT_PTR>(command), TTN_NEEDTEXTW};
  ::SendMessage(owner, WM_NOTIFY, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&wide));
  // Keeps the low byte of each UTF-16 unit, so 0x0041 becomes "A". When the owner left both places
  // empty, the result is empty.
  for (const char16_t* p = wide.lpszText ? wide.lpszText : wide.szText; *p; ++p) text += static_cast<char>(*p & 0xFF);
  return text;
}

bool ChooseMenuCommand(HWND window, UINT command) {
  if (!Usable(window)) return false;
  HMENU bar = GetMenu(window);
  std::vector<std::pair<HMENU, int>> path;
  // The command must already be in the menu at this point, before WM_INITMENU and the update
  // handlers run.
  if (!bar || !PathTo(bar, command, path)) return Refuse("the menu has no command " + std::to_string(command));
  ::SendMessage(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  for (auto [popup, position] : path) Announce(window, popup, position);
  HMENU owner = path.empty() ? bar : path.back().first;
  // The items are read again after the announcements, because an update handler may have inserted,
  // moved or removed some. The position found by PathTo could by now name another item.
  const auto items = MenuItems(owner);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!(items[i].flags & (MF_POPUP | MF_SEPARATOR)) && items[i].id == command)
      return RunMenuItem(window, owner, static_cast<int>(i));
  return Refuse("the command went from the menu");
}

bool ChooseMenuPath(HWND window, const std::string& path) {
  if (!Usable(window)) return false;
  HMENU bar = GetMenu(window);
  if (!bar) return Refuse(Name(window) + " has no menu");
  ::SendMessage(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  // Open the pop-ups one by one, as the user does, so their items are updated.
  HMENU current = bar;
  std::string walked;
  std::size_t start = 0;
  // Each round takes one part of the path. For "File|Open..." the first finds "File" on the bar,
  // announces its pop-up and goes into it; the second finds "Open..." there and, with no '|' left,
  // runs it. The items are read at the start of a round, so what the last announcement changed is
  // seen.
  for (;;) {
    const auto slash = path.find('|', start);
    const std::string head = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const auto items = MenuItems(current);
    int found = -1;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (!(items[i].flags & MF_SEPARATOR) && PlainMenuText(items[i].text) == head) {
        found = static_cast<int>(i);
        break;
      }
    if (found < 0) return Refuse("no menu item \"" + walked + head + "\"");
    const MenuItemInfo& item = items[static_cast<std::size_t>(found)];
    if (slash == std::string::npos) return RunMenuItem(window, current, found);
    if (!(item.flags & MF_POPUP)) return Refuse("\"" + walked + head + "\" opens no menu");
    // A greyed pop-up is refused before it is announced, since a user could not open it.
    if (item.flags & (MF_GRAYED | MF_DISABLED)) return Refuse("menu \"" + walked + head + "\" is greyed");
    Announce(window, item.popup, found);
    current = item.popup;
    walked += head + "|";
    start = slash + 1;
  }
}

bool CloseWindow(HWND window) {
  // Asks only that the window exists; a hidden or disabled one is accepted too. True means that
  // the request was delivered, not that the window closed, as its handler may decline.
  if (!FindWindowData(window)) return Refuse("no such window");
  ::SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  return true;
}

}  // namespace tw::mfc
