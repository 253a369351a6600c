/*
 * Runs a dialog in which the user moves variables from a tree into a list, and a smaller one that
 * edits a name. The picking works on m_choice: OnInitDialog loads it from the caller's list, the
 * buttons and a double click in the tree change it, and OnOK assigns it back. After a change
 * RefreshList rebuilds the list box from m_choice and has UpdateButtons enable what the chosen row
 * allows. Tree work goes through short-lived CCalcTree objects around m_tree, which must be
 * attached by then.
 */
#include "platform/calc/CalcDlg.h"

#include <memory>

#include "platform/calc/ConfigInfo.h"
#include "platform/calc/ParameterDlgs.h"
#include "platform/calc/VariableTable.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"

namespace CalcCTD {

// Only the pointers are kept, so the list and the position must outlive the dialog, which reads
// them in OnInitDialog and writes them on closing. Either may be null.
CCalcDlg::CCalcDlg(CCalcArray* list, CCTD* configuration, LPCTSTR caption, int* position, CWnd* parent)
    : m_pList(list),
      m_pConfiguration(configuration),
      m_caption(caption != nullptr ? caption : "Select Variables"),
      m_pPosition(position),
      m_dwDialogFlags(kDialogDataConversion) {
  m_pParentWnd = parent;
}

// A limit below 1 is refused before m_nLimit or the template is touched. Apart from the tree
// label, which gets fixed coordinates, each control is placed against one set before it, so the
// order of the calls matters.
BOOL CCalcDlg::BuildCalcDlg(int limit) {
  if (limit < 1) return FALSE;
  m_nLimit = limit;
  CBuildDlg b;
  b.SetDlg(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, m_caption);
  b.SetMargins(8, 6);
  const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  b.SetControl(IDC_CALC_TREE_LABEL, WC_STATIC, WS_VISIBLE | SS_LEFT, "Available variables", 150, 10);
  b.SetX(8, IDC_CALC_TREE_LABEL);
  b.SetY(6, IDC_CALC_TREE_LABEL);
  b.SetControl(IDC_CALC_TREE, WC_TREEVIEW,
               WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                   TVS_SHOWSELALWAYS,
               "", 150, 180);
  b.PosBelow(IDC_CALC_TREE, IDC_CALC_TREE_LABEL, 2, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_CALC_ADD, WC_BUTTON, button, "&Add >>", 50, 14);
  b.PosRight(IDC_CALC_ADD, IDC_CALC_TREE, 6, CBuildDlg::kAlignTop);
  b.SetControl(IDC_CALC_DELETE, WC_BUTTON, button, "&Delete", 50, 14);
  b.PosBelow(IDC_CALC_DELETE, IDC_CALC_ADD, 4, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_CALC_DELETE_ALL, WC_BUTTON, button, "D&elete All", 50, 14);
  b.PosBelow(IDC_CALC_DELETE_ALL, IDC_CALC_DELETE, 4, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_CALC_PARAMETERS, WC_BUTTON, button, "&Parameters...", 50, 14);
  b.PosBelow(IDC_CALC_PARAMETERS, IDC_CALC_DELETE_ALL, 12, CBuildDlg::kAlignLeft);
  // Without LBS_SORT the strings stay in the order they are added, so a row number is also an
  // index into m_choice. LBS_NOTIFY makes the list box send the LBN_SELCHANGE that OnCommand
  // handles.
  b.SetControl(IDC_CALC_LIST, WC_LISTBOX, WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, "", 170, 180);
  b.PosRight(IDC_CALC_LIST, IDC_CALC_ADD, 6, CBuildDlg::kAlignTop);
  b.SetControl(IDC_CALC_LIST_LABEL, WC_STATIC, WS_VISIBLE | SS_LEFT,
               tw::os::CrtFormat("Selected variables (at most %d)", limit).c_str(), 170, 10);
  b.PosAbove(IDC_CALC_LIST_LABEL, IDC_CALC_LIST, 2, CBuildDlg::kAlignLeft);
  b.SetControl(IDCANCEL, WC_BUTTON, button, "Cancel", 50, 14);
  b.PosBelow(IDCANCEL, IDC_CALC_LIST, 8, CBuildDlg::kAlignRight);
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 50, 14);
  b.PosLeft(IDOK, IDCANCEL, 4, CBuildDlg::kAlignTop);
  SetTemplate(b);
  return TRUE;
}

