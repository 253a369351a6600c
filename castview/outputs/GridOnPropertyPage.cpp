/*
 * Turns Tab and Return in a grid into posted messages, and lets small buttons around the grid pass
 * the focus into or past it.
 */
#include "castview/outputs/GridOnPropertyPage.h"

#include "castview/outputs/ConfigurePropertySheet.h"

namespace CV2004 {

void CGridOnPropertyPage::OnKeyDown(UINT* vcKey, BOOL processed) {
  // A Tab already marked as processed goes to the base grid instead.
  if (!processed && vcKey && *vcKey == VK_TAB) {
    if (CWnd* parent = GetParent())
      parent->PostMessage(GetKeyState(VK_SHIFT) < 0 ? WM_GRID_FOCUS_BACKWARD : WM_GRID_FOCUS_FORWARD, 0, 0);
    *vcKey = 0;  // the grid does not move between cells on Tab
    return;
  }
  CUGCtrl::OnKeyDown(vcKey, processed);
}

void CGridOnPropertyPage::OnCharDown(UINT* vcKey, BOOL processed) {
  CUGCtrl::OnCharDown(vcKey, processed);
  // Tested after the base class has handled the character. The handle check skips a window that is
  // not yet created or already destroyed.
  if (vcKey && *vcKey == '\r' && m_pNotifyWindow && m_pNotifyWindow->m_hWnd)
    m_pNotifyWindow->PostMessage(WM_COMMAND, MAKEWPARAM(ID_USER_HIT_ENTER, 0), 0);
}

LRESULT CGridFocusButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CButton::WindowProc(message, wParam, lParam);
  if (message == WM_SETFOCUS) {
    // For WM_SETFOCUS, wParam is the window losing the focus, possibly null. Focus from the grid
    // continues outward; from elsewhere, it enters the grid.
    HWND previous = reinterpret_cast<HWND>(wParam);
    const bool fromGrid = previous && ::GetDlgCtrlID(previous) == static_cast<int>(m_nGridId);
    UINT notice = WM_GRID_FOCUS_INTO;
    if (fromGrid) notice = m_bBeforeGrid ? WM_GRID_FOCUS_BACKWARD : WM_GRID_FOCUS_FORWARD;
    if (CWnd* parent = GetParent()) parent->PostMessage(notice, 0, 0);
  }
  return result;
}

}  // namespace CV2004
