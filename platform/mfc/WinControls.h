/*
 * Supplies the vocabulary that windows, controls and their owners use to talk to one another:
 * class names to create a control by, style bits to shape it, messages to command it and
 * notification codes it sends back. A class name or atom picks the control, and its low style bits
 * and its WM_USER messages mean something only together with that class. Answers travel upward in
 * two forms, as small WORD codes or as UINT codes in an NMHDR that begins a larger struct. Nothing
 * here holds state, so the values and struct layouts are the whole contract between sender and
 * receiver.
 */
#pragma once
// The standard and common controls: class names, styles, messages and
// notifications, with their Windows numbers.
#include "platform/mfc/WinDef.h"

// Class names.
inline constexpr const char* WC_BUTTON = "Button";
// These are pointers to narrow text, so a class is recognised by comparing characters. Two equal
// names from different places need not have the same address.
inline constexpr const char* WC_EDIT = "Edit";
inline constexpr const char* WC_STATIC = "Static";
inline constexpr const char* WC_LISTBOX = "ListBox";
inline constexpr const char* WC_COMBOBOX = "ComboBox";
inline constexpr const char* WC_SCROLLBAR = "ScrollBar";
inline constexpr const char* WC_TREEVIEW = "SysTreeView32";
inline constexpr const char* WC_TABCONTROL = "SysTabControl32";
inline constexpr const char* WC_IPADDRESS = "SysIPAddress32";
inline constexpr const char* PROGRESS_CLASS = "msctls_progress32";
inline constexpr const char* UPDOWN_CLASS = "msctls_updown32";
inline constexpr const char* STATUSCLASSNAME = "msctls_statusbar32";
inline constexpr const char* TOOLBARCLASSNAME = "ToolbarWindow32";
inline constexpr const char* TOOLTIPS_CLASS = "tooltips_class32";
inline constexpr const char* MONTHCAL_CLASS = "SysMonthCal32";
// On Windows a leading # marks a class known by a decimal number instead of a word, here 32770
// (0x8002), the class of dialog boxes.
inline constexpr const char* WC_DIALOG = "#32770";
inline constexpr const char* WC_MDICLIENT = "MDIClient";

// Class atoms of dialog template items.
inline constexpr WORD ATOM_BUTTON = 0x0080;
// In a Windows dialog template an item's class is either a text or the word 0xFFFF followed by one
// of these atoms, so an edit is stored as FFFF 0081. Scroll bar (0x84) comes before combo box
// (0x85), the reverse of the class names above, so the two lists can't be matched by position.
inline constexpr WORD ATOM_EDIT = 0x0081;
inline constexpr WORD ATOM_STATIC = 0x0082;
inline constexpr WORD ATOM_LISTBOX = 0x0083;
inline constexpr WORD ATOM_SCROLLBAR = 0x0084;
inline constexpr WORD ATOM_COMBOBOX = 0x0085;

// Buttons.
inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_CHECKBOX = 0x2;
// The button kinds are numbers in the low four bits, not flags: 3 is also 1 | 2, and 9 is also 8 |
// 1. Testing one bit would confuse them.
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_RADIOBUTTON = 0x4;
inline constexpr DWORD BS_3STATE = 0x5;
inline constexpr DWORD BS_AUTO3STATE = 0x6;
inline constexpr DWORD BS_GROUPBOX = 0x7;
inline constexpr DWORD BS_USERBUTTON = 0x8;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
inline constexpr DWORD BS_OWNERDRAW = 0xB;
// Mask first, then compare. A multi-line automatic radio button has style 0x2009, and 0x2009 & 0xF
// gives 9, BS_AUTORADIOBUTTON.
inline constexpr DWORD BS_TYPEMASK = 0xF;
inline constexpr DWORD BS_LEFTTEXT = 0x20;
inline constexpr DWORD BS_ICON = 0x40;
inline constexpr DWORD BS_BITMAP = 0x80;
inline constexpr DWORD BS_LEFT = 0x100;
inline constexpr DWORD BS_RIGHT = 0x200;
// Horizontal placement is a two-bit field: centre is left and right together (0x100 | 0x200). A
// test for BS_LEFT alone therefore also matches a centred button, so compare both bits at once.
inline constexpr DWORD BS_CENTER = 0x300;
inline constexpr DWORD BS_TOP = 0x400;
inline constexpr DWORD BS_BOTTOM = 0x800;
inline constexpr DWORD BS_PUSHLIKE = 0x1000;
inline constexpr DWORD BS_MULTILINE = 0x2000;
inline constexpr DWORD BS_NOTIFY = 0x4000;
inline constexpr DWORD BS_FLAT = 0x8000;

inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_SETSTYLE = 0x00F4;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr UINT BM_GETIMAGE = 0x00F6;
inline constexpr UINT BM_SETIMAGE = 0x00F7;
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;
// From here on the values are bits that can join a check state. The check state itself is 0, 1 or
// 2 in the two lowest bits, so a pushed and checked button reads 4 | 1 = 5, and a comparison of
// the whole value with BST_CHECKED would fail.
inline constexpr int BST_PUSHED = 4;
inline constexpr int BST_FOCUS = 8;

// On Windows this code arrives in the high word of WM_COMMAND's wParam, with the control's
// identifier in the low word. Being zero, it looks the same as a menu command, and only the
// control handle in lParam tells them apart.
inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD BN_PAINT = 1;
inline constexpr WORD BN_DOUBLECLICKED = 5;
inline constexpr WORD BN_DBLCLK = BN_DOUBLECLICKED;
// Focus codes are numbered separately for each kind of control: gaining focus is 6 here, 0x0100
// for an edit, 4 for a list box and 3 for a combo box. A handler must know which control sent the
// code before it reads it.
inline constexpr WORD BN_SETFOCUS = 6;
inline constexpr WORD BN_KILLFOCUS = 7;

// Edits.
inline constexpr DWORD ES_LEFT = 0x0000;
// The low style bits are reused by every control class in this header that needs them. 0x0080, for
// instance, is BS_BITMAP on a button, ES_AUTOHSCROLL on an edit, SS_NOPREFIX on a static and
// LBS_USETABSTOPS on a list box, so a style bit must not be tested before the class is known.
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_UPPERCASE = 0x0008;
inline constexpr DWORD ES_LOWERCASE = 0x0010;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_NOHIDESEL = 0x0100;
inline constexpr DWORD ES_OEMCONVERT = 0x0400;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_WANTRETURN = 0x1000;
inline constexpr DWORD ES_NUMBER = 0x2000;

