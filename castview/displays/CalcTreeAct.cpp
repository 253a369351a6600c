/*
 * Fills a dialog's variable tree and converts between its leaves and calculation objects.
 * AttachControls comes first: it binds the controls, loads m_configInfo and picks a fill by the
 * variable source and the mode. A leaf carries its variable as item data, which
 * GetCalcFromTreeSelect turns into a new object and SelectCalc rebuilds to find the leaf. The
 * source is one pointer shared by all trees and has its own form of item data, so it must stay the
 * same between filling a tree and using its leaves.
 */
#include "castview/displays/CalcTreeAct.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "platform/calc/Calc.h"
#include "platform/calc/CalcClasses.h"
#include "platform/calc/CalcTree.h"
#include "platform/calc/VariableTable.h"
#include "platform/config/72PlusCTD.h"
#include "platform/config/TW_ConfigCTD.h"

namespace CV2004 {

namespace {

// The short lists, in their order of trial.
constexpr int kTemperatureList[] = {62, 115, 81, 116, 97, 96, 123};
constexpr int kSalinityList[] = {70, 122};

// The TWL 72plus takes six WET Labs channels when both RS-232 ports carry
// the WET Labs setting, otherwise three.
constexpr int kWetLabsBothPorts = 10;
// A null configuration or one of another class fails the cast and gets three channels. So does a
// 72plus with the setting on just one port: 10 and 0 give 3, 10 and 10 give 6.
int WetLabsChannels(CCTD* configuration) {
  const auto* plus = dynamic_cast<const C72PlusCTD*>(configuration);
  if (plus && plus->GetSerialSensorSetting(0) == kWetLabsBothPorts &&
      plus->GetSerialSensorSetting(1) == kWetLabsBothPorts)
    return 6;
  return 3;
}

// The short lists of a program that receives its variables.
constexpr int kReceivedTemperatureList[] = {62, 81, 96, 97, 115, 116};
constexpr int kReceivedSalinityList[] = {70};

// Not owned here: nothing in this code deletes it, so it must outlive its use by the trees or be
// set back to null first.
CCalcTreeVariableSource* g_variableSource = nullptr;

constexpr DWORD kTreeStyles = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;

}  // namespace

CCalcTreeAct::~CCalcTreeAct() {
  // The windows belong to the dialog; only the objects let go of them.
  m_shrink.Detach();
  m_expand.Detach();
  m_tree.Detach();
}

// The owner dialog and the configuration must be set before this call. A dialog without the Shrink
// or Expand button still works, but without the tree nothing is filled.
void CCalcTreeAct::AttachControls() {
  if (!m_pDialog) return;
  if (CWnd* tree = m_pDialog->GetDlgItem(IDC_SELCALC_TREE)) m_tree.Attach(tree->GetSafeHwnd());
  if (CWnd* shrink = m_pDialog->GetDlgItem(IDC_SELCALC_SHRINK)) m_shrink.Attach(shrink->GetSafeHwnd());
  if (CWnd* expand = m_pDialog->GetDlgItem(IDC_SELCALC_EXPAND)) m_expand.Attach(expand->GetSafeHwnd());
  if (!m_tree.GetSafeHwnd()) return;
  // Starts from a fresh record, so nothing from an earlier call is carried over into the names and
  // units given to selected variables.
  m_configInfo = CalcCTD::SCalcConfigInfo();
  CalcCTD::GetCalcConfigInfo(m_pCTD, &m_configInfo);
  m_tree.ModifyStyle(0, kTreeStyles);
  // A source takes precedence over the configuration, and the mode then picks among the received
  // lists: mode 1 filters by six identifiers here, while the configuration's list tries seven.
  if (CCalcTreeVariableSource* source = g_variableSource) {
    if (m_nMode == 1)
      FillFromSource(*source, kReceivedTemperatureList, static_cast<int>(std::size(kReceivedTemperatureList)));
    else if (m_nMode == 2)
      FillFromSource(*source, kReceivedSalinityList, static_cast<int>(std::size(kReceivedSalinityList)));
    else
      FillFromSource(*source, nullptr, 0);
  } else if (m_nMode == 1)
    FillFromList(kTemperatureList, static_cast<int>(std::size(kTemperatureList)));
  else if (m_nMode == 2)
    FillFromList(kSalinityList, static_cast<int>(std::size(kSalinityList)));
  else
    FillTree();
  // With nothing selected this passes null, which disables both buttons.
  UpdateButtons(m_tree.GetSelectedItem());
}

void CCalcTreeAct::FillTree() {
  CalcCTD::CCalcTree(m_tree).FillFromTable(m_pCTD, CalcCTD::kDialogCastview, WetLabsChannels(m_pCTD));
}

// Creates a trial object for each identifier and ordinal just to ask whether the configuration
// supports it. The object is freed at the end of the pass; the tree is given the identifier and
// ordinal alone.
void CCalcTreeAct::FillFromList(const int* calcIDs, int count) {
  CalcCTD::CCalcTree tree(m_tree);
  for (int i = 0; i < count; ++i) {
    const int calcID = calcIDs[i];
    for (int ordinal = 0; ordinal < OrdinalsAllowed(calcID, m_pCTD); ++ordinal) {
      std::unique_ptr<CCalc> calc(CreateCalcObject(calcID));
      if (!calc) break;
      calc->SetOrdinal(ordinal);
      // Goes on instead of stopping, because a later ordinal may be supported when this one is
      // not. A failed creation above, in contrast, ends the identifier.
      if (!calc->IsSupported(m_pCTD)) continue;
      if (CalcCTD::SDialogData::OmitSpecialCase(calcID, m_configInfo.instrumentType)) continue;
      tree.AddCalc(calcID, ordinal, TVI_SORT);
    }
  }
}

void CCalcTreeAct::SetVariableSource(CCalcTreeVariableSource* source) { g_variableSource = source; }
CCalcTreeVariableSource* CCalcTreeAct::GetVariableSource() { return g_variableSource; }

// The lock spans the whole loop because the count, the variable pointers and their item data all
// come from a list another thread may rebuild. Skipped entries use `continue`, so Unlock is still
// reached.
void CCalcTreeAct::FillFromSource(CCalcTreeVariableSource& source, const int* calcIDs, int count) {
  source.Lock();
  for (int i = 0; i < source.GetCount(); ++i) {
    const CCalc* calc = source.GetCalc(i);
    if (!calc) continue;
    // std::find returns the end of the list when the identifier is not in it. With the list {70},
    // a variable with identifier 81 is skipped; a null list skips this test and keeps them all.
    if (calcIDs && std::find(calcIDs, calcIDs + count, calc->GetCalcID()) == calcIDs + count) continue;
    m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, calc->FullName().c_str(), 0, 0, 0, 0,
                      static_cast<LPARAM>(source.ItemData(calc)), TVI_ROOT, TVI_LAST);
  }
  source.Unlock();
}

