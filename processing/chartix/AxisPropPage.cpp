/*
 * Lays out and runs the property page of one plot axis. Controls are loaded from the axis in the
 * setup, kept consistent by a set of enabling rules while the user works, and written back when
 * the page is left. The page finds its axis anew on each use, because the file page decides
 * whether the ordinary axes or the two TS axes are being edited. The variable list comes from the
 * first loaded file, and its entries carry column numbers. The file page also receives the outcome
 * of the checks made on leaving.
 */
#include "processing/chartix/AxisPropPage.h"

#include <algorithm>

#include "platform/calc/Calc.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/mfc/MessageBoxes.h"
#include "platform/utility/EditHelpers.h"
#include "processing/chartix/Chartix.h"
#include "processing/chartix/ChartixFilePropPage.h"
#include "processing/chartix/DisplayHelpers.h"
#include "processing/chartix/PlotSetupValues.h"
#include "processing/chartix/PlotView.h"
#include "processing/chartix/Swatch.h"
#include "processing/framework/StepdeckPropSheet.h"

namespace {

// An auto check box flips itself before it sends its command, so the handlers below read the new
// state and need not toggle it.
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
// The one variable for which the conversion to local time is offered.
constexpr int kSystemTimeID = 85;

// The calculation identifier of a reader's column; -1 for a column without one.
int ColumnID(const CCnvFileManager& reader, int column) {
  const CCalc* calc = reader.GetCalc(column);
  return calc != nullptr ? calc->GetCalcID() : -1;
}

}  // namespace

