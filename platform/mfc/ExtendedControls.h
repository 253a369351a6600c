#pragma once
// The controls of the common-control and feature-pack libraries that the
// USB device manager's dialogs use beyond the standard ones: the tool tip
// control (and the image button that carries a tip of its own), the month
// calendar, the masked edit and the edit with a browse button. Their state
// lives in the window model like every control's; tests work them through
// the test driver (ToolTip, SelectDate, SetText, PressBrowse), the screen
// renderer as Qt's tips, calendar and line edit with a browse action.
#include <string>

#include "platform/mfc/CommonDialogs.h"
#include "platform/mfc/Controls.h"
#include "platform/os/Clock.h"

// Tool tips.
inline constexpr UINT TTF_SUBCLASS = 0x0010;
inline constexpr UINT TTM_ACTIVATE = WM_USER + 1;
inline constexpr UINT TTM_ADDTOOL = WM_USER + 4;
inline constexpr UINT TTM_DELTOOL = WM_USER + 5;
inline constexpr UINT TTM_GETTEXT = WM_USER + 11;
inline constexpr UINT TTM_UPDATETIPTEXT = WM_USER + 12;
inline constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr DWORD TTS_ALWAYSTIP = 0x01;

struct TOOLINFO {
  UINT cbSize = sizeof(TOOLINFO);
  UINT uFlags = 0;
  HWND hwnd = nullptr;
  UINT_PTR uId = 0;  // the tool's window with TTF_IDISHWND
  RECT rect{};
  void* hinst = nullptr;
  const char* lpszText = nullptr;  // GetText: a buffer of 80 characters at least
  LPARAM lParam = 0;
};

// Month calendars.
inline constexpr UINT MCM_FIRST = 0x1000;
inline constexpr UINT MCM_GETCURSEL = MCM_FIRST + 1;
inline constexpr UINT MCM_SETCURSEL = MCM_FIRST + 2;
inline constexpr UINT MCN_FIRST = 0U - 746U;
inline constexpr UINT MCN_SELCHANGE = MCN_FIRST - 3;
inline constexpr UINT MCN_SELECT = MCN_FIRST;

struct NMSELCHANGE {
  NMHDR nmhdr;
  SYSTEMTIME stSelStart;
  SYSTEMTIME stSelEnd;
};

// What an edit's browse button does (the window layer's own message, as the
// button is part of the control).
inline constexpr UINT WM_TW_BROWSE = 0x7F10;

class CToolTipCtrl : public CWnd {
 public:
  // A hidden pop-up owned by `parent`'s window.
  BOOL Create(CWnd* parent, DWORD style = 0);
  BOOL AddTool(CWnd* tool, LPCTSTR text);
  void DelTool(CWnd* tool);
  void UpdateTipText(LPCTSTR text, CWnd* tool);
  void GetText(CString& text, CWnd* tool) const;
  int GetToolCount() const;
  void Activate(BOOL active);
};

// A push button with images for its normal, hot and disabled looks (bitmap
// resource numbers, kept for the renderer) and a tip of its own.
class CMFCButton : public CButton {
 public:
  ~CMFCButton() override;
  void SetImage(UINT normal, UINT hot = 0, UINT disabled = 0);
  void SetTooltip(LPCTSTR text);
  UINT GetImage(int which) const { return which == 1 ? m_nHot : which == 2 ? m_nDisabled : m_nNormal; }

 private:
  CToolTipCtrl* m_pToolTip = nullptr;
  UINT m_nNormal = 0, m_nHot = 0, m_nDisabled = 0;
};

class CMonthCalCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL SetCurSel(const SYSTEMTIME& date);
  BOOL GetCurSel(SYSTEMTIME& date) const;
};

// An edit that takes its text in the places of a mask: each place of the
// mask is 'D' a digit, 'd' a digit or blank, 'C' a letter, 'c' a letter or
// blank, 'A' a letter or digit, 'a' those or blank, '+' a sign or blank, '*'
// anything printable, and a blank is a literal of the template (which shows
// the empty places as the input character). Typed characters fill the next
// place (a literal typed where it stands is stepped over); a text set whole
// must fit the mask, else the edit keeps its text. The window text is the
// whole text, literals included.
class CMFCMaskedEdit : public CEdit {
 public:
  void EnableMask(LPCTSTR mask, LPCTSTR inputTemplate, char inputCharacter = '_', LPCTSTR valid = nullptr);
  void SetValidChars(LPCTSTR valid);
  void DisableMask();
};

// An edit with a browse button at its right end: a file dialog (open style:
// a new name may be typed), a folder dialog, or the program's own OnBrowse.
class CMFCEditBrowseCtrl : public CEdit {
 public:
  enum BrowseMode { BrowseMode_None, BrowseMode_Default, BrowseMode_File, BrowseMode_Folder };
  void EnableBrowseButton(BOOL enable = TRUE, LPCTSTR label = nullptr);
  void EnableFileBrowseButton(LPCTSTR defaultExtension = nullptr, LPCTSTR filter = nullptr,
                              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
  void EnableFolderBrowseButton();
  BrowseMode GetMode() const { return m_mode; }
  // The button's work; the default modes show their dialog and take its answer.
  virtual void OnBrowse();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void SetBrowseButton(bool on);
  BrowseMode m_mode = BrowseMode_None;
  CString m_strDefaultExtension;
  CString m_strFilter;
  DWORD m_dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
};
