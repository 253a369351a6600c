#include "platform/calc/CalcDlg.h"

#include <memory>

#include "platform/calc/ConfigInfo.h"
#include "platform/calc/ParameterDlgs.h"
#include "platform/calc/VariableTable.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"

namespace CalcCTD {

namespace {

struct SUnitLeaf {
  const char* text;
  int unitID;
};
struct SGroup {
  const char* text;
  SUnitLeaf leaves[2];
};
const SGroup kTemperatureGroups[] = {{"ITS-90", {{"deg C", 6}, {"deg F", 9}}},
                                     {"IPTS-68", {{"deg C", 5}, {"deg F", 8}}}};
const SGroup kDepthGroups[] = {{"salt water", {{"m", 31}, {"ft", 15}}}, {"fresh water", {{"m", 30}, {"ft", 14}}}};
const SGroup kSoundGroups[] = {{"Chen-Millero", {{"m/s", 33}, {"ft/s", 17}}},
                               {"Delgrosso", {{"m/s", 34}, {"ft/s", 18}}},
                               {"Wilson", {{"m/s", 35}, {"ft/s", 19}}}};

// Channel nodes without a configuration (a text file's columns may be any
// of the channels an instrument can record).
constexpr int kFrequencyChannelsAny = 5;
constexpr int kVoltageChannelsAny = 9;
constexpr int kWetLabsChannelsAny = 6;

std::string RootText(const SCalcData* row, int ordinal) {
  return ordinal > 0 ? tw::os::CrtFormat("%s, %d", row->name, ordinal + 1) : std::string(row->name);
}

}  // namespace

CCalcDlg::CCalcDlg(CCalcArray* list, CCTD* configuration, LPCTSTR caption, int* position, CWnd* parent)
    : m_pList(list),
      m_pConfiguration(configuration),
      m_caption(caption != nullptr ? caption : "Select Variables"),
      m_pPosition(position),
      m_dwDialogFlags(kDialogDataConversion) {
  m_pParentWnd = parent;
}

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
  m_tree.Attach(GetDlgItem(IDC_CALC_TREE)->GetSafeHwnd());
  m_listBox.Attach(GetDlgItem(IDC_CALC_LIST)->GetSafeHwnd());
  if (m_pList != nullptr) m_choice.Assign(*m_pList);
  FillTree();
  RefreshList(m_pPosition != nullptr ? *m_pPosition : 0);
  return TRUE;
}

void CCalcDlg::OnOK() {
  if (m_pList != nullptr) m_pList->Assign(m_choice);
  if (m_pPosition != nullptr) *m_pPosition = ChosenRow();
  m_tree.Detach();
  m_listBox.Detach();
  CDynDlg::OnOK();
}

void CCalcDlg::OnCancel() {
  if (m_pPosition != nullptr) *m_pPosition = ChosenRow();
  m_tree.Detach();
  m_listBox.Detach();
  CDynDlg::OnCancel();
}

