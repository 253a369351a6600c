/*
 * Keeps a window's place in three copies: m_pending takes what the XML holds, m_current is what
 * windows are placed by, and m_saved is the copy last applied or written. Read fills only
 * m_pending, so nothing changes until ApplyRead and then PlaceWindow; TakeWindowRect goes the
 * other way, from the window into m_current.
 */
#include "castview/hub/realtime/ControlWindowPosition.h"

#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"

namespace CV2004 {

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

void CControlWindowPosition::TakeWindowRect(HWND window) {
  RECT rect{};
  if (!window || !::GetWindowRect(window, &rect)) return;
  m_current.m_rect = rect;
  // An all-zero rectangle counts as no place, and PlaceWindow then leaves the window alone.
  m_current.m_bEmpty = rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

void CControlWindowPosition::PlaceWindow(HWND window) const {
  if (window && !m_current.m_bEmpty) MoveWindowKeepingSize(window, m_current.m_rect.left, m_current.m_rect.top);
}

void MoveWindowKeepingSize(HWND window, int x, int y) {
  RECT rect{};
  if (!window || !::GetWindowRect(window, &rect)) return;
  ::MoveWindow(window, x, y, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

}  // namespace CV2004
