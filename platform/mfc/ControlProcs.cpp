// The window procedures of the standard and common controls: each keeps its
// state in the window's model record and answers the control's messages with
// the Windows numbers, so programs may drive them by message (also from
// other threads) or through the class wrappers.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/mfc/ControlProcs.h"
#include "platform/mfc/TextMetrics.h"
#include "platform/mfc/WindowModel.h"

namespace tw::mfc {
namespace {

// Guards g_clipboard, because edits living on different threads may copy and paste at the same
// time.
std::mutex g_clipboardMutex;
// What WM_COPY and WM_CUT store and WM_PASTE reads: a string inside the program, reached through
// SetClipboardText and ClipboardText.
std::string g_clipboard;

// Cuts the text to fit and ends it with a NUL: "hello" into 4 bytes writes "hel" and returns 3. A
// null buffer or a size of 0 writes nothing, not even the NUL.
int CopyOut(const std::string& text, char* out, std::size_t size) {
  if (!out || size == 0) return 0;
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<int>(n);
}

// Lets a null text pointer in a message count as the empty text, so the handlers can build a
// std::string from it without a check of their own.
const char* Str(LPARAM l) { return l ? reinterpret_cast<const char*>(l) : ""; }

// Ignores case, so "Pear" and "pear" rank as equal. Sorted lists and the tree's TVM_SORTCHILDREN
// share this order.
bool LessNoCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; }

// The position a sorted list puts a new text at.
int SortedPosition(const std::vector<ListItem>& items, const std::string& text) {
  // The binary search relies on the items being in order already. upper_bound puts a new text
  // after its equals: adding "pear" to "apple", "Pear" gives position 2.
  auto it = std::upper_bound(items.begin(), items.end(), text,
                             [](const std::string& t, const ListItem& item) { return LessNoCase(t, item.text); });
  return static_cast<int>(it - items.begin());
}

// Searches the whole list once, beginning after `start` and wrapping round, so the start item
// itself is tried last. Returns -1 when nothing matches. Without `exact` the text need only be a
// prefix, and an empty text therefore matches the first item tried.
int FindItem(const std::vector<ListItem>& items, int start, const std::string& text, bool exact) {
  const int n = static_cast<int>(items.size());
  if (n == 0) return -1;
  // With 3 items and start 1 the order is 2, 0, 1. A start of -1 or one outside the list begins at
  // item 0.
  const int first = (start < -1 || start >= n) ? 0 : start + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    const std::string& t = items[static_cast<std::size_t>(i)].text;
    // Both comparisons ignore case; the prefix form compares only as many characters as the
    // searched text has.
    if (exact ? strcasecmp(t.c_str(), text.c_str()) == 0 : strncasecmp(t.c_str(), text.c_str(), text.size()) == 0)
      return i;
  }
  return -1;
}

// ---- shared list handling of list boxes and combo boxes

struct ListCodes {
  // List boxes and combo boxes use different numbers for the same requests. This table lets
  // HandleList serve both; `err` is the family's error answer.
  UINT add, insert, remove, reset, count, getText, getTextLen, setData, getData, find, findExact, select, err;
};

// Answers the messages that list boxes and combo boxes have in common. Returns false when the
// message is not one of them, so the caller goes on to its own switch; on true, `result` holds the
// answer. `selectionTouched` is set when the selected entry was removed, cleared or chosen by
// text, which a combo box needs to know to refresh its text. No notification is sent from here.
bool HandleList(WindowData& w, UINT message, WPARAM wParam, LPARAM lParam, const ListCodes& c, bool sorted,
                LRESULT& result, bool& selectionTouched) {
  auto& items = w.items;
  const int n = static_cast<int>(items.size());
  const int index = static_cast<int>(static_cast<intptr_t>(wParam));
  if (message == c.add || message == c.insert) {
    int at;
    // Only an add honours the sort order. An insert goes where it was asked to, even in a sorted
    // list, and a negative index means the end.
    if (message == c.add) at = sorted ? SortedPosition(items, Str(lParam)) : n;
    else at = index < 0 || index > n ? n : index;
    if (message == c.insert && index > n) {
      result = static_cast<LRESULT>(c.err);
      return true;
    }
    items.insert(items.begin() + at, ListItem{Str(lParam), 0, false});
    // Keeps the same entry selected when one goes in at or before it: with entry 2 selected, an
    // insert at 1 moves the selection to 3. With no selection (-1) nothing changes, as `at` is
    // never negative.
    if (w.curSel >= at) ++w.curSel;
    result = at;
    return true;
  }
  if (message == c.remove) {
    if (index < 0 || index >= n) {
      result = static_cast<LRESULT>(c.err);
      return true;
    }
    items.erase(items.begin() + index);
    // Removing the selected entry leaves no selection; removing one before it shifts the index
    // down so the same entry stays selected.
    if (w.curSel == index) {
      w.curSel = -1;
      selectionTouched = true;
    } else if (w.curSel > index) {
      --w.curSel;
    }
    result = static_cast<LRESULT>(items.size());
    return true;
  }
  if (message == c.reset) {
    items.clear();
    w.curSel = -1;
    w.topIndex = 0;
    selectionTouched = true;
    result = 0;
    return true;
  }
  if (message == c.count) {
    result = n;
    return true;
  }
  if (message == c.getText || message == c.getTextLen) {
    if (index < 0 || index >= n) {
      result = static_cast<LRESULT>(c.err);
      return true;
    }
    const std::string& t = items[static_cast<std::size_t>(index)].text;
    if (message == c.getTextLen) result = static_cast<LRESULT>(t.size());
    else {
      char* out = reinterpret_cast<char*>(lParam);
      // The message carries no buffer size, so the caller must provide room for the text and its
      // NUL, which it learns from the text-length message.
      if (out) std::memcpy(out, t.c_str(), t.size() + 1);
      result = static_cast<LRESULT>(t.size());
    }
    return true;
  }
  if (message == c.setData || message == c.getData) {
    // Index -1 is accepted only when setting, where it stores the value in every item; reading
    // needs a real item.
    if (index < -1 || index >= n || (index == -1 && message == c.getData)) {
      result = static_cast<LRESULT>(c.err);
      return true;
    }
    if (message == c.getData) result = static_cast<LRESULT>(items[static_cast<std::size_t>(index)].data);
    else {
      if (index == -1)
        for (ListItem& item : items) item.data = static_cast<DWORD_PTR>(lParam);
      else
        items[static_cast<std::size_t>(index)].data = static_cast<DWORD_PTR>(lParam);
      result = 0;
    }
    return true;
  }
  if (message == c.find || message == c.findExact || message == c.select) {
    // wParam is the item before the first one searched, so -1 starts at the top. Only findExact
    // compares whole texts; find and select accept a prefix.
    const int found = FindItem(items, index, Str(lParam), message == c.findExact);
    result = found < 0 ? static_cast<LRESULT>(c.err) : found;
    if (message == c.select && found >= 0) {
      w.curSel = found;
      selectionTouched = true;
    }
    return true;
  }
  return false;
}

// The entries are matched to the members of ListCodes by position alone, so the order here and in
// kComboCodes must follow the declaration.
const ListCodes kListBoxCodes{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT,
                              LB_GETTEXT, LB_GETTEXTLEN, LB_SETITEMDATA, LB_GETITEMDATA, LB_FINDSTRING,
                              LB_FINDSTRINGEXACT, LB_SELECTSTRING, static_cast<UINT>(LB_ERR)};
const ListCodes kComboCodes{CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT,
                            CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_SETITEMDATA, CB_GETITEMDATA, CB_FINDSTRING,
                            CB_FINDSTRINGEXACT, CB_SELECTSTRING, static_cast<UINT>(CB_ERR)};

// ---- edits

// Line ends up to `end`, counted by memchr: a terminal's text of tens of
// thousands of characters is counted again for every character it receives.
int LineEndsBefore(const std::string& text, std::size_t end) {
  int count = 0;
  const char* at = text.data();
  // `end` is exclusive and cut to the text's size: in "ab\ncd" an end of 2 counts no line end and
  // an end of 3 counts one.
  const char* const stop = text.data() + std::min(end, text.size());
  while (at < stop) {
    const void* found = std::memchr(at, '\n', static_cast<std::size_t>(stop - at));
    if (!found) break;
    ++count;
    at = static_cast<const char*>(found) + 1;
  }
  return count;
}

// An empty text has one line, and a text ending in a line end has an empty last line after it.
int LineCount(const std::string& text) { return 1 + LineEndsBefore(text, text.size()); }

int LineStart(const std::string& text, int line) {
  int at = 0;
  for (int l = 0; l < line; ++l) {
    const auto nl = text.find('\n', static_cast<std::size_t>(at));
    if (nl == std::string::npos) return -1;
    at = static_cast<int>(nl) + 1;
  }
  return at;
}

int LineOfChar(const std::string& text, int index) {
  index = std::clamp(index, 0, static_cast<int>(text.size()));
  return LineEndsBefore(text, static_cast<std::size_t>(index));
}

// Counts from `start` to the line end without the "\r\n": 2 for the first line of "ab\r\ncd".
// `start` must be a valid position, never the -1 LineStart may return.
int LineLengthAt(const std::string& text, int start) {
  auto end = text.find('\n', static_cast<std::size_t>(start));
  if (end == std::string::npos) end = text.size();
  int length = static_cast<int>(end) - start;
  if (length > 0 && text[static_cast<std::size_t>(start + length - 1)] == '\r') --length;
  return std::max(length, 0);
}

// The character nearest a point of the edit's client area: the line by the
// font's height from the first one in view, then in that line the character whose left half holds the
// point (the end of the line past its last character).
int CharFromPoint(const WindowData& w, int x, int y) {
  const TEXTMETRIC metrics = MetricsOf(w.font);
  const int lines = (w.style & ES_MULTILINE) ? LineCount(w.text) : 1;
  const int first = (w.style & ES_MULTILINE) ? w.topIndex : 0;
  // A point above or below the text is taken to the first or last line, so LineStart is asked only
  // for lines that exist. A font height of 0 is kept out of the division.
  const int line = std::clamp(first + (metrics.tmHeight > 0 ? y / metrics.tmHeight : 0), 0, lines - 1);
  const int start = LineStart(w.text, line);
  const int length = LineLengthAt(w.text, start);
  int edge = 0;
  for (int i = 0; i < length; ++i) {
    const int width = TextExtent(w.font, std::string_view(w.text).substr(static_cast<std::size_t>(start + i), 1)).cx;
    // With characters 8 wide, x = 3 gives the first character and x = 4 already the second, as for
    // a caret placed at the nearer edge.
    if (x < edge + width / 2) return start + i;
    edge += width;
  }
  return start + length;
}

}  // namespace

// Counts whole lines only: a client height of 100 with lines of 16 gives 6. It is never less than
// 1, so a page scroll always moves and a tiny edit still shows its caret line.
int VisibleLineCount(const WindowData& w) {
  const int height = MetricsOf(w.font).tmHeight;
  const RECT client = ClientRectOf(w);
  return std::max(1, height > 0 ? (client.bottom - client.top) / height : 1);
}