// Controls are placed relative to earlier ones, so a control has to be set before another names it
// as its anchor. The numbers 201 to 209 are labels that serve only as such anchors.
void CAxisPropPage::BuildTemplate(CBuildDlg& b, int axis) {
  b.SetDlg(WS_CHILD | WS_CAPTION, axis == 0 ? "X Axis" : "Y Axis");
  b.SetMargins(8, 6);
  // "Include axis" and the date row exist on every page; hidden where they do not apply.
  b.SetControl(IDC_INCLUDE, WC_BUTTON, axis > 1 ? kCheck : (kCheck & ~WS_VISIBLE), "Include axis", 80, 10);
  b.SetX(8, IDC_INCLUDE), b.SetY(8, IDC_INCLUDE);
  b.SetControl(201, WC_STATIC, kLabel, "Variable", 48, 10);
  // On pages 0 and 1 the check box is invisible, so the variable label takes its place at the top
  // instead of leaving an empty row.
  if (axis > 1) {
    b.PosBelow(201, IDC_INCLUDE, 6, CBuildDlg::kAlignLeft);
  } else {
    b.SetX(8, 201), b.SetY(8, 201);
  }
  // CBS_SORT orders only what is added with AddString; LoadControls relies on this to keep some
  // entries at the end.
  b.SetComboBox(IDC_VARIABLE, kList | CBS_SORT, 160, 100);
  b.PosRight(IDC_VARIABLE, 201, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDC_RANGE_TEXT, WC_STATIC, kLabel, "", 240, 10);
  b.PosBelow(IDC_RANGE_TEXT, 201, 6, CBuildDlg::kAlignLeft);
  const DWORD dateStyle = axis == 0 ? kCheck : (kCheck & ~WS_VISIBLE);
  b.SetControl(IDC_DATE_TIME, WC_BUTTON, dateStyle, "Show as Date/Time", 100, 10);
  b.PosBelow(IDC_DATE_TIME, IDC_RANGE_TEXT, 4, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_LOCAL_TIME, WC_BUTTON, dateStyle, "Convert system time to local time", 140, 10);
  b.PosRight(IDC_LOCAL_TIME, IDC_DATE_TIME, 6, CBuildDlg::kAlignTop);
  b.SetControl(IDC_AUTO_LABEL, WC_BUTTON, kCheck, "Label axis with variable name", 140, 10);
  // Pages other than the X axis skip the invisible date row and continue directly under the range
  // text.
  b.PosBelow(IDC_AUTO_LABEL, axis == 0 ? IDC_DATE_TIME : IDC_RANGE_TEXT, 4, CBuildDlg::kAlignLeft);
  b.SetControl(202, WC_STATIC, kLabel, "Custom label", 48, 10);
  b.PosBelow(202, IDC_AUTO_LABEL, 6, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_CUSTOM_LABEL, WC_EDIT, kEdit, "", 200, 12);
  b.PosRight(IDC_CUSTOM_LABEL, 202, 4, CBuildDlg::kAlignTop);
  b.SetControl(203, WC_STATIC, kLabel, "Line type", 48, 10);
  b.PosBelow(203, 202, 8, CBuildDlg::kAlignLeft);
  b.SetComboBox(IDC_LINE_TYPE, kList, b.FindMaxExtent(kLineTypeTable.texts, kLineTypeTable.count) + 20, 100);
  b.PosRight(IDC_LINE_TYPE, 203, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDC_LINE_COLOR, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Line Color...", 60, 14);
  b.PosBelow(IDC_LINE_COLOR, 203, 8, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_SWATCH, WC_STATIC, WS_VISIBLE | SS_BLACKFRAME, "", 12, 12);
  b.PosRight(IDC_SWATCH, IDC_LINE_COLOR, 6, CBuildDlg::kAlignMiddle);
  b.SetControl(204, WC_STATIC, kLabel, "Line symbol", 48, 10);
  b.PosRight(204, IDC_SWATCH, 12, CBuildDlg::kAlignMiddle);
  b.SetComboBox(IDC_SYMBOL, kList, b.FindMaxExtent(kSymbolTable.texts, kSymbolTable.count) + 20, 100);
  b.PosRight(IDC_SYMBOL, 204, 4, CBuildDlg::kAlignTop);
  b.SetControl(205, WC_STATIC, kLabel, "Scale type:", 48, 10);
  b.PosBelow(205, IDC_LINE_COLOR, 8, CBuildDlg::kAlignLeft);
  // WS_GROUP starts the radio group here and ends it at the next control that has the style, Auto
  // range. Without the pair, choosing Linear or Log would not clear just the other one.
  b.SetControl(IDC_LINEAR, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, "Linear ", 40, 10);
  b.PosRight(IDC_LINEAR, 205, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDC_LOG, WC_BUTTON, WS_VISIBLE | BS_AUTORADIOBUTTON, "Log ", 40, 10);
  b.PosRight(IDC_LOG, IDC_LINEAR, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDC_AUTO_RANGE, WC_BUTTON, kCheck | WS_GROUP, "Auto range", 60, 10);
  b.PosBelow(IDC_AUTO_RANGE, 205, 8, CBuildDlg::kAlignLeft);
  b.SetControl(206, WC_STATIC, kLabel, "Minimum", 40, 10);
  b.PosRight(206, IDC_AUTO_RANGE, 8, CBuildDlg::kAlignTop);
  b.SetControl(IDC_MINIMUM, WC_EDIT, kEdit, "", 48, 12);
  b.PosRight(IDC_MINIMUM, 206, 4, CBuildDlg::kAlignTop);
  b.SetControl(207, WC_STATIC, kLabel, "Maximum", 40, 10);
  b.PosRight(207, IDC_MINIMUM, 8, CBuildDlg::kAlignTop);
  b.SetControl(IDC_MAXIMUM, WC_EDIT, kEdit, "", 48, 12);
  b.PosRight(IDC_MAXIMUM, 207, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDC_AUTO_DIVISIONS, WC_BUTTON, kCheck, "Auto divisions", 60, 10);
  b.PosBelow(IDC_AUTO_DIVISIONS, IDC_AUTO_RANGE, 8, CBuildDlg::kAlignLeft);
  b.SetControl(208, WC_STATIC, kLabel, "Major", 40, 10);
  b.PosRight(208, IDC_AUTO_DIVISIONS, 8, CBuildDlg::kAlignTop);
  b.SetControl(IDC_MAJOR, WC_EDIT, kEdit, "", 16, 12);
  b.PosRight(IDC_MAJOR, 208, 4, CBuildDlg::kAlignTop);
  b.SetControl(209, WC_STATIC, kLabel, "Minor", 40, 10);
  b.PosRight(209, IDC_MAJOR, 8, CBuildDlg::kAlignTop);
  // Only the horizontal place is replaced; the row set by the line before stays.
  b.SetX(b.GetX(207), 209);  // in the column of "Maximum"
  b.SetControl(IDC_MINOR, WC_EDIT, kEdit, "", 16, 12);
  b.PosRight(IDC_MINOR, 209, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDC_REVERSE, WC_BUTTON, kCheck, "Reverse scale direction", 120, 10);
  b.PosBelow(IDC_REVERSE, IDC_AUTO_DIVISIONS, 8, CBuildDlg::kAlignLeft);
}

CAxisPropPage::CAxisPropPage(CBuildDlg& builder, int axis, CChartix* module, CChartixFilePropPage* filePage)
    : CDynPropertyPage(builder), m_pModule(module), m_pFilePage(filePage), m_nAxis(axis) {}

CChartixPsu& CAxisPropPage::Setup() const { return m_pModule->Setup(); }

// The layout is told by the file page's number of axis pages, not by the plot type in the setup.
bool CAxisPropPage::IsTSLayout() const { return m_pFilePage->m_nAxisPages == 2; }

// The TS setup is indexed with 0 and 1 only, so a page of a higher axis is held to the second:
// page 3 gets index 1. In the ordinary layout the page number is the index.
CAxis& CAxisPropPage::Axis() const {
  return IsTSLayout() ? Setup().m_TS_PlotSetup.m_Axis[std::min(m_nAxis, 1)] : Setup().m_Axis[m_nAxis];
}

BOOL CAxisPropPage::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  // Both lists are unsorted, so an entry's index is the stored setting itself. They must be filled
  // before LoadControls selects by that index.
  AddTableTexts(static_cast<CComboBox*>(GetDlgItem(IDC_LINE_TYPE)), kLineTypeTable);
  AddTableTexts(static_cast<CComboBox*>(GetDlgItem(IDC_SYMBOL)), kSymbolTable);
  GetDlgItem(IDC_INCLUDE)->ShowWindow(m_nAxis > 1 ? SW_SHOW : SW_HIDE);
  GetDlgItem(IDC_DATE_TIME)->ShowWindow(m_nAxis == 0 && m_pFilePage->m_bTimeFlag ? SW_SHOW : SW_HIDE);
  LoadControls();
  return TRUE;
}