inline constexpr UINT EM_GETSEL = 0x00B0;
// By the Windows convention the range 0 to -1 selects the whole text, and a start of -1 removes
// the selection, so a negative position is a request here and not an error.
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_LINESCROLL = 0x00B6;
inline constexpr UINT EM_SCROLLCARET = 0x00B7;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_GETLINECOUNT = 0x00BA;
inline constexpr UINT EM_LINEINDEX = 0x00BB;
inline constexpr UINT EM_LINELENGTH = 0x00C1;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
inline constexpr UINT EM_GETLINE = 0x00C4;
inline constexpr UINT EM_LIMITTEXT = 0x00C5;
inline constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr UINT EM_CANUNDO = 0x00C6;
inline constexpr UINT EM_UNDO = 0x00C7;
inline constexpr UINT EM_LINEFROMCHAR = 0x00C9;
inline constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
inline constexpr UINT EM_CHARFROMPOS = 0x00D7;

// WM_VSCROLL's requests
inline constexpr WORD SB_LINEUP = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
// The position form is sent when the thumb is let go, and the track form repeatedly while it is
// dragged. On Windows both bring the position in the 16-bit high word of wParam, so longer ranges
// need the position from another source.
inline constexpr WORD SB_THUMBPOSITION = 4;
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_BOTTOM = 7;

inline constexpr WORD EN_SETFOCUS = 0x0100;
// Edit codes step by 0x0100, apart from EN_MAXTEXT, which is EN_ERRSPACE plus one. They are plain
// numbers to compare for equality: 0x0300 is EN_CHANGE, not EN_SETFOCUS and EN_KILLFOCUS together.
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD EN_UPDATE = 0x0400;
inline constexpr WORD EN_ERRSPACE = 0x0500;
inline constexpr WORD EN_MAXTEXT = 0x0501;

// Statics.
inline constexpr DWORD SS_LEFT = 0x00;
inline constexpr DWORD SS_CENTER = 0x01;
inline constexpr DWORD SS_RIGHT = 0x02;
inline constexpr DWORD SS_ICON = 0x03;
inline constexpr DWORD SS_BLACKRECT = 0x04;
inline constexpr DWORD SS_GRAYRECT = 0x05;
inline constexpr DWORD SS_WHITERECT = 0x06;
inline constexpr DWORD SS_BLACKFRAME = 0x07;
inline constexpr DWORD SS_GRAYFRAME = 0x08;
inline constexpr DWORD SS_WHITEFRAME = 0x09;
inline constexpr DWORD SS_SIMPLE = 0x0B;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0x0C;
inline constexpr DWORD SS_OWNERDRAW = 0x0D;
inline constexpr DWORD SS_BITMAP = 0x0E;
inline constexpr DWORD SS_ETCHEDFRAME = 0x12;
// Static kinds fill the low five bits as a number, so SS_ICON (3) must not be read as SS_CENTER |
// SS_RIGHT. A centred bitmap has style 0x20E, and 0x20E & 0x1F gives 0x0E, SS_BITMAP.
inline constexpr DWORD SS_TYPEMASK = 0x1F;
inline constexpr DWORD SS_NOPREFIX = 0x80;
inline constexpr DWORD SS_NOTIFY = 0x100;
inline constexpr DWORD SS_CENTERIMAGE = 0x200;
inline constexpr DWORD SS_SUNKEN = 0x1000;
inline constexpr UINT STM_SETICON = 0x0170;
inline constexpr UINT STM_GETICON = 0x0171;
inline constexpr UINT STM_SETIMAGE = 0x0172;
inline constexpr UINT STM_GETIMAGE = 0x0173;
inline constexpr WORD STN_CLICKED = 0;
inline constexpr WORD STN_DBLCLK = 1;

// List boxes.
inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_NOREDRAW = 0x0004;
inline constexpr DWORD LBS_MULTIPLESEL = 0x0008;
inline constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD LBS_HASSTRINGS = 0x0040;
inline constexpr DWORD LBS_USETABSTOPS = 0x0080;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
inline constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
inline constexpr DWORD LBS_NOSEL = 0x4000;
// Mixes list box bits with general window bits from WinDef.h. This works because the
// class-specific styles stay in the low 16 bits, and the WS_ styles used here lie above them.
inline constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
// On Windows the order of the two ends carries the meaning: first before last selects the range,
// first after last clears it. Sorting the ends beforehand would lose the request to deselect.
inline constexpr UINT LB_SELITEMRANGEEX = 0x0183;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETSEL = 0x0185;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETSEL = 0x0187;
inline constexpr UINT LB_GETCURSEL = 0x0188;
// The message carries no buffer size, so the receiver can't limit what it writes. Ask
// LB_GETTEXTLEN first and provide one character more for the terminator: a text of 12 needs 13.
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_SELECTSTRING = 0x018C;
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_FINDSTRING = 0x018F;
inline constexpr UINT LB_GETSELCOUNT = 0x0190;
inline constexpr UINT LB_GETSELITEMS = 0x0191;
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_SETTABSTOPS = 0x0192;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_SELITEMRANGE = 0x019B;
inline constexpr UINT LB_SETCARETINDEX = 0x019E;
inline constexpr UINT LB_GETCARETINDEX = 0x019F;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
inline constexpr LRESULT LB_OKAY = 0;
// Failures are negative because 0 is a good answer, both as LB_OKAY and as the index of the first
// item. Keep the result signed and test it against LB_ERR or below zero, never for truth.
inline constexpr LRESULT LB_ERR = -1;
inline constexpr LRESULT LB_ERRSPACE = -2;

// The cast wraps -2 to 0xFFFE (65534), the form it has in a 16-bit code. Comparing a received WORD
// with a plain -2 would fail, since the WORD widens to 65534.
inline constexpr WORD LBN_ERRSPACE = static_cast<WORD>(-2);
inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;
inline constexpr WORD LBN_SELCANCEL = 3;
inline constexpr WORD LBN_SETFOCUS = 4;
inline constexpr WORD LBN_KILLFOCUS = 5;

