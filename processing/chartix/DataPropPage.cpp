/*
 * Lays out the plot setup page, moves values between its controls and the module's setup, and
 * keeps dependent controls and the axis pages in step. BuildTemplate runs without a page object;
 * OnInitDialog then fills the lists and calls FillControls, which copies the setup into the
 * controls. While the page is shown, OnCommand writes the plot type and two check boxes straight
 * to the setup, and holds colours and the font name in members that OnPaint draws from.
 * OnKillActive stores the remaining settings. The Apply methods work out which controls are
 * enabled and must run after the values they read are in place.
 */
#include "processing/chartix/DataPropPage.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/utility/EditHelpers.h"
#include "processing/chartix/AxisPropPage.h"
#include "processing/chartix/Chartix.h"
#include "processing/chartix/ChartixFilePropPage.h"
#include "processing/chartix/OutputOptionsDlgs.h"
#include "processing/chartix/OverlaySetupDlg.h"
#include "processing/chartix/PlotSetupValues.h"
#include "processing/chartix/Swatch.h"
#include "processing/chartix/TS_PlotSetupDlg.h"

namespace {

constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
// With UDS_AUTOBUDDY the spin buttons attach to the window just before them in z-order, so each
// spin control has to be added directly after its edit. UDS_SETBUDDYINT makes them write their
// position into that edit.
constexpr DWORD kSpin = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
constexpr DWORD kSwatch = WS_VISIBLE | SS_BLACKFRAME;

// The plot types without salinity in the files: the TS types are the last two.
constexpr int kPlotTypesWithoutTS = 4;

constexpr int kRowGap = 6;

int CheckOf(int flag) { return flag ? BST_CHECKED : BST_UNCHECKED; }

// Called by Windows for each font found; data is the vector that FillFontList passes in. Fonts
// that are not TrueType are passed over, and the non-zero return value keeps the enumeration
// going.
int FontFamilyOfTrueType(const LOGFONT* font, const TEXTMETRIC*, DWORD fontType, LPARAM data) {
  if (fontType & TRUETYPE_FONTTYPE) reinterpret_cast<std::vector<std::string>*>(data)->emplace_back(font->lfFaceName);
  return 1;
}

}  // namespace