// Clearing the flag before the window goes keeps RefreshRange and OnSetActive from touching
// controls that no longer exist.
void CAxisPropPage::OnDestroy() {
  m_bOpened = 0;
  CDynPropertyPage::OnDestroy();
}

void CAxisPropPage::OnPaint() {
  CPaintDC dc(this);
  // Paints the colour pending on the page, which can differ from the axis's until the page is
  // left.
  chartix::PaintSwatch(dc, *this, IDC_SWATCH, static_cast<COLORREF>(m_nLineColor));
}

// Fills every control from the axis and can run again on an open page when the files or the layout
// change. Checks and selections set from code send no commands, so the enabling rules have to be
// called here explicitly, after the values they read.
void CAxisPropPage::LoadControls() {
  CAxis& axis = Axis();
  if (m_nAxis >= 2) CheckDlgButton(IDC_INCLUDE, axis.m_IncludeAxis ? BST_CHECKED : BST_UNCHECKED);
  // Only the X page keeps this flag; it is raised again below if a listed column is a time
  // variable.
  if (m_nAxis == 0) m_bTimeFlag = 0;
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_VARIABLE));
  list->ResetContent();
  const CnvReaders& readers = m_pModule->GetFileReaders();
  // The first reader stands for the whole list. It is null without input files or before they are
  // loaded, and the variable list then stays empty.
  const CCnvFileManager* reader =
      Setup().GetInputFileCount() > 0 && readers && !readers->empty() ? readers->front().get() : nullptr;
  if (reader == nullptr) {
    // Without input files there is no variable to show, nor its dates.
    SetDlgItemText(IDC_RANGE_TEXT, "");
    m_strPrintFormat = "%g";
  } else {
    auto add = [&](int c, bool sorted) {
      const int at = sorted ? list->AddString(reader->GetVariableName(c).c_str())
                            : list->InsertString(-1, reader->GetVariableName(c).c_str());
      // Sorting moves entries away from their column order, so each carries its column number; the
      // list index must never be used as a column.
      list->SetItemData(at, static_cast<DWORD_PTR>(c));
    };
    const int columns = reader->GetColumnCount();
    if (!IsTSLayout()) {
      for (int c = 0; c < columns; ++c) {
        // Derived columns are left out of the sorted part, and two kinds of them follow in the
        // next loop.
        if (reader->IsDerived(c)) continue;
        add(c, true);
        if (m_nAxis == 0 && CPlotView::IsTimeVariable(ColumnID(*reader, c))) m_bTimeFlag = 1;
      }
      // InsertString with -1 appends without sorting, so these stay below the sorted names, with
      // identifier 15 ahead of 70 whatever their column order. If column 8 has 70 and column 9 has
      // 15, column 9 is listed first.
      for (int id : {15, 70})
        for (int c = reader->GetNamedColumnCount(); c < columns; ++c)
          if (reader->IsDerived(c) && ColumnID(*reader, c) == id) add(c, false);
    } else {
      for (int c = 0; c < columns; ++c) {
        const int id = ColumnID(*reader, c);
        const bool temperature = id == 115 || id == 81 || id == 116 || id == 97 || id == 96 || id == 62;
        // In the TS layout page 0 offers only columns with one of the six identifiers above and
        // page 1 only those with 70.
        if ((m_nAxis == 0 && temperature) || (m_nAxis == 1 && id == 70)) add(c, !reader->IsDerived(c));
      }
    }
    const CCalc* calc = axis.GetCalc();
    // The same five keys are stored by OnKillActive, so a saved choice is found again even if its
    // column number has changed. A negative result falls back to column 0.
    int column = calc ? reader->FindColumn(calc->GetCalcID(), calc->GetUnitID(), calc->GetOrdinal(), axis.m_DupCnt,
                                           axis.m_Derived)
                      : -1;
    if (column < 0) column = 0;
    // The entry of that column (entries keep their column), else the first.
    int selection = 0;
    // Column 0 may itself be missing from the list, as when it is not a TS variable; the selection
    // then stays on the first entry. An empty list gets -1, which selects nothing.
    for (int i = 0; i < list->GetCount(); ++i)
      if (static_cast<int>(list->GetItemData(i)) == column) selection = i;
    list->SetCurSel(list->GetCount() > 0 ? selection : -1);
    // Must follow the selection, which it reads, and come before the limits are shown, because it
    // sets the number format they use.
    ShowVariableRange();
  }
  UpdateDateTimeControls();
  // The call above may have cleared the box by the old state of the other controls, so the stored
  // value is set after it. ApplyScaleRule below ends with the same check and clears it again if
  // the loaded scale does not allow dates.
  if (DateRowActive()) CheckDlgButton(IDC_DATE_TIME, axis.m_ShowDateTime ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_LOCAL_TIME, axis.m_ConvertSystemTimeToLocalTime ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_AUTO_LABEL, axis.m_AutoLabel ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(IDC_CUSTOM_LABEL, axis.m_CustomLabel.c_str());
  GetDlgItem(IDC_CUSTOM_LABEL)->EnableWindow(!axis.m_AutoLabel);
  ShowLineControls();
  CheckRadioButton(IDC_LINEAR, IDC_LOG, axis.m_LinearScale ? IDC_LINEAR : IDC_LOG);
  CheckDlgButton(IDC_AUTO_RANGE, axis.m_AutoRange ? BST_CHECKED : BST_UNCHECKED);
  TWUtility::DoubleToEdit(axis.m_FixedMinimum, GetDlgItem(IDC_MINIMUM), m_strPrintFormat.c_str());
  TWUtility::DoubleToEdit(axis.m_FixedMaximum, GetDlgItem(IDC_MAXIMUM), m_strPrintFormat.c_str());
  CheckDlgButton(IDC_AUTO_DIVISIONS, axis.m_AutoDivisions ? BST_CHECKED : BST_UNCHECKED);
  TWUtility::IntToEdit(axis.m_MajorDivisions, GetDlgItem(IDC_MAJOR));
  TWUtility::IntToEdit(axis.m_MinorDivisions, GetDlgItem(IDC_MINOR));
  CheckDlgButton(IDC_REVERSE, axis.m_ReverseScale ? BST_CHECKED : BST_UNCHECKED);
  // The scale is free again on a page that showed a TS axis before.
  for (UINT id : {IDC_LINEAR, IDC_LOG}) GetDlgItem(id)->EnableWindow(!IsTSLayout());
  ApplyAutoDivisionsRule();
  ApplyAutoRangeRule();
  ApplyScaleRule();
  // Comes last because ApplyScaleRule enables Reverse on a linear scale, while the TS layout keeps
  // all three disabled.
  if (IsTSLayout())
    for (UINT id : {IDC_LINEAR, IDC_LOG, IDC_REVERSE}) GetDlgItem(id)->EnableWindow(FALSE);
  // Set only when every control holds its value; other methods take it as leave to use them.
  m_bOpened = 1;
}

