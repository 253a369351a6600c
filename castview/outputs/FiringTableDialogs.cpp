/*
 * Builds and runs two modal dialogs that edit the auto-fire table and the table-driven bottle
 * positions. A run function refuses an unusable bottle count, constructs the dialog on a copy of
 * the settings, and copies that back to the caller only when the dialog ends with IDOK. The
 * constructors lay out one row of controls per bottle, OnInitDialog fills them from the copy, and
 * OnOK reads them back and closes only if the shared check accepts. Control ids are a base plus
 * the row or column index, so layout, filling and reading must all use the same bottle count.
 */
#include "castview/outputs/FiringTableDialogs.h"

#include <cstdio>
#include <string>

#include "castview/outputs/FiringTableChecks.h"
#include "platform/mfc/App.h"
#include "platform/utility/Help.h"

namespace CV2004 {
namespace {

constexpr DWORD kDialogStyle = 0x90C80080;  // popup, visible, caption, system menu, modal frame
constexpr DWORD kDigits = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER;
constexpr DWORD kNumber = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr UINT kAutoFireHelp = 2055;
constexpr UINT kTableDrivenHelp = 2054;

// The layout relies on this range. The id blocks leave room for three columns of headings and 36
// rows: values start at 13218 and positions at 13254, so a 37th value would take the id of the
// first position. A count of 0 would leave the OK button no row to stand below.
bool ValidBottleCount(int count) { return count >= 1 && count <= kMaxWaterBottles; }

// The bottle rows in columns of twelve below `above`: per column a value
// heading and a position heading, per row the value control and the
// position edit; then OK, Cancel and Help below the first column.
void BuildTable(CBuildDlg& b, int count, UINT above, DWORD valueStyle, const char* valueClass,
                const char* valueHeading, DWORD positionStyle) {
  const int valueWidth = b.FindExtent("00000.0000") + 8;
  const int positionWidth = b.FindExtent("Position") + 8;
  // Rounds up, so 12 bottles take one column, 13 take two and 36 take three.
  const int columns = (count + kTableRowsPerColumn - 1) / kTableRowsPerColumn;
  // With `above` 0 there is nothing over the table and it starts 8 units from the top.
  const int top = (above ? b.GetY(above) + b.GetHeight(above) : 0) + 8;
  for (int c = 0; c < columns; ++c) {
    const int x = 8 + c * (valueWidth + positionWidth + 16);
    b.SetControl(IDC_TABLE_VALUE_HEADING + c, WC_STATIC, kLabel, valueHeading, valueWidth, 18);
    b.SetX(x, IDC_TABLE_VALUE_HEADING + c);
    b.SetY(top, IDC_TABLE_VALUE_HEADING + c);
    b.SetControl(IDC_TABLE_POSITION_HEADING + c, WC_STATIC, kLabel, "Bottle\nPosition", positionWidth, 18);
    b.PosRight(IDC_TABLE_POSITION_HEADING + c, IDC_TABLE_VALUE_HEADING + c, 4);
    // The second condition ends the last column early. For 14 bottles, column 1 holds only rows 0
    // and 1, which are indexes 12 and 13.
    for (int r = 0; r < kTableRowsPerColumn && c * kTableRowsPerColumn + r < count; ++r) {
      const int i = c * kTableRowsPerColumn + r;
      b.SetControl(IDC_TABLE_VALUE + i, valueClass, valueStyle, "", valueWidth, 12);
      b.SetX(x, IDC_TABLE_VALUE + i);
      b.SetY(top + 20 + r * 14, IDC_TABLE_VALUE + i);
      b.SetControl(IDC_TABLE_POSITION + i, WC_EDIT, positionStyle, "", positionWidth, 12);
      b.PosRight(IDC_TABLE_POSITION + i, IDC_TABLE_VALUE + i, 4);
    }
  }
  // The lowest row of the first column, which is the fullest one: index 4 for 5 bottles, index 11
  // for 12 or more. The buttons hang below it and so clear the other columns too.
  const UINT last = IDC_TABLE_VALUE + static_cast<UINT>(std::min(count, kTableRowsPerColumn) - 1);
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 40, 14);
  b.PosBelow(IDOK, last, 10);
  b.SetControl(IDCANCEL, WC_BUTTON, kButton, "Cancel", 40, 14);
  b.PosRight(IDCANCEL, IDOK, 6);
  b.SetControl(IDC_TABLE_HELP, WC_BUTTON, kButton, "Help", 40, 14);
  b.PosRight(IDC_TABLE_HELP, IDCANCEL, 6);
  b.SetMargins(8, 6);
}

// Lays out the choices and the limit above the bottle table. The texts that depend on pressure,
// depth or cast direction are only placeholders here and are set by UpdateLabels once the dialog
// exists. Read-only positions are for samplers that do not fire a chosen position.
void BuildAutoFireTemplate(CBuildDlg& b, int count, bool readOnlyPositions) {
  b.SetDlg(kDialogStyle, "Auto-Fire Table Entry");
  const char* pressure = "Use pressure(db) to determine bottle firing";
  const char* depth = "Use depth (meters) to determine bottle firing";
  // Used for measuring only. The label starts empty and its text changes while the dialog is open,
  // so it gets the width of a long variant from the beginning.
  const char* longest = "Fire bottles on downcast when depth (meters) is greater than ";
  b.SetControl(IDC_AUTOFIRE_USE_PRESSURE, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, pressure,
               b.FindExtent(pressure) + 20, 10);
  b.SetX(8, IDC_AUTOFIRE_USE_PRESSURE);
  b.SetY(8, IDC_AUTOFIRE_USE_PRESSURE);
  b.SetControl(IDC_AUTOFIRE_USE_DEPTH, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON, depth,
               b.FindExtent(depth) + 20, 10);
  b.PosBelow(IDC_AUTOFIRE_USE_DEPTH, IDC_AUTOFIRE_USE_PRESSURE, 4);
  b.SetControl(IDC_AUTOFIRE_LIMIT_LABEL, WC_STATIC, kLabel, "", b.FindExtent(longest) + 4, 10);
  b.PosBelow(IDC_AUTOFIRE_LIMIT_LABEL, IDC_AUTOFIRE_USE_DEPTH, 8);
  b.SetControl(IDC_AUTOFIRE_LIMIT, WC_EDIT, kNumber, "", b.FindExtent("00000.0000") + 8, 12);
  b.PosRight(IDC_AUTOFIRE_LIMIT, IDC_AUTOFIRE_LIMIT_LABEL, 2, CBuildDlg::kAlignMiddle);
  b.SetControl(IDC_AUTOFIRE_DEPTH_TYPE_LABEL, WC_STATIC, kLabel, "Depth type", b.FindExtent("Depth type") + 4, 10);
  b.PosBelow(IDC_AUTOFIRE_DEPTH_TYPE_LABEL, IDC_AUTOFIRE_LIMIT_LABEL, 8);
  b.SetComboBox(IDC_AUTOFIRE_DEPTH_TYPE, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                b.FindExtent("Fresh water") + 24, 40);
  b.PosRight(IDC_AUTOFIRE_DEPTH_TYPE, IDC_AUTOFIRE_DEPTH_TYPE_LABEL, 4, CBuildDlg::kAlignMiddle);
  b.SetControl(IDC_AUTOFIRE_MANUAL, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, "Allow manual firing",
               b.FindExtent("Allow manual firing") + 20, 10);
  b.PosBelowCombo(IDC_AUTOFIRE_MANUAL, IDC_AUTOFIRE_DEPTH_TYPE_LABEL, 8);
  BuildTable(b, count, IDC_AUTOFIRE_MANUAL, kNumber, WC_EDIT, "Pressure",
             kDigits | (readOnlyPositions ? ES_READONLY : 0));
}

void BuildTableDrivenTemplate(CBuildDlg& b, int count) {
  b.SetDlg(kDialogStyle, "Bottle Positions for Table Driven");
  BuildTable(b, count, 0, kLabel, WC_STATIC, "Fire\nOrder", kDigits);
}

// Both dialogs step aside from their parent, so the tab stays in view.
void MoveFromParent(CWnd& dialog) {
  CWnd* parent = dialog.GetParent();
  if (!parent) return;
  CRect own, around;
  dialog.GetWindowRect(&own);
  parent->GetWindowRect(&around);
  dialog.MoveWindow(own.left + around.Width() / 6, own.top + around.Height() / 8, own.Width(), own.Height(), TRUE);
}

void ShowHelp(UINT topic) {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(topic, TWUtility::CHelp::kContext);
}

std::string Text(CWnd& dialog, UINT id) {
  CString text;
  dialog.GetDlgItemText(id, text);
  return text.GetString();
}

// An optional minus, then digits with at most one point and at least one digit.
bool IsNumber(const std::string& text) {
  std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
  int digits = 0, points = 0;
  for (; i < text.size(); ++i) {
    if (text[i] == '.') ++points;
    else if (text[i] >= '0' && text[i] <= '9') ++digits;
    else return false;
  }
  return digits > 0 && points <= 1;
}

}  // namespace

