/*
 * Carries a control window's screen rectangle between the program setup's XML and the live window.
 * A read fills only a pending copy, which ApplyRead then makes both current and saved. Windows are
 * placed from the current copy and recorded back into it, and writing sends it out.
 */
#include "castview/hub/ControlWindowPosition.h"

#include "castview/hub/ProgramSetupManager.h"
#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"

namespace CV2004 {

namespace {

bool IsZero(const RECT& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

LONG CControlWindowPosition::Read(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  return node->ReadChildObject(m_strElement.c_str(), &m_pending);
}

void CControlWindowPosition::ApplyRead() {
  m_current = m_pending;
  m_saved = m_current;
}

LONG CControlWindowPosition::Write(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  m_saved = m_current;
  return node->WriteChildObject(m_strElement.c_str(), &m_current);
}

LONG CControlWindowPosition::Write(TWLXML::COutputNode* node, CWnd* window) {
  if (window) TakeWindowRect(window->GetSafeHwnd());
  return Write(node);
}

// A null window or a failed query leaves the recorded place as it was.
void CControlWindowPosition::TakeWindowRect(HWND window) {
  RECT rect{};
  if (!window || !::GetWindowRect(window, &rect)) return;
  m_current.m_rect = rect;
  m_current.m_bEmpty = IsZero(rect) ? 1 : 0;
}

void CControlWindowPosition::PlaceWindow(HWND window) const {
  if (window && !m_current.m_bEmpty) MoveWindowKeepingSize(window, m_current.m_rect.left, m_current.m_rect.top);
}

void CControlWindowPosition::TakePlace(CWnd& window) {
  CRect own;
  window.GetWindowRect(&own);
  RECT place = m_current.m_rect;
  // An all-zero rectangle means no place is recorded, so the window stays where it is.
  if (IsZero(place)) {
    place = own;
    m_current.m_bEmpty = 0;
  }
  window.SetWindowPos(nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  CRect now;
  // Only the corner was applied, so the rectangle is read back: a stored 100,50,400,250 becomes
  // 100,50,300,150 for a 200 by 100 window.
  window.GetWindowRect(&now);
  m_current.m_rect = now;
  m_current.m_bVisible = 1;
  window.PostMessage(WM_RAISE_CONTROL_WINDOW);
}

// Marks the setup modified but records nothing; Leave or TakeWindowRect stores the new place.
void CControlWindowPosition::NoteMove(CWnd& window) const {
  CRect rect;
  window.GetWindowRect(&rect);
  if (Same(rect, m_current.m_rect)) return;
  if (CProgramSetupManager* manager = GetProgramSetupManager()) manager->SetModified();
}

void CControlWindowPosition::Leave(CWnd& window, bool visible) {
  CRect rect;
  window.GetWindowRect(&rect);
  m_current.m_rect = rect;
  m_current.m_bEmpty = IsZero(rect) ? 1 : 0;
  m_current.m_bVisible = visible ? 1 : 0;
}

void MoveWindowKeepingSize(HWND window, int x, int y) {
  RECT rect{};
  if (!window || !::GetWindowRect(window, &rect)) return;
  ::MoveWindow(window, x, y, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

}  // namespace CV2004
