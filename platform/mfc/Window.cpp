// The window registry and the window functions: creation and destruction,
// parents and owners, z-order, geometry, show states, placement, enabling,
// focus and activation, text.
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/mfc/Menu.h"
#include "platform/mfc/TextMetrics.h"
#include "platform/mfc/Wnd.h"
#include "platform/mfc/WindowModel.h"
#include "platform/os/Thread.h"

namespace tw::mfc {
namespace {

// A call carried to the window's own thread; handled before the window
// procedure sees anything. The number lies in the range Windows keeps for
// itself, so no program message uses it.
constexpr UINT kRunOnThreadMessage = 0x03FE;

// The fixed desktop that all geometry here is measured against. The task bar takes the bottom 40
// rows, which leaves a work area of 1280 by 984.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kTaskBarHeight = 40;

// Owns the window records and class records. The mutex covers the containers here, not the fields
// of a WindowData nor its list of children, which belong to the window's own thread.
struct Registry {
  std::mutex mutex;
  std::unordered_map<HWND, std::unique_ptr<WindowData>> windows;
  std::vector<HWND> topLevel;  // front first, every thread
  std::map<std::string, std::unique_ptr<WindowClassInfo>> classes;  // upper-cased names
};

// The first call builds the registry, and C++ makes that safe across threads. The mutex is not
// recursive: do not call FindWindowData, or anything that uses it, while holding the lock.
Registry& Reg() {
  static auto* registry = new Registry;  // never destroyed: windows may outlive statics
  return *registry;
}

// Focus, activation and capture are kept per thread, so code that changes them for a window has to
// run on that window's thread. The key table below is shared by the whole process.
thread_local HWND t_focus = nullptr;
thread_local HWND t_active = nullptr;
thread_local HWND t_capture = nullptr;
std::atomic<bool> g_keys[256];
int g_cascade = 0;

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// plain chars above 127 can be.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool OnOwnThread(const WindowData& w) { return w.threadId == GetCurrentThreadId(); }

// Goes by the style bit, while the z-order helpers below go by the parent field. CreateWindowFor
// keeps the two in step by setting a parent exactly when WS_CHILD is given.
bool IsTopLevel(const WindowData& w) { return (w.style & WS_CHILD) == 0; }

// WM_SIZE carries the client size and WM_MOVE the client area's corner, not the outer rectangle. A
// captioned window with a thick frame at 100,50 and 300 by 200 in size reports 292 by 173 and
// 104,73. The WORD casts keep negative positions in 16 bits, from which GET_X_LPARAM recovers the
// sign.
void SendSizeAndMove(WindowData& w, UINT sizeType) {
  const RECT client = ClientRectOf(w);
  const POINT offset = ClientOffsetOf(w);
  ::SendMessage(w.hwnd, WM_SIZE, sizeType, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  ::SendMessage(w.hwnd, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(w.rect.left + offset.x), static_cast<WORD>(w.rect.top + offset.y)));
}

// Thickness of one side of the frame, with the widest kind winning: 4 for a sizing frame, 3 for a
// dialog frame on a top-level window, 1 for a plain border.
int FrameWidth(const WindowData& w) {
  if (w.style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  // WS_CAPTION contains WS_DLGFRAME, so a captioned top-level window without a sizing frame also
  // lands here. DS_MODALFRAME is tested only on dialogs because other classes use that low bit
  // differently.
  if (IsTopLevel(w) && ((w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME) ||
                        (w.isDialog && (w.style & DS_MODALFRAME))))
    return GetSystemMetrics(SM_CXDLGFRAME);
  return (w.style & WS_BORDER) ? 1 : 0;
}

// Takes the window out of the one z-order list that holds it, either the parent's children or the
// shared top-level list. Its parent field is left alone for the caller to deal with.
void Unlink(WindowData& w) {
  if (w.parent) {
    if (WindowData* p = FindWindowData(w.parent)) std::erase(p->children, w.hwnd);
  } else {
    std::lock_guard<std::mutex> lock(Reg().mutex);
    std::erase(Reg().topLevel, w.hwnd);
  }
}

// Index 0 is the front in both kinds of list. Removing before inserting keeps a window from
// appearing twice.
void MoveToFront(WindowData& w) {
  if (w.parent) {
    if (WindowData* p = FindWindowData(w.parent)) {
      std::erase(p->children, w.hwnd);
      p->children.insert(p->children.begin(), w.hwnd);
    }
    return;
  }
  std::lock_guard<std::mutex> lock(Reg().mutex);
  auto& list = Reg().topLevel;
  std::erase(list, w.hwnd);
  list.insert(list.begin(), w.hwnd);
}

void MoveAfter(WindowData& w, HWND after) {
  std::vector<HWND>* list = nullptr;
  // Created unlocked, because the branch for child windows calls FindWindowData, which takes this
  // same mutex. Only the top-level branch locks it, and the lock then lasts to the end of the
  // function.
  std::unique_lock<std::mutex> lock(Reg().mutex, std::defer_lock);
  if (w.parent) {
    WindowData* p = FindWindowData(w.parent);
    if (!p) return;
    list = &p->children;
  } else {
    lock.lock();
    list = &Reg().topLevel;
  }
  // The removal comes before the search, since erasing would invalidate an iterator found earlier.
  // With A, B, C, placing A after B gives B, C and then B, A, C.
  std::erase(*list, w.hwnd);
  if (after == HWND_BOTTOM) {
    list->push_back(w.hwnd);
    return;
  }
  auto it = std::find(list->begin(), list->end(), after);
  // A neighbour that is not in the list sends the window to the back.
  list->insert(it == list->end() ? list->end() : it + 1, w.hwnd);
}

// Strict: a window is not its own descendant. Ownership does not count, only the parent chain.
bool IsDescendant(HWND ancestor, HWND hwnd) {
  for (WindowData* w = FindWindowData(hwnd); w && w->parent; w = FindWindowData(w->parent))
    if (w->parent == ancestor) return true;
  return false;
}

// Returns the window itself when it has no parent, and null for an unknown handle, so callers can
// also use it to check a handle.
HWND TopLevelOf(HWND hwnd) {
  WindowData* w = FindWindowData(hwnd);
  while (w && w->parent) w = FindWindowData(w->parent);
  return w ? w->hwnd : nullptr;
}

// The window that becomes active when `leaving` stops being so.
HWND NextActiveAfter(const WindowData& leaving) {
  // The owner is preferred, so closing a dialog returns to the window it belonged to. Otherwise
  // the frontmost visible, enabled window of this thread is taken, and null means there is none.
  if (leaving.owner && IsWindowVisible(leaving.owner) && IsWindowEnabled(leaving.owner)) return leaving.owner;
  for (HWND h : TopLevelWindows()) {
    if (h == leaving.hwnd) continue;
    WindowData* w = FindWindowData(h);
    if (w && !w->destroying && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED)) return h;
  }
  return nullptr;
}

// Does nothing unless the window is the active one. When there is a successor, SetActiveWindow
// tells this window that it lost activation.
void Deactivate(WindowData& w) {
  if (t_active != w.hwnd) return;
  HWND next = NextActiveAfter(w);
  if (next) SetActiveWindow(next);
  else {
    // SetActiveWindow ignores a null handle, so with no successor the state is cleared and the
    // message sent from here. Clearing first lets the handler see that nothing is active.
    t_active = nullptr;
    ::SendMessage(w.hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
  }
}

// Before the window goes: owned windows are destroyed first, focus, capture
// and activation leave it.
void PrepareDestroy(WindowData& w) {
  // The list is a snapshot, and each handle is looked up again because destroying one owned window
  // can take others with it.
  for (HWND h : TopLevelWindows()) {
    WindowData* o = FindWindowData(h);
    if (o && o->owner == w.hwnd && !o->destroying) ::DestroyWindow(h);
  }
  // The focus is dropped without WM_KILLFOCUS, also when it sits in a descendant, so it cannot go
  // on naming a window that is about to vanish.
  if (t_focus && (t_focus == w.hwnd || IsDescendant(w.hwnd, t_focus))) t_focus = nullptr;
  if (t_capture == w.hwnd) t_capture = nullptr;
  DropCaretOf(w.hwnd);
  // Runs after the owned windows are gone, so none of them can be picked as the next active
  // window.
  if (IsTopLevel(w)) Deactivate(w);
  // A modal dialog destroyed under its loop ends the loop, keeping the result it had.
  if (w.isDialog && w.modal && w.object && w.object->ContinueModal()) w.object->EndModalLoop(w.object->m_nModalResult);
}

// The windows a window owns go while it is minimised and come back when it
// is restored, as the system hides and shows them (WM_SHOWWINDOW with
// SW_PARENTCLOSING, SW_PARENTOPENING); one the program hid stays hidden.
void ShowOwnedWindows(const WindowData& owner, bool show) {
  for (HWND h : TopLevelWindows()) {
    WindowData* o = FindWindowData(h);
    if (!o || o->owner != owner.hwnd || o->destroying) continue;
    // Hiding touches only visible windows and marks them; showing touches only marked ones. A
    // window that was already hidden when its owner was minimised therefore has no mark and stays
    // hidden on restore.
    if (show ? !o->hiddenWithOwner : !(o->style & WS_VISIBLE)) continue;
    o->hiddenWithOwner = !show;
    // The style bit is changed directly and not through ShowWindow, which would clear the mark
    // that has just been set.
    if (show) o->style |= WS_VISIBLE;
    else o->style &= ~WS_VISIBLE;
    ::SendMessage(h, WM_SHOWWINDOW, show ? TRUE : FALSE, show ? SW_PARENTOPENING : SW_PARENTCLOSING);
    o->needsPaint = true;
  }
}

}  // namespace

WindowData::~WindowData() = default;

// Entry point for messages to a window of this layer. It takes out the cross-thread call, wraps
// the two destruction messages in bookkeeping and passes the rest to the window's current
// procedure.
LRESULT WindowData::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRunOnThreadMessage) {
    // The parameter is the address of a function object that the sending thread holds. It stays
    // valid because SendMessage does not return until this call has finished.
    const auto* work = reinterpret_cast<const std::function<LRESULT(WindowData&)>*>(lParam);
    return (*work)(*this);
  }
  if (message == WM_DESTROY) {
    // Set before anything else so that focus and activation requests made during the teardown
    // refuse this window, and so that owner loops skip it.
    destroying = true;
    PrepareDestroy(*this);
    const LRESULT result = CallWindowProc(proc, hwnd, message, wParam, lParam);
    // A copy, because each child removes itself from the list as it goes. The children are
    // destroyed after this window's procedure has seen WM_DESTROY, so its handler can still read
    // its controls.
    const std::vector<HWND> kids = children;
    for (HWND child : kids) ::DestroyWindow(child);
    return result;
  }
  if (message == WM_NCDESTROY) {
    // The handle is kept locally because the procedure may bring about the removal of this record.
    // After the call the record is looked up again, and nothing is touched if it is gone.
    const HWND self = hwnd;
    const LRESULT result = CallWindowProc(proc, self, message, wParam, lParam);
    WindowData* me = FindWindowData(self);
    if (!me) return result;
    DetachDestroyedObject(*me);
    Unlink(*me);
    // A window takes its menu bar and system menu with it, as on Windows.
    if (me->menu && !me->parent) ::DestroyMenu(me->menu);
    ::GetSystemMenu(self, TRUE);
    // Declared outside the locked block so that the record is destroyed after the mutex is
    // released. It owns the object this method runs on, so no member may be used after the move.
    std::unique_ptr<WindowData> doomed;
    {
      std::lock_guard<std::mutex> lock(Reg().mutex);
      auto it = Reg().windows.find(self);
      if (it != Reg().windows.end()) {
        doomed = std::move(it->second);
        Reg().windows.erase(it);
      }
    }
    return result;  // `doomed` (this record) goes now
  }
  return CallWindowProc(proc, hwnd, message, wParam, lParam);
}