// ---- Auto-Fire Table Entry

CFiringTableDlg::CFiringTableDlg(const SWaterSamplerData& settings, CWnd* parent, UINT helpTopic)
    : CDynDlg(static_cast<CBuildDlg*>(nullptr), parent),
      m_settings(settings),
      m_nBottles(settings.m_nNumberOfBottles),
      m_nHelpTopic(helpTopic) {
  SetHelpID(helpTopic);
}

// Help is handled here for both dialogs and leaves them open; other commands go on to the base
// class, which a derived OnCommand also relies on.
BOOL CFiringTableDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_TABLE_HELP) {
    ShowHelp(m_nHelpTopic);
    return TRUE;
  }
  return CDynDlg::OnCommand(wParam, lParam);
}

// The message is posted at the end of each OnInitDialog, so the move happens once initialization
// has returned and messages are being pumped.
LRESULT CFiringTableDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOVE_FROM_PARENT) {
    MoveFromParent(*this);
    return 0;
  }
  return CDynDlg::WindowProc(message, wParam, lParam);
}

// The base class is constructed with a null template, because the layout needs the bottle count
// and the sampler type. The template therefore has to be set here, before DoModal creates the
// window.
CAutoFirePositionDlg::CAutoFirePositionDlg(const SWaterSamplerData& settings, CWnd* parent)
    : CFiringTableDlg(settings, parent, kAutoFireHelp), m_bFiresChosenPosition(FiresChosenPosition(settings.m_nType)) {
  CBuildDlg builder;
  BuildAutoFireTemplate(builder, m_nBottles, !m_bFiresChosenPosition);
  SetTemplate(builder);
}