// Returns the reader's column number and not the position in the sorted list, or -1 when nothing
// is selected.
int CAxisPropPage::SelectedColumn() const {
  const auto* list = static_cast<const CComboBox*>(GetDlgItem(IDC_VARIABLE));
  const int selection = list->GetCurSel();
  return selection < 0 ? -1 : static_cast<int>(list->GetItemData(selection));
}

void CAxisPropPage::ShowVariableRange() {
  const CnvReaders& readers = m_pModule->GetFileReaders();
  const int column = SelectedColumn();
  const CCalc* calc = readers && !readers->empty() && column >= 0 ? readers->front()->GetCalc(column) : nullptr;
  // Without a variable the text is cleared and the format goes back to %g, so that the limits can
  // still be shown.
  if (calc == nullptr) {
    SetDlgItemText(IDC_RANGE_TEXT, "");
    m_strPrintFormat = "%g";
    return;
  }
  m_strPrintFormat = calc->DefaultFormat(1);
  // Over every loaded file: the files of one list carry the same columns.
  const double low = m_pFilePage->GetLowestSpanMinimum(column);
  const double high = m_pFilePage->GetHighestSpanMaximum(column);
  const std::string text = "Variable range is from " + chartix::FormatWithoutTrailingBlanks(m_strPrintFormat, low) +
                           " to " + chartix::FormatWithoutTrailingBlanks(m_strPrintFormat, high) + ".";
  SetDlgItemText(IDC_RANGE_TEXT, text.c_str());
}

