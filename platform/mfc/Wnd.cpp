/*
 * Routes each message of a window to the C++ object attached to it, and gives the rest of CWnd as
 * thin calls on the window handle. AfxWndProc finds the object through the window's record and
 * calls WindowProc, which tries OnWndMsg (commands, notifications, message maps, then virtual
 * handlers) and falls back to DefWindowProc. Commands and notifications go on to OnCmdMsg, which
 * walks the maps from the most derived class to the base. Object and record point at each other
 * through m_hWnd and data->object, and attaching, detaching and destruction must keep the two in
 * step.
 */
#include "platform/mfc/Wnd.h"

#include <vector>

#include "platform/mfc/App.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/Font.h"
#include "platform/mfc/Frame.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/MessageBoxes.h"
#include "platform/os/Clock.h"
#include "platform/os/Handles.h"

namespace tw::mfc {
namespace {

// The messages being handled on this thread, innermost last. It is a stack because a handler can
// send further messages before it returns, and Default must then find its own message again.
thread_local std::vector<MSG> t_messages;

// Both ends count, so an entry for a single id needs lastId equal to id. A range of 100 to 103
// takes 103 but not 104.
bool InRange(UINT id, const MessageMapEntry& e) { return id >= e.id && id <= e.lastId; }

}  // namespace

// The pointer leads into the vector, so it holds only until the next message is pushed or popped.
// Copy what is needed before sending anything.
const MSG* CurrentMessage() { return t_messages.empty() ? nullptr : &t_messages.back(); }

// The window procedure of windows with an attached object. The object may be deleted while it
// handles the message (PostNcDestroy is the usual place), so nothing after the WindowProc call
// touches it.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowData* data = FindWindowData(hwnd);
  CWnd* object = data ? data->object : nullptr;
  // A window whose object was detached can still have this procedure, and its messages then go to
  // the procedure of its class. If that is AfxWndProc too, null is passed instead, since calling
  // it would come straight back here without end.
  if (!object) {
    WNDPROC proc = data && data->windowClass ? data->windowClass->proc : nullptr;
    return CallWindowProc(proc == &AfxWndProc ? nullptr : proc, hwnd, message, wParam, lParam);
  }
  // Default reads the message from here, so it has to be pushed before the object sees it and
  // popped once the object is done.
  t_messages.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}});
  LRESULT result = 0;
  try {
    result = object->WindowProc(message, wParam, lParam);
  } catch (CException* e) {
    // The window's handler failed; the user hears of it unless the handler
    // already told them (CUserException), and the message counts as refused.
    if (!dynamic_cast<CUserException*>(e)) e->ReportError(MB_ICONEXCLAMATION);
    e->Delete();
    // In Win32 a result of -1 from WM_CREATE makes the creation fail, so a handler that threw
    // leaves no half-built window. For other messages the result is 0.
    result = message == WM_CREATE ? -1 : 0;
    // The failed handler may not have validated the window. Without this the area would stay
    // invalid, and WM_PAINT would come again and fail again.
    if (message == WM_PAINT) ValidateRect(hwnd, nullptr);
  }
  t_messages.pop_back();
  return result;
}

// The old procedure must be saved in m_pfnSuper before it is replaced, because DefWindowProc
// passes on to it what the object leaves unhandled.
void AttachCreatedObject(WindowData& window, CWnd* object) {
  object->m_hWnd = window.hwnd;
  object->m_pfnSuper = window.proc;
  window.object = object;
  window.proc = &AfxWndProc;
  // A new object may paint differently, so the cached answer of PaintsItself is dropped.
  window.paintsItself = -1;
}

// Finds the answer by sending a real WM_PAINT and watching whether CWnd::OnPaint ran. An override
// that calls the base OnPaint therefore counts as not painting itself.
bool PaintsItself(HWND hwnd) {
  WindowData* data = FindWindowData(hwnd);
  // Only an object that receives the window's messages paints it.
  if (!data || !data->object || data->proc != &AfxWndProc || data->threadId != GetCurrentThreadId()) return false;
  if (data->paintsItself < 0) {
    // Cleared first, since an earlier paint may have left it set. CWnd::OnPaint sets it again if
    // the message gets that far.
    data->defaultPaint = false;
    ::SendMessage(hwnd, WM_PAINT, 0, 0);
    // The paint may have destroyed the window.
    data = FindWindowData(hwnd);
    if (!data) return false;
    data->paintsItself = data->defaultPaint ? 0 : 1;
  }
  return data->paintsItself == 1;
}

