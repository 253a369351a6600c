/*
 * Builds the setup dialogs of the two display kinds in memory and runs them on a settings record
 * owned by the caller. Each Run function lays out its controls, lets BuildSelCalcTemplate add the
 * shared variable grid, then shows a dialog class derived from CSelCalcPartDlg. That class fills
 * its controls from the record in OnInitDialog and writes them back in SaveOwnFields. The font
 * size at opening is kept in between, so that sizes made for the old font can be scaled to the new
 * one.
 */
#include "castview/displays/DisplaySetupDialogs.h"

#include <algorithm>
#include <cstdio>

#include "castview/displays/DisplayHelpers.h"
#include "castview/displays/SelCalcDialogs.h"
#include "castview/hub/ClientManager.h"
#include "platform/utility/EditHelpers.h"

namespace CV2004 {

namespace {

// The ids need to be unique only within one dialog. 302 is the Help button in the fixed dialog and
// the rows edit in the scrolled one, so those two controls can't be put into the same template.
enum : UINT {
  IDC_SETUP_ANCHOR = 201,
  IDC_SETUP_TOTAL_LABEL = 202,
  IDC_SETUP_SPACER = 203,
  IDC_SETUP_CELL_WIDTH = 301,
  IDC_SETUP_HELP_FIXED = 302,
  IDC_SETUP_DISPLAY_ROWS = 302,
  IDC_SETUP_HELP_SCROLLED = 303,
  IDC_SETUP_TOTAL_ROWS = 304,
  IDC_SETUP_TWO_COLUMNS = 417,
  IDC_SETUP_FONT_LABEL = 419,
  IDC_SETUP_FONT_SIZE = 420,
  IDC_SETUP_SHORT_NAMES = 421,
};
constexpr DWORD kSetupStyle = 0x90C80080;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
// The position in this list is the value stored as m_nFontSize: 0 is Small, 2 is Large. Reordering
// it would change the meaning of settings already saved.
constexpr const char* kFontSizes[] = {"Small", "Medium", "Large"};

// The grid layout both dialogs start from. Heading widths are measured from their text plus a
// margin of 8, and the grid hangs below IDC_SETUP_ANCHOR, so that control has to be in the
// template before the grid is built.
SSelCalcGridParams DisplayGridParams(CBuildDlg& b) {
  SSelCalcGridParams params;
  params.rowHeadingWidth = b.FindExtent("Seq. #") + 8;
  params.topHeadingHeight = 22;
  params.columnWidths = {152, b.FindExtent("Dec.") + 8, b.FindExtent("Fore") + 8, b.FindExtent("Fore") + 8};
  params.rowHeight = 11;
  params.visibleRows = 15;
  params.scrollBarWidth = 8;
  params.capacity = kSelCalcDisplayCapacity;
  params.placeBelow = IDC_SETUP_ANCHOR;
  params.placeBelowGap = 8;
  return params;
}

// Puts the label to the right of the control named by after, and the list to the right of the
// label. That control must already be placed. The list's height of 40 includes its dropped-down
// part.
void AddFontSizeControls(CBuildDlg& b, UINT after, int gap) {
  b.SetControl(IDC_SETUP_FONT_LABEL, WC_STATIC, WS_VISIBLE | SS_LEFT, "Font size", b.FindExtent("Font size") + 2, 12);
  b.PosRight(IDC_SETUP_FONT_LABEL, after, gap, CBuildDlg::kAlignTop);
  b.SetComboBox(IDC_SETUP_FONT_SIZE, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, b.FindExtent("Medium") + 20, 40);
  b.PosRight(IDC_SETUP_FONT_SIZE, IDC_SETUP_FONT_LABEL, 5, CBuildDlg::kAlignTop);
}

// The font size's factors between the one the dialog opened with and the chosen one.
int ChosenFontSize(CWnd* dialog) {
  // With nothing selected GetCurSel gives -1, which the clamp turns into 0, so the result can
  // always be stored as a font size.
  auto* list = static_cast<CComboBox*>(dialog->GetDlgItem(IDC_SETUP_FONT_SIZE));
  return std::clamp(list ? list->GetCurSel() : 0, 0, 2);
}

void FillFontSizes(CWnd* dialog, int selected) {
  auto* list = static_cast<CComboBox*>(dialog->GetDlgItem(IDC_SETUP_FONT_SIZE));
  if (!list) return;
  for (const char* size : kFontSizes) list->AddString(size);
  // A stored size outside 0 to 2 selects nothing, and ChosenFontSize then reports 0 unless the
  // user picks a size.
  if (selected >= 0 && selected <= 2) list->SetCurSel(selected);
}

// The format must hold exactly one %d. A caption longer than 63 characters is cut.
void SetCaption(CWnd* dialog, const char* format, int number) {
  char caption[64];
  std::snprintf(caption, sizeof caption, format, number);
  dialog->SetWindowText(caption);
}

class CFixedViewSetupDlg : public CSelCalcPartDlg {
 public:
  // The record goes to the base class for its variable list and is kept here under its own type
  // for the layout fields. It isn't owned and must outlive the dialog.
  CFixedViewSetupDlg(CBuildDlg& b, CGridAssist* assistant, CCTD* configuration, CFixedViewData* settings, int number)
      : CSelCalcPartDlg(b, assistant, kSelCalcGridFixed, kSelCalcDisplayCapacity, configuration, settings),
        m_pFixed(settings),
        m_nWindowNumber(number) {}

