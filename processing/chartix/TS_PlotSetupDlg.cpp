/*
 * Edits the TS plot's contour settings in a modal dialog that works on the caller's setup by
 * reference. The constructor adds colour, help and closing buttons below the shared rows,
 * OnInitDialog fills the boxes from the record, and OnOK writes them back. The colour takes its
 * own path: the colour dialog changes m_Color, OnPaint draws it, and OnOK stores it once the boxes
 * have been accepted.
 */
#include "processing/chartix/TS_PlotSetupDlg.h"

#include <cstdio>

#include "libs/plotroutines/TSSetupRows.h"
#include "platform/builddlg/DynDlg.h"
#include "platform/gdi/WindowDC.h"
#include "platform/utility/EditHelpers.h"
#include "platform/utility/Help.h"
#include "processing/chartix/PlotSetupValues.h"
#include "processing/chartix/Swatch.h"

namespace {

// The line, variable and edit boxes are created by BuildTSSetupRows, not here, so their numbers
// have to agree with that function.
enum : UINT {
  IDC_TS_COLOR = 301, IDC_TS_SWATCH = 302, IDC_TS_LINE = 303, IDC_TS_VARIABLE = 304, IDC_TS_HELP = 305,
  IDC_TS_INTERVAL = 306, IDC_TS_LABEL_POSITION = 307, IDC_TS_LABEL_SIZE = 308, IDC_TS_POINTS = 309,
  IDC_TS_DIGITS = 310, IDC_TS_START = 311,
};
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

class CTS_PlotSetupDlg : public CDynDlg {
 public:
  // The colour is copied so that Cancel drops a newly chosen one.
  explicit CTS_PlotSetupDlg(CChartixPsu& setup) : m_Setup(setup), m_Color(setup.m_TS_PlotSetup.m_Color) {
    CBuildDlg b;
    b.SetDlg(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, "TS Plot Setup");
    b.SetMargins(8, 6);
    // Comes first because the controls below are positioned against these rows, among them control
    // 208.
    TWPlot::BuildTSSetupRows(b, {10, 6, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 40, kContourLineTable.texts,
                                 kContourLineTable.count, 48});
    b.SetControl(IDC_TS_COLOR, WC_BUTTON, kButton, "Contour line color...", 80, 14);
    b.PosBelow(IDC_TS_COLOR, 208, 10, CBuildDlg::kAlignLeft);
    b.SetControl(IDC_TS_SWATCH, WC_STATIC, WS_VISIBLE | SS_BLACKFRAME, "", 12, 12);
    b.PosRight(IDC_TS_SWATCH, IDC_TS_COLOR, 6, CBuildDlg::kAlignMiddle);
    b.SetControl(IDC_TS_HELP, WC_BUTTON, kButton, "Help", 40, 14);
    b.PosBelow(IDC_TS_HELP, IDC_TS_COLOR, 10, CBuildDlg::kAlignLeft);
    b.SetControl(IDCANCEL, WC_BUTTON, kButton, "Cancel", 40, 14);
    b.PosBelow(IDCANCEL, IDC_TS_COLOR, 10, CBuildDlg::kAlignKeep);
    // PosBelow set the height alone; this lines up Cancel's right edge with the variable box. A
    // box at 60 with width 100 puts Cancel at 120, ending at 160. OK is placed from Cancel, so it
    // follows.
    b.SetX(b.GetX(IDC_TS_VARIABLE) + b.GetWidth(IDC_TS_VARIABLE) - 40, IDCANCEL);
    b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 40, 14);
    b.PosLeft(IDOK, IDCANCEL, 4, CBuildDlg::kAlignTop);
    SetTemplate(b);
  }