// OnNcDestroy normally has cleared both pointers by now; this covers an object whose handling of
// WM_NCDESTROY did not reach it. The handle is compared first so that an object which has since
// taken another window keeps it.
void DetachDestroyedObject(WindowData& window) {
  if (window.object) {
    if (window.object->m_hWnd == window.hwnd) window.object->m_hWnd = nullptr;
    window.object = nullptr;
  }
  // The record owns the wrapper. With a null handle its destructor returns at once and does not
  // look up the dying window.
  if (window.wrapper) window.wrapper->m_hWnd = nullptr;
}

}  // namespace tw::mfc

using tw::mfc::FindWindowData;
using tw::mfc::MapKind;
using tw::mfc::MessageMap;
using tw::mfc::MessageMapEntry;
using tw::mfc::WindowData;

// ---- CCmdTarget

const MessageMap* CCmdTarget::GetThisMessageMap() {
  // The one default entry is the End mark at which the loops over a map stop. A map without such a
  // mark would be read past its end.
  static const MessageMapEntry kEntries[] = {MessageMapEntry{}};
  // The null base ends the walk through the maps, as CCmdTarget is the root of the chain.
  static const MessageMap kMap{nullptr, kEntries};
  return &kMap;
}

const MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Finds the handler for a command, a control's code, a notification or a user interface update.
// Maps are searched from the most derived class down to the base, and entries in the order they
// stand, so the first match wins unless it is an Ex handler that declines.
BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // A notification is packed by OnNotify with WM_NOTIFY in the high word and its code in the low
  // one. NM_CLICK, which is -2, arrives as 0x004EFFFE: the high word 0x004E marks it as a
  // notification and 0xFFFE is compared with the entry.
  const bool notify = HIWORD(static_cast<uintptr_t>(static_cast<unsigned>(code))) == WM_NOTIFY;
  for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
    for (const MessageMapEntry* e = map->entries; e->kind != MapKind::End; ++e) {
      bool match = false;
      switch (e->kind) {
        case MapKind::Update:
        case MapKind::UpdateRange:
          match = code == CN_UPDATE_COMMAND_UI && tw::mfc::InRange(id, *e);
          break;
        case MapKind::Command:
        case MapKind::CommandEx:
        case MapKind::CommandRange:
          match = code == CN_COMMAND && tw::mfc::InRange(id, *e);
          break;
        case MapKind::Control:
        case MapKind::ControlRange:
          // In MFC, CN_COMMAND and BN_CLICKED are both 0, so a button click can be taken by a
          // Command entry as well as by a Control entry with that code. Whichever stands first
          // gets it.
          match = !notify && code != CN_UPDATE_COMMAND_UI && static_cast<UINT>(code) == e->code &&
                  tw::mfc::InRange(id, *e);
          break;
        case MapKind::Notify:
        case MapKind::NotifyEx:
        case MapKind::NotifyRange:
        case MapKind::NotifyExRange:
          match = notify && LOWORD(static_cast<unsigned>(code)) == LOWORD(e->code) && tw::mfc::InRange(id, *e);
          break;
        default: break;
      }
      if (!match) continue;
      // With handlerInfo the caller only asks whether a handler exists. The target is filled in
      // and nothing is called; DoUpdate relies on this to probe for a command handler without
      // running the command.
      if (handlerInfo) {
        handlerInfo->pTarget = this;
        return TRUE;
      }
      // An update handler answers through the CCmdUI in extra and its return value is ignored, so
      // the first match ends the search.
      if (code == CN_UPDATE_COMMAND_UI) {
        e->call(this, id, 0, reinterpret_cast<LPARAM>(extra));
        return TRUE;
      }
      if (notify) {
        auto* n = static_cast<AFX_NOTIFY*>(extra);
        const LRESULT handled =
            e->call(this, id, reinterpret_cast<WPARAM>(n ? n->pResult : nullptr), reinterpret_cast<LPARAM>(n ? n->pNMHDR : nullptr));
        // A plain notification handler ends the search whatever it returns. An Ex handler that
        // returns 0 declines, and the search goes on with later entries and then the base maps.
        if (handled || (e->kind != MapKind::NotifyEx && e->kind != MapKind::NotifyExRange)) return TRUE;
        continue;
      }
      const LRESULT handled = e->call(this, id, 0, 0);
      // The same rule for commands: only a CommandEx handler can pass the command on, by returning
      // 0.
      if (handled || e->kind != MapKind::CommandEx) return TRUE;
    }
  }
  return FALSE;
}

namespace {
// How many wait cursors are open on this thread. It is a count so that nested CWaitCursor objects
// and Begin/End pairs end the wait only when the outermost one does.
thread_local int t_waitCursors = 0;
}  // namespace

