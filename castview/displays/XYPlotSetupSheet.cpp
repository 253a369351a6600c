/*
 * Runs the modal property sheet in which the user edits one plot's settings: a general page, two
 * to five axis pages and three output pages. The general page and the sheet work on the same
 * settings object and change it in place. A new plot type or axis count chosen on the general page
 * is posted to the sheet, whose ArrangePages stores it and then adds, removes and renames axis
 * pages. OK checks the output pages, the general page and the axis pages in turn, and the sheet
 * closes only when these pass and the axis ticks are accepted. The templates have to be built
 * before the sheet and its pages, and the pages handed over before the sheet runs.
 */
#include "castview/displays/XYPlotSetupSheet.h"

#include <algorithm>
#include <cstdio>

#include "castview/displays/DisplayHelpers.h"
#include "castview/displays/ReceivedDataRules.h"
#include "castview/displays/TSPlotSetupDialog.h"
#include "castview/displays/XYPlotFontDlg.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/outputs/AlarmSettings.h"
#include "castview/outputs/RemoteDisplaySettings.h"
#include "castview/outputs/TextexportSettings.h"
#include "platform/config/ConfigCTD.h"
#include "platform/mfc/App.h"
#include "platform/os/DebugOutput.h"
#include "platform/utility/EditHelpers.h"

