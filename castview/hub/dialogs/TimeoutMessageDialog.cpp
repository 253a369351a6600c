/*
 * Asks the user what to do when a real-time cast gets no data, and posts the answer to the data
 * provider's window. One static pointer holds the dialog that is up: ShowTimeoutDialog sets it
 * once the window exists, and it is cleared as the dialog closes. Retry and Cancel both end in
 * Answer, which posts and then destroys the window; PostNcDestroy frees the object. A pointer from
 * GetTimeoutDialog is therefore good only until messages are next dispatched.
 */
#include "castview/hub/dialogs/TimeoutMessageDialog.h"

#include "castview/hub/ClientManager.h"
#include "platform/config/CTD.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/mfc/Resources.h"

namespace CV2004 {

namespace {

// Returned by reference, so callers both read and assign the one slot.
CTimeoutMessageDialog*& TheDialog() {
  static CTimeoutMessageDialog* dialog = nullptr;
  return dialog;
}

// The instruments that are switched on by a magnetic switch.
bool HasMagneticSwitch(int type) {
  return type == CTD_69 || type == CTD_69PLUS || type == CTD_72 || type == CTD_69PLUS_V2 || type == CTD_72PLUS;
}

HWND DataProviderWindow() {
  CClientManager* hub = GetClientManager();
  return hub ? hub->GetHost()->GetDataProviderWindow() : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTimeoutMessageDialog, CAcceleratorDialog)
  ON_MESSAGE(WM_RAISE_TIMEOUT_DIALOG, &CTimeoutMessageDialog::OnRaise)
  ON_BN_CLICKED(IDC_TIMEOUT_RETRY, &CTimeoutMessageDialog::OnRetry)
END_MESSAGE_MAP()

void CTimeoutMessageDialog::RegisterTemplate() {
  // The constructor calls this for each dialog, so a template that is already registered is left
  // alone.
  if (tw::mfc::FindDialogResource(IDD_TIMEOUT_MESSAGE)) return;
  DLGTEMPLATE t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.caption = "Castview";
  t.cx = 200;
  t.cy = 80;
  tw::mfc::AddDialogItem(t, "Static", IDC_MESSAGE_TEXT, SS_LEFT, "", 7, 7, 186, 44);
  tw::mfc::AddDialogItem(t, "Button", IDC_TIMEOUT_RETRY, BS_DEFPUSHBUTTON | WS_TABSTOP, "Retry", 38, 58, 56, 14);
  tw::mfc::AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 106, 58, 56, 14);
  tw::mfc::AddDialogResource(IDD_TIMEOUT_MESSAGE, t);
}

CTimeoutMessageDialog::CTimeoutMessageDialog(int code, CWnd* parent)
    : CAcceleratorDialog(IDD_TIMEOUT_MESSAGE, parent), m_nCode(code) {
  RegisterTemplate();
}

// Only a CTD_264PLUS with computer interface 1 gets the GPIB texts and no retry; there the code
// picks between time-out (-7) and error. Elsewhere the code is ignored and the instrument type
// alone picks the text. mayRetry may be null.
CString CTimeoutMessageDialog::MessageText(int instrumentType, int computerInterface, int code, bool* mayRetry) {
  if (mayRetry) *mayRetry = true;
  if (instrumentType == CTD_264PLUS && computerInterface == 1) {
    if (mayRetry) *mayRetry = false;
    return code == kGpibTimeoutCode ? "IEEE-488 GPIB communications timeout. Data acquisition cannot continue."
                                    : "IEEE-488 GPIB communications error. Data acquisition cannot continue.";
  }
  if (HasMagneticSwitch(instrumentType))
    return "RS-232 communications timeout.  Please check the magnetic switch.  You may try again or cancel data "
           "acquisition.";
  return "RS-232 communications timeout.  You may try again or cancel data acquisition.";
}

BOOL CTimeoutMessageDialog::OnInitDialog() {
  CAcceleratorDialog::OnInitDialog();
  const CCTD* configuration = GetConfigCTD()->GetCTD();
  bool mayRetry = true;
  SetDlgItemText(IDC_MESSAGE_TEXT,
                 MessageText(configuration ? configuration->GetCTD_ID() : CTD_NONE,
                             configuration ? configuration->GetComputerInterface() : 0, m_nCode, &mayRetry));
  if (!mayRetry) {
    // Nothing to retry: one OK button, centred where the two stood.
    CWnd* retry = GetDlgItem(IDC_TIMEOUT_RETRY);
    CWnd* cancel = GetDlgItem(IDCANCEL);
    if (retry && cancel) {
      CRect left, right;
      retry->GetWindowRect(&left);
      cancel->GetWindowRect(&right);
      ScreenToClient(&left);
      ScreenToClient(&right);
      retry->ShowWindow(SW_HIDE);
      cancel->SetWindowText("OK");
      // In template units: Retry starts at 38, Cancel ends at 162 and is 56 wide, so x = (38 + 162
      // - 56) / 2 = 72, which centres the button on 100, the middle of the 200 wide dialog.
      const int x = (left.left + right.right - right.Width()) / 2;
      cancel->SetWindowPos(nullptr, x, right.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
  }
  // Posted, not sent, so it is handled after ShowTimeoutDialog has shown the window.
  PostMessage(WM_RAISE_TIMEOUT_DIALOG);
  return TRUE;
}

LRESULT CTimeoutMessageDialog::OnRaise(WPARAM, LPARAM) {
  // A null insert-after handle means the top of the Z order; SWP_NOZORDER must stay out or the
  // call would do nothing.
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return 0;
}

// With no provider window the answer is dropped and the dialog still closes. DestroyWindow leads
// to PostNcDestroy and its delete, so no member may be touched after it.
void CTimeoutMessageDialog::Answer(UINT message, WPARAM wParam) {
  if (HWND provider = DataProviderWindow()) ::PostMessage(provider, message, wParam, 0);
  if (TheDialog() == this) TheDialog() = nullptr;
  DestroyWindow();
}

void CTimeoutMessageDialog::OnRetry() { Answer(WM_RETRY_ACQUISITION, 0); }
// The base handler is not called: EndDialog would only hide a modeless dialog, not destroy it.
void CTimeoutMessageDialog::OnCancel() { Answer(WM_COMMAND, ID_STOP_REALTIME); }

void CTimeoutMessageDialog::PostNcDestroy() {
  // Covers a window destroyed without going through Answer, which would otherwise leave the slot
  // pointing at freed memory.
  if (TheDialog() == this) TheDialog() = nullptr;
  delete this;
}

CTimeoutMessageDialog* GetTimeoutDialog() { return TheDialog(); }

int ShowTimeoutDialog(int code, CWnd* parent) {
  if (TheDialog()) return 1;
  auto* dialog = new (std::nothrow) CTimeoutMessageDialog(code, parent);
  if (!dialog) return 0;
  if (!dialog->Create(IDD_TIMEOUT_MESSAGE, parent)) {
    delete dialog;
    return 0;
  }
  TheDialog() = dialog;
  dialog->ShowWindow(SW_SHOW);
  return 1;
}

// Posts the click rather than calling OnRetry, so the dialog is destroyed from the message loop
// and not inside the caller.
int RetryTimeoutDialog() {
  if (CTimeoutMessageDialog* dialog = TheDialog())
    dialog->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_TIMEOUT_RETRY, BN_CLICKED), 0);
  return 1;
}

}  // namespace CV2004
