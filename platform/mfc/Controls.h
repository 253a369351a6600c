/*
 * Turns method calls on controls into window messages: a wrapper packs its arguments into wParam
 * and lParam, sends them through the inherited SendMessage and casts the reply back to the type
 * the caller expects. The control classes declare no data members of their own, so what a getter
 * returns is whatever the control's window answers at that moment. A window therefore has to
 * exist, normally through the class's Create, before the other methods mean anything. Where a
 * message carries two values in one lParam, each gets 16 bits, and several classes offer a second
 * method or overload for wider values. CImageList stands apart: it is no window, keeps a handle
 * itself, and supplies the images that tree items refer to by index.
 */
#pragma once
// The control classes. Each is a thin CWnd over its control's messages
// (platform/mfc/ControlProcs.cpp keeps the state), so they behave the same
// whether a program calls them, sends the messages, or a test drives them.
#include "platform/mfc/Wnd.h"

class CStatic : public CWnd {
 public:
  // The id defaults to 0xFFFF because labels are seldom looked up or notified on, so several can
  // share it. Pass a distinct id when the program must find this control among its siblings later.
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF) {
    // The CWnd:: qualifier is needed: this class's own Create hides the base one, so an
    // unqualified call with the window class name as first argument would not compile. The other
    // Create methods here follow the same pattern.
    return CWnd::Create(WC_STATIC, text, style, rect, parent, id);
  }
  // Icons use their own message with the handle in wParam, while SetBitmap sends the general image
  // message with a type in wParam and the handle in lParam. Both return the handle the control
  // held before, so a caller that created that image can destroy it after the swap.
  HICON SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon))); }
  HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
  HBITMAP SetBitmap(HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, 0, reinterpret_cast<LPARAM>(bitmap)));
  }
  // Sends no explicit image type and so relies on wParam being 0, the bitmap type that SetBitmap
  // passes.
  HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE)); }
};

class CButton : public CWnd {
 public:
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_BUTTON, text, style, rect, parent, id);
  }
  int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
  // By the button convention 0 is clear, 1 is checked and 2 is the indeterminate state of a
  // three-state box. This sets the mark directly; it is not a simulated click.
  void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
  UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
  // Changes the pushed look, which is separate from the check mark that SetCheck controls.
  void SetState(BOOL pushed) { SendMessage(BM_SETSTATE, pushed); }
  // The low 16 bits of a window style belong to the control class and the high 16 to windows in
  // general, so the mask keeps just the button part. A style of 0x50000003, a visible child with
  // button type 3, gives 3.
  UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
  void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
  // The 1 in wParam marks the handle as an icon; SetBitmap sends 0 for a bitmap. GetIcon must ask
  // with the same 1, or it would be asking for the other kind of image.
  HICON SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, 1, reinterpret_cast<LPARAM>(icon))); }
  HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, 1)); }
  HBITMAP SetBitmap(HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, 0, reinterpret_cast<LPARAM>(bitmap)));
  }
};

