/*
 * Gives masked edits, tool tips, month calendars and edits with a browse button their behaviour.
 * Their state sits in the WindowData found from the window handle. The functions in tw::mfc answer
 * messages by reading and changing it; the wrapper classes at the end send those messages or, for
 * masks and the browse button, set the fields themselves. In a masked edit, typed and pasted
 * characters go through Type and deletions through Erase, and both tell the parent of a change
 * through Changed.
 */
#include "platform/mfc/ExtendedControls.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/mfc/ControlProcs.h"
#include "platform/mfc/WindowModel.h"

namespace tw::mfc {

namespace {

// A null LPARAM counts as empty text, so WM_SETTEXT without a string puts the template back.
const char* Str(LPARAM l) { return l ? reinterpret_cast<const char*>(l) : ""; }

bool FitsPlace(char mask, char c) {
  // The <cctype> functions need a value in the range of unsigned char, and a plain char may be
  // negative.
  const unsigned char u = static_cast<unsigned char>(c);
  switch (mask) {
    case 'D': return std::isdigit(u) != 0;
    case 'd': return std::isdigit(u) || c == ' ';
    case 'C': return std::isalpha(u) != 0;
    case 'c': return std::isalpha(u) || c == ' ';
    case 'A': return std::isalnum(u) != 0;
    case 'a': return std::isalnum(u) || c == ' ';
    case '+': return c == '+' || c == '-' || c == ' ';
    case '*': return u >= 32 && u < 127;
    default: return false;
  }
}

// A character must suit its place and, when there is a valid set, be in that set too. With 'D' and
// the set "01", '1' passes and '7' does not; the blank that 'd' permits must also be in the set.
// `at` must lie inside the mask.
bool Allowed(const WindowData& w, std::size_t at, char c) {
  if (!FitsPlace(w.mask[at], c)) return false;
  return w.maskValid.empty() || w.maskValid.find(c) != std::string::npos;
}

bool IsLiteral(const WindowData& w, std::size_t at) { return w.mask[at] == ' '; }

// A month outside 1 to 12 has 0 days, so no day is valid in it. February has 29 days in 2000,
// which divides by 400, and 28 in 1900.
int DaysInMonth(int month, int year) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

void Changed(WindowData& w) {
  w.modified = true;
  w.needsPaint = true;
  NotifyParent(w, EN_UPDATE);
  if (IsWindow(w.hwnd)) NotifyParent(w, EN_CHANGE);
}

// One character typed at the caret.
void Type(WindowData& w, char c) {
  const std::size_t length = w.mask.size();
  // The lower end of the selection is the caret. When only part of the text is selected, the rest
  // of that part is not emptied; just one place is overwritten.
  std::size_t at = static_cast<std::size_t>(std::min(w.selStart, w.selEnd));
  // Typing over a full selection starts again from the template: with "__-__" all selected, '5'
  // gives "5_-__" and the caret at 1.
  if (std::min(w.selStart, w.selEnd) == 0 && static_cast<std::size_t>(std::max(w.selStart, w.selEnd)) >= length &&
      length > 0 && w.selStart != w.selEnd) {
    w.text = w.maskTemplate;
    at = 0;
  }
  // Literals at the caret are skipped, but typing the literal itself only moves the caret. At 2 in
  // "12-__", '-' moves it to 3 with no change of text, while '3' is written to place 3.
  while (at < length && IsLiteral(w, at)) {
    if (c == w.maskTemplate[at]) {
      w.selStart = w.selEnd = static_cast<int>(at + 1);
      return;
    }
    ++at;
  }
  if (at >= length || !Allowed(w, at, c)) return;
  w.text[at] = c;
  // The caret also passes the literals that follow: '2' typed at place 1 of "1_-__" leaves it at
  // 3, ready for the next digit.
  ++at;
  while (at < length && IsLiteral(w, at)) ++at;
  w.selStart = w.selEnd = static_cast<int>(at);
  Changed(w);
}

// Erasing writes maskInput back instead of removing characters, so the text keeps the length of
// the mask and the later places don't shift.
void Erase(WindowData& w, bool backwards) {
  std::size_t at = static_cast<std::size_t>(std::min(w.selStart, w.selEnd));
  const std::size_t end = static_cast<std::size_t>(std::max(w.selStart, w.selEnd));
  // A selection is emptied whatever the direction, and its literals stay: 1 to 4 of "12-34" leaves
  // "1_-_4" with the caret at 1.
  if (end > at) {
    for (std::size_t i = at; i < end && i < w.mask.size(); ++i)
      if (!IsLiteral(w, i)) w.text[i] = w.maskInput;
  } else if (backwards) {
    while (at > 0 && IsLiteral(w, at - 1)) --at;
    if (at == 0) return;
    // For a caret at 3 in "12-__" the loop above has stepped back over the literal to 2, so place
    // 1 is emptied and the text becomes "1_-__".
    --at;
    w.text[at] = w.maskInput;
  } else {
    while (at < w.mask.size() && IsLiteral(w, at)) ++at;
    if (at >= w.mask.size()) return;
    w.text[at] = w.maskInput;
  }
  w.selStart = w.selEnd = static_cast<int>(at);
  Changed(w);
}

}  // namespace

// Tests a whole text. Literals must equal the template, and maskInput stands for an empty place,
// so a half-filled text fits: with mask "DD DD" and template "__-__", "1_-__" passes, while "12"
// fails by its length.
bool FitsMask(const WindowData& w, const std::string& text) {
  if (text.size() != w.mask.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsLiteral(w, i)) {
      if (text[i] != w.maskTemplate[i]) return false;
    } else if (text[i] != w.maskInput && !Allowed(w, i, text[i])) {
      return false;
    }
  }
  return true;
}