// Combo boxes.
inline constexpr DWORD CBS_SIMPLE = 0x0001;
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
// CBS_DROPDOWNLIST (3) equals CBS_SIMPLE | CBS_DROPDOWN, so testing the CBS_DROPDOWN bit alone
// also matches a drop-down list. Mask with this and compare, to tell a box with an editable field
// from one without.
inline constexpr DWORD CBS_TYPEMASK = 0x0003;
inline constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
inline constexpr DWORD CBS_OEMCONVERT = 0x0080;
inline constexpr DWORD CBS_SORT = 0x0100;
inline constexpr DWORD CBS_HASSTRINGS = 0x0200;
inline constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;
inline constexpr DWORD CBS_DISABLENOSCROLL = 0x0800;
inline constexpr DWORD CBS_UPPERCASE = 0x2000;
inline constexpr DWORD CBS_LOWERCASE = 0x4000;

inline constexpr UINT CB_GETEDITSEL = 0x0140;
inline constexpr UINT CB_LIMITTEXT = 0x0141;
inline constexpr UINT CB_SETEDITSEL = 0x0142;
// Combo box messages are not list box messages moved by a fixed offset: adding a string is 0x0143
// against 0x0180, but deleting one is 0x0144 against 0x0182. Code that serves both controls has to
// choose the number by class.
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
// As with LB_GETTEXT, no buffer size is passed. CB_GETLBTEXTLEN gives the length to allocate, plus
// one for the terminator.
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_FINDSTRING = 0x014C;
inline constexpr UINT CB_SELECTSTRING = 0x014D;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
inline constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152;
inline constexpr UINT CB_SETITEMHEIGHT = 0x0153;
inline constexpr UINT CB_GETITEMHEIGHT = 0x0154;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
inline constexpr UINT CB_GETTOPINDEX = 0x015B;
inline constexpr UINT CB_SETTOPINDEX = 0x015C;
inline constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
inline constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;
inline constexpr LRESULT CB_OKAY = 0;
// Same values as the list box results, so shared code may test either set. Index 0 is a valid
// selection and -1 means none.
inline constexpr LRESULT CB_ERR = -1;
inline constexpr LRESULT CB_ERRSPACE = -2;

// Wraps to 0xFFFF. The notification for lack of memory is -1 here but -2 for the list box, and it
// also differs from the message result CB_ERRSPACE, so these can't stand in for one another.
inline constexpr WORD CBN_ERRSPACE = static_cast<WORD>(-1);
inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_DBLCLK = 2;
inline constexpr WORD CBN_SETFOCUS = 3;
inline constexpr WORD CBN_KILLFOCUS = 4;
inline constexpr WORD CBN_EDITCHANGE = 5;
inline constexpr WORD CBN_EDITUPDATE = 6;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;
// On Windows one of these two tells whether the user accepted or abandoned the choice in the open
// list. CBN_SELCHANGE alone doesn't settle that, as it also comes while the user is still moving
// through the list.
inline constexpr WORD CBN_SELENDOK = 9;
inline constexpr WORD CBN_SELENDCANCEL = 10;

// Dialog manager.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
// Dialog messages start at WM_USER, where other classes have private messages too: WM_USER + 1 is
// this one, PBM_SETRANGE, SB_SETTEXT and TB_ENABLEBUTTON. The receiving window's class decides the
// meaning, so such a message must not be sent to a window of unknown class.
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
inline constexpr UINT DM_REPOSITION = WM_USER + 2;
// Marks the high word of DM_GETDEFID's answer when there is a default button, with its identifier
// in the low word. Identifier 1 gives 0x534B0001, while an answer of 0 means that there is none.
inline constexpr WORD DC_HASDEFID = 0x534B;
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
// Same bit as DLGC_WANTALLKEYS under a second name, so a switch can't have a case for both. These
// answers are flags: a control that wants arrows and characters returns 0x0001 | 0x0080 = 0x0081.
inline constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// Common control notifications.
inline constexpr UINT NM_FIRST = 0u;
// Notification codes count downward from their base in unsigned arithmetic, where wrapping is well
// defined: 0 - 1 is 0xFFFFFFFF. The bases in this header are spaced so that the listed codes don't
// meet: 200 below zero for property sheets, 400 for trees, 520 for tool tips, 550 for tabs, 700
// for tool bars, 721 for up-downs and 860 for IP addresses. Keep a new code inside its own block.
inline constexpr UINT NM_OUTOFMEMORY = NM_FIRST - 1;
inline constexpr UINT NM_CLICK = NM_FIRST - 2;
inline constexpr UINT NM_DBLCLK = NM_FIRST - 3;
inline constexpr UINT NM_RETURN = NM_FIRST - 4;
inline constexpr UINT NM_RCLICK = NM_FIRST - 5;
inline constexpr UINT NM_RDBLCLK = NM_FIRST - 6;
inline constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
inline constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;
inline constexpr UINT NM_CUSTOMDRAW = NM_FIRST - 12;

// Custom draw.
inline constexpr DWORD CDDS_PREPAINT = 0x00000001;
inline constexpr DWORD CDDS_POSTPAINT = 0x00000002;
inline constexpr DWORD CDDS_ITEM = 0x00010000;
// The stage joins what is drawn with when: 0x00010000 | 0x00000001 = 0x00010001. Compare the whole
// stage, because testing the CDDS_PREPAINT bit matches both the control and one of its items.
inline constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
inline constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
inline constexpr LRESULT CDRF_DODEFAULT = 0x00;
inline constexpr LRESULT CDRF_NEWFONT = 0x02;
inline constexpr LRESULT CDRF_SKIPDEFAULT = 0x04;
inline constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x10;
// On Windows this has to be the answer to the control's own CDDS_PREPAINT, otherwise the item
// stages are not sent at all. An owner that only handles CDDS_ITEMPREPAINT would then see nothing.
inline constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x20;

// Sent to the owner while a control paints. hdr has to stay first, since the receiver gets a
// pointer to NMHDR and casts it to this type after looking at the code. dwItemSpec is
// pointer-sized because a tree view puts an item handle there, where other controls put an index
// or an identifier.
struct NMCUSTOMDRAW {
  NMHDR hdr;
  DWORD dwDrawStage;
  HDC hdc;
  RECT rc;
  DWORD_PTR dwItemSpec;
  UINT uItemState;
  LPARAM lItemlParam;
};

