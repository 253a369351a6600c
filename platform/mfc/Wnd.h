#pragma once
// The class layer: command targets with message maps, command-update objects
// and CWnd, the object a program attaches to a window.
//
// Message maps are written as in the original:
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//     ON_BN_CLICKED(IDC_BROWSE, &CMyDlg::OnBrowse)
//     ON_MESSAGE(1334, &CMyDlg::OnDoAction)
//   END_MESSAGE_MAP()
// The standard window messages (WM_TIMER, WM_SIZE, WM_CLOSE, ...) reach the
// virtual handlers of CWnd (OnTimer, OnSize, OnClose, ...) without entries;
// the ON_WM_xxx() entries are accepted and mean nothing. Override those
// handlers with `override`, so a signature slip is a compile error.
#include <atomic>
#include <functional>

#include "platform/mfc/Exception.h"
#include "platform/mfc/Geometry.h"
#include "platform/mfc/String.h"
#include "platform/mfc/WinUser.h"
#include "platform/mfc/WindowModel.h"

class CCmdTarget;
class CCmdUI;
class CMenu;
class CWnd;
class CDataExchange;
class CScrollBar;
class CFont;
struct CCreateContext;

struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
};

struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;
// Sent to a frame's descendants at idle time: control bars update their command states.
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;

