/*
 * Lays out frame windows and their control bars, routes commands, and tracks the active child of
 * an MDI frame. UpdateControlBars sends WM_IDLEUPDATECMDUI to the bars, whose OnUpdateCmdUI asks
 * the command handlers and writes the answers back through the two CCmdUI classes below. OnSize
 * leads to RecalcLayout, which places the visible bars and gives the remaining room to the pane
 * window. Titles, prompts and tool tips are cut from string-table entries. Frames and views delete
 * themselves once their windows are gone, unless creation is still under way.
 */
#include "platform/mfc/Frame.h"

#include <cstring>

#include "platform/mfc/App.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/TextMetrics.h"

namespace {

// The part of a string-table entry before its first '\n' (a frame's title,
// a command's status prompt) or after it (the tool tip).
CString ResourcePart(UINT id, bool tip) {
  CString text;
  if (!text.LoadString(id)) return CString();
  const int nl = text.Find('\n');
  // Without a '\n' the whole string serves as both parts, so a plain prompt is its own tool tip.
  // "Save the file\nSave" gives the prompt "Save the file" and the tip "Save".
  if (nl < 0) return text;
  return tip ? text.Mid(nl + 1) : text.Left(nl);
}

// Carries an update handler's answer to a toolbar button, which it addresses by command id and not
// by position. A text set by the handler is dropped, since one handler may serve a menu item and a
// button alike.
class CToolCmdUI : public CCmdUI {
 public:
  void Enable(BOOL on) override {
    m_bEnabled = on;
    m_bEnableChanged = TRUE;
    bar->EnableButton(static_cast<int>(m_nID), on);
  }
  void SetCheck(int check) override {
    m_nCheck = check;
    // Any non-zero check, the indeterminate 2 included, shows the button as checked.
    bar->CheckButton(static_cast<int>(m_nID), check != 0);
  }
  void SetText(LPCTSTR) override {}
  CToolBarCtrl* bar = nullptr;
};

// Carries an update handler's answer to a status bar pane, addressed by index. Disabling blanks
// the pane on screen, but the bar keeps the text, so enabling brings it back. A check is only
// recorded, as a pane has nothing to show for it.
class CStatusCmdUI : public CCmdUI {
 public:
  void Enable(BOOL on) override {
    m_bEnabled = on;
    m_bEnableChanged = TRUE;
    UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex));
    style = on ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED);
    bar->SetPaneStyle(static_cast<int>(m_nIndex), style);
  }
  void SetCheck(int check) override { m_nCheck = check; }
  void SetText(LPCTSTR text) override { bar->SetPaneText(static_cast<int>(m_nIndex), text); }
  CStatusBar* bar = nullptr;
};

}  // namespace

// ---- control bars

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_IDLEUPDATECMDUI) {
    CFrameWnd* target = GetParentFrame();
    // The active frame is the target, so in an MDI frame the active child is asked first. Hidden
    // bars are skipped. wParam says whether a command without a handler is to be disabled.
    if (target && IsWindowVisible()) OnUpdateCmdUI(target->GetActiveFrame(), static_cast<BOOL>(wParam));
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateEx(parent, 0, style, id); }

BOOL CStatusBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT id) {
  m_dwStyle = style & 0xFFFF0000u ? (style & CBRS_ALIGN_ANY) | (style & CBRS_TOOLTIPS) : style;
  m_dwStyle = style;
  // The control must neither align nor size itself, because RecalcLayout places it; that is also
  // why it starts with an empty rectangle. Of the bar style only the visible and disabled bits
  // reach the window, since the CBRS_ bits mean something else there.
  const DWORD windowStyle = (style & (WS_VISIBLE | WS_DISABLED)) | WS_CHILD | CCS_NOPARENTALIGN | CCS_NORESIZE | ctrlStyle;
  return CWnd::Create(STATUSCLASSNAME, nullptr, windowStyle, CRect(0, 0, 0, 0), parent, id);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  panes_.clear();
  const HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  for (int i = 0; i < count; ++i) {
    Pane pane{ids[i], SBPS_NORMAL, 0, CString()};
    // A separator entry becomes the borderless pane that takes the room left over. Any other pane
    // is made as wide as its indicator text in the bar's font, or in the dialog font when the bar
    // has none.
    if (ids[i] == ID_SEPARATOR) {
      pane.style = SBPS_STRETCH | SBPS_NOBORDERS;
    } else {
      pane.text = ResourcePart(ids[i], false);
      pane.width = tw::mfc::TextExtent(font ? font : tw::mfc::DialogFont(), std::string(pane.text)).cx;
    }
    panes_.push_back(pane);
  }
  LayoutPanes();
  // The texts follow LayoutPanes because that call creates the parts they are written into.
  for (std::size_t i = 0; i < panes_.size(); ++i)
    GetStatusBarCtrl().SetText(panes_[i].text, static_cast<int>(i), 0);
  return TRUE;
}

