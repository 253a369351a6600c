/*
 * Builds the templates of the four plot configuration pages in code, runs those pages, and moves
 * values between them and a PlotSettings. ConfigurePlot drives it: Load copies the settings into
 * page members, the data exchange moves members to and from the controls, Store copies them back,
 * and CheckPlotSettings then judges the axis ranges. A failed check opens a new sheet at the page
 * concerned; a passed one leads on to opening or reloading the data file.
 * RegisterConfigurePlotTemplates fills the resource table, where a page's template has to be found
 * before the sheet can show it.
 */
#include "tools/plotter/ConfigurePlotSheet.h"

#include "platform/gdi/WindowDC.h"
#include "platform/mfc/OleDateTime.h"
#include "tools/plotter/Plot83DevDoc.h"
#include "tools/plotter/Resource.h"

namespace {

// The position in the list is the stored value: the combo index goes into PlotSettings as the type
// or grid style, so reordering entries changes what existing settings mean. The counts 5, 3 and 6
// passed to FillCombo must follow the array lengths.
const char* const kXTypes[] = {"DATE / TIME", "DAYS", "HOURS", "MINUTES", "SCANS"};
const char* const kYTypes[] = {"NONE", "TEMPERATURE", "PRESSURE"};
const char* const kGridStyles[] = {"NONE", "DOT", "DASH", "DASHDOT", "DASHDOTDOT", "SOLID"};

// ---- templates

struct TemplateBuilder {
  // Grows by one item per call. The item order is the tab order and also decides which buttons
  // follow a group start, so the calls in the template functions cannot be shuffled freely.
  DLGTEMPLATE t;
  explicit TemplateBuilder(const char* caption) {
    // A property page lives as a child window of the sheet, and the sheet uses the page's caption
    // as its tab text.
    t.style = WS_CHILD | WS_CAPTION | DS_MODALFRAME;
    t.cx = 260;
    t.cy = 190;
    t.caption = caption;
  }
  void Add(const char* cls, const char* text, WORD id, short x, short y, short cx, short cy, DWORD style) {
    DLGITEMTEMPLATE item;
    item.className = cls;
    item.text = text ? text : "";
    item.id = id;
    item.x = x, item.y = y, item.cx = cx, item.cy = cy;
    item.style = WS_CHILD | WS_VISIBLE | style;
    t.items.push_back(item);
  }
  void Label(const char* text, short x, short y, short cx, short cy = 10) {
    // The ID -1 marks a control that is never looked up, so all labels and group boxes can share
    // it.
    Add("Static", text, static_cast<WORD>(-1), x, y, cx, cy, SS_LEFT);
  }
  void Edit(WORD id, short x, short y, short cx) { Add("Edit", "", id, x, y, cx, 12, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL); }
  void Button(WORD id, const char* text, short x, short y, short cx) { Add("Button", text, id, x, y, cx, 14, WS_TABSTOP | BS_PUSHBUTTON); }
  // An empty static control that only reserves a place; CPlotPage::OnPaint fills its rectangle
  // with the colour.
  void Swatch(WORD id, short x, short y) { Add("Static", "", id, x, y, 24, 14, SS_LEFT); }
  // For a drop-down list the height of 80 includes the opened list, not just the closed field.
  void Combo(WORD id, short x, short y, short cx) { Add("ComboBox", "", id, x, y, cx, 80, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST); }
  // Only the first button of a pair carries WS_GROUP, because DDX_Radio starts at that control and
  // counts the radio buttons after it. It has to be added directly before its partner.
  void Radio(WORD id, const char* text, short x, short y, short cx, bool first) {
    Add("Button", text, id, x, y, cx, 10, BS_AUTORADIOBUTTON | (first ? WS_GROUP | WS_TABSTOP : 0));
  }
  void Group(const char* text, short x, short y, short cx, short cy) { Add("Button", text, static_cast<WORD>(-1), x, y, cx, cy, BS_GROUPBOX); }
};

DLGTEMPLATE GeneralTemplate() {
  TemplateBuilder b("General Plot Set Up");
  b.Label("Graph Title:", 7, 9, 80);
  b.Edit(IDC_TITLE, 95, 7, 155);
  b.Label("Graph Title Font Size:", 7, 25, 85);
  b.Edit(IDC_TITLE_FONT, 95, 23, 30);
  b.Label("Axis Title Font Size:", 7, 41, 85);
  b.Edit(IDC_AXIS_TITLE_FONT, 95, 39, 30);
  b.Label("Axis Label Font Size:", 7, 57, 85);
  b.Edit(IDC_AXIS_LABEL_FONT, 95, 55, 30);
  b.Label("Title Color:", 140, 25, 50);
  b.Button(IDC_TITLE_COLOR, "Press to Select", 140, 36, 70);
  b.Swatch(IDC_TITLE_SWATCH, 215, 36);
  b.Label("Background:", 140, 55, 50);
  b.Button(IDC_BACKGROUND_COLOR, "Press to Select", 140, 66, 70);
  b.Swatch(IDC_BACKGROUND_SWATCH, 215, 66);
  b.Group("Data to Plot", 7, 88, 246, 32);
  b.Radio(IDC_PLOT_ALL, "Plot All Data", 15, 102, 90, true);
  b.Radio(IDC_CULLING, "Enable Data Culling", 120, 102, 100, false);
  // Two lines: the text does not fit one.
  b.Label("Number of Input Scans to Skip Between plotted data points (Enter 0 to load all the data):", 7, 128, 200, 20);
  b.Edit(IDC_SCANS_TO_SKIP, 210, 128, 40);
  return b.t;
}

// The three axis pages share these control IDs without conflict, since each page looks up its own
// children only.
DLGTEMPLATE AxisTemplate(const char* caption, bool xAxis, const char* colorButton) {
  TemplateBuilder b(caption);
  b.Label("Label:", 7, 9, 40);
  b.Edit(IDC_LABEL, 50, 7, 120);
  b.Label("Type:", 7, 25, 40);
  b.Combo(IDC_TYPE, 50, 23, 90);
  b.Label("Grid Style:", 7, 41, 40);
  b.Combo(IDC_GRID_STYLE, 50, 39, 90);
  b.Button(IDC_AXIS_COLOR, colorButton, 150, 23, 75);
  b.Swatch(IDC_AXIS_SWATCH, 230, 23);
  b.Button(IDC_GRID_COLOR, "Select Grid Color", 150, 39, 75);
  b.Swatch(IDC_GRID_SWATCH, 230, 39);
  // This condition must agree with the one in CAxisPage::DoDataExchange, because an exchange with
  // a control that the page lacks would fail.
  if (!xAxis) {
    b.Label("Line Width:", 7, 57, 40);
    b.Edit(IDC_LINE_WIDTH, 50, 55, 30);
  }
  b.Group("Axis Scaling", 7, 74, 246, 32);
  b.Radio(IDC_AUTOMATIC, "Automatic Scaling", 15, 88, 90, true);
  b.Radio(IDC_FIXED, "Fixed Range", 120, 88, 90, false);
  b.Label("Minimum:", 7, 114, 50);
  b.Edit(IDC_MINIMUM, 70, 112, 110);
  b.Label("Maximum:", 7, 130, 50);
  b.Edit(IDC_MAXIMUM, 70, 128, 110);
  b.Label("Major Divisions:", 7, 146, 60);
  b.Edit(IDC_MAJOR, 70, 144, 30);
  b.Label("Minor Divisions:", 110, 146, 60);
  b.Edit(IDC_MINOR, 170, 144, 30);
  b.Label("Sig Digits:", 7, 162, 60);
  b.Edit(IDC_SIG_DIGITS, 70, 160, 30);
  return b.t;
}

// Emptying the list first keeps a repeated call from doubling the entries. A selection outside the
// list leaves the combo with nothing selected.
void FillCombo(CWnd* page, int id, const char* const* items, int count, int selection) {
  auto* combo = static_cast<CComboBox*>(page->GetDlgItem(id));
  if (!combo) return;
  combo->ResetContent();
  for (int i = 0; i < count; ++i) combo->AddString(items[i]);
  combo->SetCurSel(selection);
}

// Radio pairs hold 1 for their first button, 0 for the second.
int RadioIndex(int flag) { return flag == 1 ? 0 : 1; }
// Index 0 gives 1 and index 1 gives 0. A pair with no button selected has index -1 and also gives
// 0.
int RadioFlag(int index) { return index == 0 ? 1 : 0; }

}  // namespace