namespace tw::mfc {

enum class MapKind {
  End,
  Message,
  Command,
  CommandEx,
  CommandRange,
  Update,
  UpdateRange,
  Control,
  ControlRange,
  Notify,
  NotifyEx,
  NotifyRange,
  NotifyExRange,
  ReflectNotify,
  ReflectControl,
};

// One handler of a message map, bound to a member function. `call` gets the
// target, the command or control id, and the message's parameters; for
// notifications wParam is the LRESULT* and lParam the NMHDR*, for update
// handlers lParam is the CCmdUI*. Commands report through the result whether
// they took the command.
struct MessageMapEntry {
  MapKind kind = MapKind::End;
  UINT message = 0;
  UINT code = 0;
  UINT id = 0;
  UINT lastId = 0;
  std::function<LRESULT(CCmdTarget*, UINT, WPARAM, LPARAM)> call;
};

struct MessageMap {
  const MessageMap* (*base)();
  const MessageMapEntry* entries;
};

template <class T>
MessageMapEntry MapMessage(UINT message, LRESULT (T::*f)(WPARAM, LPARAM)) {
  return {MapKind::Message, message, 0, 0, 0,
          [f](CCmdTarget* t, UINT, WPARAM w, LPARAM l) -> LRESULT { return (static_cast<T*>(t)->*f)(w, l); }};
}
template <class T>
MessageMapEntry MapCommand(UINT id, void (T::*f)()) {
  return {MapKind::Command, WM_COMMAND, 0, id, id, [f](CCmdTarget* t, UINT, WPARAM, LPARAM) -> LRESULT {
            (static_cast<T*>(t)->*f)();
            return TRUE;
          }};
}
template <class T>
MessageMapEntry MapCommandEx(UINT id, BOOL (T::*f)(UINT)) {
  return {MapKind::CommandEx, WM_COMMAND, 0, id, id,
          [f](CCmdTarget* t, UINT i, WPARAM, LPARAM) -> LRESULT { return (static_cast<T*>(t)->*f)(i); }};
}
template <class T>
MessageMapEntry MapCommandRange(UINT first, UINT last, void (T::*f)(UINT)) {
  return {MapKind::CommandRange, WM_COMMAND, 0, first, last, [f](CCmdTarget* t, UINT i, WPARAM, LPARAM) -> LRESULT {
            (static_cast<T*>(t)->*f)(i);
            return TRUE;
          }};
}
template <class T>
MessageMapEntry MapUpdate(UINT first, UINT last, void (T::*f)(CCmdUI*)) {
  return {MapKind::Update, WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), first, last,
          [f](CCmdTarget* t, UINT, WPARAM, LPARAM l) -> LRESULT {
            (static_cast<T*>(t)->*f)(reinterpret_cast<CCmdUI*>(l));
            return TRUE;
          }};
}
template <class T>
MessageMapEntry MapControl(UINT code, UINT id, void (T::*f)()) {
  return {MapKind::Control, WM_COMMAND, code, id, id, [f](CCmdTarget* t, UINT, WPARAM, LPARAM) -> LRESULT {
            (static_cast<T*>(t)->*f)();
            return TRUE;
          }};
}
template <class T>
MessageMapEntry MapControlRange(UINT code, UINT first, UINT last, void (T::*f)(UINT)) {
  return {MapKind::ControlRange, WM_COMMAND, code, first, last, [f](CCmdTarget* t, UINT i, WPARAM, LPARAM) -> LRESULT {
            (static_cast<T*>(t)->*f)(i);
            return TRUE;
          }};
}
template <class T>
MessageMapEntry MapNotify(UINT code, UINT id, void (T::*f)(NMHDR*, LRESULT*)) {
  return {MapKind::Notify, WM_NOTIFY, code, id, id, [f](CCmdTarget* t, UINT, WPARAM w, LPARAM l) -> LRESULT {
            (static_cast<T*>(t)->*f)(reinterpret_cast<NMHDR*>(l), reinterpret_cast<LRESULT*>(w));
            return TRUE;
          }};
}
template <class T>
MessageMapEntry MapNotifyRange(UINT code, UINT first, UINT last, void (T::*f)(UINT, NMHDR*, LRESULT*)) {
  return {MapKind::NotifyRange, WM_NOTIFY, code, first, last, [f](CCmdTarget* t, UINT i, WPARAM w, LPARAM l) -> LRESULT {
            (static_cast<T*>(t)->*f)(i, reinterpret_cast<NMHDR*>(l), reinterpret_cast<LRESULT*>(w));
            return TRUE;
          }};
}
template <class T>
MessageMapEntry MapNotifyEx(UINT code, UINT first, UINT last, BOOL (T::*f)(UINT, NMHDR*, LRESULT*)) {
  return {MapKind::NotifyEx, WM_NOTIFY, code, first, last, [f](CCmdTarget* t, UINT i, WPARAM w, LPARAM l) -> LRESULT {
            return (static_cast<T*>(t)->*f)(i, reinterpret_cast<NMHDR*>(l), reinterpret_cast<LRESULT*>(w));
          }};
}
template <class T>
MessageMapEntry MapReflectNotify(UINT code, void (T::*f)(NMHDR*, LRESULT*)) {
  return {MapKind::ReflectNotify, WM_NOTIFY, code, 0, 0, [f](CCmdTarget* t, UINT, WPARAM w, LPARAM l) -> LRESULT {
            (static_cast<T*>(t)->*f)(reinterpret_cast<NMHDR*>(l), reinterpret_cast<LRESULT*>(w));
            return TRUE;
          }};
}
template <class T>
MessageMapEntry MapReflectControl(UINT code, void (T::*f)()) {
  return {MapKind::ReflectControl, WM_COMMAND, code, 0, 0, [f](CCmdTarget* t, UINT, WPARAM, LPARAM) -> LRESULT {
            (static_cast<T*>(t)->*f)();
            return TRUE;
          }};
}

}  // namespace tw::mfc

#define DECLARE_MESSAGE_MAP()                                     \
 protected:                                                       \
  static const ::tw::mfc::MessageMap* GetThisMessageMap();        \
  const ::tw::mfc::MessageMap* GetMessageMap() const override;    \
                                                                  \
 public:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                            \
  const ::tw::mfc::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const ::tw::mfc::MessageMap* theClass::GetThisMessageMap() {                            \
    using ThisClass = theClass;                                                           \
    using TheBaseClass = baseClass;                                                       \
    static const ::tw::mfc::MessageMapEntry kEntries[] = {
#define END_MESSAGE_MAP()                                                            \
  ::tw::mfc::MessageMapEntry{}                                                       \
  };                                                                                 \
  static const ::tw::mfc::MessageMap kMap{&TheBaseClass::GetThisMessageMap, kEntries}; \
  return &kMap;                                                                      \
  }