int tw::mfc::WaitCursorDepth() { return t_waitCursors; }
CWaitCursor::CWaitCursor() { ++t_waitCursors; }
CWaitCursor::~CWaitCursor() { --t_waitCursors; }
void CCmdTarget::BeginWaitCursor() { ++t_waitCursors; }
// An End without a Begin leaves the count at 0 instead of making it negative, which would swallow
// the next Begin.
void CCmdTarget::EndWaitCursor() {
  if (t_waitCursors > 0) --t_waitCursors;
}
// The wait state is only a count here, so there is no cursor shape to set again.
void CCmdTarget::RestoreWaitCursor() {}

// ---- CCmdUI

void CCmdUI::Enable(BOOL on) {
  // The flag tells DoUpdate that the state was decided, so that it does not disable the item on
  // its own account.
  m_bEnabled = on;
  m_bEnableChanged = TRUE;
  // Menu items are addressed by position, and an entry with a submenu is not changed. For a
  // control about to be disabled that has the focus, the focus first moves to the next control of
  // the dialog, as a disabled window would otherwise keep it and the keyboard would seem dead.
  if (m_pMenu && !m_pSubMenu)
    m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
  else if (m_pOther && !on && ::GetFocus() == m_pOther->m_hWnd)
    m_pOther->GetParent()->SendMessage(WM_NEXTDLGCTL, 0, FALSE);
  if (m_pOther) m_pOther->EnableWindow(on);
}

void CCmdUI::SetCheck(int check) {
  m_nCheck = check;
  if (m_pMenu && !m_pSubMenu)
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
  else if (m_pOther)
    m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
}

void CCmdUI::SetText(LPCTSTR text) {
  if (m_pMenu && !m_pSubMenu) {
    // ModifyMenu replaces the item's flags along with its text, so the grayed, disabled and
    // checked bits are read first and handed back. Without them a new text would enable and
    // uncheck the item.
    const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)), m_nID,
                        text);
  } else if (m_pOther) {
    m_pOther->SetWindowText(text);
  }
}

// Asks the target's update handler for the item's state and returns whether there was one. With
// disableIfNoHandler, an item without an update handler is enabled exactly when its command has a
// handler.
BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
  if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;  // separators and unnamed items
  m_bEnableChanged = FALSE;
  const BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
  if (!handled && disableIfNoHandler && !m_bEnableChanged) {
    // For example, a button with id 1001 that has a click handler but no update handler is found
    // by this probe and enabled; with neither handler it is disabled.
    AFX_CMDHANDLERINFO info{nullptr};
    Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
  }
  return handled;
}

// ---- CWnd

CWnd::CWnd() = default;

// Destroys the window along with the object, but only when the object is the one attached to it.
CWnd::~CWnd() {
  if (!m_hWnd) return;
  WindowData* data = FindWindowData(m_hWnd);
  // A wrapper made by FromHandle has a handle too, but is not the record's object. Deleting it
  // must leave the window alone.
  if (!data || data->object != this) return;
  // The object goes before its window: the window is destroyed without it.
  const HWND hwnd = m_hWnd;
  // The procedure and both pointers are reset before DestroyWindow, so that WM_DESTROY and
  // WM_NCDESTROY do not reach an object whose derived part is already gone. Handlers for these
  // messages, and PostNcDestroy, therefore do not run on this path.
  data->proc = m_pfnSuper ? m_pfnSuper : data->windowClass->proc;
  data->object = nullptr;
  m_hWnd = nullptr;
  // Win32 lets a window be destroyed only on its own thread. From another thread the window stays
  // open without its object.
  if (data->threadId == GetCurrentThreadId()) ::DestroyWindow(hwnd);
}

// The map is empty because the standard messages are dispatched by the switch in OnWndMsg. It
// links the maps of derived classes to that of CCmdTarget.
const MessageMap* CWnd::GetThisMessageMap() {
  static const MessageMapEntry kEntries[] = {MessageMapEntry{}};
  static const MessageMap kMap{&CCmdTarget::GetThisMessageMap, kEntries};
  return &kMap;
}

const MessageMap* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

// Gives the attached object or else a wrapper, made on first use and kept in the record, so
// repeated calls return the same pointer. The record owns the wrapper: callers must not delete it
// or use it after the window is gone. A wrapper receives no messages, because data->object stays
// null.
CWnd* CWnd::FromHandle(HWND hwnd) {
  WindowData* data = FindWindowData(hwnd);
  if (!data) return nullptr;
  if (data->object) return data->object;
  if (!data->wrapper) {
    // The class's own factory comes first, so that the wrapper of a control can have the C++ type
    // that fits its class.
    CWnd* made = data->windowClass && data->windowClass->wrapper ? data->windowClass->wrapper() : new CWnd;
    made->m_hWnd = hwnd;
    data->wrapper.reset(made);
  }
  return data->wrapper.get();
}

// Unlike FromHandle it makes no wrapper, so null can also mean a living window that no object is
// attached to.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  WindowData* data = FindWindowData(hwnd);
  return data ? data->object : nullptr;
}

