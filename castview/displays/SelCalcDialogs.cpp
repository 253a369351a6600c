/*
 * Builds and runs the dialogs in which variables are picked from a tree. The layout is described
 * to a CBuildDlg first, each control placed relative to ones already set, and the dialog object is
 * then constructed from it. In the shared base class one helper drives the grid and another the
 * tree; a pick arrives as WM_SELCALC_TREE_ACTION and becomes an added, inserted or changed grid
 * row. The grid and the update interval reach the caller's settings only in OnOK, after the checks
 * have passed. A smaller dialog uses the tree alone and returns a single calculation object.
 */
#include "castview/displays/SelCalcDialogs.h"

#include <algorithm>
#include <cstdio>

#include "castview/displays/SelCalcData.h"
#include "platform/calc/Calc.h"
#include "platform/help/HtmlHelp.h"
#include "platform/mfc/Exception.h"
#include "platform/os/DebugOutput.h"
#include "platform/utility/EditHelpers.h"

namespace CV2004 {

namespace {

constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
constexpr int kRowHeight = 10;
constexpr int kScrollBarWidth = 11;
constexpr UINT IDC_SELECT_VARIABLES_PLACE = 201;
constexpr UINT IDC_SELECT_VARIABLES_HELP = 302;
constexpr UINT kSelectVariablesHelpID = 3096;

}  // namespace

// Adds the controls shared by the variable dialogs. The order of the calls matters, because each
// position refers to a control set earlier. The assistant is allocated here and returned through
// the reference; the caller passes it on to the dialog, which keeps it.
void BuildSelCalcTemplate(CBuildDlg& b, CGridAssist*& assistant, const SSelCalcGridParams& params) {
  // Four or more columns get a heading of two rows, fewer get one: with the default row height
  // that is 20 or 10. A heading height given in the parameters overrides this.
  const bool twoHeadingRows = params.columnWidths.size() >= 4;
  const int rowHeight = params.rowHeight > 0 ? params.rowHeight : kRowHeight;
  const int topHeading = params.topHeadingHeight > 0 ? params.topHeadingHeight : (twoHeadingRows ? 2 : 1) * rowHeight;
  // Zero is a valid width here and means no scroll bar; only a negative value asks for the
  // default. That default is 11 when the capacity exceeds the visible rows, for example 20 against
  // 11, and otherwise 0.
  const int scrollBar = params.scrollBarWidth >= 0 ? params.scrollBarWidth
                                                   : (params.capacity > params.visibleRows ? kScrollBarWidth : 0);
  assistant = new CGridAssist(params.rowHeadingWidth, topHeading, params.columnWidths, rowHeight, params.visibleRows,
                              scrollBar);

  b.SetControl(IDC_SELCALC_DELETE, WC_BUTTON, kButton, "&Delete", 40, 12);
  // The Delete button anchors the whole layout: the buttons beside it, the grid, the tree and the
  // group follow from its position. It goes below the caller's control if that one exists, or else
  // to the corner at 8, 8.
  if (params.placeBelow != 0 && b.HasControl(params.placeBelow)) {
    b.PosBelow(IDC_SELCALC_DELETE, params.placeBelow, params.placeBelowGap, CBuildDlg::kAlignLeft);
  } else {
    b.SetX(8, IDC_SELCALC_DELETE);
    b.SetY(8, IDC_SELCALC_DELETE);
  }
  b.SetControl(IDC_SELCALC_DELETE_ALL, WC_BUTTON, kButton, "D&elete All", 40, 12);
  b.PosRight(IDC_SELCALC_DELETE_ALL, IDC_SELCALC_DELETE, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDC_SELCALC_DATA, WC_BUTTON, kButton, "Da&ta...", 40, 12);
  b.PosRight(IDC_SELCALC_DATA, IDC_SELCALC_DELETE_ALL, 4, CBuildDlg::kAlignTop);
  const char* label = "Seconds between updates";
  b.SetControl(IDC_SELCALC_SECONDS_LABEL, WC_STATIC, WS_VISIBLE | SS_LEFT, label, b.FindExtent(label) + 8, 12);
  // A positive gap is measured from Delete All instead of from the Data button, which is in the
  // template either way.
  if (params.secondsAfterDeleteAll > 0)
    b.PosRight(IDC_SELCALC_SECONDS_LABEL, IDC_SELCALC_DELETE_ALL, params.secondsAfterDeleteAll, CBuildDlg::kAlignTop);
  else
    b.PosRight(IDC_SELCALC_SECONDS_LABEL, IDC_SELCALC_DATA, 12, CBuildDlg::kAlignTop);
  b.SetControl(IDC_SELCALC_SECONDS, WC_EDIT, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, "", 32, 12);
  b.PosRight(IDC_SELCALC_SECONDS, IDC_SELCALC_SECONDS_LABEL, 0, CBuildDlg::kAlignTop);
  // Zero-sized and without WS_VISIBLE, so it takes no room in the layout.
  b.SetControl(IDC_SELCALC_GRID_NAV, WC_BUTTON, WS_TABSTOP | BS_PUSHBUTTON, "", 0, 0);

  // The placeholder has to come before the tree, which takes its height and position from it.
  assistant->AddPlaceholder(b, IDC_SELCALC_GRID);
  b.PosBelow(IDC_SELCALC_GRID, IDC_SELCALC_DELETE, 6, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_SELCALC_TREE, WC_TREEVIEW,
               WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                   TVS_SHOWSELALWAYS,
               "", 120, b.GetHeight(IDC_SELCALC_GRID));
  b.PosRight(IDC_SELCALC_TREE, IDC_SELCALC_GRID, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDC_SELCALC_SHRINK_ALL, WC_BUTTON, kButton, "&Shrink All", 40, 12);
  b.PosRight(IDC_SELCALC_SHRINK_ALL, IDC_SELCALC_TREE, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDC_SELCALC_EXPAND_ALL, WC_BUTTON, kButton, "&Expand All", 40, 12);
  b.PosBelow(IDC_SELCALC_EXPAND_ALL, IDC_SELCALC_SHRINK_ALL, 4, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_SELCALC_SHRINK, WC_BUTTON, kButton, "S&hrink", 40, 12);
  b.PosBelow(IDC_SELCALC_SHRINK, IDC_SELCALC_EXPAND_ALL, 4, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_SELCALC_EXPAND, WC_BUTTON, kButton, "E&xpand", 40, 12);
  b.PosBelow(IDC_SELCALC_EXPAND, IDC_SELCALC_SHRINK, 4, CBuildDlg::kAlignLeft);
  const DWORD radio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
  // Wide enough for the longest caption beside its circle in the font used here.
  const int radioWidth = std::max(38, b.FindMaxExtent({"&Add", "&Insert", "&Change"}) + 14);
  // WS_GROUP here and on the action button below encloses the three radio buttons in one group, so
  // that checking one clears the other two and the arrow keys stay among them.
  b.SetControl(IDC_SELCALC_ADD, WC_BUTTON, radio | WS_GROUP, "&Add", radioWidth, 10);
  b.PosBelow(IDC_SELCALC_ADD, IDC_SELCALC_EXPAND, 16, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_SELCALC_INSERT, WC_BUTTON, radio, "&Insert", radioWidth, 10);
  b.PosBelow(IDC_SELCALC_INSERT, IDC_SELCALC_ADD, 4, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_SELCALC_CHANGE, WC_BUTTON, radio, "&Change", radioWidth, 10);
  b.PosBelow(IDC_SELCALC_CHANGE, IDC_SELCALC_INSERT, 4, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_SELCALC_ACTION, WC_BUTTON, kButton | WS_GROUP, "Add", 38, 12);
  b.PosBelow(IDC_SELCALC_ACTION, IDC_SELCALC_CHANGE, 4, CBuildDlg::kAlignLeft);
  // Drawn last because the box is measured around controls that must already be placed, from Add
  // down to the action button.
  b.DrawBox(IDC_SELCALC_GROUP, IDC_SELCALC_ADD, IDC_SELCALC_ACTION, 4, 4, 8);
}

// Needs the tree and the group box from BuildSelCalcTemplate. The buttons go below whichever of
// the two ends lower: with the tree ending at 150 and the group at 160, the group is taken.
void PlaceOkCancelBelowTree(CBuildDlg& b, int buttonHeight) {
  const auto bottom = [&](UINT id) { return b.GetY(id) + b.GetHeight(id); };
  const UINT above =
      bottom(IDC_SELCALC_TREE) >= bottom(IDC_SELCALC_GROUP) ? UINT{IDC_SELCALC_TREE} : UINT{IDC_SELCALC_GROUP};
  b.SetControl(IDCANCEL, WC_BUTTON, kButton, "Cancel", 40, buttonHeight);
  b.PosBelow(IDCANCEL, above, 8, CBuildDlg::kAlignKeep);
  // Lines up the right edges of Cancel and the group box: a group at 300 with width 50 puts a
  // Cancel of width 40 at 310. OK is then placed to the left of it.
  b.SetX(b.GetX(IDC_SELCALC_GROUP) + b.GetWidth(IDC_SELCALC_GROUP) - b.GetWidth(IDCANCEL), IDCANCEL);
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 40, buttonHeight);
  b.PosLeft(IDOK, IDCANCEL, 4, CBuildDlg::kAlignTop);
}

