/*
 * Runs the one modeless dialog that reports a real-time start and lets other threads change it.
 * The free functions lock the shared state, note the wanted mode there and hand a closure to
 * Apply, which runs it at once on the dialog's thread or queues it for WindowProc. Button presses
 * and the countdown's end go the other way, as messages posted to the data provider's window; no
 * handler here closes the dialog. ShowMonitorDialog has to come first, since requests without a
 * dialog are dropped, and CloseMonitorDialog undoes the modal state and the disabled commands.
 */
#include "castview/hub/realtime/MonitorDialog.h"

#include <functional>
#include <mutex>
#include <vector>

#include "castview/hub/ClientManager.h"
#include "castview/hub/realtime/RealTimeHost.h"
#include "castview/hub/realtime/RealTimeTexts.h"

namespace CV2004 {
namespace {

constexpr UINT_PTR kCountdownTimer = 1;
// Requests of other threads waiting for the dialog's own thread.
constexpr UINT WM_MONITOR_APPLY = WM_APP + 0x158;

using Request = std::function<void(CMonitorDialog&)>;

// The one dialog of the process and the requests queued for it.
struct SMonitorDialogState {
  // Recursive because the dialog's thread holds it while requests run, and may enter these
  // functions again from there.
  std::recursive_mutex lock;
  CMonitorDialog* dialog = nullptr;
  CRealTimeHost* host = nullptr;
  // Set when a request is made, so it can run ahead of the dialog's own m_nMode, which changes
  // only when the request is carried out.
  int mode = 0;
  // The thread that created the window; Apply runs requests directly only there.
  DWORD thread = 0;
  std::vector<Request> pending;
};

SMonitorDialogState& State() {
  static SMonitorDialogState state;
  return state;
}

// Runs the request now on the dialog's thread, else queues it there. With
// the lock held.
void Apply(SMonitorDialogState& s, Request request) {
  if (!s.dialog) return;
  if (GetCurrentThreadId() == s.thread) {
    request(*s.dialog);
    return;
  }
  s.pending.push_back(std::move(request));
  // Only the first request into an empty queue posts a message; WindowProc takes the whole queue
  // at once, so later ones need none of their own.
  if (s.pending.size() == 1) ::PostMessage(s.dialog->GetSafeHwnd(), WM_MONITOR_APPLY, 0, 0);
}

}  // namespace

void RegisterMonitorDialogTemplate() {
  if (tw::mfc::FindDialogResource(IDD_MONITOR_DIALOG)) return;
  DLGTEMPLATE t;
  // Without WS_VISIBLE the window stays hidden until ShowMonitorDialog has put its text in.
  t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT;
  t.caption = "Castview";
  t.cx = 236;
  t.cy = 96;
  tw::mfc::AddDialogItem(t, "Static", IDC_MONITOR_TEXT, SS_CENTER | SS_NOPREFIX, "", 7, 7, 222, 48);
  tw::mfc::AddDialogItem(t, "Static", IDC_MONITOR_SECONDS_LABEL, SS_RIGHT, "Seconds:", 66, 58, 48, 10);
  tw::mfc::AddDialogItem(t, "Static", IDC_MONITOR_SECONDS, SS_LEFT, "", 118, 58, 40, 10);
  tw::mfc::AddDialogItem(t, "Button", IDC_MONITOR_BUTTON, BS_DEFPUSHBUTTON | WS_TABSTOP, "Cancel", 93, 74, 50, 14);
  DLGITEMTEMPLATE& help =
      tw::mfc::AddDialogItem(t, "Button", IDC_MONITOR_TROUBLESHOOT, BS_PUSHBUTTON | WS_TABSTOP, "Troubleshoot", 163, 74, 66, 14);
  // Hidden until a countdown runs out; OnTimer shows it.
  help.style &= ~WS_VISIBLE;
  tw::mfc::AddDialogResource(IDD_MONITOR_DIALOG, t);
}

CMonitorDialog::CMonitorDialog(CRealTimeHost* host, CWnd* parent) : m_pHost(host) {
  (void)parent;
  RegisterMonitorDialogTemplate();
}

BOOL CMonitorDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  GetDlgItem(IDC_MONITOR_SECONDS_LABEL)->ShowWindow(SW_HIDE);
  GetDlgItem(IDC_MONITOR_SECONDS)->ShowWindow(SW_HIDE);
  // Posted, not done here, so that the window is raised once the message loop runs again, after
  // creation and centring.
  PostMessage(WM_MONITOR_TO_TOP, 0, 0);
  return TRUE;
}