// Links object and window without changing the window procedure, so messages do not start to
// arrive; SubclassWindow does that. A window that already has another object is refused, while
// attaching the same object again succeeds.
BOOL CWnd::Attach(HWND hwnd) {
  WindowData* data = FindWindowData(hwnd);
  if (!data || (data->object && data->object != this)) return FALSE;
  data->object = this;
  m_hWnd = hwnd;
  return TRUE;
}

// The window lives on and keeps its procedure. If that is AfxWndProc, it finds no object from then
// on and uses the procedure of the window's class.
HWND CWnd::Detach() {
  const HWND hwnd = m_hWnd;
  if (WindowData* data = FindWindowData(hwnd); data && data->object == this) data->object = nullptr;
  m_hWnd = nullptr;
  return hwnd;
}

// Attaches the object and puts AfxWndProc in front of the window's present procedure, so that the
// object sees each message first.
BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!Attach(hwnd)) return FALSE;
  WindowData* data = FindWindowData(hwnd);
  // If AfxWndProc is already in place, it must not be stored as m_pfnSuper, where unhandled
  // messages would be sent round in a circle.
  if (data->proc != &tw::mfc::AfxWndProc) {
    m_pfnSuper = data->proc;
    data->proc = &tw::mfc::AfxWndProc;
  }
  data->paintsItself = -1;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  HWND control = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
  return control ? SubclassWindow(control) : FALSE;
}

// Puts the saved procedure back before detaching, because Detach clears m_hWnd and the record
// could then no longer be found.
HWND CWnd::UnsubclassWindow() {
  if (WindowData* data = FindWindowData(m_hWnd); data && data->object == this && m_pfnSuper) {
    data->proc = m_pfnSuper;
    m_pfnSuper = nullptr;
  }
  return Detach();
}

// Turns the rectangle into a position and a size: left 10, top 20, right 110, bottom 45 becomes a
// window at 10, 20 that is 100 wide and 25 high. As in Win32, a child's id travels in the menu
// argument.
BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext* context) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
  // The fields are filled by position, and CREATESTRUCT holds the height before the width and y
  // before x.
  CREATESTRUCT cs{param, nullptr, idOrMenu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                  className, exStyle};
  // PreCreateWindow may change any field or refuse the creation. From here on, only the values in
  // cs count and not the parameters.
  if (!PreCreateWindow(cs)) return FALSE;
  // A guard object clears the flag on each way out, an exception included.
  struct SCreating {
    explicit SCreating(bool& flag) : flag_(flag) { flag_ = true; }
    ~SCreating() { flag_ = false; }
    bool& flag_;
  } creating(m_bBeingCreated);
  const HWND hwnd = tw::mfc::CreateWindowFor(this, cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style),
                                             cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent,
                                             reinterpret_cast<UINT_PTR>(cs.hMenu), cs.lpCreateParams);
  return hwnd != nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

// Called last by OnNcDestroy, with m_hWnd already null. An object made with new can delete itself
// in an override.
void CWnd::PostNcDestroy() {}

// Once OnWndMsg returns TRUE, no member is used again, which matters because WM_NCDESTROY may have
// deleted the object.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

// Passes the message to the procedure the window had before the object came, which for a control
// is where its behaviour lives. AfxWndProc is left out as a target because it would call the
// object again.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper && m_pfnSuper != &tw::mfc::AfxWndProc) return CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Handles the current message as if the object had no handler, with the parameters as they
// arrived. Values that an override changes before calling the base handler therefore have no
// effect. Outside of any message the result is 0.
LRESULT CWnd::Default() {
  const MSG* msg = tw::mfc::CurrentMessage();
  return msg ? DefWindowProc(msg->message, msg->wParam, msg->lParam) : 0;
}

