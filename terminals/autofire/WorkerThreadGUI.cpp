/*
 * Shows a modeless progress dialog with a text, a bar and a Cancel button, one at a time.
 * CreateWorkerThreadGUI closes any earlier dialog and keeps the new one in g_pWorkerGUI; once
 * created, the window deletes itself in PostNcDestroy. The bar is moved by a timer and shows
 * activity, not a measured share of the work. Status text and centring arrive as window messages.
 */
#include "terminals/autofire/WorkerThreadGUI.h"

#include <new>

#include "platform/mfc/Resources.h"
#include "terminals/autofire/MainFrame.h"
#include "terminals/autofire/Messages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

namespace {
CWorkerThreadGUI* g_pWorkerGUI = nullptr;
constexpr int kStep = 5;
constexpr int kFull = 100;
}  // namespace

void CWorkerThreadGUI::RegisterTemplate() {
  // Called for each new dialog, so a template that is already registered is left as it is.
  if (tw::mfc::FindDialogResource(IDD)) return;
  DLGTEMPLATE t;
  t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT;
  t.caption = "Dialog";
  t.cx = 226;
  t.cy = 70;
  tw::mfc::AddDialogItem(t, "Static", IDC_DESCRIPTION, SS_LEFT, "Description of Worker Thread", 7, 7, 212, 18);
  tw::mfc::AddDialogItem(t, PROGRESS_CLASS, IDC_PROGRESS, WS_BORDER, "", 7, 29, 212, 12);
  tw::mfc::AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 88, 49, 50, 14);
  tw::mfc::AddDialogResource(IDD, t);
}

CWorkerThreadGUI* CreateWorkerThreadGUI(const char* title) {
  DestroyWorkerThreadGUI();
  CWorkerThreadGUI::RegisterTemplate();
  auto* gui = new (std::nothrow) CWorkerThreadGUI;
  if (!gui) {
    CDiagnostics::Log("Failed to allocate memory for GUI.", CDiagnostics::LOG_ERRORS);
    return nullptr;
  }
  // Set before Create, because OnInitDialog runs inside that call and copies the title to the
  // window.
  gui->m_strTitle = title ? title : "";
  if (!gui->Create(CWorkerThreadGUI::IDD, AfxGetMainWnd())) {
    CDiagnostics::Log("Failed to create the GUI for worker thread.", CDiagnostics::LOG_ERRORS);
    delete gui;
    return nullptr;
  }
  g_pWorkerGUI = gui;
  gui->ShowWindow(SW_SHOW);
  return gui;
}

int DestroyWorkerThreadGUI() {
  CWorkerThreadGUI* gui = g_pWorkerGUI;
  if (!gui) return 0;
  // Cleared before the window goes, so CurrentWorkerThreadGUI cannot return a dialog that is being
  // destroyed.
  g_pWorkerGUI = nullptr;
  gui->DestroyWindow();  // PostNcDestroy deletes it
  return 1;
}

CWorkerThreadGUI* CurrentWorkerThreadGUI() { return g_pWorkerGUI; }

BOOL CWorkerThreadGUI::OnInitDialog() {
  CDialog::OnInitDialog();
  // Posted, not called, so that the centring runs from the message loop after creation has
  // finished.
  PostMessage(WM_PTAF_CENTRE_PROGRESS, 0, 0);
  auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS));
  bar->SetRange(0, kFull);
  bar->SetStep(kStep);
  SetWindowText(m_strTitle);
  m_bTimer = SetTimer(kTimer, kTimerMs, nullptr) != 0;
  return TRUE;
}

int CWorkerThreadGUI::Position() const {
  auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS));
  return bar ? bar->GetPos() : 0;
}

void CentreOverMainWindow(CWnd& window) {
  CWnd* main = AfxGetMainWnd();
  if (!main || !main->m_hWnd) return;
  CRect frame, own;
  main->GetWindowRect(&frame);
  window.GetWindowRect(&own);
  // A frame at 100 that is 800 wide puts a 300-wide dialog at 100 + 500 / 2 = 350.
  const int x = frame.left + (frame.Width() - own.Width()) / 2;
  const int y = frame.top + (frame.Height() - own.Height()) / 2;
  window.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWorkerThreadGUI::OnTimer(UINT_PTR id) {
  if (id != kTimer) return CDialog::OnTimer(id);
  auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS));
  const CMainFrame* frame = GetMainFrame();
  // A missing frame or controller counts as not busy, which fills the bar and stops the timer.
  const bool busy = frame && frame->GetController() && frame->GetController()->IsBusy();
  if (busy) {
    const int next = bar->GetPos() + kStep;
    // The bar reaches 100 and starts again: 95 goes to 100, then 105 is over the limit and becomes
    // 0.
    bar->SetPos(next > kFull ? 0 : next);
    return;
  }
  bar->SetPos(kFull);
  KillTimer(kTimer);
  m_bTimer = false;
}

// The base OnCancel is not called: its EndDialog would only hide a modeless dialog without
// destroying it.
void CWorkerThreadGUI::OnCancel() {
  // The window stays: the task ends and the controller closes it.
  const CMainFrame* frame = GetMainFrame();
  // The controller's Cancel: the worker's own flag too, so that it ends at its next check.
  if (CAlgorithm* controller = frame ? frame->GetController() : nullptr) controller->OnCancelOperation();
}

LRESULT CWorkerThreadGUI::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PTAF_CENTRE_PROGRESS: CentreOverMainWindow(*this); return 0;
    case WM_PTAF_WORKER_STATUS:
      // lParam carries a pointer to the text, which must stay valid until this handler has run;
      // null clears the line.
      SetDlgItemText(IDC_DESCRIPTION, lParam ? reinterpret_cast<const char*>(lParam) : "");
      GetDlgItem(IDC_DESCRIPTION)->ShowWindow(SW_SHOW);
      return 0;
    default: return CDialog::WindowProc(message, wParam, lParam);
  }
}

void CWorkerThreadGUI::PostNcDestroy() {
  // Needed when the window is destroyed by another way than DestroyWorkerThreadGUI. The comparison
  // protects a newer dialog's pointer.
  if (g_pWorkerGUI == this) g_pWorkerGUI = nullptr;
  delete this;
}

}  // namespace ptaf