class CEdit : public CWnd {
 public:
  // Takes no text, unlike the static and button versions: nullptr is passed on, and the contents
  // are set afterwards.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_EDIT, nullptr, style, rect, parent, id);
  }
  void SetLimitText(UINT max) { SendMessage(EM_LIMITTEXT, max); }
  // The default of 0 does not mean that no typing is allowed: by the edit control's convention it
  // asks for the control's own maximum. The limit concerns what the user enters, so text already
  // present is not shortened.
  void LimitText(int max = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(max)); }
  UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
  // Positions are character indexes and end is exclusive. By the edit control's convention
  // SetSel(0, -1) selects everything, and a start of -1 drops the selection. noScroll has no
  // effect here; the message is the same for TRUE and FALSE.
  void SetSel(int start, int end, BOOL noScroll = FALSE) {
    (void)noScroll;
    SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
  }
  // Takes start from the low word and end from the high word, so 0x00050002 selects from 2 to 5.
  // The words are unsigned: 0xFFFF arrives as 65535, not as the special -1. The argument's type
  // picks the overload: with a plain int first, SetSel(x, TRUE) resolves to the start and end
  // version and treats TRUE as the end position.
  void SetSel(DWORD selection, BOOL noScroll = FALSE) { SetSel(LOWORD(selection), HIWORD(selection), noScroll); }
  void GetSel(int& start, int& end) const {
    // The message writes through two DWORD pointers, so locals of that exact type receive the
    // values before conversion to int. Starting at 0 gives the caller defined results even if
    // nothing is written.
    DWORD a = 0, b = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    start = static_cast<int>(a);
    end = static_cast<int>(b);
  }
  // Packs start into the low word and end into the high word, the layout that SetSel(DWORD)
  // unpacks, so a selection can be saved and restored. Positions above 65535 do not fit; use the
  // two-reference version for long text.
  DWORD GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
  // With nothing selected the text goes in at the caret, so SetSel to the end followed by
  // ReplaceSel appends without resending the whole contents. canUndo decides whether the user can
  // undo the change.
  void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE) { SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text)); }
  BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
  void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
  BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
  int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
  // Gives the index of a line's first character; -1 stands for the line with the caret. It is also
  // the bridge from line numbers to LineLength, which does not accept them.
  int LineIndex(int line = -1) const { return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(line))); }
  int LineLength(int charIndex = -1) const {
    return static_cast<int>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(charIndex)));
  }
  int LineFromChar(int charIndex = -1) const {
    return static_cast<int>(SendMessage(EM_LINEFROMCHAR, static_cast<WPARAM>(charIndex)));
  }
  // The capacity travels inside the buffer: its first WORD is overwritten with max before sending,
  // because the message has no other slot for it. The buffer must therefore hold at least one WORD
  // even for an empty line, and max must fit in 16 bits. Take the length from the return value,
  // since the message does not promise a terminating null.
  int GetLine(int line, LPTSTR buffer, int max) const {
    *reinterpret_cast<WORD*>(buffer) = static_cast<WORD>(max);
    return static_cast<int>(SendMessage(EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer)));
  }
  int CharFromPos(CPoint point) const { return static_cast<int>(SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)))); }
  BOOL CanUndo() const { return static_cast<BOOL>(SendMessage(EM_CANUNDO)); }
  BOOL Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
  void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
  void Clear() { SendMessage(WM_CLEAR); }
  void Cut() { SendMessage(WM_CUT); }
  void Copy() { SendMessage(WM_COPY); }
  void Paste() { SendMessage(WM_PASTE); }
};

class CListBox : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_LISTBOX, nullptr, style, rect, parent, id);
  }
  // Returns the index where the item landed, which in a sorted list need not be the last one. Use
  // that index for a following SetItemData instead of GetCount() - 1.
  int AddString(LPCTSTR text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
  // Puts the item exactly at index, even in a sorted list; -1 appends it.
  int InsertString(int index, LPCTSTR text) {
    return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
  }
  // Later items move down by one, so when several are removed, go from the highest index to the
  // lowest. Deleting 2 and then 5 would remove the item that used to be number 6.
  int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
  // An index of -1 clears the selection. The reply to that is also -1, so it does not signal a
  // failure in this case.
  int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
  // No buffer size is sent, so the caller must provide GetTextLen(index) + 1 characters.
  int GetText(int index, LPTSTR buffer) const {
    return static_cast<int>(SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
  }
  // Asks for the length first and sizes the string to match, so callers need no buffer of their
  // own. A bad index gives a negative length and leaves text empty, without sending the second
  // message.
  void GetText(int index, CString& text) const {
    const int n = GetTextLen(index);
    if (n < 0) {
      text.Empty();
      return;
    }
    // The extra character is room for the terminating null: for "abc" n is 3 and the buffer has 4.
    // ReleaseBuffer then finds the null and sets the length back to 3; without it the string would
    // keep a length of 4.
    GetText(index, text.GetBufferSetLength(n + 1));
    text.ReleaseBuffer();
  }
  int GetTextLen(int index) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index))); }
  // Tab stops in dialog units (LBS_USETABSTOPS): none gives every 32 units.
  BOOL SetTabStops(int count, const int* stops) {
    return static_cast<BOOL>(SendMessage(LB_SETTABSTOPS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(stops)));
  }
  // A count of 0 with no array selects the default spacing.
  BOOL SetTabStops() { return SetTabStops(0, nullptr); }
  int SetItemData(int index, DWORD_PTR data) {
    return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
  }
  // The error reply is -1, which looks the same as a stored value of -1. Check the index
  // beforehand if that value can occur.
  DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index))); }
  // Stores the bare pointer value. Nothing in this class frees what it points to, so the owner has
  // to release it before DeleteString or ResetContent drops the item, while GetItemDataPtr can
  // still return it.
  int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
  void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
  // Matches by prefix, starting with the item after start and wrapping round to the top; -1
  // searches from the first item. FindStringExact takes the same start but wants the whole text to
  // match.
  int FindString(int start, LPCTSTR text) const {
    return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  int FindStringExact(int start, LPCTSTR text) const {
    return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  int SelectString(int start, LPCTSTR text) {
    return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  int GetSel(int index) const { return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(index))); }
  // For multiple-selection lists, where SetCurSel does not apply. The argument order is unusual:
  // the flag goes in wParam and the index in lParam. An index of -1 addresses the whole list.
  int SetSel(int index, BOOL select = TRUE) { return static_cast<int>(SendMessage(LB_SETSEL, select, index)); }
  int GetSelCount() const { return static_cast<int>(SendMessage(LB_GETSELCOUNT)); }
  // items must have room for max ints; GetSelCount tells how many are needed. The return value is
  // the number filled in.
  int GetSelItems(int max, int* items) const {
    return static_cast<int>(SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(items)));
  }
  // Both ends of the range share one lParam, so indexes above 65535 do not fit. The range includes
  // last.
  int SelItemRange(BOOL select, int first, int last) {
    return static_cast<int>(SendMessage(LB_SELITEMRANGE, select, MAKELPARAM(static_cast<WORD>(first), static_cast<WORD>(last))));
  }
  int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
  int SetTopIndex(int index) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
  int GetCaretIndex() const { return static_cast<int>(SendMessage(LB_GETCARETINDEX)); }
  int SetCaretIndex(int index, BOOL scroll = TRUE) {
    return static_cast<int>(SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(index), scroll));
  }
};