// CSelCalcPartDlg ----------------------------------------------------------------

CSelCalcPartDlg::CSelCalcPartDlg(CBuildDlg& builder, CGridAssist* assistant, int gridKind, int capacity,
                                 CCTD* configuration, CSelCalcData* settings, CWnd* parent)
    : CGridDlg(builder, parent),
      m_gridAct(gridKind, capacity),
      m_pCTD(configuration),
      m_pSettings(settings),
      m_pBuilder(&builder),
      m_assistant(assistant) {}

CSelCalcPartDlg::~CSelCalcPartDlg() = default;

BOOL CSelCalcPartDlg::OnInitDialog() {
  CGridDlg::OnInitDialog();
  if (m_pSettings) {
    char seconds[64];
    // The format drops trailing zeros, so an interval of 1.0 appears as "1".
    std::snprintf(seconds, sizeof seconds, "%g", m_pSettings->m_dSecBetweenUpdate);
    SetDlgItemText(IDC_SELCALC_SECONDS, seconds);
  }
  // The base class has run first, so the controls exist. Each helper gets its data before it
  // touches its control: the grid its settings before SetupGrid, the tree its owner and
  // configuration before AttachControls.
  m_gridAct.SetpSelCalcData(this, m_assistant.get(), m_pSettings);
  m_gridAct.SetupGrid();
  m_treeAct.SetOwnerDialog(this);
  m_treeAct.SetCTD(m_pCTD);
  m_treeAct.AttachControls();
  m_gridAct.SetTreeAct(&m_treeAct);
  SetAction(1);
  // The template contains the interval fields for every dialog, so one without an interval hides
  // them here.
  if (!HasUpdateInterval()) {
    OutputDebugString("We are dealing with the CSelectVariablesDialog\n");
    for (UINT id : {IDC_SELCALC_SECONDS, IDC_SELCALC_SECONDS_LABEL})
      if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
  }
  return TRUE;
}