namespace {

// The first line of a view of `lines` lines that shows the end of the text.
int EndFirstLine(const WindowData& w, int lines) { return std::max(0, lines - VisibleLineCount(w)); }
// Counts the lines of the whole text. Callers that already have the count use the other overload
// to avoid a second pass.
int EndFirstLine(const WindowData& w) { return EndFirstLine(w, LineCount(w.text)); }

// The view moved to `first` (kept in range): away from the end, it stays
// where it was put while text goes in; at the end, it follows the text again.
void ScrollEditTo(WindowData& w, int first, int end) {
  // `end` is the largest useful first line: with 50 lines and 6 visible it is 44. Clamping to it
  // keeps blank space from opening below the text.
  w.topIndex = std::clamp(first, 0, end);
  // KeepCaretInView reads this flag. It clears itself once the view is back at the end, and from
  // then on new text pulls the view along again.
  w.scrolledBack = w.topIndex < end;
  w.needsPaint = true;
}
void ScrollEditTo(WindowData& w, int first) { ScrollEditTo(w, first, EndFirstLine(w)); }

// Brings the caret's line into view with the least movement.
void ScrollCaretIntoView(WindowData& w) {
  const int lines = LineCount(w.text);
  // A caret at the end of the text is known to be on the last line, which saves a second count of
  // the line ends in the common case of appended text.
  const int caretLine = static_cast<std::size_t>(w.selEnd) >= w.text.size() ? lines - 1 : LineOfChar(w.text, w.selEnd);
  const int visible = VisibleLineCount(w);
  const int end = EndFirstLine(w, lines);
  // The text may have become shorter since topIndex was set, so the old value is brought into
  // range before it is compared.
  int first = std::clamp(w.topIndex, 0, end);
  if (caretLine < first) first = caretLine;
  else if (caretLine >= first + visible) first = caretLine - visible + 1;
  ScrollEditTo(w, first, end);
}

// A multi-line edit keeps the caret in view as text goes in, so that the
// newest text written at the end is seen, unless the person scrolled back
// to read: then the view stays on what they read.
void KeepCaretInView(WindowData& w) {
  if (!(w.style & ES_MULTILINE)) return;
  // Even a view that was scrolled back must be clamped, since deleting text can leave topIndex
  // beyond the last useful line.
  if (w.scrolledBack) w.topIndex = std::clamp(w.topIndex, 0, EndFirstLine(w));
  else ScrollCaretIntoView(w);
}

// WM_VSCROLL's requests to a multi-line edit, in lines.
void VerticalScroll(WindowData& w, WORD request, int thumb) {
  // A page is the number of whole lines in view. Requests past either end are harmless, because
  // ScrollEditTo clamps them.
  const int page = VisibleLineCount(w);
  switch (request) {
    case SB_LINEUP: ScrollEditTo(w, w.topIndex - 1); break;
    case SB_LINEDOWN: ScrollEditTo(w, w.topIndex + 1); break;
    case SB_PAGEUP: ScrollEditTo(w, w.topIndex - page); break;
    case SB_PAGEDOWN: ScrollEditTo(w, w.topIndex + page); break;
    case SB_THUMBPOSITION:
    // The thumb position is taken directly as the number of the first line to show.
    case SB_THUMBTRACK: ScrollEditTo(w, thumb); break;
    case SB_TOP: ScrollEditTo(w, 0); break;
    case SB_BOTTOM: ScrollEditTo(w, EndFirstLine(w)); break;
    default: break;
  }
}

// Follows a change of the text: the view is adjusted first, then the parent hears EN_UPDATE and
// EN_CHANGE, so its handlers see the new text and scroll position. EN_CHANGE is sent only if the
// window still exists after EN_UPDATE. `byUser` sets the modified flag that EM_GETMODIFY reports.
void EditChanged(WindowData& w, bool byUser) {
  if (byUser) w.modified = true;
  w.needsPaint = true;
  KeepCaretInView(w);
  NotifyParent(w, EN_UPDATE);
  if (IsWindow(w.hwnd)) NotifyParent(w, EN_CHANGE);
}

// Replaces the selection by `text`; false when the limit stopped it entirely.
bool ReplaceSelection(WindowData& w, std::string text, bool byUser) {
  // The ends are ordered here because the text range must run forwards whichever of them is the
  // larger.
  const int a = std::min(w.selStart, w.selEnd), b = std::max(w.selStart, w.selEnd);
  // Case conversion and the length limit apply to what a user types, pastes or cuts, not to text a
  // program puts in with EM_REPLACESEL.
  if (byUser) {
    if (w.style & ES_UPPERCASE)
      for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (w.style & ES_LOWERCASE)
      for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The room counts the selection as already gone: with a limit of 12, 10 characters and 3 of
    // them selected, 7 remain and 5 may go in. The comparison before the subtraction keeps the
    // unsigned value from wrapping when the text is already over the limit.
    const std::size_t room = w.limit > w.text.size() - static_cast<std::size_t>(b - a)
                                 ? w.limit - (w.text.size() - static_cast<std::size_t>(b - a))
                                 : 0;
    if (text.size() > room) {
      // What fits still goes in; the parent gets EN_MAXTEXT because the rest was dropped. When
      // nothing fits, the selection and the undo text are left alone.
      text.resize(room);
      NotifyParent(w, EN_MAXTEXT);
      if (text.empty()) return false;
    }
  }
  // Undo keeps one earlier copy of the whole text, so it must be saved before the replacement.
  w.undoText = w.text;
  w.text.replace(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a), text);
  w.selStart = w.selEnd = a + static_cast<int>(text.size());
  EditChanged(w, byUser);
  return true;
}