// Returns TRUE when the message was handled, with its answer in *result. FALSE makes WindowProc
// pass it to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *result = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    LRESULT r = 0;
    const auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || !OnNotify(wParam, lParam, &r)) return FALSE;
    *result = r;
    return TRUE;
  }
  // Map entries come before the virtual handlers, so a class that maps WM_PAINT never gets OnPaint
  // called for it. A match is final, whatever the handler returns.
  for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
    for (const MessageMapEntry* e = map->entries; e->kind != MapKind::End; ++e)
      if (e->kind == MapKind::Message && e->message == message) {
        *result = e->call(this, 0, wParam, lParam);
        return TRUE;
      }
  const HWND w = reinterpret_cast<HWND>(wParam);
  // Each case counts as handled even when the virtual function is the default one, since that
  // calls Default itself. Handlers without a return value leave *result at the 0 that WindowProc
  // set.
  switch (message) {
    case WM_CREATE: *result = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); return TRUE;
    case WM_DESTROY: OnDestroy(); return TRUE;
    // The object may no longer exist after this call, so the case only returns.
    case WM_NCDESTROY: OnNcDestroy(); return TRUE;
    case WM_CLOSE: OnClose(); return TRUE;
    case WM_TIMER: OnTimer(wParam); return TRUE;
    // The low word is the client width and the high word the height: 0x01E00280 means 640 by 480.
    case WM_SIZE: OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;
    // Positions are signed, as a window can lie left of or above the origin. A low word of 0xFFF6
    // has to become -10, which LOWORD would give as 65526.
    case WM_MOVE: OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return TRUE;
    case WM_MOVING: OnMoving(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam)); *result = TRUE; return TRUE;
    case WM_SETFOCUS: OnSetFocus(FromHandle(w)); return TRUE;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(w)); return TRUE;
    case WM_PAINT: OnPaint(); return TRUE;
    case WM_ERASEBKGND: *result = OnEraseBkgnd(reinterpret_cast<HDC>(wParam)); return TRUE;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_KEYUP: OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_CHAR: OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_SYSKEYDOWN: OnSysKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_SYSCHAR: OnSysChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_SYSCOMMAND: OnSysCommand(static_cast<UINT>(wParam), lParam); return TRUE;
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(wParam), CPoint(lParam)); return TRUE;
    case WM_LBUTTONUP: OnLButtonUp(static_cast<UINT>(wParam), CPoint(lParam)); return TRUE;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(static_cast<UINT>(wParam), CPoint(lParam)); return TRUE;
    case WM_RBUTTONDOWN: OnRButtonDown(static_cast<UINT>(wParam), CPoint(lParam)); return TRUE;
    case WM_RBUTTONUP: OnRButtonUp(static_cast<UINT>(wParam), CPoint(lParam)); return TRUE;
    case WM_MOUSEMOVE: OnMouseMove(static_cast<UINT>(wParam), CPoint(lParam)); return TRUE;
    case WM_CONTEXTMENU: OnContextMenu(FromHandle(w), CPoint(lParam)); return TRUE;
    case WM_SHOWWINDOW: OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); return TRUE;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam));
      return TRUE;
    case WM_INITMENUPOPUP:
      OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(static_cast<uintptr_t>(lParam)),
                      HIWORD(static_cast<uintptr_t>(lParam)));
      return TRUE;
    case WM_SETTINGCHANGE: OnSettingChange(static_cast<UINT>(wParam), reinterpret_cast<LPCTSTR>(lParam)); return TRUE;
    case WM_GETMINMAXINFO: OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return TRUE;
    // In Win32 lParam is 0 when the window's own scroll bar moved. FromHandle then finds no window
    // and the handler gets a null pointer.
    case WM_HSCROLL:
      OnHScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
      return TRUE;
    case WM_VSCROLL:
      OnVScroll(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
      return TRUE;
    case WM_DEVICECHANGE: *result = OnDeviceChange(static_cast<UINT>(wParam), static_cast<DWORD_PTR>(lParam)); return TRUE;
    case WM_ENABLE: OnEnable(static_cast<BOOL>(wParam)); return TRUE;
    case WM_HELP: *result = OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam)); return TRUE;
    default: return FALSE;
  }
}

// Offers a message that a control sent to its parent to the control's own object first. Only
// attached objects are asked, as a wrapper stands for a control the program has no class for.
BOOL CWnd::ReflectLastMsg(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  CWnd* object = FromHandlePermanent(child);
  return object ? object->OnChildNotify(message, wParam, lParam, result) : FALSE;
}

// Looks for a reflected handler in the control's own maps. The handler gets the address of its
// result in wParam, and its first match ends the search.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const MapKind kind = message == WM_NOTIFY ? MapKind::ReflectNotify : MapKind::ReflectControl;
  const UINT code = message == WM_NOTIFY ? reinterpret_cast<NMHDR*>(lParam)->code : HIWORD(wParam);
  for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
    for (const MessageMapEntry* e = map->entries; e->kind != MapKind::End; ++e)
      if (e->kind == kind && LOWORD(e->code) == LOWORD(code)) {
        LRESULT r = 0;
        e->call(this, 0, reinterpret_cast<WPARAM>(&r), lParam);
        if (result) *result = r;
        return TRUE;
      }
  return FALSE;
}