// Turns the pane widths into the right edges that the status control expects. It does nothing
// before the window exists or while there are no panes, so it may be called at any time. The
// stored pane widths are left alone; a squeeze is worked out afresh on each call.
void CStatusBar::LayoutPanes() {
  if (!m_hWnd || panes_.empty()) return;
  CRect client;
  GetClientRect(&client);
  std::vector<int> widths;
  int fixed = 0;
  for (const Pane& p : panes_) {
    // A stretch pane counts as 0 here, and its room is worked out once the others are known. The 6
    // pixels are added to the stored text width of every other pane.
    widths.push_back((p.style & SBPS_STRETCH) ? 0 : p.width + 6);
    fixed += widths.back();
  }
  // Panes wider together than the bar would put the last ones out of sight:
  // each gives up, in proportion, the room its text does not need, so that
  // every text can still be read (a disabled pane keeps room for its text).
  squeezed_ = fixed > client.Width();
  if (squeezed_) {
    const HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    std::vector<int> slack(panes_.size(), 0);
    int spare = 0;
    for (std::size_t i = 0; i < panes_.size(); ++i) {
      if (panes_[i].style & SBPS_STRETCH) continue;
      const int needed =
          tw::mfc::TextExtent(font ? font : tw::mfc::DialogFont(), std::string(panes_[i].text)).cx + 6 + 6;
      slack[i] = std::max(0, widths[i] - needed);
      spare += slack[i];
    }
    // Never takes more than the slack. With a bar of 200, panes of 120 and 130, and needs of 100
    // and 80, the slacks are 20 and 50 and 50 must go: the panes give up 15 and 36 and end at 105
    // and 94. With no slack at all the loop is skipped, which also avoids a division by zero.
    const long long take = std::min(fixed - client.Width(), spare);
    // Rounded up, so that together they give up all that is taken.
    for (std::size_t i = 0; i < panes_.size() && spare > 0; ++i)
      widths[i] -= static_cast<int>(std::min<long long>(slack[i], (slack[i] * take + spare - 1) / spare));
    // The sum is taken again because the stretch pane's room below is the bar's width less this
    // value.
    fixed = 0;
    for (const int width : widths) fixed += width;
  }
  std::vector<int> edges;
  int x = 0;
  for (std::size_t i = 0; i < panes_.size(); ++i) {
    // A stretch pane receives the whole remainder, so the sum fits the bar when there is one such
    // pane. In a bar of 300 with a stretch pane followed by a fixed 100, the edges are 200 and
    // 300.
    x += (panes_[i].style & SBPS_STRETCH) ? std::max(client.Width() - fixed, 0) : widths[i];
    edges.push_back(x);
  }
  GetStatusBarCtrl().SetParts(static_cast<int>(edges.size()), edges.data());
}

int CStatusBar::CommandToIndex(UINT id) const {
  for (std::size_t i = 0; i < panes_.size(); ++i)
    if (panes_[i].id == id) return static_cast<int>(i);
  return -1;
}

UINT CStatusBar::GetItemID(int index) const {
  return index >= 0 && index < static_cast<int>(panes_.size()) ? panes_[static_cast<std::size_t>(index)].id : 0;
}

void CStatusBar::GetItemRect(int index, LPRECT rect) const { GetStatusBarCtrl().GetRect(index, rect); }

BOOL CStatusBar::SetPaneText(int index, LPCTSTR text, BOOL) {
  if (index < 0 || index >= static_cast<int>(panes_.size())) return FALSE;
  Pane& pane = panes_[static_cast<std::size_t>(index)];
  // The lengths must be compared before the old text is overwritten.
  const bool longer = std::string(text).size() > std::string(pane.text).size();
  pane.text = text;
  // Panes narrowed to their texts make room again for a longer one. Panes
  // that fit keep their edges: a program may have set them itself.
  if (longer && squeezed_) LayoutPanes();
  // A disabled pane shows nothing.
  return GetStatusBarCtrl().SetText((pane.style & SBPS_DISABLED) ? "" : text, index, 0);
}

