/*
 * Builds a modal dialog in memory, fills its list with the instrument types and hands the chosen
 * type back as a number. The constructor lays out the controls, OnInitDialog fills the list once
 * the windows exist, and OnOK stores the choice in m_type, which is read after DoModal returns.
 */
#include "platform/config/PickInstrumentDlg.h"

#include <algorithm>

#include "platform/builddlg/DynDlg.h"
#include "platform/config/CTD.h"
#include "platform/config/FieldControls.h"

namespace Config2004 {

namespace {

enum : UINT { IDC_PICK_LABEL = 1001, IDC_PICK_LIST = 1002 };

class CPickDlg : public CDynDlg {
 public:
  explicit CPickDlg(CWnd* parent) {
    m_pParentWnd = parent;
    CBuildDlg b;
    b.SetDlg(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, "Select Instrument Type");
    b.SetMargins(8, 6);
    const char* label = "Instrument type of the new configuration:";
    int width = TextWidth(b, label);
    // The label and the longest type name together set the common width; names get 12 units extra
    // because they stand inside the list box.
    for (int type = 0; type < kInstrumentTypeCount; ++type)
      width = std::max(width, TextWidth(b, GetInstrumentName(type)) + 12);
    b.SetControl(IDC_PICK_LABEL, WC_STATIC, WS_VISIBLE | SS_LEFT, label, width, 10);
    b.SetX(8, IDC_PICK_LABEL);
    b.SetY(8, IDC_PICK_LABEL);
    b.SetControl(IDC_PICK_LIST, WC_LISTBOX, WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, "", width,
                 kInstrumentTypeCount * 10 + 4);
    b.PosBelow(IDC_PICK_LIST, IDC_PICK_LABEL, 2, CBuildDlg::kAlignLeft);
    b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 50, 14);
    b.PosBelow(IDOK, IDC_PICK_LIST, 8, CBuildDlg::kAlignLeft);
    b.SetControl(IDCANCEL, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 50, 14);
    b.PosRight(IDCANCEL, IDOK, 4, CBuildDlg::kAlignTop);
    SetTemplate(b);
  }
  int m_type = -1;

 protected:
  BOOL OnInitDialog() override {
    CDynDlg::OnInitDialog();
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_PICK_LIST));
    // The type travels as item data, so the choice does not depend on the row it stands in.
    for (int type = 0; type < kInstrumentTypeCount; ++type)
      list->SetItemData(list->AddString(GetInstrumentName(type)), static_cast<DWORD_PTR>(type));
    list->SetCurSel(0);
    return TRUE;
  }
  void OnOK() override {
    const auto* list = static_cast<const CListBox*>(GetDlgItem(IDC_PICK_LIST));
    // Without a selection the dialog stays open, so OK does not close it with m_type still at -1.
    if (list->GetCurSel() < 0) return;
    m_type = static_cast<int>(list->GetItemData(list->GetCurSel()));
    CDynDlg::OnOK();
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // A double-click on a row counts as OK; LBS_NOTIFY in the list's style is what makes the list
    // send it.
    if (LOWORD(wParam) == IDC_PICK_LIST && HIWORD(wParam) == LBN_DBLCLK) {
      OnOK();
      return TRUE;
    }
    return CDynDlg::OnCommand(wParam, lParam);
  }
};

}  // namespace

int CPickInstrumentDlg::DisplayPickInstrumentDialog(CWnd* parent) {
  CPickDlg dialog(parent);
  return dialog.DoModal() == IDOK ? dialog.m_type : -1;
}

}  // namespace Config2004