// Works from top to bottom, placing each control relative to one that already has its place.
// Moving a row therefore means changing the anchor of the row below it as well. The labels share
// one width, so the controls to their right line up.
void CDataPropPage::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(WS_CHILD | WS_CAPTION, "Plot Setup");
  b.SetMargins(8, 6);
  const int labelWidth = b.FindMaxExtent({"Plot type", "Title", "Font type", "Font size", "Grid lines", "Grid style",
                                          "Symbol size", "Auto range padding %"}) + 4;
  auto label = [&](UINT id, const char* text) { b.SetControl(id, WC_STATIC, kLabel, text, labelWidth, 10); };
  auto listRight = [&](UINT id, UINT left, const SValueTable& table, int droppedHeight) {
    b.SetComboBox(id, kList, b.FindMaxExtent(table.texts, table.count) + 20, droppedHeight);
    b.PosRight(id, left, 4, CBuildDlg::kAlignTop);
  };
  // A labelled list under the row of `above`.
  auto listRow = [&](UINT labelId, const char* text, UINT above, UINT list, const SValueTable& table) {
    label(labelId, text);
    b.PosBelow(labelId, above, kRowGap + 4, CBuildDlg::kAlignLeft);
    // The dropped height grows with the table: five entries give 12 * 5 + 12 = 72 units.
    listRight(list, labelId, table, 12 * table.count + 12);
  };
  // A colour button with its swatch right of it.
  auto colorButton = [&](UINT button, const char* text, int width, UINT swatch) {
    b.SetControl(button, WC_BUTTON, kButton, text, width, 14);
    b.SetControl(swatch, WC_STATIC, kSwatch, "", 12, 12);
    b.PosRight(swatch, button, 6, CBuildDlg::kAlignMiddle);
  };

  // 1: plot type and its setup dialogs.
  label(201, "Plot type");
  b.SetX(8, 201), b.SetY(10, 201);
  listRight(IDC_PLOT_TYPE, 201, kPlotTypeTable, 80);
  b.SetControl(IDC_OVERLAY_SETUP, WC_BUTTON, kButton, "Overlay Setup...", 66, 14);
  b.PosRight(IDC_OVERLAY_SETUP, IDC_PLOT_TYPE, 8, CBuildDlg::kAlignMiddle);
  b.SetControl(IDC_TS_SETUP, WC_BUTTON, kButton, "TS Plot Setup...", 66, 14);
  b.PosRight(IDC_TS_SETUP, IDC_OVERLAY_SETUP, 4, CBuildDlg::kAlignMiddle);
  // 2, 3: title, its colour and the file name.
  label(202, "Title");
  b.PosBelow(202, 201, kRowGap + 4, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_TITLE, WC_EDIT, kEdit, "", 200, 12);
  b.PosRight(IDC_TITLE, 202, 4, CBuildDlg::kAlignTop);
  colorButton(IDC_TITLE_COLOR, "Title Color...", 66, IDC_TITLE_SWATCH);
  b.PosBelow(IDC_TITLE_COLOR, 202, kRowGap + 2, CBuildDlg::kAlignLeft);
  // colorButton placed the swatch before the button had its final position, so the swatch is
  // placed again once the button is in its row. The background colour buttons below need the same
  // second step.
  b.PosRight(IDC_TITLE_SWATCH, IDC_TITLE_COLOR, 6, CBuildDlg::kAlignMiddle);
  b.SetControl(IDC_ADD_FILE_NAME, WC_BUTTON, kCheck, "Add file name to title", 100, 10);
  b.PosRight(IDC_ADD_FILE_NAME, IDC_TITLE_SWATCH, 16, CBuildDlg::kAlignMiddle);
  // 4 to 7: font, grid.
  label(203, "Font type");
  b.PosBelow(203, IDC_TITLE_COLOR, kRowGap + 2, CBuildDlg::kAlignLeft);
  // Sorting means that a list index says nothing about the order in which fonts were added, so the
  // page keeps the chosen font by name and not by index.
  b.SetComboBox(IDC_FONT_TYPE, kList | CBS_SORT, 120, 120);
  b.PosRight(IDC_FONT_TYPE, 203, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDC_FONT_SAMPLE, WC_STATIC, kSwatch, "", 140, 14);
  b.PosRight(IDC_FONT_SAMPLE, IDC_FONT_TYPE, 8, CBuildDlg::kAlignMiddle);
  listRow(204, "Font size", 203, IDC_FONT_SIZE, kFontSizeTable);
  listRow(205, "Grid lines", 204, IDC_GRID_LINES, kGridLineTable);
  listRow(206, "Grid style", 205, IDC_GRID_STYLE, kGridStyleTable);
  b.SetControl(IDC_GRID_IN_FRONT, WC_BUTTON, kCheck, "Grid in front", 64, 10);
  b.PosRight(IDC_GRID_IN_FRONT, IDC_GRID_STYLE, 8, CBuildDlg::kAlignMiddle);
  // 8: the background colours.
  colorButton(IDC_INSIDE_COLOR, "Inside Background Color...", 100, IDC_INSIDE_SWATCH);
  b.PosBelow(IDC_INSIDE_COLOR, 206, kRowGap + 4, CBuildDlg::kAlignLeft);
  b.PosRight(IDC_INSIDE_SWATCH, IDC_INSIDE_COLOR, 6, CBuildDlg::kAlignMiddle);
  colorButton(IDC_OUTSIDE_COLOR, "Outside Background Color...", 100, IDC_OUTSIDE_SWATCH);
  b.PosRight(IDC_OUTSIDE_COLOR, IDC_INSIDE_SWATCH, 16, CBuildDlg::kAlignMiddle);
  b.PosRight(IDC_OUTSIDE_SWATCH, IDC_OUTSIDE_COLOR, 6, CBuildDlg::kAlignMiddle);
  // 9: symbols.
  label(207, "Symbol size");
  b.PosBelow(207, IDC_INSIDE_COLOR, kRowGap + 2, CBuildDlg::kAlignLeft);
  listRight(IDC_SYMBOL_SIZE, 207, kSymbolSizeTable, 48);
  b.SetControl(208, WC_STATIC, kLabel, "Symbol frequency", b.FindExtent("Symbol frequency") + 4, 10);
  b.PosRight(208, IDC_SYMBOL_SIZE, 16, CBuildDlg::kAlignTop);
  b.SetControl(IDC_SYMBOL_FREQUENCY, WC_EDIT, kEdit, "", 24, 12);
  b.PosRight(IDC_SYMBOL_FREQUENCY, 208, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDC_SYMBOL_FREQUENCY_SPIN, UPDOWN_CLASS, kSpin, "", 10, 12);
  b.PosRight(IDC_SYMBOL_FREQUENCY_SPIN, IDC_SYMBOL_FREQUENCY, 0, CBuildDlg::kAlignTop);
  // 10, 11: three columns of check boxes.
  const int checkWidth = b.FindMaxExtent({"Monochrome plot", "Plot symbols only", "Show line legends",
                                          "Mark data points", "Show plot shadow", "Black text axes"}) + 16;
  const UINT checks[2][3] = {{IDC_MONOCHROME, IDC_SYMBOLS_ONLY, IDC_LINE_LEGENDS},
                             {IDC_MARK_DATA_POINTS, IDC_PLOT_SHADOW, IDC_BLACK_TEXT_AXES}};
  const char* texts[2][3] = {{"Monochrome plot", "Plot symbols only", "Show line legends"},
                             {"Mark data points", "Show plot shadow", "Black text axes"}};
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 3; ++column) {
      const UINT id = checks[row][column];
      b.SetControl(id, WC_BUTTON, kCheck, texts[row][column], checkWidth, 10);
      // Later columns hang on their left neighbour, and the first column on the row above. Row 0
      // starts 10 units under the symbol size label, row 1 only 4 units under the first check box,
      // so that the two rows read as one block.
      if (column > 0) b.PosRight(id, checks[row][column - 1], 8, CBuildDlg::kAlignTop);
      else b.PosBelow(id, row == 0 ? 207 : checks[0][0], row == 0 ? kRowGap + 4 : 4, CBuildDlg::kAlignLeft);
    }
  }
  // 12: padding and the process options.
  label(209, "Auto range padding %");
  b.PosBelow(209, IDC_MARK_DATA_POINTS, kRowGap + 4, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_PADDING, WC_EDIT, kEdit, "", 24, 12);
  b.PosRight(IDC_PADDING, 209, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDC_PADDING_SPIN, UPDOWN_CLASS, kSpin, "", 10, 12);
  b.PosRight(IDC_PADDING_SPIN, IDC_PADDING, 0, CBuildDlg::kAlignTop);
  b.SetControl(IDC_PROCESS_OPTIONS, WC_BUTTON, kButton, "Process Options...", 76, 14);
  b.PosRight(IDC_PROCESS_OPTIONS, IDC_PADDING_SPIN, 24, CBuildDlg::kAlignMiddle);
}