CString CStatusBar::GetPaneText(int index) const {
  return index >= 0 && index < static_cast<int>(panes_.size()) ? panes_[static_cast<std::size_t>(index)].text : CString();
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  if (index < 0 || index >= static_cast<int>(panes_.size())) return;
  Pane& pane = panes_[static_cast<std::size_t>(index)];
  pane.id = id;
  pane.style = style;
  // This is the room without the 6 pixels that LayoutPanes adds. The text is set again after the
  // layout, because the new style may have changed whether it shows.
  pane.width = width;
  LayoutPanes();
  SetPaneText(index, pane.text);
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
  if (index < 0 || index >= static_cast<int>(panes_.size())) return;
  const Pane& pane = panes_[static_cast<std::size_t>(index)];
  id = pane.id;
  style = pane.style;
  width = pane.width;
}

UINT CStatusBar::GetPaneStyle(int index) const {
  return index >= 0 && index < static_cast<int>(panes_.size()) ? panes_[static_cast<std::size_t>(index)].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style) {
  if (index < 0 || index >= static_cast<int>(panes_.size())) return;
  panes_[static_cast<std::size_t>(index)].style = style;
  // Setting the same text again makes a change of SBPS_DISABLED visible at once. The edges stay as
  // they are.
  SetPaneText(index, panes_[static_cast<std::size_t>(index)].text);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL) {
  CStatusCmdUI state;
  state.bar = this;
  state.m_nIndexMax = static_cast<UINT>(panes_.size());
  for (std::size_t i = 0; i < panes_.size(); ++i) {
    if (panes_[i].id == ID_SEPARATOR) continue;
    state.m_nID = panes_[i].id;
    state.m_nIndex = static_cast<UINT>(i);
    // FALSE leaves an indicator without a handler as it is instead of disabling it, whatever the
    // caller asked for. Separator panes are passed over, so the message text is not touched by the
    // update.
    state.DoUpdate(target, FALSE);
  }
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) { return CreateEx(parent, 0, style, CRect(0, 0, 0, 0), id); }

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect, UINT id) {
  m_dwStyle = style;
  const DWORD windowStyle = (style & (WS_VISIBLE | WS_DISABLED)) | WS_CHILD | CCS_NOPARENTALIGN | CCS_NORESIZE |
                            CCS_NODIVIDER | ctrlStyle | ((style & CBRS_TOOLTIPS) ? TBSTYLE_TOOLTIPS : 0);
  if (!CWnd::Create(TOOLBARCLASSNAME, nullptr, windowStyle, CRect(0, 0, 0, 0), parent, id)) return FALSE;
  // The control has to know the size of TBBUTTON before buttons are added to it.
  GetToolBarCtrl().SetButtonStructSize(sizeof(TBBUTTON));
  return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  CToolBarCtrl& bar = GetToolBarCtrl();
  while (bar.GetButtonCount() > 0) bar.DeleteButton(0);
  int image = 0;
  for (int i = 0; i < count; ++i) {
    TBBUTTON b{};
    b.idCommand = static_cast<int>(ids[i]);
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = ids[i] == ID_SEPARATOR ? TBSTYLE_SEP : TBSTYLE_BUTTON;
    // Separators use up no picture, so the bitmap holds images for real buttons only: a button, a
    // separator and a button get images 0, 0 (unused) and 1.
    b.iBitmap = ids[i] == ID_SEPARATOR ? 0 : image++;
    b.iString = -1;
    bar.AddButtons(1, &b);
  }
  return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT id) {
  const std::vector<UINT>* commands = tw::mfc::FindToolBarResource(id);
  // With no such resource the buttons already there remain and the result is FALSE.
  return commands ? SetButtons(commands->data(), static_cast<int>(commands->size())) : FALSE;
}

int CToolBar::CommandToIndex(UINT id) const { return GetToolBarCtrl().CommandToIndex(id); }

UINT CToolBar::GetItemID(int index) const {
  TBBUTTON b{};
  return GetToolBarCtrl().GetButton(index, &b) ? static_cast<UINT>(b.idCommand) : 0;
}