// Tree views.
inline constexpr DWORD TVS_HASBUTTONS = 0x0001;
inline constexpr DWORD TVS_HASLINES = 0x0002;
inline constexpr DWORD TVS_LINESATROOT = 0x0004;
inline constexpr DWORD TVS_EDITLABELS = 0x0008;
inline constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
inline constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
inline constexpr DWORD TVS_CHECKBOXES = 0x0100;
inline constexpr DWORD TVS_TRACKSELECT = 0x0200;
inline constexpr DWORD TVS_SINGLEEXPAND = 0x0400;
inline constexpr DWORD TVS_FULLROWSELECT = 0x1000;

// Special handles made from small negative numbers, which no real item's address takes. They may
// be compared and passed on but never dereferenced. A reinterpret_cast is not allowed in a
// constant expression, so these are const and not constexpr like their neighbours. TVI_ROOT stands
// for a parent, the other three for a place among siblings.
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(-0x10000);
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(-0x0FFFF);
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(-0x0FFFE);
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(-0x0FFFD);

// Each bit says that one field, or for TVIF_STATE the state pair, of a TVITEM counts. Tab items
// use other numbers for the same ideas: 0x0008 is the state here but the parameter in TCIF_PARAM.
inline constexpr UINT TVIF_TEXT = 0x0001;
inline constexpr UINT TVIF_IMAGE = 0x0002;
inline constexpr UINT TVIF_PARAM = 0x0004;
inline constexpr UINT TVIF_STATE = 0x0008;
inline constexpr UINT TVIF_HANDLE = 0x0010;
inline constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
inline constexpr UINT TVIF_CHILDREN = 0x0040;

inline constexpr UINT TVIS_SELECTED = 0x0002;
inline constexpr UINT TVIS_CUT = 0x0004;
inline constexpr UINT TVIS_DROPHILITED = 0x0008;
inline constexpr UINT TVIS_BOLD = 0x0010;
inline constexpr UINT TVIS_EXPANDED = 0x0020;
inline constexpr UINT TVIS_EXPANDEDONCE = 0x0040;
// Bits 12 to 15 hold a number, not flags: the one-based index of the state image, with 0 for none.
// Fifteen images is therefore the limit.
inline constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;
// Moves an image index into the state image field: 1 becomes 0x1000 and 2 becomes 0x2000, which
// Windows check boxes use for unchecked and checked. The index is not limited, so 16 gives
// 0x10000, outside TVIS_STATEIMAGEMASK.
inline constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }

inline constexpr UINT TVE_COLLAPSE = 0x0001;
inline constexpr UINT TVE_EXPAND = 0x0002;
// The value is also TVE_COLLAPSE | TVE_EXPAND, so compare the low two bits as a number.
// TVE_COLLAPSERESET by contrast is a flag added to TVE_COLLAPSE, giving 0x8001.
inline constexpr UINT TVE_TOGGLE = 0x0003;
inline constexpr UINT TVE_COLLAPSERESET = 0x8000;

inline constexpr UINT TVGN_ROOT = 0x0000;
inline constexpr UINT TVGN_NEXT = 0x0001;
inline constexpr UINT TVGN_PREVIOUS = 0x0002;
inline constexpr UINT TVGN_PARENT = 0x0003;
inline constexpr UINT TVGN_CHILD = 0x0004;
inline constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
inline constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
inline constexpr UINT TVGN_PREVIOUSVISIBLE = 0x0007;
inline constexpr UINT TVGN_DROPHILITE = 0x0008;
// The caret is the selected item. On Windows the same number serves two messages: TVM_GETNEXTITEM
// reads the selection with it, and TVM_SELECTITEM sets it.
inline constexpr UINT TVGN_CARET = 0x0009;
inline constexpr UINT TVGN_LASTVISIBLE = 0x000A;

inline constexpr UINT TVC_UNKNOWN = 0x0000;
inline constexpr UINT TVC_BYMOUSE = 0x0001;
inline constexpr UINT TVC_BYKEYBOARD = 0x0002;

inline constexpr int TVSIL_NORMAL = 0;
inline constexpr int TVSIL_STATE = 2;

// One tree item, used to set, to ask and to report. mask tells which other fields hold something,
// so a field without its bit must be taken as unset. stateMask does the same for single bits of
// state: to make an item bold without touching its expansion, both state and stateMask have
// TVIS_BOLD. When text is asked for, pszText is the caller's buffer and cchTextMax its size.
struct TVITEM {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
};
using LPTVITEM = TVITEM*;

// Names the place and the content of a new item: the parent, then the sibling it follows or one of
// the special places such as TVI_LAST.
struct TVINSERTSTRUCT {
  HTREEITEM hParent;
  HTREEITEM hInsertAfter;
  TVITEM item;
};

// Reports a change to a tree's owner. A selection change uses both items, the one left and the one
// reached, and action then holds a TVC_ value for its cause. Other notifications fill only part of
// it, so check the code in hdr before reading further.
struct NMTREEVIEW {
  NMHDR hdr;
  UINT action;
  TVITEM itemOld;
  TVITEM itemNew;
  POINT ptDrag;
};
using LPNMTREEVIEW = NMTREEVIEW*;

// Extends the general custom draw data for trees. nmcd is first, so one address serves as NMHDR,
// NMCUSTOMDRAW and this type. The owner changes an item's colours by writing the two colour fields
// before it returns.
struct NMTVCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  COLORREF clrText;
  COLORREF clrTextBk;
  int iLevel;
};

inline constexpr UINT TV_FIRST = 0x1100;
// Tree messages have a block of their own (0x1100 and up, TVM_GETITEM being 0x110C), as tab
// messages have at 0x1300. Unlike the WM_USER messages they therefore don't coincide with those of
// another control here.
inline constexpr UINT TVM_INSERTITEM = TV_FIRST + 0;
inline constexpr UINT TVM_DELETEITEM = TV_FIRST + 1;
inline constexpr UINT TVM_EXPAND = TV_FIRST + 2;
inline constexpr UINT TVM_GETITEMRECT = TV_FIRST + 4;
inline constexpr UINT TVM_GETCOUNT = TV_FIRST + 5;
inline constexpr UINT TVM_GETINDENT = TV_FIRST + 6;
inline constexpr UINT TVM_SETINDENT = TV_FIRST + 7;
inline constexpr UINT TVM_GETIMAGELIST = TV_FIRST + 8;
inline constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;
inline constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10;
inline constexpr UINT TVM_SELECTITEM = TV_FIRST + 11;
inline constexpr UINT TVM_GETITEM = TV_FIRST + 12;
inline constexpr UINT TVM_SETITEM = TV_FIRST + 13;
inline constexpr UINT TVM_ENSUREVISIBLE = TV_FIRST + 20;
inline constexpr UINT TVM_SORTCHILDREN = TV_FIRST + 19;
inline constexpr UINT TVM_GETITEMSTATE = TV_FIRST + 39;