// Both pointers are kept without taking ownership, so the module and the file page must outlive
// this page.
CDataPropPage::CDataPropPage(CBuildDlg& builder, CChartix* module, CChartixFilePropPage* filePage)
    : CDynPropertyPage(builder, "Plot Setup"), m_pModule(module), m_pFilePage(filePage) {}

// Asks the module on each call and keeps no pointer of its own, so the page follows whichever
// setup the module hands out.
CChartixPsu& CDataPropPage::Setup() const { return m_pModule->Setup(); }

// Gives CB_ERR, which is -1, when nothing is selected; callers that use the result as an index
// have to test for that first.
int CDataPropPage::Selection(UINT combo) const {
  return static_cast<const CComboBox*>(GetDlgItem(combo))->GetCurSel();
}

// The order matters: FillControls selects list entries by index or name, so the lists must be
// filled before it runs. The spin ranges also come first, since the buttons hold a position within
// their range. The plot type list starts with the whole table and is cut down by FillControls if
// the files have no TS data.
BOOL CDataPropPage::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  AddTableTexts(static_cast<CComboBox*>(GetDlgItem(IDC_PLOT_TYPE)), kPlotTypeTable);
  AddTableTexts(static_cast<CComboBox*>(GetDlgItem(IDC_FONT_SIZE)), kFontSizeTable);
  AddTableTexts(static_cast<CComboBox*>(GetDlgItem(IDC_GRID_LINES)), kGridLineTable);
  AddTableTexts(static_cast<CComboBox*>(GetDlgItem(IDC_GRID_STYLE)), kGridStyleTable);
  AddTableTexts(static_cast<CComboBox*>(GetDlgItem(IDC_SYMBOL_SIZE)), kSymbolSizeTable);
  FillFontList();
  static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SYMBOL_FREQUENCY_SPIN))->SetRange(0, kSymbolFrequencyHigh);
  static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_PADDING_SPIN))->SetRange(0, kPaddingHigh);
  FillControls();
  m_FontSample = chartix::ControlClientRect(*this, IDC_FONT_SAMPLE);
  return TRUE;
}