// The lock covers the lookup alone. The pointer stays good until WM_NCDESTROY removes the record,
// so code that sends a message, which may destroy the window, should look the handle up again
// before using it.
WindowData* FindWindowData(HWND hwnd) {
  if (!hwnd) return nullptr;
  std::lock_guard<std::mutex> lock(Reg().mutex);
  auto it = Reg().windows.find(hwnd);
  return it == Reg().windows.end() ? nullptr : it->second.get();
}

// Runs the work with the record on the window's thread and returns its result. An unknown handle
// gives 0 and sets the last error, so work whose valid answer can be 0 needs that error to tell
// the cases apart.
LRESULT RunOnWindowThread(HWND hwnd, const std::function<LRESULT(WindowData&)>& work) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // On the right thread the work is called directly, without a message. Otherwise the sender
  // waits, which is what makes it possible to pass the address of the caller's function object.
  if (OnOwnThread(*w)) return work(*w);
  return ::SendMessage(hwnd, kRunOnThreadMessage, 0, reinterpret_cast<LPARAM>(&work));
}

const WindowClassInfo* RegisterBuiltInClass(WindowClassInfo info) {
  std::lock_guard<std::mutex> lock(Reg().mutex);
  // The first registration of a name wins, and a later one gets the existing record back. Records
  // are held by pointer and stay where they are when the map grows, so windows can keep a plain
  // pointer to their class.
  auto& slot = Reg().classes[Upper(info.name)];
  if (!slot) slot = std::make_unique<WindowClassInfo>(std::move(info));
  return slot.get();
}

const WindowClassInfo* FindWindowClass(const std::string& name) {
  // Called before the lock is taken, since registering a class through RegisterBuiltInClass needs
  // the same mutex.
  EnsureBuiltInClasses();
  std::lock_guard<std::mutex> lock(Reg().mutex);
  auto it = Reg().classes.find(Upper(name));
  return it == Reg().classes.end() ? nullptr : it->second.get();
}