// Gives -1 when there is no file or selection, a value that matches none of the identifiers tested
// here.
int CAxisPropPage::SelectedCalcID() const {
  const CnvReaders& readers = m_pModule->GetFileReaders();
  const int column = SelectedColumn();
  return readers && !readers->empty() && column >= 0 ? ColumnID(*readers->front(), column) : -1;
}

// Uses the page's own flag, raised by the listed columns. OnKillActive asks the same question, so
// a date setting whose row is hidden is kept in the setup rather than overwritten.
bool CAxisPropPage::DateRowActive() const { return m_nAxis == 0 && m_bTimeFlag && Setup().m_PlotType == 0; }

// Dates need a time variable on a linear, unreversed scale with automatic divisions. Checking
// Reverse therefore clears and disables the date box; unchecking it enables the box again but does
// not bring back the check.
void CAxisPropPage::UpdateDateTimeControls() {
  CWnd* date = GetDlgItem(IDC_DATE_TIME);
  if (!DateRowActive()) {
    date->ShowWindow(SW_HIDE);
  } else {
    date->ShowWindow(SW_SHOW);
    const bool enable = CPlotView::IsTimeVariable(SelectedCalcID()) && IsDlgButtonChecked(IDC_LINEAR) &&
                        IsDlgButtonChecked(IDC_AUTO_DIVISIONS) && !IsDlgButtonChecked(IDC_REVERSE);
    if (!enable) CheckDlgButton(IDC_DATE_TIME, BST_UNCHECKED);
    date->EnableWindow(enable);
  }
  // Runs last because it depends on whether the date box is still checked, and clearing that box
  // from code sends no command.
  UpdateLocalTimeControl();
}