CCalc* CCalcTreeAct::GetCalcFromTreeSelect() {
  if (!m_tree.GetSafeHwnd()) return nullptr;
  HTREEITEM item = m_tree.GetSelectedItem();
  // An item with children is a group and names no variable.
  if (!item || m_tree.GetChildItem(item)) return nullptr;
  if (g_variableSource) return g_variableSource->CalcFromItemData(m_tree.GetItemData(item));
  CCalc* calc = CalcCTD::CCalcTree::CalcFromItemData(m_tree.GetItemData(item));
  if (!calc) return nullptr;
  // A negative ordinal would become a huge number here and so fail the size test below instead of
  // indexing the names.
  const auto ordinal = static_cast<std::size_t>(calc->GetOrdinal());
  // Item data is built from identifier, ordinal and unit, so sensor names and fluorometer units
  // have to be added from m_configInfo. An empty name leaves the object's own name in place.
  // Variables from a source have already returned above.
  if (auto* named = dynamic_cast<CUserPolynomialCalc*>(calc)) {
    if (ordinal < m_configInfo.userPolynomialName.size() && !m_configInfo.userPolynomialName[ordinal].empty())
      named->SetSensorName(m_configInfo.userPolynomialName[ordinal]);
  } else if (auto* fluorometer = dynamic_cast<CFluoroTurnerSCUFA_Calc*>(calc)) {
    fluorometer->SetSCUFA_Units(m_configInfo);
  }
  return calc;
}

