/*
 * Lays out, fills and reads back the property page for one plot axis. BuildTemplate places the
 * controls, OnInitDialog copies the axis record into them, and OnKillActive and SaveAndValidate
 * copy them back, the latter also checking the values and returning a code for MessageForCode. The
 * auto page percent belongs to the whole plot, so it is reloaded at each activation and checked on
 * leaving the page. SetTSMode forces the record into the limits of a TS plot and, if the page is
 * open, refreshes the controls to match.
 */
#include "castview/displays/XYPlotAxisPage.h"

#include <cstdio>
#include <cstring>

#include "castview/displays/SelCalcDialogs.h"
#include "castview/displays/XYPlotOutputPages.h"
#include "castview/hub/ShellHelpers.h"
#include "castview/outputs/ConfigurePropertySheet.h"
#include "platform/calc/Calc.h"
#include "platform/calc/VariableTable.h"
#include "platform/os/DebugOutput.h"
#include "platform/utility/EditHelpers.h"

namespace CV2004 {

namespace {

// CheckRadioButton clears a whole range of IDs, so each radio pair must keep neighbouring numbers
// with no other control between them: 1041 and 1042 for the scale, 1043 and 1044 for the label.
enum : UINT {
  IDC_AXIS_VARIABLE = 1026, IDC_AXIS_SELECT = 1027, IDC_AXIS_CUSTOM_LABEL = 1029, IDC_AXIS_LINE_TYPE = 1030,
  IDC_AXIS_MAJOR = 1034, IDC_AXIS_MINOR = 1035, IDC_AXIS_DIGITS = 1036, IDC_AXIS_MINIMUM = 1037,
  IDC_AXIS_MAXIMUM = 1038, IDC_AXIS_REVERSE = 1039, IDC_AXIS_LINEAR = 1041, IDC_AXIS_LOG = 1042,
  IDC_AXIS_LABEL_VARIABLE = 1043, IDC_AXIS_LABEL_CUSTOM = 1044, IDC_AXIS_AUTO_PAGE = 1046,
  IDC_AXIS_LINE_TYPE_LABEL = 1075, IDC_AXIS_MAJOR_LABEL = 1076, IDC_AXIS_MINOR_LABEL = 1077,
  IDC_AXIS_DIGITS_LABEL = 1078, IDC_AXIS_MINIMUM_LABEL = 1079, IDC_AXIS_MAXIMUM_LABEL = 1080,
  IDC_AXIS_PERCENT_LABEL = 1109, IDC_AXIS_PERCENT = 1110, IDC_AXIS_VARIABLE_BOX = 1119,
  IDC_AXIS_LABEL_BOX = 1120, IDC_AXIS_SCALE_BOX = 1121,
};
constexpr UINT WM_FOCUS_SELECT_VARIABLE = 1347;

constexpr DWORD kPageStyle = 0x90C80080;
constexpr DWORD kGroup = 0x50000007;
constexpr DWORD kLabel = 0x5000000C;
constexpr DWORD kTextEdit = 0x50810000;
// The extra 0x2000 bit is ES_NUMBER, which lets only digits be typed. The minimum and maximum use
// kTextEdit instead, as they may need a sign, a decimal point or an exponent.
constexpr DWORD kNumberEdit = 0x50812000;
constexpr DWORD kButton = 0x50010000;
// Differs from kRadio by the WS_GROUP bit. It starts a new group, so choosing a scale does not
// clear the label choice.
constexpr DWORD kFirstRadio = 0x50030009;
constexpr DWORD kRadio = 0x50010009;
constexpr DWORD kCheck = 0x50010003;
constexpr DWORD kList = 0x50210003;

// The temperatures a TS plot's first axis may show.
bool IsTSTemperature(int calcID) {
  for (int id : {62, 81, 96, 97, 115, 116, 123})
    if (id == calcID) return true;
  return false;
}
constexpr int kTSSalinityCalcID = 70;

// %g drops trailing zeros and keeps six significant digits, so 35.0 shows as 35 and 0.25 as 0.25.
void ShowG(CWnd* page, UINT id, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  page->SetDlgItemText(static_cast<int>(id), text);
}

bool ReadDouble(CWnd* page, UINT id, double& value) {
  CString text;
  page->GetDlgItemText(static_cast<int>(id), text);
  return TWUtility::StringToDouble(text, value) != FALSE;
}

}  // namespace

// The width is measured from texts that are not on this page, so it follows the font and not this
// page's own controls. With measured extents of 20 and 90, label is 28, combo is 110 and the width
// is 2 * (110 + 28 + 38) + 6 = 358.
int PlotSetupContentWidth(CBuildDlg& b) {
  const int label = b.FindMaxExtent({"Title:", "Label:", "Style:", "Type:"}) + 8;
  const int combo = b.FindExtent("Bottle number, pressure") + 20;
  return 2 * (combo + label + 38) + 6;
}

// The percent code has an empty text because SaveAndValidate has already put up a message box when
// it returns that code. Codes without a case get the general text.
const char* CXYPlotAxisPropertyPage::MessageForCode(int code) {
  switch (code) {
    case kAxisNotANumber: return "Please enter a number.";
    case kAxisNoVariable: return "Please select a variable.";
    case kAxisMaximumNotGreater: return "Maximum must be greater than minimum.";
    case kAxisLogIncludesZero: return "Range must not include 0.0 for log scale.";
    case kAxisAutoPagePercent: return "";
    default: return "Invalid data.";
  }
}

// Controls are placed relative to earlier ones, so an anchor must be set and positioned before the
// PosBelow or PosRight that names it. Moving one block therefore shifts the blocks hung below it.
void CXYPlotAxisPropertyPage::BuildTemplate(CBuildDlg& b, int index) {
  b.SetDlg(kPageStyle, "Axis");
  const int w = PlotSetupContentWidth(b);
  const int n = b.FindExtent("000.000") + 8;
  b.SetControl(IDC_AXIS_VARIABLE_BOX, WC_BUTTON, kGroup, "Variable", w, 46);
  b.SetX(6, IDC_AXIS_VARIABLE_BOX);
  b.SetY(6, IDC_AXIS_VARIABLE_BOX);
  b.SetControl(IDC_AXIS_VARIABLE, WC_EDIT, kTextEdit, "", w - 12, 12);
  b.SetX(12, IDC_AXIS_VARIABLE);
  b.SetY(16, IDC_AXIS_VARIABLE);
  b.SetControl(IDC_AXIS_SELECT, WC_BUTTON, kButton, "Select Variable...", b.FindExtent("Select Variable...") + 8, 14);
  b.PosBelow(IDC_AXIS_SELECT, IDC_AXIS_VARIABLE, 5, CBuildDlg::kAlignLeft);

  b.SetControl(IDC_AXIS_SCALE_BOX, WC_BUTTON, kGroup, "Scale", w, 44);
  b.PosBelow(IDC_AXIS_SCALE_BOX, IDC_AXIS_VARIABLE_BOX, 5, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_AXIS_MINIMUM_LABEL, WC_STATIC, kLabel, "Minimum:", b.FindExtent("Minimum:") + 8, 12);
  b.SetX(12, IDC_AXIS_MINIMUM_LABEL);
  b.SetY(b.GetY(IDC_AXIS_SCALE_BOX) + 12, IDC_AXIS_MINIMUM_LABEL);
  b.SetControl(IDC_AXIS_MINIMUM, WC_EDIT, kTextEdit, "", n, 12);
  b.PosRight(IDC_AXIS_MINIMUM, IDC_AXIS_MINIMUM_LABEL, 3, CBuildDlg::kAlignTop);
  b.SetControl(IDC_AXIS_MAXIMUM_LABEL, WC_STATIC, kLabel, "Maximum:", b.FindExtent("Maximum:") + 8, 12);
  b.PosRight(IDC_AXIS_MAXIMUM_LABEL, IDC_AXIS_MINIMUM, 12, CBuildDlg::kAlignTop);
  b.SetControl(IDC_AXIS_MAXIMUM, WC_EDIT, kTextEdit, "", n, 12);
  b.PosRight(IDC_AXIS_MAXIMUM, IDC_AXIS_MAXIMUM_LABEL, 3, CBuildDlg::kAlignTop);
  b.SetControl(IDC_AXIS_LINEAR, WC_BUTTON, kFirstRadio, "Linear", b.FindExtent("Linear") + 12, 10);
  b.PosBelow(IDC_AXIS_LINEAR, IDC_AXIS_MINIMUM_LABEL, 5, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_AXIS_LOG, WC_BUTTON, kRadio, "Logarithmic", b.FindExtent("Logarithmic") + 12, 10);
  b.PosRight(IDC_AXIS_LOG, IDC_AXIS_LINEAR, 3, CBuildDlg::kAlignTop);
  b.SetControl(IDC_AXIS_REVERSE, WC_BUTTON, kCheck, "Reverse direction", b.FindExtent("Reverse direction") + 20, 10);
  b.PosRight(IDC_AXIS_REVERSE, IDC_AXIS_LOG, 12, CBuildDlg::kAlignTop);

  b.SetControl(IDC_AXIS_LABEL_BOX, WC_BUTTON, kGroup, "Axis Label", w, 49);
  b.PosBelow(IDC_AXIS_LABEL_BOX, IDC_AXIS_SCALE_BOX, 5, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_AXIS_LABEL_VARIABLE, WC_BUTTON, kFirstRadio, "Variable name", b.FindExtent("Variable name") + 12,
               14);
  b.SetX(12, IDC_AXIS_LABEL_VARIABLE);
  b.SetY(b.GetY(IDC_AXIS_LABEL_BOX) + 10, IDC_AXIS_LABEL_VARIABLE);
  b.SetControl(IDC_AXIS_LABEL_CUSTOM, WC_BUTTON, kRadio, "Custom label", b.FindExtent("Custom label") + 12, 14);
  b.PosRight(IDC_AXIS_LABEL_CUSTOM, IDC_AXIS_LABEL_VARIABLE, 12, CBuildDlg::kAlignTop);
  b.SetControl(IDC_AXIS_CUSTOM_LABEL, WC_EDIT, kTextEdit, "", w - 12, 12);
  b.PosBelow(IDC_AXIS_CUSTOM_LABEL, IDC_AXIS_LABEL_VARIABLE, 3, CBuildDlg::kAlignLeft);

  const int label = b.FindMaxExtent({"Major divisions:", "Minor divisions:", "Decimal digits:"}) + 8;
  const UINT rows[3][2] = {{IDC_AXIS_MAJOR_LABEL, IDC_AXIS_MAJOR},
                           {IDC_AXIS_MINOR_LABEL, IDC_AXIS_MINOR},
                           {IDC_AXIS_DIGITS_LABEL, IDC_AXIS_DIGITS}};
  const char* texts[3] = {"Major divisions:", "Minor divisions:", "Decimal digits:"};
  for (int r = 0; r < 3; ++r) {
    b.SetControl(rows[r][0], WC_STATIC, kLabel, texts[r], label, 12);
    // The first row hangs from the label box and each later one from the row above it, so the
    // three move together.
    if (r == 0) {
      b.PosBelow(rows[r][0], IDC_AXIS_LABEL_BOX, 5, CBuildDlg::kAlignLeft);
    } else {
      b.PosBelow(rows[r][0], rows[r - 1][0], 5, CBuildDlg::kAlignLeft);
    }
    b.SetX(6, rows[r][0]);
    b.SetControl(rows[r][1], WC_EDIT, kNumberEdit, "", n, 12);
    b.PosRight(rows[r][1], rows[r][0], 3, CBuildDlg::kAlignTop);
  }
  b.SetControl(IDC_AXIS_AUTO_PAGE, WC_BUTTON, kCheck, "Auto page this axis",
               b.FindExtent("Auto page this axis") + 20, 10);
  // The right-hand column is anchored to the number edits of the three rows: auto page beside
  // major, percent beside minor, line type beside digits.
  b.PosRight(IDC_AXIS_AUTO_PAGE, IDC_AXIS_MAJOR, 24, CBuildDlg::kAlignTop);
  b.SetControl(IDC_AXIS_PERCENT_LABEL, WC_STATIC, kLabel, "Auto page percent:",
               b.FindExtent("Auto page percent:") + 8, 12);
  b.PosRight(IDC_AXIS_PERCENT_LABEL, IDC_AXIS_MINOR, 24, CBuildDlg::kAlignTop);
  b.SetControl(IDC_AXIS_PERCENT, WC_EDIT, kNumberEdit, "", n, 12);
  b.PosRight(IDC_AXIS_PERCENT, IDC_AXIS_PERCENT_LABEL, 3, CBuildDlg::kAlignTop);
  // Axis 0 has no curves, so its page has no line type controls. OnInitDialog and SaveAndValidate
  // make the same index test before they look for the combo box.
  if (index > 0) {
    b.SetControl(IDC_AXIS_LINE_TYPE_LABEL, WC_STATIC, kLabel, "Line type:", b.FindExtent("Line type:") + 8, 12);
    b.PosRight(IDC_AXIS_LINE_TYPE_LABEL, IDC_AXIS_DIGITS, 24, CBuildDlg::kAlignTop);
    b.SetComboBox(IDC_AXIS_LINE_TYPE, kList, b.FindExtent("Extra Extra Thin Solid") + 20, 112);
    b.PosRight(IDC_AXIS_LINE_TYPE, IDC_AXIS_LINE_TYPE_LABEL, 3, CBuildDlg::kAlignTop);
  }
  b.SetMargins(8, 6);
  b.SetMarginsCombo(12);
}

CXYPlotAxisPropertyPage::CXYPlotAxisPropertyPage(int index, CBuildDlg& builder, CCTD* configuration,
                                                 CXYPlotSetupData* settings)
    : CDynPropertyPage(builder), m_nIndex(index), m_pCTD(configuration), m_pSettings(settings) {}

BOOL CXYPlotAxisPropertyPage::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  CXYPlotAxisSetupData& axis = Axis();
  if (m_nIndex > 0)
    if (auto* lineType = static_cast<CComboBox*>(GetDlgItem(IDC_AXIS_LINE_TYPE))) {
      lineType->SetCurSel(0);
      FillLineTypeCombo(lineType, axis.m_nLineType);
    }
  SetDlgItemText(IDC_AXIS_VARIABLE, axis.GetCalc() ? axis.GetCalc()->FullName().c_str() : "");
  CheckRadioButton(IDC_AXIS_LABEL_VARIABLE, IDC_AXIS_LABEL_CUSTOM,
                   axis.m_bLabelAxisWithVariable ? IDC_AXIS_LABEL_VARIABLE : IDC_AXIS_LABEL_CUSTOM);
  CheckRadioButton(IDC_AXIS_LINEAR, IDC_AXIS_LOG, axis.m_nScaleType ? IDC_AXIS_LOG : IDC_AXIS_LINEAR);
  CheckDlgButton(IDC_AXIS_REVERSE, axis.m_bReverseScaleDirection ? BST_CHECKED : BST_UNCHECKED);
  // Setting this text raises EN_CHANGE. m_bInitialized is set further down so that OnCommand does
  // not take it for typing and switch the radio choice to the custom label.
  SetDlgItemText(IDC_AXIS_CUSTOM_LABEL, axis.m_szCustomLabel);
  CheckDlgButton(IDC_AXIS_AUTO_PAGE, axis.m_bAutoPageThisAxis ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemInt(IDC_AXIS_MAJOR, static_cast<UINT>(axis.m_nMajorDivisions), TRUE);
  SetDlgItemInt(IDC_AXIS_MINOR, static_cast<UINT>(axis.m_nMinorDivisions), TRUE);
  SetDlgItemInt(IDC_AXIS_DIGITS, static_cast<UINT>(axis.m_nDecimalDigits), TRUE);
  ShowG(this, IDC_AXIS_MINIMUM, axis.m_dMinimumValue);
  ShowG(this, IDC_AXIS_MAXIMUM, axis.m_dMaximumValue);
  if (auto* variable = static_cast<CEdit*>(GetDlgItem(IDC_AXIS_VARIABLE))) variable->SetReadOnly(TRUE);
  m_bInitialized = true;
  SetWindowContextHelpId(4099);
  SetHelpID(4099);
  // Comes after the radio buttons are set, because it reads the scale from the log button and not
  // from the record.
  EnableControls();
  // Posted and not done at once: returning TRUE lets the dialog manager set the focus to its
  // default control, and the posted message is handled after that.
  PostMessage(WM_FOCUS_SELECT_VARIABLE, 0, 0);
  return TRUE;
}

void CXYPlotAxisPropertyPage::EnableControls() {
  if (!m_hWnd) return;
  // Reversing is offered for a linear scale outside TS mode only. Disabling the check box leaves
  // its tick as it is, so a ticked box still counts when the page is read back.
  const bool linear = IsDlgButtonChecked(IDC_AXIS_LOG) != BST_CHECKED;
  if (CWnd* reverse = GetDlgItem(IDC_AXIS_REVERSE)) reverse->EnableWindow(!m_bTSMode && linear);
  for (UINT id : {IDC_AXIS_LINEAR, IDC_AXIS_LOG, IDC_AXIS_AUTO_PAGE, IDC_AXIS_PERCENT_LABEL, IDC_AXIS_PERCENT})
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(!m_bTSMode);
}

// Reloads just what SetTSMode may change: the variable, the direction, auto paging and the scale.
// The limits, labels and divisions are left alone, so text typed there but not yet saved survives
// a change of page.
void CXYPlotAxisPropertyPage::RefreshFromRecord() {
  const CXYPlotAxisSetupData& axis = Axis();
  SetDlgItemText(IDC_AXIS_VARIABLE, axis.GetCalc() ? axis.GetCalc()->FullName().c_str() : "");
  CheckDlgButton(IDC_AXIS_REVERSE, axis.m_bReverseScaleDirection ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_AXIS_AUTO_PAGE, axis.m_bAutoPageThisAxis ? BST_CHECKED : BST_UNCHECKED);
  CheckRadioButton(IDC_AXIS_LINEAR, IDC_AXIS_LOG, axis.m_nScaleType ? IDC_AXIS_LOG : IDC_AXIS_LINEAR);
  EnableControls();
}

BOOL CXYPlotAxisPropertyPage::OnSetActive() {
  char line[96];
  std::snprintf(line, sizeof line, "CXYPlotAxisPropertyPage::OnSetActive() - m_nIndex = %d\n", m_nIndex);
  OutputDebugString(line);
  const BOOL result = CDynPropertyPage::OnSetActive();
  ReportPageKind(this, kPageKindFirstAxis + m_nIndex);
  char percent[16];
  // Each axis page has its own edit for the one shared percent, so it is refilled here to show
  // what another page may have stored.
  std::snprintf(percent, sizeof percent, "%d", m_pSettings->m_AutoPagePercent);
  SetDlgItemText(IDC_AXIS_PERCENT, percent);
  RefreshFromRecord();
  return result;
}

BOOL CXYPlotAxisPropertyPage::OnKillActive() {
  OutputDebugString("CXYPlotAxisPropertyPage::OnKillActive()\n");
  CXYPlotAxisSetupData& axis = Axis();
  // These three must be stored on leaving, because RefreshFromRecord reloads them at the next
  // activation and would otherwise undo the user's clicks. They are stored even when the percent
  // is then refused.
  axis.m_bAutoPageThisAxis = IsDlgButtonChecked(IDC_AXIS_AUTO_PAGE) == BST_CHECKED;
  axis.m_bReverseScaleDirection = IsDlgButtonChecked(IDC_AXIS_REVERSE) == BST_CHECKED;
  axis.m_nScaleType = IsDlgButtonChecked(IDC_AXIS_LOG) == BST_CHECKED ? 1 : 0;
  BOOL translated = FALSE;
  const int percent = static_cast<int>(GetDlgItemInt(IDC_AXIS_PERCENT, &translated, TRUE));
  // Both ends are allowed: 30 and 100 pass, 29 and 101 do not. An empty edit fails through
  // translated.
  if (translated && percent >= 30 && percent <= 100) {
    m_pSettings->m_AutoPagePercent = percent;
    return CDynPropertyPage::OnKillActive();
  }
  MessageBox("Auto page percent must be between 30 and 100.", "Castview", MB_OK | MB_ICONINFORMATION);
  if (CWnd* edit = GetDlgItem(IDC_AXIS_PERCENT)) edit->SetFocus();
  // FALSE keeps the page active, so the user stays with the focus on the refused value.
  return FALSE;
}

// The first failed check decides the code, and m_nErrorControl names the control to go to, or 0 if
// there is none. Control values are written into the record as they are read, so the record may
// already have changed when an error is returned.
int CXYPlotAxisPropertyPage::SaveAndValidate(bool checkPercent) {
  OutputDebugString("CXYPlotAxisPropertyPage::SaveAndValidate()\n");
  m_nErrorControl = 0;
  CXYPlotAxisSetupData& axis = Axis();
  // A page that was never opened has no controls to read, so its record goes straight to the
  // checks below.
  if (m_hWnd && m_bInitialized) {
    // Only the active page's percent counts. If 80 was entered on this page while another page's
    // edit still shows 90, reading that other page must not put the 90 back.
    if (checkPercent && GetSheet() && GetSheet()->GetActivePage() == this) {
      BOOL translated = FALSE;
      const int percent = static_cast<int>(GetDlgItemInt(IDC_AXIS_PERCENT, &translated, TRUE));
      if (!translated || percent < 30 || percent > 100) {
        // The sheet shows no message of its own for this code: the page tells why it stays.
        MessageBox("Auto page percent must be between 30 and 100.", "Castview", MB_OK | MB_ICONINFORMATION);
        m_nErrorControl = IDC_AXIS_PERCENT;
        return kAxisAutoPagePercent;
      }
      m_pSettings->m_AutoPagePercent = percent;
    }
    axis.m_bLabelAxisWithVariable = IsDlgButtonChecked(IDC_AXIS_LABEL_VARIABLE) == BST_CHECKED;
    axis.m_nScaleType = IsDlgButtonChecked(IDC_AXIS_LOG) == BST_CHECKED ? 1 : 0;
    axis.m_bReverseScaleDirection = IsDlgButtonChecked(IDC_AXIS_REVERSE) == BST_CHECKED;
    CString label;
    GetDlgItemText(IDC_AXIS_CUSTOM_LABEL, label);
    axis.SetCustomLabel(label);
    axis.m_bAutoPageThisAxis = IsDlgButtonChecked(IDC_AXIS_AUTO_PAGE) == BST_CHECKED;
    // Without a success flag, text that is not a number is read as 0. UpdateAxis accepts 0
    // divisions as a single step over the whole range.
    axis.m_nMajorDivisions = static_cast<int32_t>(GetDlgItemInt(IDC_AXIS_MAJOR, nullptr, TRUE));
    axis.m_nMinorDivisions = static_cast<int32_t>(GetDlgItemInt(IDC_AXIS_MINOR, nullptr, TRUE));
    axis.m_nDecimalDigits = static_cast<int32_t>(GetDlgItemInt(IDC_AXIS_DIGITS, nullptr, TRUE));
    // The maximum is read first, so when neither limit is a number the error points to the
    // maximum.
    if (!ReadDouble(this, IDC_AXIS_MAXIMUM, axis.m_dMaximumValue)) {
      m_nErrorControl = IDC_AXIS_MAXIMUM;
      return kAxisNotANumber;
    }
    if (!ReadDouble(this, IDC_AXIS_MINIMUM, axis.m_dMinimumValue)) {
      m_nErrorControl = IDC_AXIS_MINIMUM;
      return kAxisNotANumber;
    }
    // The line type is taken from the item data, not from the position in the list. With nothing
    // selected the record keeps its old type.
    if (m_nIndex > 0)
      if (auto* lineType = static_cast<CComboBox*>(GetDlgItem(IDC_AXIS_LINE_TYPE)))
        if (const int selection = lineType->GetCurSel(); selection >= 0)
          axis.SetLineType(static_cast<int>(lineType->GetItemData(selection)));
  }
  // The variable may be absent in two ways, as a null pointer or as an object with the placeholder
  // ID, and both are refused.
  if (!axis.GetCalc() || axis.GetCalc()->GetCalcID() == kNoVariableCalcID) {
    m_nErrorControl = IDC_AXIS_SELECT;
    return kAxisNoVariable;
  }
  // Equal limits are refused too: 5 and 5 fail, 5 and 5.1 pass.
  if (axis.m_dMaximumValue <= axis.m_dMinimumValue) {
    m_nErrorControl = IDC_AXIS_MINIMUM;
    return kAxisMaximumNotGreater;
  }
  // Testing the minimum is enough, since the check above has made sure that the maximum is
  // greater.
  if (axis.m_nScaleType == 1 && axis.m_dMinimumValue <= 0.0) {
    m_nErrorControl = IDC_AXIS_MINIMUM;
    return kAxisLogIncludesZero;
  }
  // Reached only when all checks have passed, so a refused record is not prepared.
  axis.PrepareForGraphing();
  return kAxisValid;
}

// Changes the record even when the page has no window yet; OnInitDialog then shows the result.
// Turning the mode off does not bring back the variable, scale, direction or auto paging that
// turning it on replaced.
void CXYPlotAxisPropertyPage::SetTSMode(bool on) {
  m_bTSMode = on;
  if (on) {
    CXYPlotAxisSetupData& axis = Axis();
    // Axis 0 keeps a variable from the temperature list and loses any other. SaveAndValidate then
    // answers kAxisNoVariable until one is chosen. Axis 1 needs no choice, as it is given the
    // salinity variable directly.
    if (m_nIndex == 0 && axis.GetCalc() && !IsTSTemperature(axis.GetCalc()->GetCalcID())) axis.SetCalc(nullptr);
    if (m_nIndex == 1 && (!axis.GetCalc() || axis.GetCalc()->GetCalcID() != kTSSalinityCalcID))
      axis.SetCalc(CreateCalcObject(kTSSalinityCalcID));
    axis.m_bReverseScaleDirection = 0;
    axis.m_nScaleType = 0;
    axis.m_bAutoPageThisAxis = 0;
  }
  if (m_hWnd && m_bInitialized) RefreshFromRecord();
}

void CXYPlotAxisPropertyPage::OnSelectVariable() {
  // The last argument is 0 for a free choice. In TS mode it is 1 for axis 0 and 2 for axis 1. A
  // null result leaves the record and the controls as they were.
  CCalc* calc = RunSelectSingleVariableDialog(this, m_pCTD, m_bTSMode ? m_nIndex + 1 : 0);
  if (!calc) return;
  Axis().SetCalc(calc);
  SetDlgItemText(IDC_AXIS_VARIABLE, calc->FullName().c_str());
  char name[64];
  double minimum = 0.0, maximum = 0.0;
  // The variable's own limits go into the edits only, and the record receives them when
  // SaveAndValidate reads the page. If the lookup fails, the edits keep their text.
  if (GetVariableNameFromID_Ex(calc->GetCalcID(), calc->GetUnitID(), calc->GetOrdinal(), name, sizeof name, &minimum,
                               &maximum)) {
    ShowG(this, IDC_AXIS_MINIMUM, minimum);
    ShowG(this, IDC_AXIS_MAXIMUM, maximum);
  }
}

BOOL CXYPlotAxisPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (code == BN_CLICKED && id == IDC_AXIS_SELECT) {
    OnSelectVariable();
    return TRUE;
  }
  if (code == BN_CLICKED && (id == IDC_AXIS_LINEAR || id == IDC_AXIS_LOG)) {
    CheckRadioButton(IDC_AXIS_LINEAR, IDC_AXIS_LOG, static_cast<int>(id));
    // Uses the ID of the clicked button, following the same rule as EnableControls.
    if (CWnd* reverse = GetDlgItem(IDC_AXIS_REVERSE)) reverse->EnableWindow(!m_bTSMode && id == IDC_AXIS_LINEAR);
    return TRUE;
  }
  // Typing a custom label also selects the custom radio button, so the text takes effect without a
  // second click.
  if (code == EN_CHANGE && id == IDC_AXIS_CUSTOM_LABEL) {
    if (m_bInitialized)
      CheckRadioButton(IDC_AXIS_LABEL_VARIABLE, IDC_AXIS_LABEL_CUSTOM, IDC_AXIS_LABEL_CUSTOM);
    else
      OutputDebugString("CXYPlotAxisPropertyPage::OnChangeEditCustomLabel() called for no good reason\n");
    return TRUE;
  }
  // A negative GetKeyState means the key is down, so this acts only when Tab brought the focus
  // here. A mouse click may still rest in the field. Shift+Tab moves back to the sheet's cancel
  // button and Tab moves on to the select button.
  if (code == EN_SETFOCUS && id == IDC_AXIS_VARIABLE && ::GetKeyState(VK_TAB) < 0) {
    // The read-only name is passed over in the tab order.
    if (::GetKeyState(VK_SHIFT) < 0) {
      if (CWnd* sheet = GetSheet())
        if (CWnd* cancel = sheet->GetDlgItem(IDC_CONFIGURE_CANCEL)) cancel->SetFocus();
    } else if (CWnd* select = GetDlgItem(IDC_AXIS_SELECT)) {
      select->SetFocus();
    }
    return TRUE;
  }
  return CDynPropertyPage::OnCommand(wParam, lParam);
}

LRESULT CXYPlotAxisPropertyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Handles the message posted by OnInitDialog; by now the dialog's own focus setting is over.
  if (message == WM_FOCUS_SELECT_VARIABLE) {
    if (CWnd* select = GetDlgItem(IDC_AXIS_SELECT)) select->SetFocus();
    return 0;
  }
  return CDynPropertyPage::WindowProc(message, wParam, lParam);
}

}  // namespace CV2004