// Creates a window in a fixed order: check the class and parent, fill the record, register it,
// bind the object, send the creation messages, then size and show it. Handlers run during the
// later steps and may destroy the window, so a null result can come even after registration
// succeeded.
HWND CreateWindowFor(CWnd* object, DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, UINT_PTR menuOrId, LPVOID param) {
  const WindowClassInfo* cls = FindWindowClass(className ? className : kGenericWindowClass);
  if (!cls) {
    SetLastError(1407);  // ERROR_CANNOT_FIND_WND_CLASS
    return nullptr;
  }
  WindowData* parentData = parent ? FindWindowData(parent) : nullptr;
  // A child needs a live parent, whereas a top-level window may do without one.
  if ((style & WS_CHILD) && !parentData) {
    SetLastError(1406);  // ERROR_TLW_WITH_WSCHILD
    return nullptr;
  }
  auto data = std::make_unique<WindowData>();
  WindowData& w = *data;
  w.threadId = GetCurrentThreadId();
  w.windowClass = cls;
  w.style = style;
  w.exStyle = exStyle;
  w.text = windowName ? windowName : "";
  w.proc = cls->proc;
  w.font = nullptr;
  if (style & WS_CHILD) {
    w.parent = parent;
    w.id = static_cast<UINT>(menuOrId);
  } else {
    // An owner has to be a top-level window, so a control passed as parent is replaced by the
    // window that contains it.
    w.owner = parent ? TopLevelOf(parent) : nullptr;
    // The same argument is a control id for a child and a menu handle for a top-level window; only
    // WS_CHILD decides which.
    w.menu = reinterpret_cast<HMENU>(menuOrId);
    // Neither child nor popup means overlapped, and such a window gets a caption even when the
    // caller asked for none.
    if ((style & WS_POPUP) == 0) w.style |= WS_CLIPSIBLINGS | WS_CAPTION;
  }
  if (x == CW_USEDEFAULT) {
    // Only x is tested, and y is then replaced with it. Successive windows step down by 26 pixels
    // and start over after eight: the first is at 26,26, the third at 78,78, the ninth at 26,26
    // again.
    const int k = (g_cascade++ % 8) * 26;
    x = 26 + k;
    y = 26 + k;
  }
  if (width == CW_USEDEFAULT) {
    // Three quarters of the work area: 960 by 738. The height is replaced as well, whatever the
    // caller passed.
    width = kScreenWidth * 3 / 4;
    height = (kScreenHeight - kTaskBarHeight) * 3 / 4;
  }
  w.rect = RECT{x, y, x + width, y + height};
  w.normalRect = w.rect;

  // The handle comes from the registration, so the record cannot enter the map before this. The
  // reference w stays valid when the pointer is moved there, because the record itself does not
  // move.
  w.hwnd = os::RegisterWindow(data.get());
  const HWND hwnd = w.hwnd;
  {
    std::lock_guard<std::mutex> lock(Reg().mutex);
    Reg().windows[hwnd] = std::move(data);
    // New top-level windows start in front, while children are appended below, so their list keeps
    // creation order, which the tab order follows.
    if (!(style & WS_CHILD)) Reg().topLevel.insert(Reg().topLevel.begin(), hwnd);
  }
  if (parentData && (style & WS_CHILD)) parentData->children.push_back(hwnd);
  // Bound before the first message goes out, so the object is already attached when WM_NCCREATE
  // arrives.
  if (object) AttachCreatedObject(w, object);

  // Filled by position in the record's order, height before width and y before x. The style is the
  // adjusted one, with any caption added above.
  CREATESTRUCT cs{param, nullptr, w.menu, parent, height, width, y, x, static_cast<LONG>(w.style),
                  windowName, className, exStyle};
  // Either message can veto the creation, WM_NCCREATE with 0 and WM_CREATE with -1. The first veto
  // skips the second message.
  if (!::SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
      ::SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    // A handler may have destroyed the window already, so the handle is checked before it is
    // destroyed here.
    if (IsWindow(hwnd)) ::DestroyWindow(hwnd);
    return nullptr;
  }
  WindowData* alive = FindWindowData(hwnd);
  if (!alive) return nullptr;
  SendSizeAndMove(*alive, SIZE_RESTORED);
  if ((style & WS_CHILD) && parentData && !(exStyle & WS_EX_NOPARENTNOTIFY))
    ::SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(alive->id)),
                  reinterpret_cast<LPARAM>(hwnd));
  if (IsWindow(hwnd) && (style & WS_VISIBLE)) {
    // The visible bit is cleared so that ShowWindow sees a change and sends WM_SHOWWINDOW. Left
    // set, the window would count as already shown and its handlers would never hear of it.
    alive->style &= ~WS_VISIBLE;
    // Maximised wins over minimised, and both over the plain child case. A child is otherwise
    // shown without activation.
    ShowWindow(hwnd, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                     : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                     : (style & WS_CHILD)    ? SW_SHOWNA
                                             : SW_SHOW);
  }
  return IsWindow(hwnd) ? hwnd : nullptr;
}

// Returns the calling thread's windows, front first, as a copy that stays usable while windows
// come and go. The filtering happens after the lock is released because FindWindowData takes it
// again.
std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> all;
  {
    std::lock_guard<std::mutex> lock(Reg().mutex);
    all = Reg().topLevel;
  }
  std::vector<HWND> mine;
  const DWORD me = GetCurrentThreadId();
  for (HWND h : all)
    if (WindowData* w = FindWindowData(h); w && w->threadId == me) mine.push_back(h);
  return mine;
}

// Lists every window of the thread, each parent before its children. The child lists are copied
// before they are walked.
std::vector<HWND> ThreadWindows() {
  std::vector<HWND> out;
  std::function<void(HWND)> walk = [&](HWND h) {
    out.push_back(h);
    if (WindowData* w = FindWindowData(h))
      for (HWND c : std::vector<HWND>(w->children)) walk(c);
  };
  for (HWND h : TopLevelWindows()) walk(h);
  return out;
}

void DestroyThreadWindows() {
  // Destroying an owner takes its owned windows along, so later handles in the snapshot may
  // already be dead and are checked first.
  for (HWND h : TopLevelWindows())
    if (IsWindow(h)) ::DestroyWindow(h);
}

// Sends WM_COMMAND with the control's id in the low word, the code in the high word and its handle
// in lParam. A window without a parent sends nothing.
void NotifyParent(WindowData& control, WORD code) {
  if (!control.parent) return;
  ::SendMessage(control.parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control.id), code),
                reinterpret_cast<LPARAM>(control.hwnd));
}

// Fills the header and sends it synchronously, so the header may live on the caller's stack.
// Unlike the WM_COMMAND form, it falls back to the owner when there is no parent.
LRESULT NotifyParent(WindowData& control, NMHDR& header, UINT code) {
  header.hwndFrom = control.hwnd;
  header.idFrom = control.id;
  header.code = code;
  const HWND target = control.parent ? control.parent : control.owner;
  if (!target) return 0;
  return ::SendMessage(target, WM_NOTIFY, control.id, reinterpret_cast<LPARAM>(&header));
}

// Distance from the window's outer corner to its client area. With a thick frame, caption and menu
// bar that is 4 across and 4 + 19 + 19 = 42 down; a client edge adds 2 to both.
POINT ClientOffsetOf(const WindowData& w) {
  int edge = FrameWidth(w) + ((w.exStyle & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE) : 0);
  int top = edge;
  // Compares the whole mask, because WS_CAPTION is two bits and a border alone sets one of them.
  if ((w.style & WS_CAPTION) == WS_CAPTION)
    top += (w.exStyle & WS_EX_TOOLWINDOW) ? 15 : GetSystemMetrics(SM_CYCAPTION);
  if (IsTopLevel(w) && w.menu) top += GetSystemMetrics(SM_CYMENU);
  return POINT{edge, top};
}

// Takes the frame off both sides and the scroll bars off the right and bottom. A 960 by 738 window
// with a thick frame, caption and menu leaves 952 by 692. The result starts at 0,0 and is never
// negative; a minimised window has an empty client area.
RECT ClientRectOf(const WindowData& w) {
  const POINT offset = ClientOffsetOf(w);
  const int edge = offset.x;
  int width = (w.rect.right - w.rect.left) - 2 * edge;
  int height = (w.rect.bottom - w.rect.top) - offset.y - edge;
  if (w.style & WS_VSCROLL) width -= GetSystemMetrics(SM_CXVSCROLL);
  if (w.style & WS_HSCROLL) height -= GetSystemMetrics(SM_CYHSCROLL);
  if (w.iconic) width = height = 0;
  return RECT{0, 0, std::max(width, 0), std::max(height, 0)};
}

// Masks the key to the table's 256 entries, as GetKeyState does, so the two agree on any input.
void SetKeyDown(UINT virtualKey, bool down) { g_keys[virtualKey & 0xFF] = down; }

}  // namespace tw::mfc

using tw::mfc::FindWindowData;
using tw::mfc::RunOnWindowThread;
using tw::mfc::WindowData;

namespace {

// The screen position of a window's client area.
POINT ClientOrigin(HWND hwnd) {
  POINT origin{0, 0};
  // A child's rectangle is relative to its parent's client area, so the offsets are added all the
  // way up. A borderless child at 10,10 in a window at 100,50 whose client offset is 4,23 starts
  // at 114,83. An unknown handle yields 0,0.
  for (WindowData* w = FindWindowData(hwnd); w; w = FindWindowData(w->parent)) {
    const POINT offset = tw::mfc::ClientOffsetOf(*w);
    origin.x += w->rect.left + offset.x;
    origin.y += w->rect.top + offset.y;
    if (!w->parent) break;
  }
  return origin;
}

}  // namespace

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Checked here because RegisterBuiltInClass would keep the existing class without reporting it.
  if (tw::mfc::FindWindowClass(wc->lpszClassName)) {
    SetLastError(1410);  // ERROR_CLASS_ALREADY_EXISTS
    return 0;
  }
  tw::mfc::WindowClassInfo info;
  info.name = wc->lpszClassName;
  info.proc = wc->lpfnWndProc;
  info.style = wc->style;
  info.icon = wc->hIcon;
  info.cursor = wc->hCursor;
  info.background = wc->hbrBackground;
  // A menu given by number is not a readable string, so only real names are copied.
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) info.menuName = wc->lpszMenuName;
  tw::mfc::RegisterBuiltInClass(std::move(info));
  // The atom serves as a nonzero sign of success. It is not stored with the class, which is found
  // by name.
  static std::atomic<ATOM> next{0xC000};
  return next++;
}