// True means the message was dealt with and `result` holds its answer. False means it was not
// handled here, and `result` is untouched.
bool MaskedEditMessage(WindowData& w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_SETTEXT: {
      const std::string text = Str(lParam);
      // A text that doesn't fit is refused before any field changes.
      if (!text.empty() && !FitsMask(w, text)) {
        result = FALSE;
        return true;
      }
      w.undoText = w.text;
      w.text = text.empty() ? w.maskTemplate : text;
      w.selStart = w.selEnd = 0;
      // Text set by the program counts as unmodified; typing sets the flag in Changed.
      w.modified = false;
      w.needsPaint = true;
      NotifyParent(w, EN_UPDATE);
      if (IsWindow(w.hwnd)) NotifyParent(w, EN_CHANGE);
      result = TRUE;
      return true;
    }
    case WM_CHAR: {
      const char c = static_cast<char>(wParam);
      if (w.style & ES_READONLY) return false;
      if (c == '\b') Erase(w, true);
      else if (static_cast<unsigned char>(c) >= 32) Type(w, c);
      else return false;  // Return, Escape and Tab as in any edit
      result = 0;
      return true;
    }
    case WM_KEYDOWN:
      if (wParam != VK_DELETE || (w.style & ES_READONLY)) return false;
      Erase(w, false);
      result = 0;
      return true;
    case WM_CLEAR:
    case WM_CUT:
      if (w.style & ES_READONLY) return false;
      Erase(w, false);
      result = 0;
      return true;
    case WM_PASTE: {
      if (w.style & ES_READONLY) return false;
      // Pasted characters go in one at a time as if typed, and misfits drop out. In an empty
      // "__-__" both "1234" and "12-34" give "12-34": the caret has already passed the literal
      // when '-' arrives, so '-' is dropped.
      for (char c : ClipboardText())
        if (static_cast<unsigned char>(c) >= 32) Type(w, c);
      result = 0;
      return true;
    }
    default: return false;
  }
}