void CMonitorDialog::ShowTextAndMode(const std::string& text, int mode) {
  SetDlgItemText(IDC_MONITOR_TEXT, text.c_str());
  m_nMode = mode;
  SetDlgItemText(IDC_MONITOR_BUTTON, mode == kMonitorModeOk ? "OK" : "Cancel");
}

void CMonitorDialog::BeginCountdown(int seconds) {
  // Setting the timer again under the same id replaces it, so a second call restarts the count.
  m_nSecondsLeft = seconds;
  SetDlgItemInt(IDC_MONITOR_SECONDS, static_cast<UINT>(seconds), FALSE);
  GetDlgItem(IDC_MONITOR_SECONDS_LABEL)->ShowWindow(SW_SHOW);
  GetDlgItem(IDC_MONITOR_SECONDS)->ShowWindow(SW_SHOW);
  SetTimer(kCountdownTimer, 1000);
}

void CMonitorDialog::EndCountdown() {
  KillTimer(kCountdownTimer);
  m_nSecondsLeft = 0;
  GetDlgItem(IDC_MONITOR_SECONDS_LABEL)->ShowWindow(SW_HIDE);
  GetDlgItem(IDC_MONITOR_SECONDS)->ShowWindow(SW_HIDE);
}

void CMonitorDialog::OnTimer(UINT_PTR id) {
  if (id != kCountdownTimer) return CDialog::OnTimer(id);
  // With 3 seconds the dialog shows 3, then 2 and 1, and the third tick reports the timeout. A
  // start value of 1 or less times out on the first tick.
  if (--m_nSecondsLeft >= 1) {
    SetDlgItemInt(IDC_MONITOR_SECONDS, static_cast<UINT>(m_nSecondsLeft), FALSE);
    return;
  }
  if (m_pHost) ::PostMessage(m_pHost->GetDataProviderWindow(), WM_MONITOR_REQUEST_TIMED_OUT, 0, 0);
  GetDlgItem(IDC_MONITOR_TROUBLESHOOT)->ShowWindow(SW_SHOW);
  EndCountdown();
}

BOOL CMonitorDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_MONITOR_BUTTON:
      // Sends the mode the button's label was drawn for, not the shared one, so the provider
      // learns whether the user pressed OK or Cancel.
      if (m_pHost) ::PostMessage(m_pHost->GetDataProviderWindow(), WM_MONITOR_REQUEST_BUTTON, m_nMode, 0);
      return TRUE;
    case IDC_MONITOR_TROUBLESHOOT:
      if (m_pHost) m_pHost->OpenHelpTopic(kMonitorHelpTopic);
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

