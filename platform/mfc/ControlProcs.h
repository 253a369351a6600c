#pragma once
// The control procedures' side of user input and the class table: what a
// click, a key or a choice does to a control, as the input functions
// (platform/mfc/Input.h) need it.
#include <functional>
#include <string>

#include "platform/mfc/WindowModel.h"

namespace tw::mfc {

// The process's clipboard text (CF_TEXT).
void SetClipboardText(std::string text);
std::string ClipboardText();

// A click on a button: focus, the automatic check or radio change, BN_CLICKED.
void ClickButtonNow(WindowData& button);
// The user selects a tree item or expands or collapses it (with the notices).
void UserSelectTreeItem(WindowData& tree, HTREEITEM item);
bool UserExpandTreeItem(WindowData& tree, HTREEITEM item, bool expand);
// A click on an item's check box (a tree with TVS_CHECKBOXES): the box shows
// `check`, the parent hears NM_CLICK, and the tree is to be painted again.
bool UserCheckTreeItem(WindowData& tree, HTREEITEM item, bool check);
// One spin step of `delta` (UDN_DELTAPOS may refuse it), the buddy updated and
// WM_VSCROLL or WM_HSCROLL sent to the parent. False when refused.
bool UserSpin(WindowData& spin, int delta);

// The whole lines of a multi-line edit's font that its client area shows (at
// least one); EM_GETFIRSTVISIBLELINE gives the first of them.
int VisibleLineCount(const WindowData& edit);

// A masked edit's share of the edit's messages (ExtendedControls.cpp): true
// when it handled the message, with its result.
bool MaskedEditMessage(WindowData& edit, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// Whether a text fits a masked edit's mask (every literal in place, every
// other place an allowed character or the empty-place character).
bool FitsMask(const WindowData& edit, const std::string& text);
LRESULT ToolTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT MonthCalendarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The user picks a day in a month calendar (MCN_SELCHANGE and MCN_SELECT to the parent).
void UserSelectDate(WindowData& calendar, int year, int month, int day);

// Adds each control class with its procedure.
void RegisterControlProcs(const std::function<void(const char*, WNDPROC)>& add);

}  // namespace tw::mfc