 protected:
  BOOL OnInitDialog() override {
    SetWindowContextHelpId(4096);
    CSelCalcPartDlg::OnInitDialog();
    SetCaption(this, "Fixed Display %d", m_nWindowNumber);
    if (CWnd* hidden = GetDlgItem(IDC_SETUP_CELL_WIDTH)) hidden->ShowWindow(SW_HIDE);
    CheckDlgButton(IDC_SETUP_TWO_COLUMNS, m_pFixed->m_bTwoColumns ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SETUP_SHORT_NAMES, m_pFixed->m_bUseShortNames ? BST_CHECKED : BST_UNCHECKED);
    FillFontSizes(this, m_pFixed->m_nFontSize);
    // Remembered because SaveOwnFields overwrites m_nFontSize before it works out the scaling.
    m_nOpeningFontSize = m_pFixed->m_nFontSize;
    return TRUE;
  }
  void SaveOwnFields() override {
    CFixedViewData& s = *m_pFixed;
    s.m_bTwoColumns = IsDlgButtonChecked(IDC_SETUP_TWO_COLUMNS) == BST_CHECKED;
    s.m_bUseShortNames = IsDlgButtonChecked(IDC_SETUP_SHORT_NAMES) == BST_CHECKED;
    // Widths set for the second column are dropped when only one column is shown.
    if (!s.m_bTwoColumns) {
      s.ClearSize(CFixedViewData::kHeaderColumn2Width);
      s.ClearSize(CFixedViewData::kDataColumn2Width);
    }
    s.m_nFontSize = ChosenFontSize(this);
    s.m_nPixelX *= static_cast<int>(GetTextSizeXFactor(s.m_nFontSize));
    s.m_nPixelY *= static_cast<int>(GetTextSizeYFactor(s.m_nFontSize));
    if (s.m_nFontSize == m_nOpeningFontSize) return;
    // The ratios of new to old text size. If the horizontal ratio were 1.25, a set width of 50
    // would become 62, since the cast drops the fraction of 62.5.
    const double vertical = GetTextSizeYFactor(s.m_nFontSize) / GetTextSizeYFactor(m_nOpeningFontSize);
    const double horizontal = GetTextSizeXFactor(s.m_nFontSize) / GetTextSizeXFactor(m_nOpeningFontSize);
    for (int i = 0; i < CFixedViewData::kSizeCount; ++i) {
      CFixedViewData::SSizing& size = s.m_sizes[i];
      // Only entries marked as set are scaled; the others are left untouched.
      if (size.set != 1) continue;
      // The row height and the top header height follow the vertical ratio, every other size the
      // horizontal one.
      const bool height = i == CFixedViewData::kRowHeight || i == CFixedViewData::kTopHeaderHeight;
      size.value = static_cast<int32_t>(size.value * (height ? vertical : horizontal));
    }
  }

 private:
  CFixedViewData* m_pFixed;
  int m_nWindowNumber;
  int m_nOpeningFontSize = 0;
};

class CScrollViewSetupDlg : public CSelCalcPartDlg {
 public:
  CScrollViewSetupDlg(CBuildDlg& b, CGridAssist* assistant, CCTD* configuration, CScrollViewData* settings,
                      int number)
      : CSelCalcPartDlg(b, assistant, kSelCalcGridScrolled, kSelCalcDisplayCapacity, configuration, settings),
        m_pScroll(settings),
        m_nWindowNumber(number) {}

