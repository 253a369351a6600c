#include "classic/portalk/common/ControlGroups.h"

#include <algorithm>

namespace classic {
namespace {

void RunClickHandler(CWnd& dialog, int id) {
  CWnd* control = dialog.GetDlgItem(id);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(control ? control->m_hWnd : nullptr));
}

}  // namespace

bool COptionGroup::Select(CWnd& dialog, int id) const {
  if (std::find(ids_.begin(), ids_.end(), id) == ids_.end()) return false;
  if (dialog.IsDlgButtonChecked(id) == BST_CHECKED) return false;
  for (int other : ids_) dialog.CheckDlgButton(other, other == id ? BST_CHECKED : BST_UNCHECKED);
  RunClickHandler(dialog, id);
  return true;
}

void COptionGroup::Clear(CWnd& dialog) const {
  for (int id : ids_) dialog.CheckDlgButton(id, BST_UNCHECKED);
}

int COptionGroup::Selected(const CWnd& dialog) const {
  for (int id : ids_)
    if (dialog.IsDlgButtonChecked(id) == BST_CHECKED) return id;
  return 0;
}

bool SetCheckFromCode(CWnd& dialog, int id, int state) {
  if (static_cast<int>(dialog.IsDlgButtonChecked(id)) == state) return false;
  dialog.CheckDlgButton(id, static_cast<UINT>(state));
  RunClickHandler(dialog, id);
  return true;
}

}  // namespace classic