// Splits WM_COMMAND into id and code. A control with id 1005 that sends EN_CHANGE gives wParam
// 0x030003ED, so the id is 0x03ED and the code 0x0300.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const HWND control = reinterpret_cast<HWND>(lParam);
  int code = HIWORD(wParam);
  if (!control) {
    if (id == 0) return FALSE;
    // A menu or accelerator command runs only while its user interface is enabled.
    CCmdUI state;
    // This CCmdUI has neither a menu nor a control, so an update handler that calls Enable changes
    // only the field tested below.
    state.m_nID = id;
    OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
    // TRUE reports the disabled command as handled, so it is dropped and does not go on to the
    // default procedure.
    if (!state.m_bEnabled) return TRUE;
    code = CN_COMMAND;
  } else {
    // The control's own object comes before the parent's maps; if it takes the message, the
    // parent's handler is not called.
    if (ReflectLastMsg(control, WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
    if (id == 0) return FALSE;
  }
  return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header->hwndFrom && ReflectLastMsg(header->hwndFrom, WM_NOTIFY, 0, lParam, result)) return TRUE;
  // The handler writes its answer straight into the caller's result through this pair, which
  // OnCmdMsg unpacks again.
  AFX_NOTIFY notify{result, header};
  return OnCmdMsg(static_cast<UINT>(header->idFrom), static_cast<int>(MAKELONG(LOWORD(header->code), WM_NOTIFY)), &notify,
                  nullptr);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

void CWnd::DoDataExchange(CDataExchange*) {}

// Runs the exchange between controls and members, from the controls when saveAndValidate is set. A
// failed validation throws CUserException and gives FALSE; values exchanged before the throw keep
// their new state. Other exceptions go on to the caller.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (CUserException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler) {
  WindowData* data = FindWindowData(m_hWnd);
  if (!data) return;
  // The list is copied because an update handler may create or destroy windows. For a child that
  // has gone meanwhile, FromHandle gives null and the loop skips it.
  for (HWND child : std::vector<HWND>(data->children)) {
    CWnd* control = FromHandle(child);
    const int id = control ? control->GetDlgCtrlID() : 0;
    // 0xFFFF is the id that labels commonly share (IDC_STATIC), so it cannot name one control.
    if (!control || id == 0 || id == 0xFFFF) continue;
    CCmdUI state;
    state.m_nID = static_cast<UINT>(id);
    state.m_pOther = control;
    const bool isButton = (control->SendMessage(WM_GETDLGCODE) & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
    // Only buttons are disabled for want of a handler. An edit or a list without one is normal and
    // has to stay usable.
    state.DoUpdate(target, disableIfNoHandler && isButton);
  }
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
  WindowData* data = FindWindowData(m_hWnd);
  if (!data) return;
  // Works on a copy, since a receiver may destroy itself or its siblings; the record is not read
  // again after the first send. Each child gets the message before its own descendants do.
  for (HWND child : std::vector<HWND>(data->children)) {
    ::SendMessage(child, message, wParam, lParam);
    if (deep)
      if (CWnd* c = FromHandle(child)) c->SendMessageToDescendants(message, wParam, lParam, deep);
  }
}

int CWnd::RunModalLoop(DWORD) {
  // Set before the loop starts, so an EndModalLoop called earlier has no effect on this run.
  m_bModalContinue = true;
  tw::os::RunModalLoop([this] { return !m_bModalContinue.load(); });
  return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return m_bModalContinue.load() ? TRUE : FALSE; }

void CWnd::EndModalLoop(int result) {
  // The result is stored before the flag falls, because RunModalLoop may return and read it as
  // soon as the flag is down. The notification comes last, so that a loop it wakes finds the flag
  // already cleared.
  m_nModalResult = result;
  m_bModalContinue = false;
  KernelNotifyAll();
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapse, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
void CWnd::GetDlgItem(int id, HWND* hwnd) const { *hwnd = ::GetDlgItem(m_hWnd, id); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
int CWnd::SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWLP_ID, id)); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* parent) { return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr)); }

// Prefers the owner and falls back to the parent. GetParentOwner asks in the opposite order, so
// the two differ for a child that was given an owner by SetOwner.
CWnd* CWnd::GetOwner() const {
  WindowData* data = FindWindowData(m_hWnd);
  if (!data) return nullptr;
  return FromHandle(data->owner ? data->owner : data->parent);
}

// A null owner on a child makes GetOwner answer with the parent again.
void CWnd::SetOwner(CWnd* owner) {
  if (WindowData* data = FindWindowData(m_hWnd)) data->owner = owner ? owner->m_hWnd : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }

CWnd* CWnd::GetParentOwner() const {
  WindowData* data = FindWindowData(m_hWnd);
  if (!data) return nullptr;
  return FromHandle(data->parent ? data->parent : data->owner);
}

// The search starts at the parent, so a frame does not find itself.
CFrameWnd* CWnd::GetParentFrame() const {
  for (CWnd* p = GetParent(); p; p = p->GetParent())
    if (auto* frame = dynamic_cast<CFrameWnd*>(p)) return frame;
  return nullptr;
}