BOOL UnregisterClass(LPCSTR, HINSTANCE) { return TRUE; }

// The name returned points into the class record in the registry, so the caller must not free or
// change it.
BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* wc) {
  const tw::mfc::WindowClassInfo* cls = className ? tw::mfc::FindWindowClass(className) : nullptr;
  if (!cls || !wc) return FALSE;
  *wc = WNDCLASS{cls->style, cls->proc, 0, 0, nullptr, cls->icon, cls->cursor, cls->background, nullptr,
                 cls->name.c_str()};
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
  WindowData* w = FindWindowData(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  const std::string& name = w->windowClass->name;
  // Leaves room for the terminator and returns the length without it: "Button" into a buffer of 4
  // gives "But" and 3.
  const int n = std::min<int>(static_cast<int>(name.size()), size - 1);
  std::memcpy(buffer, name.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE, LPVOID param) {
  // No class object is attached, so the window is driven by its class procedure alone.
  return tw::mfc::CreateWindowFor(nullptr, exStyle, className, windowName, style, x, y, width, height, parent,
                                  reinterpret_cast<UINT_PTR>(menuOrId), param);
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance, param);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A window without a procedure falls back to the default handling.
  return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProcA(hwnd, message, wParam, lParam);
}

// Text, font and icon messages read and write the record directly, so a procedure that passes them
// on here gets the stored state kept for it.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT:
      // The text is copied, so the sender may free its buffer once the call returns.
      w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      w->needsPaint = true;
      return TRUE;
    case WM_GETTEXT: {
      if (wParam == 0 || !lParam) return 0;
      char* out = reinterpret_cast<char*>(lParam);
      // wParam is the buffer size including the terminator. The zero case has returned above,
      // otherwise the subtraction would wrap to a huge number.
      const std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
      std::memcpy(out, w->text.data(), n);
      out[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT: w->font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(w->font);
    case WM_SETICON: {
      // A nonzero wParam selects the big icon and zero the small one. The previous handle goes
      // back to the sender, which can then decide what becomes of it.
      HICON& slot = wParam ? w->bigIcon : w->smallIcon;
      HICON previous = slot;
      slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON: return reinterpret_cast<LRESULT>(wParam ? w->bigIcon : w->smallIcon);
    case WM_CLOSE: ::DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND:
      // The low four bits are not part of the command and are masked off before the comparison.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: ::SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
      }
      return 0;
    // These climb from parent to parent until a window handles them, and end with 0 at the
    // top-level window.
    case WM_CONTEXTMENU:
    case WM_HELP:
    case WM_MOUSEWHEEL:
      if (w->parent) return ::SendMessage(w->parent, message, wParam, lParam);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !w->iconic) {
        HWND focus = GetFocus();
        // Focus already inside the window is left alone; otherwise each activation would take it
        // from the control that holds it.
        if (focus != hwnd && !IsChild(hwnd, focus)) SetFocus(hwnd);
      }
      return 0;
    // Clears the mark even though nothing is drawn, so a window that ignores WM_PAINT is not asked
    // again until it is invalidated.
    case WM_PAINT: w->needsPaint = false; return 0;
    case WM_ERASEBKGND: return 1;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_NCDESTROY: return 0;
    default: return 0;
  }
}

// Runs on the window's thread, like its counterpart below, so that it does not read a field while
// the owner changes it.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  return RunOnWindowThread(hwnd, [&](WindowData& w) -> LRESULT {
    switch (index) {
      case GWLP_WNDPROC: return reinterpret_cast<LRESULT>(w.proc);
      // The cast to the signed 32-bit LONG comes first, so a style with WS_POPUP returns as a
      // negative number on a 64-bit build.
      case GWL_STYLE: return static_cast<LONG>(w.style);
      case GWL_EXSTYLE: return static_cast<LONG>(w.exStyle);
      case GWLP_ID: return static_cast<LRESULT>(w.id);
      case GWLP_HWNDPARENT: return reinterpret_cast<LRESULT>(w.parent ? w.parent : w.owner);
      case GWLP_HINSTANCE: return 0;
      default: {
        // Slots without a field of their own, user data among them, live in a map, and one that
        // was never set reads as 0.
        auto it = w.longs.find(index);
        return it == w.longs.end() ? 0 : it->second;
      }
    }
  });
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  return RunOnWindowThread(hwnd, [&](WindowData& w) -> LRESULT {
    LONG_PTR previous = 0;
    switch (index) {
      case GWLP_WNDPROC:
        // The former procedure is returned so that a subclassing caller can pass messages on
        // through CallWindowProc.
        previous = reinterpret_cast<LONG_PTR>(w.proc);
        w.proc = reinterpret_cast<WNDPROC>(value);
        break;
      case GWL_STYLE:
        previous = static_cast<LONG>(w.style);
        // Only stores the bits: no message is sent. Use ShowWindow or EnableWindow to change
        // visibility or the enabled state, and SetWindowPos with SWP_FRAMECHANGED when the client
        // area changes.
        w.style = static_cast<DWORD>(value);
        break;
      case GWL_EXSTYLE:
        previous = static_cast<LONG>(w.exStyle);
        w.exStyle = static_cast<DWORD>(value);
        break;
      case GWLP_ID:
        previous = w.id;
        w.id = static_cast<UINT>(value);
        break;
      case GWLP_HWNDPARENT:
        previous = reinterpret_cast<LONG_PTR>(w.owner);
        // Changes the owner of a window that has no parent. A child keeps its parent; SetParent is
        // the call that moves it.
        if (!w.parent) w.owner = reinterpret_cast<HWND>(value);
        break;
      default:
        // Indexing creates the slot with 0, so the first write reports 0 as the previous value.
        previous = w.longs[index];
        w.longs[index] = value;
        break;
    }
    return previous;
  });
}