void CCalcDlg::FillTree() {
  SCalcConfigInfo info;
  const bool haveConfiguration = GetCalcConfigInfo(m_pConfiguration, &info) != 0;
  for (int r = 0; r < GetDialogDataMax(); ++r) {
    const SDialogData* row = GetDialogData(r);
    if (row == nullptr || (row->flags & m_dwDialogFlags) == 0) continue;
    for (int i = 0; i < row->nOrdinals; ++i) {
      std::unique_ptr<CCalc> calc(CreateCalcObject(row->calcID));
      if (!calc) {
        OutputDebugString(tw::os::CrtFormat("CreateCalcObject failed for CalcID = %d\n", row->calcID).c_str());
        break;
      }
      calc->SetOrdinal(i);
      // Without a configuration (columns of a text file) everything is on offer.
      if (haveConfiguration && !calc->IsSupported(m_pConfiguration)) {
        OutputDebugString(tw::os::CrtFormat("CalcID = %d ordinal %d NOT SUPPORTED\n", row->calcID, i).c_str());
        break;
      }
      if (SDialogData::OmitSpecialCase(row->calcID, info.instrumentType)) break;
      OutputDebugString(
          tw::os::CrtFormat("CalcID = %d ordinal %d is supported - adding it to the tree\n", row->calcID, i).c_str());
      const DWORD groups = row->flags & (kDialogTemperatureScales | kDialogDepthWater | kDialogSoundFormulas);
      if (row->calcID == 57) {
        std::unique_ptr<CCalc> volts(CreateCalcObject(57));
        volts->SetUnitID(63);
        volts->SetOrdinal(i);
        AddLeaf(volts->FullName().c_str(), CalcItemData(57, i, 63));
      } else if (groups != 0) {
        AddBranch(row->calcID, i, groups, groups == kDialogSoundFormulas ? TVI_SORT : TVI_LAST);
      } else if (row->flags & kDialogFrequencyChannels) {
        if (i == 0) AddChannels("Frequency Channel", 36, haveConfiguration ? info.Channels(36) : kFrequencyChannelsAny);
      } else if (row->flags & kDialogVoltageChannels) {
        if (i == 0) AddChannels("Voltage Channel", 89, haveConfiguration ? info.Channels(89) : kVoltageChannelsAny);
      } else if (row->flags & kDialogWetLabsChannels) {
        if (i == 0)
          AddChannels("RS-232 WET Labs Channel", 177,
                      haveConfiguration ? (info.Channels(177) >= 6 ? 6 : 3) : kWetLabsChannelsAny);
      } else {
        AddCalc(row->calcID, i);
      }
    }
  }
}

HTREEITEM CCalcDlg::AddLeaf(LPCTSTR text, DWORD_PTR data, HTREEITEM position) {
  return m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, text, 0, 0, 0, 0, static_cast<LPARAM>(data), TVI_ROOT, position);
}

HTREEITEM CCalcDlg::AddCalc(int calcID, int ordinal, HTREEITEM position) {
  const SCalcData* row = GetCalcData(calcID);
  if (row == nullptr) return nullptr;
  std::string text = RootText(row, ordinal);
  if (row->nUnits <= 1) {
    if (row->nUnits == 1) text += tw::os::CrtFormat(" [%s]", GetUnitName(row->units[0].unitID));
    return AddLeaf(text.c_str(), CalcItemData(calcID, ordinal, 0), position);
  }
  HTREEITEM root = AddLeaf(text.c_str(), kCalcBranchData, position);
  for (int u = 0; u < row->nUnits; ++u)
    m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, GetUnitName(row->units[u].unitID), 0, 0, 0, 0,
                      static_cast<LPARAM>(CalcItemData(calcID, ordinal, row->units[u].unitID)), root, TVI_LAST);
  return root;
}

HTREEITEM CCalcDlg::AddBranch(int calcID, int ordinal, DWORD groups, HTREEITEM position) {
  const SCalcData* row = GetCalcData(calcID);
  if (row == nullptr) return nullptr;
  const SGroup* begin = nullptr;
  std::size_t count = 0;
  if (groups & kDialogTemperatureScales) {
    begin = kTemperatureGroups;
    count = std::size(kTemperatureGroups);
  } else if (groups & kDialogDepthWater) {
    begin = kDepthGroups;
    count = std::size(kDepthGroups);
  } else if (groups & kDialogSoundFormulas) {
    begin = kSoundGroups;
    count = std::size(kSoundGroups);
  } else {
    return AddCalc(calcID, ordinal, position);
  }
  HTREEITEM root = AddLeaf(RootText(row, ordinal).c_str(), kCalcBranchData, position);
  for (std::size_t g = 0; g < count; ++g) {
    HTREEITEM group = m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, begin[g].text, 0, 0, 0, 0, 0, root, TVI_LAST);
    for (const SUnitLeaf& leaf : begin[g].leaves)
      m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, leaf.text, 0, 0, 0, 0,
                        static_cast<LPARAM>(CalcItemData(calcID, ordinal, leaf.unitID)), group, TVI_LAST);
  }
  return root;
}

