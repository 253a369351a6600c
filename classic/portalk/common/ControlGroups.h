#pragma once
// Option groups, control arrays and list boxes over dialog identifiers, as
// the classic forms use them: choosing an option or changing a check box
// from code runs that control's click handler at once (the dialog's
// BN_CLICKED), exactly as a person's click does, while an option that is
// already chosen, or a check box set to the state it has, runs nothing. Setting a text, an enabled or a
// visible state never runs a handler (those go through the window as usual).
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"

namespace classic {

// The option buttons of one group, by identifier, in the group's order.
class COptionGroup {
 public:
  COptionGroup(std::initializer_list<int> ids) : ids_(ids) {}
  explicit COptionGroup(std::vector<int> ids) : ids_(std::move(ids)) {}

  const std::vector<int>& Ids() const { return ids_; }
  bool Contains(int id) const;
  // Chooses `id` in `dialog` (clearing the others of the group) and runs its
  // click handler; false, running nothing, when it was chosen already or is
  // not of the group.
  bool Select(CWnd& dialog, int id) const;
  // Clears every option of the group; runs nothing.
  void Clear(CWnd& dialog) const;
  // The chosen option's identifier, 0 when none is.
  int Selected(const CWnd& dialog) const;

 private:
  std::vector<int> ids_;
};

// Chooses the option `id` in whichever of `groups` holds it (as Select).
bool SelectOption(CWnd& dialog, std::initializer_list<const COptionGroup*> groups, int id);

// Sets the check box `id` of `dialog` to `state` and, when that changed it,
// runs its click handler. True when it changed.
bool SetCheckFromCode(CWnd& dialog, int id, int state);

// The text of the control `id` of `dialog`.
std::string ControlText(const CWnd& dialog, int id);

// Puts `items` into the list of the combo box `id`, keeping the text its
// box shows, as the forms' list boxes do.
void FillList(CWnd& dialog, int id, const std::vector<std::string>& items);

// A control array: `count` controls whose identifiers run on from `firstId`,
// indexed from `firstIndex` (0 or 1, as the form numbered them).
class CControlArray {
 public:
  CControlArray(int firstId, int count, int firstIndex = 0) : first_(firstId), count_(count), base_(firstIndex) {}
  int Id(int index) const { return first_ + index - base_; }
  int Count() const { return count_; }
  int FirstIndex() const { return base_; }
  int LastIndex() const { return base_ + count_ - 1; }
  bool Contains(int index) const { return index >= base_ && index <= LastIndex(); }
  // The index of the control `id`, or -1 when it is none of the array's.
  int IndexOf(int id) const { return id >= first_ && id < first_ + count_ ? id - first_ + base_ : -1; }

 private:
  int first_, count_, base_;
};

}  // namespace classic
