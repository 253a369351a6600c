/*
 * Adds key trapping and recursive opening of branches to the standard tree control.
 */
#include "terminal/link/CommandTreeCtrl.h"

#include "terminal/link/BuildTreeCtrlXML.h"
#include "terminal/link/KeyTrapControls.h"

namespace TWTerminal {

CCommandTreeCtrl::~CCommandTreeCtrl() { CBuildTreeCtrlXML::CleanupNodes(); }

BOOL CCommandTreeCtrl::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CTreeCtrl::PreCreateWindow(cs)) return FALSE;
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return TRUE;
}

void CCommandTreeCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // A trapped key skips the tree's own handling; the report below is made in both cases.
  if (!Traps(key)) CTreeCtrl::OnKeyDown(key, repeat, flags);
  ReportTrappedKey(*this, key);
}

void CCommandTreeCtrl::OnKeyUp(UINT key, UINT repeat, UINT flags) { CTreeCtrl::OnKeyUp(key, repeat, flags); }

// Opens the parent first, then recurses into its children; a leaf returns at once, which ends the
// recursion.
void CCommandTreeCtrl::ExpandBranch(HTREEITEM item) {
  HTREEITEM child = GetChildItem(item);
  if (child == nullptr) return;
  Expand(item, TVE_EXPAND);
  for (; child != nullptr; child = GetNextSiblingItem(child)) ExpandBranch(child);
}

}  // namespace TWTerminal
