/*
 * Runs two modal dialogs that edit a plot's settings in place, one for colours and one for axis
 * ranges. Each DisplayDialog measures its texts, lays the controls out in a builder, runs the
 * dialog and returns 1 for OK. The colour dialog shows one grid row per colour, each holding a
 * pointer into the settings, so a choice is stored there at once. The range dialog instead reads
 * its edit fields back when OK or Apply is pressed, and stores them after the ranges have passed
 * the checks. Apply sends a message to the parent and leaves the dialog open.
 */
#include "castview/displays/XYPlotModifyDialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "castview/displays/DisplayHelpers.h"
#include "castview/hub/ClientManager.h"
#include "castview/outputs/GridOnPropertyPage.h"
#include "platform/calc/Calc.h"
#include "platform/mfc/App.h"
#include "platform/os/DebugOutput.h"

namespace CV2004 {

namespace {

constexpr DWORD kDialogStyle = 0x90C80080;
constexpr DWORD kButton = 0x50010000;
constexpr DWORD kDefaultButton = 0x50010001;

// Colour dialog.
enum : UINT { IDC_COLORS_GRID = 10038, IDC_COLORS_BEFORE = 10041, IDC_COLORS_AFTER = 10042 };

// Range dialog: the first identifier of each column, plus the axis index.
enum : UINT {
  // Each column has room for six axes: the maximum of axis 2 is 10113, but an index of 6 would
  // land on the column's own heading, 10111 + 6 = 10117.
  IDC_DIM_NAME = 10101, IDC_DIM_MAXIMUM = 10111, IDC_DIM_MINIMUM = 10121, IDC_DIM_MAJOR = 10131,
  IDC_DIM_MINOR = 10141, IDC_DIM_DIGITS = 10151,
  IDC_DIM_NAME_HEAD = 10107, IDC_DIM_MAXIMUM_HEAD = 10117, IDC_DIM_MINIMUM_HEAD = 10127, IDC_DIM_MAJOR_HEAD = 10137,
  IDC_DIM_MINOR_HEAD = 10147, IDC_DIM_DIGITS_HEAD = 10157, IDC_DIM_DIVISIONS_HEAD = 10161,
};
constexpr UINT WM_FOCUS_GRID_EDIT = 1376;
constexpr UINT kHelpButton = 9;
constexpr DWORD kRangeHelpContext = 4104;

std::string Format(const char* format, const std::string& name) {
  char text[300];
  std::snprintf(text, sizeof text, format, name.c_str());
  return text;
}

// An axis' name in the colour list.
std::string ColorAxisName(const CXYPlotSetupData& s, int index) {
  // Axis 0 is X for a plot with a single X axis and Y otherwise. The other axes are numbered just
  // when there is more than one, so a single-X plot with four axes gives X-Axis, Y-Axis 1, Y-Axis
  // 2 and Y-Axis 3.
  const bool xFirst = s.m_PlotType == kPlotTypeSingleXMultipleY;
  if (index == 0) return xFirst ? "X-Axis" : "Y-Axis";
  const char* other = xFirst ? "Y-Axis" : "X-Axis";
  if (s.m_nNumberOfAxes <= 2) return other;
  char text[32];
  std::snprintf(text, sizeof text, "%s %d", other, index);
  return text;
}

}  // namespace

// The items point into s, so s must outlive them, and the list leaves out colours of things the
// settings do not show. With three axes, coloured labels and separate upcast colours, the axes
// alone give 3 label rows and 4 line rows; with one line colour it is 3 and 2.
std::vector<CXYPlotColorItem> BuildColorItems(CXYPlotSetupData& s) {
  std::vector<CXYPlotColorItem> items = {{"Inside background", &s.m_InsideBackgroundColor},
                                         {"Outside background", &s.m_OutsideBackgroundColor},
                                         {"Title", &s.m_TitleColor}};
  if (s.m_GridLinePlacement != 3) items.push_back({"Grid lines", &s.m_GridColor});
  if (s.m_ShowBottleFireLines || s.m_ShowFireSequence)
    items.push_back({"Bottle fire lines/sequence", &s.m_BottleFireLineColor});
  if (s.m_ShowMarkLines) items.push_back({"Mark lines", &s.m_MarkLineColor});
  if (s.m_PlotType == kPlotTypeTS) items.push_back({"TS Plot Contours", &s.m_TS.m_Color});
  const int axes = std::clamp<int>(s.m_nNumberOfAxes, 2, kMaxPlotAxes);
  const bool oneLine = !s.m_EnableUpcastLineColors || s.m_DisplayDowncastOnly;
  for (int k = 0; k < axes; ++k) {
    CXYPlotAxisSetupData& axis = s.m_Axes[k];
    const std::string name = ColorAxisName(s, k);
    if (!s.m_BlackTextAxes) items.push_back({name + " labels", &axis.m_nAxisColor});
    // Axis 0 carries no curve of its own, so it has a label colour but no line colours.
    if (k == 0) continue;
    if (oneLine) {
      items.push_back({Format("%s plot", name), &axis.m_nDowncastLineColor});
    } else {
      items.push_back({Format("%s downcast", name), &axis.m_nDowncastLineColor});
      items.push_back({Format("%s upcast", name), &axis.m_nUpcastLineColor});
    }
  }
  return items;
}

COLORREF ColorMarkerTextColor(COLORREF color) {
  // 383 is just over half of 765, the sum of three full channels. Pure blue gives 255 and a white
  // marker, yellow gives 510 and a black one.
  const int sum = GetRValue(color) + GetGValue(color) + GetBValue(color);
  return sum < 383 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

// ---------------------------------------------------------------------------
// The colour dialog.

// The grid of colours: a click, a double click or the space bar chooses the
// row's colour; Tab and Shift+Tab leave the grid (the base's).
class CXYPlotModifyColors::CGrid : public CGridOnPropertyPage {
 public:
  explicit CGrid(CXYPlotModifyColors& owner) : m_owner(owner) {}

  void OnSetFocus(int) override { OutputDebugString("CXYPlotModifyColorsGrid::OnSetFocus()\n"); }
  void OnLClicked(int, long row, int updn, RECT*, POINT*, BOOL) override {
    // updn is 1 for the press and 0 for the release, so a click opens the colour dialog once.
    if (updn == 1) m_owner.ChooseColorOfRow(row);
  }
  void OnDClicked(int, long row, RECT*, POINT*, BOOL) override { m_owner.ChooseColorOfRow(row); }
  void OnSH_LClicked(int, long row, int updn, RECT*, POINT*, BOOL) override {
    if (updn == 1) m_owner.ChooseColorOfRow(row);
  }
  void OnSH_DClicked(int, long row, RECT*, POINT*, BOOL) override { m_owner.ChooseColorOfRow(row); }
  void OnCharDown(UINT* key, BOOL processed) override {
    if (*key == ' ') {
      // The space is used up here: the key is zeroed and the base handler, which deals with Tab,
      // is not called.
      m_owner.ChooseColorOfRow(GetCurrentRow());
      *key = 0;
      return;
    }
    CGridOnPropertyPage::OnCharDown(key, processed);
  }

 private:
  CXYPlotModifyColors& m_owner;
};

// Returns 1 after OK and 0 after Cancel or without settings. Choices are written to the settings
// as they are made, so a caller that wants Cancel to undo them must pass a copy.
int CXYPlotModifyColors::DisplayDialog(CXYPlotSetupData* settings, int plotNumber, BOOL allowApply, CWnd* parent) {
  OutputDebugString("CXYPlotModifyColors::DisplayDialog()");
  if (!settings) return 0;
  std::vector<CXYPlotColorItem> items = BuildColorItems(*settings);
  CBuildDlg b;
  b.SetDlg(kDialogStyle, "Plot Display n - Modfy Colors");
  int widest = 0;
  for (const CXYPlotColorItem& item : items) widest = std::max(widest, b.FindExtent(item.name.c_str()));
  const int rows = static_cast<int>(items.size());
  // Up to 7 rows are shown in full; from 8 rows on, 7 are visible and the rest are reached by
  // scrolling.
  const int visible = rows >= 8 ? 7 : rows;
  auto* assistant = new CGridAssist(static_cast<int>(1.5 * (widest + 20)), 0, std::vector<int>{75}, 12, visible,
                                    rows > visible ? 12 : 0);
  // The focus buttons are only stops in the tab order: a speck each in the margin beside the grid.
  b.SetControl(IDC_COLORS_BEFORE, WC_BUTTON, kButton, "", 2, 2);
  b.SetX(3, IDC_COLORS_BEFORE);
  b.SetY(3, IDC_COLORS_BEFORE);
  assistant->AddPlaceholder(b, IDC_COLORS_GRID, 0x50010007);
  b.SetX(8, IDC_COLORS_GRID);
  b.SetY(8, IDC_COLORS_GRID);
  b.SetControl(IDC_COLORS_AFTER, WC_BUTTON, kButton, "", 2, 2);
  b.PosBelow(IDC_COLORS_AFTER, IDC_COLORS_GRID, 0, CBuildDlg::kAlignKeep);
  b.SetX(3, IDC_COLORS_AFTER);
  b.SetControl(IDOK, WC_BUTTON, kDefaultButton, "OK", 30, 12);
  b.PosBelow(IDOK, IDC_COLORS_GRID, 6, CBuildDlg::kAlignLeft);
  UINT last = IDOK;
  if (allowApply) {
    b.SetControl(IDC_PLOT_APPLY, WC_BUTTON, kButton, "Apply", 30, 12);
    b.PosRight(IDC_PLOT_APPLY, IDOK, 6, CBuildDlg::kAlignTop);
    last = IDC_PLOT_APPLY;
  }
  b.SetControl(IDCANCEL, WC_BUTTON, kButton, "Cancel", 30, 12);
  b.PosRight(IDCANCEL, last, 6, CBuildDlg::kAlignTop);
  b.SetMargins(8, 6);
  CXYPlotModifyColors dialog(b, assistant, std::move(items), allowApply, plotNumber, parent);
  return dialog.DoModal() == IDOK ? 1 : 0;
}

CXYPlotModifyColors::CXYPlotModifyColors(CBuildDlg& builder, CGridAssist* assistant,
                                         std::vector<CXYPlotColorItem> items, BOOL allowApply, int plotNumber,
                                         CWnd* parent)
    : CDynDlg(builder, parent),
      m_items(std::move(items)),
      m_pAssistant(assistant),
      m_bAllowApply(allowApply),
      m_nPlotNumber(plotNumber) {}

// The grid and focus buttons are made in OnInitDialog and the assistant in DisplayDialog, but all
// four belong to the dialog.
CXYPlotModifyColors::~CXYPlotModifyColors() {
  delete m_pGrid;
  delete m_pBefore;
  delete m_pAfter;
  delete m_pAssistant;
}

BOOL CXYPlotModifyColors::OnInitDialog() {
  CDynDlg::OnInitDialog();
  m_pBefore = new CGridFocusButton(IDC_COLORS_GRID, 1);
  m_pBefore->SubclassDlgItem(IDC_COLORS_BEFORE, this);
  m_pAfter = new CGridFocusButton(IDC_COLORS_GRID, 0);
  m_pAfter->SubclassDlgItem(IDC_COLORS_AFTER, this);
  m_pGrid = new CGrid(*this);
  m_pAssistant->SetParent(this);
  m_pGrid->SetNumberRows(static_cast<long>(m_items.size()));
  m_pGrid->SetNumberCols(1);
  m_pAssistant->BuildGridEx(*m_pGrid, IDC_COLORS_GRID);
  m_pGrid->SetTH_NumberRows(0);
  for (std::size_t r = 0; r < m_items.size(); ++r) {
    const long row = static_cast<long>(r);
    m_pGrid->QuickSetText(-1, row, m_items[r].name.c_str());
    m_pGrid->QuickSetAlignment(-1, row, UG_ALIGNLEFT | UG_ALIGNVCENTER);
    m_pGrid->QuickSetBackColor(0, row, static_cast<COLORREF>(*m_items[r].color));
  }
  char caption[64];
  std::snprintf(caption, sizeof caption, "Plot Display %d - Colors", m_nPlotNumber);
  SetWindowText(caption);
  return TRUE;
}

void CXYPlotModifyColors::ChooseColorOfRow(long row) {
  if (row < 0 || row >= static_cast<long>(m_items.size()) || !m_pGrid) return;
  int32_t& color = *m_items[static_cast<std::size_t>(row)].color;
  // The star marks the row while the colour dialog is open. It is cleared after OK and Cancel
  // alike, and its text colour is picked to show on the old colour.
  m_pGrid->QuickSetText(0, row, "*");
  m_pGrid->QuickSetAlignment(0, row, UG_ALIGNCENTER | UG_ALIGNVCENTER);
  m_pGrid->QuickSetTextColor(0, row, ColorMarkerTextColor(static_cast<COLORREF>(color)));
  m_pGrid->RedrawCell(0, row);
  CColorDialog dialog(static_cast<COLORREF>(color), CC_RGBINIT, this);
  if (dialog.DoModal() == IDOK) {
    color = static_cast<int32_t>(dialog.GetColor());
    m_pGrid->QuickSetBackColor(0, row, dialog.GetColor());
  }
  m_pGrid->QuickSetText(0, row, "");
  m_pGrid->RedrawCell(0, row);
}

BOOL CXYPlotModifyColors::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_PLOT_APPLY && HIWORD(wParam) == BN_CLICKED && m_bAllowApply) {
    // SendMessage returns after the parent has handled the message, so the parent is done with the
    // colours before this dialog, which stays open, takes more input.
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_APPLY_COLORS_NOW, 0, 0);
    return TRUE;
  }
  return CDynDlg::OnCommand(wParam, lParam);
}