void CAxisPropPage::UpdateLocalTimeControl() {
  // A hidden "Show as Date/Time" is not one the user sees checked.
  const bool show = DateRowActive() && IsDlgButtonChecked(IDC_DATE_TIME) && SelectedCalcID() == kSystemTimeID;
  GetDlgItem(IDC_LOCAL_TIME)->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Major and minor counts can be typed only while automatic divisions are off.
void CAxisPropPage::ApplyAutoDivisionsRule() {
  const bool manual = !IsDlgButtonChecked(IDC_AUTO_DIVISIONS);
  GetDlgItem(IDC_MAJOR)->EnableWindow(manual);
  GetDlgItem(IDC_MINOR)->EnableWindow(manual);
}

void CAxisPropPage::ApplyAutoRangeRule() {
  const bool automatic = IsDlgButtonChecked(IDC_AUTO_RANGE) != 0;
  GetDlgItem(IDC_MINIMUM)->EnableWindow(!automatic);
  GetDlgItem(IDC_MAXIMUM)->EnableWindow(!automatic);
  // An automatic range forces automatic divisions. The box must be checked before its rule runs,
  // since the rule reads it to disable the two counts.
  if (automatic) CheckDlgButton(IDC_AUTO_DIVISIONS, BST_CHECKED), ApplyAutoDivisionsRule();
  // The user may choose divisions only with a manual range on a linear scale. Turning Auto range
  // off leaves the box checked but frees it.
  GetDlgItem(IDC_AUTO_DIVISIONS)->EnableWindow(!automatic && IsDlgButtonChecked(IDC_LINEAR));
}

// On a linear scale the range rule decides about the divisions. A log scale forces automatic
// divisions and no reversal itself; the limits stay as they are, since they do not depend on the
// scale. The date row is updated last because it reads all of these.
void CAxisPropPage::ApplyScaleRule() {
  if (IsDlgButtonChecked(IDC_LINEAR)) {
    ApplyAutoRangeRule();
    GetDlgItem(IDC_REVERSE)->EnableWindow(TRUE);
  } else {
    CheckDlgButton(IDC_AUTO_DIVISIONS, BST_CHECKED);
    ApplyAutoDivisionsRule();
    GetDlgItem(IDC_AUTO_DIVISIONS)->EnableWindow(FALSE);
    CheckDlgButton(IDC_REVERSE, BST_UNCHECKED);
    GetDlgItem(IDC_REVERSE)->EnableWindow(FALSE);
  }
  UpdateDateTimeControls();
}

// Takes the line settings from the axis again, dropping a colour not yet stored, and enables them
// by the plot's overall options: an overlay plot locks all three, symbols only locks the line
// type, and monochrome locks the colour. The symbol opens for monochrome or symbols only, but not
// on a TS plot.
void CAxisPropPage::ShowLineControls() {
  const CChartixPsu& s = Setup();
  const CAxis& axis = Axis();
  static_cast<CComboBox*>(GetDlgItem(IDC_LINE_TYPE))->SetCurSel(axis.m_LineType);
  static_cast<CComboBox*>(GetDlgItem(IDC_SYMBOL))->SetCurSel(axis.m_LineSymbol);
  m_nLineColor = axis.m_LineColor;
  chartix::InvalidateSwatch(*this, IDC_SWATCH);
  GetDlgItem(IDC_LINE_TYPE)->EnableWindow(!s.IsOverlay() && !s.m_PlotSymbolsOnly);
  GetDlgItem(IDC_LINE_COLOR)->EnableWindow(!s.IsOverlay() && !s.m_MonchromePlot);
  GetDlgItem(IDC_SYMBOL)->EnableWindow(!s.IsOverlay() && !s.IsTSPlot() && (s.m_MonchromePlot || s.m_PlotSymbolsOnly));
}

BOOL CAxisPropPage::OnSetActive() {
  // Another page may have changed these settings in the meantime: leaving page 0 writes its line
  // settings to axis 1, and page 1 picks them up here.
  if (m_bOpened) ShowLineControls();
  return CDynPropertyPage::OnSetActive();
}

// Stores at once instead of on leaving, because one click changes several axes. A page whose
// window does not exist yet needs no check mark; LoadControls reads the stored value later.
void CAxisPropPage::SetIncluded(int included) {
  Axis().m_IncludeAxis = included;
  if (m_hWnd != nullptr) CheckDlgButton(IDC_INCLUDE, included ? BST_CHECKED : BST_UNCHECKED);
}

void CAxisPropPage::OnInclude() {
  // The included axes are 2 up to some index, without gaps.
  const int included = IsDlgButtonChecked(IDC_INCLUDE) ? 1 : 0;
  for (int a = 2; a <= 4; ++a) {
    // Checking spreads down to axis 2 and clearing spreads up to axis 4. Checking on page 4
    // includes 2, 3 and 4; clearing on page 3 leaves out 3 and 4 and keeps 2.
    if ((included && a > m_nAxis) || (!included && a < m_nAxis)) continue;
    // An axis without a page still has to follow, so its setting is written directly.
    if (CAxisPropPage* page = m_pFilePage->AxisPage(a)) page->SetIncluded(included);
    else Setup().m_Axis[a].m_IncludeAxis = included;
  }
}

// The colour chosen is only pending and shown in the swatch; OnKillActive stores it. Cancelling
// the dialog changes nothing.
void CAxisPropPage::OnLineColor() {
  CColorDialog dialog(static_cast<COLORREF>(m_nLineColor), CC_RGBINIT, this);
  if (dialog.DoModal() != IDOK) return;
  m_nLineColor = static_cast<int>(dialog.GetColor());
  chartix::InvalidateSwatch(*this, IDC_SWATCH);
}

BOOL CAxisPropPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_INCLUDE: OnInclude(); return TRUE;
    case IDC_AUTO_LABEL: GetDlgItem(IDC_CUSTOM_LABEL)->EnableWindow(!IsDlgButtonChecked(IDC_AUTO_LABEL)); return TRUE;
    case IDC_VARIABLE:
      // A combo box also sends commands for opening, closing and focus, so only a changed
      // selection counts.
      if (HIWORD(wParam) == CBN_SELCHANGE) ShowVariableRange(), UpdateDateTimeControls();
      return TRUE;
    case IDC_LINE_COLOR: OnLineColor(); return TRUE;
    case IDC_AUTO_DIVISIONS: ApplyAutoDivisionsRule(), UpdateDateTimeControls(); return TRUE;
    case IDC_AUTO_RANGE: ApplyAutoRangeRule(); return TRUE;
    case IDC_LINEAR:
    case IDC_LOG: ApplyScaleRule(); return TRUE;
    case IDC_REVERSE: UpdateDateTimeControls(); return TRUE;
    case IDC_DATE_TIME: UpdateLocalTimeControl(); return TRUE;
    default: return CDynPropertyPage::OnCommand(wParam, lParam);
  }
}

