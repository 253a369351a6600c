/*
 * Edits a plot's TS settings in a modal dialog whose template is built in code.
 * RunTSPlotSetupDialog makes a copy of the settings, the dialog fills its controls from that copy
 * and writes back to it in OnOK, and the copy reaches the caller's settings only when the result
 * is IDOK. Leaving with Cancel therefore changes nothing.
 */
#include "castview/displays/TSPlotSetupDialog.h"


#include "libs/plotroutines/TSSetupRows.h"
#include "platform/builddlg/DynDlg.h"
#include "platform/mfc/App.h"
#include "platform/utility/EditHelpers.h"

namespace CV2004 {

namespace {

enum : UINT {
  IDC_TS_LINE = 303, IDC_TS_VARIABLE = 304, IDC_TS_HELP = 305, IDC_TS_INTERVAL = 306, IDC_TS_LABEL_POSITION = 307,
  IDC_TS_LABEL_SIZE = 308, IDC_TS_POINTS = 309, IDC_TS_DIGITS = 310, IDC_TS_START = 311,
};
constexpr DWORD kDialogStyle = 0x90C80080;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr UINT kHelpContextCommand = 1;  // HELP_CONTEXT
constexpr DWORD kHelpContext = 4103;
const char* const kLineTypes[] = {"Thin", "Medium", "Thick"};

class CTS_PlotSetupDlg : public CDynDlg {
 public:
  // The template has to be complete before DoModal, so the whole layout is done here. The dialog
  // keeps a reference to the settings, which must outlive it.
  CTS_PlotSetupDlg(CXYPlotSetupTS& ts, bool blackTextAxes) : m_ts(ts), m_bBlackTextAxes(blackTextAxes) {
    CBuildDlg b;
    b.SetDlg(kDialogStyle, "");
    b.SetMargins(8, 6);
    TWPlot::BuildTSSetupRows(b, {12, 4, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT, 32, kLineTypes, 3, 40});
    b.SetControl(IDC_TS_HELP, WC_BUTTON, kButton, "Help", 40, 14);
    b.PosBelow(IDC_TS_HELP, 208, 12, CBuildDlg::kAlignLeft);
    b.SetControl(IDCANCEL, WC_BUTTON, kButton, "Cancel", 40, 14);
    b.PosBelow(IDCANCEL, 208, 12, CBuildDlg::kAlignKeep);
    // Lines up Cancel's right edge with that of the variable box; 40 is Cancel's own width. A box
    // at 100 that is 90 wide puts Cancel at 150, ending at 190. OK is placed afterwards because
    // its position is taken from Cancel's.
    b.SetX(b.GetX(IDC_TS_VARIABLE) + b.GetWidth(IDC_TS_VARIABLE) - 40, IDCANCEL);
    b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 40, 14);
    b.PosLeft(IDOK, IDCANCEL, 4, CBuildDlg::kAlignTop);
    SetTemplate(b);
  }

 protected:
  BOOL OnInitDialog() override {
    CDynDlg::OnInitDialog();
    SetWindowText("TS Plot Setup");
    auto* variable = static_cast<CComboBox*>(GetDlgItem(IDC_TS_VARIABLE));
    variable->AddString(TWPlot::TSDensityEntry().c_str());
    variable->AddString(TWPlot::TSSpecificVolumeEntry().c_str());
    variable->SetCurSel(m_ts.m_ContourVariable);
    auto* line = static_cast<CComboBox*>(GetDlgItem(IDC_TS_LINE));
    for (const char* text : kLineTypes) line->AddString(text);
    TWUtility::DoubleToEdit(m_ts.m_Start, GetDlgItem(IDC_TS_START), "%g");
    TWUtility::DoubleToEdit(m_ts.m_Interval, GetDlgItem(IDC_TS_INTERVAL), "%g");
    TWUtility::DoubleToEdit(m_ts.m_LabelPositionPct, GetDlgItem(IDC_TS_LABEL_POSITION), "%g");
    TWUtility::IntToEdit(m_ts.m_SigDigits, GetDlgItem(IDC_TS_DIGITS));
    TWUtility::IntToEdit(m_ts.m_PointsPerLine, GetDlgItem(IDC_TS_POINTS));
    TWUtility::IntToEdit(m_ts.m_LabelSize, GetDlgItem(IDC_TS_LABEL_SIZE));
    line->SetCurSel(m_ts.m_LineType);
    // Changes only the dialog's copy, so the plot's colour becomes 0 when the user presses OK and
    // stays as it was after Cancel.
    if (m_bBlackTextAxes) m_ts.m_Color = 0;
    return TRUE;
  }