class CComboBox : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_COMBOBOX, nullptr, style, rect, parent, id);
  }
  int AddString(LPCTSTR text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
  int InsertString(int index, LPCTSTR text) {
    return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
  }
  int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
  int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
  // Like the list box version it passes no buffer size, so the caller needs GetLBTextLen(index) +
  // 1 characters.
  int GetLBText(int index, LPTSTR buffer) const {
    return static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
  }
  void GetLBText(int index, CString& text) const {
    const int n = GetLBTextLen(index);
    if (n < 0) {
      text.Empty();
      return;
    }
    // One extra character is reserved for the terminating null, and ReleaseBuffer then trims the
    // string to the text really written.
    GetLBText(index, text.GetBufferSetLength(n + 1));
    text.ReleaseBuffer();
  }
  int GetLBTextLen(int index) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index))); }
  int SetItemData(int index, DWORD_PTR data) {
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
  }
  DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index))); }
  // The combo box keeps just the pointer value; its owner must free the object before the item is
  // deleted or the list is reset.
  int SetItemDataPtr(int index, void* data) { return SetItemData(index, reinterpret_cast<DWORD_PTR>(data)); }
  void* GetItemDataPtr(int index) const { return reinterpret_cast<void*>(GetItemData(index)); }
  int FindString(int start, LPCTSTR text) const {
    return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  int FindStringExact(int start, LPCTSTR text) const {
    return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  int SelectString(int start, LPCTSTR text) {
    return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
  }
  BOOL LimitText(int max) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(max))); }
  void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
  BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
  // Start and end are packed as 16-bit words, start in the low one. SetEditSel(0, -1) sends
  // 0xFFFF0000, which by the combo box convention selects the whole edit text. GetEditSel returns
  // the same layout.
  BOOL SetEditSel(int start, int end) {
    return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end))));
  }
  DWORD GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
  int GetTopIndex() const { return static_cast<int>(SendMessage(CB_GETTOPINDEX)); }
  int SetTopIndex(int index) { return static_cast<int>(SendMessage(CB_SETTOPINDEX, static_cast<WPARAM>(index))); }
  // By the combo box convention an index of -1 means the selection field rather than a list item,
  // so the closed part and the list rows can have different heights.
  int SetItemHeight(int index, UINT height) {
    return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), height));
  }
  int GetItemHeight(int index) const { return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
  int SetDroppedWidth(UINT width) { return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, width)); }
  int GetDroppedWidth() const { return static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH)); }
  // The rectangle is that of the list in its dropped state, in screen coordinates; convert it
  // before comparing it with client coordinates.
  void GetDroppedControlRect(LPRECT rect) const { SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect)); }
};

