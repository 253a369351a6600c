#pragma once
// Reading the variable tree of a selection dialog in tests: its control, an
// item by the texts of its path, and the texts below an item.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/calc/CalcDlg.h"
#include "platform/mfc/TestDriver.h"

namespace calctest {

inline CTreeCtrl* TreeOf(HWND dialog) {
  return static_cast<CTreeCtrl*>(CWnd::FromHandle(tw::mfc::TestDriver::Control(dialog, CalcCTD::IDC_CALC_TREE)));
}

// The item reached from the root by the texts of `path`; null when missing.
inline HTREEITEM Find(CTreeCtrl* tree, std::initializer_list<const char*> path) {
  HTREEITEM level = tree->GetRootItem();
  HTREEITEM found = nullptr;
  for (const char* text : path) {
    found = nullptr;
    for (HTREEITEM item = level; item != nullptr; item = tree->GetNextSiblingItem(item))
      if (tree->GetItemText(item) == text) {
        found = item;
        break;
      }
    if (found == nullptr) return nullptr;
    level = tree->GetChildItem(found);
  }
  return found;
}

inline std::vector<std::string> Texts(CTreeCtrl* tree, HTREEITEM first) {
  std::vector<std::string> texts;
  for (HTREEITEM item = first; item != nullptr; item = tree->GetNextSiblingItem(item))
    texts.push_back(tree->GetItemText(item).GetString());
  return texts;
}

// The texts of the items below `parent`; none for a missing item.
inline std::vector<std::string> Children(CTreeCtrl* tree, HTREEITEM parent) {
  return parent == nullptr ? std::vector<std::string>() : Texts(tree, tree->GetChildItem(parent));
}

inline std::vector<std::string> Roots(CTreeCtrl* tree) { return Texts(tree, tree->GetRootItem()); }

// Selects the leaf at `path` and presses Add; false when there is no such leaf.
inline bool Pick(tw::mfc::TestDriver& driver, HWND dialog, std::initializer_list<const char*> path) {
  HTREEITEM item = Find(TreeOf(dialog), path);
  if (item == nullptr) return false;
  TreeOf(dialog)->SelectItem(item);
  return driver.Click(dialog, CalcCTD::IDC_CALC_ADD);
}

}  // namespace calctest
