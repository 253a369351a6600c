/*
 * Connects the two pages of the bottle summary sheet. The file page reads the variables and
 * sensors of an input file, drops selected variables that it or the configuration cannot support,
 * and decides whether processing may start. The data page edits the setup directly and takes the
 * sensor flags from the file page when it opens the derived-variable dialog.
 */
#include "processing/modules/bottletab/BottletabPages.h"

#include "platform/calc/CalcClasses.h"
#include "platform/config/CTD.h"
#include "processing/framework/CalcListSelectDlg.h"
#include "processing/framework/DataPageLayout.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/modules/bottletab/Bottletab.h"
#include "processing/modules/bottletab/BottletabCalcDlg.h"

using P = CBottletab_DataPage;

// Until a file has been read, all sensors count as present, so nothing is ruled out too early.
CBottletab_FilePropPage::CBottletab_FilePropPage(CBottletab* module)
    : CDeriveFilePropPageOf<CBottletabPsu>(module), m_Sensors(Stepdeck::AllInputSensors()) {}

int CBottletab_FilePropPage::CheckInputFile(const std::string& path) {
  if (CheckInputFileExists(path)) return 1;
  CCalcArray variables;
  if (!Stepdeck::ReadCnvVariablesReported(path, variables, nullptr)) return 0;
  Stepdeck::SInputSensors sensors = Stepdeck::ReadInputSensors(variables);
  // The bottle summary derives from the instrument's own conductivity only.
  for (int i = 0; i < 2; ++i) sensors.C[i] = Stepdeck::HasVariable(variables, 12, i);
  // Either S flag sets both: {false, true} becomes {true, true}. A file with T[1] and a single S
  // can therefore still derive the second 15.
  sensors.S[0] = sensors.S[1] = sensors.S[0] || sensors.S[1];
  if (const char* missing = Stepdeck::MissingInputText(sensors)) return RefuseInput(missing, path);
  if (Stepdeck::DropUnbackedOxygen(sensors, m_pModule->m_ConfigCTD.GetCTD(), false)) WarnUnbackedOxygen(path);
  // Stored only after the refusals above, so a refused file leaves the earlier flags in place. It
  // must come before RemoveUnderivable, whose test reads them through Derivable.
  m_Sensors = sensors;
  CBottletabPsu& s = Setup();
  if (!TakeFileVariables(path, nullptr, s.m_AverageCalcArray, s.m_SelectArray, 0)) return 0;
  return RemoveUnderivable(s.m_DeriveCalcArray, [this](const CCalc& c) { return Derivable(c); });
}

// Tells whether the sensors last stored can supply a calculation. The conditions here match those
// by which the dialog's FillTree offers the same numbers; a number not listed is kept.
bool CBottletab_FilePropPage::Derivable(const CCalc& calc) const {
  const Stepdeck::SInputSensors& s = m_Sensors;
  // An ordinal other than 1 is treated as the first sensor, which keeps the index inside the
  // two-element arrays.
  const int i = calc.GetOrdinal() == 1 ? 1 : 0;
  switch (calc.GetCalcID()) {
    case 15: return i == 0 || (s.T[1] && (s.C[1] || s.S[1]));
    case 51: return s.O52[i] && s.O56[i];
    case 55: return s.O57[i];
    case 62: return s.T[i];
    case 70: return s.T[i] && s.C[i];
    default: return true;
  }
}

int CBottletab_FilePropPage::ConfirmConfigurationChange(int reason) {
  const CCTD* configuration = m_pModule->m_ConfigCTD.GetCTD();
  // Without a configuration there is nothing to compare against, so the change is accepted.
  if (configuration == nullptr) return 1;
  return RemoveUnconfigured(
      Setup().m_DeriveCalcArray,
      [configuration](const CCalc& c) {
        const int i = c.GetOrdinal();
        // Calculation 51 needs two sensor types at the same ordinal; one of them alone is not
        // enough.
        if (c.GetCalcID() == 51) return configuration->FindSensor(36, i) >= 0 && configuration->FindSensor(39, i) >= 0;
        if (c.GetCalcID() == 55) return configuration->FindSensor(38, i) >= 0;
        return true;
      },
      reason);
}