// Each tool is a ListItem whose `data` is the tool's window handle and whose `text` is its tip.
// The tip to display is a copy in the tool window's own toolTip field, so changes have to be
// pushed there with `show`. `check` holds whether tips are switched on.
LRESULT ToolTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return 0;
  const auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
  auto tool = [&]() -> HWND { return info ? reinterpret_cast<HWND>(info->uId) : nullptr; };
  auto find = [&](HWND toolWindow) {
    return std::find_if(w->items.begin(), w->items.end(),
                        [&](const ListItem& item) { return reinterpret_cast<HWND>(item.data) == toolWindow; });
  };
  auto show = [](HWND toolWindow, const std::string& text) {
    if (WindowData* t = FindWindowData(toolWindow)) {
      t->toolTip = text;
      t->needsPaint = true;
    }
  };
  switch (message) {
    case TTM_ADDTOOL:
    case TTM_UPDATETIPTEXT: {
      // Tools are known by their window alone, so an entry without TTF_IDISHWND or with a window
      // that doesn't exist is refused.
      if (!info || !(info->uFlags & TTF_IDISHWND) || !IsWindow(tool())) return FALSE;
      const std::string text = info->lpszText ? info->lpszText : "";
      auto it = find(tool());
      if (it == w->items.end()) {
        // Updating an unknown tool does nothing, while adding a known one replaces its text, so no
        // window is listed twice.
        if (message == TTM_UPDATETIPTEXT) return 0;
        w->items.push_back(ListItem{text, reinterpret_cast<DWORD_PTR>(tool()), false});
      } else {
        it->text = text;
      }
      // While tips are switched off the new text is only stored; TTM_ACTIVATE shows it later.
      show(tool(), w->check == BST_UNCHECKED ? std::string() : text);
      return TRUE;
    }
    case TTM_DELTOOL: {
      auto it = find(tool());
      if (it == w->items.end()) return 0;
      show(tool(), "");
      w->items.erase(it);
      return 0;
    }
    case TTM_GETTEXT: {
      auto it = find(tool());
      if (info && info->lpszText) {
        char* out = const_cast<char*>(info->lpszText);
        const std::string text = it == w->items.end() ? std::string() : it->text;
        // wParam is the size of the buffer, and 0 stands for the 80 characters that TOOLINFO asks
        // for at least. An unknown tool gives an empty string.
        const std::size_t size = wParam ? static_cast<std::size_t>(wParam) : 80;
        const std::size_t n = std::min(text.size(), size - 1);
        std::memcpy(out, text.data(), n);
        out[n] = '\0';
      }
      return 0;
    }
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(w->items.size());
    case TTM_ACTIVATE:
      w->check = wParam ? BST_CHECKED : BST_UNCHECKED;
      for (const ListItem& item : w->items) show(reinterpret_cast<HWND>(item.data), wParam ? item.text : "");
      return 0;
    case WM_CREATE: w->check = BST_CHECKED; return 0;
    case WM_DESTROY:
      // The tools' windows can outlive this control, so the tips copied into them are cleared
      // first.
      for (const ListItem& item : w->items) show(reinterpret_cast<HWND>(item.data), "");
      w->items.clear();
      return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

LRESULT MonthCalendarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return 0;
  switch (message) {
    case MCM_SETCURSEL: {
      const auto* date = reinterpret_cast<const SYSTEMTIME*>(lParam);
      // The date is checked before anything is stored, so a refused one, such as 30 February,
      // leaves the old selection in place.
      if (!date || date->wMonth < 1 || date->wMonth > 12 || date->wDay < 1 ||
          date->wDay > DaysInMonth(date->wMonth, date->wYear))
        return FALSE;
      w->calendarYear = date->wYear;
      w->calendarMonth = date->wMonth;
      w->calendarDay = date->wDay;
      w->needsPaint = true;
      return TRUE;
    }
    case MCM_GETCURSEL: {
      auto* date = reinterpret_cast<SYSTEMTIME*>(lParam);
      if (!date) return FALSE;
      *date = SYSTEMTIME{};
      date->wYear = static_cast<WORD>(w->calendarYear);
      date->wMonth = static_cast<WORD>(w->calendarMonth);
      date->wDay = static_cast<WORD>(w->calendarDay);
      return TRUE;
    }
    // Keeps the arrow keys for the calendar; a dialog would otherwise move the focus with them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// Selects a day as the user would, with focus and notices, which MCM_SETCURSEL leaves out. The
// date is not checked here, so the caller must pass a real one.
void UserSelectDate(WindowData& w, int year, int month, int day) {
  const HWND hwnd = w.hwnd;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // Focus handlers may destroy the calendar, so its data is looked up again and `w` is not used
  // from here on. The same is done between the two notices, as the parent's handler runs in the
  // first.
  WindowData* self = FindWindowData(hwnd);
  if (!self) return;
  self->calendarYear = year;
  self->calendarMonth = month;
  self->calendarDay = day;
  self->needsPaint = true;
  NMSELCHANGE change{};
  change.stSelStart.wYear = static_cast<WORD>(year);
  change.stSelStart.wMonth = static_cast<WORD>(month);
  change.stSelStart.wDay = static_cast<WORD>(day);
  change.stSelEnd = change.stSelStart;
  NotifyParent(*self, change.nmhdr, MCN_SELCHANGE);
  if ((self = FindWindowData(hwnd))) NotifyParent(*self, change.nmhdr, MCN_SELECT);
}

}  // namespace tw::mfc

// ---- the class wrappers

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  return CreateEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | style, 0, 0, 0, 0, parent ? parent->GetSafeHwnd() : nullptr,
                  nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, LPCTSTR text) {
  if (!tool) return FALSE;
  TOOLINFO info;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = tool->GetParent() ? tool->GetParent()->GetSafeHwnd() : nullptr;
  // The handle is the tool's identity, so the tool's window must exist before it is added.
  info.uId = reinterpret_cast<UINT_PTR>(tool->GetSafeHwnd());
  info.lpszText = text;
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

void CToolTipCtrl::DelTool(CWnd* tool) {
  if (!tool) return;
  TOOLINFO info;
  info.uFlags = TTF_IDISHWND;
  info.uId = reinterpret_cast<UINT_PTR>(tool->GetSafeHwnd());
  SendMessage(TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* tool) {
  if (!tool) return;
  TOOLINFO info;
  info.uFlags = TTF_IDISHWND;
  info.uId = reinterpret_cast<UINT_PTR>(tool->GetSafeHwnd());
  info.lpszText = text;
  SendMessage(TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::GetText(CString& text, CWnd* tool) const {
  char buffer[1024] = "";
  TOOLINFO info;
  info.uFlags = TTF_IDISHWND;
  info.uId = reinterpret_cast<UINT_PTR>(tool ? tool->GetSafeHwnd() : nullptr);
  // The control writes its answer into this buffer, whose size goes along in wParam.
  info.lpszText = buffer;
  ::SendMessage(m_hWnd, TTM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(&info));
  text = buffer;
}

int CToolTipCtrl::GetToolCount() const { return static_cast<int>(::SendMessage(m_hWnd, TTM_GETTOOLCOUNT, 0, 0)); }

void CToolTipCtrl::Activate(BOOL active) { SendMessage(TTM_ACTIVATE, active ? TRUE : FALSE, 0); }

CMFCButton::~CMFCButton() {
  if (m_pToolTip) {
    m_pToolTip->DestroyWindow();
    delete m_pToolTip;
  }
}

void CMFCButton::SetImage(UINT normal, UINT hot, UINT disabled) {
  m_nNormal = normal;
  m_nHot = hot;
  m_nDisabled = disabled;
}

// The tip control is made on the first text that isn't empty and has this button as its only tool.
// Null or empty text removes the tool but keeps the control; the count is then 0, so a later text
// goes through AddTool and not UpdateTipText.
void CMFCButton::SetTooltip(LPCTSTR text) {
  const bool none = !text || !*text;
  if (!m_pToolTip) {
    if (none) return;
    m_pToolTip = new CToolTipCtrl;
    if (!m_pToolTip->Create(GetParent(), TTS_ALWAYSTIP)) {
      delete m_pToolTip;
      // Back to null, so that the next call tries again and the destructor has nothing to free.
      m_pToolTip = nullptr;
      return;
    }
  }
  if (none) m_pToolTip->DelTool(this);
  else if (m_pToolTip->GetToolCount() == 0) m_pToolTip->AddTool(this, text);
  else m_pToolTip->UpdateTipText(text, this);
}

BOOL CMonthCalCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(MONTHCAL_CLASS, nullptr, style, rect, parent, id);
}

BOOL CMonthCalCtrl::SetCurSel(const SYSTEMTIME& date) {
  return static_cast<BOOL>(SendMessage(MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&date)));
}

BOOL CMonthCalCtrl::GetCurSel(SYSTEMTIME& date) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&date)));
}