BOOL CCalcTreeAct::OnNotify(UINT controlID, const NMHDR* notification) {
  if (controlID != IDC_SELCALC_TREE || !notification) return FALSE;
  if (notification->code == TVN_SELCHANGED) {
    // Uses the new item from the notification and returns FALSE, so the change of selection still
    // counts as not handled here.
    UpdateButtons(reinterpret_cast<const NMTREEVIEW*>(notification)->itemNew.hItem);
    return FALSE;
  }
  if (notification->code == NM_DBLCLK) {
    HTREEITEM item = m_tree.GetSelectedItem();
    // SendMessage returns after the dialog has performed the action. A double click on a group
    // sends nothing but is still reported as handled.
    if (item && !m_tree.GetChildItem(item) && m_pDialog)
      m_pDialog->SendMessage(WM_SELCALC_TREE_ACTION, static_cast<WPARAM>(m_tree.GetItemData(item)), 0);
    return TRUE;
  }
  return FALSE;
}

void CCalcTreeAct::UpdateButtons(HTREEITEM selected) {
  const BOOL hasChildren = selected && m_tree.GetChildItem(selected) ? TRUE : FALSE;
  if (m_shrink.GetSafeHwnd()) m_shrink.EnableWindow(hasChildren);
  if (m_expand.GetSafeHwnd()) m_expand.EnableWindow(hasChildren);
}

void CCalcTreeAct::SelectCalc(const CCalc* calc) {
  if (!calc || !m_tree.GetSafeHwnd()) return;
  if (g_variableSource) {
    if (HTREEITEM leaf = FindLeaf(m_tree.GetRootItem(), g_variableSource->ItemData(calc))) m_tree.SelectItem(leaf);
    return;
  }
  // A variable with at most one unit is looked up with unit 0, whatever its GetUnitID says; with
  // two or more, the object's unit is part of the key. The key must equal the data stored at
  // filling, or the selection stays as it was.
  DWORD_PTR data = CalcCTD::CalcItemData(calc->GetCalcID(), calc->GetOrdinal(), 0);
  if (calc->GetUnitCnt() > 1) data = CalcCTD::CalcItemData(calc->GetCalcID(), calc->GetOrdinal(), calc->GetUnitID());
  if (HTREEITEM leaf = FindLeaf(m_tree.GetRootItem(), data)) m_tree.SelectItem(leaf);
}

// Searches depth first and compares leaves alone, so a group whose data happens to match is not
// returned. The first match wins.
HTREEITEM CCalcTreeAct::FindLeaf(HTREEITEM first, DWORD_PTR data) const {
  for (HTREEITEM item = first; item; item = m_tree.GetNextSiblingItem(item)) {
    if (HTREEITEM child = m_tree.GetChildItem(item)) {
      if (HTREEITEM found = FindLeaf(child, data)) return found;
    } else if (m_tree.GetItemData(item) == data) {
      return item;
    }
  }
  return nullptr;
}

// Collapses the top-level items alone; groups further down are not touched.
void CCalcTreeAct::CollapseAll() {
  for (HTREEITEM item = m_tree.GetRootItem(); item; item = m_tree.GetNextSiblingItem(item))
    m_tree.Expand(item, TVE_COLLAPSE);
}

void CCalcTreeAct::CollapseSelected() {
  if (HTREEITEM item = m_tree.GetSelectedItem()) m_tree.Expand(item, TVE_COLLAPSE);
}

// TVE_EXPAND opens a single level, hence the recursion into the children. A leaf ends it at once.
void CCalcTreeAct::ExpandBelow(HTREEITEM item) {
  if (!m_tree.GetChildItem(item)) return;
  m_tree.Expand(item, TVE_EXPAND);
  for (HTREEITEM child = m_tree.GetChildItem(item); child; child = m_tree.GetNextSiblingItem(child))
    ExpandBelow(child);
}

void CCalcTreeAct::ExpandAll() {
  for (HTREEITEM item = m_tree.GetRootItem(); item; item = m_tree.GetNextSiblingItem(item)) ExpandBelow(item);
}

void CCalcTreeAct::ExpandSelected() {
  if (HTREEITEM item = m_tree.GetSelectedItem()) ExpandBelow(item);
}

}  // namespace CV2004