// Replaces the button by taking it out and putting a changed copy back at the same index. The copy
// was read first, so state and other fields not set here survive. An index without a button
// changes nothing.
void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
  CToolBarCtrl& bar = GetToolBarCtrl();
  TBBUTTON b{};
  if (!bar.GetButton(index, &b)) return;
  b.idCommand = static_cast<int>(id);
  // Only the low byte fits fsStyle. The TBBS_ state flags lie above it and are dropped here;
  // SetButtonStyle is the way to set them.
  b.fsStyle = static_cast<BYTE>(style & 0xFF);
  b.iBitmap = image;
  bar.DeleteButton(index);
  bar.InsertButton(index, &b);
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
  TBBUTTON b{};
  if (!GetToolBarCtrl().GetButton(index, &b)) return;
  id = static_cast<UINT>(b.idCommand);
  style = GetButtonStyle(index);
  image = b.iBitmap;
}

// Joins the button's kind, in the low byte, with its state as TBBS_ flags. Disabled is the one
// inverted flag: it is reported when TBSTATE_ENABLED is missing.
UINT CToolBar::GetButtonStyle(int index) const {
  TBBUTTON b{};
  if (!GetToolBarCtrl().GetButton(index, &b)) return 0;
  UINT style = b.fsStyle;
  if (!(b.fsState & TBSTATE_ENABLED)) style |= TBBS_DISABLED;
  if (b.fsState & TBSTATE_CHECKED) style |= TBBS_CHECKED;
  if (b.fsState & TBSTATE_PRESSED) style |= TBBS_PRESSED;
  if (b.fsState & TBSTATE_HIDDEN) style |= TBBS_HIDDEN;
  return style;
}

// Writes the state part of what GetButtonStyle returns; the button's kind is not changed. The
// state is built from zero, so a flag missing from the style is cleared, and a style of 0 leaves a
// plain enabled button. The index is turned into a command id, as SetState works by id.
void CToolBar::SetButtonStyle(int index, UINT style) {
  const UINT id = GetItemID(index);
  CToolBarCtrl& bar = GetToolBarCtrl();
  BYTE state = 0;
  if (!(style & TBBS_DISABLED)) state |= TBSTATE_ENABLED;
  if (style & TBBS_CHECKED) state |= TBSTATE_CHECKED;
  if (style & TBBS_PRESSED) state |= TBSTATE_PRESSED;
  if (style & TBBS_HIDDEN) state |= TBSTATE_HIDDEN;
  bar.SetState(static_cast<int>(id), state);
}

BOOL CToolBar::SetButtonText(int index, LPCTSTR text) {
  // The text is kept in the window's own record, so this fails without a window or with an index
  // out of range. A null text is stored as an empty one.
  if (tw::mfc::WindowData* w = tw::mfc::FindWindowData(m_hWnd); w && index >= 0 && index < static_cast<int>(w->buttons.size())) {
    w->buttons[static_cast<std::size_t>(index)].text = text ? text : "";
    return TRUE;
  }
  return FALSE;
}

CString CToolBar::GetButtonText(int index) const {
  if (tw::mfc::WindowData* w = tw::mfc::FindWindowData(m_hWnd); w && index >= 0 && index < static_cast<int>(w->buttons.size()))
    return CString(w->buttons[static_cast<std::size_t>(index)].text);
  return CString();
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  CToolCmdUI state;
  state.bar = &GetToolBarCtrl();
  const int count = GetToolBarCtrl().GetButtonCount();
  state.m_nIndexMax = static_cast<UINT>(count);
  for (int i = 0; i < count; ++i) {
    TBBUTTON b{};
    GetToolBarCtrl().GetButton(i, &b);
    if (b.fsStyle & TBSTYLE_SEP) continue;
    state.m_nID = static_cast<UINT>(b.idCommand);
    state.m_nIndex = static_cast<UINT>(i);
    // Unlike the status bar, this passes the caller's choice on, so the TRUE sent by
    // UpdateControlBars greys a button that has no handler.
    state.DoUpdate(target, disableIfNoHandler);
  }
}

// ---- CFrameWnd

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// Tool tip requests in both character widths, from any control id, go to one handler. The EX form
// lets that handler return FALSE to pass a request on.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CFrameWnd::OnToolTipText)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CFrameWnd::OnToolTipText)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