// Answers the messages of single-line and multi-line edits from the record of the window. Text
// changes by typing, pasting, cutting and EM_REPLACESEL go through ReplaceSelection, while
// WM_SETTEXT and undo swap the whole text and call EditChanged themselves. Character indexes count
// bytes, and each line end counts as the characters it is stored as.
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return 0;
  // An edit with an input mask offers each message to the mask first; what the mask does not take
  // is handled as for a plain edit.
  if (!w->mask.empty()) {
    LRESULT result = 0;
    if (MaskedEditMessage(*w, message, wParam, lParam, result)) return result;
  }
  const int length = static_cast<int>(w->text.size());
  const bool multiLine = (w->style & ES_MULTILINE) != 0;
  switch (message) {
    case WM_SETTEXT:
      w->undoText = w->text;
      w->text = Str(lParam);
      w->selStart = w->selEnd = 0;
      // Setting the text by message counts as a fresh start: the modified flag is cleared and the
      // view returns to the top, although the parent is still told of the change.
      w->modified = false;
      w->topIndex = 0;
      w->scrolledBack = false;
      EditChanged(*w, false);
      return TRUE;
    // A limit of 0 asks for the largest one. The limit holds back typed and pasted text;
    // WM_SETTEXT does not check it.
    case EM_LIMITTEXT: w->limit = wParam ? static_cast<UINT>(wParam) : 0x7FFFFFFE; return 0;
    case EM_GETLIMITTEXT: return w->limit;
    case EM_SETSEL: {
      int a = static_cast<int>(static_cast<intptr_t>(wParam)), b = static_cast<int>(lParam);
      // A start of -1 drops the selection and leaves the caret at its end.
      if (a == -1) {
        w->selStart = w->selEnd;
        return 0;
      }
      // An end of -1 means the end of the text, so (0, -1) selects everything. The two ends may
      // come in either order and are stored with the smaller first.
      if (b == -1 || b > length) b = length;
      a = std::clamp(a, 0, length);
      b = std::clamp(b, 0, length);
      w->selStart = std::min(a, b);
      w->selEnd = std::max(a, b);
      return 0;
    }
    case EM_GETSEL:
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(w->selStart);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(w->selEnd);
      // The packed answer has 16 bits for each end; for longer texts the caller has to take the
      // full values through the two pointers.
      return MAKELONG(static_cast<WORD>(w->selStart), static_cast<WORD>(w->selEnd));
    case EM_REPLACESEL: ReplaceSelection(*w, Str(lParam), false); w->modified = true; return 0;
    case EM_GETMODIFY: return w->modified ? TRUE : FALSE;
    case EM_SETMODIFY: w->modified = wParam != 0; return 0;
    case EM_SETREADONLY:
      if (wParam) w->style |= ES_READONLY;
      else w->style &= ~ES_READONLY;
      return TRUE;
    case EM_GETLINECOUNT: return multiLine ? LineCount(w->text) : 1;
    case EM_LINEINDEX: {
      // Line -1 stands for the line with the end of the selection. A line past the last one gives
      // -1 from LineStart.
      const int line = static_cast<int>(static_cast<intptr_t>(wParam)) == -1 ? LineOfChar(w->text, w->selEnd)
                                                                             : static_cast<int>(wParam);
      return LineStart(w->text, line);
    }
    case EM_LINEFROMCHAR:
      return LineOfChar(w->text, static_cast<int>(static_cast<intptr_t>(wParam)) == -1 ? w->selEnd : static_cast<int>(wParam));
    case EM_LINELENGTH: {
      const int at = static_cast<int>(static_cast<intptr_t>(wParam)) == -1 ? w->selEnd : static_cast<int>(wParam);
      // wParam is a character index, not a line number. Going through LineOfChar gives a line that
      // exists, so LineStart cannot fail here.
      return LineLengthAt(w->text, LineStart(w->text, LineOfChar(w->text, at)));
    }
    case EM_GETLINE: {
      const int start = LineStart(w->text, static_cast<int>(wParam));
      char* out = reinterpret_cast<char*>(lParam);
      if (start < 0 || !out) return 0;
      // The caller puts the buffer's size into its first WORD, so it must be read before the copy
      // overwrites it. No NUL is added; the returned count is the only sign of where the line
      // ends.
      const int max = *reinterpret_cast<WORD*>(out);
      const int n = std::min(max, LineLengthAt(w->text, start));
      std::memcpy(out, w->text.data() + start, static_cast<std::size_t>(n));
      return n;
    }
    case EM_CHARFROMPOS: {
      // The coordinates are signed 16-bit values: a point left of or above the client area, as
      // during a drag, must arrive as negative.
      const int at = CharFromPoint(*w, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return MAKELONG(static_cast<WORD>(at), static_cast<WORD>(LineOfChar(w->text, at)));
    }
    case EM_SCROLLCARET:
      if (multiLine) ScrollCaretIntoView(*w);
      return TRUE;
    case EM_LINESCROLL:
      if (!multiLine) return FALSE;
      ScrollEditTo(*w, w->topIndex + static_cast<int>(lParam));
      return TRUE;
    case WM_VSCROLL:
      if (multiLine) VerticalScroll(*w, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return 0;
    case EM_GETFIRSTVISIBLELINE: return multiLine ? w->topIndex : 0;
    // Undo is possible when the saved text differs from the present one; EM_EMPTYUNDOBUFFER makes
    // them equal to switch it off.
    case EM_CANUNDO: return w->undoText != w->text ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER: w->undoText = w->text; return 0;
    case EM_UNDO:
    case WM_UNDO:
      if (w->style & ES_READONLY) return FALSE;
      // The swap keeps the present text as the next undo text, so a second undo brings it back.
      std::swap(w->text, w->undoText);
      w->selStart = w->selEnd = static_cast<int>(w->text.size());
      EditChanged(*w, true);
      return TRUE;
    case WM_COPY:
    case WM_CUT: {
      const int a = std::min(w->selStart, w->selEnd), b = std::max(w->selStart, w->selEnd);
      // A password edit never puts its text on the clipboard, though a cut still removes the
      // selection. A read-only edit copies on a cut but keeps its text.
      if (b > a && !(w->style & ES_PASSWORD)) SetClipboardText(w->text.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)));
      if (message == WM_CUT && b > a && !(w->style & ES_READONLY)) ReplaceSelection(*w, "", true);
      return 0;
    }
    case WM_CLEAR:
      if (!(w->style & ES_READONLY) && w->selStart != w->selEnd) ReplaceSelection(*w, "", true);
      return 0;
    case WM_PASTE:
      if (!(w->style & ES_READONLY)) {
        std::string text = ClipboardText();
        // A single-line edit takes only the first line. When there is no line break find_first_of
        // returns npos, and the whole text is kept.
        if (!multiLine) text = text.substr(0, text.find_first_of("\r\n"));
        // Digits are picked out of the pasted text rather than the paste being refused: "a1b2"
        // goes in as "12".
        if (w->style & ES_NUMBER) std::erase_if(text, [](char ch) { return !std::isdigit(static_cast<unsigned char>(ch)); });
        ReplaceSelection(*w, text, true);
      }
      return 0;
    case WM_CHAR: {
      if (w->style & ES_READONLY) return 0;
      const char ch = static_cast<char>(wParam);
      if (ch == '\b') {
        if (w->selStart == w->selEnd && w->selStart > 0) {
          // With no selection, Backspace first selects what is before the caret and then deletes
          // it. A "\r\n" goes as a pair, so no lone '\r' stays behind.
          w->selStart -= (w->selStart >= 2 && w->text.compare(static_cast<std::size_t>(w->selStart - 2), 2, "\r\n") == 0) ? 2 : 1;
        }
        if (w->selStart != w->selEnd) ReplaceSelection(*w, "", true);
        return 0;
      }
      if (ch == '\r') {
        if (multiLine) ReplaceSelection(*w, "\r\n", true);
        return 0;
      }
      // Other control characters, such as those made with the Ctrl key, never enter the text. The
      // cast matters where char is signed: characters from 128 up would otherwise compare as below
      // 32.
      if (ch == '\t' || ch == 27 || static_cast<unsigned char>(ch) < 32) return 0;
      if ((w->style & ES_NUMBER) && !std::isdigit(static_cast<unsigned char>(ch))) {
        MessageBeep(0);
        return 0;
      }
      ReplaceSelection(*w, std::string(1, ch), true);
      return 0;
    }
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_DELETE:
          if (w->style & ES_READONLY) return 0;
          // Delete without a selection takes the character after the caret by selecting it first;
          // at the end of the text nothing is selected and nothing happens.
          if (w->selStart == w->selEnd && w->selEnd < length) ++w->selEnd;
          if (w->selStart != w->selEnd) ReplaceSelection(*w, "", true);
          return 0;
        case VK_HOME: w->selStart = w->selEnd = 0; return 0;
        case VK_END: w->selStart = w->selEnd = length; return 0;
        // Left starts from the lower end of a selection and Right from its upper end, and both
        // drop the selection.
        case VK_LEFT: w->selStart = w->selEnd = std::max(0, std::min(w->selStart, w->selEnd) - 1); return 0;
        case VK_RIGHT: w->selStart = w->selEnd = std::min(length, std::max(w->selStart, w->selEnd) + 1); return 0;
        case VK_TAB:
          // A multi-line edit of a dialog gets Tab itself (it wants every
          // key) and moves the dialog's focus on, as on Windows.
          if (WindowData* parent = FindWindowData(w->parent); multiLine && parent && parent->isDialog)
            ::SendMessage(w->parent, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, FALSE);
          return 0;
        default: return 0;
      }
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
      // Asking for all keys makes a dialog hand Enter to the edit instead of pressing its default
      // button.
      if (multiLine && (w->style & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETFOCUS: NotifyParent(*w, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyParent(*w, EN_KILLFOCUS); return 0;
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// ---- buttons

DWORD ButtonType(const WindowData& w) { return w.style & BS_TYPEMASK; }

// Keeps check, pushed state and image of every button type in one record. The type sits in the low
// style bits, so the same window can change its type through BM_SETSTYLE. Mouse, keyboard and
// BM_CLICK lead to ClickButtonNow, which changes the check and tells the parent.
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return 0;
  const DWORD type = ButtonType(*w);
  switch (message) {
    case BM_GETCHECK: return w->check;
    case BM_SETCHECK:
      // Push buttons and group boxes have no check. Setting one by message sends no notification
      // and does not clear the other radio buttons of the group; only a click does that.
      if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_GROUPBOX) {
        w->check = static_cast<int>(wParam) & 3;
        w->needsPaint = true;
      }
      return 0;
    case BM_GETSTATE: return w->check | (w->pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
    case BM_SETSTATE: w->pushed = wParam != 0; return 0;
    case BM_SETSTYLE:
      // The button styles are the low 16 bits; the general window styles in the upper half, such
      // as WS_GROUP and WS_DISABLED, must survive.
      w->style = (w->style & 0xFFFF0000u) | (static_cast<DWORD>(wParam) & 0xFFFF);
      return 0;
    case BM_SETIMAGE: {
      HICON previous = w->image;
      w->image = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(w->image);
    case BM_CLICK: ClickButtonNow(*w); return 0;
    case WM_GETDLGCODE:
      // These codes tell a dialog how to treat the button: which one Enter presses, which can
      // become the default, and which radio buttons the arrow keys move among.
      switch (type) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON: case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
      }
    case WM_SETFOCUS:
      if (w->style & BS_NOTIFY) NotifyParent(*w, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (w->style & BS_NOTIFY) NotifyParent(*w, BN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDBLCLK:
      // Types that report double clicks get BN_DOUBLECLICKED. For the others the second press of a
      // fast pair counts as another click, so a check box clicked twice quickly toggles twice.
      if ((w->style & BS_NOTIFY) || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON || type == BS_OWNERDRAW)
        NotifyParent(*w, BN_DOUBLECLICKED);
      else ClickButtonNow(*w);
      return 0;
    case WM_KEYUP:
      // The space bar clicks on release, not on press, so a held key that repeats does not click
      // again and again.
      if (wParam == VK_SPACE) ClickButtonNow(*w);
      return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// ---- statics

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return 0;
  switch (message) {
    case STM_SETICON:
    case STM_SETIMAGE: {
      HICON previous = w->image;
      // Both messages share one slot, but STM_SETICON carries the handle in wParam and
      // STM_SETIMAGE in lParam. The former handle is returned, and nothing is freed here.
      w->image = reinterpret_cast<HICON>(message == STM_SETICON ? wParam : static_cast<WPARAM>(lParam));
      w->needsPaint = true;
      return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETICON:
    case STM_GETIMAGE: return reinterpret_cast<LRESULT>(w->image);
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_LBUTTONDOWN:
      // Without SS_NOTIFY a static is silent: the parent hears nothing of clicks on it.
      if (w->style & SS_NOTIFY) NotifyParent(*w, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (w->style & SS_NOTIFY) NotifyParent(*w, STN_DBLCLK);
      return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// ---- list boxes

bool MultiSelect(const WindowData& w) { return (w.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

// The common list messages go to HandleList first; the rest here concern selection, caret and
// view. A single-selection box uses curSel, while a multiple-selection box uses the flag in each
// item together with the caret, and messages meant for the other kind answer LB_ERR. Changes made
// by message are not notified to the parent.
LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return 0;
  LRESULT result = 0;
  bool touched = false;
  if (HandleList(*w, message, wParam, lParam, kListBoxCodes, (w->style & LBS_SORT) != 0, result, touched)) {
    if (message == LB_SELECTSTRING && MultiSelect(*w)) result = LB_ERR;  // not for multiple selection
    w->needsPaint = true;
    return result;
  }
  const int n = static_cast<int>(w->items.size());
  const int index = static_cast<int>(static_cast<intptr_t>(wParam));
  switch (message) {
    case LB_SETCURSEL:
      if (MultiSelect(*w)) return LB_ERR;
      if (index < 0 || index >= n) {
        w->curSel = -1;
        return index == -1 ? 0 : LB_ERR;
      }
      w->curSel = w->caret = index;
      return index;
    case LB_GETCURSEL:
      // A multiple-selection box has no single current item, so the item with the caret is given
      // instead.
      if (MultiSelect(*w)) return n ? w->caret : LB_ERR;
      return w->curSel;
    case LB_SETSEL: {
      if (!MultiSelect(*w)) return LB_ERR;
      const int which = static_cast<int>(lParam);
      // Index -1 selects or deselects every item and leaves the caret where it is.
      if (which == -1) {
        for (ListItem& item : w->items) item.selected = wParam != 0;
        return 0;
      }
      if (which < 0 || which >= n) return LB_ERR;
      w->items[static_cast<std::size_t>(which)].selected = wParam != 0;
      w->caret = which;
      return 0;
    }
    case LB_GETSEL:
      if (index < 0 || index >= n) return LB_ERR;
      return MultiSelect(*w) ? (w->items[static_cast<std::size_t>(index)].selected ? 1 : 0) : (w->curSel == index ? 1 : 0);
    case LB_GETSELCOUNT:
      if (!MultiSelect(*w)) return LB_ERR;
      return std::count_if(w->items.begin(), w->items.end(), [](const ListItem& i) { return i.selected; });
    case LB_GETSELITEMS: {
      if (!MultiSelect(*w)) return LB_ERR;
      int* out = reinterpret_cast<int*>(lParam);
      int count = 0;
      // wParam is the number of ints the caller's array can hold; the search stops when it is
      // full, with the lowest indexes first.
      for (int i = 0; i < n && count < index; ++i)
        if (w->items[static_cast<std::size_t>(i)].selected) out[count++] = i;
      return count;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
      if (!MultiSelect(*w)) return LB_ERR;
      int first = LOWORD(static_cast<uintptr_t>(lParam)), last = HIWORD(static_cast<uintptr_t>(lParam));
      bool select = wParam != 0;
      if (message == LB_SELITEMRANGEEX) {
        // The extended form has the first item in wParam and the last in lParam, leaving no place
        // for a select flag, so the order of the two says it instead.
        first = static_cast<int>(wParam);
        last = static_cast<int>(lParam);
        // First 2, last 5 selects items 2 to 5; first 5, last 2 deselects the same items.
        select = first <= last;
        if (first > last) std::swap(first, last);
      }
      // The range is cut to the items that exist, so a too large last index means up to the end.
      for (int i = std::max(first, 0); i <= std::min(last, n - 1); ++i) w->items[static_cast<std::size_t>(i)].selected = select;
      return 0;
    }
    // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs bounds in
    // order.
    case LB_SETTOPINDEX: w->topIndex = std::clamp(index, 0, std::max(n - 1, 0)); return 0;
    case LB_SETTABSTOPS: {
      // None: every 32 dialog units; one: every that many; more: at each.
      const int count = static_cast<int>(wParam);
      const int* stops = reinterpret_cast<const int*>(lParam);
      // A null array is acceptable only with a count of 0, which empties the stops and returns the
      // box to the default spacing of ListTabStops.
      if (count < 0 || (count > 0 && stops == nullptr)) return FALSE;
      w->tabStops.assign(stops, stops + count);
      return TRUE;
    }
    case LB_GETTOPINDEX: return w->topIndex;
    case LB_SETCARETINDEX: w->caret = std::clamp(index, 0, std::max(n - 1, 0)); return 0;
    case LB_GETCARETINDEX: return w->caret;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      if (w->style & LBS_NOTIFY) NotifyParent(*w, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (w->style & LBS_NOTIFY) NotifyParent(*w, LBN_KILLFOCUS);
      return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// ---- combo boxes

bool DropDownList(const WindowData& w) { return (w.style & CBS_TYPEMASK) == CBS_DROPDOWNLIST; }

// Keeps the list, the selected index and the text of the combo box in one record, with no separate
// edit or list window. In a drop-down list the text always comes from an entry; the other styles
// let it be typed freely. CB_SETCURSEL and WM_SETTEXT do not notify the parent, whereas typing
// does.
LRESULT ComboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return 0;
  LRESULT result = 0;
  bool touched = false;
  if (HandleList(*w, message, wParam, lParam, kComboCodes, (w->style & CBS_SORT) != 0, result, touched)) {
    // When HandleList removed the selected entry or chose another, the shown text must follow, or
    // it would name an entry that is no longer selected.
    if (touched) w->text = w->curSel >= 0 ? w->items[static_cast<std::size_t>(w->curSel)].text : std::string();
    if (message == CB_RESETCONTENT && !DropDownList(*w)) w->text.clear();
    w->needsPaint = true;
    return result;
  }
  const int n = static_cast<int>(w->items.size());
  const int index = static_cast<int>(static_cast<intptr_t>(wParam));
  switch (message) {
    case CB_SETCURSEL:
      // An index outside the list, -1 among them, clears both the selection and the text.
      if (index < 0 || index >= n) {
        w->curSel = -1;
        w->text.clear();
        return CB_ERR;
      }
      w->curSel = index;
      w->text = w->items[static_cast<std::size_t>(index)].text;
      w->needsPaint = true;
      return index;
    case CB_GETCURSEL: return w->curSel;
    case WM_SETTEXT:
      // A drop-down list can only show one of its entries, so the text must equal one apart from
      // case, and the entry's own spelling is kept. Otherwise nothing changes.
      if (DropDownList(*w)) {
        const int found = FindItem(w->items, -1, Str(lParam), true);
        if (found < 0) return CB_ERR;
        w->curSel = found;
        w->text = w->items[static_cast<std::size_t>(found)].text;
        return TRUE;
      }
      w->text = Str(lParam);
      return TRUE;
    case CB_LIMITTEXT: w->limit = wParam ? static_cast<UINT>(wParam) : 0x7FFFFFFE; return TRUE;
    case CB_SHOWDROPDOWN:
      // Only a real change is announced, so showing an open list again sends no second
      // CBN_DROPDOWN. The state is stored before the parent is told, so its handler reads the new
      // one.
      if ((wParam != 0) != w->dropped) {
        w->dropped = wParam != 0;
        NotifyParent(*w, w->dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE: return w->dropped ? TRUE : FALSE;
    case CB_SETEDITSEL:
      w->selStart = LOWORD(static_cast<uintptr_t>(lParam));
      w->selEnd = HIWORD(static_cast<uintptr_t>(lParam));
      return DropDownList(*w) ? CB_ERR : TRUE;
    case CB_GETEDITSEL:
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(w->selStart);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(w->selEnd);
      return MAKELONG(static_cast<WORD>(w->selStart), static_cast<WORD>(w->selEnd));
    case CB_GETTOPINDEX: return w->topIndex;
    case CB_SETTOPINDEX: w->topIndex = std::clamp(index, 0, std::max(n - 1, 0)); return 0;
    case CB_SETITEMHEIGHT: return 0;
    case CB_GETITEMHEIGHT: return MetricsOf(w->font).tmHeight;
    case CB_GETDROPPEDCONTROLRECT:
      if (lParam) GetWindowRect(hwnd, reinterpret_cast<RECT*>(lParam));
      return TRUE;
    case CB_SETDROPPEDWIDTH: return static_cast<LRESULT>(wParam);
    case CB_GETDROPPEDWIDTH: return w->rect.right - w->rect.left;
    case WM_CHAR:
      if (DropDownList(*w)) {
        // Typing in a drop-down list selects the next entry starting with the letter.
        const int found = FindItem(w->items, w->curSel, std::string(1, static_cast<char>(wParam)), false);
        // The search starts after the selected entry and wraps, so repeating a letter cycles: in
        // "Alpha", "Beta", "Axis" with "Alpha" selected, 'a' goes to "Axis" and then back to
        // "Alpha". When the only match is already selected, the parent hears nothing.
        if (found >= 0 && found != w->curSel) {
          ::SendMessage(hwnd, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
          // CB_SETCURSEL is silent by itself, so the change made by the user is announced here.
          NotifyParent(*w, CBN_SELCHANGE);
        }
        return 0;
      }
      if (wParam == '\b') {
        if (!w->text.empty()) w->text.pop_back();
      } else if (wParam >= 32 && w->text.size() < w->limit) {
        w->text += static_cast<char>(wParam);
      } else {
        return 0;
      }
      NotifyParent(*w, CBN_EDITUPDATE);
      NotifyParent(*w, CBN_EDITCHANGE);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_SETFOCUS: NotifyParent(*w, CBN_SETFOCUS); return 0;
    case WM_KILLFOCUS:
      // An open list is closed first, so the parent gets CBN_CLOSEUP before CBN_KILLFOCUS.
      if (w->dropped) ::SendMessage(hwnd, CB_SHOWDROPDOWN, FALSE, 0);
      NotifyParent(*w, CBN_KILLFOCUS);
      return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// ---- progress bars

LRESULT ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return 0;
  // Works for a range given either way round, because std::clamp needs the smaller bound first.
  auto clampPos = [w] { w->pos = std::clamp(w->pos, std::min(w->low, w->high), std::max(w->low, w->high)); };
  const int previous = w->pos;
  switch (message) {
    case PBM_SETRANGE: {
      // The old range is packed into two 16-bit halves, so larger bounds lose their upper bits;
      // PBM_GETRANGE gives them whole through its structure.
      const LRESULT old = MAKELONG(static_cast<WORD>(w->low), static_cast<WORD>(w->high));
      w->low = LOWORD(static_cast<uintptr_t>(lParam));
      w->high = HIWORD(static_cast<uintptr_t>(lParam));
      clampPos();
      return old;
    }
    case PBM_SETRANGE32: {
      const LRESULT old = MAKELONG(static_cast<WORD>(w->low), static_cast<WORD>(w->high));
      w->low = static_cast<int>(wParam);
      w->high = static_cast<int>(lParam);
      clampPos();
      return old;
    }
    case PBM_GETRANGE:
      if (lParam) *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{w->low, w->high};
      // wParam only selects which bound is returned; the structure gets both whenever a pointer is
      // given.
      return wParam ? w->low : w->high;
    case PBM_SETPOS: w->pos = static_cast<int>(wParam); clampPos(); w->needsPaint = true; return previous;
    case PBM_DELTAPOS: w->pos += static_cast<int>(wParam); clampPos(); w->needsPaint = true; return previous;
    case PBM_SETSTEP: {
      const int old = w->step;
      w->step = static_cast<int>(wParam);
      return old;
    }
    case PBM_STEPIT: {
      // With the range 0 to 100, position 95 and step 10 give 105, which becomes 0 + 5 = 5. A step
      // of -10 from 3 gives -7, which becomes 100 - 7 = 93. Exactly 100 stays at 100.
      w->pos += w->step;
      const int span = w->high - w->low;
      // Past the end the bar starts again from the beginning.
      if (span > 0 && w->pos > w->high) w->pos = w->low + (w->pos - w->high) % span;
      // The test for a positive span also keeps the remainder from dividing by zero on an empty
      // range.
      if (span > 0 && w->pos < w->low) w->pos = w->high - (w->low - w->pos) % span;
      w->needsPaint = true;
      return previous;
    }
    case PBM_GETPOS: return w->pos;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// ---- up-down (spin) controls

std::string SpinText(const WindowData& w, int pos) {
  // Hexadecimal text shows the low 16 bits with at least four digits: 255 becomes 0x00FF and -1
  // becomes 0xFFFF.
  if (w.base == 16) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%04X", static_cast<unsigned>(pos) & 0xFFFFu);
    return buffer;
  }
  // The sign is set aside so that the commas are counted over digits only. Widening before the
  // negation is needed because the smallest int has no positive counterpart in int.
  std::string digits = std::to_string(pos < 0 ? -static_cast<long long>(pos) : pos);
  if (!(w.style & UDS_NOTHOUSANDS))
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
  return (pos < 0 ? "-" : "") + digits;
}

// Writes the position into the buddy only under UDS_SETBUDDYINT. An edit that serves as buddy
// reports the new text to its own parent like any other WM_SETTEXT.
void UpdateBuddy(WindowData& w) {
  if (w.buddy && (w.style & UDS_SETBUDDYINT)) SetWindowText(w.buddy, SpinText(w, w.pos).c_str());
}

// The position the buddy's text shows, when it shows one.
bool BuddyPosition(const WindowData& w, int& pos) {
  // Returns false, leaving `pos` as it was, when there is no such buddy or its text is not one
  // whole number. Callers count on this and put their own position into `pos` beforehand.
  if (!w.buddy || !(w.style & UDS_SETBUDDYINT)) return false;
  char buffer[64];
  GetWindowText(w.buddy, buffer, sizeof buffer);
  std::string text;
  // Takes out the thousands separators that SpinText puts in, since strtol would stop at the first
  // one.
  for (const char* p = buffer; *p; ++p)
    if (*p != ',') text += *p;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, w.base == 16 ? 16 : 10);
  // Anything after the number makes the text invalid: "12a" is refused rather than read as 12.
  // With base 16, strtol accepts the 0x prefix that SpinText writes.
  if (text.empty() || (end && *end)) return false;
  pos = static_cast<int>(value);
  return true;
}

// Keeps a range, a position and perhaps a buddy window that shows the position. The range may run
// downwards, so bounds are ordered before each clamp. The user can type into the buddy, so the
// stored position may be behind its text until UDM_GETPOS or UserSpin reads it.
LRESULT UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return 0;
  auto inRange = [w](int p) { return std::clamp(p, std::min(w->low, w->high), std::max(w->low, w->high)); };
  switch (message) {
    case WM_NCCREATE:
      w->low = 100;  // the control's own default range, lower 100 to upper 0
      w->high = 0;
      return TRUE;
    case WM_CREATE:
      if (w->style & UDS_AUTOBUDDY) {
        // The buddy is the window just before this one in z-order, so the edit has to be there
        // before the up-down control is created.
        const HWND previous = GetWindow(hwnd, GW_HWNDPREV);
        if (previous) w->buddy = previous;
      }
      return 0;
    case UDM_SETRANGE:
      // The upper bound comes in the low word and the lower bound in the high word, both signed,
      // so -5 to 5 survives the packing.
      w->high = static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam)));
      w->low = static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(lParam)));
      return 0;
    case UDM_GETRANGE: return MAKELONG(static_cast<WORD>(w->high), static_cast<WORD>(w->low));
    case UDM_SETRANGE32: w->low = static_cast<int>(wParam); w->high = static_cast<int>(lParam); return 0;
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = w->low;
      if (lParam) *reinterpret_cast<int*>(lParam) = w->high;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      const int previous = w->pos;
      // The short form carries a signed 16-bit position, the other a full int. Both are clamped
      // into the range before the buddy is written.
      w->pos = inRange(message == UDM_SETPOS ? static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam))) : static_cast<int>(lParam));
      UpdateBuddy(*w);
      return previous;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
      int pos = w->pos;
      bool error = false;
      // The buddy's text counts first, since it may have been typed over. A valid number within
      // the range becomes the new position; otherwise the last good position is returned together
      // with the error mark.
      if (w->buddy && (w->style & UDS_SETBUDDYINT)) {
        error = !BuddyPosition(*w, pos) || pos != inRange(pos);
        if (!error) w->pos = pos;
        else pos = w->pos;
      }
      if (message == UDM_GETPOS32) {
        // The 32-bit form has no spare bits in its answer, so the error goes through the pointer;
        // the 16-bit form below puts it into the high word.
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = error ? TRUE : FALSE;
        return pos;
      }
      return MAKELONG(static_cast<WORD>(pos), error ? 1 : 0);
    }
    case UDM_SETBUDDY: {
      const HWND previous = w->buddy;
      w->buddy = reinterpret_cast<HWND>(wParam);
      UpdateBuddy(*w);
      return reinterpret_cast<LRESULT>(previous);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(w->buddy);
    case UDM_SETBASE: {
      const int previous = w->base;
      // Bases other than 10 and 16 are refused with 0, and the present base stays.
      if (wParam != 10 && wParam != 16) return 0;
      w->base = static_cast<int>(wParam);
      UpdateBuddy(*w);
      return previous;
    }
    case UDM_GETBASE: return w->base;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// ---- status bars

constexpr int kStatusHeight = 20;
// Pane number 255 in SB_SETTEXT means the text of simple mode, which is kept apart from the panes
// and survives switching the mode.
constexpr int kSimpleId = 255;

// Places the bar along the lower edge of the parent's client area over its full width: in a client
// of 400 by 300 it gets 0, 280, 400, 300. Without a parent, or with CCS_NOPARENTALIGN, the
// rectangle stays as it is.
void DockStatusBar(WindowData& w) {
  if (!w.parent) return;
  WindowData* p = FindWindowData(w.parent);
  if (!p || (w.style & CCS_NOPARENTALIGN)) return;
  const RECT client = ClientRectOf(*p);
  w.rect = RECT{0, client.bottom - kStatusHeight, client.right, client.bottom};
}

// Keeps the right edges, texts, flags and tips of the panes in four vectors that must have equal
// lengths, because a pane's index is checked against one of them and then used in another.
// WM_CREATE and SB_SETPARTS are where those lengths are set.
LRESULT StatusProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_CREATE:
      // A new bar has one pane; an edge of -1 means it reaches to the bar's right end.
      w->parts = {-1};
      w->partTexts = {std::string()};
      w->partFlags = {0};
      w->partTips = {std::string()};
      DockStatusBar(*w);
      return 0;
    case WM_SIZE:
      if (!(w->style & CCS_NORESIZE)) DockStatusBar(*w);
      return 0;
    case SB_SETPARTS: {
      // The count is held between 1 and 256, so there is at least one pane. The caller's array
      // must have that many edges.
      const int count = std::clamp(static_cast<int>(wParam), 1, 256);
      const int* edges = reinterpret_cast<const int*>(lParam);
      if (!edges) return FALSE;
      w->parts.assign(edges, edges + count);
      // Resizing keeps the texts of the panes that remain, gives new panes empty ones and drops
      // those of panes that are gone.
      w->partTexts.resize(static_cast<std::size_t>(count));
      w->partFlags.resize(static_cast<std::size_t>(count));
      w->partTips.resize(static_cast<std::size_t>(count));
      w->needsPaint = true;
      return TRUE;
    }
    case SB_GETPARTS: {
      int* out = reinterpret_cast<int*>(lParam);
      const int count = static_cast<int>(w->parts.size());
      for (int i = 0; out && i < std::min(count, static_cast<int>(wParam)); ++i) out[i] = w->parts[static_cast<std::size_t>(i)];
      return count;
    }
    case WM_SETTEXT:
      if (!w->partTexts.empty()) w->partTexts[0] = Str(lParam);
      return TRUE;
    case SB_SETTEXT: {
      const int pane = LOBYTE(wParam);
      const UINT type = static_cast<UINT>(wParam) & 0xFF00;
      // For an owner-drawn pane lParam is the program's own value and not a text, so it must not
      // be read as a string.
      const std::string text = (type & SBT_OWNERDRAW) ? std::string() : Str(lParam);
      // This test comes before the range check, since 255 is normally beyond the last pane.
      if (pane == kSimpleId) {
        w->simpleText = text;
        return TRUE;
      }
      if (pane >= static_cast<int>(w->partTexts.size())) return FALSE;
      w->partTexts[static_cast<std::size_t>(pane)] = text;
      w->partFlags[static_cast<std::size_t>(pane)] = type;
      w->needsPaint = true;
      return TRUE;
    }
    case SB_GETTEXT:
    case SB_GETTEXTLENGTH: {
      const int pane = LOBYTE(wParam);
      if (pane >= static_cast<int>(w->partTexts.size())) return 0;
      const std::string& text = w->partTexts[static_cast<std::size_t>(pane)];
      // No buffer size is passed, so the caller has to make room for the length from
      // SB_GETTEXTLENGTH plus the NUL.
      if (message == SB_GETTEXT && lParam) std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
      return MAKELONG(static_cast<WORD>(text.size()), static_cast<WORD>(w->partFlags[static_cast<std::size_t>(pane)]));
    }
    case SB_SETTIPTEXT:
      if (wParam < w->partTips.size()) w->partTips[wParam] = Str(lParam);
      return 0;
    case SB_GETTIPTEXT: {
      const int pane = LOWORD(wParam);
      if (pane >= static_cast<int>(w->partTips.size())) return 0;
      // Here the size does come along, in the high word beside the pane number, so a long tip is
      // cut to fit.
      CopyOut(w->partTips[static_cast<std::size_t>(pane)], reinterpret_cast<char*>(lParam), HIWORD(wParam));
      return 0;
    }
    case SB_SIMPLE: w->simple = wParam != 0; return 0;
    case SB_ISSIMPLE: return w->simple ? TRUE : FALSE;
    case SB_GETRECT: {
      const int pane = static_cast<int>(wParam);
      if (pane < 0 || pane >= static_cast<int>(w->parts.size()) || !lParam) return FALSE;
      const int width = w->rect.right - w->rect.left;
      // A pane begins where the one before it ends. For edges 100 and -1 in a bar 400 wide, pane 1
      // runs from 100 to 400.
      const int left = pane == 0 ? 0 : w->parts[static_cast<std::size_t>(pane - 1)];
      int right = w->parts[static_cast<std::size_t>(pane)];
      if (right < 0) right = width;
      *reinterpret_cast<RECT*>(lParam) = RECT{left, 2, right, kStatusHeight};
      return TRUE;
    }
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// ---- tool bars

constexpr int kToolBarHeight = 28;

// Turns a command number into a position in w.buttons, which counts separators too. Separators are
// never returned, so one that shares a number with a button does not hide it. Gives -1 when there
// is no such button.
int ToolIndex(const WindowData& w, WPARAM command) {
  for (std::size_t i = 0; i < w.buttons.size(); ++i)
    if (w.buttons[i].button.idCommand == static_cast<int>(command) && !(w.buttons[i].button.fsStyle & TBSTYLE_SEP))
      return static_cast<int>(i);
  return -1;
}

// Sets or clears one state bit and leaves the others: unchecking a button does not enable or show
// it.
LRESULT SetToolState(WindowData& w, WPARAM command, BYTE flag, bool on) {
  const int i = ToolIndex(w, command);
  if (i < 0) return FALSE;
  BYTE& state = w.buttons[static_cast<std::size_t>(i)].button.fsState;
  state = on ? (state | flag) : (state & ~flag);
  w.needsPaint = true;
  return TRUE;
}

// An unknown command answers -1, which a caller testing only for non-zero would take as yes.
LRESULT ToolState(const WindowData& w, WPARAM command, BYTE flag) {
  const int i = ToolIndex(w, command);
  if (i < 0) return -1;
  return (w.buttons[static_cast<std::size_t>(i)].button.fsState & flag) ? TRUE : FALSE;
}

// Keeps the buttons in order with their texts. Some messages name a button by its command and go
// through ToolIndex; others, such as TB_DELETEBUTTON and TB_GETBUTTON, name it by position, where
// separators count.
LRESULT ToolBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_CREATE:
    case TB_AUTOSIZE:
      if (w->parent && !(w->style & (CCS_NORESIZE | CCS_NOPARENTALIGN)))
        if (WindowData* p = FindWindowData(w->parent)) {
          const RECT client = ClientRectOf(*p);
          // CCS_BOTTOM is made of more than one bit, and CCS_TOP shares one of them, so the whole
          // value has to be compared.
          const int top = (w->style & CCS_BOTTOM) == CCS_BOTTOM ? client.bottom - kToolBarHeight : 0;
          w->rect = RECT{0, top, client.right, top + kToolBarHeight};
        }
      return 0;
    case TB_BUTTONSTRUCTSIZE:
    case TB_SETBUTTONSIZE:
    case TB_SETBITMAPSIZE: return TRUE;
    case TB_GETBUTTONSIZE: return MAKELONG(24, 22);
    case TB_ADDBITMAP: {
      static thread_local int images = 0;
      const int first = images;
      images += static_cast<int>(wParam);
      return first;
    }
    case TB_ADDSTRING: {
      const int first = static_cast<int>(w->toolStrings.size());
      // The strings come one after another, each with its NUL, and an empty one ends the list. The
      // answer is the index of the first new string, for use in iString.
      for (const char* p = Str(lParam); *p; p += std::strlen(p) + 1) w->toolStrings.emplace_back(p);
      return first;
    }
    case TB_ADDBUTTONS:
    case TB_INSERTBUTTON: {
      const auto* buttons = reinterpret_cast<const TBBUTTON*>(lParam);
      if (!buttons) return FALSE;
      // wParam is a count when adding and a position when inserting, where exactly one button is
      // read. A position past the end appends.
      const int count = message == TB_ADDBUTTONS ? static_cast<int>(wParam) : 1;
      std::size_t at = message == TB_ADDBUTTONS ? w->buttons.size()
                                                : std::min<std::size_t>(wParam, w->buttons.size());
      for (int i = 0; i < count; ++i) {
        ToolButton b{buttons[i], {}};
        // iString is either an index into the strings added before or a pointer to a text. Small
        // values are looked up, and those above 0xFFFF are taken as pointers; the text is copied,
        // so the caller's string need not stay.
        const INT_PTR s = buttons[i].iString;
        if (s >= 0 && s < static_cast<INT_PTR>(w->toolStrings.size())) b.text = w->toolStrings[static_cast<std::size_t>(s)];
        else if (s > 0xFFFF) b.text = reinterpret_cast<const char*>(s);
        // Moving the position on after each insert keeps the buttons in the order of the caller's
        // array.
        w->buttons.insert(w->buttons.begin() + static_cast<std::ptrdiff_t>(at++), b);
      }
      w->needsPaint = true;
      return TRUE;
    }
    case TB_DELETEBUTTON:
      // wParam is unsigned, so a negative position arrives as a huge one and is refused by the
      // same test.
      if (wParam >= w->buttons.size()) return FALSE;
      w->buttons.erase(w->buttons.begin() + static_cast<std::ptrdiff_t>(wParam));
      return TRUE;
    case TB_BUTTONCOUNT: return static_cast<LRESULT>(w->buttons.size());
    case TB_GETBUTTON:
      if (wParam >= w->buttons.size() || !lParam) return FALSE;
      *reinterpret_cast<TBBUTTON*>(lParam) = w->buttons[wParam].button;
      return TRUE;
    case TB_COMMANDTOINDEX: return ToolIndex(*w, wParam);
    case TB_ENABLEBUTTON: return SetToolState(*w, wParam, TBSTATE_ENABLED, LOWORD(static_cast<uintptr_t>(lParam)) != 0);
    case TB_CHECKBUTTON: return SetToolState(*w, wParam, TBSTATE_CHECKED, LOWORD(static_cast<uintptr_t>(lParam)) != 0);
    case TB_PRESSBUTTON: return SetToolState(*w, wParam, TBSTATE_PRESSED, LOWORD(static_cast<uintptr_t>(lParam)) != 0);
    case TB_HIDEBUTTON: return SetToolState(*w, wParam, TBSTATE_HIDDEN, LOWORD(static_cast<uintptr_t>(lParam)) != 0);
    case TB_INDETERMINATE:
      return SetToolState(*w, wParam, TBSTATE_INDETERMINATE, LOWORD(static_cast<uintptr_t>(lParam)) != 0);
    case TB_ISBUTTONENABLED: return ToolState(*w, wParam, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED: return ToolState(*w, wParam, TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED: return ToolState(*w, wParam, TBSTATE_PRESSED);
    case TB_ISBUTTONHIDDEN: return ToolState(*w, wParam, TBSTATE_HIDDEN);
    case TB_SETSTATE: {
      const int i = ToolIndex(*w, wParam);
      if (i < 0) return FALSE;
      // Replaces all state bits at once, unlike the messages above that change a single one; a
      // state without TBSTATE_ENABLED disables the button.
      w->buttons[static_cast<std::size_t>(i)].button.fsState = static_cast<BYTE>(LOWORD(static_cast<uintptr_t>(lParam)));
      return TRUE;
    }
    case TB_GETSTATE: {
      const int i = ToolIndex(*w, wParam);
      return i < 0 ? -1 : w->buttons[static_cast<std::size_t>(i)].button.fsState;
    }
    case TB_SETTOOLTIPS: w->tooltips = reinterpret_cast<HWND>(wParam); return 0;
    case TB_GETTOOLTIPS: return reinterpret_cast<LRESULT>(w->tooltips);
    case TB_SETEXTENDEDSTYLE: {
      const LRESULT previous = static_cast<LRESULT>(w->longs[-1000]);
      // The extended style shares the map of window longs, and TB_GETEXTENDEDSTYLE reads the same
      // key, so the two must change together.
      w->longs[-1000] = lParam;
      return previous;
    }
    case TB_GETEXTENDEDSTYLE: return w->longs[-1000];
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// ---- tab controls

constexpr int kTabRowHeight = 20;

// Keeps the tabs and the selected index. Messages that select, insert or delete do not notify the
// parent, so a program that selects a tab by message has to switch its page itself.
LRESULT TabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return 0;
  const int n = static_cast<int>(w->tabs.size());
  const int index = static_cast<int>(static_cast<intptr_t>(wParam));
  switch (message) {
    case TCM_INSERTITEM: {
      const auto* item = reinterpret_cast<const TCITEM*>(lParam);
      if (!item || index < 0) return -1;
      // An index past the end appends, and the position really used is returned.
      const int at = std::min(index, n);
      TabItem tab;
      if (item->mask & TCIF_TEXT) tab.text = item->pszText ? item->pszText : "";
      if (item->mask & TCIF_PARAM) tab.data = item->lParam;
      if (item->mask & TCIF_IMAGE) tab.image = item->iImage;
      w->tabs.insert(w->tabs.begin() + at, tab);
      // The first tab put in becomes the selected one. Later inserts at or before the selected tab
      // move the index up, so the same tab stays selected.
      if (w->curSel < 0) w->curSel = 0;
      else if (w->curSel >= at && n > 0) ++w->curSel;
      w->needsPaint = true;
      return at;
    }
    case TCM_DELETEITEM:
      if (index < 0 || index >= n) return FALSE;
      w->tabs.erase(w->tabs.begin() + index);
      // `n` is the count before the removal, so n - 2 is the last index left. Deleting the
      // selected tab selects the one that takes its place: of 3 tabs, deleting 0 selects the new
      // 0, and deleting 2 selects 1.
      if (w->curSel == index) w->curSel = w->tabs.empty() ? -1 : std::min(index, n - 2);
      else if (w->curSel > index) --w->curSel;
      return TRUE;
    case TCM_DELETEALLITEMS: w->tabs.clear(); w->curSel = -1; return TRUE;
    case TCM_GETITEMCOUNT: return n;
    case TCM_GETITEM:
    case TCM_SETITEM: {
      auto* item = reinterpret_cast<TCITEM*>(lParam);
      if (!item || index < 0 || index >= n) return FALSE;
      TabItem& tab = w->tabs[static_cast<std::size_t>(index)];
      if (message == TCM_GETITEM) {
        // The mask says which members the caller wants; the others are left as they are. A
        // negative text size counts as 0, and then nothing is written.
        if (item->mask & TCIF_TEXT) CopyOut(tab.text, item->pszText, static_cast<std::size_t>(std::max(item->cchTextMax, 0)));
        if (item->mask & TCIF_PARAM) item->lParam = tab.data;
        if (item->mask & TCIF_IMAGE) item->iImage = tab.image;
        if (item->mask & TCIF_STATE) item->dwState = tab.state & item->dwStateMask;
      } else {
        if (item->mask & TCIF_TEXT) tab.text = item->pszText ? item->pszText : "";
        if (item->mask & TCIF_PARAM) tab.data = item->lParam;
        if (item->mask & TCIF_IMAGE) tab.image = item->iImage;
        // Only bits in the state mask change: state 0101 with mask 0011 and new value 0010 becomes
        // 0110.
        if (item->mask & TCIF_STATE) tab.state = (tab.state & ~item->dwStateMask) | (item->dwState & item->dwStateMask);
        w->needsPaint = true;
      }
      return TRUE;
    }
    case TCM_GETCURSEL: return w->curSel;
    case TCM_SETCURSEL: {
      if (index < 0 || index >= n) return -1;
      const int previous = w->curSel;
      w->curSel = index;
      w->needsPaint = true;
      return previous;
    }
    case TCM_GETCURFOCUS: return w->curSel;
    case TCM_SETCURFOCUS: if (index >= 0 && index < n) w->curSel = index; return 0;
    case TCM_GETITEMRECT: {
      if (index < 0 || index >= n || !lParam) return FALSE;
      // Tabs stand side by side from x = 2, each as wide as its text plus 12. With texts 30 and 40
      // wide, the second tab runs from 44 to 96.
      int left = 2;
      for (int i = 0; i < index; ++i) left += TextExtent(w->font, w->tabs[static_cast<std::size_t>(i)].text).cx + 12;
      const int width = TextExtent(w->font, w->tabs[static_cast<std::size_t>(index)].text).cx + 12;
      *reinterpret_cast<RECT*>(lParam) = RECT{left, 2, left + width, 2 + kTabRowHeight};
      return TRUE;
    }
    case TCM_ADJUSTRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return 0;
      // Converts between the whole control and the page area inside it. With wParam 0 the
      // rectangle 0, 0, 200, 100 shrinks to 4, 24, 196, 96; a non-zero wParam does the exact
      // reverse.
      const int top = kTabRowHeight + 4;
      if (wParam) *r = RECT{r->left - 4, r->top - top, r->right + 4, r->bottom + 4};
      else *r = RECT{r->left + 4, r->top + top, r->right - 4, r->bottom - 4};
      return 0;
    }
    case TCM_SETITEMSIZE: return MAKELONG(60, kTabRowHeight);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// ---- tree views

TreeNode* Node(WindowData& w, HTREEITEM item) {
  // An item handle is the node's address. It is looked up in the set of living nodes before use,
  // so a null, deleted or foreign handle gives null instead of being followed.
  auto* node = reinterpret_cast<TreeNode*>(item);
  return node && w.treeNodes.count(node) ? node : nullptr;
}

HTREEITEM Handle(const TreeNode* node) { return reinterpret_cast<HTREEITEM>(const_cast<TreeNode*>(node)); }

// The top-level items are children of one hidden node, made on first use. It is not in treeNodes,
// so it is neither counted nor accepted as a handle.
TreeNode& Root(WindowData& w) {
  if (!w.treeRoot) w.treeRoot = std::make_unique<TreeNode>();
  return *w.treeRoot;
}

// Needs a node with a parent, which holds for each item in the tree because top-level items have
// the hidden root. The search is linear in the number of siblings.
int IndexInParent(const TreeNode* node) {
  const auto& siblings = node->parent->children;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == node) return static_cast<int>(i);
  return -1;
}

// Copies out the members the mask asks for. For a null node only the null handle is set, which is
// how a notification says there is no old or no new item.
void FillTreeItem(const TreeNode* node, TVITEM& item) {
  item.hItem = Handle(node);
  if (!node) return;
  if (item.mask & TVIF_TEXT) CopyOut(node->text, item.pszText, static_cast<std::size_t>(std::max(item.cchTextMax, 0)));
  if (item.mask & TVIF_IMAGE) item.iImage = node->image;
  if (item.mask & TVIF_SELECTEDIMAGE) item.iSelectedImage = node->selectedImage;
  if (item.mask & TVIF_PARAM) item.lParam = node->data;
  // A state mask of 0 gives all the state bits, so callers that leave it empty still get an
  // answer.
  if (item.mask & TVIF_STATE) item.state = node->state & (item.stateMask ? item.stateMask : 0xFFFFFFFFu);
  if (item.mask & TVIF_CHILDREN) item.cChildren = node->children.empty() ? 0 : 1;
}

// Tells the parent about up to two items and returns its answer, which the callers use as a veto
// for the "-ING" codes. The text is not filled in; a handler that needs it asks for it by handle.
LRESULT NotifyTree(WindowData& w, UINT code, UINT action, TreeNode* oldNode, TreeNode* newNode) {
  NMTREEVIEW nm{};
  nm.action = action;
  nm.itemOld.mask = nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  FillTreeItem(oldNode, nm.itemOld);
  FillTreeItem(newNode, nm.itemNew);
  return NotifyParent(w, nm.hdr, code);
}

// The one place that moves the selection, so that treeSelected and the TVIS_SELECTED bits agree. A
// null node clears the selection. The parent is asked first with TVN_SELCHANGING, then the state
// changes, then TVN_SELCHANGED follows, so its handler sees the new selection.
void SelectNode(WindowData& w, TreeNode* node, UINT action) {
  if (node == w.treeSelected) return;
  // A non-zero answer refuses the change, and nothing has been altered yet at this point.
  if (NotifyTree(w, TVN_SELCHANGING, action, w.treeSelected, node)) return;
  TreeNode* old = w.treeSelected;
  if (old) old->state &= ~TVIS_SELECTED;
  w.treeSelected = node;
  if (node) {
    node->state |= TVIS_SELECTED;
    // Opens the ancestors so the selected item is visible. This is done without expansion
    // notifications and leaves TVIS_EXPANDEDONCE alone.
    for (TreeNode* p = node->parent; p && p != w.treeRoot.get(); p = p->parent) p->state |= TVIS_EXPANDED;
  }
  w.needsPaint = true;
  NotifyTree(w, TVN_SELCHANGED, action, old, node);
}

// Announces and unregisters a node with everything below it, children first. It does not free
// them: the caller must then erase the owning pointers, or the nodes stay in the tree with handles
// that no longer work.
void ForgetNodes(WindowData& w, TreeNode* node) {
  for (auto& child : node->children) ForgetNodes(w, child.get());
  // Sent while the node is still whole, so the parent can read its lParam and release what belongs
  // to it.
  NotifyTree(w, TVN_DELETEITEM, 0, node, nullptr);
  w.treeNodes.erase(node);
}

// Order matters: the selection is moved off the subtree, then the nodes are announced and
// unregistered, and only then is the owning pointer erased, which frees the node and all its
// descendants.
bool DeleteNode(WindowData& w, TreeNode* node) {
  const bool selectedInside = [&] {
    for (TreeNode* s = w.treeSelected; s; s = s->parent)
      if (s == node) return true;
    return false;
  }();
  if (selectedInside) SelectNode(w, nullptr, TVC_UNKNOWN);
  // The parent may have refused the change of selection. The item goes all the same, so the
  // pointer is cleared by force instead of being left on freed memory.
  if (w.treeSelected && selectedInside) w.treeSelected = nullptr;
  ForgetNodes(w, node);
  auto& siblings = node->parent->children;
  std::erase_if(siblings, [node](const std::unique_ptr<TreeNode>& c) { return c.get() == node; });
  w.needsPaint = true;
  return true;
}

// Lists the items that would show as rows, parents before their children, with top-level items at
// level 0. It looks only at expansion, not at scrolling, so an item's place in the list is its row
// number.
void VisibleNodes(TreeNode& parent, int level, std::vector<std::pair<TreeNode*, int>>& out) {
  for (auto& child : parent.children) {
    out.emplace_back(child.get(), level);
    if (child->state & TVIS_EXPANDED) VisibleNodes(*child, level + 1, out);
  }
}

// Opens or closes a node and returns whether its state really changed. With `notify`,
// TVN_ITEMEXPANDING comes first and can refuse, and TVN_ITEMEXPANDED follows. A request for the
// state the node already has returns false without any notification.
bool ExpandNode(WindowData& w, TreeNode* node, UINT code, bool notify) {
  // The low two bits hold the action and the other bits are modifiers, so they have to be masked
  // off before comparing.
  const UINT action = code & 0x3;
  const bool expand = action == TVE_EXPAND || (action == TVE_TOGGLE && !(node->state & TVIS_EXPANDED));
  if (expand == ((node->state & TVIS_EXPANDED) != 0)) return false;
  const UINT tvAction = expand ? TVE_EXPAND : TVE_COLLAPSE;
  if (notify && NotifyTree(w, TVN_ITEMEXPANDING, tvAction, nullptr, node)) return false;
  // TVIS_EXPANDEDONCE survives a collapse. TVM_EXPAND uses it to decide whether an expansion is
  // still to be announced.
  if (expand) node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  else node->state &= ~TVIS_EXPANDED;
  if (!expand && w.treeSelected)
    for (TreeNode* p = w.treeSelected->parent; p; p = p->parent)
      if (p == node) {
        // A selection hidden by the collapse moves up to the collapsed node. SelectNode opens only
        // the ancestors of that node, so the node itself stays closed.
        SelectNode(w, node, TVC_UNKNOWN);
        break;
      }
  // Also throws the children away. Clearing TVIS_EXPANDEDONCE makes the next expansion announced
  // again, so a parent that fills in children on demand can do so once more.
  if (code & TVE_COLLAPSERESET) {
    for (auto& child : node->children) ForgetNodes(w, child.get());
    node->children.clear();
    node->state &= ~TVIS_EXPANDEDONCE;
  }
  w.needsPaint = true;
  if (notify) NotifyTree(w, TVN_ITEMEXPANDED, tvAction, nullptr, node);
  return true;
}

// Runs the custom-draw conversation with the parent: one notification before painting, whose
// answer decides whether there is one for each visible item and one at the end.
void CustomDrawTree(WindowData& w) {
  NMTVCUSTOMDRAW cd{};
  cd.nmcd.dwDrawStage = CDDS_PREPAINT;
  cd.nmcd.rc = ClientRectOf(w);
  const LRESULT wants = NotifyParent(w, cd.nmcd.hdr, NM_CUSTOMDRAW);
  if (wants & CDRF_NOTIFYITEMDRAW) {
    std::vector<std::pair<TreeNode*, int>> visible;
    VisibleNodes(Root(w), 0, visible);
    int row = 0;
    for (auto [node, level] : visible) {
      // A handler may delete items while the loop runs, so each pointer is checked against the
      // living nodes before it is used.
      if (!w.treeNodes.count(node)) continue;
      NMTVCUSTOMDRAW item{};
      item.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
      item.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(node);
      item.nmcd.lItemlParam = node->data;
      // Rows are 16 pixels high, the same as in TVM_GETITEMRECT and in the page size of TreeKey:
      // row 2 covers 32 to 48.
      item.nmcd.rc = RECT{0, row * 16, cd.nmcd.rc.right, row * 16 + 16};
      item.iLevel = level;
      item.clrText = GetSysColor(COLOR_WINDOWTEXT);
      item.clrTextBk = GetSysColor(COLOR_WINDOW);
      NotifyParent(w, item.nmcd.hdr, NM_CUSTOMDRAW);
      ++row;
    }
  }
  if (wants & CDRF_NOTIFYPOSTPAINT) {
    NMTVCUSTOMDRAW post{};
    post.nmcd.dwDrawStage = CDDS_POSTPAINT;
    post.nmcd.rc = cd.nmcd.rc;
    NotifyParent(w, post.nmcd.hdr, NM_CUSTOMDRAW);
  }
}

// Expands the node and every node below it.
void ExpandAll(HWND hwnd, TreeNode* node) {
  // The window is looked up again by handle at each level, because expanding sends notifications
  // in which the parent may destroy the tree or delete items.
  WindowData* w = FindWindowData(hwnd);
  if (!w || !w->treeNodes.count(node)) return;
  if (!node->children.empty()) ExpandNode(*w, node, TVE_EXPAND, !(node->state & TVIS_EXPANDEDONCE));
  // Works on a copy of the child pointers, since a handler may change the vector during the
  // recursion; each child is checked again when its turn comes.
  std::vector<TreeNode*> children;
  for (auto& child : node->children) children.push_back(child.get());
  for (TreeNode* child : children) ExpandAll(hwnd, child);
}

// The keys of a tree as the system's tree control takes them: Up, Down,
// Home, End and the page keys move the selection over the visible items;
// Left collapses an expanded item or goes to its parent, Right expands a
// collapsed one or goes to its first child; + expands, - collapses and *
// expands everything below the selection. True when the key was one of them.
bool TreeKey(HWND hwnd, UINT key, bool character) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return false;
  std::vector<std::pair<TreeNode*, int>> visible;
  VisibleNodes(Root(*w), 0, visible);
  TreeNode* selected = w->treeSelected && w->treeNodes.count(w->treeSelected) ? w->treeSelected : nullptr;
  // Virtual keys and characters overlap in number, for example VK_DOWN is 0x28 and so is '(', so
  // the caller must say which kind `key` is.
  if (character) {
    // Without a selected item the three characters count as handled but do nothing; other
    // characters are left to the default procedure.
    if (!selected || (key != '+' && key != '-' && key != '*')) return key == '+' || key == '-' || key == '*';
    if (key == '*') {
      ExpandAll(hwnd, selected);
    } else if (!selected->children.empty()) {
      ExpandNode(*w, selected, key == '+' ? TVE_EXPAND : TVE_COLLAPSE, !(selected->state & TVIS_EXPANDEDONCE));
    }
    return true;
  }
  if (visible.empty()) return key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END || key == VK_PRIOR ||
                              key == VK_NEXT || key == VK_LEFT || key == VK_RIGHT;
  // Stays -1 when nothing is selected or the selected item is hidden; the moving keys then go to
  // the first row, except End, which goes to the last.
  int at = -1;
  for (std::size_t i = 0; i < visible.size(); ++i)
    if (visible[i].first == selected) at = static_cast<int>(i);
  const int last = static_cast<int>(visible.size()) - 1;
  // A page is one row less than fits, so one row stays in view for orientation: a client height of
  // 160 has 10 rows and moves by 9.
  const int page = std::max(1, static_cast<int>((ClientRectOf(*w).bottom - ClientRectOf(*w).top) / 16) - 1);
  int to = -2;  // -2: the selection stays
  switch (key) {
    case VK_UP: to = at < 0 ? 0 : std::max(0, at - 1); break;
    case VK_DOWN: to = at < 0 ? 0 : std::min(last, at + 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = last; break;
    case VK_PRIOR: to = at < 0 ? 0 : std::max(0, at - page); break;
    case VK_NEXT: to = at < 0 ? 0 : std::min(last, at + page); break;
    case VK_LEFT:
      if (!selected) {
        to = 0;
      } else if ((selected->state & TVIS_EXPANDED) && !selected->children.empty()) {
        ExpandNode(*w, selected, TVE_COLLAPSE, false);
      } else if (selected->parent && selected->parent != &Root(*w)) {
        SelectNode(*w, selected->parent, TVC_BYKEYBOARD);
      }
      break;
    case VK_RIGHT:
      if (!selected) {
        to = 0;
      } else if (!selected->children.empty() && !(selected->state & TVIS_EXPANDED)) {
        ExpandNode(*w, selected, TVE_EXPAND, !(selected->state & TVIS_EXPANDEDONCE));
      } else if (!selected->children.empty()) {
        SelectNode(*w, selected->children.front().get(), TVC_BYKEYBOARD);
      }
      break;
    default:
      return false;
  }
  if (to >= 0) {
    // The window and the target are checked once more before the selection moves, as the list of
    // rows holds plain pointers.
    if (WindowData* again = FindWindowData(hwnd); again && again->treeNodes.count(visible[static_cast<std::size_t>(to)].first))
      SelectNode(*again, visible[static_cast<std::size_t>(to)].first, TVC_BYKEYBOARD);
  }
  return true;
}

// Answers the tree messages over nodes that are owned by their parent's children vector, with the
// set treeNodes saying which handles are alive. Handles go through Node before use. Selection,
// expansion and deletion go through the helpers above, which send the notifications; the remaining
// changes are silent.
LRESULT TreeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return 0;
  TreeNode& root = Root(*w);
  switch (message) {
    case WM_KEYDOWN:
      if (TreeKey(hwnd, static_cast<UINT>(wParam), false)) return 0;
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_CHAR:
      if (TreeKey(hwnd, static_cast<UINT>(wParam), true)) return 0;
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case TVM_INSERTITEM: {
      const auto* insert = reinterpret_cast<const TVINSERTSTRUCT*>(lParam);
      if (!insert) return 0;
      // Both TVI_ROOT and a null parent mean the top level; any other value must be a living item,
      // or the insert fails with 0.
      TreeNode* parent = (insert->hParent == TVI_ROOT || !insert->hParent) ? &root : Node(*w, insert->hParent);
      if (!parent) return 0;
      auto node = std::make_unique<TreeNode>();
      const TVITEM& item = insert->item;
      if (item.mask & TVIF_TEXT) node->text = item.pszText ? item.pszText : "";
      if (item.mask & TVIF_IMAGE) node->image = item.iImage;
      if (item.mask & TVIF_SELECTEDIMAGE) node->selectedImage = item.iSelectedImage;
      if (item.mask & TVIF_PARAM) node->data = item.lParam;
      // The selected bit is taken out, because only SelectNode may set it; otherwise an item could
      // look selected while treeSelected names another.
      if (item.mask & TVIF_STATE) node->state = item.state & item.stateMask & ~TVIS_SELECTED;
      // State image 1 is the empty check box and 2 the ticked one, so a new item starts unticked
      // unless the caller chose an image.
      if ((w->style & TVS_CHECKBOXES) && !(node->state & TVIS_STATEIMAGEMASK)) node->state |= INDEXTOSTATEIMAGEMASK(1);
      node->parent = parent;
      // The address is taken before ownership moves into the vector. It stays the item's handle
      // for life, since the vector moves only the owning pointers when it grows.
      TreeNode* raw = node.get();
      auto& siblings = parent->children;
      // The end is the default place, so it also serves when hInsertAfter names an item that is
      // unknown or has another parent.
      std::size_t at = siblings.size();
      if (insert->hInsertAfter == TVI_FIRST) {
        at = 0;
      } else if (insert->hInsertAfter == TVI_SORT) {
        // Goes past equal texts as well, so items of the same name keep the order in which they
        // were added. The result is sorted only if the siblings already were.
        at = 0;
        while (at < siblings.size() && strcasecmp(siblings[at]->text.c_str(), raw->text.c_str()) <= 0) ++at;
      } else if (insert->hInsertAfter != TVI_LAST) {
        if (TreeNode* after = Node(*w, insert->hInsertAfter); after && after->parent == parent)
          at = static_cast<std::size_t>(IndexInParent(after)) + 1;
      }
      siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), std::move(node));
      w->treeNodes.insert(raw);
      w->needsPaint = true;
      return reinterpret_cast<LRESULT>(raw);
    }
    case TVM_DELETEITEM: {
      const auto item = reinterpret_cast<HTREEITEM>(lParam);
      if (!item || item == TVI_ROOT) {
        while (!root.children.empty()) DeleteNode(*w, root.children.back().get());
        return TRUE;
      }
      TreeNode* node = Node(*w, item);
      return node && DeleteNode(*w, node) ? TRUE : FALSE;
    }
    case TVM_EXPAND: {
      TreeNode* node = Node(*w, reinterpret_cast<HTREEITEM>(lParam));
      if (!node) return FALSE;
      // Only the first expansion by message is announced, as the control does.
      const bool notify = !(node->state & TVIS_EXPANDEDONCE);
      ExpandNode(*w, node, static_cast<UINT>(wParam), notify);
      return TRUE;
    }
    case TVM_GETNEXTITEM: {
      TreeNode* node = Node(*w, reinterpret_cast<HTREEITEM>(lParam));
      switch (wParam) {
        case TVGN_ROOT:
        // The tree keeps no scroll position, so the first visible item is the first top-level one.
        case TVGN_FIRSTVISIBLE: return root.children.empty() ? 0 : reinterpret_cast<LRESULT>(root.children.front().get());
        case TVGN_CARET: return reinterpret_cast<LRESULT>(w->treeSelected);
        case TVGN_DROPHILITE: return 0;
        case TVGN_CHILD: {
          // With no item given, the top-level items count as the children; with an unknown handle
          // `node` is null and the answer is 0.
          TreeNode* parent = lParam ? node : &root;
          return parent && !parent->children.empty() ? reinterpret_cast<LRESULT>(parent->children.front().get()) : 0;
        }
        // The hidden root is never given out: a top-level item has no parent as far as the program
        // can see.
        case TVGN_PARENT: return node && node->parent != &root ? reinterpret_cast<LRESULT>(node->parent) : 0;
        case TVGN_NEXT:
        case TVGN_PREVIOUS: {
          if (!node) return 0;
          const int i = IndexInParent(node) + (wParam == TVGN_NEXT ? 1 : -1);
          const auto& siblings = node->parent->children;
          return i >= 0 && i < static_cast<int>(siblings.size()) ? reinterpret_cast<LRESULT>(siblings[static_cast<std::size_t>(i)].get()) : 0;
        }
        case TVGN_NEXTVISIBLE:
        case TVGN_PREVIOUSVISIBLE:
        case TVGN_LASTVISIBLE: {
          std::vector<std::pair<TreeNode*, int>> visible;
          VisibleNodes(root, 0, visible);
          if (visible.empty()) return 0;
          // This is the last row when everything expanded is laid out, not the last one that fits
          // the window.
          if (wParam == TVGN_LASTVISIBLE) return reinterpret_cast<LRESULT>(visible.back().first);
          for (std::size_t i = 0; i < visible.size(); ++i)
            if (visible[i].first == node) {
              if (wParam == TVGN_NEXTVISIBLE) return i + 1 < visible.size() ? reinterpret_cast<LRESULT>(visible[i + 1].first) : 0;
              return i > 0 ? reinterpret_cast<LRESULT>(visible[i - 1].first) : 0;
            }
          return 0;
        }
        default: return 0;
      }
    }
    case TVM_SELECTITEM: {
      const auto item = reinterpret_cast<HTREEITEM>(lParam);
      TreeNode* node = Node(*w, item);
      // A null item is a valid request to clear the selection, while a non-null handle that is not
      // in the tree is an error.
      if (item && !node) return FALSE;
      if (wParam == TVGN_CARET) SelectNode(*w, node, TVC_UNKNOWN);
      return TRUE;
    }
    case TVM_GETITEM:
    case TVM_SETITEM: {
      auto* item = reinterpret_cast<TVITEM*>(lParam);
      TreeNode* node = item ? Node(*w, item->hItem) : nullptr;
      if (!node) return FALSE;
      if (message == TVM_GETITEM) {
        FillTreeItem(node, *item);
        return TRUE;
      }
      if (item->mask & TVIF_TEXT) node->text = item->pszText ? item->pszText : "";
      if (item->mask & TVIF_IMAGE) node->image = item->iImage;
      if (item->mask & TVIF_SELECTEDIMAGE) node->selectedImage = item->iSelectedImage;
      if (item->mask & TVIF_PARAM) node->data = item->lParam;
      if (item->mask & TVIF_STATE) {
        // Only masked bits change, and the selected bit is never among them; selecting goes
        // through TVM_SELECTITEM.
        const UINT mask = item->stateMask & ~TVIS_SELECTED;
        node->state = (node->state & ~mask) | (item->state & mask);
      }
      w->needsPaint = true;
      return TRUE;
    }
    case TVM_GETITEMSTATE: {
      TreeNode* node = Node(*w, reinterpret_cast<HTREEITEM>(wParam));
      return node ? static_cast<LRESULT>(node->state & static_cast<UINT>(lParam)) : 0;
    }
    // Counts all items at all levels, collapsed ones included, but not the hidden root.
    case TVM_GETCOUNT: return static_cast<LRESULT>(w->treeNodes.size());
    case TVM_SETIMAGELIST: {
      HIMAGELIST previous = w->treeImages;
      if (wParam == TVSIL_NORMAL) w->treeImages = reinterpret_cast<HIMAGELIST>(lParam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case TVM_GETIMAGELIST: return wParam == TVSIL_NORMAL ? reinterpret_cast<LRESULT>(w->treeImages) : 0;
    case TVM_ENSUREVISIBLE: {
      TreeNode* node = Node(*w, reinterpret_cast<HTREEITEM>(lParam));
      if (!node) return FALSE;
      // Starts at the parent, so the item itself is not opened. The ancestors are opened without
      // notifications and marked as expanded once, so a later TVM_EXPAND on them is not announced
      // either.
      for (TreeNode* p = node->parent; p && p != &root; p = p->parent) p->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
      return TRUE;
    }
    case TVM_SORTCHILDREN: {
      TreeNode* parent = lParam && reinterpret_cast<HTREEITEM>(lParam) != TVI_ROOT ? Node(*w, reinterpret_cast<HTREEITEM>(lParam)) : &root;
      if (!parent) return FALSE;
      // A std::function is needed because the lambda calls itself. A non-zero wParam sorts all
      // levels below as well; the stable sort keeps equal texts in their former order, and the
      // handles stay valid since only the owning pointers move.
      std::function<void(TreeNode&)> sortNode = [&](TreeNode& n) {
        std::stable_sort(n.children.begin(), n.children.end(), [](const auto& a, const auto& b) { return LessNoCase(a->text, b->text); });
        if (wParam)
          for (auto& c : n.children) sortNode(*c);
      };
      sortNode(*parent);
      return TRUE;
    }
    case TVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return FALSE;
      // The caller puts the item handle at the start of the rectangle, so it must be read before
      // the answer is written over it.
      TreeNode* node = Node(*w, *reinterpret_cast<HTREEITEM*>(r));
      std::vector<std::pair<TreeNode*, int>> visible;
      VisibleNodes(root, 0, visible);
      for (std::size_t i = 0; i < visible.size(); ++i)
        if (visible[i].first == node) {
          // A non-zero wParam asks for the text only: it starts at 19 pixels for level 0 and 38
          // for level 1. Otherwise the full row is given. An item under a collapsed parent has no
          // row and answers FALSE.
          const int left = wParam ? 19 * (visible[i].second + 1) : 0;
          const int right = wParam ? left + TextExtent(w->font, node->text).cx + 4 : ClientRectOf(*w).right;
          *r = RECT{left, static_cast<LONG>(i * 16), right, static_cast<LONG>(i * 16 + 16)};
          return TRUE;
        }
      return FALSE;
    }
    case WM_PAINT:
      CustomDrawTree(*w);
      w->needsPaint = false;
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: {
      NMHDR h{};
      NotifyParent(*w, h, NM_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS: {
      NMHDR h{};
      NotifyParent(*w, h, NM_KILLFOCUS);
      return 0;
    }
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// ---- IP address controls

std::string AddressText(DWORD a) {
  return std::to_string(FIRST_IPADDRESS(a)) + "." + std::to_string(SECOND_IPADDRESS(a)) + "." +
         std::to_string(THIRD_IPADDRESS(a)) + "." + std::to_string(FOURTH_IPADDRESS(a));
}

// Accepts exactly four numbers from 0 to 255 separated by dots, and leaves `out` alone when it
// fails.
bool ParseAddress(const std::string& text, DWORD& out) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  char rest = 0;
  // The extra %c catches anything after the fourth number: a clean text converts 4 fields, one
  // with a trailing letter 5 and one with three numbers 3.
  if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &rest) != 4) return false;
  if (a > 255 || b > 255 || c > 255 || d > 255) return false;
  out = static_cast<DWORD>(MAKEIPADDRESS(static_cast<BYTE>(a), static_cast<BYTE>(b), static_cast<BYTE>(c), static_cast<BYTE>(d)));
  return true;
}

// Keeps the address as a number together with its text and a blank flag. The flag is needed
// because an address of all zeros is a valid value and differs from an empty control.
LRESULT IPAddressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return 0;
  switch (message) {
    case IPM_SETADDRESS:
      w->address = static_cast<DWORD>(lParam);
      w->addressBlank = false;
      w->text = AddressText(w->address);
      return TRUE;
    case IPM_GETADDRESS:
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = w->addressBlank ? 0 : w->address;
      // The answer is the number of filled fields. Since the address is set or cleared as a whole,
      // it is 4 or 0.
      return w->addressBlank ? 0 : 4;
    case IPM_CLEARADDRESS: w->addressBlank = true; w->address = 0; w->text.clear(); return 0;
    case IPM_ISBLANK: return w->addressBlank ? TRUE : FALSE;
    case IPM_SETRANGE:
    case IPM_SETFOCUS: return TRUE;
    case WM_SETTEXT: {
      DWORD a = 0;
      const std::string text = Str(lParam);
      if (text.empty()) {
        w->addressBlank = true;
        w->text.clear();
        return TRUE;
      }
      // A text that is no address changes nothing. An accepted one is written back from the
      // number, which drops leading zeros.
      if (!ParseAddress(text, a)) return FALSE;
      w->address = a;
      w->addressBlank = false;
      w->text = AddressText(a);
      return TRUE;
    }
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_SETFOCUS: NotifyParent(*w, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyParent(*w, EN_KILLFOCUS); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// ---- scroll bars

inline constexpr UINT SBM_SETPOS = 0x00E0;
inline constexpr UINT SBM_GETPOS = 0x00E1;
inline constexpr UINT SBM_SETRANGE = 0x00E2;
inline constexpr UINT SBM_GETRANGE = 0x00E3;

// Keeps a range and a position for the SBM_ messages. Setting the position by message does not
// notify the parent.
LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return 0;
  switch (message) {
    case SBM_SETPOS: {
      const int previous = w->pos;
      // For a reversed range the upper bound becomes `low`, because std::clamp needs its bounds in
      // order.
      w->pos = std::clamp(static_cast<int>(wParam), w->low, std::max(w->low, w->high));
      return previous;
    }
    case SBM_GETPOS: return w->pos;
    case SBM_SETRANGE: w->low = static_cast<int>(wParam); w->high = static_cast<int>(lParam); return w->pos;
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<int*>(wParam) = w->low;
      if (lParam) *reinterpret_cast<int*>(lParam) = w->high;
      return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void SetClipboardText(std::string text) {
  std::lock_guard<std::mutex> lock(g_clipboardMutex);
  g_clipboard = std::move(text);
}

// Returns a copy made under the lock, so the caller can use it while another thread replaces the
// clipboard.
std::string ClipboardText() {
  std::lock_guard<std::mutex> lock(g_clipboardMutex);
  return g_clipboard;
}

// Does what a user's click does: takes the focus, changes the check of the automatic types and
// then tells the parent. Disabled buttons and group boxes ignore it. The plain check box and radio
// types only notify, which leaves the check to the program.
void ClickButtonNow(WindowData& w) {
  if (w.style & WS_DISABLED) return;
  const DWORD type = ButtonType(w);
  if (type == BS_GROUPBOX) return;
  const HWND hwnd = w.hwnd;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // Moving the focus sends messages whose handlers may destroy the button, so it is looked up
  // again from the handle saved beforehand and `w` is not used after this.
  WindowData* self = FindWindowData(hwnd);
  if (!self) return;
  switch (type) {
    case BS_AUTOCHECKBOX: self->check = self->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED; break;
    // Goes round through unchecked, checked and indeterminate: 0, 1, 2 and back to 0.
    case BS_AUTO3STATE: self->check = (self->check + 1) % 3; break;
    case BS_AUTORADIOBUTTON: {
      // The radio buttons of one group: from the control that starts it with
      // WS_GROUP up to the next group.
      if (WindowData* parent = FindWindowData(self->parent)) {
        const auto& kids = parent->children;
        auto it = std::find(kids.begin(), kids.end(), hwnd);
        std::size_t start = static_cast<std::size_t>(it - kids.begin());
        // Walks back from the clicked button itself, so one with WS_GROUP starts its own group. If
        // no control has the style, the group begins at the parent's first child.
        while (start > 0) {
          WindowData* k = FindWindowData(kids[start]);
          if (k && (k->style & WS_GROUP)) break;
          --start;
        }
        for (std::size_t i = start; i < kids.size(); ++i) {
          WindowData* k = FindWindowData(kids[i]);
          if (!k) continue;
          // The control at `start` may carry WS_GROUP itself, so only a later one ends the group.
          // With WS_GROUP on children 1 and 4, a click on 3 covers children 1 to 3.
          if (i > start && (k->style & WS_GROUP)) break;
          // Other controls inside the group, such as a static or a check box, are passed over
          // without ending it.
          if (k->windowClass == self->windowClass && ButtonType(*k) == BS_AUTORADIOBUTTON && k != self) {
            k->check = BST_UNCHECKED;
            k->needsPaint = true;
          }
        }
      }
      self->check = BST_CHECKED;
      break;
    }
    default: break;
  }
  self->needsPaint = true;
  // Sent last, so the handler reads the new check; the button is not touched afterwards, since the
  // handler may destroy it.
  NotifyParent(*self, BN_CLICKED);
}

// A null item clears the selection, but a handle that is not in the tree is ignored rather than
// treated as null.
void UserSelectTreeItem(WindowData& tree, HTREEITEM item) {
  TreeNode* node = Node(tree, item);
  if (node || !item) SelectNode(tree, node, TVC_BYMOUSE);
}

// Unlike TVM_EXPAND, a user's action is announced each time, not only on the first expansion.
// Returns false for an unknown item, a refusal or a state that was already so.
bool UserExpandTreeItem(WindowData& tree, HTREEITEM item, bool expand) {
  TreeNode* node = Node(tree, item);
  return node && ExpandNode(tree, node, expand ? TVE_EXPAND : TVE_COLLAPSE, true);
}

// Works only on trees with TVS_CHECKBOXES. NM_CLICK is sent after the box has changed, so a
// handler that reads the item's state finds the new one.
bool UserCheckTreeItem(WindowData& tree, HTREEITEM item, bool check) {
  TreeNode* node = Node(tree, item);
  if (!node || !(tree.style & TVS_CHECKBOXES)) return false;
  node->state = (node->state & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(check ? 2 : 1);
  tree.needsPaint = true;
  NMHDR click{};
  NotifyParent(tree, click, NM_CLICK);
  return true;
}

// Does one press of an arrow: reads the position, lets the parent change or refuse the step,
// stores the result, updates the buddy and then sends the scroll message. Returns false when the
// parent refused.
bool UserSpin(WindowData& w, int delta) {
  int pos = w.pos;
  // If the buddy holds no valid number, `pos` keeps the stored position given above.
  BuddyPosition(w, pos);
  NMUPDOWN nm{};
  nm.iPos = pos;
  // The arrows count up towards the upper end of the range, whichever way round it is.
  nm.iDelta = w.high < w.low ? -delta : delta;
  // iDelta is read again after this call, so a handler can alter the step by changing it. With the
  // default range of 100 down to 0, an up press arrives as -1 and moves 50 to 49.
  if (NotifyParent(w, nm.hdr, UDN_DELTAPOS)) return false;
  const int lo = std::min(w.low, w.high), hi = std::max(w.low, w.high);
  int next = pos + nm.iDelta;
  // In a range of 0 to 10, one step up from 10 gives 11, which becomes 0 with UDS_WRAP and stays
  // at 10 without it. An overshoot always lands on the other end, however large the step.
  if (next > hi) next = (w.style & UDS_WRAP) ? lo : hi;
  if (next < lo) next = (w.style & UDS_WRAP) ? hi : lo;
  w.pos = next;
  UpdateBuddy(w);
  const HWND hwnd = w.hwnd;
  // The position and the buddy are already updated when the parent hears of it. The message has
  // only 16 bits for the position; a larger one has to be read from the control.
  if (w.parent)
    ::SendMessage(w.parent, (w.style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(4 /* SB_THUMBPOSITION */, static_cast<WORD>(next)),
                  reinterpret_cast<LPARAM>(hwnd));
  return true;
}

// Turns the list box's stops from dialog units into pixels and continues them past `width`, so
// text of that width always finds a next stop.
std::vector<int> ListTabStops(const WindowData& w, int width) {
  const SIZE base = DialogBaseUnits(w.font ? w.font : DialogFont());
  std::vector<int> units = w.tabStops;
  if (units.empty()) units.push_back(32);
  std::vector<int> pixels;
  int last = 0, interval = 0;
  // A single stop is also the interval of those after it.
  for (int stop : units) {
    // Four horizontal units make one average character width: with a width of 8, the default of 32
    // units is 64 pixels, and a box 200 wide gets 64, 128, 192 and 256.
    const int x = stop * base.cx / 4;
    // Stops that do not advance are skipped, which keeps the result rising. For stops 20 and 50 at
    // a width of 8, the pixels are 40 and 100, and the last gap of 60 is repeated after them.
    if (x <= last) continue;
    interval = x - last;
    pixels.push_back(x);
    last = x;
  }
  // Reached when none of the stops was usable; without a positive interval the loop below would
  // never end.
  if (interval <= 0) interval = 32 * base.cx / 4;
  while (last < width) pixels.push_back(last += interval);
  return pixels;
}

// An index outside the list, such as the -1 of an empty selection, gives an empty text.
std::string ItemText(const WindowData& w, int index) {
  return index >= 0 && index < static_cast<int>(w.items.size()) ? w.items[static_cast<std::size_t>(index)].text : std::string();
}

// Passes each window class name with its procedure to `add`, which decides how to register it. A
// new control class has to be listed here to be offered for registration.
void RegisterControlProcs(const std::function<void(const char*, WNDPROC)>& add) {
  add(WC_BUTTON, &ButtonProc);
  add(WC_EDIT, &EditProc);
  add(WC_STATIC, &StaticProc);
  add(WC_LISTBOX, &ListBoxProc);
  add(WC_COMBOBOX, &ComboProc);
  add(WC_SCROLLBAR, &ScrollBarProc);
  add(PROGRESS_CLASS, &ProgressProc);
  add(UPDOWN_CLASS, &UpDownProc);
  add(STATUSCLASSNAME, &StatusProc);
  add(TOOLBARCLASSNAME, &ToolBarProc);
  add(WC_TABCONTROL, &TabProc);
  add(WC_TREEVIEW, &TreeProc);
  add(WC_IPADDRESS, &IPAddressProc);
  add(TOOLTIPS_CLASS, &ToolTipProc);
  add(MONTHCAL_CLASS, &MonthCalendarProc);
}

}  // namespace tw::mfc