// 1 is Add, 2 Insert and 3 Change. All three buttons are set explicitly so that the check marks,
// the caption of the action button and m_nAction agree. Any other number would act as Add, here
// and in PerformAction.
void CSelCalcPartDlg::SetAction(int action) {
  m_nAction = action;
  CheckDlgButton(IDC_SELCALC_ADD, action == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_SELCALC_INSERT, action == 2 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_SELCALC_CHANGE, action == 3 ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(IDC_SELCALC_ACTION, action == 2 ? "Insert" : action == 3 ? "Change" : "Add");
}

void CSelCalcPartDlg::PerformAction() {
  // Each call yields an object that somebody has to own, as the unique_ptr in the single-variable
  // dialog shows; here it is handed on to the grid.
  CCalc* calc = m_treeAct.GetCalcFromTreeSelect();
  if (!calc) return;  // a group is no variable
  if (m_nAction == 2)
    m_gridAct.InsertVariable(calc);
  else if (m_nAction == 3)
    m_gridAct.ChangeVariable(calc);
  else
    m_gridAct.AddVariable(calc);
}

// Both checks come before the first write to the settings, so a rejected field leaves the dialog
// open and the settings as they were. An interval from 0 to 600 seconds is accepted.
void CSelCalcPartDlg::OnOK() {
  if (!ValidateOwnFields()) return;
  double seconds = 0.0;
  if (HasUpdateInterval() && m_pSettings &&
      !TWUtility::EditToDoubleRange(GetDlgItem(IDC_SELCALC_SECONDS), seconds, 0.0, 600.0, "Seconds between updates"))
    return;
  if (HasUpdateInterval() && m_pSettings) m_pSettings->m_dSecBetweenUpdate = seconds;
  SaveOwnFields();
  // The builder is used again here, long after the template was made, so it has to outlive the
  // dialog.
  m_gridAct.SaveToSettings(m_pBuilder);
  CGridDlg::OnOK();
}

BOOL CSelCalcPartDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_SELCALC_DELETE: m_gridAct.DeleteCurrentRow(); return TRUE;
      case IDC_SELCALC_DELETE_ALL: m_gridAct.DeleteAllRows(); return TRUE;
      case IDC_SELCALC_SHRINK_ALL: m_treeAct.CollapseAll(); return TRUE;
      case IDC_SELCALC_EXPAND_ALL: m_treeAct.ExpandAll(); return TRUE;
      case IDC_SELCALC_SHRINK: m_treeAct.CollapseSelected(); return TRUE;
      case IDC_SELCALC_EXPAND: m_treeAct.ExpandSelected(); return TRUE;
      case IDC_SELCALC_ADD: SetAction(1); return TRUE;
      case IDC_SELCALC_INSERT: SetAction(2); return TRUE;
      case IDC_SELCALC_CHANGE: SetAction(3); return TRUE;
      // Posted instead of calling PerformAction directly: the click is finished first, and
      // anything else that sends this message to the dialog takes the same path through
      // WindowProc.
      case IDC_SELCALC_ACTION: PostMessage(WM_SELCALC_TREE_ACTION, 0, 0); return TRUE;
      default: break;
    }
  }
  return CGridDlg::OnCommand(wParam, lParam);
}