BOOL CFrameWnd::Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent, LPCTSTR menuName,
                       DWORD exStyle, CCreateContext*) {
  HMENU menu = nullptr;
  // Only a menu given as a resource number is loaded; a menu given by name leaves the frame
  // without one.
  if (menuName && IS_INTRESOURCE(menuName))
    menu = tw::mfc::LoadMenuResource(static_cast<UINT>(reinterpret_cast<uintptr_t>(menuName)));
  m_hMenuDefault = menu;
  // The default rectangle has CW_USEDEFAULT at left and top and 0 at right and bottom.
  // CW_USEDEFAULT is the lowest int, so subtracting it from 0 would overflow; the marker is handed
  // on as the size instead.
  const bool useDefault = rect.left == CW_USEDEFAULT;
  const int width = useDefault ? CW_USEDEFAULT : rect.right - rect.left;
  const int height = useDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
  return CreateEx(exStyle, className, title, style & ~FWS_ADDTOTITLE, rect.left, useDefault ? CW_USEDEFAULT : rect.top, width,
                  height, parent ? parent->m_hWnd : nullptr, menu);
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  // One resource number names the title, menu, icon and accelerators. Only a failed window
  // creation makes the call fail; a missing icon or accelerator table is passed over.
  const CString title = ResourcePart(resourceId, false);
  if (!Create(nullptr, title, style, rectDefault, parent, MAKEINTRESOURCE(resourceId), 0, context)) return FALSE;
  // The bars that OnCreate made came after the frame's first size: they get their places now.
  RecalcLayout();
  if (HICON icon = tw::mfc::FindIconResource(resourceId)) {
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
  }
  LoadAccelTable(resourceId);
  return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(UINT resourceId) {
  HACCEL table = tw::mfc::LoadAcceleratorResource(resourceId);
  // A failed load keeps the table already in use.
  if (!table) return FALSE;
  m_hAccelTable = table;
  return TRUE;
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
  CView* old = m_pViewActive;
  if (old == view) return;
  // The new view is recorded before the notices go out, so a handler that asks for the active view
  // gets the new one. The old view hears first, then the new one; a view without a window is not
  // told.
  m_pViewActive = view;
  if (notify) {
    if (old && old->m_hWnd) old->OnActivateView(FALSE, view, old);
    if (view && view->m_hWnd) view->OnActivateView(TRUE, view, old);
  }
}

// Stacks the visible bars inwards from the top and bottom edges, in the order of the frame's
// children, and gives what is left to the pane. With a client height of 300, a toolbar of 28 and a
// status bar of 20, the pane runs from 28 to 280.
void CFrameWnd::RecalcLayout(BOOL) {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  tw::mfc::WindowData* data = tw::mfc::FindWindowData(m_hWnd);
  if (!data) return;
  int top = client.top, bottom = client.bottom;
  HWND pane = nullptr;
  // Works on a copy of the list, since moving a window runs handlers that may add or remove
  // children.
  for (HWND child : std::vector<HWND>(data->children)) {
    auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(child));
    if (!bar) {
      if (::GetDlgCtrlID(child) == static_cast<int>(AFX_IDW_PANE_FIRST)) pane = child;
      continue;
    }
    // A bar shown in a frame not yet shown counts: the frame is laid out before it shows.
    if ((bar->GetStyle() & WS_VISIBLE) == 0) continue;
    const int h = bar->BarHeight();
    if (bar->m_dwStyle & CBRS_ALIGN_BOTTOM) {
      bottom -= h;
      bar->MoveWindow(client.left, bottom, client.Width(), h, FALSE);
    } else {
      bar->MoveWindow(client.left, top, client.Width(), h, FALSE);
      top += h;
    }
    // The pane edges depend on the bar's width, so they are set after the move.
    if (auto* status = dynamic_cast<CStatusBar*>(bar)) status->LayoutPanes();
  }
  // The pane comes last because its room is known only when every bar has taken its own. Bars
  // taller than the frame leave it a height of 0, not a negative one.
  if (pane) ::MoveWindow(pane, client.left, top, client.Width(), std::max(bottom - top, 0), FALSE);
}

void CFrameWnd::ActivateFrame(int showCommand) {
  if (showCommand == -1) showCommand = IsIconic() ? SW_RESTORE : SW_SHOWNORMAL;
  ShowWindow(showCommand);
  BringWindowToTop();
}

void CFrameWnd::SetMessageText(LPCTSTR text) {
  // Pane 0 is the message pane. Without a status bar the text goes nowhere.
  if (auto* bar = dynamic_cast<CStatusBar*>(GetDescendantWindow(static_cast<int>(AFX_IDW_STATUS_BAR), TRUE)))
    bar->SetPaneText(0, text);
}

void CFrameWnd::SetMessageText(UINT id) { SetMessageText(ResourcePart(id, false)); }

