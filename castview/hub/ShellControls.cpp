/*
 * Lets the main window's accelerators work while a control or dialog has the focus, tells the hub
 * which window is active, and shows the program's modeless message box. Key-down handlers offer
 * the key to the main frame first and pass it to their base class only when it is no accelerator.
 * Focus handlers let the base class act, then report their window ID. The message box lives on the
 * heap, holds the hub's modal state while open, and deletes itself when its window is gone.
 */
#include "castview/hub/ShellControls.h"

#include <cstdio>

#include "castview/hub/ClientManager.h"
#include "platform/mfc/Renderer.h"
#include "platform/mfc/Resources.h"
#include "platform/os/DebugOutput.h"

namespace CV2004 {

namespace {

void TraceKey(const char* handler, UINT key, UINT repeat, UINT flags) {
  char text[160];
  std::snprintf(text, sizeof text, "%s nChar = %08X, nRepCnt = %08X, nFlags = %08X\n", handler, key, repeat, flags);
  OutputDebugString(text);
}

void TellHubActive(const char* handler, UINT windowID, bool always) {
  OutputDebugString(handler);
  // The handler is traced even when nothing is reported. Without `always`, a control that was
  // given no window ID leaves the hub's active window as it is; with it, kNoWindowID is passed on
  // too.
  if (!always && windowID == kNoWindowID) return;
  if (CClientManager* hub = GetClientManager()) hub->SetActiveWindowID(static_cast<int>(windowID));
}

}  // namespace

CWnd* GetMainFrameWindow() {
  // The hub's host is asked only when the framework has no main window; the result is null when
  // there is no hub either.
  if (CWnd* main = AfxGetMainWnd()) return main;
  CClientManager* hub = GetClientManager();
  return hub ? hub->GetHost()->GetMainWindow() : nullptr;
}

BOOL TranslateForMainFrame() {
  CWnd* main = GetMainFrameWindow();
  // The handlers receive only the decoded key, but TranslateAccelerator needs the whole message,
  // so the one being handled is fetched again.
  const MSG* message = tw::mfc::CurrentMessage();
  HACCEL table = tw::mfc::LoadAcceleratorResource(IDR_CASTVIEW_ACCELERATORS);
  if (!main || !message || !table) return FALSE;
  return TranslateAccelerator(main->GetSafeHwnd(), table, message) ? TRUE : FALSE;
}

void CAcceleratorButton::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  TraceKey("CAcceleratorButton::OnKeyDown()    ", key, repeat, flags);
  // A key that ran a command stops here; passed on as well, it would also act on the button.
  if (!TranslateForMainFrame()) CButton::OnKeyDown(key, repeat, flags);
}

void CAcceleratorButton::OnChar(UINT ch, UINT repeat, UINT flags) {
  TraceKey("CAcceleratorButton::OnChar ", ch, repeat, flags);
  CButton::OnChar(ch, repeat, flags);
}

void CAcceleratorButton::OnSetFocus(CWnd* oldWnd) {
  CButton::OnSetFocus(oldWnd);
  TellHubActive("CAcceleratorButton::OnSetFocus()\n", m_nWindowID, false);
}

void CAcceleratorEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  TraceKey("CAcceleratorEdit::OnKeyDown()    ", key, repeat, flags);
  if (!TranslateForMainFrame()) CEdit::OnKeyDown(key, repeat, flags);
}

void CAcceleratorEdit::OnSetFocus(CWnd* oldWnd) {
  CEdit::OnSetFocus(oldWnd);
  // An edit without a window ID stays silent, as a button does.
  TellHubActive("CAcceleratorEdit::OnSetFocus()\n", m_nWindowID, false);
}

void CAcceleratorSpinButton::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  TraceKey("CAcceleratorSpinButton::OnKeyDown()    ", key, repeat, flags);
  if (!TranslateForMainFrame()) CSpinButtonCtrl::OnKeyDown(key, repeat, flags);
}

void CAcceleratorSpinButton::OnChar(UINT ch, UINT repeat, UINT flags) {
  TraceKey("CAcceleratorSpinButton::OnChar()    ", ch, repeat, flags);
  CSpinButtonCtrl::OnChar(ch, repeat, flags);
}

void CAcceleratorSpinButton::OnSetFocus(CWnd* oldWnd) {
  CSpinButtonCtrl::OnSetFocus(oldWnd);
  // Unlike the button and the edit, the spin button reports even kNoWindowID.
  TellHubActive("CAcceleratorSpinButton::OnSetFocus()\n", m_nWindowID, true);
}

void CAcceleratorDialog::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  TraceKey("CAcceleratorDialog::OnKeyDown()    ", key, repeat, flags);
  if (!TranslateForMainFrame()) CDialog::OnKeyDown(key, repeat, flags);
}