BOOL CSelCalcPartDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // The tree helper sees each notification first; only what it does not handle goes on to the base
  // class.
  if (header && m_treeAct.OnNotify(static_cast<UINT>(header->idFrom), header)) {
    if (result) *result = TRUE;
    return TRUE;
  }
  return CGridDlg::OnNotify(wParam, lParam, result);
}

LRESULT CSelCalcPartDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SELCALC_TREE_ACTION) {
    PerformAction();
    return 0;
  }
  return CGridDlg::WindowProc(message, wParam, lParam);
}

// Select Variables ---------------------------------------------------------------

namespace {

// Edits a plain list of variables without an update interval. Because HasUpdateInterval gives
// false, the base class hides the interval fields, and its OnOK neither checks the interval nor
// changes m_dSecBetweenUpdate.
class CSelectVariablesDialog : public CSelCalcPartDlg {
 public:
  using CSelCalcPartDlg::CSelCalcPartDlg;

 protected:
  bool HasUpdateInterval() const override { return false; }
  BOOL OnInitDialog() override {
    SetWindowContextHelpId(kSelectVariablesHelpID);
    CSelCalcPartDlg::OnInitDialog();
    // Has to follow the base class, which connects the grid helper to the list and sets up the
    // grid.
    m_gridAct.UpdateButtons();
    return TRUE;
  }
  void OnOK() override {
    OutputDebugString("CSelectVariablesDialog::OnOK()\n");
    CSelCalcPartDlg::OnOK();
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_SELECT_VARIABLES_HELP) {
      ::HtmlHelp(m_hWnd, nullptr, HH_HELP_CONTEXT, kSelectVariablesHelpID);
      return TRUE;
    }
    return CSelCalcPartDlg::OnCommand(wParam, lParam);
  }
};

}  // namespace