inline constexpr UINT TVN_FIRST = 0u - 400u;
// 0 - 401 wraps to 0xFFFFFE6F. On Windows this comes before the selection moves, and a nonzero
// answer refuses the move; TVN_SELCHANGED comes afterwards and can no longer stop it.
inline constexpr UINT TVN_SELCHANGING = TVN_FIRST - 1;
inline constexpr UINT TVN_SELCHANGED = TVN_FIRST - 2;
inline constexpr UINT TVN_GETDISPINFO = TVN_FIRST - 3;
inline constexpr UINT TVN_ITEMEXPANDING = TVN_FIRST - 5;
inline constexpr UINT TVN_ITEMEXPANDED = TVN_FIRST - 6;
inline constexpr UINT TVN_BEGINDRAG = TVN_FIRST - 7;
inline constexpr UINT TVN_DELETEITEM = TVN_FIRST - 9;
inline constexpr UINT TVN_KEYDOWN = TVN_FIRST - 12;
// The names ending in A are further names for the same numbers, so handlers registered under
// either spelling answer the same notification.
inline constexpr UINT TVN_SELCHANGINGA = TVN_SELCHANGING;
inline constexpr UINT TVN_SELCHANGEDA = TVN_SELCHANGED;
inline constexpr UINT TVN_ITEMEXPANDINGA = TVN_ITEMEXPANDING;
inline constexpr UINT TVN_ITEMEXPANDEDA = TVN_ITEMEXPANDED;

// Tab controls.
inline constexpr DWORD TCS_FIXEDWIDTH = 0x0400;
inline constexpr DWORD TCS_OWNERDRAWFIXED = 0x2000;
inline constexpr DWORD TCS_MULTILINE = 0x0200;
inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_IMAGE = 0x0002;
inline constexpr UINT TCIF_PARAM = 0x0008;
inline constexpr UINT TCIF_STATE = 0x0010;
struct TCITEM {
  // Works like a tree item's mask, but with the TCIF_ bits. The TVIF_ bits must not be used here:
  // TVIF_PARAM (0x0004) is none of the TCIF_ values listed above, so lParam would be left out.
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};
inline constexpr UINT TCM_FIRST = 0x1300;
inline constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr UINT TCM_GETITEM = TCM_FIRST + 5;
inline constexpr UINT TCM_SETITEM = TCM_FIRST + 6;
inline constexpr UINT TCM_INSERTITEM = TCM_FIRST + 7;
inline constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
inline constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
inline constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
inline constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
inline constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
inline constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;
inline constexpr UINT TCM_SETITEMSIZE = TCM_FIRST + 41;
inline constexpr UINT TCM_GETCURFOCUS = TCM_FIRST + 47;
inline constexpr UINT TCM_SETCURFOCUS = TCM_FIRST + 48;
inline constexpr UINT TCN_FIRST = 0u - 550u;
inline constexpr UINT TCN_KEYDOWN = TCN_FIRST - 0;
inline constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
// As with trees, the owner can refuse this one with a nonzero answer, before the page changes.
// TCN_SELCHANGE follows once the new tab is current.
inline constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;

// Progress bars.
inline constexpr UINT PBM_SETRANGE = WM_USER + 1;
inline constexpr UINT PBM_SETPOS = WM_USER + 2;
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;
inline constexpr UINT PBM_STEPIT = WM_USER + 5;
// PBM_SETRANGE packs both limits into lParam as 16-bit halves, the low limit in the low word, so 0
// to 100 is 0x00640000. This form passes the limits separately, which a range beyond 65535 needs.
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;
inline constexpr UINT PBM_GETPOS = WM_USER + 8;
inline constexpr DWORD PBS_SMOOTH = 0x01;
inline constexpr DWORD PBS_VERTICAL = 0x04;
struct PBRANGE {
  // Both limits as full integers, for the answer to PBM_GETRANGE, whose plain result has room for
  // only one of them.
  int iLow;
  int iHigh;
};

// Up-down (spin) controls.
inline constexpr DWORD UDS_WRAP = 0x0001;
inline constexpr DWORD UDS_SETBUDDYINT = 0x0002;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
inline constexpr DWORD UDS_ALIGNLEFT = 0x0008;
inline constexpr DWORD UDS_AUTOBUDDY = 0x0010;
inline constexpr DWORD UDS_ARROWKEYS = 0x0020;
inline constexpr DWORD UDS_HORZ = 0x0040;
inline constexpr DWORD UDS_NOTHOUSANDS = 0x0080;
// On Windows the halves are the reverse of PBM_SETRANGE: the maximum is in the low word and the
// minimum in the high one, so 0 to 100 is 0x00000064. Both are signed 16-bit numbers, and larger
// ranges go through UDM_SETRANGE32.
inline constexpr UINT UDM_SETRANGE = WM_USER + 101;
inline constexpr UINT UDM_GETRANGE = WM_USER + 102;
inline constexpr UINT UDM_SETPOS = WM_USER + 103;
inline constexpr UINT UDM_GETPOS = WM_USER + 104;
inline constexpr UINT UDM_SETBUDDY = WM_USER + 105;
inline constexpr UINT UDM_GETBUDDY = WM_USER + 106;
inline constexpr UINT UDM_SETBASE = WM_USER + 109;
inline constexpr UINT UDM_GETBASE = WM_USER + 110;
inline constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
inline constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
inline constexpr UINT UDM_SETPOS32 = WM_USER + 113;
inline constexpr UINT UDM_GETPOS32 = WM_USER + 114;
inline constexpr UINT UDN_FIRST = 0u - 721u;
inline constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;
struct NMUPDOWN {
  // Sent before the position changes. iPos is still the present position and iDelta the proposed
  // step, so 5 and 1 mean a move to 6. On Windows the owner may alter iDelta or return nonzero to
  // refuse the step.
  NMHDR hdr;
  int iPos;
  int iDelta;
};