namespace CV2004 {

namespace {

// Each ID ties a control placed by BuildTemplate to the code that fills, reads and enables it, so
// the values must stay unique within the page. Otherwise GetDlgItem would find the wrong control.
enum : UINT {
  IDC_SETUP_PLOT_TYPE = 1000, IDC_SETUP_AXES = 1001, IDC_SETUP_TITLE = 1002, IDC_SETUP_GRID_TYPE = 1008,
  IDC_SETUP_GRID_STYLE = 1009, IDC_SETUP_BOTTLE_SEQUENCE = 1016, IDC_SETUP_BOTTLE_LINES = 1017,
  IDC_SETUP_BOTTLE_LABEL = 1018, IDC_SETUP_BOTTLE_STYLE = 1019, IDC_SETUP_GRID_FRONT = 1021,
  IDC_SETUP_MARK_LINES = 1024, IDC_SETUP_DOWNCAST_ONLY = 1025, IDC_SETUP_MARK_STYLE = 1053,
  IDC_SETUP_MONOCHROME = 1054, IDC_SETUP_SHADOW = 1055, IDC_SETUP_BLACK_TEXT = 1056, IDC_SETUP_UPCAST_COLORS = 1057,
  IDC_SETUP_MIN_PRESSURE = 1058, IDC_SETUP_PRESSURE_DECREASE = 1059, IDC_SETUP_MIN_PRESSURE_LABEL = 1061,
  IDC_SETUP_PRESSURE_DECREASE_LABEL = 1062, IDC_SETUP_SECONDS_LABEL = 1063, IDC_SETUP_SECONDS = 1064,
  IDC_SETUP_AXES_LABEL = 1066, IDC_SETUP_TITLE_LABEL = 1069, IDC_SETUP_BOTTLE_LABEL_LABEL = 1070,
  IDC_SETUP_GRID_TYPE_LABEL = 1071, IDC_SETUP_GRID_STYLE_LABEL = 1072, IDC_SETUP_MARK_STYLE_LABEL = 1073,
  IDC_SETUP_BOTTLE_STYLE_LABEL = 1088, IDC_SETUP_MARK_LABEL_LABEL = 1092, IDC_SETUP_MARK_LABEL = 1093,
  IDC_SETUP_TS_SETUP = 1106, IDC_SETUP_GRID_BOX = 1111, IDC_SETUP_UPCAST_BOX = 1112, IDC_SETUP_BOTTLE_BOX = 1113,
  IDC_SETUP_MARK_BOX = 1114, IDC_SETUP_PLOT_TYPE_BOX = 1115, IDC_SETUP_FONT = 1116, IDC_SETUP_COLORS = 1117,
  IDC_SETUP_SPACER = 1123,
};

constexpr DWORD kPageStyle = 0x90C80080;
constexpr DWORD kLabel = 0x5000000C;
constexpr DWORD kList = 0x50210003;
constexpr DWORD kCheck = 0x50010003;
constexpr DWORD kEdit = 0x50810000;
constexpr DWORD kGroup = 0x50000007;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

using TWUtility::SComboItem;
// In these tables the number is the value kept in the settings, and the position is only the
// display order. The plot type values must match the kPlotType constants.
const SComboItem kPlotTypes[] = {{"Single Y - Multiple X", 0}, {"Single X - Multiple Y", 1}, {"TS Plot", 2}};
// Entries must start at 2 and rise by one, because OnPlotTypeOrAxesChange computes the axis count
// as list position plus 2.
const SComboItem kAxisCounts[] = {{"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}};
// Position and value differ here: "None" is at position 0 but is stored as 3, and "Horizontal and
// Vertical" is at position 1 but is stored as 0. EnableControls relies on "None" being first.
const SComboItem kGridTypes[] = {
    {"None", 3}, {"Horizontal and Vertical", 0}, {"Horizontal only", 1}, {"Vertical only", 2}};
const SComboItem kGridStyles[] = {
    {"Thin solid line", 0}, {"Thick solid line", 1}, {"Dotted Line", 2}, {"Dashed Line", 3}};
const SComboItem kBottleLabels[] = {{"Bottle position", 0}, {"Pressure", 1}, {"Bottle position, pressure", 2}};
const SComboItem kMarkLabels[] = {{"Mark number", 0}, {"Pressure", 1}, {"Mark number, pressure", 2}};
// Shared by the bottle line and mark line styles. The entry counts are passed by hand in
// OnInitDialog, so a new style also needs the two 7s there changed.
const SComboItem kLineStyles[] = {{"Thin Solid", 0}, {"Dash", 1},         {"Dot", 2},         {"Dash Dot", 3},
                                  {"Dash Dot Dot", 4}, {"Medium Solid", 5}, {"Thick Solid", 6}};

void Check(CWnd* page, UINT id, int32_t on) { page->CheckDlgButton(static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED); }
bool Checked(const CWnd* page, UINT id) { return page->IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
// A control that is not on the page is skipped, so callers need not check for it.
void Enable(CWnd* page, UINT id, bool on) {
  if (CWnd* control = page->GetDlgItem(static_cast<int>(id))) control->EnableWindow(on);
}

// A label and its control to its right, the label at `x`, the row at `y`.
void LabelAndControl(CBuildDlg& b, UINT label, const char* text, int labelWidth, UINT control, int x, int y) {
  b.SetControl(label, WC_STATIC, kLabel, text, labelWidth, 12);
  b.SetX(x, label);
  b.SetY(y, label);
  // The control is placed relative to the label, so the label must already have its size and
  // position. The gap is 3 units.
  b.PosRight(control, label, 3, CBuildDlg::kAlignTop);
}

}  // namespace

// ---------------------------------------------------------------------------
// The "Plot Setup" page.

void CXYPlotSetupPropertyPage::BuildTemplate(CBuildDlg& b) {
  // The page is laid out from top to bottom, each block's top being the previous top plus that
  // block's height and a gap. The title is at 6, the first two boxes at 23, the upcast box at 23 +
  // 62 + 5 = 90, the line boxes at 135, the check boxes at 201 and the last row at 218. The
  // heights are repeated as literals in these sums, so a box that grows needs its sum changed too.
  b.SetDlg(kPageStyle, "Plot Setup");
  // One label width, taken from the longest text, is used for the title and in the group boxes, so
  // that the controls to the right of the labels line up.
  const int label = b.FindMaxExtent({"Title:", "Label:", "Style:", "Type:"}) + 8;
  // The lists are as wide as their longest entry needs.
  const int combo = b.FindMaxExtent({"Bottle number, pressure", "Bottle position, pressure"}) + 20;
  const int number = b.FindExtent("0000.00000") + 8;
  const int group = combo + label + 38;
  const int full = PlotSetupContentWidth(b);
  const int left = 6, inner = 12;

  LabelAndControl(b, IDC_SETUP_TITLE_LABEL, "Title:", label, IDC_SETUP_TITLE, left, 6);
  b.SetControl(IDC_SETUP_TITLE, WC_EDIT, kEdit, "", full - label - 3, 12);
  // The edit box is created only after LabelAndControl has run, so it is placed again here. The
  // combo boxes further down are created first and need no second call.
  b.PosRight(IDC_SETUP_TITLE, IDC_SETUP_TITLE_LABEL, 3, CBuildDlg::kAlignTop);

  // Plot type and grid lines side by side.
  const int top = 6 + 12 + 5;
  b.SetControl(IDC_SETUP_PLOT_TYPE_BOX, WC_BUTTON, kGroup, "Plot Type", group, 62);
  b.SetX(left, IDC_SETUP_PLOT_TYPE_BOX);
  b.SetY(top, IDC_SETUP_PLOT_TYPE_BOX);
  b.SetComboBox(IDC_SETUP_PLOT_TYPE, kList, combo, 48);
  b.SetX(inner, IDC_SETUP_PLOT_TYPE);
  b.SetY(top + 11, IDC_SETUP_PLOT_TYPE);
  const int axesLabel = b.FindExtent("Number of axes:") + 8;
  b.SetComboBox(IDC_SETUP_AXES, kList, b.FindExtent("0") + 24, 48);
  LabelAndControl(b, IDC_SETUP_AXES_LABEL, "Number of axes:", axesLabel, IDC_SETUP_AXES, inner, top + 11 + 16);
  b.SetControl(IDC_SETUP_TS_SETUP, WC_BUTTON, kButton, "TS Plot Setup...", b.FindExtent("TS Plot Setup...") + 8, 12);
  b.SetX(inner, IDC_SETUP_TS_SETUP);
  b.SetY(top + 11 + 32, IDC_SETUP_TS_SETUP);

  // The right column starts 6 units after the left group ends. The mark line box below reuses this
  // position and so lines up with the grid box.
  const int right = left + group + 6;
  b.SetControl(IDC_SETUP_GRID_BOX, WC_BUTTON, kGroup, "Grid Lines", group, 62);
  b.SetX(right, IDC_SETUP_GRID_BOX);
  b.SetY(top, IDC_SETUP_GRID_BOX);
  b.SetComboBox(IDC_SETUP_GRID_TYPE, kList, combo, 48);
  LabelAndControl(b, IDC_SETUP_GRID_TYPE_LABEL, "Type:", label, IDC_SETUP_GRID_TYPE, right + 6, top + 11);
  b.SetComboBox(IDC_SETUP_GRID_STYLE, kList, combo, 112);
  LabelAndControl(b, IDC_SETUP_GRID_STYLE_LABEL, "Style:", label, IDC_SETUP_GRID_STYLE, right + 6, top + 11 + 16);
  b.SetControl(IDC_SETUP_GRID_FRONT, WC_BUTTON, kCheck, "Grid in front", b.FindExtent("Grid in front") + 20, 10);
  b.SetX(right + 6, IDC_SETUP_GRID_FRONT);
  b.SetY(top + 11 + 34, IDC_SETUP_GRID_FRONT);

  // Upcast colouring across the full width, the pressures right-aligned.
  const int upcast = top + 62 + 5;
  b.SetControl(IDC_SETUP_UPCAST_BOX, WC_BUTTON, kGroup, "", full, 40);
  b.SetX(left, IDC_SETUP_UPCAST_BOX);
  b.SetY(upcast, IDC_SETUP_UPCAST_BOX);
  b.SetControl(IDC_SETUP_DOWNCAST_ONLY, WC_BUTTON, kCheck, "Display downcast only",
               b.FindExtent("Display downcast only") + 20, 10);
  b.SetX(inner, IDC_SETUP_DOWNCAST_ONLY);
  b.SetY(upcast + 10, IDC_SETUP_DOWNCAST_ONLY);
  b.SetControl(IDC_SETUP_UPCAST_COLORS, WC_BUTTON, kCheck, "Enable upcast colors",
               b.FindExtent("Enable upcast colors") + 20, 10);
  b.SetX(inner, IDC_SETUP_UPCAST_COLORS);
  b.SetY(upcast + 25, IDC_SETUP_UPCAST_COLORS);
  // The number fields end 6 units inside the group's right edge. Their labels start at editX - 3 -
  // pressureLabel, so that PosRight with its gap of 3 puts the fields at editX exactly.
  const int editX = left + full - 6 - number;
  const char* minText = "Minimum pressure to determine upcast:";
  const char* decText = "Pressure decrease to determine upcast:";
  const int pressureLabel = b.FindMaxExtent({minText, decText}) + 8;
  b.SetControl(IDC_SETUP_MIN_PRESSURE_LABEL, WC_STATIC, kLabel, minText, pressureLabel, 12);
  b.SetX(editX - 3 - pressureLabel, IDC_SETUP_MIN_PRESSURE_LABEL);
  b.SetY(upcast + 9, IDC_SETUP_MIN_PRESSURE_LABEL);
  b.SetControl(IDC_SETUP_MIN_PRESSURE, WC_EDIT, kEdit, "", number, 12);
  b.PosRight(IDC_SETUP_MIN_PRESSURE, IDC_SETUP_MIN_PRESSURE_LABEL, 3, CBuildDlg::kAlignTop);
  b.SetControl(IDC_SETUP_PRESSURE_DECREASE_LABEL, WC_STATIC, kLabel, decText, pressureLabel, 12);
  b.SetX(editX - 3 - pressureLabel, IDC_SETUP_PRESSURE_DECREASE_LABEL);
  b.SetY(upcast + 24, IDC_SETUP_PRESSURE_DECREASE_LABEL);
  b.SetControl(IDC_SETUP_PRESSURE_DECREASE, WC_EDIT, kEdit, "", number, 12);
  b.PosRight(IDC_SETUP_PRESSURE_DECREASE, IDC_SETUP_PRESSURE_DECREASE_LABEL, 3, CBuildDlg::kAlignTop);

  // Bottle fire and mark lines side by side.
  const int lines = upcast + 40 + 5;
  // One of the two line boxes. Both go through the same loop and differ only in their title,
  // position and control IDs.
  struct LineGroup {
    UINT box;
    const char* title;
    int x;
    UINT show;
    UINT sequence;
    UINT labelLabel, labelCombo, styleLabel, styleCombo;
  };
  const LineGroup groups[] = {
      {IDC_SETUP_BOTTLE_BOX, "Bottle Fire Line Display", left, IDC_SETUP_BOTTLE_LINES, IDC_SETUP_BOTTLE_SEQUENCE,
       IDC_SETUP_BOTTLE_LABEL_LABEL, IDC_SETUP_BOTTLE_LABEL, IDC_SETUP_BOTTLE_STYLE_LABEL, IDC_SETUP_BOTTLE_STYLE},
      {IDC_SETUP_MARK_BOX, "Mark Line Display", right, IDC_SETUP_MARK_LINES, 0, IDC_SETUP_MARK_LABEL_LABEL,
       IDC_SETUP_MARK_LABEL, IDC_SETUP_MARK_STYLE_LABEL, IDC_SETUP_MARK_STYLE},
  };
  for (const LineGroup& g : groups) {
    b.SetControl(g.box, WC_BUTTON, kGroup, g.title, group, 60);
    b.SetX(g.x, g.box);
    b.SetY(lines, g.box);
    b.SetControl(g.show, WC_BUTTON, kCheck, "Show lines", b.FindExtent("Show lines") + 20, 10);
    b.SetX(g.x + 6, g.show);
    b.SetY(lines + 11, g.show);
    // A zero ID means that the box has no sequence check box, as for the mark lines.
    if (g.sequence) {
      b.SetControl(g.sequence, WC_BUTTON, kCheck, "Show sequence", b.FindExtent("Show sequence") + 20, 10);
      b.PosRight(g.sequence, g.show, 12, CBuildDlg::kAlignTop);
    }
    b.SetComboBox(g.labelCombo, kList, combo, 48);
    LabelAndControl(b, g.labelLabel, "Label:", label, g.labelCombo, g.x + 6, lines + 11 + 14);
    b.SetComboBox(g.styleCombo, kList, combo, 112);
    LabelAndControl(b, g.styleLabel, "Style:", label, g.styleCombo, g.x + 6, lines + 11 + 30);
  }

  const int checks = lines + 60 + 6;
  b.SetControl(IDC_SETUP_BLACK_TEXT, WC_BUTTON, kCheck, "Black text axis", b.FindExtent("Black text axis") + 20, 10);
  b.SetX(left, IDC_SETUP_BLACK_TEXT);
  b.SetY(checks, IDC_SETUP_BLACK_TEXT);
  b.SetControl(IDC_SETUP_SHADOW, WC_BUTTON, kCheck, "Show plot shadow", b.FindExtent("Show plot shadow") + 20, 10);
  b.PosRight(IDC_SETUP_SHADOW, IDC_SETUP_BLACK_TEXT, 12, CBuildDlg::kAlignTop);
  b.SetControl(IDC_SETUP_MONOCHROME, WC_BUTTON, kCheck, "Monochrome plot", b.FindExtent("Monochrome plot") + 20, 10);
  b.PosRight(IDC_SETUP_MONOCHROME, IDC_SETUP_SHADOW, 12, CBuildDlg::kAlignTop);

  const int seconds = checks + 10 + 7;
  b.SetControl(IDC_SETUP_SECONDS, WC_EDIT, kEdit, "", number, 12);
  LabelAndControl(b, IDC_SETUP_SECONDS_LABEL, "Seconds between updates:", b.FindExtent("Seconds between updates:") + 8,
                  IDC_SETUP_SECONDS, left, seconds + 1);
  // The width is taken from "Colors..." rather than from the button's own text, so that the two
  // neighbouring buttons are equally wide.
  b.SetControl(IDC_SETUP_FONT, WC_BUTTON, kButton, "Font...", b.FindExtent("Colors...") + 16, 14);
  b.PosRight(IDC_SETUP_FONT, IDC_SETUP_SECONDS, 12, CBuildDlg::kAlignKeep);
  b.SetY(seconds, IDC_SETUP_FONT);
  b.SetControl(IDC_SETUP_COLORS, WC_BUTTON, kButton, "Colors...", b.FindExtent("Colors...") + 16, 14);
  b.PosRight(IDC_SETUP_COLORS, IDC_SETUP_FONT, 6, CBuildDlg::kAlignTop);
  // An empty static text that only takes up room below the last row. No other code on the page
  // refers to it.
  b.SetControl(IDC_SETUP_SPACER, WC_STATIC, WS_VISIBLE | SS_LEFT, "", 30, 14);
  b.PosBelow(IDC_SETUP_SPACER, IDC_SETUP_SECONDS_LABEL, 4, CBuildDlg::kAlignLeft);
  b.SetMargins(8, 6);
  b.SetMarginsCombo(12);
}

// The settings are held by pointer and edited in place, so they must outlive the page.
CXYPlotSetupPropertyPage::CXYPlotSetupPropertyPage(CBuildDlg& builder, CXYPlotSetupPropertySheet* sheet,
                                                   CCTD* configuration, CXYPlotSetupData* settings, int plotNumber)
    : CDynPropertyPage(builder), m_pSheet(sheet), m_pCTD(configuration), m_pSettings(settings), m_nPlotNumber(plotNumber) {}

// Copies the settings into the controls. The base class runs first, because the controls must
// exist before they are filled.
BOOL CXYPlotSetupPropertyPage::OnInitDialog() {
  OutputDebugString("CXYPlotSetupPropertyPage::OnInitDialog()");
  CDynPropertyPage::OnInitDialog();
  SetWindowContextHelpId(4098);
  SetHelpID(4098);
  CXYPlotSetupData& s = *m_pSettings;
  // The last argument is the stored value, not a list position. An axis count of 4, for example,
  // is passed as 4 although its entry is at position 2.
  auto fill = [this](UINT id, const SComboItem* items, int count, int select) {
    TWUtility::FillCombo(GetDlgItem(static_cast<int>(id)), items, count, select);
  };
  fill(IDC_SETUP_PLOT_TYPE, kPlotTypes, 3, s.m_PlotType);
  fill(IDC_SETUP_AXES, kAxisCounts, 4, s.m_nNumberOfAxes);
  fill(IDC_SETUP_GRID_TYPE, kGridTypes, 4, s.m_GridLinePlacement);
  fill(IDC_SETUP_GRID_STYLE, kGridStyles, 4, s.m_GridStyle);
  fill(IDC_SETUP_BOTTLE_LABEL, kBottleLabels, 3, s.m_BottleFireLineLabelType);
  fill(IDC_SETUP_BOTTLE_STYLE, kLineStyles, 7, s.m_BottleFireLineType);
  fill(IDC_SETUP_MARK_LABEL, kMarkLabels, 3, s.m_MarkLineLabelType);
  fill(IDC_SETUP_MARK_STYLE, kLineStyles, 7, s.m_MarkLineStyle);
  Check(this, IDC_SETUP_GRID_FRONT, s.m_GridInFront);
  Check(this, IDC_SETUP_DOWNCAST_ONLY, s.m_DisplayDowncastOnly);
  Check(this, IDC_SETUP_UPCAST_COLORS, s.m_EnableUpcastLineColors);
  Check(this, IDC_SETUP_BOTTLE_LINES, s.m_ShowBottleFireLines);
  Check(this, IDC_SETUP_BOTTLE_SEQUENCE, s.m_ShowFireSequence);
  Check(this, IDC_SETUP_MARK_LINES, s.m_ShowMarkLines);
  Check(this, IDC_SETUP_BLACK_TEXT, s.m_BlackTextAxes);
  Check(this, IDC_SETUP_SHADOW, s.m_ShowPlotShadow);
  Check(this, IDC_SETUP_MONOCHROME, s.m_MonochromePlot);
  SetDlgItemText(IDC_SETUP_TITLE, s.m_szTitle);
  TWUtility::DoubleToEdit(s.m_MinimumPressureToEnableUpcastColors, GetDlgItem(IDC_SETUP_MIN_PRESSURE), "%g");
  TWUtility::DoubleToEdit(s.m_PressureDecreaseToEnableUpcastColors, GetDlgItem(IDC_SETUP_PRESSURE_DECREASE), "%g");
  TWUtility::DoubleToEdit(s.m_NumberOfSecondsBetweenPlotUpdates, GetDlgItem(IDC_SETUP_SECONDS), "%g");
  // Has to come last, because it looks at the grid list and the line check boxes that were set
  // above.
  EnableControls();
  return TRUE;
}

// Reports that this kind of page has come to the front. OnButtonOK saves the sheet's current kind,
// so that the next run can reopen on the same page.
BOOL CXYPlotSetupPropertyPage::OnSetActive() {
  OutputDebugString("CXYPlotSetupPropertyPage::OnSetActive()");
  const BOOL result = CDynPropertyPage::OnSetActive();
  ReportPageKind(this, kPageKindSetup);
  return result;
}

// Works out which controls are usable from two sources: the settings for the plot type, downcast,
// upcast and monochrome options, and the controls themselves for the grid, bottle and mark
// options. A handler that changes one of the former must therefore store it in the settings before
// calling this.
void CXYPlotSetupPropertyPage::EnableControls() {
  // ArrangePages also calls this, and there is nothing to enable while the page has no window.
  if (!m_hWnd) return;
  const CXYPlotSetupData& s = *m_pSettings;
  Enable(this, IDC_SETUP_UPCAST_COLORS, !s.m_DisplayDowncastOnly && !s.m_MonochromePlot);
  // The result is remembered because ReadPage reads the two pressures only while their fields are
  // usable. With monochrome and upcast colours both checked the fields are off, unless downcast
  // only is checked too.
  m_bPressureFieldsEnabled = s.m_DisplayDowncastOnly || (!s.m_MonochromePlot && s.m_EnableUpcastLineColors);
  for (UINT id : {IDC_SETUP_MIN_PRESSURE_LABEL, IDC_SETUP_MIN_PRESSURE, IDC_SETUP_PRESSURE_DECREASE_LABEL,
                  IDC_SETUP_PRESSURE_DECREASE})
    Enable(this, id, m_bPressureFieldsEnabled);
  Enable(this, IDC_SETUP_COLORS, !s.m_MonochromePlot);
  const auto* gridType = static_cast<const CComboBox*>(GetDlgItem(IDC_SETUP_GRID_TYPE));
  // Position 0 is "None", so a higher position means that grid lines are drawn and that their
  // style matters. No selection gives -1 and counts as no grid.
  const bool grid = gridType && gridType->GetCurSel() > 0;
  Enable(this, IDC_SETUP_GRID_STYLE, grid);
  Enable(this, IDC_SETUP_GRID_STYLE_LABEL, grid);
  Enable(this, IDC_SETUP_GRID_FRONT, grid);
  const bool ts = s.m_PlotType == kPlotTypeTS;
  Enable(this, IDC_SETUP_AXES, !ts);
  Enable(this, IDC_SETUP_AXES_LABEL, !ts);
  Enable(this, IDC_SETUP_TS_SETUP, ts);
  // A program that receives its data makes no marks: a TS plot there
  // clears only the two bottle options.
  const bool received = GetReceivedDataRules() != nullptr;
  for (UINT id : {IDC_SETUP_BOTTLE_SEQUENCE, IDC_SETUP_BOTTLE_LINES, IDC_SETUP_MARK_LINES}) {
    if (received && id == IDC_SETUP_MARK_LINES) continue;
    // Clearing the box, not just disabling it, matters because ReadPage stores whatever the box
    // shows, even when it is disabled.
    if (ts) Check(this, id, 0);
    Enable(this, id, !ts);
  }
  // Read after the loop above, so that a box just cleared for a TS plot also disables its label
  // and style lists.
  const bool bottle = Checked(this, IDC_SETUP_BOTTLE_LINES);
  for (UINT id : {IDC_SETUP_BOTTLE_LABEL_LABEL, IDC_SETUP_BOTTLE_LABEL, IDC_SETUP_BOTTLE_STYLE_LABEL,
                  IDC_SETUP_BOTTLE_STYLE})
    Enable(this, id, bottle);
  const bool mark = Checked(this, IDC_SETUP_MARK_LINES);
  for (UINT id : {IDC_SETUP_MARK_LABEL_LABEL, IDC_SETUP_MARK_LABEL, IDC_SETUP_MARK_STYLE_LABEL, IDC_SETUP_MARK_STYLE})
    Enable(this, id, mark);
}

// Returns the stored value behind the selected entry. With no selection or no such control it
// returns the fallback, and ReadPage passes the current setting there so that it stays as it is.
int CXYPlotSetupPropertyPage::SelectedData(UINT id, int fallback) const {
  const auto* combo = static_cast<const CComboBox*>(GetDlgItem(static_cast<int>(id)));
  const int selection = combo ? combo->GetCurSel() : -1;
  return selection < 0 ? fallback : static_cast<int>(combo->GetItemData(selection));
}

// Moves the page's contents into the settings and returns 0, or 1 when a number cannot be parsed;
// m_nErrorControl then names the field. The settings are written as it goes, so after a failure
// the lists, check boxes and title have already been stored. The plot type and axis count are not
// read here, since ArrangePages stores them.
int CXYPlotSetupPropertyPage::ReadPage() {
  m_nErrorControl = 0;
  if (!m_hWnd) return 0;
  CXYPlotSetupData& s = *m_pSettings;
  s.SetGridLinePlacement(SelectedData(IDC_SETUP_GRID_TYPE, s.m_GridLinePlacement));
  // Keeps the label type within the three entries of kBottleLabels, even when the fallback is a
  // stored value outside them.
  s.m_BottleFireLineLabelType = std::clamp(SelectedData(IDC_SETUP_BOTTLE_LABEL, s.m_BottleFireLineLabelType), 0, 2);
  s.m_MarkLineLabelType = SelectedData(IDC_SETUP_MARK_LABEL, s.m_MarkLineLabelType);
  s.SetBottleFireLineType(SelectedData(IDC_SETUP_BOTTLE_STYLE, s.m_BottleFireLineType));
  s.SetGridStyle(SelectedData(IDC_SETUP_GRID_STYLE, s.m_GridStyle));
  s.SetMarkLineStyle(SelectedData(IDC_SETUP_MARK_STYLE, s.m_MarkLineStyle));
  // The page has no controls for these two limits, so each read replaces whatever values the
  // settings held.
  s.m_RedrawBufferSize = kMaxRedrawBufferSize;
  s.m_QueueSizeLimit = 10;
  s.m_GridInFront = Checked(this, IDC_SETUP_GRID_FRONT);
  s.m_DisplayDowncastOnly = Checked(this, IDC_SETUP_DOWNCAST_ONLY);
  s.m_EnableUpcastLineColors = Checked(this, IDC_SETUP_UPCAST_COLORS);
  s.m_ShowBottleFireLines = Checked(this, IDC_SETUP_BOTTLE_LINES);
  s.m_ShowFireSequence = Checked(this, IDC_SETUP_BOTTLE_SEQUENCE);
  s.m_ShowMarkLines = Checked(this, IDC_SETUP_MARK_LINES);
  s.m_BlackTextAxes = Checked(this, IDC_SETUP_BLACK_TEXT);
  s.m_ShowPlotShadow = Checked(this, IDC_SETUP_SHADOW);
  s.m_MonochromePlot = Checked(this, IDC_SETUP_MONOCHROME);
  CString title;
  GetDlgItemText(IDC_SETUP_TITLE, title);
  s.SetTitle(title);
  // Parses one number field and notes the field's ID on failure, so that OnButtonOK can move the
  // focus there.
  auto read = [this](UINT id, double& value) {
    CString text;
    GetDlgItemText(static_cast<int>(id), text);
    if (TWUtility::StringToDouble(text, value)) return true;
    m_nErrorControl = id;
    return false;
  };
  // Disabled pressure fields are skipped, so bad text in a field the user cannot reach does not
  // block OK. The test stops at the first bad field, and that is the one reported.
  if (m_bPressureFieldsEnabled && (!read(IDC_SETUP_MIN_PRESSURE, s.m_MinimumPressureToEnableUpcastColors) ||
                                   !read(IDC_SETUP_PRESSURE_DECREASE, s.m_PressureDecreaseToEnableUpcastColors)))
    return 1;
  return read(IDC_SETUP_SECONDS, s.m_NumberOfSecondsBetweenPlotUpdates) ? 0 : 1;
}

// Serves both lists, since a change in either one can alter the set of axis pages. It only checks
// the choice and posts it; the settings change when ArrangePages handles the message.
void CXYPlotSetupPropertyPage::OnPlotTypeOrAxesChange() {
  auto* axesCombo = static_cast<CComboBox*>(GetDlgItem(IDC_SETUP_AXES));
  // Position 0 stands for two axes and position 3 for five. Without a selection the position is
  // -1, which gives 1 and is rejected by the range check below.
  int axes = (axesCombo ? axesCombo->GetCurSel() : 0) + 2;
  const int type = SelectedData(IDC_SETUP_PLOT_TYPE, -1);
  // A TS plot has just a temperature and a salinity axis, so a larger count falls back to 2.
  // SetCurSel sends no change notification, so this handler is not entered again.
  if (type == kPlotTypeTS && axes > 2) {
    if (axesCombo) axesCombo->SetCurSel(0);
    axes = 2;
  }
  // The message is posted, not sent, so that the list's notification has returned before the sheet
  // starts removing and adding pages.
  if (type >= 0 && type <= 2 && axes >= 2 && axes <= kMaxPlotAxes && m_pSheet)
    m_pSheet->PostMessage(WM_ARRANGE_SETUP_PAGES, static_cast<WPARAM>(axes), static_cast<LPARAM>(type));
}

void CXYPlotSetupPropertyPage::OnButtonFont() {
  OutputDebugString("CXYPlotSetupPropertyPage::OnButtonFont()");
  CBuildDlg b;
  CXYPlotFontDlg::BuildTemplate(b);
  // The dialog starts from the current face and size, and the settings change only after OK.
  CXYPlotFontDlg dialog(b, m_pSettings->m_szFont, m_pSettings->m_FontSize, m_nPlotNumber, this);
  if (dialog.DoModal() != IDOK) return;
  m_pSettings->SetFont(dialog.GetFaceName());
  m_pSettings->m_FontSize = dialog.GetSize();
}

void CXYPlotSetupPropertyPage::OnButtonColors() {
  OutputDebugString("CXYPlotSetupPropertyPage::OnButtonColors()");
  ReadPage();  // the list of colours follows what the page shows now
  // The colours are edited in a copy, so leaving the dialog without accepting keeps the old ones.
  // What ReadPage has just stored stays in either case.
  CXYPlotSetupData copy(*m_pSettings);
  if (CXYPlotModifyColors::DisplayDialog(&copy, m_nPlotNumber, FALSE, this) == 1) m_pSettings->CopyIfDifferent(copy);
}

BOOL CXYPlotSetupPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  CXYPlotSetupData& s = *m_pSettings;
  // Changes in the other lists need no action here, because ReadPage picks them up later.
  if (code == CBN_SELCHANGE) {
    if (id == IDC_SETUP_PLOT_TYPE || id == IDC_SETUP_AXES) OnPlotTypeOrAxesChange();
    if (id == IDC_SETUP_GRID_TYPE) EnableControls();
    return TRUE;
  }
  if (code != BN_CLICKED) return CDynPropertyPage::OnCommand(wParam, lParam);
  switch (id) {
    // These two boxes are not stored yet: EnableControls looks at the boxes themselves, and
    // ReadPage stores them.
    case IDC_SETUP_BOTTLE_LINES:
    case IDC_SETUP_MARK_LINES: EnableControls(); return TRUE;
    case IDC_SETUP_BLACK_TEXT: s.m_BlackTextAxes = Checked(this, id); EnableControls(); return TRUE;
    // Stored at once, because EnableControls decides from the settings and would otherwise work
    // with the old state. The same holds for the upcast and monochrome boxes below.
    case IDC_SETUP_DOWNCAST_ONLY: s.m_DisplayDowncastOnly = Checked(this, id); EnableControls(); return TRUE;
    case IDC_SETUP_UPCAST_COLORS: s.m_EnableUpcastLineColors = Checked(this, id); EnableControls(); return TRUE;
    case IDC_SETUP_MONOCHROME: s.m_MonochromePlot = Checked(this, id); EnableControls(); return TRUE;
    case IDC_SETUP_FONT: OnButtonFont(); return TRUE;
    case IDC_SETUP_COLORS: OnButtonColors(); return TRUE;
    case IDC_SETUP_TS_SETUP:
      OutputDebugString("OnButton_TS_PlotSetup()");
      RunTSPlotSetupDialog(s);
      return TRUE;
    default: return CDynPropertyPage::OnCommand(wParam, lParam);
  }
}

// ---------------------------------------------------------------------------
// The sheet.

struct SPlotSheetReportSources::SDefaults {
  // Default-constructed objects that the sources point to when a manager is absent, so that the
  // sheet's base class can still be given valid references.
  CProgramSetupData setup;
  CConfigCTD holder;
  CTextOutputClientsData textOutputs;
  SAlarmSettings deckUnitAlarms;
  CTWL65RemoteDisplaySettings remoteDisplay;
  SAlarmSettingsPC pcAlarms;
};

// Collects the objects that the sheet's base class needs, either from the running program or from
// the defaults. The shared pointer keeps the defaults alive for as long as a copy of the sources
// exists.
SPlotSheetReportSources::SPlotSheetReportSources() {
  CProgramSetupManager* manager = GetProgramSetupManager();
  CClientManager* hub = GetClientManager();
  CConfigCTD* configHolder = GetConfigCTD();
  // One missing manager creates the whole set, but only that manager's pointers lead into it.
  // Without the hub, for example, setup and holder still point to the live objects.
  if (!manager || !hub || !configHolder) m_defaults = std::make_shared<SDefaults>();
  setup = manager ? &manager->GetCurrentSetup() : &m_defaults->setup;
  holder = configHolder ? configHolder : &m_defaults->holder;
  textOutputs = hub ? hub->GetTextOutputClientsData() : &m_defaults->textOutputs;
  deckUnitAlarms = hub ? hub->GetDeckUnitAlarmSettings() : &m_defaults->deckUnitAlarms;
  remoteDisplay = hub ? hub->GetRemoteDisplaySettings() : &m_defaults->remoteDisplay;
  pcAlarms = hub ? hub->GetPCAlarmSettings() : &m_defaults->pcAlarms;
}

// The sources are dereferenced here for the base class, so each pointer must be set. The starting
// page kind comes from the settings of the last accepted run.
CXYPlotSetupPropertySheet::CXYPlotSetupPropertySheet(const SPlotSheetReportSources& sources, CWnd* parent,
                                                     int plotNumber, CXYPlotSetupData* settings, CCTD* configuration,
                                                     CBuildDlg& firstAxisTemplate, CBuildDlg& otherAxisTemplate)
    : CConfigurePropertySheet(*sources.setup, *sources.holder, *sources.textOutputs, *sources.deckUnitAlarms,
                              *sources.remoteDisplay, *sources.pcAlarms, "Plot Display Setup", parent, 0, -1,
                              kPlotSetupSheet),
      m_nCurrentPageKind(settings->m_nLastSetupPage),
      m_nPlotNumber(plotNumber),
      m_pSettings(settings),
      m_pCTD(configuration),
      m_firstAxisTemplate(firstAxisTemplate),
      m_otherAxisTemplate(otherAxisTemplate) {
  // The sheet has no Apply button: the changes are accepted as a whole with OK.
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

// The axis pages belong to this class, and members are destroyed before the base class's
// destructor runs. They are therefore taken out of the sheet while they still exist.
CXYPlotSetupPropertySheet::~CXYPlotSetupPropertySheet() {
  for (auto& page : m_axisPages)
    if (page) RemovePage(page.get());
}

// The sheet does not own these four pages; the caller keeps them alive while the sheet uses them.
// Call this before DoModal, because ArrangePages and OnButtonOK work with these pointers.
void CXYPlotSetupPropertySheet::SetOtherPages(CXYPlotSetupPropertyPage* setup, CXYPlotOutputPropertyPage* print,
                                              CXYPlotOutputPropertyPage* file, CXYPlotOutputPropertyPage* clipboard) {
  m_pSetupPage = setup;
  m_pPrintPage = print;
  m_pFilePage = file;
  m_pClipboardPage = clipboard;
}

// Returns null for an index outside 0 to 4, and also before OnInitDialog has created the pages.
CXYPlotAxisPropertyPage* CXYPlotSetupPropertySheet::GetAxisPage(int index) const {
  return index >= 0 && index < kMaxPlotAxes ? m_axisPages[index].get() : nullptr;
}

BOOL CXYPlotSetupPropertySheet::OnInitDialog() {
  OutputDebugString("CXYPlotSetupPropertySheet::OnInitDialog()");
  CConfigurePropertySheet::OnInitDialog();
  // Stored counts outside the range are brought into it: 1 becomes 2, and 7 becomes 5.
  m_nAxes = std::clamp<int>(m_pSettings->m_nNumberOfAxes, 2, kMaxPlotAxes);
  m_nPlotType = m_pSettings->m_PlotType;
  for (int i = 0; i < kMaxPlotAxes; ++i) {
    // All five pages are created now although only the first m_nAxes are added. A later change of
    // the count then only has to add or remove a page.
    m_axisPages[i] = std::make_unique<CXYPlotAxisPropertyPage>(i, i == 0 ? m_firstAxisTemplate : m_otherAxisTemplate,
                                                               m_pCTD, m_pSettings);
    if (i < m_nAxes) AddPage(m_axisPages[i].get());
  }
  char caption[64];
  std::snprintf(caption, sizeof caption, "Plot Display %d", m_nPlotNumber);
  SetTitle(caption);
  // Posted so that the pages are ordered and the tabs named only after the initialisation has
  // returned.
  PostMessage(WM_ARRANGE_SETUP_PAGES, static_cast<WPARAM>(m_nAxes), static_cast<LPARAM>(m_nPlotType));
  return TRUE;
}

// Brings the sheet in line with a new axis count and plot type, and stores both in the settings
// straight away. It runs once after initialisation and again after each accepted change on the
// general page.
void CXYPlotSetupPropertySheet::ArrangePages(int axes, int plotType) {
  m_nAxes = std::clamp(axes, 2, kMaxPlotAxes);
  m_nPlotType = plotType;
  m_pSettings->m_nNumberOfAxes = m_nAxes;
  m_pSettings->m_PlotType = plotType;
  // Pages are added at the end, so the output pages are taken out first and put back last.
  // Otherwise a new axis page would land behind them.
  for (CPropertyPage* page : {static_cast<CPropertyPage*>(m_pPrintPage), static_cast<CPropertyPage*>(m_pFilePage),
                              static_cast<CPropertyPage*>(m_pClipboardPage)})
    if (page) RemovePage(page);
  // Starts at 2 because the first two axis pages are added by OnInitDialog and stay in the sheet
  // for every plot type.
  for (int i = 2; i < kMaxPlotAxes; ++i) {
    CXYPlotAxisPropertyPage* page = m_axisPages[i].get();
    // A negative index means that the page is not in the sheet at present.
    const bool shown = GetPageIndex(page) >= 0;
    if (shown && i >= m_nAxes) {
      page->SaveAndValidate(false);  // what the page holds is kept, unchecked
      RemovePage(page);
    } else if (!shown && i < m_nAxes) {
      page->SetNotInitialized();
      AddPage(page);
    }
  }
  if (CTabCtrl* tab = GetTabControl()) {
    // The first axis is named by plot type alone and the others are numbered from 1. Type 0 with
    // three axes gives "Y-Axis", "X-Axis 1" and "X-Axis 2", while a TS plot gives "Temperature"
    // and "Salinity".
    static const char* const first[] = {"Y-Axis", "X-Axis", "Temperature"};
    const int type = std::clamp(plotType, 0, 2);
    for (int k = 0; k < m_nAxes; ++k) {
      char text[32];
      if (k == 0) std::snprintf(text, sizeof text, "%s", first[type]);
      else if (type == kPlotTypeTS) std::snprintf(text, sizeof text, "Salinity");
      else std::snprintf(text, sizeof text, type == 0 ? "X-Axis %d" : "Y-Axis %d", k);
      TCITEM item{TCIF_TEXT, 0, 0, text, 0, -1, 0};
      // The tab position is looked up, not taken from k, because the general page stands in front
      // of the axis pages.
      tab->SetItem(GetPageIndex(m_axisPages[k].get()), &item);
    }
  }
  for (CPropertyPage* page : {static_cast<CPropertyPage*>(m_pPrintPage), static_cast<CPropertyPage*>(m_pFilePage),
                              static_cast<CPropertyPage*>(m_pClipboardPage)})
    if (page) AddPage(page);
  if (m_pClipboardPage) SetActivePage(m_pClipboardPage);
  if (m_pSetupPage) SetActivePage(m_pSetupPage);
  // Only the first arrangement reopens the page used last. Later ones leave the general page in
  // front, where the user has just changed the type or count.
  if (m_bFirstActivation) {
    const int kind = m_pSettings->m_nLastSetupPage;
    CPropertyPage* reopen = m_pSetupPage;
    if (kind == kPageKindPrint) reopen = m_pPrintPage;
    if (kind == kPageKindFile) reopen = m_pFilePage;
    if (kind == kPageKindClipboard) reopen = m_pClipboardPage;
    // An axis page is reopened only if the plot still has that axis. A kind for the third axis on
    // a two-axis plot falls back to the general page.
    if (kind >= kPageKindFirstAxis && kind - kPageKindFirstAxis < m_nAxes)
      reopen = m_axisPages[kind - kPageKindFirstAxis].get();
    if (reopen) SetActivePage(reopen);
    m_bFirstActivation = false;
  }
  // The plot type in the settings may have changed above, and the axis list and the TS button
  // depend on it.
  if (m_pSetupPage) m_pSetupPage->EnableControls();
  for (int i = 0; i < 2; ++i) m_axisPages[i]->SetTSMode(plotType == kPlotTypeTS);
}

// Brings the page to the front before setting the focus, so that the user can see the control that
// needs correcting.
void CXYPlotSetupPropertySheet::FocusControl(CPropertyPage* page, UINT id) {
  SetActivePage(page);
  if (CWnd* control = page->GetDlgItem(static_cast<int>(id))) {
    OutputDebugString("CXYPlotSetupPropertySheet::OnButtonOK() setting focus to a control");
    control->SetFocus();
  }
}

// Validates page by page and stops at the first problem, leaving the sheet open with the focus on
// the field concerned.
void CXYPlotSetupPropertySheet::OnButtonOK() {
  OutputDebugString("CXYPlotSetupPropertySheet::OnButtonOK()");
  for (CXYPlotOutputPropertyPage* page : {m_pPrintPage, m_pFilePage, m_pClipboardPage})
    if (page && page->ValidatePage()) {
      // The ID is fetched before ForgetInvalidControl clears the page's record of it.
      const UINT invalid = page->GetInvalidControl();
      page->ForgetInvalidControl();
      FocusControl(page, invalid);
      return;
    }
  if (m_pSetupPage && m_pSetupPage->ReadPage()) {
    // The general page can only fail on a number that does not parse, so the axis pages' message
    // for that case is reused.
    CastviewMessageBox(this, CXYPlotAxisPropertyPage::MessageForCode(kAxisNotANumber));
    FocusControl(m_pSetupPage, m_pSetupPage->GetErrorControl());
    return;
  }
  for (int i = 0; i < m_nAxes; ++i) {
    CXYPlotAxisPropertyPage* page = m_axisPages[i].get();
    const int code = page->SaveAndValidate(true);
    if (code == kAxisValid) continue;
    const char* message = CXYPlotAxisPropertyPage::MessageForCode(code);
    // An empty message means that there is nothing to show; the focus still moves and the sheet
    // stays open.
    if (*message) CastviewMessageBox(this, message);
    FocusControl(page, page->GetErrorControl());
    return;
  }
  // Axes beyond the chosen count lose their variable, so a plot reduced from five axes to three
  // keeps none in the last two.
  for (int i = m_nAxes; i < kMaxPlotAxes; ++i) m_pSettings->m_Axes[i].SetCalc(nullptr);
  m_pSettings->m_nLastSetupPage = m_nCurrentPageKind;
  // Needs the axis values that the loop above has just stored. CheckAxisTicks tells the user
  // itself which axes to change, so when it returns 0 the sheet simply stays open.
  if (m_pSettings->CheckAxisTicks(this)) EndDialog(IDOK);
}

// Stores what the pages hold without insisting that it is valid: failures are ignored, no message
// appears and the result is 1 in every case.
int CXYPlotSetupPropertySheet::SaveAllPages(int) {
  if (m_pSetupPage) m_pSetupPage->ReadPage();
  for (CXYPlotOutputPropertyPage* page : {m_pPrintPage, m_pFilePage, m_pClipboardPage})
    if (page) page->ValidatePage();
  for (int i = 0; i < m_nAxes; ++i) m_axisPages[i]->SaveAndValidate(false);
  return 1;
}

BOOL CXYPlotSetupPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Both IDs lead to OnButtonOK, so that neither way of confirming skips the validation.
  if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDC_CONFIGURE_OK) {
    OnButtonOK();
    return TRUE;
  }
  return CConfigurePropertySheet::OnCommand(wParam, lParam);
}

LRESULT CXYPlotSetupPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The sender packs the axis count into wParam and the plot type into lParam, and this order must
  // match in both places that post the message.
  if (message == WM_ARRANGE_SETUP_PAGES) {
    ArrangePages(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
  }
  if (message == WM_SETUP_SHEET_QUERY) return 1;
  return CConfigurePropertySheet::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Entries.

int RunXYPlotSetupDialog(CCTD* configuration, CXYPlotSetupData* settings, BOOL newPlot, int plotNumber, CWnd* parent) {
  (void)newPlot;
  // A program that receives its values has no configuration: its axes
  // choose among the variables it is sent.
  if (!settings || !parent || (!configuration && !GetReceivedDataRules())) return 0;
  // Two templates serve the five axis pages: one for the first axis and one, built for index 1,
  // for the rest. They are declared before the sheet and the pages so that they outlive them.
  CBuildDlg firstAxis, otherAxis, setup, print, file, clipboard;
  CXYPlotAxisPropertyPage::BuildTemplate(firstAxis, 0);
  CXYPlotAxisPropertyPage::BuildTemplate(otherAxis, 1);
  CXYPlotSetupPropertyPage::BuildTemplate(setup);
  CXYPlotPrintOptionsPropertyPage::BuildTemplate(print);
  CXYPlotFileOptionsPropertyPage::BuildTemplate(file);
  CXYPlotClipboardOptionsPropertyPage::BuildTemplate(clipboard);
  CBuildDlg::AdjustPlacementForPropertySheet({&firstAxis, &otherAxis, &setup, &print, &file, &clipboard});
  // Must live longer than the sheet, whose base class is given references into it. Locals are
  // destroyed in reverse order, so it is declared first.
  const SPlotSheetReportSources sources;
  CXYPlotSetupPropertySheet sheet(sources, AfxGetMainWnd(), plotNumber, settings, configuration, firstAxis,
                                  otherAxis);
  CXYPlotSetupPropertyPage setupPage(setup, &sheet, configuration, settings, plotNumber);
  CXYPlotPrintOptionsPropertyPage printPage(print, settings);
  CXYPlotFileOptionsPropertyPage filePage(file, settings);
  CXYPlotClipboardOptionsPropertyPage clipboardPage(clipboard, settings);
  sheet.SetOtherPages(&setupPage, &printPage, &filePage, &clipboardPage);
  // The axis pages are added later, in OnInitDialog, and so land behind these four. ArrangePages
  // then moves the three output pages to the end.
  sheet.AddPage(&setupPage);
  sheet.AddPage(&printPage);
  sheet.AddPage(&filePage);
  sheet.AddPage(&clipboardPage);
  INT_PTR result;
  {
    // The scope covers only the time the sheet is on screen and ends before the pages are taken
    // out.
    CHubModalScope modal;
    result = sheet.DoModal();
  }
  // These pages are declared after the sheet and so are destroyed before it. Removing them keeps
  // the sheet from holding pointers to pages that no longer exist.
  for (CPropertyPage* page : {static_cast<CPropertyPage*>(&setupPage), static_cast<CPropertyPage*>(&printPage),
                              static_cast<CPropertyPage*>(&filePage), static_cast<CPropertyPage*>(&clipboardPage)})
    sheet.RemovePage(page);
  // Returns 1 only for OK. The pages write directly into the caller's settings, so these may have
  // changed even when the result is 0.
  return result == IDOK ? 1 : 0;
}

int RunXYPlotModifyRangesDialog(CXYPlotSetupData* settings, int plotNumber, CWnd* parent) {
  return CXYPlotModifyDimensions::DisplayDialog(settings, plotNumber, parent);
}

// Passes the dialog's result on unchanged. OnButtonColors calls the same dialog directly, without
// Apply, and takes 1 to mean that the colours were accepted.
int RunXYPlotModifyColorsDialog(CXYPlotSetupData* settings, int plotNumber, BOOL allowApply, CWnd* parent) {
  return CXYPlotModifyColors::DisplayDialog(settings, plotNumber, allowApply, parent);
}

}  // namespace CV2004
