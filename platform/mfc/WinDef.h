/*
 * Gives window code the handle types, records, message numbers, style bits and small packing
 * helpers that the Windows API spells this way, without drawing in the system's own headers. Two
 * 16-bit values travel through one message parameter by way of the MAKE helpers and come back out
 * through LOWORD, HIWORD and the signed GET_X_LPARAM and GET_Y_LPARAM. The records are plain
 * aggregates, and some are filled by position elsewhere, so the order of their fields matters as
 * much as their names. Constants fall into families by prefix, and numbers repeat between
 * families, so a value has meaning only beside the call, message or field it belongs to.
 */
#pragma once
// Types and numbers of the window layer of the Windows API, as the suite's
// window code uses them. The values are the Windows ones: stored settings
// (window placements, styles in dialog templates) and messages keep their
// meaning.
#include <cstdint>

#include "platform/os/Messages.h"

using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using INT_PTR = intptr_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using LPCTSTR = const char*;
using LPTSTR = char*;
using TCHAR = char;
using ATOM = WORD;
using COLORREF = DWORD;
using LPBYTE = BYTE*;

// The right and bottom edges lie just outside the area, so width is right minus left and an empty
// rectangle has equal edges. Whether the coordinates are relative to the screen, a parent or a
// client area depends on the call that fills it.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct SIZE {
  LONG cx;
  LONG cy;
};
using LPPOINT = POINT*;

// Opaque handles of the window layer. A menu, an icon, an accelerator table and
// a font are objects of this layer; the pointers are their identities.
struct HMENU__;
using HMENU = HMENU__*;
// The handle tags are declared and not defined here, so a handle can be passed and compared but
// not dereferenced through this header. Each tag is a separate type, which lets the compiler
// refuse a menu where a font is expected; HCURSOR is the exception, being the same type as HICON.
struct HACCEL__;
using HACCEL = HACCEL__*;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HFONT__;
using HFONT = HFONT__*;
struct HPALETTE__;
using HPALETTE = HPALETTE__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HDC__;
using HDC = HDC__*;
// As platform/os/Process.h has them.
using HMODULE = void*;
using HINSTANCE = void*;
struct HTREEITEM__;
using HTREEITEM = HTREEITEM__*;
struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Masks before narrowing, so the upper half of a 64-bit parameter is dropped on purpose. For
// 0x56781234 this yields 0x1234 and HIWORD yields 0x5678.
constexpr WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(uintptr_t v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(uintptr_t v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
// Both halves are unsigned, so a low half of 0xFFFF cannot spill sign bits into the high one:
// MAKELONG(0xFFFF, 1) is 0x0001FFFF.
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(MAKELONG(lo, hi)); }
// The packed value passes through the unsigned DWORD, so on a 64-bit build the upper 32 bits of
// the parameter are zero, even when the high half stands for a negative number.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
constexpr LRESULT MAKELRESULT(WORD lo, WORD hi) { return static_cast<LRESULT>(MAKELONG(lo, hi)); }
// Coordinates can be negative, and the cast through SHORT restores the sign that packing lost. A
// window parked at -32000 is sent as 0x8300, and this turns it back into -32000, where a bare
// LOWORD would give 33536.
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(l))); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(l))); }
// The bytes are promoted to int for the shift, so the high byte is not lost: MAKEWORD(0x34, 0x12)
// is 0x1234.
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) { return static_cast<WORD>(lo | (hi << 8)); }

// Red sits in the lowest byte, the reverse of the usual hexadecimal colour notation. RGB(212, 208,
// 200) is 0x00C8D0D4, and the top byte stays zero.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// A resource named by number.
inline LPCSTR MAKEINTRESOURCE(uintptr_t id) { return reinterpret_cast<LPCSTR>(id & 0xFFFF); }
// Tells a number from a real string by its address: anything below 0x10000 counts as a number. A
// null name also passes this test, so check for null first where the two must be told apart.
inline bool IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<uintptr_t>(name) >> 16) == 0; }

// Shares the null value with HWND_DESKTOP, so only the call that takes the handle decides which
// meaning applies. The other insertion markers are small or all-ones pointers that must be
// compared, never looked up as windows.
inline HWND const HWND_TOP = nullptr;
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
inline HWND const HWND_DESKTOP = nullptr;

// The 44-byte placement record that programs store with their settings.
struct WINDOWPLACEMENT {
  // Holds the size of the record in bytes; GetWindowPlacement writes 44 here.
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  // The rectangle the window has when it is neither minimised nor maximised, which is why it can
  // be stored while the window is in either state.
  RECT rcNormalPosition;
};
// Twelve bytes of UINTs, two 8-byte points and a 16-byte rectangle make 44. A wider LONG or an
// added field would stop the build here instead of making stored placements unreadable.
static_assert(sizeof(WINDOWPLACEMENT) == 44);
inline constexpr UINT WPF_SETMINPOSITION = 0x0001;
// Reported for a window that was maximised when it was minimised, so that a later restore is known
// to lead back to the maximised state.
inline constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;

