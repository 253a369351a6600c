/*
 * Changes option buttons and check boxes from code and then sends the dialog the same WM_COMMAND a
 * click would. Each change is compared with the present state first, so a handler that sets a
 * control to the state it already has does not start another round.
 */
#include "classic/portalk/common/ControlGroups.h"

#include <algorithm>

namespace classic {
namespace {

void RunClickHandler(CWnd& dialog, int id) {
  CWnd* control = dialog.GetDlgItem(id);
  // SendMessage returns only after the handler has run, so callers can rely on its effects.
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(control ? control->m_hWnd : nullptr));
}

}  // namespace

bool COptionGroup::Contains(int id) const { return std::find(ids_.begin(), ids_.end(), id) != ids_.end(); }

bool COptionGroup::Select(CWnd& dialog, int id) const {
  if (!Contains(id)) return false;
  if (dialog.IsDlgButtonChecked(id) == BST_CHECKED) return false;
  // The whole group is updated before the handler runs, so Selected called from it already gives
  // the new option.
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

bool SelectOption(CWnd& dialog, std::initializer_list<const COptionGroup*> groups, int id) {
  for (const COptionGroup* group : groups)
    if (group->Contains(id)) return group->Select(dialog, id);
  return false;
}

bool SetCheckFromCode(CWnd& dialog, int id, int state) {
  if (static_cast<int>(dialog.IsDlgButtonChecked(id)) == state) return false;
  dialog.CheckDlgButton(id, static_cast<UINT>(state));
  RunClickHandler(dialog, id);
  return true;
}

std::string ControlText(const CWnd& dialog, int id) {
  CString text;
  dialog.GetDlgItemText(id, text);
  return text.str();
}

void FillList(CWnd& dialog, int id, const std::vector<std::string>& items) {
  auto* list = static_cast<CComboBox*>(dialog.GetDlgItem(id));
  if (!list) return;
  // Emptying the list can also clear the box's text, so it is saved before and put back after.
  const std::string text = ControlText(dialog, id);
  list->ResetContent();
  for (const std::string& item : items) list->AddString(item.c_str());
  dialog.SetDlgItemText(id, text.c_str());
}

}  // namespace classic
