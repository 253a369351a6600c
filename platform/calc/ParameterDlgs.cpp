/*
 * Builds small modal dialogs at run time for the settings of single calculations, all through
 * RunFields, which lays out whichever static-data fields it is given. Edits move outward through
 * copies: the dialog's OK writes to the copy in RunFields, which writes to its caller's data, and
 * DisplayCalcParameterDlg passes its own copy on last. Cancel at the innermost step therefore
 * leaves the caller's settings as they were. HasCalcParameters decides which calculations get that
 * far.
 */
#include "platform/calc/ParameterDlgs.h"

#include <algorithm>
#include <initializer_list>

#include "platform/builddlg/DynDlg.h"
#include "platform/calc/CalcClasses.h"
#include "platform/calc/StaticDataPage.h"

namespace CalcCTD {

namespace {

// Names the optional heading, the one control here that is not a field of the static settings, its
// label or a button.
enum : UINT { IDC_PARAMETER_NAME = 13210 };

// A dialog over some fields of the static settings, in the page's controls,
// so filling and checking are the page's own.
class CStaticFieldsDlg : public CDynDlg {
 public:
  CStaticFieldsDlg(CBuildDlg& builder, SCalcStaticData& data, CWnd* parent) : CDynDlg(builder, parent), m_data(data) {}
  BOOL OnInitDialog() override {
    CDynDlg::OnInitDialog();
    StaticDataToPage(this, m_data);
    return TRUE;
  }
  void OnOK() override {
    // Checked on a copy: when PageToStaticData refuses the input, the dialog stays open and m_data
    // keeps its old values.
    SCalcStaticData edited = m_data;
    if (!PageToStaticData(this, edited)) return;
    m_data = edited;
    CDynDlg::OnOK();
  }

 private:
  // A reference to the caller's object, which must outlive the dialog.
  SCalcStaticData& m_data;
};

// Expects one of the two check box ids; anything but IDC_APPLY_TAU gets the hysteresis text.
const char* CheckText(UINT id) {
  return id == IDC_APPLY_TAU ? "Apply oxygen tau correction" : "Apply oxygen hysteresis correction";
}

// Lays out `name` (when given) above the fields, then OK and Cancel; runs
// the dialog on a copy and gives it back only when confirmed.
BOOL RunFields(LPCTSTR title, LPCTSTR name, std::initializer_list<UINT> fields, SCalcStaticData& data, CWnd* parent) {
  CBuildDlg b;
  b.SetDlg(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, title);
  b.SetMargins(8, 6);
  // All labels get the width of the widest plus 8, so the inputs line up in one column: extents of
  // 60 and 90 make both labels 98 wide.
  int labels = 0;
  for (UINT id : fields)
    if (const char* label = StaticDataFieldLabel(id)) labels = std::max(labels, b.FindExtent(label));
  labels += 8;
  UINT previous = 0;
  // Stacks controls downward. While previous is 0 the control goes to the top left corner; later
  // ones hang below the one placed before, so the order of calls is the order on screen.
  auto place = [&](UINT id) {
    if (previous == 0) {
      b.SetX(8, id);
      b.SetY(8, id);
    } else {
      b.PosBelow(id, previous, 4, CBuildDlg::kAlignLeft);
    }
    previous = id;
  };
  if (name != nullptr && *name != '\0') {
    b.SetControl(IDC_PARAMETER_NAME, WC_STATIC, WS_VISIBLE | SS_LEFT, name, b.FindExtent(name) + 4, 10);
    place(IDC_PARAMETER_NAME);
  }
  for (UINT id : fields) {
    // A check box carries its own text, so it gets no separate label and takes a row by itself.
    if (id == IDC_APPLY_TAU || id == IDC_APPLY_HYSTERESIS) {
      b.SetControl(id, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, CheckText(id),
                   b.FindExtent(CheckText(id)) + 20, 10);
      place(id);
      continue;
    }
    // The label takes the id just below its field's, so id - 1 must not belong to another control
    // in the same dialog.
    b.SetControl(id - 1, WC_STATIC, WS_VISIBLE | SS_LEFT, StaticDataFieldLabel(id), labels, 12);
    // The label, not the input, joins the stack, which keeps the next row at the left margin.
    place(id - 1);
    if (id == IDC_PTA_MULTIPLIER)
      b.SetComboBox(id, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 60, 40);
    else
      b.SetControl(id, WC_EDIT, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "", 50, 12);
    b.PosRight(id, id - 1, 4, CBuildDlg::kAlignTop);
  }
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 40, 14);
  // previous is the last row's label or check box here, so the buttons start at the left margin
  // too.
  b.PosBelow(IDOK, previous, 12, CBuildDlg::kAlignLeft);
  b.SetControl(IDCANCEL, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 40, 14);
  b.PosRight(IDCANCEL, IDOK, 4, CBuildDlg::kAlignTop);
  SCalcStaticData edited = data;
  CStaticFieldsDlg dialog(b, edited, parent);
  if (dialog.DoModal() != IDOK) return FALSE;
  data = edited;
  return TRUE;
}

}  // namespace

BOOL CWindowSizeDlg::DisplayWindowSizeDlg(LPCTSTR name, double& windowSize, CWnd* parent) {
  // Only a carrier for the one value: the fields not listed for RunFields are neither shown nor
  // copied back.
  SCalcStaticData data;
  data.m_dOxygenWindowSize = windowSize;
  // The oxygen window field serves any window size; the descent rate's comes through here as well.
  if (!RunFields("Window Size", name, {IDC_OXYGEN_WINDOW}, data, parent)) return FALSE;
  windowSize = data.m_dOxygenWindowSize;
  return TRUE;
}