LRESULT CXYPlotModifyColors::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The grid comes first in the tab order and the buttons after it, so leaving it backward wraps
  // round to Cancel, the last button, and leaving it forward goes to OK. The third message works
  // the other way and puts the focus into the grid, if its window exists.
  switch (message) {
    case WM_GRID_FOCUS_BACKWARD:
      if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->SetFocus();
      return 0;
    case WM_GRID_FOCUS_FORWARD:
      if (CWnd* ok = GetDlgItem(IDOK)) ok->SetFocus();
      return 0;
    case WM_GRID_FOCUS_INTO:
      if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->SetFocus();
      return 0;
    default: return CDynDlg::WindowProc(message, wParam, lParam);
  }
}

// ---------------------------------------------------------------------------
// The range dialog.

void CXYPlotGridEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // Up and Down change rows instead of moving the caret: the parent gets the identifier of the
  // neighbour field and moves the focus. The base class does not see the key.
  if (key == VK_UP || key == VK_DOWN) {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_FOCUS_GRID_EDIT, key == VK_UP ? m_nAbove : m_nBelow, 0);
    return;
  }
  CEdit::OnKeyDown(key, repeat, flags);
}

void CXYPlotGridEdit::OnKeyUp(UINT key, UINT repeat, UINT flags) {
  if (key == VK_UP || key == VK_DOWN) return;
  CEdit::OnKeyUp(key, repeat, flags);
}