 protected:
  BOOL OnInitDialog() override {
    SetWindowContextHelpId(4097);
    CSelCalcPartDlg::OnInitDialog();
    SetCaption(this, "Scrolled Display %d", m_nWindowNumber);
    TWUtility::IntToEdit(m_pScroll->m_nDisplayRows, GetDlgItem(IDC_SETUP_DISPLAY_ROWS));
    TWUtility::IntToEdit(m_pScroll->m_nTotalRows, GetDlgItem(IDC_SETUP_TOTAL_ROWS));
    // The cell width has no visible control. It travels through this hidden edit and is read back
    // by ValidateOwnFields, so the edit has to stay in the template.
    TWUtility::IntToEdit(m_pScroll->m_nCellWidth, GetDlgItem(IDC_SETUP_CELL_WIDTH));
    if (CWnd* hidden = GetDlgItem(IDC_SETUP_CELL_WIDTH)) hidden->ShowWindow(SW_HIDE);
    FillFontSizes(this, m_pScroll->m_nFontSize);
    m_nOpeningFontSize = m_pScroll->m_nFontSize;
    return TRUE;
  }
  // Reads the edits into members and leaves the record alone, so a rejected entry changes no
  // settings. SaveOwnFields copies these members, which start at 0, and therefore depends on a
  // validation that has passed.
  bool ValidateOwnFields() override {
    if (!TWUtility::EditToIntRange(GetDlgItem(IDC_SETUP_DISPLAY_ROWS), m_nDisplayRows, 1, 40, "Rows to display"))
      return false;
    if (!TWUtility::EditToIntRange(GetDlgItem(IDC_SETUP_TOTAL_ROWS), m_nTotalRows, 1, 200, "Total rows")) return false;
    // Each number can be in range while the pair is not: 20 rows to display with 15 in total is
    // refused here. The focus goes to the rows to display with the whole text selected, ready to
    // be typed over.
    if (m_nTotalRows < m_nDisplayRows) {
      MessageBox("The rows to display must be less than or equal to the total rows.", "Input Error",
                 MB_OK | MB_ICONWARNING);
      if (auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_SETUP_DISPLAY_ROWS))) {
        edit->SetFocus();
        edit->SetSel(0, -1);
      }
      return false;
    }
    return TWUtility::EditToIntRange(GetDlgItem(IDC_SETUP_CELL_WIDTH), m_nCellWidth, 5, 30, "Cell width") != FALSE;
  }
  void SaveOwnFields() override {
    CScrollViewData& s = *m_pScroll;
    s.m_nDisplayRows = m_nDisplayRows;
    s.m_nTotalRows = m_nTotalRows;
    s.m_nCellWidth = m_nCellWidth;
    s.m_nFontSize = ChosenFontSize(this);
    s.m_nPixelX *= static_cast<int>(GetTextSizeXFactor(s.m_nFontSize));
    s.m_nPixelY *= static_cast<int>(GetTextSizeYFactor(s.m_nFontSize));
    // Column widths belong to the grid, so they are scaled there, and only by the horizontal
    // ratio. An unchanged font size leaves them as they are.
    if (s.m_nFontSize != m_nOpeningFontSize)
      m_gridAct.ScaleColumnWidths(GetTextSizeXFactor(s.m_nFontSize) / GetTextSizeXFactor(m_nOpeningFontSize));
  }

 private:
  CScrollViewData* m_pScroll;
  int m_nWindowNumber;
  int m_nOpeningFontSize = 0;
  int m_nDisplayRows = 0, m_nTotalRows = 0, m_nCellWidth = 0;
};

}  // namespace

BOOL RunFixedViewSetupDialog(CCTD* configuration, CFixedViewData* settings, int /*reserved*/, int windowNumber) {
  if (!settings) return FALSE;
  CBuildDlg b;
  b.SetDlg(kSetupStyle, "Fixed Display");
  b.SetMargins(8, 6);
  // An invisible control of almost no size that serves only as the origin: the hidden edit and the
  // grid are placed relative to it.
  b.SetControl(IDC_SETUP_ANCHOR, WC_STATIC, SS_LEFT, "", 1, 0);
  b.SetX(8, IDC_SETUP_ANCHOR);
  b.SetY(4, IDC_SETUP_ANCHOR);
  b.SetControl(IDC_SETUP_CELL_WIDTH, WC_EDIT, WS_BORDER | ES_AUTOHSCROLL, "", 32, 12);
  b.PosRight(IDC_SETUP_CELL_WIDTH, IDC_SETUP_ANCHOR, 0, CBuildDlg::kAlignTop);
  SSelCalcGridParams params = DisplayGridParams(b);
  params.secondsAfterDeleteAll = 8;
  CGridAssist* assistant = nullptr;
  // Has to come before the font controls, which stand beside the grid part's seconds control, and
  // before the dialog is constructed, which needs the assistant.
  BuildSelCalcTemplate(b, assistant, params);
  AddFontSizeControls(b, IDC_SELCALC_SECONDS, 5);
  b.SetControl(IDC_SETUP_TWO_COLUMNS, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, "Two columns",
               b.FindExtent("Two columns") + 20, 10);
  b.PosRight(IDC_SETUP_TWO_COLUMNS, IDC_SETUP_FONT_SIZE, 5, CBuildDlg::kAlignTop);
  b.SetControl(IDC_SETUP_SHORT_NAMES, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, "Short names",
               b.FindExtent("Short names") + 20, 10);
  b.PosRight(IDC_SETUP_SHORT_NAMES, IDC_SETUP_TWO_COLUMNS, 5, CBuildDlg::kAlignTop);
  b.SetControl(IDC_SETUP_HELP_FIXED, WC_BUTTON, kButton, "Help", 40, 12);
  b.PosBelow(IDC_SETUP_HELP_FIXED, IDC_SELCALC_GRID, 8, CBuildDlg::kAlignLeft);
  PlaceOkCancelBelowTree(b, 12);
  CFixedViewSetupDlg dialog(b, assistant, configuration, settings, windowNumber);
  // Lives until the function returns, so the hub counts as modal for the whole run of the dialog.
  CHubModalScope modal;
  return dialog.DoModal() == IDOK;
}