int CBottletab_FilePropPage::CanStartProcessing() {
  const CBottletabPsu& s = Setup();
  if (!RefuseUnsupported({&s.m_AverageCalcArray, &s.m_DeriveCalcArray})) return 0;
  // One nonzero tick is enough to start; the array may be empty, and then the derived list
  // decides.
  for (int tick : s.m_SelectArray)
    if (tick != 0) return 1;
  if (s.m_DeriveCalcArray.GetSize() > 0) return 1;
  return RefuseNothingToDo("Averaged and/or derived variables have not been selected.", P::IDC_SELECT_AVERAGED, false);
}

void CBottletab_DataPage::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_MODALFRAME, "Data Setup");
  b.SetMargins(8, 6);
  Stepdeck::AddCheckBox(b, IDC_MIN_MAX, "Output min/max values for averaged variables", 0, 0);
  Stepdeck::AddPushButton(b, IDC_SELECT_AVERAGED, "Select Averaged Variables...", IDC_MIN_MAX, 12);
  Stepdeck::AddPushButton(b, IDC_SELECT_DERIVED, "Select Derived Variables...", IDC_SELECT_AVERAGED, 12);
  Stepdeck::AddCheckBox(b, IDC_TAU_CORRECTION, "Apply Tau correction", IDC_SELECT_DERIVED, 23);
  b.SetX(b.GetX(IDC_TAU_CORRECTION) + 5, IDC_TAU_CORRECTION);
  // The box takes its width from the check box it surrounds, so that control has to exist first.
  // Both hang below the same button, at 23 and 12 units, which puts the check box 11 units below
  // the top of the frame.
  b.SetControl(IDC_OXYGEN_GROUP, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "Oxygen", b.GetWidth(IDC_TAU_CORRECTION) + 16, 28);
  b.PosBelow(IDC_OXYGEN_GROUP, IDC_SELECT_DERIVED, 12, CBuildDlg::kAlignLeft);
}

CBottletab_DataPage::CBottletab_DataPage(CBuildDlg& builder, CBottletabPsu* setup, CBottletab_FilePropPage* filePage)
    : CModuleDataPage(builder, filePage), m_pSetup(setup), m_pBottleFilePage(filePage) {}

void CBottletab_DataPage::LoadControls() {
  CheckDlgButton(IDC_MIN_MAX, m_pSetup->m_OutputMinMaxValues ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_TAU_CORRECTION, m_pSetup->m_ApplyTauCorrection ? BST_CHECKED : BST_UNCHECKED);
  // Both selections depend on the variables of an input file, so their buttons stay disabled while
  // the list is empty.
  const BOOL files = m_pSetup->GetInputFileCount() > 0 ? TRUE : FALSE;
  for (UINT id : {IDC_SELECT_AVERAGED, IDC_SELECT_DERIVED})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(files);
}

bool CBottletab_DataPage::ReadControls() {
  m_pSetup->m_OutputMinMaxValues = IsDlgButtonChecked(IDC_MIN_MAX) == BST_CHECKED ? 1 : 0;
  m_pSetup->m_ApplyTauCorrection = IsDlgButtonChecked(IDC_TAU_CORRECTION) == BST_CHECKED ? 1 : 0;
  // The calculation library reads this static flag, so it has to follow the setup each time the
  // controls are read.
  COxTWL_Calc::m_bDoOxygenTauCorrection = m_pSetup->m_ApplyTauCorrection;
  return true;
}

BOOL CBottletab_DataPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_SELECT_AVERAGED) {
    // Brings the ticks to one per variable before the dialog pairs them by index. With 3 ticks and
    // 5 variables, two zeros are added and the first three stay.
    m_pSetup->m_SelectArray.resize(static_cast<std::size_t>(m_pSetup->m_AverageCalcArray.GetSize()), 0);
    CCalcListSelectDlg::DisplayCalcListSelectDlg(m_pSetup->m_AverageCalcArray, m_pSetup->m_SelectArray,
                                                 "Select Averaged Variables", "Average", this);
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_SELECT_DERIVED) {
    // The flags are those of the last accepted file, so the tree offers what that file can supply.
    CBottletabCalcDlg dialog(&m_pSetup->m_DeriveCalcArray, m_pBottleFilePage->m_Sensors,
                             m_pBottleFilePage->m_pModule->m_ConfigCTD.GetCTD(), this);
    if (dialog.BuildCalcDlg(30)) dialog.DoModal();
    return TRUE;
  }
  return CModuleDataPage::OnCommand(wParam, lParam);
}