// Lays out a table with one row per axis, its columns sized by the text they must hold. The
// settings are edited through the pointer, and the result is 1 after OK and 0 after Cancel or
// without settings.
int CXYPlotModifyDimensions::DisplayDialog(CXYPlotSetupData* settings, int plotNumber, CWnd* parent) {
  if (!settings) return 0;
  const int n = std::clamp<int>(settings->m_nNumberOfAxes, 2, kMaxPlotAxes);
  CBuildDlg b;
  b.SetDlg(kDialogStyle, "Modify Plot Dimensions");
  int names = 0, values = 0;
  for (int k = 0; k < n; ++k) {
    const CXYPlotAxisSetupData& axis = settings->m_Axes[k];
    const CCalc* calc = axis.GetCalc();
    if (calc) names = std::max(names, b.FindExtent(calc->FullName().c_str()));
    // The texts are measured in the format that OnInitDialog later fills in, so the widest value
    // fits its field.
    const std::string format = calc ? calc->DefaultFormat(1) : "%g";
    char text[64];
    for (double v : {axis.m_dMaximumValue, axis.m_dMinimumValue}) {
      std::snprintf(text, sizeof text, format.c_str(), v);
      values = std::max(values, b.FindExtent(text));
    }
  }
  names += 8;  // the edit's own border and margins
  values += b.FindExtent("00") + 8;
  const int major = b.FindExtent("Major") + 8, minor = b.FindExtent("Minor") + 8;
  const int digits = b.FindExtent("Decimal") + 8;
  constexpr DWORD kHeader = 0x50000805;
  constexpr DWORD kNameEdit = 0x50000802;
  constexpr DWORD kValueEdit = 0x50810001;
  b.SetControl(IDC_DIM_NAME_HEAD, WC_EDIT, kHeader, "", names, 19);
  b.SetX(8, IDC_DIM_NAME_HEAD);
  b.SetY(6, IDC_DIM_NAME_HEAD);
  // The leading line break puts a one-line heading on the lower of two lines, level with the
  // second line of the taller headings.
  b.SetControl(IDC_DIM_MINIMUM_HEAD, WC_EDIT, kHeader, "\r\nMinimum", values, 19);
  b.PosRight(IDC_DIM_MINIMUM_HEAD, IDC_DIM_NAME_HEAD, 3, CBuildDlg::kAlignTop);
  b.SetControl(IDC_DIM_MAXIMUM_HEAD, WC_EDIT, kHeader, "\r\nMaximum", values, 19);
  b.PosRight(IDC_DIM_MAXIMUM_HEAD, IDC_DIM_MINIMUM_HEAD, 1, CBuildDlg::kAlignTop);
  b.SetControl(IDC_DIM_MAJOR_HEAD, WC_EDIT, kHeader, "Major", major, 19);
  b.PosRight(IDC_DIM_MAJOR_HEAD, IDC_DIM_MAXIMUM_HEAD, 1, CBuildDlg::kAlignTop);
  b.SetControl(IDC_DIM_MINOR_HEAD, WC_EDIT, kHeader, "Minor", minor, 19);
  b.PosRight(IDC_DIM_MINOR_HEAD, IDC_DIM_MAJOR_HEAD, 1, CBuildDlg::kAlignTop);
  b.SetControl(IDC_DIM_DIGITS_HEAD, WC_EDIT, kHeader, "Decimal\r\nDigits", digits, 19);
  b.PosRight(IDC_DIM_DIGITS_HEAD, IDC_DIM_MINOR_HEAD, 1, CBuildDlg::kAlignTop);
  // This heading covers the Major and Minor headings: it starts at the same place and is as wide
  // as both plus the gap of 1. Those two still serve as anchors and widths for their columns, and
  // OnInitDialog hides them.
  b.SetControl(IDC_DIM_DIVISIONS_HEAD, WC_EDIT, kHeader, "Divisions\r\nMajor   Minor", major + 1 + minor, 19);
  b.PosRight(IDC_DIM_DIVISIONS_HEAD, IDC_DIM_MAXIMUM_HEAD, 1, CBuildDlg::kAlignTop);
  // Both arrays are indexed by c, so their orders must match.
  const UINT heads[] = {IDC_DIM_NAME_HEAD, IDC_DIM_MINIMUM_HEAD, IDC_DIM_MAXIMUM_HEAD,
                        IDC_DIM_MAJOR_HEAD, IDC_DIM_MINOR_HEAD,   IDC_DIM_DIGITS_HEAD};
  const UINT columns[] = {IDC_DIM_NAME, IDC_DIM_MINIMUM, IDC_DIM_MAXIMUM, IDC_DIM_MAJOR, IDC_DIM_MINOR, IDC_DIM_DIGITS};
  for (int k = 0; k < n; ++k)
    for (int c = 0; c < 6; ++c) {
      const UINT id = columns[c] + static_cast<UINT>(k);
      b.SetControl(id, WC_EDIT, c == 0 ? kNameEdit : kValueEdit, "", b.GetWidth(heads[c]), 12);
      // The first row hangs below its heading and each later row below the field above it. For
      // axis 2 the minimum field 10123 goes under 10122.
      b.PosBelow(id, k == 0 ? heads[c] : columns[c] + static_cast<UINT>(k - 1), 1, CBuildDlg::kAlignLeft);
    }
  const UINT lastDigits = IDC_DIM_DIGITS + static_cast<UINT>(n - 1);
  b.SetControl(IDCANCEL, WC_BUTTON, kButton, "Cancel", 30, 12);
  // The buttons are placed from right to left, starting at the right edge of the last column, so
  // OK can end up left of the margin. At x = -20 the shift below is 28, which brings OK to 8 and
  // moves the other three by the same amount.
  b.PosBelow(IDCANCEL, lastDigits, 4, CBuildDlg::kAlignRight);
  b.SetControl(kHelpButton, WC_BUTTON, kButton, "Help", 30, 12);
  b.PosLeft(kHelpButton, IDCANCEL, 10, CBuildDlg::kAlignTop);
  b.SetControl(IDC_PLOT_APPLY, WC_BUTTON, kButton, "Apply", 30, 12);
  b.PosLeft(IDC_PLOT_APPLY, kHelpButton, 10, CBuildDlg::kAlignTop);
  b.SetControl(IDOK, WC_BUTTON, kDefaultButton, "OK", 30, 12);
  b.PosLeft(IDOK, IDC_PLOT_APPLY, 10, CBuildDlg::kAlignTop);
  // A narrow table: the buttons start at the left margin and the table's room grows.
  if (const int shift = 8 - b.GetX(IDOK); shift > 0)
    for (UINT id : {UINT{IDOK}, UINT{IDC_PLOT_APPLY}, UINT{kHelpButton}, UINT{IDCANCEL}}) b.SetX(b.GetX(id) + shift, id);
  b.SetMargins(8, 6);
  CHubModalScope modal;
  CXYPlotModifyDimensions dialog(b, settings, plotNumber, parent);
  return dialog.DoModal() == IDOK ? 1 : 0;
}