void RegisterConfigurePlotTemplates() {
  tw::mfc::AddDialogResource(IDD_GENERAL, GeneralTemplate());
  tw::mfc::AddDialogResource(IDD_XAXIS, AxisTemplate("X Axis Setup", true, "Select Label Color"));
  tw::mfc::AddDialogResource(IDD_YAXISA, AxisTemplate("Left Y Axis Setup", false, "Select Plot Color"));
  tw::mfc::AddDialogResource(IDD_YAXISB, AxisTemplate("Right Y Axis Setup", false, "Select Label Color"));
}

// ---- pages

BEGIN_MESSAGE_MAP(CPlotPage, CPropertyPage)
  ON_BN_CLICKED(IDHELP, &CPlotPage::OnHelp)
END_MESSAGE_MAP()

BOOL CPlotPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // Derived pages must have filled swatches_ before this loop runs. The rectangles arrive in
  // screen coordinates and are turned into client coordinates, which OnPaint draws in; a swatch
  // without a control keeps an empty rectangle.
  for (Swatch& s : swatches_)
    if (CWnd* w = GetDlgItem(s.id)) {
      w->GetWindowRect(&s.rect);
      ScreenToClient(&s.rect);
    }
  SetWindowContextHelpId(helpContext_);
  return TRUE;
}