// The common head of WM_NOTIFY data. Records for particular notifications begin with it, so a
// receiver reads the code first and only then casts to the larger type.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
using LPNMHDR = NMHDR*;

// The geometry fields run in reverse, cy, cx, y, x. Code that fills the record by position has to
// follow that order, or sizes and positions change places without any compiler error.
struct CREATESTRUCT {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  // Extended style bits, kept apart from style because the two sets reuse the same bit values for
  // different things.
  DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// The flags are the SWP_ ones; a position or size whose SWP_NO bit is set carries no request.
struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

// GetClassInfo fills this by position, so a field added in the middle shifts every later value
// there.
struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

// What BeginPaint hands to the painter. The device context may be null, so paint code must test it
// before drawing.
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
};

// A negative lfHeight asks for a character height and a positive one for a cell height, as in the
// Windows font mapper. The face name has 32 bytes including its terminator, so at most 31
// characters fit.
struct LOGFONT {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[32];
};

// tmHeight is the sum of ascent and descent, and the internal leading lies within it; external
// leading is extra space that the caller adds between lines.
struct TEXTMETRIC {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
};

// One keyboard shortcut. With FVIRTKEY in fVirt, key is a virtual-key code and the shift, control
// and alt bits say which modifiers must be held; without it, key is a character code.
struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

// Messages beyond those of platform/os/Messages.h.
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_SETREDRAW = 0x000B;
// Answers with a length that excludes the terminator, so a buffer for WM_GETTEXT needs one more
// byte than this.
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
// A nonzero answer means the background has been dealt with.
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_SETCURSOR = 0x0020;
// lParam points to a MINMAXINFO that the receiver edits in place.
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_GETICON = 0x007F;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_INITMENU = 0x0116;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MENUSELECT = 0x011F;
inline constexpr UINT WM_ENTERIDLE = 0x0121;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_PARENTNOTIFY = 0x0210;
inline constexpr UINT WM_MDICREATE = 0x0220;
inline constexpr UINT WM_MDIDESTROY = 0x0221;
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
inline constexpr UINT WM_MDIGETACTIVE = 0x0229;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_UNDO = 0x0304;
inline constexpr UINT WM_QUERYENDSESSION = 0x0011;
inline constexpr UINT WM_COPYDATA = 0x004A;

// WM_ACTIVATE
inline constexpr WORD WA_INACTIVE = 0;
// SetActiveWindow sends this in the low word of wParam; the receiver tests that word against
// WA_INACTIVE to learn whether it gains or loses activation.
inline constexpr WORD WA_ACTIVE = 1;
inline constexpr WORD WA_CLICKACTIVE = 2;

// WM_SIZE
inline constexpr UINT SIZE_RESTORED = 0;
// Arrives with a client size of zero by zero, so layout code should look at the kind before it
// divides by or stores the dimensions.
inline constexpr UINT SIZE_MINIMIZED = 1;
inline constexpr UINT SIZE_MAXIMIZED = 2;

// WM_SYSCOMMAND
inline constexpr UINT SC_SIZE = 0xF000;
// The system uses the low four bits of the command for itself, so mask wParam with 0xFFF0 before
// comparing: 0xF012 is still SC_MOVE.
inline constexpr UINT SC_MOVE = 0xF010;
inline constexpr UINT SC_MINIMIZE = 0xF020;
inline constexpr UINT SC_MAXIMIZE = 0xF030;
inline constexpr UINT SC_CLOSE = 0xF060;
inline constexpr UINT SC_RESTORE = 0xF120;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
// The top bit, so a style holding it turns negative when read as a signed LONG. Test styles with a
// bit mask, not with a comparison against zero.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Made of two bits, WS_BORDER and WS_DLGFRAME. A window has a caption only when both are set, so
// compare the masked value with WS_CAPTION; a plain nonzero test would also accept a window with
// just a border.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
// The same bit as WS_MINIMIZEBOX. It marks the start of a group on a control and a minimise box on
// a captioned window, so the kind of window decides the reading.
inline constexpr DWORD WS_GROUP = 0x00020000;
// The same bit as WS_MAXIMIZEBOX, told apart in the same way: a tab stop on controls, a maximise
// box on frames.
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Comes to 0x00CF0000. WS_OVERLAPPED adds nothing, being zero, so an overlapped window is
// recognised by the absence of WS_POPUP and WS_CHILD.
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
inline constexpr DWORD WS_CHILDWINDOW = WS_CHILD;

inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
inline constexpr DWORD WS_EX_MDICHILD = 0x00000040;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
inline constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
// Marks a window whose children join the tab order of the dialog around it; GetNextDlgTabItem goes
// into such a window instead of stopping on it.
inline constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;