// The result is cut to 32 bits, so use the Ptr form for slots that hold pointers.
LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }
LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  if (!FindWindowData(hwnd)) return FALSE;
  // Goes through a message so that the window's own procedure can react to the new text. A null
  // text is sent as an empty string.
  return ::SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // The buffer is terminated before anything can fail, so the caller always has a valid string to
  // read.
  buffer[0] = '\0';
  if (!FindWindowData(hwnd)) return 0;
  return static_cast<int>(::SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  if (!FindWindowData(hwnd)) return 0;
  return static_cast<int>(::SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

HWND GetDlgItem(HWND dialog, int id) {
  WindowData* w = FindWindowData(dialog);
  if (!w) return nullptr;
  // The child list belongs to the dialog's thread, so the search runs there. Only direct children
  // are examined, and the first match wins if an id occurs twice.
  return reinterpret_cast<HWND>(RunOnWindowThread(dialog, [&](WindowData& d) -> LRESULT {
    for (HWND c : d.children)
      if (WindowData* cw = FindWindowData(c); cw && static_cast<int>(cw->id) == id)
        return reinterpret_cast<LRESULT>(c);
    SetLastError(1421);  // ERROR_CONTROL_ID_NOT_FOUND
    return 0;
  }));
}

int GetDlgCtrlID(HWND hwnd) {
  WindowData* w = FindWindowData(hwnd);
  // A top-level window has no control id, so it reports 0.
  return w && w->parent ? static_cast<int>(w->id) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) { return SetWindowText(GetDlgItem(dialog, id), text); }

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  return static_cast<UINT>(GetWindowText(GetDlgItem(dialog, id), buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The flag only changes the reading of the same 32 bits: 0xFFFFFFFF becomes "-1" when signed and
  // "4294967295" otherwise.
  const std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  return SetDlgItemText(dialog, id, text.c_str());
}

// Accepts optional spaces, a minus sign if signed, digits and trailing spaces, and nothing else: "
// 42 " gives 42, while "12a" gives 0. As 0 is also a valid number, only the translated flag tells
// failure from success.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  std::string text(static_cast<std::size_t>(GetWindowTextLength(item)) + 1, '\0');
  GetWindowText(item, text.data(), static_cast<int>(text.size()));
  // The text may have come back shorter than the length announced, so the string is cut at its
  // terminator before parsing.
  text.resize(std::strlen(text.c_str()));
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (isSigned && i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
  uint64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    // Checked after every digit, so the 64-bit total cannot overflow however long the text is. The
    // signed limit is one above the largest positive value, to let -2147483648 through.
    if (value > (isSigned ? 0x80000000ull : 0xFFFFFFFFull)) return 0;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size()) return 0;
  // Rejects 2147483648 without a minus sign, the one value the limit above lets through wrongly
  // for a positive number.
  if (isSigned && !negative && value > 0x7FFFFFFFull) return 0;
  if (translated) *translated = TRUE;
  // Negation happens in 64 bits, where it cannot overflow; "-5" comes back as 0xFFFFFFFB.
  return negative ? static_cast<UINT>(-static_cast<int64_t>(value)) : static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  ::SendMessage(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item ? static_cast<UINT>(::SendMessage(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  // Sets one button and clears the others in the inclusive range. Ids with no control are skipped.
  for (int id = first; id <= last; ++id)
    if (HWND item = GetDlgItem(dialog, id)) ::SendMessage(item, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? ::SendMessage(item, message, wParam, lParam) : 0;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  WindowData* d = FindWindowData(dialog);
  if (!d) return nullptr;
  // Controls of nested dialogs (property pages) take part in the tab order
  // in the place of their dialog.
  std::vector<HWND> stops;
  // Gathers the possible stops in child-list order. Hidden or disabled windows are skipped
  // together with everything inside them.
  std::function<void(const WindowData&)> collect = [&](const WindowData& parent) {
    for (HWND c : parent.children) {
      WindowData* w = FindWindowData(c);
      if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED)) continue;
      // A nested container is entered and is not itself a stop, even when it has WS_TABSTOP.
      if (w->exStyle & WS_EX_CONTROLPARENT) collect(*w);
      else if (w->style & WS_TABSTOP) stops.push_back(c);
    }
  };
  collect(*d);
  if (stops.empty()) return nullptr;
  auto it = std::find(stops.begin(), stops.end(), control);
  // A control that is not a stop, or null, starts the cycle at the first stop, or at the last when
  // going backwards.
  if (it == stops.end()) return previous ? stops.back() : stops.front();
  const std::size_t i = static_cast<std::size_t>(it - stops.begin());
  // Wraps at both ends. Adding the size first keeps the unsigned index from going below zero: with
  // three stops, going back from 0 gives (0 + 3 - 1) % 3 = 2.
  return previous ? stops[(i + stops.size() - 1) % stops.size()] : stops[(i + 1) % stops.size()];
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  WindowData* d = FindWindowData(dialog);
  if (!d) return nullptr;
  const auto& kids = d->children;
  auto it = std::find(kids.begin(), kids.end(), control);
  if (it == kids.end()) return nullptr;
  // The group runs from the control with WS_GROUP at or before `control` to the next one.
  std::size_t start = static_cast<std::size_t>(it - kids.begin());
  // With no WS_GROUP at or before the control, the group starts at the first child.
  while (start > 0) {
    WindowData* w = FindWindowData(kids[start]);
    if (w && (w->style & WS_GROUP)) break;
    --start;
  }
  std::size_t end = start + 1;
  while (end < kids.size()) {
    WindowData* w = FindWindowData(kids[end]);
    if (w && (w->style & WS_GROUP)) break;
    ++end;
  }
  const std::size_t n = end - start;
  const std::size_t i = static_cast<std::size_t>(it - kids.begin()) - start;
  // Tries each member once, starting with the neighbour. In a group of four, next from index 3
  // gives (3 + 1) % 4 = 0, and the last step comes back to the control itself.
  for (std::size_t k = 1; k <= n; ++k) {
    const std::size_t j = previous ? (i + n - k) % n : (i + k) % n;
    WindowData* w = FindWindowData(kids[start + j]);
    if (w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED)) return kids[start + j];
  }
  // Nobody in the group can take the focus, so the caller is given the control it came from.
  return control;
}

HWND GetParent(HWND hwnd) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return nullptr;
  if (w->style & WS_CHILD) return w->parent;
  // A popup answers with its owner, but an overlapped window answers null even when it has one;
  // GetWindow with GW_OWNER gives the owner in both cases.
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
  WindowData* w = FindWindowData(child);
  if (!w) return nullptr;
  HWND old = w->parent ? w->parent : nullptr;
  if (!(w->style & WS_CHILD)) {
    HWND oldOwner = w->owner;
    // For a window that is not a child, the call changes the owner and leaves the z-order lists
    // alone.
    w->owner = newParent;
    return oldOwner;
  }
  WindowData* np = FindWindowData(newParent);
  // Checked before the window is unlinked, so a bad parent leaves it where it was.
  if (!np) return nullptr;
  // Must come before the parent field changes, because Unlink uses that field to find the old
  // list. The rectangle is kept and now counts from the new parent's client area.
  tw::mfc::Unlink(*w);
  w->parent = newParent;
  np->children.push_back(child);
  return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return nullptr;
  // The front of the child list, which for untouched dialogs is the control created first.
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (relation == GW_OWNER) return w->owner;
  std::vector<HWND> siblings;
  if (w->parent) {
    if (WindowData* p = FindWindowData(w->parent)) siblings = p->children;
  } else {
    siblings = tw::mfc::TopLevelWindows();
  }
  if (siblings.empty()) return nullptr;
  auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    // Steps one place towards the back; at the end of the list there is no neighbour and the
    // answer is null.
    case GW_HWNDNEXT: return it != siblings.end() && it + 1 != siblings.end() ? *(it + 1) : nullptr;
    case GW_HWNDPREV: return it != siblings.end() && it != siblings.begin() ? *(it - 1) : nullptr;
    default: return nullptr;
  }
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return nullptr;
  if (flags == GA_PARENT) return w->parent;
  HWND root = tw::mfc::TopLevelOf(hwnd);
  // Follows the owner chain upwards from the root, so a dialog owned by a dialog leads to the main
  // window.
  if (flags == GA_ROOTOWNER)
    for (WindowData* r = FindWindowData(root); r && r->owner; r = FindWindowData(r->owner)) root = r->owner;
  return root;
}

HWND GetTopWindow(HWND hwnd) {
  if (!hwnd) {
    auto all = tw::mfc::TopLevelWindows();
    return all.empty() ? nullptr : all.front();
  }
  return GetWindow(hwnd, GW_CHILD);
}

BOOL IsChild(HWND parent, HWND hwnd) { return parent && hwnd && tw::mfc::IsDescendant(parent, hwnd); }

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  // Works on a snapshot, so the callback may destroy windows; those already gone are skipped. A
  // callback that returns FALSE ends the listing.
  for (HWND h : tw::mfc::TopLevelWindows())
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  // Visits all descendants, not just direct children, each before its own children. A false result
  // passes up through the levels and stops the whole walk.
  std::function<bool(HWND)> walk = [&](HWND h) {
    WindowData* w = FindWindowData(h);
    if (!w) return true;
    for (HWND c : std::vector<HWND>(w->children)) {
      if (!proc(c, lParam)) return false;
      if (!walk(c)) return false;
    }
    return true;
  };
  return walk(parent) ? TRUE : FALSE;
}

