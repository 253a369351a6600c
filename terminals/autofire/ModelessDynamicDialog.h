#pragma once
// A modeless dialog from a template built in memory (the dialog builder's),
// with a list of child windows that its creator attaches. The template stays
// its creator's.
#include <memory>
#include <vector>

#include "platform/builddlg/DynDlg.h"

namespace ptaf {

class CModelessDynamicDialog : public CModelessDynDlg {
 public:
  CModelessDynamicDialog() = default;
  ~CModelessDynamicDialog() override;
  // A child window object for the control `id`; the dialog keeps it.
  CWnd* AttachChild(UINT id);
  const std::vector<std::unique_ptr<CWnd>>& Children() const { return m_Children; }
  // Lets go of the attached controls and empties the list.
  void DetachChildren();

 protected:
  void OnDestroy() override;

 private:
  std::vector<std::unique_ptr<CWnd>> m_Children;
};

}  // namespace ptaf