// The colour is read through the swatch's pointer at each paint, so a changed page member shows
// after a plain Invalidate.
void CPlotPage::OnPaint() {
  CPaintDC dc(this);
  for (const Swatch& s : swatches_) dc.FillSolidRect(&s.rect, *s.color);
}

// Writes straight into the page member passed in, and cancelling the colour dialog leaves it
// alone. The new colour reaches the settings only through the sheet's Store, so cancelling the
// sheet drops it.
void CPlotPage::ChooseColor(COLORREF& color) {
  CColorDialog dialog(0, 0, this);
  if (dialog.DoModal() != IDOK) return;
  color = dialog.GetColor();
  Invalidate();
}

void CPlotPage::OnHelp() { AfxGetApp()->WinHelp(helpContext_); }

BEGIN_MESSAGE_MAP(CGeneral, CPlotPage)
  ON_BN_CLICKED(IDC_TITLE_COLOR, &CGeneral::OnTitleColor)
  ON_BN_CLICKED(IDC_BACKGROUND_COLOR, &CGeneral::OnBackgroundColor)
END_MESSAGE_MAP()

CGeneral::CGeneral() : CPlotPage(IDD_GENERAL, 1000) {
  // The swatches hold the addresses of this page's own colour members, the same ones the button
  // handlers pass to ChooseColor.
  swatches_ = {{IDC_TITLE_SWATCH, &TitleColor, {}}, {IDC_BACKGROUND_SWATCH, &BackgroundColor, {}}};
}

BOOL CGeneral::OnInitDialog() { return CPlotPage::OnInitDialog(); }

