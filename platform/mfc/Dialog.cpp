#include "platform/mfc/Dialog.h"

#include <map>
#include <mutex>

#include "platform/mfc/App.h"
#include "platform/mfc/ControlProcs.h"
#include "platform/mfc/Renderer.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/TextMetrics.h"

namespace tw::mfc {
namespace {

WindowData* Dialog(HWND hwnd) {
  WindowData* w = FindWindowData(hwnd);
  return w && w->isDialog ? w : nullptr;
}

HWND FirstTabStop(HWND dialog) { return GetNextDlgTabItem(dialog, nullptr, FALSE); }

HWND ButtonWithId(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  WindowData* b = FindWindowData(button);
  return b && b->windowClass && b->windowClass->name == WC_BUTTON ? button : nullptr;
}

void SetDefaultButton(WindowData& dialog, int id) {
  if (HWND old = ButtonWithId(dialog.hwnd, dialog.longs[-2000] ? static_cast<int>(dialog.longs[-2000]) : IDOK))
    if (WindowData* b = FindWindowData(old); b && (b->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      b->style = (b->style & ~BS_TYPEMASK) | BS_PUSHBUTTON;
  dialog.longs[-2000] = id;
  if (HWND now = ButtonWithId(dialog.hwnd, id))
    if (WindowData* b = FindWindowData(now); b && (b->style & BS_TYPEMASK) == BS_PUSHBUTTON)
      b->style = (b->style & ~BS_TYPEMASK) | BS_DEFPUSHBUTTON;
}

int DefaultId(WindowData& dialog) {
  auto it = dialog.longs.find(-2000);
  return it != dialog.longs.end() && it->second ? static_cast<int>(it->second) : IDOK;
}

// Presses a dialog's button as the keyboard does: the command goes to the
// dialog when the button is there and enabled (or there is none, for OK and Cancel).
bool PressDialogButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (button && !IsWindowEnabled(button)) return false;
  ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
  return true;
}

}  // namespace

UINT CharacterOfKey(UINT vk) {
  const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
  if (vk >= 'A' && vk <= 'Z') {
    if (control) return vk - 'A' + 1;
    return shift ? vk : vk - 'A' + 'a';
  }
  if (vk >= '0' && vk <= '9' && !control) return vk;
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_TAB: return control ? 0 : '\t';
    case VK_BACK: return '\b';
    case VK_ESCAPE: return 27;
    default: return 0;
  }
}

HFONT TemplateFont(const DLGTEMPLATE& t) {
  static std::mutex mutex;
  static auto* fonts = new std::map<std::pair<std::string, int>, HFONT>;
  if (t.fontFace == kDialogFontFace && t.pointSize == 8) return DialogFont();
  std::lock_guard<std::mutex> lock(mutex);
  HFONT& font = (*fonts)[{t.fontFace, t.pointSize}];
  if (!font) font = CreateFontObject(LogFontFromPoints(t.fontFace, t.pointSize));
  return font;
}

HWND CreateDialogFromTemplate(const DLGTEMPLATE& t, HWND ownerOrParent, DLGPROC proc, LPARAM param, CWnd* object) {
  const HFONT font = TemplateFont(t);
  const SIZE base = DialogBaseUnits(font);
  const bool child = (t.style & WS_CHILD) != 0;
  const RECT client = DialogUnitsToPixels(RECT{t.x, t.y, t.x + t.cx, t.y + t.cy}, base);
  WindowData probe;
  probe.style = t.style;
  probe.exStyle = t.dwExtendedStyle;
  probe.isDialog = true;
  const POINT offset = ClientOffsetOf(probe);
  const int width = (client.right - client.left) + 2 * offset.x;
  const int height = (client.bottom - client.top) + offset.y + offset.x;
  int x = client.left, y = client.top;
  if (!child) {
    RECT area{0, 0, 0, 0};
    if (ownerOrParent && IsWindowVisible(ownerOrParent) && !IsIconic(ownerOrParent)) {
      GetWindowRect(ownerOrParent, &area);
    } else {
      SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    }
    if ((t.style & DS_CENTER) || (t.x == 0 && t.y == 0)) {
      x = area.left + ((area.right - area.left) - width) / 2;
      y = area.top + ((area.bottom - area.top) - height) / 2;
    } else {
      POINT origin{0, 0};
      if (ownerOrParent && !(t.style & DS_ABSALIGN)) ClientToScreen(ownerOrParent, &origin);
      x += origin.x;
      y += origin.y;
    }
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    x = std::max<int>(work.left, std::min<int>(x, work.right - width));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
  }
  const DWORD style = t.style & ~WS_VISIBLE;
  HWND dialog = CreateWindowFor(object, t.dwExtendedStyle, WC_DIALOG, t.caption.c_str(), style, x, y, width, height,
                                ownerOrParent, 0, reinterpret_cast<LPVOID>(param));
  if (!dialog) return nullptr;
  WindowData* d = FindWindowData(dialog);
  d->isDialog = true;
  d->dialogProc = proc;
  d->font = font;
  d->longs[-2000] = IDOK;
  for (const DLGITEMTEMPLATE& item : t.items) {
    const RECT r = DialogUnitsToPixels(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}, base);
    HWND control = CreateWindowEx(item.dwExtendedStyle, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD,
                                  r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), nullptr, nullptr);
    if (!control) {
      ::DestroyWindow(dialog);
      return nullptr;
    }
    ::SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (WindowData* c = FindWindowData(control); c && c->windowClass->name == WC_BUTTON &&
                                                 (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      d->longs[-2000] = item.id;
  }
  HWND focus = FirstTabStop(dialog);
  const LRESULT setFocus = ::SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param);
  if (!IsWindow(dialog)) return nullptr;
  d = FindWindowData(dialog);
  if (setFocus && !d->lastFocus) d->lastFocus = FirstTabStop(dialog);
  if (t.style & WS_VISIBLE) {
    ShowWindow(dialog, child ? SW_SHOWNA : SW_SHOWNORMAL);
    if (setFocus && !child && IsWindow(dialog) && d->lastFocus && !IsChild(dialog, GetFocus())) SetFocus(d->lastFocus);
  }
  return IsWindow(dialog) ? dialog : nullptr;
}

LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowData* d = FindWindowData(hwnd);
  if (!d) return 0;
  if (d->dialogProc) {
    const INT_PTR handled = d->dialogProc(hwnd, message, wParam, lParam);
    if (!IsWindow(hwnd)) return 0;
    if (handled) {
      if (message == WM_INITDIALOG || message == WM_GETDLGCODE || message == WM_CTLCOLORDLG ||
          message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN)
        return handled;
      return d->longs[DWLP_MSGRESULT];
    }
  }
  switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_CLOSE:
      if (HWND cancel = GetDlgItem(hwnd, IDCANCEL); cancel && !IsWindowEnabled(cancel)) return 0;
      ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
      return 0;
    case DM_GETDEFID: return MAKELONG(static_cast<WORD>(DefaultId(*d)), DC_HASDEFID);
    case DM_SETDEFID: SetDefaultButton(*d, static_cast<int>(wParam)); return TRUE;
    case WM_SETFOCUS: {
      HWND target = d->lastFocus && IsChild(hwnd, d->lastFocus) && IsWindowEnabled(d->lastFocus) ? d->lastFocus
                                                                                                  : FirstTabStop(hwnd);
      if (target) SetFocus(target);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (IsChild(hwnd, GetFocus())) d->lastFocus = GetFocus();
      } else if (!IsChild(hwnd, GetFocus())) {
        ::SendMessage(hwnd, WM_SETFOCUS, 0, 0);
      }
      return 0;
    case WM_NEXTDLGCTL: {
      HWND target = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
      if (target) {
        SetFocus(target);
        if (FindWindowData(target) && FindWindowData(target)->windowClass->name == WC_EDIT)
          ::SendMessage(target, EM_SETSEL, 0, -1);
      }
      return 0;
    }
    case WM_GETDLGCODE: return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace tw::mfc