#define ON_MESSAGE(message, fn) ::tw::mfc::MapMessage<ThisClass>(message, fn),
#define ON_REGISTERED_MESSAGE(variable, fn) ::tw::mfc::MapMessage<ThisClass>(variable, fn),
#define ON_COMMAND(id, fn) ::tw::mfc::MapCommand<ThisClass>(id, fn),
#define ON_COMMAND_EX(id, fn) ::tw::mfc::MapCommandEx<ThisClass>(id, fn),
#define ON_COMMAND_RANGE(first, last, fn) ::tw::mfc::MapCommandRange<ThisClass>(first, last, fn),
#define ON_UPDATE_COMMAND_UI(id, fn) ::tw::mfc::MapUpdate<ThisClass>(id, id, fn),
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn) ::tw::mfc::MapUpdate<ThisClass>(first, last, fn),
#define ON_CONTROL(code, id, fn) ::tw::mfc::MapControl<ThisClass>(code, id, fn),
#define ON_CONTROL_RANGE(code, first, last, fn) ::tw::mfc::MapControlRange<ThisClass>(code, first, last, fn),
#define ON_NOTIFY(code, id, fn) ::tw::mfc::MapNotify<ThisClass>(code, id, fn),
#define ON_NOTIFY_RANGE(code, first, last, fn) ::tw::mfc::MapNotifyRange<ThisClass>(code, first, last, fn),
#define ON_NOTIFY_EX(code, id, fn) ::tw::mfc::MapNotifyEx<ThisClass>(code, id, id, fn),
#define ON_NOTIFY_EX_RANGE(code, first, last, fn) ::tw::mfc::MapNotifyEx<ThisClass>(code, first, last, fn),
#define ON_NOTIFY_REFLECT(code, fn) ::tw::mfc::MapReflectNotify<ThisClass>(code, fn),
#define ON_CONTROL_REFLECT(code, fn) ::tw::mfc::MapReflectControl<ThisClass>(code, fn),
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_SELENDCANCEL(id, fn) ON_CONTROL(CBN_SELENDCANCEL, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SETFOCUS(id, fn) ON_CONTROL(LBN_SETFOCUS, id, fn)
#define ON_LBN_KILLFOCUS(id, fn) ON_CONTROL(LBN_KILLFOCUS, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn) ON_CONTROL(STN_DBLCLK, id, fn)
// The standard messages go to CWnd's virtual handlers; these entries stay for
// readability and add nothing.
#define ON_WM_CREATE()
#define ON_WM_DESTROY()
#define ON_WM_NCDESTROY()
#define ON_WM_CLOSE()
#define ON_WM_TIMER()
#define ON_WM_SIZE()
#define ON_WM_MOVE()
#define ON_WM_MOVING()
#define ON_WM_SETFOCUS()
#define ON_WM_KILLFOCUS()
#define ON_WM_PAINT()
#define ON_WM_KEYDOWN()
#define ON_WM_KEYUP()
#define ON_WM_CHAR()
#define ON_WM_SYSKEYDOWN()
#define ON_WM_SYSCOMMAND()
#define ON_WM_LBUTTONDOWN()
#define ON_WM_LBUTTONUP()
#define ON_WM_LBUTTONDBLCLK()
#define ON_WM_RBUTTONDOWN()
#define ON_WM_RBUTTONUP()
#define ON_WM_MOUSEMOVE()
#define ON_WM_CONTEXTMENU()
#define ON_WM_SHOWWINDOW()
#define ON_WM_ACTIVATE()
#define ON_WM_INITMENUPOPUP()
#define ON_WM_SETTINGCHANGE()
#define ON_WM_GETMINMAXINFO()
#define ON_WM_HSCROLL()
#define ON_WM_VSCROLL()
#define ON_WM_DEVICECHANGE()
#define ON_WM_ENABLE()
#define ON_WM_HELPINFO()
#define ON_WM_ERASEBKGND()
#define ON_WM_QUERYDRAGICON()
#define ON_WM_CTLCOLOR()

class CCmdTarget : public CObject {
 public:
  ~CCmdTarget() override = default;
  // Finds the handler for a command (CN_COMMAND or a control notification
  // code), a command update (CN_UPDATE_COMMAND_UI, extra = CCmdUI*) or a
  // notification (MAKELONG(code, WM_NOTIFY), extra = AFX_NOTIFY*) in the
  // message maps and runs it; with `handlerInfo` it only reports whether one
  // exists. True when handled.
  virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);

  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

 protected:
  static const tw::mfc::MessageMap* GetThisMessageMap();
  virtual const tw::mfc::MessageMap* GetMessageMap() const;
  friend class CWnd;
};