// An empty face name with DEFAULT_CHARSET asks Windows for the fonts of all character sets. The
// names are gathered in a vector first and go into the combo box after the enumeration has ended.
void CDataPropPage::FillFontList() {
  std::vector<std::string> families;
  LOGFONT all{};
  all.lfCharSet = DEFAULT_CHARSET;
  CClientDC dc(this);
  ::EnumFontFamiliesEx(dc.GetSafeHdc(), &all, &FontFamilyOfTrueType, reinterpret_cast<LPARAM>(&families), 0);
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_FONT_TYPE));
  for (const std::string& family : families) list->AddString(family.c_str());
}

// Can run again on an open page, so it must not depend on the state the controls were left in.
// Steps that read a control or the setup come after the step that sets it.
void CDataPropPage::FillControls() {
  CChartixPsu& s = Setup();
  auto* types = static_cast<CComboBox*>(GetDlgItem(IDC_PLOT_TYPE));
  const bool ts = m_pFilePage->m_bTSFlag != 0;
  // The entry count tells whether the TS types are in the list now, so a repeated call with the
  // same flag neither adds them twice nor deletes other types.
  if (ts && types->GetCount() == kPlotTypesWithoutTS) {
    for (int i = kPlotTypesWithoutTS; i < kPlotTypeTable.count; ++i) types->AddString(kPlotTypeTable.Text(i));
  } else if (!ts && types->GetCount() == kPlotTypeTable.count) {
    // Deleting from the end keeps the lower indexes valid; going upwards, each deletion would move
    // the next entry down into the freed place.
    for (int i = kPlotTypeTable.count - 1; i >= kPlotTypesWithoutTS; --i) types->DeleteString(i);
  }
  // Files without the TS data cannot make a TS plot; the axis pages follow the type put back.
  if (!ts && s.IsTSPlot()) {
    s.m_PlotType.Reset();
    m_pFilePage->RebuildAxisPages(s.IsTSPlot(), s.IsSingleX());
    m_pFilePage->RefreshAllAxisPages();
  }
  // Comes after the list was adjusted and the type possibly reset, so the index refers to an entry
  // that is present.
  types->SetCurSel(s.m_PlotType);
  GetDlgItem(IDC_TS_SETUP)->ShowWindow(ts ? SW_SHOW : SW_HIDE);
  ApplyPlotTypeRule();

  SetDlgItemText(IDC_TITLE, s.m_Title.c_str());
  CheckDlgButton(IDC_ADD_FILE_NAME, CheckOf(s.m_AddFileName));
  m_nTitleColor = s.m_TitleColor;
  m_nInsideBackColor = s.m_InsideBackColor;
  m_nOutsideBackColor = s.m_OutsideBackColor;
  // An uninstalled font stays the setup's font; the list can only show another.
  m_strFontName = s.m_FontType;
  auto* fonts = static_cast<CComboBox*>(GetDlgItem(IDC_FONT_TYPE));
  // SelectString accepts an entry that merely begins with the name. In the sorted list a plain
  // name such as Arial stands before Arial Black, so the exact family is met first.
  if (fonts->SelectString(-1, m_strFontName.c_str()) == CB_ERR) fonts->SetCurSel(0);

  static_cast<CComboBox*>(GetDlgItem(IDC_FONT_SIZE))->SetCurSel(s.m_FontSize);
  static_cast<CComboBox*>(GetDlgItem(IDC_GRID_LINES))->SetCurSel(s.m_GridLine);
  // Reads the selection of the grid lines list, so it has to follow the line that sets it.
  ApplyGridRule();
  static_cast<CComboBox*>(GetDlgItem(IDC_GRID_STYLE))->SetCurSel(s.m_GridStyle);
  CheckDlgButton(IDC_GRID_IN_FRONT, CheckOf(s.m_GridInFront));
  static_cast<CComboBox*>(GetDlgItem(IDC_SYMBOL_SIZE))->SetCurSel(s.m_SymbolSize);
  TWUtility::IntToEdit(s.m_SymbolFrequency, GetDlgItem(IDC_SYMBOL_FREQUENCY));
  // The spin position is set along with the edit text because OnKillActive stores the position and
  // not the text.
  static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SYMBOL_FREQUENCY_SPIN))->SetPos32(s.m_SymbolFrequency);
  CheckDlgButton(IDC_MONOCHROME, CheckOf(s.m_MonchromePlot));
  CheckDlgButton(IDC_SYMBOLS_ONLY, CheckOf(s.m_PlotSymbolsOnly));
  // Reads both the monochrome and the symbols only check boxes, so both must be set by now.
  ApplySymbolRules();
  CheckDlgButton(IDC_LINE_LEGENDS, CheckOf(s.m_ShowLineLegends));
  CheckDlgButton(IDC_MARK_DATA_POINTS, CheckOf(s.m_MarkDataPoints));
  CheckDlgButton(IDC_PLOT_SHADOW, CheckOf(s.m_ShowPlotShadow));
  CheckDlgButton(IDC_BLACK_TEXT_AXES, CheckOf(s.m_BlackTextAxes));
  TWUtility::IntToEdit(s.m_AutoRangePadding, GetDlgItem(IDC_PADDING));
  static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_PADDING_SPIN))->SetPos32(s.m_AutoRangePadding);
  // The swatches and the font sample are drawn by OnPaint from the members set above, so they
  // change only with a repaint.
  Invalidate();
  m_bOpened = 1;
}