// Shows a range that was changed in the setup from outside the page. Before the page is loaded
// there is nothing to do, as LoadControls will read the same values. The rule runs last because it
// reads both check boxes.
void CAxisPropPage::RefreshRange() {
  if (!m_bOpened) return;
  const CAxis& axis = Axis();
  CheckDlgButton(IDC_AUTO_RANGE, axis.m_AutoRange ? BST_CHECKED : BST_UNCHECKED);
  TWUtility::DoubleToEdit(axis.m_FixedMinimum, GetDlgItem(IDC_MINIMUM), m_strPrintFormat.c_str());
  TWUtility::DoubleToEdit(axis.m_FixedMaximum, GetDlgItem(IDC_MAXIMUM), m_strPrintFormat.c_str());
  CheckDlgButton(IDC_AUTO_DIVISIONS, axis.m_AutoDivisions ? BST_CHECKED : BST_UNCHECKED);
  ApplyAutoRangeRule();
}

// Copies the controls to the axis; returning FALSE keeps the page active. Settings are stored as
// they are read, so the variable, label and line settings are already in the setup when a limit or
// a division count is refused.
BOOL CAxisPropPage::OnKillActive() {
  CDynPropertyPage::OnKillActive();
  CAxis& axis = Axis();
  const CnvReaders& readers = m_pModule->GetFileReaders();
  const int column = SelectedColumn();
  // Without a loaded file or a selection the axis keeps the variable it had, so a setup can be
  // edited before its files are there.
  if (Setup().GetInputFileCount() > 0 && readers && !readers->empty() && column >= 0) {
    const CCnvFileManager& reader = *readers->front();
    // The axis takes ownership of the object it is given, so it gets a clone and the reader keeps
    // its own.
    axis.SetCalc(reader.GetCalc(column)->Clone());
    axis.m_CalcID = reader.GetCalc(column)->GetCalcID();
    axis.m_Derived = reader.IsDerived(column);
    axis.m_DupCnt = reader.GetDuplicateOrdinal(column);
    if (DateRowActive()) axis.m_ShowDateTime = IsDlgButtonChecked(IDC_DATE_TIME) ? 1 : 0;
    axis.m_ConvertSystemTimeToLocalTime = IsDlgButtonChecked(IDC_LOCAL_TIME) ? 1 : 0;
  }
  axis.m_AutoLabel = IsDlgButtonChecked(IDC_AUTO_LABEL) ? 1 : 0;
  CString label;
  GetDlgItemText(IDC_CUSTOM_LABEL, label);
  axis.m_CustomLabel = static_cast<const char*>(label);
  const int line = static_cast<const CComboBox*>(GetDlgItem(IDC_LINE_TYPE))->GetCurSel();
  const int symbol = static_cast<const CComboBox*>(GetDlgItem(IDC_SYMBOL))->GetCurSel();
  // An index of -1 means no selection and leaves the stored setting alone.
  if (line >= 0) axis.m_LineType.SetValue(line);
  if (symbol >= 0) axis.m_LineSymbol.SetValue(symbol);
  axis.m_LineColor = m_nLineColor;
  if (m_nAxis <= 1) {
    // The first two axes share their line settings.
    CAxis& other = IsTSLayout() ? Setup().m_TS_PlotSetup.m_Axis[1 - m_nAxis] : Setup().m_Axis[1 - m_nAxis];
    other.m_LineType = axis.m_LineType;
    other.m_LineColor = axis.m_LineColor;
    other.m_LineSymbol = axis.m_LineSymbol;
  }
  axis.m_LinearScale = IsDlgButtonChecked(IDC_LINEAR) ? 1 : 0;
  axis.m_AutoRange = IsDlgButtonChecked(IDC_AUTO_RANGE) ? 1 : 0;
  try {
    TWUtility::EditToDouble(GetDlgItem(IDC_MINIMUM), axis.m_FixedMinimum);
    TWUtility::EditToDouble(GetDlgItem(IDC_MAXIMUM), axis.m_FixedMaximum);
    // The span must be positive even with Auto range checked: 0 to 10 passes, while 10 to 0 and 5
    // to 5 are both refused.
    if (axis.m_FixedMaximum <= axis.m_FixedMinimum) {
      MessageBox("Minimum is greater than maximum.", "Input Error", MB_OK | MB_ICONEXCLAMATION);
      CWnd* minimum = GetDlgItem(IDC_MINIMUM);
      minimum->SetFocus();
      // Selects the whole text, so the next typed character replaces it.
      minimum->SendMessage(EM_SETSEL, 0, -1);
      minimum->SendMessage(EM_SCROLLCARET, 0, 0);
      m_pFilePage->m_bControlsValid = 0;
      return FALSE;
    }
    axis.m_AutoDivisions = IsDlgButtonChecked(IDC_AUTO_DIVISIONS) ? 1 : 0;
    // Both counts are held to 1 to 100, also when the divisions are automatic and the fields are
    // disabled.
    TWUtility::EditToIntRange(GetDlgItem(IDC_MAJOR), axis.m_MajorDivisions, 1, 100);
    TWUtility::EditToIntRange(GetDlgItem(IDC_MINOR), axis.m_MinorDivisions, 1, 100);
  } catch (CUserException* e) {
    // An MFC exception caught by pointer belongs to the handler, which must release it with
    // Delete.
    e->Delete();
    m_pFilePage->m_bControlsValid = 0;
    return FALSE;
  }
  axis.m_ReverseScale = IsDlgButtonChecked(IDC_REVERSE) ? 1 : 0;
  // Reached only when every check has passed; both refusals above set the flag to 0, so it
  // reflects the last attempt to leave an axis page.
  m_pFilePage->m_bControlsValid = 1;
  return TRUE;
}