BOOL CCalcDlg::OnInitDialog() {
  CDynDlg::OnInitDialog();
  m_staticData.GetCalcLibraryStaticData();
  // Both controls must be attached before FillTree and RefreshList, which work on them.
  m_tree.Attach(GetDlgItem(IDC_CALC_TREE)->GetSafeHwnd());
  m_listBox.Attach(GetDlgItem(IDC_CALC_LIST)->GetSafeHwnd());
  if (m_pList != nullptr) m_choice.Assign(*m_pList);
  FillTree();
  RefreshList(m_pPosition != nullptr ? *m_pPosition : 0);
  return TRUE;
}

void CCalcDlg::OnOK() {
  if (m_pList != nullptr) m_pList->Assign(m_choice);
  // ChosenRow asks the list box, so it has to run before Detach; afterwards it would give -1.
  if (m_pPosition != nullptr) *m_pPosition = ChosenRow();
  m_tree.Detach();
  m_listBox.Detach();
  CDynDlg::OnOK();
}

// Cancelling leaves m_pList alone but still reports the chosen row.
void CCalcDlg::OnCancel() {
  if (m_pPosition != nullptr) *m_pPosition = ChosenRow();
  m_tree.Detach();
  m_listBox.Detach();
  CDynDlg::OnCancel();
}

void CCalcDlg::FillTree() { CCalcTree(m_tree).FillFromTable(m_pConfiguration, m_dwDialogFlags); }

HTREEITEM CCalcDlg::AddLeaf(LPCTSTR text, DWORD_PTR data, HTREEITEM position) {
  return CCalcTree(m_tree).AddLeaf(text, data, position);
}

HTREEITEM CCalcDlg::AddCalc(int calcID, int ordinal, HTREEITEM position) {
  return CCalcTree(m_tree).AddCalc(calcID, ordinal, position);
}

HTREEITEM CCalcDlg::AddBranch(int calcID, int ordinal, DWORD groups, HTREEITEM position) {
  return CCalcTree(m_tree).AddBranch(calcID, ordinal, groups, position);
}

HTREEITEM CCalcDlg::AddChannels(LPCTSTR text, int calcID, int count, HTREEITEM position) {
  return CCalcTree(m_tree).AddChannels(text, calcID, count, position);
}

CCalc* CCalcDlg::CalcFromItemData(DWORD_PTR data) { return CCalcTree::CalcFromItemData(data); }

// Appends the new variable at the end of m_choice, whatever row is chosen there, and selects it.
void CCalcDlg::AddSelected() {
  HTREEITEM item = m_tree.GetSelectedItem();
  if (item == nullptr || m_tree.GetChildItem(item) != nullptr) return;  // a group is no variable
  std::unique_ptr<CCalc> calc(CalcFromItemData(m_tree.GetItemData(item)));
  // A channel node made with a count of 0 has no children and gets past the test above, but its
  // branch data gives null here.
  if (!calc) return;
  // With a limit of 30 the 31st variable is refused, and the unique_ptr frees it on return.
  if (m_choice.GetSize() >= m_nLimit) {
    MessageBox(tw::os::CrtFormat("No more than %d variables can be selected.", m_nLimit).c_str(),
               "Cannot Add Variable", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  m_choice.Add(calc.release());
  RefreshList(m_choice.GetSize() - 1);
}

// An index outside the list selects the last row: after row 4 of five is deleted, select is 4,
// four entries remain and row 3 is chosen.
void CCalcDlg::RefreshList(int select) {
  m_listBox.ResetContent();
  for (int i = 0; i < m_choice.GetSize(); ++i) {
    const CCalc* calc = m_choice.GetAt(i);
    // A null entry still gets a row, an empty one, or the later rows would no longer match their
    // indexes in m_choice.
    m_listBox.AddString(calc != nullptr ? calc->FullName().c_str() : "");
  }
  if (m_choice.GetSize() > 0) {
    if (select < 0 || select >= m_choice.GetSize()) select = m_choice.GetSize() - 1;
    m_listBox.SetCurSel(select);
  }
  // SetCurSel sends no LBN_SELCHANGE, so the buttons have to be updated by hand.
  UpdateButtons();
}

int CCalcDlg::ChosenRow() const { return m_listBox.GetSafeHwnd() != nullptr ? m_listBox.GetCurSel() : -1; }

void CCalcDlg::UpdateButtons() {
  const int row = ChosenRow();
  const CCalc* chosen = m_choice.GetAt(row);
  // A chosen row is enough, so that a null entry can be deleted too.
  if (CWnd* w = GetDlgItem(IDC_CALC_DELETE)) w->EnableWindow(chosen != nullptr || row >= 0);
  if (CWnd* w = GetDlgItem(IDC_CALC_DELETE_ALL)) w->EnableWindow(m_choice.GetSize() > 0);
  if (CWnd* w = GetDlgItem(IDC_CALC_PARAMETERS)) w->EnableWindow(chosen != nullptr && HasParameters(m_choice.GetAt(row)));
}

BOOL CCalcDlg::HasParameters(const CCalc* calc) { return HasCalcParameters(calc); }

// The index serves overrides that need the row; this default edits only through calc and
// m_staticData.
void CCalcDlg::OnParameters(CCalc* calc, int index) {
  (void)index;
  DisplayCalcParameterDlg(calc, m_staticData, this);
}

// OK and Cancel have no case here and reach the base class with everything else that is not
// handled.
BOOL CCalcDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    switch (id) {
      case IDC_CALC_ADD: AddSelected(); return TRUE;
      case IDC_CALC_DELETE: {
        const int row = ChosenRow();
        if (row >= 0 && row < m_choice.GetSize()) {
          m_choice.RemoveAt(row);
          RefreshList(row);
        }
        return TRUE;
      }
      case IDC_CALC_DELETE_ALL:
        m_choice.Empty();
        RefreshList(0);
        return TRUE;
      case IDC_CALC_PARAMETERS: {
        const int row = ChosenRow();
        if (CCalc* calc = m_choice.GetAt(row); calc != nullptr && HasParameters(calc)) OnParameters(calc, row);
        // The row texts come from FullName, so they are rebuilt in case the parameters changed a
        // name.
        RefreshList(row);
        return TRUE;
      }
      default: break;
    }
  }
  if (id == IDC_CALC_LIST && code == LBN_SELCHANGE) {
    UpdateButtons();
    return TRUE;
  }
  return CDynDlg::OnCommand(wParam, lParam);
}