using tw::mfc::FindWindowData;
using tw::mfc::WindowData;

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (!msg || !tw::mfc::Dialog(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  const UINT m = msg->message;
  if (m != WM_KEYDOWN && m != WM_CHAR && m != WM_KEYUP && m != WM_SYSKEYDOWN && m != WM_SYSCHAR) return FALSE;
  const LRESULT code = ::SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
  const bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
  const UINT key = static_cast<UINT>(msg->wParam);
  if (m == WM_KEYDOWN) {
    if (key == VK_TAB && !wantsAll && !(code & DLGC_WANTTAB)) {
      ::SendMessage(dialog, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, FALSE);
      return TRUE;
    }
    if (key == VK_RETURN && !wantsAll) {
      HWND focus = GetFocus();
      WindowData* f = FindWindowData(focus);
      int id = tw::mfc::DefaultId(*tw::mfc::Dialog(dialog));
      if (f && f->windowClass->name == WC_BUTTON &&
          ((f->style & BS_TYPEMASK) == BS_PUSHBUTTON || (f->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON))
        id = static_cast<int>(f->id);
      tw::mfc::PressDialogButton(dialog, id);
      return TRUE;
    }
    if (key == VK_ESCAPE && !wantsAll) {
      tw::mfc::PressDialogButton(dialog, IDCANCEL);
      return TRUE;
    }
    if ((key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) && !(code & DLGC_WANTARROWS)) {
      HWND next = GetNextDlgGroupItem(dialog, GetFocus(), key == VK_LEFT || key == VK_UP);
      if (next && next != GetFocus()) {
        SetFocus(next);
        if (WindowData* n = FindWindowData(next); n && n->windowClass->name == WC_BUTTON &&
                                                  (n->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
          tw::mfc::ClickButtonNow(*n);
      }
      return TRUE;
    }
  }
  if (m == WM_CHAR && !wantsAll && (key == '\t' || key == '\r' || key == 27)) return TRUE;
  ::SendMessage(msg->hwnd, m, msg->wParam, msg->lParam);
  if (m == WM_KEYDOWN)
    if (UINT ch = tw::mfc::CharacterOfKey(key)) {
      MSG charMsg = *msg;
      charMsg.message = WM_CHAR;
      charMsg.wParam = ch;
      if (IsWindow(charMsg.hwnd)) IsDialogMessage(dialog, &charMsg);
    }
  return TRUE;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  WindowData* d = tw::mfc::Dialog(dialog);
  if (!d) return FALSE;
  d->endRequested = true;
  d->endResult = result;
  if (d->object && d->object->ContinueModal()) d->object->EndModalLoop(static_cast<int>(result));
  else if (!d->modal) ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return tw::mfc::DialogClassProc(dialog, message, wParam, lParam);
}

HWND CreateDialogIndirectParam(HINSTANCE, const DLGTEMPLATE* t, HWND owner, DLGPROC proc, LPARAM param) {
  return t ? tw::mfc::CreateDialogFromTemplate(*t, owner, proc, param, nullptr) : nullptr;
}

namespace {

// The modal loop of a dialog made without an object of its own.
class RawModalDialog : public CWnd {
 public:
  RawModalDialog() { m_bModalContinue = true; }
};

}  // namespace

INT_PTR DialogBoxIndirectParam(HINSTANCE, const DLGTEMPLATE* t, HWND owner, DLGPROC proc, LPARAM param) {
  if (!t) return -1;
  RawModalDialog loop;
  tw::mfc::ModalOwnerLock lock(owner);
  DLGTEMPLATE hidden = *t;
  hidden.style &= ~WS_VISIBLE;
  HWND dialog = tw::mfc::CreateDialogFromTemplate(hidden, owner, proc, param, &loop);
  INT_PTR result = -1;
  if (dialog) {
    FindWindowData(dialog)->modal = true;
    tw::mfc::ShowAndRunModal(loop);
    if (WindowData* still = FindWindowData(dialog)) result = still->endResult;
    else result = loop.m_nModalResult;
  }
  lock.Release();
  if (dialog && IsWindow(dialog)) ::DestroyWindow(dialog);
  return result;
}

namespace tw::mfc {

HWND ModalOwner(CWnd* parent) {
  if (parent && parent->m_hWnd) return ::GetAncestor(parent->m_hWnd, GA_ROOT);
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) return main->m_hWnd;
  return ::GetActiveWindow();
}

ModalOwnerLock::ModalOwnerLock(HWND owner) : owner_(owner), reenable_(owner && ::IsWindowEnabled(owner)) {
  if (reenable_) ::EnableWindow(owner_, FALSE);
}

void ModalOwnerLock::Release() {
  if (!reenable_) return;
  reenable_ = false;
  if (!::IsWindow(owner_)) return;
  ::EnableWindow(owner_, TRUE);
  ::SetActiveWindow(owner_);
}

void ShowAndRunModal(CWnd& window, const std::function<void()>& afterShow) {
  const HWND hwnd = window.m_hWnd;
  if (window.ContinueModal()) {
    ::ShowWindow(hwnd, SW_SHOWNORMAL);
    if (afterShow) afterShow();
    CurrentRenderer().ModalDialogShown(hwnd);
    if (window.ContinueModal()) window.RunModalLoop();
  }
  if (::IsWindow(hwnd))
    ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
}

}  // namespace tw::mfc

// ---- CDialog

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;
CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}
CDialog::CDialog(LPCTSTR templateName, CWnd* parent) : m_pParentWnd(parent) {
  if (IS_INTRESOURCE(templateName)) m_nIDTemplate = static_cast<UINT>(reinterpret_cast<uintptr_t>(templateName));
}
CDialog::~CDialog() = default;

LPCDLGTEMPLATE CDialog::ResolveTemplate() const {
  if (m_lpDialogTemplate) return m_lpDialogTemplate;
  return tw::mfc::FindDialogResource(m_nIDTemplate);
}

BOOL CDialog::CreateDialogWindow(LPCDLGTEMPLATE t, HWND ownerOrParent, bool modal, LPARAM initParam) {
  if (!t) return FALSE;
  DLGTEMPLATE copy = *t;
  if (modal) copy.style &= ~WS_VISIBLE;
  HWND dialog = tw::mfc::CreateDialogFromTemplate(copy, ownerOrParent, nullptr, initParam, this);
  if (!dialog) return FALSE;
  if (WindowData* d = FindWindowData(dialog)) d->modal = modal;
  return TRUE;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_nIDTemplate = templateId;
  return CreateIndirect(tw::mfc::FindDialogResource(templateId), parent);
}

BOOL CDialog::Create(LPCTSTR templateName, CWnd* parent) {
  return IS_INTRESOURCE(templateName) ? Create(static_cast<UINT>(reinterpret_cast<uintptr_t>(templateName)), parent) : FALSE;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE t, CWnd* parent, void* initData) {
  if (!t) return FALSE;
  m_lpDialogInit = initData;
  if (parent) m_pParentWnd = parent;
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  if (!owner && !(t->style & WS_CHILD))
    if (CWnd* main = AfxGetMainWnd()) owner = main->m_hWnd;
  return CreateDialogWindow(t, owner, false, 0);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE t, CWnd* parent, void* initData) {
  m_lpDialogTemplate = t;
  if (parent) m_pParentWnd = parent;
  m_lpDialogInit = initData;
  return t != nullptr;
}

INT_PTR CDialog::DoModal() {
  LPCDLGTEMPLATE t = ResolveTemplate();
  if (!t) return -1;
  HWND owner = tw::mfc::ModalOwner(m_pParentWnd);
  if (owner == m_hWnd) owner = nullptr;
  tw::mfc::ModalOwnerLock lock(owner);
  m_nModalResult = -1;
  m_bModalContinue = true;
  INT_PTR result = -1;
  if (CreateDialogWindow(t, owner, true, 0) && m_hWnd) {
    const HWND dialog = m_hWnd;
    tw::mfc::ShowAndRunModal(*this);
    result = m_nModalResult;
    if (WindowData* still = FindWindowData(dialog); still && still->endRequested) result = still->endResult;
  }
  m_bModalContinue = false;
  lock.Release();
  if (m_hWnd) DestroyWindow();
  return result;
}

void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  if (m_hWnd) ::EndDialog(m_hWnd, result);
  if (ContinueModal()) EndModalLoop(result);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control) ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}
void CDialog::SetDefID(UINT id) { ::SendMessage(m_hWnd, DM_SETDEFID, id, 0); }
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const BOOL focusDefault = OnInitDialog();
    if (WindowData* d = FindWindowData(m_hWnd)) {
      HWND focus = ::GetFocus();
      if (::IsChild(m_hWnd, focus)) d->lastFocus = focus;  // the dialog put the focus somewhere itself
    }
    return focusDefault;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (msg->message >= WM_KEYDOWN && msg->message <= WM_SYSCHAR + 2 && ::IsDialogMessage(m_hWnd, msg)) return TRUE;
  return FALSE;
}

BOOL CDialog::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  if (CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  if ((code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI) || id >= 0xF000) return FALSE;
  // Last in line for a dialog's commands is its thread's object.
  if (CWinThread* thread = AfxGetThread(); thread && static_cast<CCmdTarget*>(thread) != this)
    return thread->OnCmdMsg(id, code, extra, handlerInfo);
  return FALSE;
}