// Decides from the setup and not from the list, so a new plot type must be stored before this is
// called.
void CDataPropPage::ApplyPlotTypeRule() {
  const CChartixPsu& s = Setup();
  GetDlgItem(IDC_OVERLAY_SETUP)->EnableWindow(s.IsOverlay());
  GetDlgItem(IDC_TS_SETUP)->EnableWindow(s.IsTSPlot());
}

// The type goes to the setup at once because ApplyPlotTypeRule and the axis pages depend on it.
// The pages are rebuilt for the new type first and refreshed afterwards, so that the refresh
// reaches the new set of pages.
void CDataPropPage::OnPlotType() {
  const int type = Selection(IDC_PLOT_TYPE);
  if (type < 0) return;
  CChartixPsu& s = Setup();
  s.m_PlotType.SetValue(type);
  ApplyPlotTypeRule();
  m_pFilePage->RebuildAxisPages(s.IsTSPlot(), s.IsSingleX());
  m_pFilePage->RefreshAllAxisPages();
}

// Style and grid in front mean nothing without a grid. They are only disabled: their values stay
// in the controls and are still stored on leaving the page.
void CDataPropPage::ApplyGridRule() {
  const bool grid = Selection(IDC_GRID_LINES) != kGridLineTable.count - 1;  // the last is "None"
  GetDlgItem(IDC_GRID_STYLE)->EnableWindow(grid);
  GetDlgItem(IDC_GRID_IN_FRONT)->EnableWindow(grid);
}

// With both boxes clear, the colours and data point marks are available but not the symbol size or
// frequency. Monochrome alone turns the colours off and both symbol settings on. Symbols only
// gives the size but neither frequency nor marks, since no lines are drawn; with both boxes set,
// the colours are off as well.
void CDataPropPage::ApplySymbolRules() {
  const bool monochrome = IsDlgButtonChecked(IDC_MONOCHROME) != 0;
  const bool symbolsOnly = IsDlgButtonChecked(IDC_SYMBOLS_ONLY) != 0;
  for (UINT id : {IDC_TITLE_COLOR, IDC_INSIDE_COLOR, IDC_OUTSIDE_COLOR}) GetDlgItem(id)->EnableWindow(!monochrome);
  GetDlgItem(IDC_SYMBOL_SIZE)->EnableWindow(monochrome || symbolsOnly);
  // Lines with symbols every so many points: only a monochrome plot's lines carry them.
  const bool frequency = monochrome && !symbolsOnly;
  GetDlgItem(IDC_SYMBOL_FREQUENCY)->EnableWindow(frequency);
  GetDlgItem(IDC_SYMBOL_FREQUENCY_SPIN)->EnableWindow(frequency);
  GetDlgItem(IDC_MARK_DATA_POINTS)->EnableWindow(!symbolsOnly);
}