// Runs in both directions: members to controls when the page opens, controls to members when it is
// left or accepted. Each range check must directly follow the exchange of its field, since a
// failed check puts the focus on the control exchanged last.
void CGeneral::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_TITLE, Title);
  DDX_Text(dx, IDC_TITLE_FONT, TitleFontSize);
  DDV_MinMaxInt(dx, TitleFontSize, 4, 100);
  DDX_Text(dx, IDC_AXIS_TITLE_FONT, AxisTitleFontSize);
  DDV_MinMaxInt(dx, AxisTitleFontSize, 4, 100);
  DDX_Text(dx, IDC_AXIS_LABEL_FONT, AxisLabelFontSize);
  DDV_MinMaxInt(dx, AxisLabelFontSize, 4, 100);
  // The flag takes a detour through a local index because DDX_Radio counts buttons from 0, while
  // the setting holds 1 for the first button. It is written back only when saving.
  int radio = RadioIndex(PlotAllData);
  DDX_Radio(dx, IDC_PLOT_ALL, radio);
  if (dx->m_bSaveAndValidate) PlotAllData = RadioFlag(radio);
  DDX_Text(dx, IDC_SCANS_TO_SKIP, ScansToSkip);
  DDV_MinMaxInt(dx, ScansToSkip, 0, 10000);
}

BEGIN_MESSAGE_MAP(CAxisPage, CPlotPage)
  ON_BN_CLICKED(IDC_AUTOMATIC, &CAxisPage::OnAutomatic)
  ON_BN_CLICKED(IDC_FIXED, &CAxisPage::OnFixed)
  ON_BN_CLICKED(IDC_AXIS_COLOR, &CAxisPage::OnAxisColor)
  ON_BN_CLICKED(IDC_GRID_COLOR, &CAxisPage::OnGridColor)
END_MESSAGE_MAP()

BOOL CAxisPage::OnInitDialog() {
  // Set before the base class call below, which measures the controls listed here.
  swatches_ = {{IDC_AXIS_SWATCH, &Color, {}}, {IDC_GRID_SWATCH, &GridColor, {}}};
  // The lists first, so that the data exchange selects in them.
  if (xAxis_) FillCombo(this, IDC_TYPE, kXTypes, 5, Type);
  else FillCombo(this, IDC_TYPE, kYTypes, 3, Type);
  FillCombo(this, IDC_GRID_STYLE, kGridStyles, 6, GridStyle);
  // This call makes the first data exchange, which needs the filled lists, and then measures the
  // swatches.
  CPlotPage::OnInitDialog();
  // The radio handlers react to clicks only, so the initial state of the range fields has to be
  // derived from AutoScale here.
  EnableRange(AutoScale != 1);
  return TRUE;
}

// Disabling only greys the five fields. They are still exchanged and validated, so the division
// counts must lie within 1 to 100 even under automatic scaling.
void CAxisPage::EnableRange(BOOL enable) {
  for (int id : {IDC_MINIMUM, IDC_MAXIMUM, IDC_MAJOR, IDC_MINOR, IDC_SIG_DIGITS})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
}

void CAxisPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_LABEL, Label);
  DDX_CBIndex(dx, IDC_TYPE, Type);
  DDX_CBIndex(dx, IDC_GRID_STYLE, GridStyle);
  if (!xAxis_) {
    DDX_Text(dx, IDC_LINE_WIDTH, LineWidth);
    DDV_MinMaxInt(dx, LineWidth, 1, 100);
  }
  int radio = RadioIndex(AutoScale);
  DDX_Radio(dx, IDC_AUTOMATIC, radio);
  if (dx->m_bSaveAndValidate) AutoScale = RadioFlag(radio);
  DDX_Text(dx, IDC_MINIMUM, Minimum);
  DDX_Text(dx, IDC_MAXIMUM, Maximum);
  DDX_Text(dx, IDC_MAJOR, MajorDivisions);
  DDV_MinMaxInt(dx, MajorDivisions, 1, 100);
  DDX_Text(dx, IDC_MINOR, MinorDivisions);
  DDV_MinMaxInt(dx, MinorDivisions, 1, 100);
  DDX_Text(dx, IDC_SIG_DIGITS, SigDigits);
  // More decimals than a double holds, or fewer than none, make no label format.
  DDV_MinMaxInt(dx, SigDigits, 0, 15);
}

// ---- sheet

CConfigurePlotSheet::CConfigurePlotSheet(UINT startPage, CWnd* parent) : CPropertySheet("Configure Plot", parent, startPage) {
  // Without an Apply button the settings are taken in one place only, after DoModal returns IDOK.
  m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
  // The order gives the pages the numbers 0 to 3. CheckPlotSettings returns these numbers and
  // ConfigurePlot uses them as the start page, so the two must change together.
  AddPage(&general);
  AddPage(&xAxis);
  AddPage(&leftAxis);
  AddPage(&rightAxis);
}

