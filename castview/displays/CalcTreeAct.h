#pragma once
// Drives the variable tree (control 402) of a selection dialog: fills it
// with the variables the instrument configuration supports, answers the
// shrink and expand buttons, turns the selected leaf into a calculation
// object and selects the leaf of a given one.
#include "platform/builddlg/DynDlg.h"
#include "platform/calc/ConfigInfo.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/Controls.h"

class CCalc;
class CCTD;

namespace CV2004 {

enum : UINT {
  IDC_SELCALC_TREE = 402,
  IDC_SELCALC_EXPAND = 407,
  IDC_SELCALC_EXPAND_ALL = 408,
  IDC_SELCALC_SHRINK = 415,
  IDC_SELCALC_SHRINK_ALL = 416,
};
// Sent to the owning dialog on a double click on a leaf (wParam: its data),
// and posted by the dialog's action button: perform the action.
inline constexpr UINT WM_SELCALC_TREE_ACTION = 1334;

// The variables of a program that computes nothing and shows only what it
// receives. While one is set, every tree is a flat list of its variables
// instead of the configuration's category tree.
class CCalcTreeVariableSource {
 public:
  virtual ~CCalcTreeVariableSource() = default;
  // Held while the list is read: another thread may rebuild it.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual int GetCount() = 0;
  virtual CCalc* GetCalc(int index) = 0;
  // The item data of a variable, and a new variable from it (null when the
  // data names none).
  virtual DWORD_PTR ItemData(const CCalc* calc) = 0;
  virtual CCalc* CalcFromItemData(DWORD_PTR data) = 0;
};

class CCalcTreeAct {
 public:
  // The program's variable source, or null for the configuration's tree.
  static void SetVariableSource(CCalcTreeVariableSource* source);
  static CCalcTreeVariableSource* GetVariableSource();

  // Mode 0 the full tree; 1 and 2 the short lists of the plot axes.
  explicit CCalcTreeAct(int mode = 0) : m_nMode(mode) {}
  ~CCalcTreeAct();
  CCalcTreeAct(const CCalcTreeAct&) = delete;
  CCalcTreeAct& operator=(const CCalcTreeAct&) = delete;

  void SetOwnerDialog(CDynDlg* dialog) { m_pDialog = dialog; }
  void SetCTD(CCTD* configuration) { m_pCTD = configuration; }
  // Attaches the tree, Shrink and Expand of the owning dialog and fills the tree.
  void AttachControls();

  // A new variable for the selected leaf (the caller owns it); null for a
  // group or no selection.
  CCalc* GetCalcFromTreeSelect();
  // TRUE when the notification was handled here.
  BOOL OnNotify(UINT controlID, const NMHDR* notification);
  // Selects the leaf of that variable when the tree holds it.
  void SelectCalc(const CCalc* calc);

  void CollapseAll();
  void CollapseSelected();
  void ExpandAll();
  void ExpandSelected();

  CTreeCtrl& Tree() { return m_tree; }

 private:
  void FillTree();
  void FillFromList(const int* calcIDs, int count);
  // The source's variables whose identifier is in `calcIDs` (all when null).
  void FillFromSource(CCalcTreeVariableSource& source, const int* calcIDs, int count);
  void ExpandBelow(HTREEITEM item);
  HTREEITEM FindLeaf(HTREEITEM first, DWORD_PTR data) const;
  void UpdateButtons(HTREEITEM selected);

  int m_nMode;
  CTreeCtrl m_tree;
  CButton m_shrink;
  CButton m_expand;
  CDynDlg* m_pDialog = nullptr;
  CCTD* m_pCTD = nullptr;
  // What the tree's variables need of the configuration's sensors: the
  // names of the named sensors and the fluorometers' units, by ordinal.
  CalcCTD::SCalcConfigInfo m_configInfo;
};

}  // namespace CV2004
