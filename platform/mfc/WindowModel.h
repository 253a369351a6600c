#pragma once
// The model behind every window handle: what a renderer shows and what a test
// reads back. One record per window, owned by the window layer from creation
// to WM_NCDESTROY; the fields are touched only on the window's own thread.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/mfc/WinUser.h"

class CWnd;

namespace tw::mfc {

struct ListItem {
  std::string text;
  DWORD_PTR data = 0;
  bool selected = false;
};

struct TreeNode {
  std::string text;
  int image = 0;
  int selectedImage = 0;
  UINT state = 0;
  LPARAM data = 0;
  TreeNode* parent = nullptr;
  std::vector<std::unique_ptr<TreeNode>> children;
};

struct TabItem {
  std::string text;
  LPARAM data = 0;
  int image = -1;
  DWORD state = 0;
};

struct ToolButton {
  TBBUTTON button{};
  std::string text;
};

struct WindowClassInfo {
  std::string name;
  WNDPROC proc = nullptr;
  UINT style = 0;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  // Makes the permanent wrapper object that CWnd::FromHandle gives for a
  // window of this class that no object of the program is attached to.
  std::function<CWnd*()> wrapper;
};

struct WindowData final : os::WindowProcedure {
  HWND hwnd = nullptr;
  DWORD threadId = 0;
  const WindowClassInfo* windowClass = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT id = 0;
  HWND parent = nullptr;  // children only
  HWND owner = nullptr;   // top-level windows only
  RECT rect{};            // in the parent's client area; on the screen for top-level windows
  std::string text;
  HMENU menu = nullptr;
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
  HFONT font = nullptr;
  std::vector<HWND> children;  // front first; for dialogs also the tab order
  WNDPROC proc = nullptr;      // the current window procedure (may be replaced)
  CWnd* object = nullptr;      // the program's object attached to the window
  std::unique_ptr<CWnd> wrapper;
  std::map<int, LONG_PTR> longs;  // GWLP_USERDATA and the dialog words
  bool iconic = false;
  bool zoomed = false;
  bool hiddenWithOwner = false;  // hidden while its owner is minimised
  RECT normalRect{};
  POINT minPosition{-1, -1};
  POINT maxPosition{-1, -1};
  bool needsPaint = true;
  // Whether the program's object paints the window itself (its OnPaint is its
  // own): -1 until asked (PaintsItself); the default OnPaint sets defaultPaint.
  int paintsItself = -1;
  bool defaultPaint = false;
  bool destroying = false;
  int contextHelpId = 0;

  // Dialogs.
  bool isDialog = false;
  DLGPROC dialogProc = nullptr;
  bool modal = false;
  bool endRequested = false;
  INT_PTR endResult = 0;
  HWND lastFocus = nullptr;

  // Controls: one set of fields serves every kind, each class reads its own.
  std::vector<ListItem> items;   // list box, combo box
  std::vector<int> tabStops;     // list box with LBS_USETABSTOPS: in dialog units (LB_SETTABSTOPS)
  int curSel = -1;               // list, combo, tab
  int topIndex = 0;               // list, combo: top item; edit: first visible line
  bool scrolledBack = false;     // edit: the person scrolled away from the end
  int caret = 0;
  int check = BST_UNCHECKED;     // buttons
  bool pushed = false;
  bool dropped = false;          // combo
  int low = 0, high = 100;       // progress and spin range
  int pos = 0;                   // progress and spin position
  int step = 10;                 // progress step
  int base = 10;                 // spin base
  HWND buddy = nullptr;          // spin
  UINT limit = 0x7FFE;           // edit text limit
  int selStart = 0, selEnd = 0;  // edit selection
  bool modified = false;         // edit
  std::string undoText;          // edit
  HICON image = nullptr;         // static icon or bitmap
  std::vector<int> parts;        // status bar right edges
  std::vector<std::string> partTexts;
  std::vector<UINT> partFlags;
  std::vector<std::string> partTips;
  bool simple = false;
  std::string simpleText;
  std::vector<ToolButton> buttons;  // tool bar
  std::vector<std::string> toolStrings;
  HWND tooltips = nullptr;
  std::vector<TabItem> tabs;        // tab control
  std::unique_ptr<TreeNode> treeRoot;  // tree view (its root holds the top-level items)
  std::set<const TreeNode*> treeNodes;  // the items alive, so a stale handle is refused
  TreeNode* treeSelected = nullptr;
  HIMAGELIST treeImages = nullptr;
  DWORD address = 0;                // IP address control
  bool addressBlank = true;
  // The tip a tool tip control, or the control's own (CMFCButton), gives it.
  std::string toolTip;
  // A masked edit: the mask ("dd AAA dddd dd dd dd": d a digit, A a letter
  // or digit, ... a blank a literal), the template with the literals and the
  // character that stands for an empty place, and the characters allowed.
  std::string mask;
  std::string maskTemplate;
  char maskInput = '_';
  std::string maskValid;
  // An edit with a browse button (CMFCEditBrowseCtrl).
  bool browseButton = false;
  // A month calendar's selected day.
  int calendarYear = 2000, calendarMonth = 1, calendarDay = 1;