void CMFCMaskedEdit::EnableMask(LPCTSTR mask, LPCTSTR inputTemplate, char inputCharacter, LPCTSTR valid) {
  const std::string m = mask ? mask : "", t = inputTemplate ? inputTemplate : "";
  // Mask and template are read with the same index, so they must be equally long; otherwise the
  // call changes nothing.
  if (m.size() != t.size()) return;
  tw::mfc::WindowData* w = tw::mfc::FindWindowData(m_hWnd);
  if (!w) return;
  w->mask = m;
  w->maskTemplate = t;
  w->maskInput = inputCharacter;
  w->maskValid = valid ? valid : "";
  // The text it held stays when it fits.
  if (!tw::mfc::FitsMask(*w, w->text)) w->text = t;
  w->selStart = w->selEnd = 0;
  w->needsPaint = true;
}

void CMFCMaskedEdit::SetValidChars(LPCTSTR valid) {
  if (tw::mfc::WindowData* w = tw::mfc::FindWindowData(m_hWnd)) w->maskValid = valid ? valid : "";
}

void CMFCMaskedEdit::DisableMask() {
  if (tw::mfc::WindowData* w = tw::mfc::FindWindowData(m_hWnd)) {
    // An empty mask is the sign of an ordinary edit; the text stays as it stands, literals
    // included.
    w->mask.clear();
    w->maskTemplate.clear();
  }
}

