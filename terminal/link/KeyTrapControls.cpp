/*
 * Each control's key handler puts the key to one shared test and either reports it to the parent
 * window or passes it to its base class, never both.
 */
#include "terminal/link/KeyTrapControls.h"

namespace TWTerminal {

bool IsTrappedKey(UINT key, bool lineEnds) {
  return key == VK_TAB || key == VK_F6 || (lineEnds && (key == '\n' || key == VK_RETURN));
}

bool CKeyTrapping::Traps(UINT key) const { return IsTrappedKey(key, m_bTrapLineEnds); }

void ReportTrappedKey(CWnd& control, UINT key) {
  CWnd* parent = control.GetParent();
  const int id = control.GetDlgCtrlID();
  // SendMessage returns only after the parent has handled the key; without a parent or identifier
  // the key is dropped.
  if (parent != nullptr && id != 0) parent->SendMessage(WM_KEY_TRAPPED, key, id);
}

void CButtonKT::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (Traps(key)) ReportTrappedKey(*this, key);
  else CButton::OnKeyDown(key, repeat, flags);
}

void CComboBoxKT::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (Traps(key)) ReportTrappedKey(*this, key);
  else CComboBox::OnKeyDown(key, repeat, flags);
}

BOOL CEditKT::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // CEdit::Create takes no extended style, so the window is made through CWnd::CreateEx.
  return CWnd::CreateEx(WS_EX_CLIENTEDGE, WC_EDIT, nullptr, style, rect, parent, id);
}

void CEditKT::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (Traps(key)) ReportTrappedKey(*this, key);
  else CEdit::OnKeyDown(key, repeat, flags);
}

}  // namespace TWTerminal
