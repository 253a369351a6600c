/*
 * Builds the dialog template in code, creates the progress window from it and keeps the current
 * window in one file-level pointer. The upload is given the window's handle; a WM_PTAF_UPLOAD_FILE
 * message with a name then shows the window and starts the timer, and one with a null name stops
 * the timer and hides it. In between, each tick polls the upload's counters and redraws the fields
 * and the bar. DestroyUploadGUI ends the window, and the object deletes itself in PostNcDestroy.
 */
#include "terminals/autofire/UploadGUI.h"

#include <new>

#include "platform/mfc/Resources.h"
#include "platform/os/NumberFormat.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/Messages.h"
#include "terminals/autofire/Upload.h"
#include "terminals/autofire/WorkerThreadGUI.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

namespace {
// Set only once Create has succeeded.
CUploadGUI* g_pUploadGUI = nullptr;
constexpr int kFull = 100;
}  // namespace

void CUploadGUI::RegisterTemplate() {
  if (tw::mfc::HoldsDialogResource(IDD, kCaption)) return;
  DLGTEMPLATE t;
  t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT;
  t.caption = kCaption;
  t.cx = 220;
  t.cy = 120;
  tw::mfc::AddDialogItem(t, "Static", IDC_UPLOADING, SS_LEFT, "Uploading data...", 7, 7, 206, 10);
  tw::mfc::AddDialogItem(t, "Static", IDC_FILE_NAME, SS_LEFT, "", 7, 19, 206, 10);
  tw::mfc::AddDialogItem(t, "Static", IDC_STATIC, SS_LEFT, "Bytes uploaded:", 7, 37, 100, 10);
  tw::mfc::AddDialogItem(t, "Edit", IDC_BYTES, ES_READONLY | ES_RIGHT | WS_BORDER, "", 120, 35, 93, 12);
  tw::mfc::AddDialogItem(t, "Static", IDC_STATIC, SS_LEFT, "Percent complete:", 7, 53, 100, 10);
  tw::mfc::AddDialogItem(t, "Edit", IDC_PERCENT, ES_READONLY | ES_RIGHT | WS_BORDER, "", 120, 51, 93, 12);
  tw::mfc::AddDialogItem(t, "Static", IDC_STATIC, SS_LEFT, "Transmission errors:", 7, 69, 100, 10);
  tw::mfc::AddDialogItem(t, "Edit", IDC_ERRORS, ES_READONLY | ES_RIGHT | WS_BORDER, "", 120, 67, 93, 12);
  tw::mfc::AddDialogItem(t, PROGRESS_CLASS, IDC_PROGRESS, WS_BORDER, "", 7, 85, 206, 10);
  tw::mfc::AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 85, 100, 50, 14);
  tw::mfc::AddDialogResource(IDD, t);
}

CUploadGUI* CreateUploadGUI(CUpload* upload, CAlgorithm* controller) {
  DestroyUploadGUI();
  CUploadGUI::RegisterTemplate();
  auto* gui = new (std::nothrow) CUploadGUI(upload, controller);
  if (!gui) {
    CDiagnostics::Log("Failed to allocate memory for GUI for upload.", CDiagnostics::LOG_ERRORS);
    return nullptr;
  }
  if (!gui->Create(CUploadGUI::IDD, controller)) {
    CDiagnostics::Log("Failed to create the GUI for upload.", CDiagnostics::LOG_ERRORS);
    delete gui;
    return nullptr;
  }
  g_pUploadGUI = gui;
  // The handle exists only after Create, so the upload learns here where to send its
  // announcements.
  if (upload) upload->SetProgressWindow(gui->GetSafeHwnd());
  return gui;
}

int DestroyUploadGUI() {
  CUploadGUI* gui = g_pUploadGUI;
  if (!gui) return 0;
  // Cleared before the window goes, so CurrentUploadGUI does not hand out a window that is being
  // destroyed.
  g_pUploadGUI = nullptr;
  gui->DestroyWindow();  // PostNcDestroy deletes it
  return 1;
}

CUploadGUI* CurrentUploadGUI() { return g_pUploadGUI; }

BOOL CUploadGUI::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS));
  bar->SetRange(0, kFull);
  bar->SetStep(1);
  // Posted rather than done here, so the centring waits until the message loop runs again after
  // the creation.
  PostMessage(WM_PTAF_CENTRE_PROGRESS, 0, 0);
  return TRUE;
}

void CUploadGUI::ShowValues() {
  SetDlgItemText(IDC_FILE_NAME, m_strFileName);
  SetDlgItemText(IDC_BYTES, tw::os::CrtFormat("%d", m_nBytes).c_str());
  SetDlgItemText(IDC_PERCENT, m_strPercent);
  SetDlgItemText(IDC_ERRORS, tw::os::CrtFormat("%d", m_nErrors).c_str());
}

void CUploadGUI::OnAnnounceFile(int total, const char* name) {
  auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS));
  m_dPercent = 0;
  m_nBytes = 0;
  if (name) {
    // Copied, so the pointer in lParam has to hold only while the message is handled.
    m_strFileName = name;
    bar->SetPos(0);
    m_nTotal = total;
    ShowValues();
    ShowWindow(SW_SHOW);
    m_bTimer = SetTimer(kTimer, kTimerMs, nullptr) != 0;
    return;
  }
  KillTimer(kTimer);
  m_bTimer = false;
  ShowWindow(SW_HIDE);
  // The start branch leaves this text alone; emptied here, the next file does not open with the
  // last one's percentage.
  m_strPercent = "";
  ShowValues();
}

void CUploadGUI::OnTimer(UINT_PTR id) {
  if (id != kTimer) return CDialog::OnTimer(id);
  if (m_pUpload) {
    m_nBytes = m_pUpload->GetProgress();
    m_nErrors = m_pUpload->GetErrorCount();
  }
  // A total of 0 would divide by zero: the percentage then keeps its 0 from the announcement and
  // only the bytes move. With a total, 1500 of 6000 bytes give 25.0 and the bar at 25.
  if (m_nTotal != 0) {
    m_dPercent = m_nBytes * 100.0 / m_nTotal;
    m_strPercent = tw::os::CrtFormat("%5.1lf", m_dPercent).c_str();
  }
  // The text may pass 100; the bar stops at its range.
  static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS))->SetPos(static_cast<int>(m_dPercent + 0.5));
  ShowValues();
}

// CDialog::OnCancel is not called: its EndDialog would hide this modeless window without
// destroying it.
void CUploadGUI::OnCancel() {
  // The window stays: the upload ends and the controller closes it.
  if (m_pController) m_pController->OnCancelOperation();
}

LRESULT CUploadGUI::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PTAF_CENTRE_PROGRESS: CentreOverMainWindow(*this); return 0;
    case WM_PTAF_UPLOAD_FILE:
      OnAnnounceFile(static_cast<int>(wParam), reinterpret_cast<const char*>(lParam));
      return 0;
    default: return CDialog::WindowProc(message, wParam, lParam);
  }
}

// The window's last call, so the object may delete itself; it must come from new and not be
// touched after DestroyWindow.
void CUploadGUI::PostNcDestroy() {
  if (g_pUploadGUI == this) g_pUploadGUI = nullptr;
  delete this;
}

}  // namespace ptaf
