#pragma once
// The terminal window of the terminal programs: a multi-line edit that shows
// the instrument's output character by character, hands every typed character
// to the controller instead of editing, keeps its text below a limit by
// dropping the older half, and tells its owner when it gains or loses the
// focus. Nobody edits its text: cut, paste, clear, undo and replacing the
// selection are ignored.
#include "platform/mfc/Afx.h"

namespace TWTerminal {

// Messages of the terminal window (wParam, lParam).
inline constexpr UINT WM_PORTALK_EDIT_SHOW_CHAR = 0x7E9;  // received character, 0: show it
inline constexpr UINT WM_PORTALK_EDIT_TYPED_CHAR = 0x7EA; // typed character, identifier: to the controller (sent)
inline constexpr UINT WM_PORTALK_EDIT_CLEAR = 0x7EC;      // 0, 0: clear the selected text
inline constexpr UINT WM_PORTALK_EDIT_FOCUS = 0x7ED;      // 1 gained or 0 lost, identifier: to the owner (posted)
inline constexpr UINT WM_PORTALK_EDIT_SELECT_ALL = 0x7EE; // 0, 0: select the whole text (with the option)

struct PORTALK_EDIT_CREATION_PARAMETERS {
  HWND hwndOwner;        // parent; also gets the focus messages
  CWnd* pController;     // gets every typed character
  int nIdentifier;       // lParam of every message
  const char* szName;    // for traces only
  UINT nMenuOrChildId;
  HINSTANCE hInstance;
  int x, y, width, height;
  int bHorizontalScrollBar;
  int bLocalEcho;        // typed characters are shown as well
  int bSpare;            // kept with the window, not used
  // Options of the auto-fire terminal's window; 0 keeps each as the other
  // terminals have it.
  int nTextLimitCap;     // the control's text limit at most this (28000: trimmed past 24500 to 12250)
  int bMouseSelection;   // a left-button drag selects between its ends; the right button does nothing
  int bSelectAllMessage; // 0x7EE selects the whole text
};

// The record kept with each terminal window, from its creation to its end.
class CPortalkEdit {
 public:
  // Null for null parameters or when the window cannot be made.
  static HWND CreateEditControl(PORTALK_EDIT_CREATION_PARAMETERS* params);

  WNDPROC m_pfnEditProc = nullptr;
  HWND m_hwndOwner = nullptr;
  CWnd* m_pController = nullptr;
  int m_nIdentifier = 0;
  CString m_strName;
  int m_nTrimThreshold = 0;
  int m_nTextLimit = 0;
  int m_nCharCount = 0;
  int m_bCaretMoved = 0;
  int m_bLocalEcho = 0;
  int m_bSpare = 0;
  int m_bMouseSelection = 0;
  int m_bSelectAllMessage = 0;
  int m_bDragging = 0;
  POINT m_anchor{};

  // Selects from the character nearest the drag's anchor to the one nearest
  // `point`, whichever comes first.
  void SelectBetween(HWND hwnd, POINT point);
};

HWND CreateEditControl(PORTALK_EDIT_CREATION_PARAMETERS* params);

// The terminal window's procedure, in place of the edit control's own.
LRESULT KeyTrap(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Re-reads the caret position into the character count; whether it passes
// the trim threshold.
int ValidateCharsPresent(HWND hwnd, CPortalkEdit& record);

}  // namespace TWTerminal
