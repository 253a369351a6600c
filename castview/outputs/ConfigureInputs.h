#pragma once
// Configure Inputs: the sheet in which everything that comes into a run is
// set up (the instrument configuration, the serial and TCP/IP ports, the
// water sampler, the calculation settings, the TWL 264plus pump control).
// It edits the copies its caller hands in; the caller applies them only
// after OK.
#include "castview/outputs/ConfigurePortTabs.h"
#include "castview/outputs/ConfigurePropertySheet.h"
#include "castview/outputs/InstrumentConfigurationTab.h"
#include "castview/outputs/WaterSamplerTab.h"

namespace CV2004 {

enum EPumpControlTabControl : UINT {
  IDD_PUMP_CONTROL = 163,
  IDC_ENABLE_PUMP_CONTROL = 1118,
  IDC_PUMP_CONTROL_NOTE = 1119,
  IDC_PUMP_PORT_NOTE = 1120,
};
inline constexpr UINT WM_FOCUS_FAILED_CONTROL = 1357;

// Results of RunConfigureInputsDialog.
enum EConfigureInputsResult {
  kConfigureInputsNotRun = 0,
  kConfigureInputsAccepted = 1,
  kConfigureInputsCancelledAfterChange = 2,
  kConfigureInputsCancelled = 3,
};

void BuildPumpControlTabTemplate(CBuildDlg& builder);

class CConfigureInputsTabPumpControl : public CDynPropertyPage {
 public:
  CConfigureInputsTabPumpControl(CBuildDlg& builder, CProgramSetupData& setup, CConfigCTD& holder);
  BOOL OnInitDialog() override;
  // The check box is live, and the port note shown, for a TWL 264plus only.
  void OnInstrumentConfigurationChange();
  // Stores the check box once the tab was shown.
  void SaveAndValidate();

 private:
  bool IsPumpInstrument() const;

  CProgramSetupData& m_setup;
  CConfigCTD& m_holder;
  bool m_bShown = false;
};

class CConfigureInputsTabMiscellaneous : public CDynPropertyPage {
 public:
  CConfigureInputsTabMiscellaneous(CBuildDlg& builder, CProgramSetupData& setup);
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The record's defaults into the choice and the edits; the check boxes keep what they show.
  void OnSetDefaults();
  // 1 when stored (or never shown), 0 after telling the user of a bad number.
  int SaveAndValidate();

 private:
  CProgramSetupData& m_setup;
  bool m_bShown = false;
};

class CConfigureInputs : public CConfigurePropertySheet, public CInstrumentConfigurationTabHost {
 public:
  CConfigureInputs(CProgramSetupData& setup, CConfigCTD& holder, CTextOutputClientsData& textOutputs,
                   SAlarmSettings& deckUnitAlarms, CTWL65RemoteDisplaySettings& remoteDisplay,
                   SAlarmSettingsPC& pcAlarms, LPCTSTR title, CWnd* parent);

  BOOL OnInitDialog() override;
  int SaveAllPages(int argument) override;
  void OnDefaultButtonPressed() override;
  void OnButtonSaveAndExit();
  // Validates the tabs in order and stores them into the copies; 0 leaves
  // the sheet on the tab that failed.
  int SaveAndValidate();
  void OnInstrumentConfigurationChange() override;

  CConfigureInputsTabInstrumentConfiguration* m_pInstrumentTab = nullptr;
  CConfigureInputsTabSerialPorts* m_pSerialPortsTab = nullptr;
  CConfigureInputsTabWaterSampler* m_pWaterSamplerTab = nullptr;
  CConfigureInputsTabWindowsSocketsAcq* m_pTcpIpPortsTab = nullptr;
  CConfigureInputsTabMiscellaneous* m_pMiscellaneousTab = nullptr;
  CConfigureInputsTabPumpControl* m_pPumpControlTab = nullptr;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// Runs Configure Inputs on the copies: 1 OK, 2 cancelled after the
// instrument configuration changed, 3 cancelled, 0 not run.
int RunConfigureInputsDialog(CWnd* parent, CProgramSetupData& setup, SSerialPortConfig& serialOutputPort,
                             int& remoteDisplayPort, CConfigCTD& holder, int firstTab);

}  // namespace CV2004
