/*
 * Implements page switching for the tab control, the one-time removal of button tips in the
 * panels' base, and the Options dialog. The tab control reacts to its own selection notification,
 * reflected to it as a child, and swaps the page windows by index. The Options dialog carries its
 * path in a public string that is shown at the start and replaced on OK.
 */
#include "terminals/usbdevices/SmallControls.h"

#include "platform/mfc/WindowModel.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"

namespace usbDevices {

void CMyTabCtrl::OnSelectionChanged() {
  OutputDebugString(tw::os::CrtFormat("CMyTabCtrl::OnTcnSelchange: Previous page index = %d "
                                      "==================================",
                                      m_nCurrent)
                        .c_str());
  // The index is both the tab's position and the page's place in m_pages, so tabs and pages must
  // be added in the same order.
  if (m_nCurrent >= 0 && m_nCurrent < static_cast<int>(m_pages.size())) {
    CMyTabPage* leaving = m_pages[static_cast<std::size_t>(m_nCurrent)];
    // The page is told while its window is still visible and m_nCurrent still names it.
    leaving->OnPageLeaving();
    if (CWnd* window = leaving->GetPageWindow()) window->ShowWindow(SW_HIDE);
  }
  m_nCurrent = GetCurSel();
  OutputDebugString(tw::os::CrtFormat("CMyTabCtrl::OnTcnSelchange: Current page index  = %d "
                                      "==================================",
                                      m_nCurrent)
                        .c_str());
  if (m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_pages.size())) return;
  CMyTabPage* entered = m_pages[static_cast<std::size_t>(m_nCurrent)];
  if (CWnd* window = entered->GetPageWindow()) {
    window->MoveWindow(m_pageRect, TRUE);
    window->ShowWindow(SW_SHOW);
  }
  entered->OnPageEntered();
}

BOOL CMyTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == TCN_SELCHANGE) {
    OnSelectionChanged();
    if (result) *result = 0;
    // FALSE tells the framework that the notification is not used up, so the parent can handle it
    // too.
    return FALSE;
  }
  return CTabCtrl::OnChildNotify(message, wParam, lParam, result);
}

void CDialogRequiringMFC_Workaround::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  if (m_bTipsRemoved || !m_hWnd) return;
  // Set before the work, so there is no second pass. A button attached or given a tip after this
  // first exchange keeps its tip.
  m_bTipsRemoved = true;
  const tw::mfc::WindowData* self = tw::mfc::FindWindowData(m_hWnd);
  if (!self) return;
  // A copy, so that the loop does not depend on the window's own list staying unchanged.
  const std::vector<HWND> children = self->children;
  for (HWND child : children)
    if (auto* button = dynamic_cast<CMFCButton*>(CWnd::FromHandlePermanent(child))) button->SetTooltip(nullptr);
}

COptionsDialog::COptionsDialog(CWnd* parent) : CDialog(IDD_OPTIONS, parent) { RegisterTemplate(); }

void COptionsDialog::RegisterTemplate() {
  if (tw::mfc::FindDialogResource(IDD_OPTIONS)) return;
  DLGTEMPLATE t;
  t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  t.caption = "Options";
  t.cx = 260;
  t.cy = 76;
  tw::mfc::AddDialogItem(t, "Button", IDC_EXECUTE_GROUP, BS_GROUPBOX, "Select application to launch when Execute is clicked",
                         7, 7, 246, 36);
  tw::mfc::AddDialogItem(t, "Edit", IDC_EXECUTE_PATH, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 14, 21, 232, 14);
  tw::mfc::AddDialogItem(t, "Button", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 142, 52, 50, 16);
  tw::mfc::AddDialogItem(t, "Button", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 200, 52, 50, 16);
  tw::mfc::AddDialogResource(IDD_OPTIONS, t);
}

BOOL COptionsDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_path.SubclassDlgItem(IDC_EXECUTE_PATH, this);
  m_path.EnableFileBrowseButton(nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
  m_path.SetWindowText(m_strExecutePath);
  return TRUE;
}

// The path is read before the dialog ends; on Cancel m_strExecutePath keeps what the caller put
// there.
void COptionsDialog::OnOK() {
  m_path.GetWindowText(m_strExecutePath);
  EndDialog(IDOK);
}

}  // namespace usbDevices