class CScrollBar : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_SCROLLBAR, nullptr, style, rect, parent, id);
  }
  // redraw is accepted but not forwarded, so FALSE does not hold back painting. The scroll
  // messages are given by number, 0x00E0 to 0x00E3, and the receiving window procedure must use
  // the same values.
  int SetScrollPos(int pos, BOOL redraw = TRUE) { (void)redraw; return static_cast<int>(SendMessage(0x00E0, static_cast<WPARAM>(pos))); }
  int GetScrollPos() const { return static_cast<int>(SendMessage(0x00E1)); }
  void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE) {
    (void)redraw;
    SendMessage(0x00E2, static_cast<WPARAM>(minPos), maxPos);
  }
  // Both pointers are sent as they are, with no null check here; pass two valid ints.
  void GetScrollRange(int* minPos, int* maxPos) const {
    SendMessage(0x00E3, reinterpret_cast<WPARAM>(minPos), reinterpret_cast<LPARAM>(maxPos));
  }
};

class CProgressCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(PROGRESS_CLASS, nullptr, style, rect, parent, id);
  }
  // The low limit goes in the low word, the reverse of the spin button's order: SetRange(0, 100)
  // sends 0x00640000. The WORD casts stop a negative low from spreading sign bits into the high
  // word. Limits beyond a short need SetRange32.
  void SetRange(short low, short high) {
    SendMessage(PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(low), static_cast<WORD>(high)));
  }
  void SetRange32(int low, int high) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(low), high); }
  void GetRange(int& low, int& high) const {
    // Zeroed first so that the caller gets 0 and 0, not leftover stack contents, if the structure
    // is not filled in.
    PBRANGE r{};
    SendMessage(PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&r));
    low = r.iLow;
    high = r.iHigh;
  }
  int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
  int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
  // Moves by an explicit delta, while StepIt moves by the amount last given to SetStep.
  int OffsetPos(int delta) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta))); }
  int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step))); }
  int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};

class CSpinButtonCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(UPDOWN_CLASS, nullptr, style, rect, parent, id);
  }
  // The spin button message wants the upper limit in the low word and the lower one in the high
  // word, so the arguments are swapped on purpose. SetRange(-5, 10) sends 0xFFFB000A; without the
  // swap the limits would trade places and the arrows would count the other way.
  void SetRange(short lower, short upper) {
    SendMessage(UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(upper), static_cast<WORD>(lower)));
  }
  void SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
  // Returns the packed form with upper in the low word and lower in the high word. The overload
  // with references goes through the 32-bit message and needs no unpacking.
  DWORD GetRange() const { return static_cast<DWORD>(SendMessage(UDM_GETRANGE)); }
  void GetRange(int& lower, int& upper) const { GetRange32(lower, upper); }
  void GetRange32(int& lower, int& upper) const {
    SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
  }
  // Carries the position in 16 bits, with the high word 0. For positions outside the range of a
  // short use SetPos32 and GetPos32, whose optional flag reports a failed read separately from the
  // value.
  int SetPos(int pos) { return static_cast<int>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(pos), 0))); }
  int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }
  int SetPos32(int pos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, pos)); }
  int GetPos32(BOOL* error = nullptr) const { return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error))); }
  // A null buddy is turned into a null window handle, which detaches the current one. The reply is
  // the previous buddy's handle, wrapped as a CWnd.
  CWnd* SetBuddy(CWnd* buddy) {
    return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr))));
  }
  CWnd* GetBuddy() const { return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
  int SetBase(int base) { return static_cast<int>(SendMessage(UDM_SETBASE, static_cast<WPARAM>(base))); }
  UINT GetBase() const { return static_cast<UINT>(SendMessage(UDM_GETBASE)); }
};

class CTabCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_TABCONTROL, nullptr, style, rect, parent, id);
  }
  LONG InsertItem(int index, TCITEM* item) {
    return static_cast<LONG>(SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
  }
  LONG InsertItem(int index, LPCTSTR text) {
    // The mask limits what the control reads to the text; image -1 means no image. The const_cast
    // is there because the same structure also serves for reading, where its text field is an
    // output buffer.
    TCITEM item{TCIF_TEXT, 0, 0, const_cast<LPSTR>(text), 0, -1, 0};
    return InsertItem(index, &item);
  }
  // mask decides which of the remaining arguments count: an image or param passed without its flag
  // in mask is not taken over.
  LONG InsertItem(UINT mask, int index, LPCTSTR text, int image, LPARAM param) {
    TCITEM item{mask, 0, 0, const_cast<LPSTR>(text), 0, image, param};
    return InsertItem(index, &item);
  }
  BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(index))); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
  int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
  // The caller fills in mask before the call to say which fields are wanted. To read text it must
  // also supply a buffer and its size in the structure.
  BOOL GetItem(int index, TCITEM* item) const {
    return static_cast<BOOL>(SendMessage(TCM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
  }
  BOOL SetItem(int index, TCITEM* item) {
    return static_cast<BOOL>(SendMessage(TCM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
  }
  int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
  int SetCurSel(int index) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index))); }
  int GetCurFocus() const { return static_cast<int>(SendMessage(TCM_GETCURFOCUS)); }
  void SetCurFocus(int index) { SendMessage(TCM_SETCURFOCUS, static_cast<WPARAM>(index)); }
  BOOL GetItemRect(int index, LPRECT rect) const {
    return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
  }
  // Converts rect in place. TRUE goes from the display area to the window size that would surround
  // it; FALSE goes from the window rectangle to the area left for page contents.
  void AdjustRect(BOOL larger, LPRECT rect) { SendMessage(TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(rect)); }
  // Width and height travel as 16-bit words both ways, and the reply is the previous size, so it
  // can be kept and restored later.
  CSize SetItemSize(CSize size) {
    const DWORD r = static_cast<DWORD>(SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy))));
    return CSize(LOWORD(r), HIWORD(r));
  }
};

class CTreeCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_TREEVIEW, nullptr, style, rect, parent, id);
  }
  HTREEITEM InsertItem(TVINSERTSTRUCT* insert) {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(insert)));
  }
  HTREEITEM InsertItem(UINT mask, LPCTSTR text, int image, int selectedImage, UINT state, UINT stateMask, LPARAM param,
                       HTREEITEM parent, HTREEITEM after) {
    // The item handle starts as nullptr because the control assigns it and returns it from the
    // message. parent and after sit outside the item part and give its place in the tree.
    TVINSERTSTRUCT insert{parent, after, TVITEM{mask, nullptr, state, stateMask, const_cast<LPSTR>(text), 0, image, selectedImage, 0, param}};
    return InsertItem(&insert);
  }
  HTREEITEM InsertItem(LPCTSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST) {
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
  }
  // Two literal zeros after the text select this version, since ints match better than null
  // handles: InsertItem("a", 0, 0) gives image 0 under the root, not a null parent and null
  // predecessor.
  HTREEITEM InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST) {
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent, after);
  }
  BOOL DeleteItem(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item))); }
  BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
  BOOL Expand(HTREEITEM item, UINT code) {
    return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)));
  }
  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
  }
  HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
  HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
  // Root, selection and first visible item are properties of the tree rather than relations
  // between items, so nullptr is passed as the starting item.
  HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
  HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
  HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
  HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
  HTREEITEM GetPrevVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUSVISIBLE); }
  BOOL Select(HTREEITEM item, UINT code) { return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, code, reinterpret_cast<LPARAM>(item))); }
  BOOL SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
  BOOL GetItem(TVITEM* item) const { return static_cast<BOOL>(SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(item))); }
  BOOL SetItem(TVITEM* item) { return static_cast<BOOL>(SendMessage(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(item))); }
  CString GetItemText(HTREEITEM item) const {
    // Because the buffer is zeroed, a failed lookup yields an empty string. Its size includes the
    // terminating null, so at most 1023 characters can be returned.
    char buffer[1024] = {};
    TVITEM tv{TVIF_TEXT | TVIF_HANDLE, item, 0, 0, buffer, static_cast<int>(sizeof buffer), 0, 0, 0, 0};
    GetItem(&tv);
    return CString(buffer);
  }
  BOOL SetItemText(HTREEITEM item, LPCTSTR text) {
    TVITEM tv{TVIF_TEXT | TVIF_HANDLE, item, 0, 0, const_cast<LPSTR>(text), 0, 0, 0, 0, 0};
    return SetItem(&tv);
  }
  DWORD_PTR GetItemData(HTREEITEM item) const {
    // lParam starts at 0, so a lookup that writes nothing returns 0, the same as an item whose
    // data was never set.
    TVITEM tv{TVIF_PARAM | TVIF_HANDLE, item, 0, 0, nullptr, 0, 0, 0, 0, 0};
    GetItem(&tv);
    return static_cast<DWORD_PTR>(tv.lParam);
  }
  BOOL SetItemData(HTREEITEM item, DWORD_PTR data) {
    TVITEM tv{TVIF_PARAM | TVIF_HANDLE, item, 0, 0, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(data)};
    return SetItem(&tv);
  }
  UINT GetItemState(HTREEITEM item, UINT mask) const {
    return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
  }
  BOOL SetItemState(HTREEITEM item, UINT state, UINT mask) {
    // mask names the bits that may change and state gives their new values. Bits outside mask keep
    // their setting, so one flag can be changed without reading the others first.
    TVITEM tv{TVIF_STATE | TVIF_HANDLE, item, state, mask, nullptr, 0, 0, 0, 0, 0};
    return SetItem(&tv);
  }
  BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
    TVITEM tv{TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE, item, 0, 0, nullptr, 0, 0, 0, 0, 0};
    // The result is kept until both outputs are copied. They are assigned even on failure, so
    // check the return value before using the indexes.
    const BOOL ok = GetItem(&tv);
    image = tv.iImage;
    selectedImage = tv.iSelectedImage;
    return ok;
  }
  BOOL SetItemImage(HTREEITEM item, int image, int selectedImage) {
    TVITEM tv{TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE, item, 0, 0, nullptr, 0, image, selectedImage, 0, 0};
    return SetItem(&tv);
  }
  // Looks for a real first child instead of the item's child-count field, so an item that merely
  // shows an expand button before being filled reports FALSE.
  BOOL ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }
  UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
  HIMAGELIST SetImageList(HIMAGELIST images, int kind) {
    return reinterpret_cast<HIMAGELIST>(SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(images)));
  }
  HIMAGELIST GetImageList(int kind) const {
    return reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(kind)));
  }
  BOOL EnsureVisible(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item))); }
  BOOL SortChildren(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(item))); }
  // Check boxes are the state images 1 (clear) and 2 (checked).
  BOOL GetCheck(HTREEITEM item) const { return (GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) == 2; }
  BOOL SetCheck(HTREEITEM item, BOOL check = TRUE) {
    // The mask confines the change to the state image bits, so selection and expansion survive.
    // Checked writes 0x2000 and clear writes 0x1000.
    return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), TVIS_STATEIMAGEMASK);
  }
  // The item handle is passed in the first bytes of rect, which the control reads before writing
  // the result over it. rect must therefore be writable and must not be null, and its earlier
  // contents are lost. On FALSE do not use it, as it may still hold handle bits.
  BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
    *reinterpret_cast<HTREEITEM*>(rect) = item;
    return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(rect)));
  }
};

class CStatusBarCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(STATUSCLASSNAME, nullptr, style, rect, parent, id);
  }
  // Entries are right edges in client coordinates, not widths, so panes 100 and 50 wide are given
  // as 100 and 150. An edge of -1 extends the pane to the end of the bar.
  BOOL SetParts(int count, int* rightEdges) {
    return static_cast<BOOL>(SendMessage(SB_SETPARTS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rightEdges)));
  }
  int GetParts(int count, int* rightEdges) const {
    return static_cast<int>(SendMessage(SB_GETPARTS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rightEdges)));
  }
  // Pane and drawing type share wParam: the pane fills the low byte and the type the bits above
  // it. Pane 2 with type 0x0200 sends 0x0202, so a pane number must stay below 256.
  BOOL SetText(LPCTSTR text, int pane, int type) {
    return static_cast<BOOL>(SendMessage(SB_SETTEXT, static_cast<WPARAM>(pane | type), reinterpret_cast<LPARAM>(text)));
  }
  CString GetText(int pane, int* type = nullptr) const {
    // The reply holds the text length in the low word and the drawing type in the high word:
    // 0x02000005 means 5 characters of type 0x0200. The buffer below is then sized to 6, leaving
    // room for the null.
    const DWORD info = static_cast<DWORD>(SendMessage(SB_GETTEXTLENGTH, static_cast<WPARAM>(pane)));
    CString text;
    SendMessage(SB_GETTEXT, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(text.GetBufferSetLength(LOWORD(info) + 1)));
    text.ReleaseBuffer();
    if (type) *type = HIWORD(info);
    return text;
  }
  int GetTextLength(int pane, int* type = nullptr) const {
    const DWORD info = static_cast<DWORD>(SendMessage(SB_GETTEXTLENGTH, static_cast<WPARAM>(pane)));
    if (type) *type = HIWORD(info);
    return LOWORD(info);
  }
  void SetSimple(BOOL simple = TRUE) { SendMessage(SB_SIMPLE, simple); }
  BOOL IsSimple() const { return static_cast<BOOL>(SendMessage(SB_ISSIMPLE)); }
  BOOL GetRect(int pane, LPRECT rect) const {
    return static_cast<BOOL>(SendMessage(SB_GETRECT, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(rect)));
  }
  void SetTipText(int pane, LPCTSTR tip) { SendMessage(SB_SETTIPTEXT, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(tip)); }
};

class CToolBarCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(TOOLBARCLASSNAME, nullptr, style, rect, parent, id);
  }
  // Tells the control which TBBUTTON layout the caller was compiled with, so send it before
  // AddButtons or InsertButton.
  void SetButtonStructSize(int size) { SendMessage(TB_BUTTONSTRUCTSIZE, static_cast<WPARAM>(size)); }
  BOOL AddButtons(int count, LPTBBUTTON buttons) {
    return static_cast<BOOL>(SendMessage(TB_ADDBUTTONS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(buttons)));
  }
  BOOL InsertButton(int index, LPTBBUTTON button) {
    return static_cast<BOOL>(SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(button)));
  }
  BOOL DeleteButton(int index) { return static_cast<BOOL>(SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(index))); }
  int GetButtonCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
  BOOL GetButton(int index, LPTBBUTTON button) const {
    return static_cast<BOOL>(SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(button)));
  }
  // Links the two ways of naming a button: InsertButton, DeleteButton and GetButton take
  // positions, while EnableButton, CheckButton and their relatives take command ids. To delete by
  // command, pass this result on after checking for -1, the reply for an unknown id.
  int CommandToIndex(UINT id) const { return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, id)); }
  BOOL EnableButton(int id, BOOL enable = TRUE) {
    // The flag is reduced to 1 or 0 before it is packed into 16 bits. A BOOL may hold some other
    // nonzero value, and one such as 0x10000 would otherwise lose its set bit and read as FALSE.
    return static_cast<BOOL>(SendMessage(TB_ENABLEBUTTON, static_cast<WPARAM>(id), MAKELPARAM(enable ? 1 : 0, 0)));
  }
  BOOL CheckButton(int id, BOOL check = TRUE) {
    return static_cast<BOOL>(SendMessage(TB_CHECKBUTTON, static_cast<WPARAM>(id), MAKELPARAM(check ? 1 : 0, 0)));
  }
  BOOL PressButton(int id, BOOL press = TRUE) {
    return static_cast<BOOL>(SendMessage(TB_PRESSBUTTON, static_cast<WPARAM>(id), MAKELPARAM(press ? 1 : 0, 0)));
  }
  BOOL HideButton(int id, BOOL hide = TRUE) {
    return static_cast<BOOL>(SendMessage(TB_HIDEBUTTON, static_cast<WPARAM>(id), MAKELPARAM(hide ? 1 : 0, 0)));
  }
  BOOL Indeterminate(int id, BOOL on = TRUE) {
    return static_cast<BOOL>(SendMessage(TB_INDETERMINATE, static_cast<WPARAM>(id), MAKELPARAM(on ? 1 : 0, 0)));
  }
  // Comparing with TRUE, instead of casting, turns the -1 reply for an unknown id into FALSE. The
  // other Is queries below do the same.
  BOOL IsButtonEnabled(int id) const { return SendMessage(TB_ISBUTTONENABLED, static_cast<WPARAM>(id)) == TRUE; }
  BOOL IsButtonChecked(int id) const { return SendMessage(TB_ISBUTTONCHECKED, static_cast<WPARAM>(id)) == TRUE; }
  BOOL IsButtonPressed(int id) const { return SendMessage(TB_ISBUTTONPRESSED, static_cast<WPARAM>(id)) == TRUE; }
  BOOL IsButtonHidden(int id) const { return SendMessage(TB_ISBUTTONHIDDEN, static_cast<WPARAM>(id)) == TRUE; }
  // Replaces the button's whole state, so a flag left out is cleared. To change one flag, combine
  // it with GetState or use the specific method such as EnableButton.
  BOOL SetState(int id, UINT state) {
    return static_cast<BOOL>(SendMessage(TB_SETSTATE, static_cast<WPARAM>(id), MAKELPARAM(static_cast<WORD>(state), 0)));
  }
  int GetState(int id) const { return static_cast<int>(SendMessage(TB_GETSTATE, static_cast<WPARAM>(id))); }
  // The text is a run of null-terminated strings closed by an extra null, so a single literal
  // needs an explicit "\0" at its end. The return value is the index of the first new string.
  int AddStrings(LPCTSTR strings) { return static_cast<int>(SendMessage(TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strings))); }
  int AddBitmap(int count, UINT id) { return static_cast<int>(SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(count), id)); }
  void AutoSize() { SendMessage(TB_AUTOSIZE); }
  BOOL SetButtonSize(CSize size) {
    return static_cast<BOOL>(SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy))));
  }
  BOOL SetBitmapSize(CSize size) {
    return static_cast<BOOL>(SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy))));
  }
  CWnd* GetToolTips() const { return FromHandle(reinterpret_cast<HWND>(SendMessage(TB_GETTOOLTIPS))); }
  void SetToolTips(CWnd* tips) { SendMessage(TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(tips ? tips->m_hWnd : nullptr)); }
  // Sets the complete extended style, not an addition to it. To add a flag, combine it with
  // GetExtendedStyle first.
  DWORD SetExtendedStyle(DWORD style) { return static_cast<DWORD>(SendMessage(TB_SETEXTENDEDSTYLE, 0, style)); }
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(TB_GETEXTENDEDSTYLE)); }
};

class CIPAddressCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(WC_IPADDRESS, nullptr, style, rect, parent, id);
  }
  void SetAddress(DWORD address) { SendMessage(IPM_SETADDRESS, 0, static_cast<LPARAM>(address)); }
  // The first field becomes the highest byte: 1, 2, 3, 4 are sent as 0x01020304. The DWORD version
  // expects this same order.
  void SetAddress(BYTE a, BYTE b, BYTE c, BYTE d) { SendMessage(IPM_SETADDRESS, 0, MAKEIPADDRESS(a, b, c, d)); }
  int GetAddress(DWORD& address) const { return static_cast<int>(SendMessage(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address))); }
  int GetAddress(BYTE& a, BYTE& b, BYTE& c, BYTE& d) const {
    DWORD address = 0;
    // The count of filled-in fields is kept because a blank field reads as 0 in the address. A
    // result below 4 tells an incomplete entry from zeros that were typed.
    const int n = GetAddress(address);
    a = FIRST_IPADDRESS(address);
    b = SECOND_IPADDRESS(address);
    c = THIRD_IPADDRESS(address);
    d = FOURTH_IPADDRESS(address);
    return n;
  }
  void ClearAddress() { SendMessage(IPM_CLEARADDRESS); }
  BOOL IsBlank() const { return static_cast<BOOL>(SendMessage(IPM_ISBLANK)); }
  // Fields are numbered from 0 to 3. The lower limit goes in the low byte and the upper in the
  // high byte, so 1 to 254 is sent as 0xFE01.
  void SetFieldRange(int field, BYTE low, BYTE high) {
    SendMessage(IPM_SETRANGE, static_cast<WPARAM>(field), MAKEWORD(low, high));
  }
  void SetFieldFocus(WORD field) { SendMessage(IPM_SETFOCUS, field); }
};

// Image lists count their images (trees and tool bars refer to them by index).
class CImageList : public CObject {
 public:
  ~CImageList() override;
  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  BOOL DeleteImageList();
  int Add(HICON icon);
  int Add(HBITMAP bitmap, COLORREF mask);
  // Passing nullptr as the second argument selects this overload, since nullptr does not convert
  // to a COLORREF.
  int Add(HBITMAP bitmap, HBITMAP mask);
  int GetImageCount() const;
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  // Lets the object be passed directly where a handle is expected, as in CTreeCtrl::SetImageList.
  // The handle is lent, not given up: m_hImageList stays set.
  operator HIMAGELIST() const { return m_hImageList; }  // NOLINT
  // Null until a list is created, and public, so code that changes it directly bypasses Create and
  // DeleteImageList.
  HIMAGELIST m_hImageList = nullptr;
};
// Works on a bare handle, so code that has one from CTreeCtrl::GetImageList can count images
// without a CImageList object.
int ImageListCount(HIMAGELIST images);

// A single bit meant to be combined with one depth below: ILC_COLOR32 | ILC_MASK is 0x0021.
inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR = 0x0000;
// From here on each value equals its bits per pixel, so 0x0018 is 24. They are alternatives, not
// independent flags: 24 contains the bits of both 16 and 8, so compare the whole depth instead of
// testing one bit.
inline constexpr UINT ILC_COLOR4 = 0x0004;
inline constexpr UINT ILC_COLOR8 = 0x0008;
inline constexpr UINT ILC_COLOR16 = 0x0010;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;