BOOL CAutoFirePositionDlg::OnInitDialog() {
  CDynDlg::OnInitDialog();
  SAutoFireData& data = m_settings.m_autoFire;
  // Sorts the dialog's copy before the rows are shown, so row i on screen and row i of the table
  // stay the same entry until OnOK. Cancel leaves the caller's order untouched.
  SortAutoFireTable(data.m_table, m_settings.m_nType, m_nBottles);
  auto* depthType = static_cast<CComboBox*>(GetDlgItem(IDC_AUTOFIRE_DEPTH_TYPE));
  // The item data holds the depth type that OnOK stores. The selection below goes by index, so
  // salt water has to stay first and fresh water second.
  depthType->SetItemData(depthType->AddString("Salt water"), 0);
  depthType->SetItemData(depthType->AddString("Fresh water"), 1);
  // A stored depth type other than 1 is shown as salt water.
  depthType->SetCurSel(data.m_nDepthType == 1 ? 1 : 0);
  char text[64];
  std::snprintf(text, sizeof text, "%lf", IsAutoFireOnDowncast() ? data.m_dMinPressureDepth : data.m_dMaxPressureOrDepth);
  SetDlgItemText(IDC_AUTOFIRE_LIMIT, text);
  CheckRadioButton(IDC_AUTOFIRE_USE_PRESSURE, IDC_AUTOFIRE_USE_DEPTH,
                   data.m_bUsePressure ? IDC_AUTOFIRE_USE_PRESSURE : IDC_AUTOFIRE_USE_DEPTH);
  CheckDlgButton(IDC_AUTOFIRE_MANUAL, data.m_bAllowManualFiring ? BST_CHECKED : BST_UNCHECKED);
  for (int i = 0; i < m_nBottles; ++i) {
    const SAutoFireRow& row = data.m_table[static_cast<std::size_t>(i)];
    // A sampler that does not fire chosen positions shows 1, 2, 3 and so on in its read-only
    // fields, whatever numbers were stored. OnOK reads these back, so the accepted table holds
    // them as bottle numbers.
    SetDlgItemInt(IDC_TABLE_POSITION + i, static_cast<UINT>(m_bFiresChosenPosition ? row.m_nBottleNumber : i + 1), TRUE);
    std::snprintf(text, sizeof text, "%lf", row.m_dFireAt);
    SetDlgItemText(IDC_TABLE_VALUE + i, text);
  }
  // Has to follow CheckRadioButton, since the labels are chosen from the radio button that is
  // checked.
  UpdateLabels();
  PostMessage(WM_MOVE_FROM_PARENT, 0, 0);
  return TRUE;
}