void CFrameWnd::UpdateMenuItems(CMenu* popup) {
  if (!popup) return;
  CCmdUI state;
  state.m_pMenu = popup;
  state.m_nIndexMax = popup->GetMenuItemCount();
  // The bound is read from the state on each turn, so a handler that changes m_nIndexMax changes
  // how far the loop runs.
  for (UINT i = 0; i < state.m_nIndexMax; ++i) {
    const UINT id = popup->GetMenuItemID(static_cast<int>(i));
    // Separators report 0 and submenus -1; neither has a command to ask about.
    if (id == 0 || id == static_cast<UINT>(-1)) continue;
    state.m_nID = id;
    state.m_nIndex = i;
    state.m_pSubMenu = nullptr;
    // Commands from 0xF000 up are the system's own and are not greyed for want of a handler.
    state.DoUpdate(this, m_bAutoMenuEnable && id < 0xF000);
  }
}

// The first TRUE arrives as wParam in CControlBar::WindowProc and asks for commands without a
// handler to be disabled; the last one reaches windows nested below the direct children.
void CFrameWnd::UpdateControlBars() { SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE); }

// Offers a command to the active view, then to the frame, then to the application, and stops at
// the first that handles it. A view can therefore take over a command that the frame also handles.
BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  if (CView* view = GetActiveView(); view && view->m_hWnd && view->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  return FALSE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
  // Only keyboard messages are tried against the table. A FALSE lets the message go on to its
  // usual handling.
  if (msg->message >= WM_KEYDOWN && msg->message <= WM_SYSCHAR + 2 && m_hAccelTable &&
      ::TranslateAccelerator(m_hWnd, m_hAccelTable, msg))
    return TRUE;
  return FALSE;
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
  // Runs just before the menu shows, so its items reflect the state of that moment. The system
  // menu is left to the platform.
  if (!sysMenu) UpdateMenuItems(popup);
}

void CFrameWnd::OnSize(UINT type, int, int) {
  // A minimized frame has no client area to share out, so the bars and the pane keep their places.
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnClose() { DestroyWindow(); }

void CFrameWnd::OnSetFocus(CWnd* oldWnd) {
  // The frame hands the focus on, so that keys reach the view.
  if (CView* view = GetActiveView(); view && view->m_hWnd) view->SetFocus();
  else CWnd::OnSetFocus(oldWnd);
}

// A frame whose creation failed is deleted by its creator (CWnd's creation guard).
void CFrameWnd::PostNcDestroy() {
  // A frame must be made with new, and its pointer is dead once its window has been destroyed.
  if (!IsBeingCreated()) delete this;
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The MDI client is made before the message goes on to the class's own handling, so that code
  // run for WM_CREATE finds m_hWndMDIClient set.
  if (message == WM_CREATE)
    if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(this); mdi && !mdi->m_hWndMDIClient) mdi->CreateClient();
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* header, LRESULT* result) {
  UINT_PTR id = header->idFrom;
  // With TTF_IDISHWND, idFrom is the handle of a control and not a command id, so the control's
  // own id is looked up.
  if (header->code == TTN_NEEDTEXTA && (reinterpret_cast<NMTTDISPINFO*>(header)->uFlags & TTF_IDISHWND))
    id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
  // Id 0 names no string; FALSE leaves the request to others.
  if (id == 0) return FALSE;
  const CString tip = ResourcePart(static_cast<UINT>(id), true);
  if (header->code == TTN_NEEDTEXTA) {
    auto* info = reinterpret_cast<NMTTDISPINFO*>(header);
    std::strncpy(info->szText, tip, sizeof(info->szText) - 1);
    info->szText[sizeof(info->szText) - 1] = '\0';
    info->lpszText = info->szText;
  } else {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    std::size_t i = 0;
    // Fills at most 79 of the 80 places and keeps the last for the terminator. Going through
    // unsigned char widens the byte 0xE9 to 0x00E9; a signed char would give 0xFFE9.
    for (; i + 1 < 80 && i < static_cast<std::size_t>(tip.GetLength()); ++i)
      info->szText[i] = static_cast<char16_t>(static_cast<unsigned char>(tip[static_cast<int>(i)]));
    info->szText[i] = 0;
    info->lpszText = info->szText;
  }
  *result = 0;
  return TRUE;
}

// ---- CView

BOOL CView::Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                   CCreateContext* context) {
  if (!CWnd::Create(className, title, style, rect, parent, id, context)) return FALSE;
  // The first view created in a frame becomes its active view; later ones must be activated
  // explicitly.
  if (CFrameWnd* frame = GetParentFrame(); frame && !frame->GetActiveView()) frame->SetActiveView(this);
  return TRUE;
}