 protected:
  BOOL OnInitDialog() override {
    CDynDlg::OnInitDialog();
    const CTS_PlotSetup& ts = m_Setup.m_TS_PlotSetup;
    auto* variable = static_cast<CComboBox*>(GetDlgItem(IDC_TS_VARIABLE));
    // The position in the list is the stored value: density has to be entry 0 and specific volume
    // entry 1.
    variable->AddString(TWPlot::TSDensityEntry().c_str());
    variable->AddString(TWPlot::TSSpecificVolumeEntry().c_str());
    variable->SetCurSel(ts.m_Variable);
    TWUtility::DoubleToEdit(ts.m_Start, GetDlgItem(IDC_TS_START), "%g");
    TWUtility::DoubleToEdit(ts.m_Interval, GetDlgItem(IDC_TS_INTERVAL), "%g");
    TWUtility::DoubleToEdit(ts.m_LabelPositionPct, GetDlgItem(IDC_TS_LABEL_POSITION), "%g");
    TWUtility::IntToEdit(ts.m_SigDigits, GetDlgItem(IDC_TS_DIGITS));
    TWUtility::IntToEdit(ts.m_PointsPerLine, GetDlgItem(IDC_TS_POINTS));
    TWUtility::IntToEdit(ts.m_LabelSize, GetDlgItem(IDC_TS_LABEL_SIZE));
    auto* line = static_cast<CComboBox*>(GetDlgItem(IDC_TS_LINE));
    AddTableTexts(line, kContourLineTable);
    line->SetCurSel(ts.m_LineType);
    // A monochrome plot locks the button, but the swatch is still painted and OK stores the colour
    // unchanged.
    GetDlgItem(IDC_TS_COLOR)->EnableWindow(!m_Setup.m_MonchromePlot);
    return TRUE;
  }

  void OnOK() override {
    // Each box goes straight into the record; a refused box (the helper has
    // told the user and throws) leaves the ones before it taken.
    CTS_PlotSetup& ts = m_Setup.m_TS_PlotSetup;
    const int variable = static_cast<const CComboBox*>(GetDlgItem(IDC_TS_VARIABLE))->GetCurSel();
    // With nothing selected the index is -1 and the record keeps its variable.
    if (variable >= 0) ts.m_Variable.SetValue(variable);
    TWUtility::EditToDouble(GetDlgItem(IDC_TS_START), ts.m_Start);
    TWUtility::EditToDoubleTest(GetDlgItem(IDC_TS_INTERVAL), ts.m_Interval, 1, 0.0);
    TWUtility::EditToIntRange(GetDlgItem(IDC_TS_DIGITS), ts.m_SigDigits, 0, 10);
    // An entry of 5 is refused here: start, interval and digits are then already stored, while
    // label position, label size, line type and colour are not.
    TWUtility::EditToIntRange(GetDlgItem(IDC_TS_POINTS), ts.m_PointsPerLine, 10, 200);
    TWUtility::EditToDoubleRange(GetDlgItem(IDC_TS_LABEL_POSITION), ts.m_LabelPositionPct, 0.0, 100.0);
    TWUtility::EditToIntRange(GetDlgItem(IDC_TS_LABEL_SIZE), ts.m_LabelSize, 1, 10);
    const int line = static_cast<const CComboBox*>(GetDlgItem(IDC_TS_LINE))->GetCurSel();
    if (line >= 0) ts.m_LineType.SetValue(line);
    ts.m_Color = m_Color;
    CDynDlg::OnOK();
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDC_TS_COLOR) {
      // Opens on the working colour, which may be an earlier choice not yet stored. Cancelling it
      // changes neither the colour nor the swatch.
      CColorDialog dialog(static_cast<COLORREF>(m_Color), 0, this);
      if (dialog.DoModal() == IDOK) {
        m_Color = static_cast<int>(dialog.GetColor());
        chartix::InvalidateSwatch(*this, IDC_TS_SWATCH);
      }
      return TRUE;
    }
    if (LOWORD(wParam) == IDC_TS_HELP) {
      TWUtility::CHelp::LaunchHtmlHelp(1289, TWUtility::CHelp::kContext);
      return TRUE;
    }
    return CDynDlg::OnCommand(wParam, lParam);
  }

  void OnPaint() override {
    // Constructing CPaintDC validates the window's update region; without it Windows would keep
    // sending paint messages.
    CPaintDC dc(this);
    chartix::PaintSwatch(dc, *this, IDC_TS_SWATCH, static_cast<COLORREF>(m_Color));
  }

 private:
  CChartixPsu& m_Setup;
  int m_Color;
};

}  // namespace

// The caller gets no OK or Cancel result; a change shows in the record itself.
void DispTS_PlotSetupDlg(CChartixPsu& setup) {
  CTS_PlotSetupDlg dialog(setup);
  dialog.DoModal();
}
