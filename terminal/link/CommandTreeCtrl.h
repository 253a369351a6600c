#pragma once
// The tree of the command view: the command target at the root, groups and
// commands below, each item carrying its node. Tab and F6 go to the parent
// (so the view moves the focus), a whole branch can be expanded, and its
// destruction frees the nodes the tree builder made.
#include "platform/mfc/Afx.h"
#include "terminal/link/KeyTrapControls.h"

namespace TWTerminal {

class CCommandTreeCtrl : public CTreeCtrl, public CKeyTrapping {
 public:
  ~CCommandTreeCtrl() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
  // Expands the item and every item below it; nothing for a leaf.
  void ExpandBranch(HTREEITEM item);
};

}  // namespace TWTerminal