// Brings the texts in line with the checked radio button and the cast direction. The depth type
// matters only for depth, so its list is disabled while pressure is chosen.
void CAutoFirePositionDlg::UpdateLabels() {
  const bool pressure = IsDlgButtonChecked(IDC_AUTOFIRE_USE_PRESSURE) == BST_CHECKED;
  const int columns = (m_nBottles + kTableRowsPerColumn - 1) / kTableRowsPerColumn;
  for (int c = 0; c < columns; ++c) SetDlgItemText(IDC_TABLE_VALUE_HEADING + c, pressure ? "Pressure" : "Depth");
  const char* label = IsAutoFireOnDowncast()
                          ? (pressure ? "Fire bottles on downcast when pressure (db) is greater than "
                                      : "Fire bottles on downcast when depth (meters) is greater than ")
                          : (pressure ? "Fire bottles on upcast when pressure (db) is less than "
                                      : "Fire bottles on upcast when depth (meters) is less than ");
  SetDlgItemText(IDC_AUTOFIRE_LIMIT_LABEL, label);
  if (CWnd* depthType = GetDlgItem(IDC_AUTOFIRE_DEPTH_TYPE)) depthType->EnableWindow(!pressure);
}

BOOL CAutoFirePositionDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // The automatic radio buttons have already changed their state when BN_CLICKED arrives, so
  // UpdateLabels sees the new choice.
  if (HIWORD(wParam) == BN_CLICKED && (id == IDC_AUTOFIRE_USE_PRESSURE || id == IDC_AUTOFIRE_USE_DEPTH)) {
    CFiringTableDlg::OnCommand(wParam, lParam);
    UpdateLabels();
    return TRUE;
  }
  return CFiringTableDlg::OnCommand(wParam, lParam);
}

// Moves the controls into the settings copy and then checks that copy. When the check refuses, the
// dialog stays open with the entries in both the fields and the copy; the caller's settings are
// still unchanged and a later Cancel drops them.
void CAutoFirePositionDlg::OnOK() {
  const std::string limit = Text(*this, IDC_AUTOFIRE_LIMIT);
  // Tested before anything is stored, so a bad limit leaves the copy as it was and puts the focus
  // on the field to correct.
  if (!IsNumber(limit)) {
    MessageBox("Please enter a number.", nullptr, MB_OK | MB_ICONERROR);
    if (CWnd* edit = GetDlgItem(IDC_AUTOFIRE_LIMIT)) edit->SetFocus();
    return;
  }
  SAutoFireData& data = m_settings.m_autoFire;
  (IsAutoFireOnDowncast() ? data.m_dMinPressureDepth : data.m_dMaxPressureOrDepth) = std::atof(limit.c_str());
  data.m_bUsePressure = IsDlgButtonChecked(IDC_AUTOFIRE_USE_PRESSURE) == BST_CHECKED;
  auto* depthType = static_cast<CComboBox*>(GetDlgItem(IDC_AUTOFIRE_DEPTH_TYPE));
  // With no selection GetCurSel returns a negative value, and the stored depth type is then kept.
  if (const int selected = depthType->GetCurSel(); selected == 0 || selected == 1)
    data.m_nDepthType = static_cast<int>(depthType->GetItemData(selected));
  data.m_bAllowManualFiring = IsDlgButtonChecked(IDC_AUTOFIRE_MANUAL) == BST_CHECKED;
  for (int i = 0; i < m_nBottles; ++i) {
    SAutoFireRow& row = data.m_table[static_cast<std::size_t>(i)];
    double value = 0;
    // sscanf stores a value only when the text begins with a number. A row left blank keeps its
    // earlier target, and the same holds for the position below.
    if (std::sscanf(Text(*this, IDC_TABLE_VALUE + i).c_str(), "%lf", &value) == 1) row.m_dFireAt = value;
    int position = 0;
    if (std::sscanf(Text(*this, IDC_TABLE_POSITION + i).c_str(), "%d", &position) == 1) row.m_nBottleNumber = position;
  }
  if (ValidateAutoFireData(this, m_bFiresChosenPosition, m_nBottles, data, GetMaxBottles(m_settings.m_nType)))
    CDynDlg::OnOK();
}