// Dialog styles.
inline constexpr DWORD DS_ABSALIGN = 0x01;
inline constexpr DWORD DS_SYSMODAL = 0x02;
inline constexpr DWORD DS_3DLOOK = 0x04;
inline constexpr DWORD DS_FIXEDSYS = 0x08;
inline constexpr DWORD DS_LOCALEDIT = 0x20;
inline constexpr DWORD DS_SETFONT = 0x40;
// The dialog styles live in the low 16 bits, which other window classes use for their own
// purposes. Check that the window is a dialog before testing them.
inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr DWORD DS_NOIDLEMSG = 0x100;
inline constexpr DWORD DS_SETFOREGROUND = 0x200;
inline constexpr DWORD DS_CONTROL = 0x0400;
inline constexpr DWORD DS_CENTER = 0x0800;
inline constexpr DWORD DS_CENTERMOUSE = 0x1000;
inline constexpr DWORD DS_CONTEXTHELP = 0x2000;

// The smallest int, which no real coordinate is expected to have. It stands for a position or size
// left to the system.
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// ShowWindow.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
// Several commands share a number under two names, as here and with SW_MAXIMIZE, so a switch can
// list only one name of such a pair.
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;
// WM_SHOWWINDOW's reason when an owner is minimised or restored.
inline constexpr int SW_PARENTCLOSING = 1;
// Sent in the lParam of WM_SHOWWINDOW, not given to ShowWindow, where 3 would mean maximise.
inline constexpr int SW_PARENTOPENING = 3;

// SetWindowPos.
inline constexpr UINT SWP_NOSIZE = 0x0001;
// The SWP_NO bits are negative: with flags of zero a call moves, sizes, reorders, repaints and
// activates. Name everything that is to stay as it is.
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;

// GetWindow.
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
// Next means further back in the z-order and previous means nearer the front.
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;

// GetAncestor.
inline constexpr UINT GA_PARENT = 1;
inline constexpr UINT GA_ROOT = 2;
inline constexpr UINT GA_ROOTOWNER = 3;

// Get/SetWindowLongPtr.
inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_HINSTANCE = -6;
inline constexpr int GWLP_HWNDPARENT = -8;
// System slots have negative indexes; indexes from zero up belong to the window's own extra data,
// as DWLP_MSGRESULT does.
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_USERDATA = -21;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWL_WNDPROC = GWLP_WNDPROC;
inline constexpr int GWL_USERDATA = GWLP_USERDATA;
inline constexpr int GWL_ID = GWLP_ID;
inline constexpr int DWLP_MSGRESULT = 0;
inline constexpr int DWL_MSGRESULT = 0;

// RedrawWindow.
inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_FRAME = 0x0400;

// System metrics.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_CXMIN = 28;
inline constexpr int SM_CYMIN = 29;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
// An alias of SM_CXFRAME, so the two names cannot share a switch as separate cases.
inline constexpr int SM_CXSIZEFRAME = SM_CXFRAME;
inline constexpr int SM_CYSIZEFRAME = SM_CYFRAME;
inline constexpr int SM_CXFIXEDFRAME = SM_CXDLGFRAME;
inline constexpr int SM_CYFIXEDFRAME = SM_CYDLGFRAME;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
inline constexpr int SM_CXMAXIMIZED = 61;
inline constexpr int SM_CYMAXIMIZED = 62;
inline constexpr int SM_CMONITORS = 80;

// SystemParametersInfo.
inline constexpr UINT SPI_GETWORKAREA = 0x0030;

// System colours.
inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_3DFACE = COLOR_BTNFACE;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
inline constexpr int COLOR_HOTLIGHT = 26;

// Virtual keys.
inline constexpr UINT VK_LBUTTON = 0x01;
inline constexpr UINT VK_RBUTTON = 0x02;
inline constexpr UINT VK_CANCEL = 0x03;
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
// The Alt key, in spite of the name.
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_PAUSE = 0x13;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F2 = 0x71;
inline constexpr UINT VK_F3 = 0x72;
inline constexpr UINT VK_F4 = 0x73;
inline constexpr UINT VK_F5 = 0x74;
inline constexpr UINT VK_F6 = 0x75;
inline constexpr UINT VK_F7 = 0x76;
inline constexpr UINT VK_F8 = 0x77;
inline constexpr UINT VK_F9 = 0x78;
inline constexpr UINT VK_F10 = 0x79;
inline constexpr UINT VK_F11 = 0x7A;
inline constexpr UINT VK_F12 = 0x7B;

// Stock objects the suite asks for.
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int DEFAULT_GUI_FONT = 17;
inline constexpr int SYSTEM_FONT = 13;

inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

// Standard identifiers of dialogs and frames.
inline constexpr int IDCLOSE = 8;
inline constexpr int IDHELP = 9;
// Shared by controls that are never looked up, so it does not identify one window. Stored in an
// unsigned id it becomes 0xFFFFFFFF and must be cast back to int to compare equal.
inline constexpr int IDC_STATIC = -1;