void CAcceleratorDialog::OnChar(UINT ch, UINT repeat, UINT flags) {
  TraceKey("CAcceleratorDialog::OnChar()   ", ch, repeat, flags);
  CDialog::OnChar(ch, repeat, flags);
}

CTabToDialog::CTabToDialog(UINT templateID, CWnd* parent) : CAcceleratorDialog(templateID, parent) {
  // The ID is drawn once, at construction, so a dialog made before the hub exists keeps
  // kNoWindowID.
  CClientManager* hub = GetClientManager();
  m_nWindowID = hub ? static_cast<UINT>(hub->GetNextWindowID()) : kNoWindowID;
}

void CTabToDialog::OnSetFocus(CWnd* oldWnd) {
  CAcceleratorDialog::OnSetFocus(oldWnd);
  TellHubActive("CTabToDialog::OnSetFocus()\n", m_nWindowID, true);
}

BEGIN_MESSAGE_MAP(CCastviewMessageBox, CAcceleratorDialog)
  ON_MESSAGE(WM_CENTER_OVER_HUB, &CCastviewMessageBox::OnCenterOverHub)
END_MESSAGE_MAP()

void CCastviewMessageBox::RegisterTemplate() {
  if (tw::mfc::FindDialogResource(IDD_CASTVIEW_MESSAGE_BOX)) return;
  DLGTEMPLATE t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = 186;
  t.cy = 95;
  // The text and the caption stay empty here; OnInitDialog fills them in for each box.
  tw::mfc::AddDialogItem(t, "Static", IDC_MESSAGE_TEXT, SS_LEFT, "", 7, 7, 172, 58);
  tw::mfc::AddDialogItem(t, "Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 68, 72, 50, 14);
  tw::mfc::AddDialogResource(IDD_CASTVIEW_MESSAGE_BOX, t);
}

CCastviewMessageBox::CCastviewMessageBox() { RegisterTemplate(); }

BOOL CCastviewMessageBox::OnInitDialog() {
  CAcceleratorDialog::OnInitDialog();
  m_okButton.SubclassDlgItem(IDOK, this);
  SetWindowText(m_strCaption);
  SetDlgItemText(IDC_MESSAGE_TEXT, m_strText);
  // Posted rather than sent, so the centring waits for the message loop, after Create has
  // returned.
  PostMessage(WM_CENTER_OVER_HUB);
  return TRUE;
}

LRESULT CCastviewMessageBox::OnCenterOverHub(WPARAM, LPARAM) {
  if (CClientManager* hub = GetClientManager(); hub && hub->GetSafeHwnd()) {
    CRect hubRect, box;
    hub->GetWindowRect(&hubRect);
    GetWindowRect(&box);
    // Half the difference in size is added to the hub's corner: a hub at left 100 and 1000 wide
    // with a box 300 wide gives 100 + 350 = 450. A box wider than the hub sticks out equally on
    // both sides.
    SetWindowPos(nullptr, hubRect.left + (hubRect.Width() - box.Width()) / 2,
                 hubRect.top + (hubRect.Height() - box.Height()) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // on top, where it is
  return 0;
}

// The box is modeless, so closing it must destroy the window; that leads to PostNcDestroy, which
// frees the object.
void CCastviewMessageBox::OnOK() { DestroyWindow(); }
void CCastviewMessageBox::OnCancel() { DestroyWindow(); }

void CCastviewMessageBox::PostNcDestroy() {
  // m_bModal is set only after EnterModalState was called, so entering and leaving stay paired
  // even if the hub appeared after the box was made.
  if (m_bModal)
    if (CClientManager* hub = GetClientManager()) hub->LeaveModalState();
  // The object must come from new, and nothing may touch it after this.
  delete this;
}

int ShowModelessMessage(const char* text, const char* caption, CWnd* owner) {
  if (!tw::mfc::CurrentRenderer().HasUser()) {
    // Nobody would ever close the box, and while it showed every command
    // (the exit of an unattended run too) would wait: it goes to standard
    // error as any box does, and the run goes on.
    ::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text ? text : "", caption ? caption : "", MB_OK);
    return 1;
  }
  auto* box = new (std::nothrow) CCastviewMessageBox;
  if (!box) return 0;
  // Both strings must be set before Create, because OnInitDialog copies them into the window while
  // Create runs.
  box->m_strText = text ? text : "";
  box->m_strCaption = caption ? caption : "";
  if (!box->Create(IDD_CASTVIEW_MESSAGE_BOX, owner)) {
    delete box;
    return 0;
  }
  // The modal state is entered only once the window exists, so a failed Create leaves none to
  // undo. The call returns at once, and PostNcDestroy ends the state when the box closes.
  if (CClientManager* hub = GetClientManager()) {
    hub->EnterModalState();
    box->m_bModal = true;
  }
  box->ShowWindow(SW_SHOW);
  return 1;
}

}  // namespace CV2004
