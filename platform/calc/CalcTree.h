#pragma once
// The tree of variables a selection dialog offers: variable names at the
// root, their units, scales or formulas below, one entry per ordinal. Every
// leaf carries identifier << 16 | ordinal << 8 | unit; items that only
// group others carry kCalcBranchData (roots) or 0 (the groups of a scale).
#include "platform/calc/Calc.h"
#include "platform/mfc/Controls.h"

class CCTD;

namespace CalcCTD {

// Tree item data of a leaf: identifier << 16 | ordinal << 8 | unit.
inline DWORD_PTR CalcItemData(int calcID, int ordinal, int unitID) {
  return (static_cast<DWORD_PTR>(calcID) << 16) | (static_cast<DWORD_PTR>(ordinal & 0xFF) << 8) |
         static_cast<DWORD_PTR>(unitID & 0xFF);
}
// Items that only group others.
inline constexpr DWORD_PTR kCalcBranchData = 0xFFFFFFFF;

class CCalcTree {
 public:
  explicit CCalcTree(CTreeCtrl& tree) : m_tree(tree) {}

  // Every row of the selection table with one of `flags`, each ordinal the
  // configuration supports (everything without a configuration). The WET
  // Labs node has `wetLabsChannels` leaves; when that is negative, six for a
  // configuration with two WET Labs sensors or more, else three.
  void FillFromTable(CCTD* configuration, DWORD flags, int wetLabsChannels = -1);

  // Adds a variable at the root after `position` (TVI_LAST, TVI_FIRST,
  // TVI_SORT or an earlier root item): a leaf, with its unit in brackets
  // when it has one, or an item with a leaf per unit. Gives the root item.
  HTREEITEM AddCalc(int calcID, int ordinal, HTREEITEM position = TVI_LAST);
  // A variable grouped by temperature scale (kDialogTemperatureScales),
  // water (kDialogDepthWater) or sound velocity formula
  // (kDialogSoundFormulas), each group with its units.
  HTREEITEM AddBranch(int calcID, int ordinal, DWORD groups, HTREEITEM position = TVI_LAST);
  // A node of channel leaves "0" .. count - 1 (data identifier << 16 | k << 8).
  HTREEITEM AddChannels(LPCTSTR text, int calcID, int count, HTREEITEM position = TVI_LAST);
  // A root leaf with the given text and data.
  HTREEITEM AddLeaf(LPCTSTR text, DWORD_PTR data, HTREEITEM position = TVI_LAST);

  // A new variable for a leaf's data (its unit set only where the variable
  // has several), or null for a group.
  static CCalc* CalcFromItemData(DWORD_PTR data);

 private:
  CTreeCtrl& m_tree;
};

}  // namespace CalcCTD