// Status bars.
inline constexpr DWORD SBARS_SIZEGRIP = 0x0100;
// Status bar messages share the SB_ prefix with the scroll requests above but are UINT messages,
// not WORD codes.
inline constexpr UINT SB_SETTEXT = WM_USER + 1;
inline constexpr UINT SB_GETTEXT = WM_USER + 2;
inline constexpr UINT SB_GETTEXTLENGTH = WM_USER + 3;
// On Windows the array holds the right edge of each part, not its width, and -1 as the last edge
// runs to the end of the bar. Widths of 100 and 50 are passed as 100 and 150.
inline constexpr UINT SB_SETPARTS = WM_USER + 4;
inline constexpr UINT SB_GETPARTS = WM_USER + 6;
inline constexpr UINT SB_SIMPLE = WM_USER + 9;
inline constexpr UINT SB_GETRECT = WM_USER + 10;
inline constexpr UINT SB_ISSIMPLE = WM_USER + 14;
inline constexpr UINT SB_SETTIPTEXT = WM_USER + 17;
inline constexpr UINT SB_GETTIPTEXT = WM_USER + 18;
// These flags begin at 0x0100 because they are joined to the part's index in the low byte: part 2
// drawn raised is 2 | 0x0200 = 0x0202. Mask with 0xFF to get the index back.
inline constexpr UINT SBT_NOBORDERS = 0x0100;
inline constexpr UINT SBT_POPOUT = 0x0200;
inline constexpr UINT SBT_OWNERDRAW = 0x1000;

// Tool bars and tool tips.
inline constexpr BYTE TBSTATE_CHECKED = 0x01;
inline constexpr BYTE TBSTATE_PRESSED = 0x02;
inline constexpr BYTE TBSTATE_ENABLED = 0x04;
inline constexpr BYTE TBSTATE_HIDDEN = 0x08;
inline constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
inline constexpr BYTE TBSTATE_WRAP = 0x20;
inline constexpr BYTE TBSTYLE_BUTTON = 0x00;
inline constexpr BYTE TBSTYLE_SEP = 0x01;
inline constexpr BYTE TBSTYLE_CHECK = 0x02;
inline constexpr BYTE TBSTYLE_GROUP = 0x04;
// A check button that belongs to a group, 0x04 | 0x02 = 0x06. The group ends at a button without
// TBSTYLE_GROUP, commonly a separator.
inline constexpr BYTE TBSTYLE_CHECKGROUP = TBSTYLE_GROUP | TBSTYLE_CHECK;
inline constexpr BYTE TBSTYLE_DROPDOWN = 0x08;
inline constexpr BYTE TBSTYLE_AUTOSIZE = 0x10;
// From here the TBSTYLE_ values are DWORD styles of the whole bar, while those above are BYTE
// styles of one button. They don't fit into TBBUTTON::fsStyle: TBSTYLE_FLAT (0x0800) cut to a byte
// is 0.
inline constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
inline constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
inline constexpr DWORD TBSTYLE_ALTDRAG = 0x0400;
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr DWORD TBSTYLE_LIST = 0x1000;
inline constexpr DWORD CCS_TOP = 0x0001;
inline constexpr DWORD CCS_NOMOVEY = 0x0002;
// Equals CCS_TOP | CCS_NOMOVEY, so the low two bits are one field. Testing CCS_TOP as a bit would
// also match a bar at the bottom.
inline constexpr DWORD CCS_BOTTOM = 0x0003;
inline constexpr DWORD CCS_NORESIZE = 0x0004;
inline constexpr DWORD CCS_NOPARENTALIGN = 0x0008;
inline constexpr DWORD CCS_ADJUSTABLE = 0x0020;
inline constexpr DWORD CCS_NODIVIDER = 0x0040;

// One tool bar button. idCommand is what the button sends, fsState takes the TBSTATE_ bits and
// fsStyle the byte-sized TBSTYLE_ bits. A separator uses iBitmap as its width on Windows. The six
// reserved bytes bring the first fields to 4 + 4 + 1 + 1 + 6 = 16, so the pointer-sized fields
// begin aligned. iString is that wide because it may hold either an index or a pointer to text.
struct TBBUTTON {
  int iBitmap;
  int idCommand;
  BYTE fsState;
  BYTE fsStyle;
  BYTE bReserved[6];
  DWORD_PTR dwData;
  INT_PTR iString;
};
using LPTBBUTTON = TBBUTTON*;
using LPCTBBUTTON = const TBBUTTON*;

inline constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;
inline constexpr UINT TB_CHECKBUTTON = WM_USER + 2;
inline constexpr UINT TB_PRESSBUTTON = WM_USER + 3;
inline constexpr UINT TB_HIDEBUTTON = WM_USER + 4;
inline constexpr UINT TB_INDETERMINATE = WM_USER + 5;
inline constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
inline constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
inline constexpr UINT TB_ISBUTTONPRESSED = WM_USER + 11;
inline constexpr UINT TB_ISBUTTONHIDDEN = WM_USER + 12;
inline constexpr UINT TB_SETSTATE = WM_USER + 17;
inline constexpr UINT TB_GETSTATE = WM_USER + 18;
inline constexpr UINT TB_ADDBITMAP = WM_USER + 19;
inline constexpr UINT TB_ADDBUTTONS = WM_USER + 20;
inline constexpr UINT TB_INSERTBUTTON = WM_USER + 21;
inline constexpr UINT TB_DELETEBUTTON = WM_USER + 22;
inline constexpr UINT TB_GETBUTTON = WM_USER + 23;
inline constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
// The state messages such as TB_ENABLEBUTTON name a button by its command, while TB_GETBUTTON and
// TB_DELETEBUTTON take its position. This message turns the first into the second and gives -1 for
// a command that isn't on the bar.
inline constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;
inline constexpr UINT TB_CUSTOMIZE = WM_USER + 27;
inline constexpr UINT TB_ADDSTRING = WM_USER + 28;
// Tells the bar which TBBUTTON size its caller uses. By the Windows convention it is sent before
// the first buttons are added, since the bar steps through the array by that size.
inline constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
inline constexpr UINT TB_SETBUTTONSIZE = WM_USER + 31;
inline constexpr UINT TB_SETBITMAPSIZE = WM_USER + 32;
inline constexpr UINT TB_AUTOSIZE = WM_USER + 33;
inline constexpr UINT TB_GETTOOLTIPS = WM_USER + 35;
inline constexpr UINT TB_SETTOOLTIPS = WM_USER + 36;
inline constexpr UINT TB_GETBUTTONSIZE = WM_USER + 58;
inline constexpr UINT TB_SETEXTENDEDSTYLE = WM_USER + 84;
inline constexpr UINT TB_GETEXTENDEDSTYLE = WM_USER + 85;