// Starts with the window itself if it is a frame, then climbs from frame to frame and keeps the
// last one. The result is null when there is no frame at all.
CFrameWnd* CWnd::GetTopLevelFrame() const {
  CFrameWnd* top = dynamic_cast<CFrameWnd*>(const_cast<CWnd*>(this));
  for (CFrameWnd* f = GetParentFrame(); f; f = f->GetParentFrame()) top = f;
  return top;
}

CWnd* CWnd::GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const {
  return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* control, BOOL previous) const {
  return FromHandle(::GetNextDlgGroupItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

// Checks all direct children before it descends into any of them, so a near window wins over a
// deeper one with the same id. With onlyPermanent, a window without an attached object does not
// match, but its children are still searched.
CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const {
  WindowData* data = FindWindowData(m_hWnd);
  if (!data) return nullptr;
  for (HWND child : data->children) {
    WindowData* c = FindWindowData(child);
    if (c && static_cast<int>(c->id) == id && (!onlyPermanent || c->object)) return FromHandle(child);
  }
  for (HWND child : data->children)
    if (CWnd* c = FromHandle(child))
      if (CWnd* found = c->GetDescendantWindow(id, onlyPermanent)) return found;
  return nullptr;
}

BOOL CWnd::IsChild(const CWnd* wnd) const { return wnd && ::IsChild(m_hWnd, wnd->m_hWnd); }

CWnd* CWnd::GetSafeOwner() const { return GetSafeOwner(const_cast<CWnd*>(this)); }

// Without a parent the program's main window is used, and either is replaced by its top-level
// ancestor, since a dialog is owned by a top-level window. With neither, the owner and *topLevel
// are null.
CWnd* CWnd::GetSafeOwner(CWnd* parent, HWND* topLevel) {
  CWnd* owner = parent ? parent : AfxGetMainWnd();
  if (owner) owner = owner->GetTopLevelParent();
  if (topLevel) *topLevel = owner ? owner->m_hWnd : nullptr;
  return owner;
}

void CWnd::SetWindowText(LPCTSTR text) { ::SetWindowText(m_hWnd, text); }
int CWnd::GetWindowText(LPTSTR buffer, int size) const { return ::GetWindowText(m_hWnd, buffer, size); }

void CWnd::GetWindowText(CString& text) const {
  // One more place than the length is needed for the closing zero: "abc" has length 3 and takes a
  // buffer of 4. ReleaseBuffer then sets the string's length back to the text found.
  const int n = ::GetWindowTextLength(m_hWnd);
  ::GetWindowText(m_hWnd, text.GetBufferSetLength(n + 1), n + 1);
  text.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
void CWnd::SetDlgItemText(int id, LPCTSTR text) { ::SetDlgItemText(m_hWnd, id, text); }
int CWnd::GetDlgItemText(int id, LPTSTR buffer, int size) const {
  return static_cast<int>(::GetDlgItemText(m_hWnd, id, buffer, size));
}

int CWnd::GetDlgItemText(int id, CString& text) const {
  // Emptied first, so that a missing control gives an empty text and 0 instead of the caller's old
  // string.
  text.Empty();
  if (CWnd* item = GetDlgItem(id)) item->GetWindowText(text);
  return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}
void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
void CWnd::CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }

// Returns the first checked button in the range, both ends included, or 0 when none is checked.
int CWnd::GetCheckedRadioButton(int first, int last) const {
  for (int id = first; id <= last; ++id)
    if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
  return 0;
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
  ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
  return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
}

HICON CWnd::SetIcon(HICON icon, BOOL big) {
  return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_SETICON, big ? 1 : 0, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL big) const {
  return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_GETICON, big ? 1 : 0, 0));
}

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }

// Removes bits first and then adds, so a bit named in both ends up set: 0x5 with 0x1 removed and
// 0x2 added gives 0x6. When nothing changes it returns FALSE and does not apply the flags.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  const DWORD old = GetStyle();
  const DWORD now = (old & ~remove) | add;
  if (now == old) return FALSE;
  ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(now));
  // Position, size and order are held fixed, so only the extra flags act, such as SWP_FRAMECHANGED
  // to have the border worked out anew.
  if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

// Follows the same rules as ModifyStyle, on the extended style.
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
  const DWORD old = GetExStyle();
  const DWORD now = (old & ~remove) | add;
  if (now == old) return FALSE;
  ::SetWindowLong(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(now));
  if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
void CWnd::SetRedraw(BOOL redraw) { ::SendMessage(m_hWnd, WM_SETREDRAW, redraw, 0); }

void CWnd::SetWindowContextHelpId(DWORD id) {
  if (WindowData* data = FindWindowData(m_hWnd)) data->contextHelpId = static_cast<int>(id);
}

DWORD CWnd::GetWindowContextHelpId() const {
  WindowData* data = FindWindowData(m_hWnd);
  return data ? static_cast<DWORD>(data->contextHelpId) : 0;
}