void CView::OnActivateView(BOOL activate, CView* activateView, CView*) {
  if (activate && activateView == this && m_hWnd) {
    CFrameWnd* frame = GetParentFrame();
    // Takes the focus only while the view's top-level window is the active one, so that activating
    // a view does not pull the focus out of another window.
    if (frame && ::GetActiveWindow() == frame->GetTopLevelParent()->m_hWnd) SetFocus();
  }
}

void CView::OnPaint() {
  PAINTSTRUCT paint;
  ::BeginPaint(m_hWnd, &paint);
  // OnDraw receives a null device context, so an override must not draw through its argument. The
  // surrounding pair marks the window as painted; without it WM_PAINT would keep coming.
  OnDraw(nullptr);
  ::EndPaint(m_hWnd, &paint);
}

void CView::PostNcDestroy() {
  if (!IsBeingCreated()) delete this;
}

BOOL CView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

// ---- MDI

BOOL CMDIFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  return CFrameWnd::LoadFrame(resourceId, style, parent, context);
}

BOOL CMDIFrameWnd::Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent,
                          LPCTSTR menuName, DWORD exStyle, CCreateContext* context) {
  return CFrameWnd::Create(className, title, style, rect, parent, menuName, exStyle, context);
}

BOOL CMDIFrameWnd::CreateClient() {
  // The client carries the id AFX_IDW_PANE_FIRST, by which RecalcLayout finds it and gives it its
  // size; until then it is empty.
  m_hWndMDIClient = ::CreateWindowEx(WS_EX_CLIENTEDGE, WC_MDICLIENT, nullptr,
                                     WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, m_hWnd,
                                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)), nullptr, nullptr);
  return m_hWndMDIClient != nullptr;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
  // The stored handle may belong to a window that has gone, hence the IsWindow test. With no
  // active child the result is null and maximized becomes FALSE.
  auto* child = ::IsWindow(activeChild_) ? dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(activeChild_)) : nullptr;
  if (maximized) *maximized = child && child->IsZoomed();
  return child;
}

void CMDIFrameWnd::MDIActivate(CWnd* child) {
  const HWND next = child ? child->m_hWnd : nullptr;
  const HWND old = ::IsWindow(activeChild_) ? activeChild_ : nullptr;
  if (next == old) return;
  // Recorded before the messages go out, so handlers that call MDIGetActive see the new child. The
  // old child is told before the new one. Activating the child already active does nothing, and
  // null leaves none active.
  activeChild_ = next;
  if (next) ::SetWindowPos(next, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (old) ::SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(next));
  if (next) {
    ::SendMessage(next, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(next));
    if (::GetActiveWindow() == m_hWnd) ::SetFocus(next);
  }
}

void CMDIFrameWnd::MDICascade() {
  tw::mfc::WindowData* client = tw::mfc::FindWindowData(m_hWndMDIClient);
  if (!client) return;
  const RECT area = tw::mfc::ClientRectOf(*client);
  const int step = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME);
  int k = 0;
  // Goes from the last child to the first, each one step further right and down: with a step of 27
  // the third lands at 54, 54. Iconic children are not moved but still count in k, so their step
  // stays empty.
  for (auto it = client->children.rbegin(); it != client->children.rend(); ++it, ++k) {
    if (::IsIconic(*it)) continue;
    ::ShowWindow(*it, SW_RESTORE);
    ::MoveWindow(*it, k * step, k * step, area.right * 2 / 3, area.bottom * 2 / 3, TRUE);
  }
}

void CMDIFrameWnd::MDITile(int) {
  tw::mfc::WindowData* client = tw::mfc::FindWindowData(m_hWndMDIClient);
  if (!client || client->children.empty()) return;
  const RECT area = tw::mfc::ClientRectOf(*client);
  const int n = static_cast<int>(client->children.size());
  // The children become full-width rows whatever the argument says. Dividing drops the remainder:
  // 400 for three children gives rows of 133.
  const int h = area.bottom / n;
  for (int i = 0; i < n; ++i) {
    ::ShowWindow(client->children[static_cast<std::size_t>(i)], SW_RESTORE);
    ::MoveWindow(client->children[static_cast<std::size_t>(i)], 0, i * h, area.right, h, TRUE);
  }
}