inline constexpr UINT TBN_FIRST = 0u - 700u;
inline constexpr UINT TBN_GETBUTTONINFO = TBN_FIRST - 0;
inline constexpr UINT TBN_GETBUTTONINFOA = TBN_GETBUTTONINFO;
inline constexpr UINT TBN_BEGINDRAG = TBN_FIRST - 1;
inline constexpr UINT TBN_ENDDRAG = TBN_FIRST - 2;
inline constexpr UINT TBN_BEGINADJUST = TBN_FIRST - 3;
inline constexpr UINT TBN_ENDADJUST = TBN_FIRST - 4;
inline constexpr UINT TBN_RESET = TBN_FIRST - 5;
// On Windows the owner must answer this and TBN_QUERYDELETE with nonzero to allow the change, so
// an owner that ignores them gets a bar that can't be customised.
inline constexpr UINT TBN_QUERYINSERT = TBN_FIRST - 6;
inline constexpr UINT TBN_QUERYDELETE = TBN_FIRST - 7;
inline constexpr UINT TBN_TOOLBARCHANGE = TBN_FIRST - 8;
inline constexpr UINT TBN_CUSTHELP = TBN_FIRST - 9;
inline constexpr UINT TBN_DROPDOWN = TBN_FIRST - 10;
// What a tool bar's customisation notifications carry.
struct NMTOOLBAR {
  NMHDR hdr;
  int iItem;
  // For TBN_GETBUTTONINFO the owner fills this with the button numbered iItem and returns nonzero.
  // A zero answer says that there are no more buttons.
  TBBUTTON tbButton;
  int cchText;
  LPSTR pszText;
  RECT rcButton;
};
using LPNMTOOLBAR = NMTOOLBAR*;

inline constexpr UINT TTN_FIRST = 0u - 520u;
inline constexpr UINT TTN_GETDISPINFOA = TTN_FIRST - 0;
// The wide request is a code of its own, 10 below the narrow one, and TTN_NEEDTEXT means the
// narrow one only. Look at the code before casting: the two structs have texts of different sizes,
// so the wrong type would misplace the fields after them.
inline constexpr UINT TTN_GETDISPINFOW = TTN_FIRST - 10;
inline constexpr UINT TTN_NEEDTEXTA = TTN_GETDISPINFOA;
inline constexpr UINT TTN_NEEDTEXTW = TTN_GETDISPINFOW;
inline constexpr UINT TTN_NEEDTEXT = TTN_NEEDTEXTA;
// When set, hdr.idFrom holds a window handle and not a command identifier, so it must be converted
// before it is used to look up a text.
inline constexpr UINT TTF_IDISHWND = 0x0001;
// The tool tip asks its owner for a text of at most 79 characters (or a pointer to one).
struct NMTTDISPINFO {
  NMHDR hdr;
  // The tip reads this pointer after the owner has returned, so it must not point to a local
  // buffer. Short texts are copied into szText; a longer one needs storage that outlives the call.
  LPSTR lpszText;
  char szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
};
using TOOLTIPTEXT = NMTTDISPINFO;
using LPTOOLTIPTEXT = NMTTDISPINFO*;
using TOOLTIPTEXTA = NMTTDISPINFO;
// The wide form the owner may also be asked with.
struct NMTTDISPINFOW {
  NMHDR hdr;
  // char16_t is used because wchar_t is four bytes wide on some platforms, while the wide Windows
  // text is UTF-16.
  char16_t* lpszText;
  char16_t szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
};
using TOOLTIPTEXTW = NMTTDISPINFOW;

// IP address controls.
inline constexpr UINT IPM_CLEARADDRESS = WM_USER + 100;
inline constexpr UINT IPM_SETADDRESS = WM_USER + 101;
inline constexpr UINT IPM_GETADDRESS = WM_USER + 102;
// On Windows wParam is the field and lParam packs the two limits as bytes, the lower limit in the
// low byte: 0 to 255 is 0xFF00.
inline constexpr UINT IPM_SETRANGE = WM_USER + 103;
inline constexpr UINT IPM_SETFOCUS = WM_USER + 104;
inline constexpr UINT IPM_ISBLANK = WM_USER + 105;
inline constexpr UINT IPN_FIRST = 0u - 860u;
inline constexpr UINT IPN_FIELDCHANGED = IPN_FIRST - 0;
// Packs the four fields with the first in the highest byte: 1, 2, 3, 4 give 0x01020304, so packed
// addresses sort in their written order. The casts to DWORD come before the shifts because a BYTE
// would be promoted to int, and 200 << 24 doesn't fit there.
constexpr LPARAM MAKEIPADDRESS(BYTE b1, BYTE b2, BYTE b3, BYTE b4) {
  return static_cast<LPARAM>((static_cast<DWORD>(b1) << 24) | (static_cast<DWORD>(b2) << 16) |
                             (static_cast<DWORD>(b3) << 8) | b4);
}
// The four readers undo MAKEIPADDRESS. From 0x01020304 this one shifts by 24 and gives 1, and
// FOURTH_IPADDRESS gives 4 without a shift.
constexpr BYTE FIRST_IPADDRESS(DWORD x) { return static_cast<BYTE>((x >> 24) & 0xFF); }
constexpr BYTE SECOND_IPADDRESS(DWORD x) { return static_cast<BYTE>((x >> 16) & 0xFF); }
constexpr BYTE THIRD_IPADDRESS(DWORD x) { return static_cast<BYTE>((x >> 8) & 0xFF); }
constexpr BYTE FOURTH_IPADDRESS(DWORD x) { return static_cast<BYTE>(x & 0xFF); }
// Reports an edited field: iField counts from 0 on the left, and iValue is the number entered.
struct NMIPADDRESS {
  NMHDR hdr;
  int iField;
  int iValue;
};