// A null class or title matches anything. Class names compare without regard to case, titles
// exactly, and the frontmost match of the calling thread is returned.
HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  for (HWND h : tw::mfc::TopLevelWindows()) {
    WindowData* w = FindWindowData(h);
    if (!w) continue;
    if (className && strcasecmp(w->windowClass->name.c_str(), className) != 0) continue;
    if (windowName && w->text != windowName) continue;
    return h;
  }
  return nullptr;
}

HWND GetDesktopWindow() { return nullptr; }

// Returns whether the window was visible before the call, not whether the command worked.
BOOL ShowWindow(HWND hwnd, int command) {
  return static_cast<BOOL>(RunOnWindowThread(hwnd, [&](WindowData& w) -> LRESULT {
    const bool wasVisible = (w.style & WS_VISIBLE) != 0;
    const bool topLevel = tw::mfc::IsTopLevel(w);
    w.hiddenWithOwner = false;  // the program's command holds from now on
    auto setVisible = [&](bool visible) {
      // No message is sent unless the state really changes, so showing a visible window is silent.
      if (visible == ((w.style & WS_VISIBLE) != 0)) return;
      if (visible) w.style |= WS_VISIBLE;
      else w.style &= ~WS_VISIBLE;
      ::SendMessage(w.hwnd, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
      w.needsPaint = true;
    };
    auto saveNormal = [&] {
      // Only a window in its normal state may save its rectangle; otherwise the maximised or
      // parked position would replace the one to come back to.
      if (!w.iconic && !w.zoomed) w.normalRect = w.rect;
    };
    auto restore = [&](bool activate) {
      const bool wasIconic = w.iconic;
      w.iconic = false;
      if (wasIconic && w.zoomed) {  // back to maximised
        setVisible(true);
        tw::mfc::SendSizeAndMove(w, SIZE_MAXIMIZED);
      } else if (wasIconic || w.zoomed) {
        // Leaving the minimised or maximised state brings back the rectangle saved on the way in.
        w.zoomed = false;
        w.rect = w.normalRect;
        setVisible(true);
        tw::mfc::SendSizeAndMove(w, SIZE_RESTORED);
      } else {
        setVisible(true);
      }
      // Owned windows come back only if this window was minimised, since that is when they were
      // hidden.
      if (wasIconic && topLevel) tw::mfc::ShowOwnedWindows(w, true);
      if (activate && topLevel) SetActiveWindow(w.hwnd);
    };
    switch (command) {
      case SW_HIDE:
        if (!wasVisible) break;
        setVisible(false);
        // The focus must not stay in a hidden window. It goes to the parent, or nowhere for a
        // top-level window.
        if (tw::mfc::t_focus && (tw::mfc::t_focus == w.hwnd || tw::mfc::IsDescendant(w.hwnd, tw::mfc::t_focus)))
          SetFocus(w.parent ? w.parent : nullptr);
        if (topLevel) tw::mfc::Deactivate(w);
        break;
      case SW_SHOWMAXIMIZED: {
        saveNormal();
        w.iconic = false;
        w.zoomed = true;
        if (w.parent) {
          w.rect = tw::mfc::ClientRectOf(*FindWindowData(w.parent));
          const int f = tw::mfc::FrameWidth(w);
          w.rect = RECT{-f, -f, w.rect.right + f, w.rect.bottom + f};
        } else {
          const int f = tw::mfc::FrameWidth(w);
          // The frame hangs over the edges so that the client area fills the width. With a frame
          // of 4 the rectangle is -4,-4 to 1284,988, or 1288 by 992, the sizes GetSystemMetrics
          // gives for a maximised window.
          w.rect = RECT{-f, -f, tw::mfc::kScreenWidth + f, tw::mfc::kScreenHeight - tw::mfc::kTaskBarHeight + f};
        }
        setVisible(true);
        tw::mfc::SendSizeAndMove(w, SIZE_MAXIMIZED);
        if (topLevel) SetActiveWindow(w.hwnd);
        break;
      }
      case SW_MINIMIZE:
      case SW_SHOWMINIMIZED:
      case SW_SHOWMINNOACTIVE: {
        saveNormal();
        // The maximised flag is kept, and GetWindowPlacement uses the pair of flags to report that
        // a restore leads back to maximised.
        w.iconic = true;
        const int h = GetSystemMetrics(SM_CYCAPTION) + 2 * tw::mfc::FrameWidth(w);
        // Parks the window far off the desktop as a 160-pixel strip; with a frame of 4 its height
        // is 19 + 8 = 27.
        w.rect = RECT{-32000, -32000, -32000 + 160, -32000 + h};
        setVisible(true);
        ::SendMessage(w.hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        ::SendMessage(w.hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(-32000), static_cast<WORD>(-32000)));
        if (topLevel) tw::mfc::ShowOwnedWindows(w, false);
        // Only SW_SHOWMINIMIZED keeps the window active. The other two commands hand activation to
        // the next window.
        if (topLevel && command == SW_SHOWMINIMIZED) SetActiveWindow(w.hwnd);
        else if (topLevel) tw::mfc::Deactivate(w);
        break;
      }
      case SW_RESTORE:
      case SW_SHOWNORMAL:
      case SW_SHOWDEFAULT: restore(true); break;
      case SW_SHOWNOACTIVATE: restore(false); break;
      case SW_SHOW:
        // Only makes the window visible; a minimised window stays minimised, since bringing it
        // back is the task of SW_RESTORE.
        setVisible(true);
        if (topLevel) SetActiveWindow(w.hwnd);
        break;
      case SW_SHOWNA:
      default: setVisible(true); break;
    }
    return wasVisible ? TRUE : FALSE;
  }));
}

BOOL IsWindowVisible(HWND hwnd) {
  // A window counts as visible only if its whole parent chain has the bit set. Owners are not
  // considered.
  for (WindowData* w = FindWindowData(hwnd); w; w = FindWindowData(w->parent)) {
    if (!(w->style & WS_VISIBLE)) return FALSE;
    if (!w->parent) return TRUE;
  }
  return FALSE;
}

// Returns whether the window was disabled before, as Windows does. WM_ENABLE is sent only when the
// state changes.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  return static_cast<BOOL>(RunOnWindowThread(hwnd, [&](WindowData& w) -> LRESULT {
    const bool wasDisabled = (w.style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
      w.style &= ~WS_DISABLED;
      ::SendMessage(w.hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
      w.style |= WS_DISABLED;
      if (tw::mfc::t_focus == w.hwnd) SetFocus(nullptr);
      ::SendMessage(w.hwnd, WM_ENABLE, FALSE, 0);
    }
    w.needsPaint = true;
    return wasDisabled ? TRUE : FALSE;
  }));
}