// Returns TRUE only after OK, when the grid has been saved to the list; after Cancel that save has
// not run. A null list gives FALSE without a dialog.
BOOL RunSelectVariablesDialog(const char* outputName, int capacity, CCTD* configuration, CSelectVariablesData* list) {
  if (!list) return FALSE;
  char title[160];
  // The limit keeps the title within its buffer: 21 fixed characters, up to 127 of the name and
  // the terminating zero make 149 of 160.
  std::snprintf(title, sizeof title, "Select Variables for %.127s", outputName ? outputName : "");
  CBuildDlg b;
  b.SetDlg(kPopup, title);
  b.SetMargins(8, 6);
  // An invisible control of height 0 whose only use is to give the Delete button something to be
  // placed below.
  b.SetControl(IDC_SELECT_VARIABLES_PLACE, WC_STATIC, SS_LEFT, "", b.FindExtent("Cell width") + 8, 0);
  b.SetX(8, IDC_SELECT_VARIABLES_PLACE);
  b.SetY(4, IDC_SELECT_VARIABLES_PLACE);
  SSelCalcGridParams params;
  params.rowHeadingWidth = b.FindExtent("Seq. #") + 8;
  params.visibleRows = 11;
  params.columnWidths = {172, b.FindExtent("Dec.") + 8};
  params.capacity = capacity;
  params.placeBelow = IDC_SELECT_VARIABLES_PLACE;
  CGridAssist* assistant = nullptr;
  BuildSelCalcTemplate(b, assistant, params);
  b.SetControl(IDC_SELECT_VARIABLES_HELP, WC_BUTTON, kButton, "Help", 40, 14);
  b.PosBelow(IDC_SELECT_VARIABLES_HELP, IDC_SELCALC_GRID, 8, CBuildDlg::kAlignLeft);
  // Comes after BuildSelCalcTemplate, since it measures the tree and the group box created there.
  PlaceOkCancelBelowTree(b, 14);
  // The dialog keeps the address of the builder and takes over the assistant, so the builder is
  // declared earlier in this function and is destroyed after the dialog.
  CSelectVariablesDialog dialog(b, assistant, kSelCalcGridSelectVariables, capacity, configuration, list);
  return dialog.DoModal() == IDOK ? TRUE : FALSE;
}

// Select a Variable --------------------------------------------------------------

namespace {

// Lets the user pick one variable from the tree. The choice is stored in m_chosen when the dialog
// ends with OK, and whoever ran the dialog takes it from there.
class CSelectSingleVariableDialog : public CDynDlg {
 public:
  CSelectSingleVariableDialog(CBuildDlg& builder, CWnd* parent, CCTD* configuration, int mode)
      : CDynDlg(builder, parent), m_pCTD(configuration), m_nMode(mode) {}

  std::unique_ptr<CCalc> m_chosen;