// The count is tested before construction because the constructor already builds the rows. A
// refused count gives the same result as Cancel, and `settings` stays as it was.
INT_PTR RunAutoFireTableDialog(SWaterSamplerData& settings, CWnd* parent) {
  if (!ValidBottleCount(settings.m_nNumberOfBottles)) return IDCANCEL;
  CAutoFirePositionDlg dialog(settings, parent);
  const INT_PTR result = dialog.DoModal();
  if (result == IDOK) settings = dialog.GetSettings();
  return result;
}

// ---- Bottle Positions for Table Driven

CBottlePosForTableDriven::CBottlePosForTableDriven(const SWaterSamplerData& settings, CWnd* parent, int largest)
    : CFiringTableDlg(settings, parent, kTableDrivenHelp),
      m_nLargest(largest > 0 ? largest : GetMaxBottles(settings.m_nType)) {
  // The template is built here for the same reason as in the auto-fire dialog: it depends on the
  // bottle count the base class has just copied.
  CBuildDlg builder;
  BuildTableDrivenTemplate(builder, m_nBottles);
  SetTemplate(builder);
}

BOOL CBottlePosForTableDriven::OnInitDialog() {
  CDynDlg::OnInitDialog();
  for (int i = 0; i < m_nBottles; ++i) {
    // The value column is a static text with the fire order, counted from 1, so only the positions
    // can be edited.
    SetDlgItemInt(IDC_TABLE_VALUE + i, static_cast<UINT>(i + 1), TRUE);
    SetDlgItemInt(IDC_TABLE_POSITION + i, static_cast<UINT>(m_settings.m_positions[static_cast<std::size_t>(i)]), TRUE);
  }
  PostMessage(WM_MOVE_FROM_PARENT, 0, 0);
  return TRUE;
}

// An empty or unreadable field comes back from GetDlgItemInt as 0. That lies below the first valid
// position, so the check refuses it and the dialog stays open.
void CBottlePosForTableDriven::OnOK() {
  for (int i = 0; i < m_nBottles; ++i)
    m_settings.m_positions[static_cast<std::size_t>(i)] =
        static_cast<int>(GetDlgItemInt(IDC_TABLE_POSITION + i, nullptr, TRUE));
  if (ValidateTableDrivenPositions(this, m_nBottles, m_settings.m_positions.data(), m_nLargest)) CDynDlg::OnOK();
}

// `largest` only sets the highest position OnOK accepts; the number of rows still comes from the
// settings.
INT_PTR RunTableDrivenPositionsDialog(SWaterSamplerData& settings, CWnd* parent, int largest) {
  if (!ValidBottleCount(settings.m_nNumberOfBottles)) return IDCANCEL;
  CBottlePosForTableDriven dialog(settings, parent, largest);
  const INT_PTR result = dialog.DoModal();
  if (result == IDOK) settings = dialog.GetSettings();
  return result;
}

}  // namespace CV2004
