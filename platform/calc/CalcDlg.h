#pragma once
// The variable selection dialog: a tree of the variables on offer (names,
// then units, scales or formulas, one entry per ordinal) beside the list of
// the chosen ones. Callers derive from it to offer their own tree
// (FillTree with AddCalc and AddBranch) and their own parameters.
#include "platform/builddlg/DynDlg.h"
#include "platform/calc/Calc.h"
#include "platform/calc/CalcTree.h"
#include "platform/calc/StaticData.h"

class CCTD;

namespace CalcCTD {

enum : UINT {
  IDC_CALC_TREE = 301,
  IDC_CALC_LIST = 302,
  IDC_CALC_ADD = 303,
  IDC_CALC_PARAMETERS = 304,
  IDC_CALC_DELETE = 305,
  IDC_CALC_DELETE_ALL = 306,
  IDC_CALC_TREE_LABEL = 307,
  IDC_CALC_LIST_LABEL = 308,
};

class CCalcDlg : public CDynDlg {
 public:
  // `list` is replaced by the choice at OK; `position` (may be null) is the
  // chosen row the dialog opens on and leaves behind; without a caption the
  // dialog reads "Select Variables".
  CCalcDlg(CCalcArray* list, CCTD* configuration = nullptr, LPCTSTR caption = nullptr, int* position = nullptr,
           CWnd* parent = nullptr);

  // Lays out the dialog for at most `limit` chosen variables.
  BOOL BuildCalcDlg(int limit);
  int GetLimit() const { return m_nLimit; }
  // The rows of the selection table the default tree offers (flag bits of
  // the table; data conversion's unless set).
  void SetDialogFlags(DWORD flags) { m_dwDialogFlags = flags; }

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
  // A leaf with the given text and data.
  HTREEITEM AddLeaf(LPCTSTR text, DWORD_PTR data, HTREEITEM position = TVI_LAST);

  // The chosen list as it stands in the dialog.
  const CCalcArray& GetChoice() const { return m_choice; }
  CTreeCtrl& Tree() { return m_tree; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  // Fills the tree: by default every row of the selection table with the
  // dialog's flags, each ordinal the configuration supports.
  virtual void FillTree();
  // Whether the parameters button serves the chosen variable.
  virtual BOOL HasParameters(const CCalc* calc);
  // The parameters button for the chosen variable (row `index`).
  virtual void OnParameters(CCalc* calc, int index);
  // A new variable for a leaf's data, or null.
  virtual CCalc* CalcFromItemData(DWORD_PTR data);

  // Adds the tree's selected leaf to the list (after the chosen row).
  void AddSelected();
  void RefreshList(int select);
  void UpdateButtons();
  int ChosenRow() const;

  CCalcArray* m_pList;
  CCalcArray m_choice;
  CCTD* m_pConfiguration;
  CString m_caption;
  int* m_pPosition;
  int m_nLimit = 30;
  DWORD m_dwDialogFlags;
  // The library's settings when the dialog opened; the parameter dialogs
  // edit this copy and callers give it to the library at OK.
  SCalcStaticData m_staticData;
  CTreeCtrl m_tree;
  CListBox m_listBox;
};

// Edits the name of a user-defined variable; TRUE when confirmed.
BOOL DispUserDefinedDlg(CString& name, CWnd* parent = nullptr);

}  // namespace CalcCTD