BOOL IsWindowEnabled(HWND hwnd) {
  WindowData* w = FindWindowData(hwnd);
  // Looks at the window's own bit, so a control in a disabled dialog still reports enabled.
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  WindowData* w = FindWindowData(hwnd);
  return w && w->iconic ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  WindowData* w = FindWindowData(hwnd);
  // A window minimised from the maximised state reports minimised only, although its zoomed flag
  // is still set.
  return w && w->zoomed && !w->iconic ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Computes the new rectangle first, stores it, updates the z-order and only then sends messages,
// so handlers that ask for the position get the new one.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  return static_cast<BOOL>(RunOnWindowThread(hwnd, [&](WindowData& w) -> LRESULT {
    RECT r = w.rect;
    if (!(flags & SWP_NOMOVE)) {
      // The far edges move before the near ones, as the shift is measured from the old corner.
      // Moving 10..110 to 30 adds 20 to the right edge, and the width stays 100.
      r.right += x - r.left;
      r.bottom += y - r.top;
      r.left = x;
      r.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
      // Negative sizes are treated as zero, so the rectangle is never inverted.
      r.right = r.left + std::max(width, 0);
      r.bottom = r.top + std::max(height, 0);
    }
    const bool moved = r.left != w.rect.left || r.top != w.rect.top;
    const bool sized = (r.right - r.left) != (w.rect.right - w.rect.left) ||
                       (r.bottom - r.top) != (w.rect.bottom - w.rect.top);
    w.rect = r;
    if (!w.iconic && !w.zoomed) w.normalRect = r;
    if (!(flags & SWP_NOZORDER)) {
      // HWND_TOPMOST moves to the front and sets the style bit, while HWND_NOTOPMOST only clears
      // the bit and leaves the order as it is. Any other handle is the window to be placed behind.
      if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) tw::mfc::MoveToFront(w);
      else if (insertAfter != HWND_NOTOPMOST) tw::mfc::MoveAfter(w, insertAfter);
      if (insertAfter == HWND_TOPMOST) w.exStyle |= WS_EX_TOPMOST;
      if (insertAfter == HWND_NOTOPMOST) w.exStyle &= ~WS_EX_TOPMOST;
    }
    if (!(flags & SWP_NOREDRAW)) w.needsPaint = true;
    if (moved || sized || (flags & SWP_FRAMECHANGED)) {
      // Everything the messages need is worked out beforehand, because the first handler may move
      // or destroy the window.
      const HWND self = w.hwnd;
      const UINT kind = w.zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED;
      const RECT client = tw::mfc::ClientRectOf(w);
      const POINT offset = tw::mfc::ClientOffsetOf(w);
      if (moved)
        ::SendMessage(self, WM_MOVE, 0,
                      MAKELPARAM(static_cast<WORD>(r.left + offset.x), static_cast<WORD>(r.top + offset.y)));
      // A frame change is reported as a size change even with equal outer dimensions, since a new
      // style can alter the client area.
      if (sized || (flags & SWP_FRAMECHANGED))
        ::SendMessage(self, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    }
    // After a handler has destroyed the window its record is gone and must not be touched.
    if (!IsWindow(hwnd)) return TRUE;
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    // Activation also brings the window to the front, so a caller that places it behind another
    // one must pass SWP_NOACTIVATE.
    if (!(flags & SWP_NOACTIVATE) && !(flags & SWP_HIDEWINDOW) && tw::mfc::IsTopLevel(w) && (w.style & WS_VISIBLE))
      SetActiveWindow(hwnd);
    return TRUE;
  }));
}

BOOL BringWindowToTop(HWND hwnd) {
  // SWP_NOACTIVATE is left out, so a visible top-level window is activated as well as raised.
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  WindowData* w = FindWindowData(hwnd);
  if (!w || !rect) return FALSE;
  *rect = w->rect;
  // A child's stored rectangle counts from its parent's client area and is shifted to the screen
  // here; a top-level one is already in screen coordinates.
  if (w->parent) {
    const POINT origin = ClientOrigin(w->parent);
    rect->left += origin.x;
    rect->right += origin.x;
    rect->top += origin.y;
    rect->bottom += origin.y;
  }
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  WindowData* w = FindWindowData(hwnd);
  if (!w || !rect) return FALSE;
  *rect = tw::mfc::ClientRectOf(*w);
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  if (!FindWindowData(hwnd) || !point) return FALSE;
  const POINT origin = ClientOrigin(hwnd);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  if (!FindWindowData(hwnd) || !point) return FALSE;
  const POINT origin = ClientOrigin(hwnd);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  // A null window stands for the screen, whose origin is 0,0. Points go from the first window to
  // the screen and on to the second in one shift.
  const POINT a = from ? ClientOrigin(from) : POINT{0, 0};
  const POINT b = to ? ClientOrigin(to) : POINT{0, 0};
  const int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // The shift is returned with x in the low word and y in the high word, so it is also 0 when the
  // two origins coincide.
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  WindowData* w = FindWindowData(hwnd);
  if (!w || !placement) return FALSE;
  placement->length = sizeof(WINDOWPLACEMENT);
  placement->flags = (w->iconic && w->zoomed) ? WPF_RESTORETOMAXIMIZED : 0;
  placement->showCmd = w->iconic ? SW_SHOWMINIMIZED : w->zoomed ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  placement->ptMinPosition = w->minPosition;
  placement->ptMaxPosition = w->maxPosition;
  // While minimised or maximised, the current rectangle is not the one to store, so the saved one
  // is returned instead.
  placement->rcNormalPosition = (w->iconic || w->zoomed) ? w->normalRect : w->rect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  if (!placement || !FindWindowData(hwnd)) return FALSE;
  RunOnWindowThread(hwnd, [&](WindowData& w) -> LRESULT {
    w.minPosition = placement->ptMinPosition;
    w.maxPosition = placement->ptMaxPosition;
    const RECT& r = placement->rcNormalPosition;
    // In these states only the saved rectangle changes, and the window moves there when it is
    // restored. Otherwise it is moved at once.
    if (w.iconic || w.zoomed) w.normalRect = r;
    else MoveWindow(w.hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    // Moving sends messages whose handlers may destroy the window, so the handle is checked before
    // the record is used again.
    if (IsWindow(hwnd)) {
      w.normalRect = r;
      if (placement->showCmd != SW_HIDE || IsWindowVisible(hwnd))
        ShowWindow(hwnd, static_cast<int>(placement->showCmd));
    }
    return TRUE;
  });
  return TRUE;
}

// The reverse of ClientRectOf, without scroll bars: for a thick frame and caption without a menu,
// a client area of 0,0,300,200 grows to -4,-23,304,204.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  WindowData probe;
  probe.style = style;
  probe.exStyle = exStyle;
  // Only tested against null to add the height of a menu bar, never used as a menu.
  probe.menu = menu ? reinterpret_cast<HMENU>(1) : nullptr;
  const POINT offset = tw::mfc::ClientOffsetOf(probe);
  rect->left -= offset.x;
  rect->right += offset.x;
  rect->top -= offset.y;
  // The bottom grows by the frame alone, which is offset.x; offset.y also contains the caption and
  // menu.
  rect->bottom += offset.x;
  return TRUE;
}

HWND SetFocus(HWND hwnd) {
  const HWND old = tw::mfc::t_focus;
  if (hwnd == old) return old;
  if (hwnd) {
    WindowData* w = FindWindowData(hwnd);
    if (!w || w->destroying) return nullptr;
    // The focus is kept per thread, so the request is carried to the window's thread and the old
    // focus of that thread is returned.
    if (w->threadId != GetCurrentThreadId())
      return reinterpret_cast<HWND>(RunOnWindowThread(hwnd, [hwnd](WindowData&) -> LRESULT {
        return reinterpret_cast<LRESULT>(SetFocus(hwnd));
      }));
    HWND top = tw::mfc::TopLevelOf(hwnd);
    // The containing top-level window is activated first, unless it is hidden or already active.
    if (top && top != tw::mfc::t_active && IsWindowVisible(top)) {
      tw::mfc::t_focus = old;  // activation may itself move the focus
      SetActiveWindow(top);
      // The activation handler has already put the focus here and sent the messages, so sending
      // them again would notify the control twice.
      if (tw::mfc::t_focus == hwnd) return old;
    }
  }
  // The focus moves first, so the window that loses it (and a control's
  // kill-focus notice to its dialog) already sees where it went.
  const HWND before = tw::mfc::t_focus;
  tw::mfc::t_focus = hwnd;
  if (before && IsWindow(before)) ::SendMessage(before, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // The handler for the lost focus may have moved it elsewhere or destroyed the target. In that
  // case the newcomer is not told that it has the focus.
  if (hwnd && tw::mfc::t_focus == hwnd && IsWindow(hwnd))
    ::SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(before), 0);
  return old;
}