void CMFCEditBrowseCtrl::SetBrowseButton(bool on) {
  if (tw::mfc::WindowData* w = tw::mfc::FindWindowData(m_hWnd)) {
    w->browseButton = on;
    w->needsPaint = true;
  }
}

void CMFCEditBrowseCtrl::EnableBrowseButton(BOOL enable, LPCTSTR) {
  // The default mode shows the button, but OnBrowse below has no work for it: the program
  // overrides OnBrowse.
  m_mode = enable ? BrowseMode_Default : BrowseMode_None;
  SetBrowseButton(enable != FALSE);
}

void CMFCEditBrowseCtrl::EnableFileBrowseButton(LPCTSTR defaultExtension, LPCTSTR filter, DWORD flags) {
  m_mode = BrowseMode_File;
  m_strDefaultExtension = defaultExtension ? defaultExtension : "";
  m_strFilter = filter ? filter : "";
  m_dwFlags = flags;
  SetBrowseButton(true);
}

void CMFCEditBrowseCtrl::EnableFolderBrowseButton() {
  m_mode = BrowseMode_Folder;
  SetBrowseButton(true);
}

void CMFCEditBrowseCtrl::OnBrowse() {
  CString current;
  GetWindowText(current);
  if (m_mode == BrowseMode_File) {
    CFileDialog dialog(TRUE, m_strDefaultExtension.IsEmpty() ? nullptr : m_strDefaultExtension.GetString(),
                       current.GetString(), m_dwFlags, m_strFilter.IsEmpty() ? nullptr : m_strFilter.GetString(),
                       GetParent());
    // Cancel leaves the text alone. After an accepted choice the parent gets EN_CHANGE, as it does
    // when the user edits the text.
    if (dialog.DoModal() == IDOK) {
      SetWindowText(dialog.GetPathName());
      ::SendMessage(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), EN_CHANGE),
                    reinterpret_cast<LPARAM>(m_hWnd));
    }
  } else if (m_mode == BrowseMode_Folder) {
    char name[MAX_PATH] = "";
    BROWSEINFO info;
    info.hwndOwner = ::GetParent(m_hWnd);
    info.pszDisplayName = name;
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    // Null means that no folder was chosen. Otherwise the item list belongs to this code and must
    // be released with ILFree, even if it has no path to show.
    if (LPITEMIDLIST chosen = SHBrowseForFolder(&info)) {
      char path[MAX_PATH] = "";
      if (SHGetPathFromIDList(chosen, path)) SetWindowText(path);
      ILFree(chosen);
    }
  }
}

LRESULT CMFCEditBrowseCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TW_BROWSE) {
    if (m_mode != BrowseMode_None) OnBrowse();
    return 0;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}