  ~WindowData() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The class of windows made without one (a CWnd created with no class name).
inline constexpr const char* kGenericWindowClass = "TwWindow";
// Registers the standard and common control classes (once).
void EnsureBuiltInClasses();
// The class layer's part of creation and destruction (platform/mfc/Wnd.cpp):
// the object receives the window's messages from the first one on, and lets
// go of the window after WM_NCDESTROY.
void AttachCreatedObject(WindowData& window, CWnd* object);
void DetachDestroyedObject(WindowData& window);

// The record of a window; nullptr for a handle that is not (or no longer) a
// window of this layer. Safe on any thread; use the record on its own thread.
WindowData* FindWindowData(HWND hwnd);

// Whether the program's object attached to the window paints it itself (a
// control class whose object overrides OnPaint), for a renderer that would
// otherwise draw the control as its class does. Found by one paint, the first
// time it is asked on the window's thread; false for a window with no object.
bool PaintsItself(HWND hwnd);

// Runs `work` on the window's thread (directly when that is the calling
// thread, else as a sent message) and returns its result; 0 when the window is
// gone.
LRESULT RunOnWindowThread(HWND hwnd, const std::function<LRESULT(WindowData&)>& work);

// Registers a built-in class (once; later calls with the name are ignored).
const WindowClassInfo* RegisterBuiltInClass(WindowClassInfo info);
const WindowClassInfo* FindWindowClass(const std::string& name);

// Creates a window and attaches `object` to it before its first message.
HWND CreateWindowFor(CWnd* object, DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, UINT_PTR menuOrId, LPVOID param);

// Every window of the calling thread, top-level ones first in z-order, each
// followed by its children.
std::vector<HWND> ThreadWindows();
// The top-level windows of the calling thread, front first.
std::vector<HWND> TopLevelWindows();
// Destroys every window of the calling thread that is still open (for the end
// of a test or a program).
void DestroyThreadWindows();

// Sends WM_COMMAND with a control's notification code to its parent.
void NotifyParent(WindowData& control, WORD code);
// Sends WM_NOTIFY with `header` (filled with the control's handle and id) to its parent.
LRESULT NotifyParent(WindowData& control, NMHDR& header, UINT code);

// The client rectangle of a window in its own coordinates, from its style.
RECT ClientRectOf(const WindowData& window);
// The offset of the client area from the window's top-left corner.
POINT ClientOffsetOf(const WindowData& window);

// The keyboard state that GetKeyState reports (set by the input functions).
void SetKeyDown(UINT virtualKey, bool down);

// Text of a control's items, for renderers and tests.
std::string ItemText(const WindowData& window, int index);
// The tab stops of a list box with LBS_USETABSTOPS in pixels from the left of
// its items, far enough to reach `width`: the stops it was given, then on at
// the last one's interval (every 32 dialog units when it was given none).
std::vector<int> ListTabStops(const WindowData& window, int width);

}  // namespace tw::mfc