// Flags are normalised on the way in: any value other than 1 becomes 0, which selects the second
// radio button.
void CConfigurePlotSheet::Load(const PlotSettings& s) {
  general.Title = s.Title;
  general.TitleFontSize = s.TitleFontSize;
  general.AxisTitleFontSize = s.AxisTitleFontSize;
  general.AxisLabelFontSize = s.AxisLabelFontSize;
  general.TitleColor = s.TitleColor;
  general.BackgroundColor = s.BackgroundColor;
  general.PlotAllData = s.PlotAllData == 1 ? 1 : 0;
  general.ScansToSkip = s.ScansToSkip;

  // The parameters run label to width with the maximum before the minimum. Both are strings, so
  // swapping them in a call would compile unnoticed. The X axis has no line width and gets a fixed
  // 1, which Store does not write back.
  auto axis = [](CAxisPage& p, const CString& label, int type, int grid, COLORREF color, COLORREF gridColor,
                 int autoScale, const CString& max, const CString& min, int sig, int major, int minor, int width) {
    p.Label = label, p.Type = type, p.GridStyle = grid, p.Color = color, p.GridColor = gridColor;
    p.AutoScale = autoScale == 1 ? 1 : 0, p.Maximum = max, p.Minimum = min, p.SigDigits = sig;
    p.MajorDivisions = major, p.MinorDivisions = minor, p.LineWidth = width;
  };
  axis(xAxis, s.XLabel, s.XAxisType, s.XGridStyle, s.XLabelColor, s.XGridColor, s.XAutoScale, s.XMaximum,
       s.XMinimum, s.XSigDigits, s.XMajorDivisions, s.XMinorDivisions, 1);
  axis(leftAxis, s.LeftLabel, s.LeftType, s.LeftGridStyle, s.LeftColor, s.LeftGridColor, s.LeftAutoScale,
       s.LeftMaximum, s.LeftMinimum, s.LeftSigDigits, s.LeftMajorDivisions, s.LeftMinorDivisions, s.LeftLineWidth);
  axis(rightAxis, s.RightLabel, s.RightType, s.RightGridStyle, s.RightColor, s.RightGridColor, s.RightAutoScale,
       s.RightMaximum, s.RightMinimum, s.RightSigDigits, s.RightMajorDivisions, s.RightMinorDivisions,
       s.RightLineWidth);
}

// Overwrites just the settings that the pages edit; others, such as LastDataFile, keep their
// values.
void CConfigurePlotSheet::Store(PlotSettings& s) const {
  s.Title = general.Title;
  s.TitleFontSize = general.TitleFontSize;
  s.AxisTitleFontSize = general.AxisTitleFontSize;
  s.AxisLabelFontSize = general.AxisLabelFontSize;
  s.TitleColor = general.TitleColor;
  s.BackgroundColor = general.BackgroundColor;
  s.PlotAllData = general.PlotAllData;
  s.ScansToSkip = general.ScansToSkip;

  s.XLabel = xAxis.Label, s.XAxisType = xAxis.Type, s.XGridStyle = xAxis.GridStyle;
  s.XLabelColor = xAxis.Color, s.XGridColor = xAxis.GridColor, s.XAutoScale = xAxis.AutoScale;
  s.XMaximum = xAxis.Maximum, s.XMinimum = xAxis.Minimum, s.XSigDigits = xAxis.SigDigits;
  s.XMajorDivisions = xAxis.MajorDivisions, s.XMinorDivisions = xAxis.MinorDivisions;

  s.LeftLabel = leftAxis.Label, s.LeftType = leftAxis.Type, s.LeftGridStyle = leftAxis.GridStyle;
  s.LeftColor = leftAxis.Color, s.LeftGridColor = leftAxis.GridColor, s.LeftAutoScale = leftAxis.AutoScale;
  s.LeftMaximum = leftAxis.Maximum, s.LeftMinimum = leftAxis.Minimum, s.LeftSigDigits = leftAxis.SigDigits;
  s.LeftMajorDivisions = leftAxis.MajorDivisions, s.LeftMinorDivisions = leftAxis.MinorDivisions;
  s.LeftLineWidth = leftAxis.LineWidth;

  s.RightLabel = rightAxis.Label, s.RightType = rightAxis.Type, s.RightGridStyle = rightAxis.GridStyle;
  s.RightColor = rightAxis.Color, s.RightGridColor = rightAxis.GridColor, s.RightAutoScale = rightAxis.AutoScale;
  s.RightMaximum = rightAxis.Maximum, s.RightMinimum = rightAxis.Minimum, s.RightSigDigits = rightAxis.SigDigits;
  s.RightMajorDivisions = rightAxis.MajorDivisions, s.RightMinorDivisions = rightAxis.MinorDivisions;
  s.RightLineWidth = rightAxis.LineWidth;
}

