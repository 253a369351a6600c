/*
 * Turns a standard multi-line edit control into a terminal window by replacing its window
 * procedure with KeyTrap. A CPortalkEdit record, kept in the window's user data, holds the
 * original procedure, the character count and the caret and drag state. Typed characters go to the
 * controller, received ones are appended at the end, and old text is trimmed as the window fills.
 * Internal changes go through Original, because KeyTrap swallows or reacts to several of the same
 * messages.
 */
#include "terminal/link/PortalkEdit.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace TWTerminal {

namespace {

// The usual text limit of 30000 gives 26250: trimming is rare and removes
// half at once.
constexpr int kMaxTrimThreshold = 26250;
constexpr BYTE kFixedPitch = 1;
constexpr BYTE kDefaultCharSet = 1;

// Null before CreateEditControl stores the record and again after WM_NCDESTROY.
CPortalkEdit* RecordOf(HWND hwnd) { return reinterpret_cast<CPortalkEdit*>(GetWindowLongPtr(hwnd, GWLP_USERDATA)); }

HFONT TerminalFont() {
  // Made once on first use and shared by every window, so no window may delete it.
  static const HFONT font = [] {
    LOGFONT logFont{};
    logFont.lfWeight = FW_NORMAL;
    logFont.lfEscapement = 1;
    logFont.lfOrientation = 1;
    logFont.lfCharSet = kDefaultCharSet;
    logFont.lfPitchAndFamily = kFixedPitch;
    // The structure starts zeroed and the last byte is left alone, so the name stays terminated.
    std::strncpy(logFont.lfFaceName, "Courier New", sizeof logFont.lfFaceName - 1);
    return CreateFontIndirect(&logFont);
  }();
  return font;
}

LRESULT Original(const CPortalkEdit& record, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProc(record.m_pfnEditProc, hwnd, message, wParam, lParam);
}

void MoveCaretToEnd(const CPortalkEdit& record, HWND hwnd) {
  // A position past the text is taken as its end. Sent to KeyTrap instead, EM_SETSEL would set
  // m_bCaretMoved again.
  Original(record, hwnd, EM_SETSEL, static_cast<WPARAM>(record.m_nTextLimit), record.m_nTextLimit);
}

// Keeps only the newest half of the threshold once the text has passed it.
void TrimWhenFull(CPortalkEdit& record, HWND hwnd) {
  // The running count is only an estimate, so it is checked against the control before anything is
  // removed. With a threshold of 26250 and 26300 characters present, 13125 are kept and the first
  // 13175 are selected and cleared.
  if (record.m_nCharCount <= record.m_nTrimThreshold || !ValidateCharsPresent(hwnd, record)) return;
  const int keep = record.m_nTrimThreshold / 2;
  const int oldCount = record.m_nCharCount;
  record.m_nCharCount = keep;
  Original(record, hwnd, EM_SETSEL, 0, oldCount - keep);
  Original(record, hwnd, WM_CLEAR, 0, 0);
  MoveCaretToEnd(record, hwnd);
  record.m_bDragging = 0;
}

POINT PointOf(LPARAM lParam) {
  // The short casts keep the sign of coordinates left of or above the window: 0xFFFB becomes -5,
  // not 65531.
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// The mouse messages of a window that selects by dragging: none reaches the
// edit's own procedure, so the caret stays where the received text goes.
LRESULT OnMouse(CPortalkEdit& record, HWND hwnd, UINT message, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      record.m_bDragging = 1;
      record.m_anchor = PointOf(lParam);
      break;
    case WM_MOUSEMOVE:
      if (record.m_bDragging) record.SelectBetween(hwnd, PointOf(lParam));
      break;
    case WM_LBUTTONUP:
      if (record.m_bDragging) {
        record.SelectBetween(hwnd, PointOf(lParam));
        record.m_bCaretMoved = 1;
        record.m_bDragging = 0;
      }
      break;
    default:  // the right button
      break;
  }
  return 0;
}

LRESULT ShowReceivedChar(CPortalkEdit& record, HWND hwnd, char ch) {
  // New text can scroll or trim the window, after which the anchor point would lie over other
  // characters, so a drag in progress ends.
  record.m_bDragging = 0;
  // The caret goes back to the end first, as WM_CHAR inserts at the caret and would replace a
  // selection.
  if (record.m_bCaretMoved) {
    MoveCaretToEnd(record, hwnd);
    record.m_bCaretMoved = 0;
  }
  // Line feeds are counted though not passed on, because the edit stores a carriage return as two
  // characters.
  ++record.m_nCharCount;
  if (ch == '\n') return 0;  // a carriage return already starts the line
  TrimWhenFull(record, hwnd);
  return Original(record, hwnd, WM_CHAR, static_cast<unsigned char>(ch), 0);
}

}  // namespace