void CMDIFrameWnd::MDINext() {
  tw::mfc::WindowData* client = tw::mfc::FindWindowData(m_hWndMDIClient);
  if (!client || client->children.size() < 2) return;
  MDIActivate(CWnd::FromHandle(client->children.back()));
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* child = MDIGetActive();
  // The frame itself stands in when no child is active, so callers need no null test.
  return child ? static_cast<CFrameWnd*>(child) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // The active child goes first. When it routes by CFrameWnd::OnCmdMsg, the application is asked
  // as well, and so comes before this frame's own handlers.
  if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

void CMDIFrameWnd::RecalcLayout(BOOL notify) { CFrameWnd::RecalcLayout(notify); }

BOOL CMDIChildWnd::Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CMDIFrameWnd* parent,
                          CCreateContext*) {
  // Without a parent the main window is tried; creation fails unless that is an MDI frame whose
  // client exists.
  if (!parent) parent = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  if (!parent || !parent->m_hWndMDIClient) return FALSE;
  const bool useDefault = rect.left == CW_USEDEFAULT;
  // The default rectangle's corners are CW_USEDEFAULT: no size to take from them.
  int x = rect.left, y = rect.top;
  int w = useDefault ? 0 : rect.right - rect.left, h = useDefault ? 0 : rect.bottom - rect.top;
  if (useDefault) {
    tw::mfc::WindowData* client = tw::mfc::FindWindowData(parent->m_hWndMDIClient);
    const RECT area = client ? tw::mfc::ClientRectOf(*client) : RECT{0, 0, 640, 480};
    // Each new child is shifted by one more step, starting again at the corner after eight. In a
    // client of 800 by 600 that has 9 children, k is 1 and the size 600 by 450.
    const int k = client ? static_cast<int>(client->children.size() % 8) : 0;
    x = y = k * (::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME));
    w = area.right * 3 / 4;
    h = area.bottom * 3 / 4;
  }
  if (!CreateEx(WS_EX_MDICHILD, className, title, (style | WS_CHILD) & ~FWS_ADDTOTITLE, x, y, w, h,
                parent->m_hWndMDIClient, nullptr))
    return FALSE;
  // Comes after the creation because MDIActivate works with the child's window handle.
  parent->MDIActivate(this);
  return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  // A parent that is not an MDI frame turns into null here, and Create then falls back on the main
  // window.
  return Create(nullptr, ResourcePart(resourceId, false), style, rectDefault, dynamic_cast<CMDIFrameWnd*>(parent), context);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
  // The direct parent is the MDI client; the frame is one level further up.
  CWnd* client = GetParent();
  return client ? dynamic_cast<CMDIFrameWnd*>(client->GetParent()) : nullptr;
}

void CMDIChildWnd::MDIActivate() {
  if (CMDIFrameWnd* frame = GetMDIFrame()) frame->MDIActivate(this);
}

void CMDIChildWnd::MDIDestroy() { DestroyWindow(); }
void CMDIChildWnd::MDIMaximize() { ShowWindow(SW_SHOWMAXIMIZED); }
void CMDIChildWnd::MDIRestore() { ShowWindow(SW_RESTORE); }

void CMDIChildWnd::OnMDIActivate(BOOL activate, CWnd*, CWnd*) {
  if (activate) {
    // Only becoming active is passed to the view, which may then take the focus; losing activation
    // is not reported to it.
    if (CView* view = GetActiveView(); view && view->m_hWnd) view->OnActivateView(TRUE, view, nullptr);
  }
}

LRESULT CMDIChildWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MDIACTIVATE) {
    const HWND activated = reinterpret_cast<HWND>(lParam);
    // Both the old and the new child receive the same pair of handles. lParam names the one
    // becoming active, so comparing it with the own handle tells which side this child is on.
    OnMDIActivate(activated == m_hWnd, CWnd::FromHandle(activated), CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
    return 0;
  }
  return CFrameWnd::WindowProc(message, wParam, lParam);
}

void CMDIChildWnd::OnDestroy() {
  if (CMDIFrameWnd* frame = GetMDIFrame(); frame && frame->activeChild_ == m_hWnd) {
    // Cleared first, so that MDIActivate finds no old child and sends nothing to the window being
    // destroyed.
    frame->activeChild_ = nullptr;
    if (tw::mfc::WindowData* client = tw::mfc::FindWindowData(frame->m_hWndMDIClient))
      for (HWND child : client->children)
        if (child != m_hWnd) {
          // One other child takes over. The loop must end right after the call, since activation
          // changes the order of windows and may change the list being walked.
          frame->MDIActivate(CWnd::FromHandle(child));
          break;
        }
  }
  CFrameWnd::OnDestroy();
}