// The reference is to one of the page's colour members. Cancelling leaves it alone, and a new
// choice needs its swatch repainted to show.
void CDataPropPage::ChooseColor(int& color, UINT swatch) {
  CColorDialog dialog(static_cast<COLORREF>(color), 0, this);
  if (dialog.DoModal() != IDOK) return;
  color = static_cast<int>(dialog.GetColor());
  chartix::InvalidateSwatch(*this, swatch);
}

// With high at 20, typing 7 moves the buttons to 7, while 25 or letters are replaced by the
// buttons' position. The edit and the buttons thus agree again whenever this returns.
void CDataPropPage::CheckSpinEdit(UINT edit, UINT spin, int high) {
  auto* buttons = static_cast<CSpinButtonCtrl*>(GetDlgItem(spin));
  CString text;
  GetDlgItemText(edit, text);
  int value = 0;
  if (TWUtility::StringToInt(text, value) && value >= 0 && value <= high) buttons->SetPos32(value);
  else TWUtility::IntToEdit(buttons->GetPos32(), GetDlgItem(edit));
}

// Returning TRUE marks a command as handled, also for notifications of these controls that need no
// action; other ids go to the base class.
BOOL CDataPropPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  CChartixPsu& s = Setup();
  switch (id) {
    case IDC_PLOT_TYPE:
      if (code == CBN_SELCHANGE) OnPlotType();
      return TRUE;
    case IDC_GRID_LINES:
      if (code == CBN_SELCHANGE) ApplyGridRule();
      return TRUE;
    case IDC_FONT_TYPE:
      if (code == CBN_SELCHANGE) {
        if (const int at = Selection(IDC_FONT_TYPE); at >= 0) {
          CString name;
          static_cast<CComboBox*>(GetDlgItem(IDC_FONT_TYPE))->GetLBText(at, name);
          m_strFontName = static_cast<const char*>(name);
        }
        InvalidateRect(&m_FontSample, FALSE);
      }
      return TRUE;
    case IDC_MONOCHROME:
      // Stored at once, as is symbols only below; OnKillActive does not store these two, so this
      // line must stay if the handling changes.
      s.m_MonchromePlot = IsDlgButtonChecked(IDC_MONOCHROME) ? 1 : 0;
      ApplySymbolRules();
      return TRUE;
    case IDC_SYMBOLS_ONLY:
      s.m_PlotSymbolsOnly = IsDlgButtonChecked(IDC_SYMBOLS_ONLY) ? 1 : 0;
      ApplySymbolRules();
      return TRUE;
    case IDC_TITLE_COLOR: ChooseColor(m_nTitleColor, IDC_TITLE_SWATCH); return TRUE;
    case IDC_INSIDE_COLOR: ChooseColor(m_nInsideBackColor, IDC_INSIDE_SWATCH); return TRUE;
    case IDC_OUTSIDE_COLOR: ChooseColor(m_nOutsideBackColor, IDC_OUTSIDE_SWATCH); return TRUE;
    case IDC_SYMBOL_FREQUENCY:
      // Checked only when the focus leaves, so a half-typed number is not replaced under the
      // user's hands.
      if (code == EN_KILLFOCUS) CheckSpinEdit(IDC_SYMBOL_FREQUENCY, IDC_SYMBOL_FREQUENCY_SPIN, kSymbolFrequencyHigh);
      return TRUE;
    case IDC_PADDING:
      if (code == EN_KILLFOCUS) CheckSpinEdit(IDC_PADDING, IDC_PADDING_SPIN, kPaddingHigh);
      return TRUE;
    case IDC_OVERLAY_SETUP: DispOverlaySetupDlg(s); return TRUE;
    case IDC_TS_SETUP: DispTS_PlotSetupDlg(s); return TRUE;
    case IDC_PROCESS_OPTIONS: DispProcessOptionsDlg(s); return TRUE;
    default: return CDynPropertyPage::OnCommand(wParam, lParam);
  }
}