// Property sheets.
inline constexpr UINT PSM_SETCURSEL = WM_USER + 101;
inline constexpr UINT PSM_REMOVEPAGE = WM_USER + 102;
inline constexpr UINT PSM_ADDPAGE = WM_USER + 103;
inline constexpr UINT PSM_CHANGED = WM_USER + 104;
inline constexpr UINT PSM_RESTARTWINDOWS = WM_USER + 105;
inline constexpr UINT PSM_REBOOTSYSTEM = WM_USER + 106;
inline constexpr UINT PSM_CANCELTOCLOSE = WM_USER + 107;
inline constexpr UINT PSM_QUERYSIBLINGS = WM_USER + 108;
inline constexpr UINT PSM_UNCHANGED = WM_USER + 109;
inline constexpr UINT PSM_APPLY = WM_USER + 110;
inline constexpr UINT PSM_SETTITLE = WM_USER + 111;
inline constexpr UINT PSM_SETWIZBUTTONS = WM_USER + 112;
inline constexpr UINT PSM_PRESSBUTTON = WM_USER + 113;
inline constexpr UINT PSM_SETCURSELID = WM_USER + 114;
inline constexpr UINT PSM_SETFINISHTEXT = WM_USER + 115;
inline constexpr UINT PSM_GETTABCONTROL = WM_USER + 116;
inline constexpr UINT PSM_ISDIALOGMESSAGE = WM_USER + 117;
inline constexpr UINT PSM_GETCURRENTPAGEHWND = WM_USER + 118;
// Converts a page's position to its handle, and PSM_PAGETOINDEX does the reverse. Their numbers
// run against the order of the lines, so don't renumber them by position.
inline constexpr UINT PSM_INDEXTOPAGE = WM_USER + 123;
inline constexpr UINT PSM_PAGETOINDEX = WM_USER + 122;

inline constexpr DWORD PSH_DEFAULT = 0x00000000;
inline constexpr DWORD PSH_PROPTITLE = 0x00000001;
inline constexpr DWORD PSH_USEHICON = 0x00000002;
inline constexpr DWORD PSH_PROPSHEETPAGE = 0x00000008;
inline constexpr DWORD PSH_WIZARDHASFINISH = 0x00000010;
inline constexpr DWORD PSH_WIZARD = 0x00000020;
inline constexpr DWORD PSH_USEPSTARTPAGE = 0x00000040;
inline constexpr DWORD PSH_NOAPPLYNOW = 0x00000080;
inline constexpr DWORD PSH_USECALLBACK = 0x00000100;
inline constexpr DWORD PSH_HASHELP = 0x00000200;
inline constexpr DWORD PSH_MODELESS = 0x00000400;
inline constexpr DWORD PSH_RTLREADING = 0x00000800;
inline constexpr DWORD PSH_WIZARDCONTEXTHELP = 0x00001000;
inline constexpr DWORD PSH_WIZARD97 = 0x01000000;
inline constexpr DWORD PSH_WATERMARK = 0x00008000;
inline constexpr DWORD PSH_USEHBMWATERMARK = 0x00010000;
inline constexpr DWORD PSH_HEADER = 0x00080000;
inline constexpr DWORD PSH_USEHBMHEADER = 0x00100000;
inline constexpr DWORD PSH_NOCONTEXTHELP = 0x02000000;

inline constexpr DWORD PSP_DEFAULT = 0x00000000;
// Page flags are separate from sheet flags even where the names match: PSP_HASHELP is 0x20, and
// the same bit on a sheet is PSH_WIZARD. Passing one set where the other is expected changes the
// kind of sheet without a compile error.
inline constexpr DWORD PSP_DLGINDIRECT = 0x00000001;
inline constexpr DWORD PSP_USEHICON = 0x00000002;
inline constexpr DWORD PSP_USETITLE = 0x00000008;
inline constexpr DWORD PSP_HASHELP = 0x00000020;
inline constexpr DWORD PSP_HIDEHEADER = 0x00000800;

inline constexpr DWORD PSWIZB_BACK = 0x00000001;
inline constexpr DWORD PSWIZB_NEXT = 0x00000002;
// These are bits that say which buttons are enabled or shown, so Back with Next is 1 | 2 = 3.
inline constexpr DWORD PSWIZB_FINISH = 0x00000004;
inline constexpr DWORD PSWIZB_DISABLEDFINISH = 0x00000008;

inline constexpr int PSBTN_BACK = 0;
inline constexpr int PSBTN_NEXT = 1;
// These are numbers for a single button to press, not bits: 2 is Finish here but Next among the
// PSWIZB_ flags.
inline constexpr int PSBTN_FINISH = 2;
inline constexpr int PSBTN_OK = 3;
inline constexpr int PSBTN_APPLYNOW = 4;
inline constexpr int PSBTN_CANCEL = 5;
inline constexpr int PSBTN_HELP = 6;

inline constexpr UINT PSN_FIRST = 0u - 200u;
inline constexpr UINT PSN_SETACTIVE = PSN_FIRST - 0;
// On Windows this asks the active page to check its input and comes before PSN_APPLY, so a page
// can still hold the user back here. PSN_APPLY is then the place to store values.
inline constexpr UINT PSN_KILLACTIVE = PSN_FIRST - 1;
inline constexpr UINT PSN_APPLY = PSN_FIRST - 2;
inline constexpr UINT PSN_RESET = PSN_FIRST - 3;
inline constexpr UINT PSN_HELP = PSN_FIRST - 5;
inline constexpr UINT PSN_WIZBACK = PSN_FIRST - 6;
inline constexpr UINT PSN_WIZNEXT = PSN_FIRST - 7;
inline constexpr UINT PSN_WIZFINISH = PSN_FIRST - 8;
inline constexpr UINT PSN_QUERYCANCEL = PSN_FIRST - 9;

// Identifiers of the property sheet's own controls.
inline constexpr int ID_APPLY_NOW = 0x3021;
// The sheet's own controls take numbers from 0x3020 to 0x3027. Any other child of the sheet needs
// an identifier outside those used here, or a lookup by identifier could find the wrong control.
inline constexpr int ID_WIZBACK = 0x3023;
inline constexpr int ID_WIZNEXT = 0x3024;
inline constexpr int ID_WIZFINISH = 0x3025;
inline constexpr int AFX_IDC_TAB_CONTROL = 0x3020;
// The title band of a wizard with a header (PSH_WIZARD97 with PSH_HEADER).
inline constexpr int ID_WIZHEADER = 0x3027;