 protected:
  BOOL OnInitDialog() override {
    CDynDlg::OnInitDialog();
    // The helper is created only now, so the handlers below test it first: messages can reach the
    // dialog before its initialisation gets this far.
    m_treeAct = std::make_unique<CCalcTreeAct>(m_nMode);
    m_treeAct->SetCTD(m_pCTD);
    m_treeAct->SetOwnerDialog(this);
    m_treeAct->AttachControls();
    return TRUE;
  }
  void OnOK() override {
    // If a group or nothing is selected, no object comes back; the dialog still closes with OK and
    // m_chosen stays null.
    m_chosen.reset(m_treeAct ? m_treeAct->GetCalcFromTreeSelect() : nullptr);
    CDynDlg::OnOK();
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == BN_CLICKED && m_treeAct) {
      switch (LOWORD(wParam)) {
        case IDC_SELCALC_SHRINK_ALL: m_treeAct->CollapseAll(); return TRUE;
        case IDC_SELCALC_EXPAND_ALL: m_treeAct->ExpandAll(); return TRUE;
        case IDC_SELCALC_SHRINK: m_treeAct->CollapseSelected(); return TRUE;
        case IDC_SELCALC_EXPAND: m_treeAct->ExpandSelected(); return TRUE;
        default: break;
      }
    }
    return CDynDlg::OnCommand(wParam, lParam);
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && m_treeAct && m_treeAct->OnNotify(static_cast<UINT>(header->idFrom), header)) {
      if (result) *result = TRUE;
      return TRUE;
    }
    return CDynDlg::OnNotify(wParam, lParam, result);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SELCALC_TREE_ACTION) {
      // Here the tree's action message counts as the final choice and closes the dialog, whereas
      // in the grid dialogs it changes a row and the dialog stays open.
      OnOK();
      return 0;
    }
    return CDynDlg::WindowProc(message, wParam, lParam);
  }

 private:
  CCTD* m_pCTD;
  int m_nMode;
  std::unique_ptr<CCalcTreeAct> m_treeAct;
};

}  // namespace

// The caller owns the returned object. Null means either that the dialog was cancelled or that OK
// was pressed without a variable selected; the two cannot be told apart.
CCalc* RunSelectSingleVariableDialog(CWnd* parent, CCTD* configuration, int treeMode) {
  CBuildDlg b;
  b.SetDlg(kPopup, "Select a Variable From the List");
  b.SetMargins(8, 6);
  b.SetControl(IDC_SELCALC_TREE, WC_TREEVIEW,
               WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                   TVS_SHOWSELALWAYS,
               "", 190, 195);
  b.SetX(8, IDC_SELCALC_TREE);
  b.SetY(8, IDC_SELCALC_TREE);
  b.SetControl(IDC_SELCALC_SHRINK_ALL, WC_BUTTON, kButton, "&Shrink All", 40, 12);
  b.PosRight(IDC_SELCALC_SHRINK_ALL, IDC_SELCALC_TREE, 20, CBuildDlg::kAlignTop);
  b.SetControl(IDC_SELCALC_EXPAND_ALL, WC_BUTTON, kButton, "&Expand All", 40, 12);
  b.PosBelow(IDC_SELCALC_EXPAND_ALL, IDC_SELCALC_SHRINK_ALL, 8, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_SELCALC_SHRINK, WC_BUTTON, kButton, "S&hrink", 40, 12);
  b.PosBelow(IDC_SELCALC_SHRINK, IDC_SELCALC_EXPAND_ALL, 8, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_SELCALC_EXPAND, WC_BUTTON, kButton, "E&xpand", 40, 12);
  b.PosBelow(IDC_SELCALC_EXPAND, IDC_SELCALC_SHRINK, 8, CBuildDlg::kAlignLeft);
  b.SetControl(IDCANCEL, WC_BUTTON, kButton, "Cancel", 40, 14);
  b.PosBelow(IDCANCEL, IDC_SELCALC_TREE, 20, CBuildDlg::kAlignRight);
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 40, 14);
  b.PosLeft(IDOK, IDCANCEL, 8, CBuildDlg::kAlignTop);
  CSelectSingleVariableDialog dialog(b, parent, configuration, treeMode);
  if (dialog.DoModal() != IDOK) return nullptr;
  // Released because the dialog is a local object: its destructor would otherwise delete the
  // chosen variable on return.
  return dialog.m_chosen.release();
}

}  // namespace CV2004