CXYPlotModifyDimensions::CXYPlotModifyDimensions(CBuildDlg& builder, CXYPlotSetupData* settings, int plotNumber,
                                                 CWnd* parent)
    : CDynDlg(builder, parent), m_nPlotNumber(plotNumber), m_pSettings(settings) {}

CXYPlotModifyDimensions::~CXYPlotModifyDimensions() {
  for (CXYPlotGridEdit* edit : m_edits) delete edit;
}

BOOL CXYPlotModifyDimensions::OnInitDialog() {
  CDynDlg::OnInitDialog();
  const int n = std::clamp<int>(m_pSettings->m_nNumberOfAxes, 2, kMaxPlotAxes);
  for (UINT column : {IDC_DIM_MINIMUM, IDC_DIM_MAXIMUM, IDC_DIM_MAJOR, IDC_DIM_MINOR, IDC_DIM_DIGITS})
    for (int k = 0; k < n; ++k) {
      const UINT id = column + static_cast<UINT>(k);
      // The neighbours wrap round within a column. With 3 axes, row 0 has row 2 above it, (0 + 3 -
      // 1) % 3, and row 2 has row 0 below it.
      auto* edit = new CXYPlotGridEdit(id, column + static_cast<UINT>((k + n - 1) % n),
                                       column + static_cast<UINT>((k + 1) % n));
      m_edits.push_back(edit);
      edit->SubclassDlgItem(id, this);
    }
  for (int k = 0; k < n; ++k) {
    const CXYPlotAxisSetupData& axis = m_pSettings->m_Axes[k];
    const CCalc* calc = axis.GetCalc();
    // ValidateAndStore reads these texts back, so a field left alone stores its value as rounded
    // by this format.
    const std::string format = calc ? calc->DefaultFormat(1) : "%g";
    char text[64];
    SetDlgItemText(static_cast<int>(IDC_DIM_NAME + k), calc ? calc->FullName().c_str() : "");
    std::snprintf(text, sizeof text, format.c_str(), axis.m_dMaximumValue);
    SetDlgItemText(static_cast<int>(IDC_DIM_MAXIMUM + k), text);
    std::snprintf(text, sizeof text, format.c_str(), axis.m_dMinimumValue);
    SetDlgItemText(static_cast<int>(IDC_DIM_MINIMUM + k), text);
    const std::pair<UINT, int32_t> ints[] = {{IDC_DIM_MAJOR, axis.m_nMajorDivisions},
                                             {IDC_DIM_MINOR, axis.m_nMinorDivisions},
                                             {IDC_DIM_DIGITS, axis.m_nDecimalDigits}};
    for (const auto& [column, value] : ints) {
      std::snprintf(text, sizeof text, "%d", value);
      SetDlgItemText(static_cast<int>(column + k), text);
    }
  }
  for (UINT hidden : {IDC_DIM_MAJOR_HEAD, IDC_DIM_MINOR_HEAD})
    if (CWnd* head = GetDlgItem(static_cast<int>(hidden))) head->ShowWindow(SW_HIDE);
  char caption[64];
  std::snprintf(caption, sizeof caption, "Modify Ranges - Plot Display %d", m_nPlotNumber);
  SetWindowText(caption);
  return TRUE;
}