BOOL CWindowSizeTauDlg::DisplayWindowSizeTauDlg(LPCTSTR name, double& windowSize, int& tau, int* hysteresis,
                                                CWnd* parent) {
  SCalcStaticData data;
  data.m_dOxygenWindowSize = windowSize;
  data.m_bApplyTauCorrection = tau;
  if (hysteresis != nullptr) data.m_bApplyHysteresisCorrection = *hysteresis;
  // A null hysteresis leaves out its check box, and the setting is then neither read nor written.
  const BOOL ok = hysteresis != nullptr
                      ? RunFields("Window Size", name, {IDC_OXYGEN_WINDOW, IDC_APPLY_TAU, IDC_APPLY_HYSTERESIS}, data, parent)
                      : RunFields("Window Size", name, {IDC_OXYGEN_WINDOW, IDC_APPLY_TAU}, data, parent);
  if (!ok) return FALSE;
  windowSize = data.m_dOxygenWindowSize;
  tau = data.m_bApplyTauCorrection;
  if (hysteresis != nullptr) *hysteresis = data.m_bApplyHysteresisCorrection;
  return TRUE;
}

BOOL CHysteresisDlg::DisplayHysteresisDlg(int& hysteresis, CWnd* parent) {
  SCalcStaticData data;
  data.m_bApplyHysteresisCorrection = hysteresis;
  if (!RunFields("Oxygen Hysteresis", nullptr, {IDC_APPLY_HYSTERESIS}, data, parent)) return FALSE;
  hysteresis = data.m_bApplyHysteresisCorrection;
  return TRUE;
}

BOOL CAvgSoundVelocityDlg::DisplayAverageSoundVelocityDlg(int kind, SCalcStaticData& data, CWnd* parent) {
  (void)kind;
  return RunFields("Average Sound Velocity", nullptr,
                   {IDC_LATITUDE, IDC_AVGSV_MIN_PRESSURE, IDC_AVGSV_MIN_SALINITY, IDC_AVGSV_PRESSURE_WINDOW,
                    IDC_AVGSV_TIME_WINDOW},
                   data, parent);
}

BOOL CDepthDlg::DisplayDepthDlg(SCalcStaticData& data, CWnd* parent) {
  return RunFields("Depth", nullptr, {IDC_LATITUDE}, data, parent);
}

BOOL CPlumeAnomalyDlg::DisplayPlumeAnomalyDlg(SCalcStaticData& data, CWnd* parent) {
  return RunFields("Plume Anomaly", nullptr,
                   {IDC_PLUME_THETA_B, IDC_PLUME_SALINITY_B, IDC_PLUME_RATIO, IDC_PLUME_REFERENCE_PRESSURE}, data,
                   parent);
}

BOOL CPotentialTempAnomalyDlg::DisplayPotentialTempAnomalyDlg(SCalcStaticData& data, CWnd* parent) {
  return RunFields("Potential Temperature Anomaly", nullptr, {IDC_PTA_A0, IDC_PTA_A1, IDC_PTA_MULTIPLIER}, data,
                   parent);
}

// The ids accepted here must match the cases of DisplayCalcParameterDlg: one added only here opens
// no dialog and returns FALSE, one added only there is never reached.
BOOL HasCalcParameters(const CCalc* calc) {
  if (calc == nullptr) return FALSE;
  switch (calc->GetCalcID()) {
    case 0: case 2: case 18: case 51: case 55: case 57: case 61: case 63: return TRUE;
    // The cast relies on id 17 belonging to CDepthCalc alone. The depth dialog offers just the
    // latitude, and it is shown for salt water only.
    case 17: return static_cast<const CDepthCalc*>(calc)->IsSaltWater();
    default: return FALSE;
  }
}

BOOL DisplayCalcParameterDlg(const CCalc* calc, SCalcStaticData& data, CWnd* parent) {
  if (!HasCalcParameters(calc)) return FALSE;
  // Kept in a local so that the pointer from c_str() stays valid while the dialog runs.
  const std::string name = calc->FullName();
  SCalcStaticData edited = data;
  BOOL ok = FALSE;
  switch (calc->GetCalcID()) {
    case 0:
    case 18:  // descent rate and acceleration share one window
      // Calculations 0 and 18 edit the same setting, so a change made for one also holds for the
      // other.
      ok = CWindowSizeDlg::DisplayWindowSizeDlg(name.c_str(), edited.m_dDescentRateWindowSize, parent);
      break;
    case 51: ok = CWindowSizeDlg::DisplayWindowSizeDlg(name.c_str(), edited.m_dOxygenWindowSize, parent); break;
    case 55:
      ok = CWindowSizeTauDlg::DisplayWindowSizeTauDlg(name.c_str(), edited.m_dOxygenWindowSize,
                                                      edited.m_bApplyTauCorrection,
                                                      &edited.m_bApplyHysteresisCorrection, parent);
      break;
    case 57: ok = CHysteresisDlg::DisplayHysteresisDlg(edited.m_bApplyHysteresisCorrection, parent); break;
    case 2: ok = CAvgSoundVelocityDlg::DisplayAverageSoundVelocityDlg(0, edited, parent); break;
    case 17: ok = CDepthDlg::DisplayDepthDlg(edited, parent); break;
    case 61: ok = CPlumeAnomalyDlg::DisplayPlumeAnomalyDlg(edited, parent); break;
    case 63: ok = CPotentialTempAnomalyDlg::DisplayPotentialTempAnomalyDlg(edited, parent); break;
    default: break;
  }
  if (ok) data = edited;
  return ok;
}

}  // namespace CalcCTD