  void OnOK() override {
    // A box the edit helpers refuse has been told to the user; the dialog
    // stays open with it.
    int variable = static_cast<const CComboBox*>(GetDlgItem(IDC_TS_VARIABLE))->GetCurSel();
    // The entries are read into locals first and stored only after all have passed. A refusal in a
    // later box thus leaves the settings without a mix of old and new values.
    double start = m_ts.m_Start, interval = m_ts.m_Interval, position = m_ts.m_LabelPositionPct;
    int d = m_ts.m_SigDigits, p = m_ts.m_PointsPerLine, s = m_ts.m_LabelSize;
    // The tests run in this order and stop at the first refusal, so the user hears about one box
    // at a time. The lower limit of 10 points per line is the same one ComputeContourSet applies.
    if (!TWUtility::EditToDouble(GetDlgItem(IDC_TS_START), start) ||
        !TWUtility::EditToDoubleTest(GetDlgItem(IDC_TS_INTERVAL), interval, 1, 0.0) ||
        !TWUtility::EditToIntRange(GetDlgItem(IDC_TS_DIGITS), d, 0, 10) ||
        !TWUtility::EditToIntRange(GetDlgItem(IDC_TS_POINTS), p, 10, 200) ||
        !TWUtility::EditToDoubleRange(GetDlgItem(IDC_TS_LABEL_POSITION), position, 0.0, 100.0) ||
        !TWUtility::EditToIntRange(GetDlgItem(IDC_TS_LABEL_SIZE), s, 1, 10))
      return;
    // GetCurSel gives -1 when nothing is selected; the former choice is then kept, here and for
    // the line type below.
    m_ts.m_ContourVariable = variable >= 0 ? variable : m_ts.m_ContourVariable;
    m_ts.m_Start = start;
    m_ts.m_Interval = interval;
    m_ts.m_SigDigits = d;
    m_ts.m_PointsPerLine = p;
    m_ts.m_LabelPositionPct = position;
    m_ts.m_LabelSize = s;
    const int line = static_cast<const CComboBox*>(GetDlgItem(IDC_TS_LINE))->GetCurSel();
    if (line >= 0) m_ts.m_LineType = line;
    CDynDlg::OnOK();
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDC_TS_HELP) {
      // The Help button is handled here and goes no further, even when there is no application
      // object to open the help.
      if (CWinApp* app = AfxGetApp()) app->WinHelp(kHelpContext, kHelpContextCommand);
      return TRUE;
    }
    return CDynDlg::OnCommand(wParam, lParam);
  }

 private:
  CXYPlotSetupTS& m_ts;
  bool m_bBlackTextAxes;
};

}  // namespace

INT_PTR RunTSPlotSetupDialog(CXYPlotSetupData& settings) {
  CXYPlotSetupTS copy(settings.m_TS);
  CTS_PlotSetupDlg dialog(copy, settings.m_BlackTextAxes != 0);
  const INT_PTR result = dialog.DoModal();
  // Reached with OK only, after OnOK has accepted every entry.
  if (result == IDOK) settings.m_TS.Copy(copy);
  return result;
}

}  // namespace CV2004