HTREEITEM CCalcDlg::AddChannels(LPCTSTR text, int calcID, int count, HTREEITEM position) {
  HTREEITEM root = AddLeaf(text, kCalcBranchData, position);
  for (int k = 0; k < count; ++k)
    m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, std::to_string(k).c_str(), 0, 0, 0, 0,
                      static_cast<LPARAM>(CalcItemData(calcID, k, 0)), root, TVI_LAST);
  return root;
}

CCalc* CCalcDlg::CalcFromItemData(DWORD_PTR data) {
  if (data == kCalcBranchData) return nullptr;
  const int calcID = static_cast<int>(data >> 16);
  const int ordinal = static_cast<int>((data >> 8) & 0xFF);
  const int unitID = static_cast<int>(data & 0xFF);
  CCalc* calc = CreateCalcObject(calcID);
  if (calc == nullptr) return nullptr;
  if (calc->GetUnitCnt() > 1) calc->SetUnitID(unitID);
  calc->SetOrdinal(ordinal);
  return calc;
}

void CCalcDlg::AddSelected() {
  HTREEITEM item = m_tree.GetSelectedItem();
  if (item == nullptr || m_tree.GetChildItem(item) != nullptr) return;  // a group is no variable
  std::unique_ptr<CCalc> calc(CalcFromItemData(m_tree.GetItemData(item)));
  if (!calc) return;
  if (m_choice.GetSize() >= m_nLimit) {
    MessageBox(tw::os::CrtFormat("No more than %d variables can be selected.", m_nLimit).c_str(),
               "Cannot Add Variable", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  m_choice.Add(calc.release());
  RefreshList(m_choice.GetSize() - 1);
}

void CCalcDlg::RefreshList(int select) {
  m_listBox.ResetContent();
  for (int i = 0; i < m_choice.GetSize(); ++i) {
    const CCalc* calc = m_choice.GetAt(i);
    m_listBox.AddString(calc != nullptr ? calc->FullName().c_str() : "");
  }
  if (m_choice.GetSize() > 0) {
    if (select < 0 || select >= m_choice.GetSize()) select = m_choice.GetSize() - 1;
    m_listBox.SetCurSel(select);
  }
  UpdateButtons();
}

int CCalcDlg::ChosenRow() const { return m_listBox.GetSafeHwnd() != nullptr ? m_listBox.GetCurSel() : -1; }

void CCalcDlg::UpdateButtons() {
  const int row = ChosenRow();
  const CCalc* chosen = m_choice.GetAt(row);
  if (CWnd* w = GetDlgItem(IDC_CALC_DELETE)) w->EnableWindow(chosen != nullptr || row >= 0);
  if (CWnd* w = GetDlgItem(IDC_CALC_DELETE_ALL)) w->EnableWindow(m_choice.GetSize() > 0);
  if (CWnd* w = GetDlgItem(IDC_CALC_PARAMETERS)) w->EnableWindow(chosen != nullptr && HasParameters(m_choice.GetAt(row)));
}

BOOL CCalcDlg::HasParameters(const CCalc* calc) { return HasCalcParameters(calc); }

void CCalcDlg::OnParameters(CCalc* calc, int index) {
  (void)index;
  DisplayCalcParameterDlg(calc, m_staticData, this);
}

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
    if (result != nullptr) *result = TRUE;
    return TRUE;
  }
  return CDynDlg::OnNotify(wParam, lParam, result);
}

namespace {

enum : UINT { IDC_USER_NAME_LABEL = 310, IDC_USER_NAME = 311 };

class CUserDefinedDlg : public CDynDlg {
 public:
  CUserDefinedDlg(CBuildDlg& builder, CString& name, CWnd* parent) : CDynDlg(builder, parent), m_name(name) {}
  BOOL OnInitDialog() override {
    CDynDlg::OnInitDialog();
    SetDlgItemText(IDC_USER_NAME, m_name);
    return TRUE;
  }
  void OnOK() override {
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
  CString edited = name;
  CUserDefinedDlg dialog(b, edited, parent);
  if (dialog.DoModal() != IDOK) return FALSE;
  name = edited;
  return TRUE;
}

}  // namespace CalcCTD