// Checks X, then left, then right, and returns the first failure. The texts of an automatically
// scaled axis are not looked at. The type of a Y axis plays no part, so a fixed range on an axis
// set to NONE must still be valid.
PlotSettingsProblem CheckPlotSettings(const PlotSettings& s) {
  if (s.XAutoScale != 1) {
    const char* xMessage = "X Axis Maximum value must be greater than the Minimum value";
    if (s.XAxisType == XAXIS_DATETIME) {
      COleDateTime max, min;
      const bool decoded = max.ParseDateTime(s.XMaximum) && min.ParseDateTime(s.XMinimum);
      if (!decoded)
        return {"Maximum/Minimum values could not be decoded:\n\nPlease use one of the following formats:\n\n"
                "25 January 1998\n25 January 1998 8:30:00\n14:30:00 January 1998",
                1};
      // Equal ends fail as well, because the range would have no width.
      if (!(max.m_dt > min.m_dt)) return {xMessage, 1};
    } else {
      double max = 0, min = 0;
      // A text without a leading number cannot be a range end.
      if (!RangeValue(s.XMaximum, false, max) || !RangeValue(s.XMinimum, false, min) || !(max > min))
        return {xMessage, 1};
    }
  }
  // Compares numbers, not texts: a maximum of "10" over a minimum of "2" passes, while 5 over 5
  // fails.
  auto yRange = [](int autoScale, const CString& maxText, const CString& minText) {
    double max = 0, min = 0;
    return autoScale == 1 || (RangeValue(maxText, false, max) && RangeValue(minText, false, min) && max > min);
  };
  if (!yRange(s.LeftAutoScale, s.LeftMaximum, s.LeftMinimum))
    return {"Left Y Axis Maximum value must be greater than the Minimum value", 2};
  if (!yRange(s.RightAutoScale, s.RightMaximum, s.RightMinimum))
    return {"Right Y Axis Maximum value must be greater than the Minimum value", 3};
  return {};
}

void CPlot83DevDoc::ConfigurePlot(int startPage, int openAfter) {
  for (;;) {
    CConfigurePlotSheet sheet(static_cast<UINT>(startPage), AfxGetMainWnd());
    sheet.Load(settings_);
    if (sheet.DoModal() != IDOK) return;
    // Stored before the check because the next round loads its new sheet from settings_; otherwise
    // the user's entries would be gone when the sheet reopens.
    sheet.Store(settings_);
    const PlotSettingsProblem problem = CheckPlotSettings(settings_);
    if (problem.message.IsEmpty()) break;
    AfxMessageBox(problem.message, MB_OK);
    // The sheet opens again at the page concerned, showing what was stored.
    startPage = problem.page;
    openAfter = 0;
  }
  // Without an earlier data file there is nothing to reload, so OpenDataFile runs even when
  // openAfter did not ask for it.
  if (settings_.LastDataFile.IsEmpty() || openAfter == 1) {
    OpenDataFile();
  } else {
    LoadDataFile();
    Repaint();
  }
}