BOOL RunScrollViewSetupDialog(CCTD* configuration, CScrollViewData* settings, int /*reserved*/, int windowNumber) {
  if (!settings) return FALSE;
  CBuildDlg b;
  b.SetDlg(kSetupStyle, "Scrolled Display");
  b.SetMargins(8, 6);
  // Here the anchor is the visible label that starts the row of edits, so the grid comes to lie
  // below that row.
  b.SetControl(IDC_SETUP_ANCHOR, WC_STATIC, WS_VISIBLE | SS_LEFT, "Rows to display",
               b.FindExtent("Rows to display") + 8, 12);
  b.SetX(8, IDC_SETUP_ANCHOR);
  b.SetY(8, IDC_SETUP_ANCHOR);
  b.SetControl(IDC_SETUP_DISPLAY_ROWS, WC_EDIT, kEdit, "", 32, 12);
  b.PosRight(IDC_SETUP_DISPLAY_ROWS, IDC_SETUP_ANCHOR, 0, CBuildDlg::kAlignTop);
  b.SetControl(IDC_SETUP_TOTAL_LABEL, WC_STATIC, WS_VISIBLE | SS_LEFT, "Total rows", b.FindExtent("Total rows") + 8, 12);
  b.PosRight(IDC_SETUP_TOTAL_LABEL, IDC_SETUP_DISPLAY_ROWS, 12, CBuildDlg::kAlignTop);
  b.SetControl(IDC_SETUP_TOTAL_ROWS, WC_EDIT, kEdit, "", 32, 12);
  b.PosRight(IDC_SETUP_TOTAL_ROWS, IDC_SETUP_TOTAL_LABEL, 0, CBuildDlg::kAlignTop);
  // The font controls continue this top row and don't depend on the grid, so they can be added
  // before it, unlike in the fixed dialog.
  AddFontSizeControls(b, IDC_SETUP_TOTAL_ROWS, 12);
  // An invisible gap between the font list and the hidden cell width edit.
  b.SetControl(IDC_SETUP_SPACER, WC_STATIC, SS_LEFT, "", 1, 12);
  b.PosRight(IDC_SETUP_SPACER, IDC_SETUP_FONT_SIZE, 12, CBuildDlg::kAlignTop);
  b.SetControl(IDC_SETUP_CELL_WIDTH, WC_EDIT, WS_BORDER | ES_AUTOHSCROLL, "", 32, 12);
  b.PosRight(IDC_SETUP_CELL_WIDTH, IDC_SETUP_SPACER, 0, CBuildDlg::kAlignTop);
  CGridAssist* assistant = nullptr;
  BuildSelCalcTemplate(b, assistant, DisplayGridParams(b));
  b.SetControl(IDC_SETUP_HELP_SCROLLED, WC_BUTTON, kButton, "Help", 40, 12);
  // Placed against the grid, so it can only follow BuildSelCalcTemplate.
  b.PosBelow(IDC_SETUP_HELP_SCROLLED, IDC_SELCALC_GRID, 8, CBuildDlg::kAlignLeft);
  PlaceOkCancelBelowTree(b, 12);
  CScrollViewSetupDlg dialog(b, assistant, configuration, settings, windowNumber);
  CHubModalScope modal;
  // Any other way of closing, a dialog that could not be created included, gives FALSE.
  return dialog.DoModal() == IDOK;
}

}  // namespace CV2004