// The state of one command's user interface (menu item, tool bar button,
// control) while its update handler runs.
class CCmdUI {
 public:
  virtual ~CCmdUI() = default;
  virtual void Enable(BOOL on = TRUE);
  virtual void SetCheck(int check = 1);
  virtual void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
  virtual void SetText(LPCTSTR text);
  void ContinueRouting() { m_bContinueRouting = TRUE; }
  // Asks `target` to update this item; with `disableIfNoHandler` an item
  // whose command nobody handles is greyed. True when an update handler ran.
  BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CMenu* m_pMenu = nullptr;
  CMenu* m_pSubMenu = nullptr;
  CWnd* m_pOther = nullptr;
  CMenu* m_pParentMenu = nullptr;
  UINT m_nIndexMax = 0;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
  // What the handlers asked for, for callers that apply it themselves.
  BOOL m_bEnabled = TRUE;
  int m_nCheck = -1;
};

struct HELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  HWND hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
};

class CWnd : public CCmdTarget {
 public:
  CWnd();
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  operator HWND() const { return m_hWnd; }  // NOLINT
  HWND GetSafeHwnd() const { return m_hWnd; }
  bool operator==(const CWnd& other) const { return m_hWnd == other.m_hWnd; }

  // The program's object of a window, or the layer's permanent wrapper of the
  // window's class (a CEdit for an edit, ...); nullptr for no window.
  static CWnd* FromHandle(HWND hwnd);
  static CWnd* FromHandlePermanent(HWND hwnd);
  BOOL Attach(HWND hwnd);
  HWND Detach();
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                      CCreateContext* context = nullptr);
  virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                        int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual void PostNcDestroy();

  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The default handling of the message being handled now.
  LRESULT Default();
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual void DoDataExchange(CDataExchange* dx);
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  // Enables and checks the controls whose commands `target` updates.
  void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler);
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);

  // A modal loop for this window (as CDialog::DoModal runs one).
  int RunModalLoop(DWORD flags = 0);
  virtual BOOL ContinueModal();
  virtual void EndModalLoop(int result);

  // Messages.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
  BOOL KillTimer(UINT_PTR id);

  // Family.
  CWnd* GetDlgItem(int id) const;
  void GetDlgItem(int id, HWND* hwnd) const;
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int id);
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* parent);
  CWnd* GetOwner() const;
  void SetOwner(CWnd* owner);
  CWnd* GetTopLevelParent() const;
  CWnd* GetParentOwner() const;
  class CFrameWnd* GetParentFrame() const;
  class CFrameWnd* GetTopLevelFrame() const;
  CWnd* GetWindow(UINT relation) const;
  CWnd* GetNextWindow(UINT relation = GW_HWNDNEXT) const { return GetWindow(relation); }
  CWnd* GetTopWindow() const { return GetWindow(GW_CHILD); }
  CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
  CWnd* GetNextDlgGroupItem(CWnd* control, BOOL previous = FALSE) const;
  CWnd* GetDescendantWindow(int id, BOOL onlyPermanent = FALSE) const;
  BOOL IsChild(const CWnd* wnd) const;
  CWnd* GetSafeOwner() const;
  static CWnd* GetSafeOwner(CWnd* parent, HWND* topLevel = nullptr);

  // Text.
  void SetWindowText(LPCTSTR text);
  int GetWindowText(LPTSTR buffer, int size) const;
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  void SetDlgItemText(int id, LPCTSTR text);
  int GetDlgItemText(int id, LPTSTR buffer, int size) const;
  int GetDlgItemText(int id, CString& text) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int first, int last, int check);
  int GetCheckedRadioButton(int first, int last) const;
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  HICON SetIcon(HICON icon, BOOL big);
  HICON GetIcon(BOOL big) const;

  // Styles and state.
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetActiveWindow();
  static CWnd* GetActiveWindow();
  BOOL SetForegroundWindow();
  static CWnd* GetForegroundWindow();
  void BringWindowToTop();
  void SetRedraw(BOOL redraw = TRUE);
  void SetWindowContextHelpId(DWORD id);
  DWORD GetWindowContextHelpId() const;
  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* menu);
  void DrawMenuBar();
  CMenu* GetSystemMenu(BOOL revert) const;

  // Geometry.
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags);
  void GetWindowRect(LPRECT rect) const;
  void GetClientRect(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const;
  void MapWindowPoints(CWnd* to, LPRECT rect) const;
  BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
  void CenterWindow(CWnd* alternateOwner = nullptr);
  void MapDialogRect(LPRECT rect) const;

  // Painting: the invalid state is kept; the device contexts are the drawing layer's.
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  void ValidateRect(LPCRECT rect);
  void UpdateWindow();
  BOOL RedrawWindow(LPCRECT rect = nullptr, void* region = nullptr, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);

  int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);

  // Handlers of the standard messages; each one's default is the window's
  // default handling of the message.
  virtual int OnCreate(LPCREATESTRUCT cs);
  virtual void OnDestroy();
  virtual void OnNcDestroy();
  virtual void OnClose();
  virtual void OnTimer(UINT_PTR id);
  virtual void OnSize(UINT type, int cx, int cy);
  virtual void OnMove(int x, int y);
  virtual void OnMoving(UINT side, LPRECT rect);
  virtual void OnSetFocus(CWnd* oldWnd);
  virtual void OnKillFocus(CWnd* newWnd);
  virtual void OnPaint();
  virtual BOOL OnEraseBkgnd(HDC dc);
  virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
  virtual void OnKeyUp(UINT key, UINT repeat, UINT flags);
  virtual void OnChar(UINT ch, UINT repeat, UINT flags);
  virtual void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
  virtual void OnSysChar(UINT ch, UINT repeat, UINT flags);
  virtual void OnSysCommand(UINT id, LPARAM lParam);
  virtual void OnLButtonDown(UINT flags, CPoint point);
  virtual void OnLButtonUp(UINT flags, CPoint point);
  virtual void OnLButtonDblClk(UINT flags, CPoint point);
  virtual void OnRButtonDown(UINT flags, CPoint point);
  virtual void OnRButtonUp(UINT flags, CPoint point);
  virtual void OnMouseMove(UINT flags, CPoint point);
  virtual void OnContextMenu(CWnd* wnd, CPoint point);
  virtual void OnShowWindow(BOOL show, UINT status);
  virtual void OnActivate(UINT state, CWnd* other, BOOL minimized);
  virtual void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  virtual void OnSettingChange(UINT flags, LPCTSTR section);
  virtual void OnGetMinMaxInfo(MINMAXINFO* info);
  virtual void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar);
  virtual void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);
  virtual BOOL OnDeviceChange(UINT event, DWORD_PTR data);
  virtual void OnEnable(BOOL enable);
  virtual BOOL OnHelpInfo(HELPINFO* info);

  // Set by a modal loop run on this window.
  int m_nModalResult = -1;
  // The window procedure that handled the window before this object (the
  // class's own procedure for windows made through the object).
  WNDPROC m_pfnSuper = nullptr;

 protected:
  static const tw::mfc::MessageMap* GetThisMessageMap();
  const tw::mfc::MessageMap* GetMessageMap() const override;
  // Runs the reflected form of a child's notification through the child's own map.
  static BOOL ReflectLastMsg(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // True while CreateEx runs. A creation that fails destroys the window it
  // began, and PostNcDestroy comes then too: an object that deletes itself
  // there leaves itself to its maker, which sees the failure.
  bool IsBeingCreated() const { return m_bBeingCreated; }

  std::atomic<bool> m_bModalContinue{false};

 private:
  bool m_bBeingCreated = false;
};

// The hourglass while a long step runs; the depth is kept for renderers.
class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  void Restore() {}
};

namespace tw::mfc {
// How many wait cursors are up on the calling thread.
int WaitCursorDepth();
// The message the calling thread's window procedure is handling now.
const MSG* CurrentMessage();
// The window procedure that routes messages to attached objects.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace tw::mfc
