/*
 * Decides which variables the input file and the configuration allow, and opens the dialog that
 * picks them. CheckInputFile stores the file's sensors and time basis in the File Setup page;
 * Derivable judges the chosen variables by them, and the Data Setup page passes them to the
 * dialog. Both pages work on the setup's one m_CalcArray, so a variable dropped by a file check is
 * also gone from the dialog.
 */
#include "processing/modules/derive/DerivePages.h"

#include "platform/calc/StaticDataPage.h"
#include "platform/config/CTD.h"
#include "processing/framework/DataPageLayout.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/modules/derive/Derive.h"
#include "processing/modules/derive/DeriveCalcDlg.h"

using P = CDerive_DataPage;

CDerive_FilePropPage::CDerive_FilePropPage(CDerive* module)
    : CMiscellaneousFilePageOf(module), m_Sensors(Stepdeck::AllInputSensors()) {}

int CDerive_FilePropPage::CheckInputFile(const std::string& path) {
  if (CheckInputFileExists(path)) return 1;
  CCalcArray variables;
  if (!Stepdeck::ReadCnvVariablesReported(path, variables, nullptr)) return 0;
  Stepdeck::SInputSensors sensors = Stepdeck::ReadInputSensors(variables);
  const CCTD* configuration = m_pModule->m_ConfigCTD.GetCTD();
  // Missing data is reported before a missing configuration, so a file without pressure is refused
  // for its pressure even when no configuration is loaded.
  const char* missing = Stepdeck::MissingInputText(sensors);
  if (missing == nullptr && configuration == nullptr) missing = "Config CTD is missing";
  if (missing != nullptr) return RefuseInput(missing, path);
  // Oxygen that the configuration has no sensor for is taken out of the local sensors with a
  // warning, and the file is still accepted.
  if (Stepdeck::DropUnbackedOxygen(sensors, configuration, true)) WarnUnbackedOxygen(path);
  std::string unit, value;
  if (!Stepdeck::ReadCnvIntervalReported(path, unit, value)) return 0;
  // Set after the refusals above, which leave the former values in place, and before
  // RemoveUnderivable, whose callback reads these members.
  m_Sensors = sensors;
  m_bTimeBased = unit == "seconds";
  return RemoveUnderivable(Setup().m_CalcArray, [this](const CCalc& c) { return Derivable(c); });
}

bool CDerive_FilePropPage::Derivable(const CCalc& calc) const {
  const Stepdeck::SInputSensors& s = m_Sensors;
  // Any ordinal other than 1 is judged as the primary sensor.
  const int i = calc.GetOrdinal() == 1 ? 1 : 0;
  switch (calc.GetCalcID()) {
    case 0:
    case 18: return m_bTimeBased;
    case 13: return s.C[0] && s.C[1];
    // The primary 15 is accepted without a look at the sensors, as the dialog's tree lists it
    // unconditionally.
    case 15: return i == 0 || (s.T[1] && s.C[1]);
    case 16:
    case 71: return s.T[0] && s.T[1] && s.C[0] && s.C[1];
    case 51: return m_bTimeBased && s.O52[i] && s.O56[i];
    case 55: return m_bTimeBased && s.O57[i];
    case 62:
    case 63: return s.T[i];
    case 70: return s.T[i] && s.C[i];
    case 82: return s.T[0] && s.T[1];
    default: return true;
  }
}

int CDerive_FilePropPage::ConfirmConfigurationChange(int reason) {
  const CCTD* configuration = m_pModule->m_ConfigCTD.GetCTD();
  if (configuration == nullptr) return 1;
  return RemoveUnconfigured(
      Setup().m_CalcArray,
      [configuration](const CCalc& c) {
        const int i = c.GetOrdinal();
        // Variable 51 needs both sensor types at the same ordinal; a negative index means that
        // none was found.
        if (c.GetCalcID() == 51) return configuration->FindSensor(36, i) >= 0 && configuration->FindSensor(39, i) >= 0;
        if (c.GetCalcID() == 55) return Find_TWL85_Sensor_Channel(configuration, i) >= 0;
        return true;
      },
      reason);
}

int CDerive_FilePropPage::CanStartProcessing() {
  if (Setup().m_CalcArray.GetSize() == 0)
    return RefuseNothingToDo("Derived variables have not been selected.", P::IDC_SELECT_DERIVED);
  if (!RefuseUnsupported({&Setup().m_CalcArray})) return 0;
  // Done last, so a refused start does not take the settings.
  TakeCalculationSettings();
  return 1;
}

void CDerive_DataPage::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_MODALFRAME, "Data Setup");
  b.SetMargins(8, 6);
  Stepdeck::AddPushButton(b, IDC_SELECT_DERIVED, "Select Derived Variables...", 0, 0);
  b.SetControl(IDC_EOS80_NOTE, WC_STATIC, WS_VISIBLE | SS_LEFT,
               "The thermodynamic properties computed by this module are based on EOS-80.\n\nUse the Derive "
               "TEOS-10 module to compute variables based on TEOS-10.",
               276, 72);
  // The note is placed relative to the button, which must therefore be added first.
  b.PosBelow(IDC_EOS80_NOTE, IDC_SELECT_DERIVED, 12, CBuildDlg::kAlignLeft);
}

CDerive_DataPage::CDerive_DataPage(CBuildDlg& builder, CDerivePsu* setup, CDerive_FilePropPage* filePage)
    : CModuleDataPage(builder, filePage), m_pSetup(setup), m_pDeriveFilePage(filePage) {}

void CDerive_DataPage::LoadControls() {
  // Without an input file there are no checked sensors to choose by, so the button stays grey.
  if (CWnd* w = GetDlgItem(IDC_SELECT_DERIVED)) w->EnableWindow(m_pSetup->GetInputFileCount() > 0 ? TRUE : FALSE);
}

BOOL CDerive_DataPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_SELECT_DERIVED && HIWORD(wParam) == BN_CLICKED) {
    // The result is not needed, because the dialog is given the setup's own list.
    CDeriveCalcDlg::SelectDerivedVariables(&m_pSetup->m_CalcArray, m_pDeriveFilePage->m_Sensors,
                                           m_pDeriveFilePage->m_bTimeBased,
                                           m_pDeriveFilePage->m_pModule->m_ConfigCTD.GetCTD(),
                                           m_pDeriveFilePage->m_pCalcPage, this);
    return TRUE;
  }
  return CModuleDataPage::OnCommand(wParam, lParam);
}