HWND GetFocus() {
  // A handle whose window no longer exists is dropped on reading, so callers do not receive a dead
  // window.
  if (tw::mfc::t_focus && !FindWindowData(tw::mfc::t_focus)) tw::mfc::t_focus = nullptr;
  return tw::mfc::t_focus;
}

HWND SetActiveWindow(HWND hwnd) {
  const HWND old = tw::mfc::t_active;
  // A control stands for its top-level window here; null or an unknown handle becomes null and
  // changes nothing.
  hwnd = tw::mfc::TopLevelOf(hwnd);
  if (!hwnd || hwnd == old) {
    if (hwnd) {
      // A window that is already active is only raised, without messages.
      if (WindowData* w = FindWindowData(hwnd)) tw::mfc::MoveToFront(*w);
    }
    return old;
  }
  WindowData* w = FindWindowData(hwnd);
  if (!w || w->destroying) return nullptr;
  // Set before the messages go out, so handlers that ask for the active window see the new one,
  // and a repeated request for it does not start over.
  tw::mfc::t_active = hwnd;
  tw::mfc::MoveToFront(*w);
  // The loser is told before the winner, and each gets the other's handle in lParam. Both handles
  // are checked, since a handler may destroy either window.
  if (old && IsWindow(old)) ::SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
  if (IsWindow(hwnd)) ::SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  return old;
}

HWND GetActiveWindow() {
  if (tw::mfc::t_active && !FindWindowData(tw::mfc::t_active)) tw::mfc::t_active = nullptr;
  return tw::mfc::t_active;
}

BOOL SetForegroundWindow(HWND hwnd) {
  if (!FindWindowData(hwnd)) return FALSE;
  SetActiveWindow(hwnd);
  return TRUE;
}

// There is no state across threads: the foreground window is the calling thread's active one.
HWND GetForegroundWindow() { return GetActiveWindow(); }

HWND SetCapture(HWND hwnd) {
  HWND old = tw::mfc::t_capture;
  // Only records the handle; neither the old nor the new window is sent a message.
  tw::mfc::t_capture = hwnd;
  return old;
}

BOOL ReleaseCapture() {
  tw::mfc::t_capture = nullptr;
  return TRUE;
}

HWND GetCapture() { return tw::mfc::t_capture; }

BOOL InvalidateRect(HWND hwnd, LPCRECT, BOOL) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return FALSE;
  // Painting is tracked by one mark for the whole window, so the rectangle does not narrow what is
  // repainted.
  w->needsPaint = true;
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, LPCRECT) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return FALSE;
  w->needsPaint = false;
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return FALSE;
  // Paints at once, and only if the window is marked and visible along with its parents. A hidden
  // window keeps its mark until a later update.
  if (w->needsPaint && IsWindowVisible(hwnd)) ::SendMessage(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, LPCRECT rect, void*, UINT flags) {
  // Marking comes before the immediate update below, which would otherwise find nothing to paint.
  if (flags & RDW_INVALIDATE) InvalidateRect(hwnd, rect, (flags & RDW_ERASE) != 0);
  if (flags & RDW_ALLCHILDREN)
    if (WindowData* w = FindWindowData(hwnd))
      for (HWND c : w->children) RedrawWindow(c, nullptr, nullptr, flags);
  if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  WindowData* w = FindWindowData(hwnd);
  if (!w) return FALSE;
  // The update area is the whole client area or nothing, following the single mark.
  if (rect) *rect = w->needsPaint ? tw::mfc::ClientRectOf(*w) : RECT{0, 0, 0, 0};
  return w->needsPaint ? TRUE : FALSE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  WindowData* w = FindWindowData(hwnd);
  if (paint) *paint = PAINTSTRUCT{nullptr, FALSE, w ? tw::mfc::ClientRectOf(*w) : RECT{0, 0, 0, 0}};
  // The mark is cleared here and not in EndPaint, so a window invalidated during its own painting
  // stays marked and is painted again.
  if (w) w->needsPaint = false;
  return nullptr;
}

BOOL EndPaint(HWND, const PAINTSTRUCT*) { return TRUE; }

// Fixed values, so layouts come out the same on any machine. The frame and client calculations
// above use them, and changing one shifts client areas throughout. An index not listed yields 0.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: return tw::mfc::kScreenWidth;
    case SM_CYSCREEN: return tw::mfc::kScreenHeight;
    // The work area less one caption: 1024 - 40 - 19 = 965.
    case SM_CYFULLSCREEN: return tw::mfc::kScreenHeight - tw::mfc::kTaskBarHeight - 19;
    case SM_CXVSCROLL: case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXMAXIMIZED: return tw::mfc::kScreenWidth + 8;
    case SM_CYMAXIMIZED: return tw::mfc::kScreenHeight - tw::mfc::kTaskBarHeight + 8;
    case SM_CMONITORS: return 1;
    default: return 0;
  }
}

// A fixed colour scheme. Indexes without an entry get the same grey as the button face, so an
// unknown colour still blends with the dialogs.
DWORD GetSysColor(int index) {
  switch (index) {
    case COLOR_SCROLLBAR: return RGB(212, 208, 200);
    case COLOR_BACKGROUND: return RGB(58, 110, 165);
    case COLOR_ACTIVECAPTION: return RGB(10, 36, 106);
    case COLOR_INACTIVECAPTION: return RGB(128, 128, 128);
    case COLOR_MENU: return RGB(212, 208, 200);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(0, 0, 0);
    case COLOR_MENUTEXT: case COLOR_WINDOWTEXT: case COLOR_BTNTEXT: case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT: case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_APPWORKSPACE: return RGB(128, 128, 128);
    case COLOR_HIGHLIGHT: return RGB(10, 36, 106);
    case COLOR_BTNFACE: return RGB(212, 208, 200);
    case COLOR_BTNSHADOW: case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(64, 64, 64);
    case COLOR_3DLIGHT: return RGB(212, 208, 200);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    case COLOR_HOTLIGHT: return RGB(0, 0, 128);
    default: return RGB(212, 208, 200);
  }
}

// Answers only the question for the work area, 0,0 to 1280,984. Other actions return FALSE and
// leave the caller's buffer untouched.
BOOL SystemParametersInfo(UINT action, UINT, void* value, UINT) {
  if (action == SPI_GETWORKAREA && value) {
    *static_cast<RECT*>(value) = RECT{0, 0, tw::mfc::kScreenWidth, tw::mfc::kScreenHeight - tw::mfc::kTaskBarHeight};
    return TRUE;
  }
  return FALSE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  WindowData* w = FindWindowData(dialog);
  if (!w || !rect) return FALSE;
  // Dialog units depend on the font, so the dialog's own font is used when it has one, and the
  // standard dialog font otherwise.
  const SIZE base = tw::mfc::DialogBaseUnits(w->font ? w->font : tw::mfc::DialogFont());
  *rect = tw::mfc::DialogUnitsToPixels(*rect, base);
  return TRUE;
}

// The width of 8 is in the low word and the height of 16 in the high one, 0x00100008. Unlike
// MapDialogRect, it takes no account of a dialog's font.
LONG GetDialogBaseUnits() { return static_cast<LONG>(MAKELONG(8, 16)); }

SHORT GetKeyState(int virtualKey) {
  // A pressed key sets the top bit, which makes the SHORT negative, so callers may test either the
  // bit or the sign. The low toggle bit is never set.
  return tw::mfc::g_keys[static_cast<unsigned>(virtualKey) & 0xFF] ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int virtualKey) { return GetKeyState(virtualKey); }

UINT RegisterWindowMessage(LPCSTR name) {
  static std::mutex mutex;
  static std::map<std::string, UINT> known;
  std::lock_guard<std::mutex> lock(mutex);
  // A known name keeps its number, and a new one gets the next: 0xC000 for the first, 0xC001 for
  // the second. Names differing only in case share a number, and entries are never removed, so
  // numbers are not reused.
  auto [it, added] = known.emplace(tw::mfc::Upper(name ? name : ""), 0xC000 + static_cast<UINT>(known.size()));
  (void)added;
  return it->second;
}