CMenu* CWnd::GetMenu() const {
  WindowData* data = FindWindowData(m_hWnd);
  // A child has no menu bar in Win32, so the answer for one is null.
  return data && !data->parent ? CMenu::FromHandle(data->menu) : nullptr;
}

BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr); }
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
CMenu* CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags) {
  HWND after = nullptr;
  // The special places 1, -1 and -2 (HWND_BOTTOM, HWND_TOPMOST and HWND_NOTOPMOST) come as numbers
  // in the pointer. They have to be sorted out before anything reads m_hWnd through it. A null
  // pointer means HWND_TOP.
  const uintptr_t raw = reinterpret_cast<uintptr_t>(insertAfter);
  if (raw == 1 || raw == static_cast<uintptr_t>(-1) || raw == static_cast<uintptr_t>(-2))
    after = reinterpret_cast<HWND>(raw);  // &CWnd::wndBottom and friends passed as numbers
  else if (insertAfter)
    after = insertAfter->m_hWnd;
  return ::SetWindowPos(m_hWnd, after, x, y, width, height, flags);
}

void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }

// Treats left and top as one POINT and right and bottom as another, which works because the fields
// of RECT lie in that order.
void CWnd::ScreenToClient(LPRECT rect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }

void CWnd::ClientToScreen(LPRECT rect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
  ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
}

// A RECT is passed as its two corner points. A null target stands for the screen.
void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const {
  ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const { return ::GetWindowPlacement(m_hWnd, placement); }
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) { return ::SetWindowPlacement(m_hWnd, placement); }

// Centres a child in its parent's client area. A top-level window is centred on the alternate
// owner or its own owner, or in the work area when that window is missing, hidden or minimised.
void CWnd::CenterWindow(CWnd* alternateOwner) {
  CRect mine;
  GetWindowRect(&mine);
  CRect area;
  WindowData* data = FindWindowData(m_hWnd);
  if (!data) return;
  if (data->parent) {
    ::GetClientRect(data->parent, &area);
  } else {
    HWND around = alternateOwner ? alternateOwner->m_hWnd : data->owner;
    if (around && ::IsWindowVisible(around) && !::IsIconic(around)) ::GetWindowRect(around, &area);
    else ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  }
  // In an area from 0 to 800, a window 300 wide gets x = (800 - 300) / 2 = 250.
  int x = area.left + (area.Width() - mine.Width()) / 2;
  int y = area.top + (area.Height() - mine.Height()) / 2;
  if (!data->parent) {
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A window 1200 wide in a work area from 0 to 1024 would have the bound -176; it
    // becomes 0, and the window starts at the left edge.
    x = std::clamp(x, static_cast<int>(work.left), std::max(static_cast<int>(work.left), static_cast<int>(work.right) - mine.Width()));
    y = std::clamp(y, static_cast<int>(work.top), std::max(static_cast<int>(work.top), static_cast<int>(work.bottom) - mine.Height()));
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT rect, void* region, UINT flags) { return ::RedrawWindow(m_hWnd, rect, region, flags); }

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
  return tw::mfc::ShowMessageBox(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

// A result of -1 refuses the creation, so an override should call this first and stop if it fails.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }

// The last message of a window. Default runs first, while m_hWnd and m_pfnSuper still lead to the
// old procedure.
void CWnd::OnNcDestroy() {
  Default();
  if (CWinThread* thread = AfxGetThread(); thread && thread->m_pMainWnd == this) {
    thread->m_pMainWnd = nullptr;
    // Only the end of the application's own main window quits the program. Another thread just
    // forgets its main window.
    if (thread == AfxGetApp()) ::PostQuitMessage(0);
  }
  if (WindowData* data = FindWindowData(m_hWnd); data && data->object == this) {
    data->object = nullptr;
    if (m_pfnSuper) data->proc = m_pfnSuper;
  }
  m_hWnd = nullptr;
  // Must stay the last step, because an override may delete the object.
  PostNcDestroy();
}

// These base handlers ignore their arguments and let Default pass on the original message. An
// override that does not call its base suppresses the standard behaviour: without it WM_CLOSE, for
// one, no longer destroys the window.
void CWnd::OnClose() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnMoving(UINT, LPRECT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnPaint() {
  // Reaching this line shows PaintsItself that the object leaves the painting to its class.
  if (WindowData* data = FindWindowData(m_hWnd)) data->defaultPaint = true;
  Default();
}
// A result other than zero says that the background has been erased, so the default procedure's
// answer has to be passed back.
BOOL CWnd::OnEraseBkgnd(HDC) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnSettingChange(UINT, LPCTSTR) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
BOOL CWnd::OnDeviceChange(UINT, DWORD_PTR) { return static_cast<BOOL>(Default()); }
void CWnd::OnEnable(BOOL) { Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