// Works in two passes: the first checks each range and stores nothing, so a bad value on the last
// axis leaves the settings of the earlier ones untouched. The second writes them.
bool CXYPlotModifyDimensions::ValidateAndStore() {
  const int n = std::clamp<int>(m_pSettings->m_nNumberOfAxes, 2, kMaxPlotAxes);
  std::vector<std::pair<double, double>> ranges;
  for (int k = 0; k < n; ++k) {
    CWnd* maximumEdit = GetDlgItem(static_cast<int>(IDC_DIM_MAXIMUM + k));
    CWnd* minimumEdit = GetDlgItem(static_cast<int>(IDC_DIM_MINIMUM + k));
    if (!maximumEdit || !minimumEdit) {
      CastviewMessageBox(this, "Error - can't validade data.", "Castview", MB_OK);
      return false;
    }
    CString text;
    maximumEdit->GetWindowText(text);
    const double maximum = std::atof(text);  // no number reads as 0.0, judged below
    minimumEdit->GetWindowText(text);
    const double minimum = std::atof(text);
    // Both limits must be above zero on a log axis. An empty field reads as 0.0 and is refused
    // here as well.
    if (m_pSettings->m_Axes[k].m_nScaleType == 1 && (maximum <= 0.0 || minimum <= 0.0)) {
      CastviewMessageBox(this, "Range must not include 0.0 for log scale.", "Castview", MB_OK);
      return false;
    }
    if (maximum <= minimum) {
      CastviewMessageBox(this, "Maximum must be greater than minimum.", "Castview", MB_OK);
      return false;
    }
    ranges.emplace_back(minimum, maximum);
  }
  for (int k = 0; k < n; ++k) {
    CXYPlotAxisSetupData& axis = m_pSettings->m_Axes[k];
    axis.m_dMinimumValue = ranges[static_cast<std::size_t>(k)].first;
    axis.m_dMaximumValue = ranges[static_cast<std::size_t>(k)].second;
    // GetDlgItemInt gives 0 for text that is not a number, and no error is asked for here;
    // negative numbers are accepted.
    axis.m_nMajorDivisions = static_cast<int32_t>(GetDlgItemInt(static_cast<int>(IDC_DIM_MAJOR + k), nullptr, TRUE));
    axis.m_nMinorDivisions = static_cast<int32_t>(GetDlgItemInt(static_cast<int>(IDC_DIM_MINOR + k), nullptr, TRUE));
    axis.m_nDecimalDigits = static_cast<int32_t>(GetDlgItemInt(static_cast<int>(IDC_DIM_DIGITS + k), nullptr, TRUE));
  }
  // The check works on the settings themselves, so it comes after the storing. A 0 keeps OnOK from
  // closing the dialog and Apply from notifying the parent.
  return m_pSettings->CheckAxisTicks(this) != 0;
}

void CXYPlotModifyDimensions::OnOK() {
  if (ValidateAndStore()) CDynDlg::OnOK();
}

BOOL CXYPlotModifyDimensions::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_PLOT_APPLY) {
    if (ValidateAndStore())
      if (CWnd* parent = GetParent()) parent->SendMessage(WM_APPLY_RANGES_NOW, 0, 0);
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kHelpButton) {
    if (CWinApp* app = AfxGetApp()) app->WinHelp(kRangeHelpContext, 1);  // HELP_CONTEXT
    return TRUE;
  }
  return CDynDlg::OnCommand(wParam, lParam);
}

LRESULT CXYPlotModifyDimensions::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_FOCUS_GRID_EDIT) {
    // wParam is the identifier of the field to go to. Its whole text is selected, so typing
    // replaces the old value.
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(static_cast<int>(wParam)))) {
      GotoDlgCtrl(edit);
      edit->SetSel(0, -1);
    }
    return 0;
  }
  return CDynDlg::WindowProc(message, wParam, lParam);
}

}  // namespace CV2004