BOOL CCalcDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header != nullptr && header->idFrom == IDC_CALC_TREE && header->code == NM_DBLCLK) {
    AddSelected();
    // A nonzero result tells the tree to skip its own handling of the double click.
    if (result != nullptr) *result = TRUE;
    return TRUE;
  }
  return CDynDlg::OnNotify(wParam, lParam, result);
}

namespace {

enum : UINT { IDC_USER_NAME_LABEL = 310, IDC_USER_NAME = 311 };

// Holds a reference to the caller's string, which must outlive the dialog and is written only in
// OnOK.
class CUserDefinedDlg : public CDynDlg {
 public:
  CUserDefinedDlg(CBuildDlg& builder, CString& name, CWnd* parent) : CDynDlg(builder, parent), m_name(name) {}
  BOOL OnInitDialog() override {
    CDynDlg::OnInitDialog();
    SetDlgItemText(IDC_USER_NAME, m_name);
    return TRUE;
  }
  void OnOK() override {
    // The text is fetched before the base class closes the dialog, while the edit control still
    // exists.
    GetDlgItemText(IDC_USER_NAME, m_name);
    CDynDlg::OnOK();
  }

 private:
  CString& m_name;
};

}  // namespace

BOOL DispUserDefinedDlg(CString& name, CWnd* parent) {
  CBuildDlg b;
  b.SetDlg(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, "User Defined Variable");
  b.SetMargins(8, 6);
  b.SetControl(IDC_USER_NAME_LABEL, WC_STATIC, WS_VISIBLE | SS_LEFT, "Name", b.FindExtent("Name") + 8, 12);
  b.SetX(8, IDC_USER_NAME_LABEL);
  b.SetY(8, IDC_USER_NAME_LABEL);
  b.SetControl(IDC_USER_NAME, WC_EDIT, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "", 120, 12);
  b.PosRight(IDC_USER_NAME, IDC_USER_NAME_LABEL, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 40, 14);
  b.PosBelow(IDOK, IDC_USER_NAME_LABEL, 12, CBuildDlg::kAlignLeft);
  b.SetControl(IDCANCEL, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 40, 14);
  b.PosRight(IDCANCEL, IDOK, 4, CBuildDlg::kAlignTop);
  // The dialog writes to this copy, so name changes only once DoModal has returned IDOK. An empty
  // text is accepted like any other.
  CString edited = name;
  CUserDefinedDlg dialog(b, edited, parent);
  if (dialog.DoModal() != IDOK) return FALSE;
  name = edited;
  return TRUE;
}

}  // namespace CalcCTD
