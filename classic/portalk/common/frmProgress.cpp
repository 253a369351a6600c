/*
 * Shows the progress of a connect attempt or an upload and turns Cancel, the close box and loss of
 * activation into calls on its owner. The window is created once by Load and afterwards only shown
 * and hidden, so its controls keep their texts between uses. The setters do nothing before Load
 * has succeeded. When it loses activation it asks the owner whether a stop was requested, and
 * either lets go or posts itself a message to take the focus back.
 */
#include "classic/portalk/common/frmProgress.h"

namespace classic {

namespace {

constexpr UINT kTakeFocusBack = WM_APP + 0x16;

}  // namespace

BEGIN_MESSAGE_MAP(frmProgress, CModelessDynDlg)
  ON_MESSAGE(kTakeFocusBack, &frmProgress::OnTakeFocusBack)
END_MESSAGE_MAP()

frmProgress::frmProgress(IProgressOwner& owner, const std::string& percentCaption) : owner_(owner) {
  CBuildDlg& b = builder_;
  b.SetDlg(WS_POPUP | WS_CAPTION | WS_SYSMENU, "Connecting...");
  b.SetMargins(8, 8);
  const DWORD label = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
  b.SetControl(lblConnect, WC_STATIC, label, "", 200, 10);
  b.SetX(8, lblConnect);
  b.SetY(8, lblConnect);
  b.SetControl(ProgressBar1, PROGRESS_CLASS, WS_VISIBLE | WS_BORDER, "", 200, 10);
  b.PosBelow(ProgressBar1, lblConnect, 4);
  // One width for the three captions lines up the values beside them. A value gets 200 - captions
  // - 4 units, so caption, gap and value together span the same 200 as the bar.
  const int captions =
      b.FindMaxExtent({"Bytes Uploaded:", percentCaption.c_str(), "Transmission Errors:"}) + 6;
  b.SetControl(lblBytesUploaded, WC_STATIC, label, "Bytes Uploaded:", captions, 10);
  b.PosBelow(lblBytesUploaded, ProgressBar1, 6);
  b.SetControl(lblBytes, WC_STATIC, label, "0", 200 - captions - 4, 10);
  b.PosRight(lblBytes, lblBytesUploaded, 4);
  b.SetControl(lblPercent, WC_STATIC, label, percentCaption.c_str(), captions, 10);
  b.PosBelow(lblPercent, lblBytesUploaded, 2);
  b.SetControl(lblPercentDone, WC_STATIC, label, "0, 0.0%", 200 - captions - 4, 10);
  b.PosRight(lblPercentDone, lblPercent, 4);
  b.SetControl(lblXmit, WC_STATIC, label, "Transmission Errors:", captions, 10);
  b.PosBelow(lblXmit, lblPercent, 2);
  b.SetControl(lblErrors, WC_STATIC, label, "0", 200 - captions - 4, 10);
  b.PosRight(lblErrors, lblXmit, 4);
  b.SetControl(cmdAbort, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 50, 14);
  b.PosBelow(cmdAbort, lblXmit, 8);
  // Centres the button under the 200-unit bar that starts at 8: 8 + (200 - 50) / 2 = 83.
  b.SetX(83, cmdAbort);
}

bool frmProgress::Load(CWnd* parent) {
  if (m_hWnd) return true;
  if (!CreateModelessDynDlg(builder_, parent)) return false;
  SetLabel(lblErrors, "0");
  owner_.ClearCancelFlags();
  return true;
}

void frmProgress::Show() {
  if (!m_hWnd) return;
  // Cleared before the window appears, so a cancel left from an earlier run is not taken for a new
  // one when the activation next changes.
  owner_.ClearCancelFlags();
  ShowWindow(SW_SHOW);
}

void frmProgress::Hide() {
  // An already hidden window returns here, so the caret is moved only when something was really
  // hidden.
  if (!m_hWnd || !IsWindowVisible()) return;
  ShowWindow(SW_HIDE);
  // Gone from the screen it has lost the focus: the terminal takes the caret back.
  owner_.PutCaret();
}

bool frmProgress::Visible() const { return m_hWnd && IsWindowVisible(); }

void frmProgress::SetLabel(int id, const std::string& text) {
  if (m_hWnd) SetDlgItemText(id, text.c_str());
}

std::string frmProgress::Label(int id) const {
  CString text;
  if (m_hWnd) GetDlgItemText(id, text);
  return text.str();
}

void frmProgress::SetRange(int low, int high) {
  if (auto* bar = m_hWnd ? static_cast<CProgressCtrl*>(GetDlgItem(ProgressBar1)) : nullptr) bar->SetRange32(low, high);
}

void frmProgress::SetValue(int value) {
  if (auto* bar = m_hWnd ? static_cast<CProgressCtrl*>(GetDlgItem(ProgressBar1)) : nullptr) bar->SetPos(value);
}

int frmProgress::Value() const {
  auto* bar = m_hWnd ? static_cast<CProgressCtrl*>(GetDlgItem(ProgressBar1)) : nullptr;
  return bar ? bar->GetPos() : 0;
}

void frmProgress::ShowCounters(bool show) {
  for (int id : {lblBytesUploaded, lblBytes, lblPercent, lblPercentDone, lblXmit, lblErrors})
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// The owner is told before Hide, because hiding an active window deactivates it and OnActivate
// then asks StopAsked. The base handler is not called: the window stays created, and the next Load
// returns at once.
void frmProgress::OnCancel() {
  if (owner_.TransferRunning()) {
    owner_.CancelTransfer();
  } else {
    owner_.CancelConnect();
  }
  Hide();
  owner_.PutCaret();
}

void frmProgress::OnClose() {
  if (owner_.TransferRunning()) {
    owner_.ClosedDuringTransfer();
  } else {
    owner_.ClosedOtherwise();
  }
  Hide();
}

void frmProgress::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CModelessDynDlg::OnActivate(state, other, minimized);
  if (state != WA_INACTIVE) return;
  if (owner_.StopAsked()) {
    ShowCounters(false);
    owner_.PutCaret();
    return;
  }
  PostMessage(kTakeFocusBack);
}

LRESULT frmProgress::OnTakeFocusBack(WPARAM, LPARAM) {
  // Never from a message box or a modal dialog: while one is up it has
  // disabled this window or the main window that owns it.
  const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  const bool modalUp = !IsWindowEnabled() || (owner && !::IsWindowEnabled(owner));
  // Everything is checked again because the message arrives later: by then the window may be
  // hidden, a stop asked or the activation already back.
  if (Visible() && !owner_.StopAsked() && !modalUp && ::GetActiveWindow() != m_hWnd) SetFocus();
  return 0;
}

}  // namespace classic
