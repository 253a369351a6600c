#pragma once
// Input as a user gives it: what the test driver and the screen renderer
// call, so a click, a key or a choice does exactly what it does on Windows
// (focus changes, notifications, the message loop's pre-translation of keys
// for accelerators and dialog keys). Every function refuses input to a
// window that is missing, hidden or disabled (itself or its top-level
// window) and says why through LastInputError().
#include <string>
#include <vector>

#include "platform/mfc/WinUser.h"

namespace tw::mfc {

// Why the last input function of this thread refused.
const std::string& LastInputError();

// The loop's share of an input message before it is dispatched: the windows
// from the target up to its top-level window (then the main window) may use
// it up in PreTranslateMessage (frames' accelerators, dialogs' keys).
BOOL WalkPreTranslateTree(MSG* msg);
// The thread object's PreTranslateMessage, or the walk without one.
BOOL PreTranslateInput(MSG* msg);
// Delivers an input message as the loop would: pre-translation, then the
// window, then for a key the character it makes.
void DeliverInput(const MSG& msg);

bool Click(HWND control);
bool DoubleClick(HWND control);
bool FocusControl(HWND control);
// Focuses an edit (or an editable combo box), selects its text and types
// `text` over it; then, when `focusAfter` is given, the focus moves there,
// so the edit's kill-focus notice names that window.
bool EnterText(HWND control, const std::string& text, HWND focusAfter = nullptr);
// Characters typed into the focused window (WM_CHAR through the loop).
bool TypeCharacters(const std::string& text);
// A key with modifiers, pressed and released on the focused window (or the
// active one).
bool PressKey(UINT virtualKey, bool shift = false, bool control = false, bool alt = false);
bool SelectComboItem(HWND combo, int index);
bool SelectListItems(HWND list, const std::vector<int>& indices);
// Clicks a check box or radio button until it shows `state`.
bool SetButtonCheck(HWND button, int state);
bool SelectTab(HWND tab, int index);
bool SelectTreeItem(HWND tree, HTREEITEM item);
bool ExpandTreeItem(HWND tree, HTREEITEM item, bool expand);
// A click on the item's check box until it shows `check`; the tree is
// painted again at once (its custom-draw notifications reach the parent).
bool CheckTreeItem(HWND tree, HTREEITEM item, bool check);
bool Spin(HWND spin, int delta);
bool SetIPAddress(HWND control, DWORD address);
bool ClickToolButton(HWND toolBar, int command);
// A day picked in a month calendar.
bool SelectCalendarDate(HWND calendar, int year, int month, int day);
// The browse button of an edit that has one (CMFCEditBrowseCtrl).
bool PressBrowseButton(HWND edit);
// The tool tip a tool bar's owner gives for a button (TTN_NEEDTEXTA, then W).
std::string ToolTipOf(HWND toolBar, int command);
// Chooses a command from a window's menu bar: each pop-up on the way is
// announced (WM_INITMENUPOPUP, so update handlers run), a greyed item is refused.
bool ChooseMenuCommand(HWND window, UINT command);
// The same by the items' plain texts joined by '|': "File|Open...".
bool ChooseMenuPath(HWND window, const std::string& path);
// A multi-line edit's view scrolled by the person so that `firstLine` is its
// top line; -1 scrolls to the end, where the view follows new text again.
bool ScrollEdit(HWND edit, int firstLine);
// The close box of a window (WM_SYSCOMMAND SC_CLOSE).
bool CloseWindow(HWND window);

}  // namespace tw::mfc