LRESULT CMonitorDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MONITOR_TO_TOP) {
    ::SetWindowPos(GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return 0;
  }
  if (message == WM_MONITOR_APPLY) {
    SMonitorDialogState& s = State();
    std::vector<Request> requests;
    {
      std::lock_guard<std::recursive_mutex> hold(s.lock);
      // A message that arrives once CloseMonitorDialog has cleared the state finds another dialog
      // or none, and does nothing.
      if (s.dialog != this) return 0;
      // Emptying the queue first means that the next request from another thread posts a new
      // message.
      requests.swap(s.pending);
      // Run under the lock, so that a close on this thread cannot come between.
      for (Request& request : requests) request(*this);
    }
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL ShowMonitorDialog(CRealTimeHost* host, UINT textId, int mode) {
  SMonitorDialogState& s = State();
  std::lock_guard<std::recursive_mutex> hold(s.lock);
  // A dialog already open is reused with its first host; only the text, mode and countdown change.
  if (!s.dialog) {
    auto* dialog = new CMonitorDialog(host, nullptr);
    CWnd* owner = host ? CWnd::FromHandle(host->GetMainFrameWindow()) : nullptr;
    // Nothing has been recorded or disabled yet, so a failed creation has only the object to
    // delete.
    if (!dialog->Create(IDD_MONITOR_DIALOG, owner)) {
      delete dialog;
      return FALSE;
    }
    s.dialog = dialog;
    s.host = host;
    s.thread = GetCurrentThreadId();
    s.pending.clear();
    if (CClientManager* hub = GetClientManager()) hub->EnterModalState();
    dialog->CenterWindow();
    if (host) host->SetConfigureCommandsEnabled(false);
  }
  s.mode = mode;
  const std::string text = RealTimeText(textId);
  // Text and mode are captured by value, as a queued request may run after its caller has
  // returned.
  Apply(s, [text, mode](CMonitorDialog& d) {
    d.EndCountdown();
    d.ShowTextAndMode(text, mode);
    d.ShowWindow(SW_SHOW);
  });
  return TRUE;
}

// Replaces text and mode whatever the current mode is, and leaves a running countdown alone.
void SetMonitorDialogText(UINT textId, int mode) {
  SMonitorDialogState& s = State();
  std::lock_guard<std::recursive_mutex> hold(s.lock);
  if (!s.dialog) return;
  s.mode = mode;
  const std::string text = RealTimeText(textId);
  Apply(s, [text, mode](CMonitorDialog& d) { d.ShowTextAndMode(text, mode); });
}

BOOL ShowMonitorError(int statusId, UINT textId) {
  // A nonzero status overrides the given text, even when it has none of its own: status 31 maps to
  // 0 and gives FALSE.
  if (statusId != 0) textId = StatusTextId(statusId);
  if (textId == 0) return FALSE;
  return ShowMonitorErrorText(RealTimeText(textId));
}

BOOL ShowMonitorErrorText(const std::string& text) {
  SMonitorDialogState& s = State();
  std::lock_guard<std::recursive_mutex> hold(s.lock);
  if (!s.dialog) return TRUE;
  // The first error wins. The mode turns to OK below before the window has changed, so a second
  // error from another thread gets FALSE at once.
  if (s.mode != kMonitorModeCancel) return FALSE;
  s.mode = kMonitorModeOk;
  Apply(s, [text](CMonitorDialog& d) {
    d.EndCountdown();
    d.ShowTextAndMode(text, kMonitorModeOk);
  });
  return TRUE;
}

void ShowMonitorProgress(int statusId, int instrumentType) {
  SMonitorDialogState& s = State();
  std::lock_guard<std::recursive_mutex> hold(s.lock);
  // Progress that arrives after an error or a cancel must not overwrite the final text and its OK
  // button.
  if (!s.dialog || s.mode != kMonitorModeCancel) return;
  const std::string text = RealTimeText(ProgressTextId(statusId, instrumentType));
  Apply(s, [text](CMonitorDialog& d) { d.ShowTextAndMode(text, kMonitorModeCancel); });
}

void StartCountdown(int seconds) {
  SMonitorDialogState& s = State();
  std::lock_guard<std::recursive_mutex> hold(s.lock);
  Apply(s, [seconds](CMonitorDialog& d) { d.BeginCountdown(seconds); });
}

void StopCountdown() {
  SMonitorDialogState& s = State();
  std::lock_guard<std::recursive_mutex> hold(s.lock);
  Apply(s, [](CMonitorDialog& d) { d.EndCountdown(); });
}

BOOL BringMonitorDialogToFront() {
  SMonitorDialogState& s = State();
  std::lock_guard<std::recursive_mutex> hold(s.lock);
  if (!s.dialog) return FALSE;
  // TRUE says that a dialog exists; from another thread the window comes forward later.
  Apply(s, [](CMonitorDialog& d) { d.SetForegroundWindow(); });
  return TRUE;
}

void CloseMonitorDialog() {
  SMonitorDialogState& s = State();
  CMonitorDialog* dialog = nullptr;
  CRealTimeHost* host = nullptr;
  {
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    dialog = s.dialog;
    host = s.host;
    // Detached under the lock first, so that requests from other threads are dropped from here on;
    // the window is then destroyed without the lock held.
    s.dialog = nullptr;
    s.host = nullptr;
    s.mode = 0;
    s.pending.clear();
  }
  if (!dialog) return;
  dialog->DestroyWindow();
  delete dialog;
  if (host) host->SetConfigureCommandsEnabled(true);
  if (CClientManager* hub = GetClientManager()) hub->LeaveModalState();
}

CMonitorDialog* GetMonitorDialog() {
  // The lock covers only the read; the pointer is good until CloseMonitorDialog deletes the
  // object.
  std::lock_guard<std::recursive_mutex> hold(State().lock);
  return State().dialog;
}

int GetMonitorDialogMode() {
  std::lock_guard<std::recursive_mutex> hold(State().lock);
  return State().mode;
}

}  // namespace CV2004
