/*
 * Wraps controls of a dialog in CWnd objects that the dialog owns, and detaches the wrappers
 * before deleting them so that the controls' windows are left alone.
 */
#include "terminals/autofire/ModelessDynamicDialog.h"

#include "platform/os/DebugOutput.h"

namespace ptaf {

CModelessDynamicDialog::~CModelessDynamicDialog() {
  OutputDebugString("CModelessDynamicDialog::~CModelessDynamicDialog() ---------- called\n");
  DetachChildren();
  OutputDebugString("CModelessDynamicDialog::~CModelessDynamicDialog() finished - template not deleted.\n");
}

void CModelessDynamicDialog::DetachChildren() {
  // Detach before clear(): in MFC, a CWnd destroyed while attached destroys its window too.
  for (auto& child : m_Children)
    if (child->m_hWnd) child->Detach();
  m_Children.clear();
}

CWnd* CModelessDynamicDialog::AttachChild(UINT id) {
  // Null while the dialog has no window or when no control has this id; nothing is added to the
  // list then.
  HWND control = m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(id)) : nullptr;
  if (!control) return nullptr;
  auto child = std::make_unique<CWnd>();
  if (!child->Attach(control)) return nullptr;
  m_Children.push_back(std::move(child));
  return m_Children.back().get();
}

void CModelessDynamicDialog::OnDestroy() {
  OutputDebugString("CModelessDynamicDialog::OnDestroy() called -----------------------------------------\n");
  CModelessDynDlg::OnDestroy();
}

}  // namespace ptaf
