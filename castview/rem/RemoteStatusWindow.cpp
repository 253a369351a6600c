/*
 * Keeps two status lines and a list of connection failures behind one lock, and shows them on the
 * user-interface thread. A setter stores its text under the lock and posts a message that carries
 * no data. The window procedure then takes what is stored and fills the labels or opens the
 * message boxes. A line set before the window exists stays in its member until OnInitDialog shows
 * it.
 */
#include "castview/rem/RemoteStatusWindow.h"

#include "castview/hub/ClientManager.h"
#include "castview/rem/BottleFireDialog.h"
#include "castview/rem/RemoteDisplayRules.h"

namespace CVRem {

namespace {

// What a label keeps of a line.
constexpr std::size_t kMaxStatusText = 519;

// Castview's status window, whose template has the same number, is built
// into this program as well: this one's takes the number, once.
void RegisterTemplate() {
  static const bool registered = [] {
    DLGTEMPLATE t;
    t.style = WS_CHILD | DS_SETFONT;
    t.cx = 590;
    t.cy = 14;
    tw::mfc::AddDialogItem(t, "Static", IDC_DATA_SOURCE_TEXT, SS_LEFT | SS_NOPREFIX, "", 2, 2, 330, 10);
    tw::mfc::AddDialogItem(t, "Static", IDC_BOTTLE_FIRE_TEXT, SS_LEFT | SS_NOPREFIX, "", 336, 2, 252, 10);
    tw::mfc::AddDialogResource(IDD_REMOTE_STATUS_WINDOW, t);
    return true;
  }();
  (void)registered;
}

}  // namespace

CRemoteStatusWindow::CRemoteStatusWindow(CWnd* parent) : m_pParent(parent) { RegisterTemplate(); }

BOOL CRemoteStatusWindow::Create() { return CDialog::Create(IDD_REMOTE_STATUS_WINDOW, m_pParent); }

BOOL CRemoteStatusWindow::OnInitDialog() {
  CDialog::OnInitDialog();
  // Called directly rather than posted, so the labels are filled before the window is first shown.
  WindowProc(WM_STATUS_TEXT_CHANGED, 0, 0);
  return FALSE;
}

// `buffer` must be one of the members that m_lock guards. The message is posted after the lock is
// released, and posting does not wait for the user-interface thread.
void CRemoteStatusWindow::SetText(std::string& buffer, const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    buffer.assign(text, 0, kMaxStatusText);
  }
  if (HWND window = GetSafeHwnd()) ::PostMessage(window, WM_STATUS_TEXT_CHANGED, 0, 0);
}

void CRemoteStatusWindow::SetDataSourceText(const std::string& text) { SetText(m_strDataSource, text); }

void CRemoteStatusWindow::SetBottleFireText(const std::string& text) { SetText(m_strBottleFire, text); }

void CRemoteStatusWindow::ReportConnectFailure(const std::string& text, bool bottleFire) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_connectFailures.emplace_back(text, bottleFire);
  }
  if (HWND window = GetSafeHwnd()) ::PostMessage(window, WM_CONNECT_FAILED, 0, 0);
}

void CRemoteStatusWindow::TellConnectFailures() {
  std::vector<std::pair<std::string, bool>> failures;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    // The swap empties the shared list, so each failure is told once: of two posted messages, the
    // second may find nothing left. The lock is free again before a box opens, and reporting
    // threads never wait for the user.
    failures.swap(m_connectFailures);
  }
  for (const auto& [text, bottleFire] : failures) {
    // Chosen anew for each failure, because the dialog may have closed while the box before was
    // open.
    CWnd* owner = bottleFire && CBottleFireDialog::IsOpen() ? CBottleFireDialog::GetOpen() : m_pParent;
    CV2004::CastviewMessageBox(owner, text.c_str(), kProgramName, MB_OK | MB_ICONERROR);
  }
}

LRESULT CRemoteStatusWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CONNECT_FAILED) {
    TellConnectFailures();
    return 0;
  }
  if (message != WM_STATUS_TEXT_CHANGED) return CDialog::WindowProc(message, wParam, lParam);
  std::string dataSource, bottleFire;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    dataSource = m_strDataSource;
    bottleFire = m_strBottleFire;
  }
  if (GetSafeHwnd()) {
    SetDlgItemText(IDC_DATA_SOURCE_TEXT, dataSource.c_str());
    SetDlgItemText(IDC_BOTTLE_FIRE_TEXT, bottleFire.c_str());
  }
  return 0;
}

}  // namespace CVRem