HWND CPortalkEdit::CreateEditControl(PORTALK_EDIT_CREATION_PARAMETERS* params) {
  if (params == nullptr) return nullptr;
  auto record = std::make_unique<CPortalkEdit>();
  record->m_hwndOwner = params->hwndOwner;
  record->m_pController = params->pController;
  record->m_nIdentifier = params->nIdentifier;
  record->m_strName = params->szName;
  record->m_bLocalEcho = params->bLocalEcho;
  record->m_bSpare = params->bSpare;
  record->m_bMouseSelection = params->bMouseSelection;
  record->m_bSelectAllMessage = params->bSelectAllMessage;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;
  if (params->bHorizontalScrollBar) style |= WS_HSCROLL;
  const HWND hwnd = CreateWindowEx(0, WC_EDIT, "", style, params->x, params->y, params->width, params->height,
                                   params->hwndOwner, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(params->nMenuOrChildId)),
                                   params->hInstance, nullptr);
  if (hwnd == nullptr) return nullptr;
  record->m_nTextLimit = static_cast<int>(SendMessage(hwnd, EM_GETLIMITTEXT, 0, 0));
  if (params->nTextLimitCap > 0 && record->m_nTextLimit > params->nTextLimitCap) {
    SendMessage(hwnd, EM_SETLIMITTEXT, static_cast<WPARAM>(params->nTextLimitCap), 0);
    record->m_nTextLimit = static_cast<int>(SendMessage(hwnd, EM_GETLIMITTEXT, 0, 0));
  }
  // Seven eighths of the limit, at most 26250: a limit of 8000 gives 7000, and a trim then keeps
  // 3500.
  record->m_nTrimThreshold = std::min(record->m_nTextLimit - record->m_nTextLimit / 8, kMaxTrimThreshold);
  record->m_nCharCount = 0;
  SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(TerminalFont()), FALSE);
  record->m_pfnEditProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_WNDPROC));
  // The window owns the record from here on; until now a failed creation would have freed it. It
  // must be stored before KeyTrap is installed, since KeyTrap answers 0 to everything while it
  // finds no record.
  SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record.release()));
  SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KeyTrap));
  return hwnd;
}

HWND CreateEditControl(PORTALK_EDIT_CREATION_PARAMETERS* params) { return CPortalkEdit::CreateEditControl(params); }

void CPortalkEdit::SelectBetween(HWND hwnd, POINT point) {
  const auto charAt = [&](POINT p) {
    return static_cast<int>(LOWORD(Original(*this, hwnd, EM_CHARFROMPOS, 0,
                                            MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)))));
  };
  const int from = charAt(m_anchor), to = charAt(point);
  // Dragging backwards gives a start after the end, so the two are put in order: anchor 40 and
  // point 12 select 12 to 40.
  Original(*this, hwnd, EM_SETSEL, static_cast<WPARAM>(std::min(from, to)), std::max(from, to));
}

// Takes the end of the selection as the text length, which holds only while the caret is at the
// end; ShowReceivedChar sees to that before trimming. The count is corrected whatever the result.
int ValidateCharsPresent(HWND hwnd, CPortalkEdit& record) {
  DWORD start = 0, caret = 0;
  Original(record, hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&caret));
  record.m_nCharCount = static_cast<int>(caret);
  return record.m_nCharCount > record.m_nTrimThreshold ? 1 : 0;
}

LRESULT KeyTrap(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CPortalkEdit* record = RecordOf(hwnd);
  if (record == nullptr) return 0;
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Posted rather than sent, so the owner handles it after the focus change and not inside it.
      if (record->m_hwndOwner != nullptr)
        PostMessage(record->m_hwndOwner, WM_PORTALK_EDIT_FOCUS, message == WM_SETFOCUS ? 1 : 0, record->m_nIdentifier);
      break;
    case WM_NCDESTROY:
      // Cleared before the delete so that a later message finds null instead of a freed record.
      SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
      delete record;
      return 0;
    // The user and other code cannot edit the text by these messages; trimming and the clear
    // message below reach the original procedure directly.
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_REPLACESEL:
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
      if (record->m_bMouseSelection) return OnMouse(*record, hwnd, message, lParam);
      // Here the edit handles the mouse itself and a click may have moved the caret, so the next
      // received character first returns it to the end.
      if (message == WM_LBUTTONUP) record->m_bCaretMoved = 1;
      break;
    case EM_SETSEL:
      record->m_bCaretMoved = 1;
      break;
    case WM_CHAR:
      if (record->m_pController != nullptr)
        SendMessage(record->m_pController->GetSafeHwnd(), WM_PORTALK_EDIT_TYPED_CHAR, wParam, record->m_nIdentifier);
      // Without local echo a typed character appears only if it comes back as
      // WM_PORTALK_EDIT_SHOW_CHAR.
      if (!record->m_bLocalEcho) return 0;
      ++record->m_nCharCount;
      break;
    case WM_PORTALK_EDIT_SHOW_CHAR:
      return ShowReceivedChar(*record, hwnd, static_cast<char>(wParam));
    case WM_PORTALK_EDIT_CLEAR:
      // Removes only the current selection, so emptying the window takes a select-all first. The
      // count stays as it was until ValidateCharsPresent corrects it.
      return Original(*record, hwnd, WM_CLEAR, 0, 0);
    case WM_PORTALK_EDIT_SELECT_ALL:
      if (!record->m_bSelectAllMessage) break;
      record->m_bCaretMoved = 1;
      return Original(*record, hwnd, EM_SETSEL, 0, record->m_nTextLimit);
    default:
      break;
  }
  return Original(*record, hwnd, message, wParam, lParam);
}

}  // namespace TWTerminal