void CDataPropPage::OnPaint() {
  CPaintDC dc(this);
  const struct {
    UINT id;
    int color;
  } swatches[] = {{IDC_TITLE_SWATCH, m_nTitleColor}, {IDC_INSIDE_SWATCH, m_nInsideBackColor},
                  {IDC_OUTSIDE_SWATCH, m_nOutsideBackColor}};
  for (const auto& swatch : swatches) chartix::PaintSwatch(dc, *this, swatch.id, static_cast<COLORREF>(swatch.color));
  LOGFONT face{};
  // The font height follows the sample frame: a frame 28 pixels high gives 23, which leaves room
  // for the offset of 2 at the top and a little below.
  face.lfHeight = (m_FontSample.bottom - m_FontSample.top) - 5;
  face.lfWeight = FW_NORMAL;
  face.lfCharSet = DEFAULT_CHARSET;
  // A face name holds 31 characters: a longer setup font shows as its first 31.
  std::strncpy(face.lfFaceName, m_strFontName.c_str(), sizeof face.lfFaceName - 1);
  CFont font;
  font.CreateFontIndirect(&face);
  CFont* previous = dc.SelectObject(&font);
  // The saved state lets RestoreDC undo both the clipping, which keeps a wide font inside the
  // frame, and the background mode.
  dc.SaveDC();
  dc.IntersectClipRect(&m_FontSample);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(m_FontSample.left + 2, m_FontSample.top + 2, kFontSampleText,
             static_cast<int>(std::strlen(kFontSampleText)));
  dc.RestoreDC(-1);
  // The font was selected before SaveDC, so RestoreDC leaves it in place. It has to be taken out
  // here, because a font still selected into a device context must not be deleted, and the local
  // CFont is destroyed on return.
  dc.SelectObject(previous);
}

// Stores what OnCommand has not already written. Returning TRUE lets the sheet leave the page.
BOOL CDataPropPage::OnKillActive() {
  CDynPropertyPage::OnKillActive();
  CChartixPsu& s = Setup();
  CString title;
  GetDlgItemText(IDC_TITLE, title);
  s.m_Title = static_cast<const char*>(title);
  s.m_AddFileName = IsDlgButtonChecked(IDC_ADD_FILE_NAME) ? 1 : 0;
  s.m_TitleColor = m_nTitleColor;
  // Taken from the member and not from the list, so a font that is not installed survives unless
  // the user picked another one.
  s.m_FontType = m_strFontName;
  // A list without a selection leaves its setting as it was.
  s.m_FontSize.SetValue(Selection(IDC_FONT_SIZE));
  s.m_GridLine.SetValue(Selection(IDC_GRID_LINES));
  s.m_GridStyle.SetValue(Selection(IDC_GRID_STYLE));
  s.m_GridInFront = IsDlgButtonChecked(IDC_GRID_IN_FRONT) ? 1 : 0;
  s.m_InsideBackColor = m_nInsideBackColor;
  s.m_OutsideBackColor = m_nOutsideBackColor;
  s.m_SymbolSize.SetValue(Selection(IDC_SYMBOL_SIZE));
  // The spin position is stored in place of the edit's text, so no parsing is needed here.
  s.m_SymbolFrequency = static_cast<const CSpinButtonCtrl*>(GetDlgItem(IDC_SYMBOL_FREQUENCY_SPIN))->GetPos32();
  s.m_ShowLineLegends = IsDlgButtonChecked(IDC_LINE_LEGENDS) ? 1 : 0;
  s.m_MarkDataPoints = IsDlgButtonChecked(IDC_MARK_DATA_POINTS) ? 1 : 0;
  s.m_ShowPlotShadow = IsDlgButtonChecked(IDC_PLOT_SHADOW) ? 1 : 0;
  s.m_BlackTextAxes = IsDlgButtonChecked(IDC_BLACK_TEXT_AXES) ? 1 : 0;
  s.m_AutoRangePadding = static_cast<const CSpinButtonCtrl*>(GetDlgItem(IDC_PADDING_SPIN))->GetPos32();
  // There may be no first axis page, or one that was never opened and has no controls to update.
  // The call comes after the settings above are stored.
  if (CAxisPropPage* first = m_pFilePage->AxisPage(0); first != nullptr && first->IsOpened())
    first->UpdateDateTimeControls();
  m_pFilePage->m_bControlsValid = 1;
  return TRUE;
}
