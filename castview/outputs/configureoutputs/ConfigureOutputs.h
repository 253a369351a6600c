#pragma once
// Configure Outputs: the sheet in which everything that leaves Castview
// during a cast is set up (converted data to a serial port, a shared file
// and TCP clients, raw data to TCP clients, the mark variables, the alarms,
// the remote display, the header form and the diagnostics logs). It edits
// the copies its caller hands in; the caller applies them only after IDOK.
#include "castview/outputs/ConfigurePortTabs.h"
#include "castview/outputs/ConfigurePropertySheet.h"
#include "castview/outputs/configureoutputs/AlarmTabs.h"
#include "castview/outputs/configureoutputs/DiagnosticsTab.h"
#include "castview/outputs/configureoutputs/TextOutputTabs.h"
#include "castview/outputs/headerform/HeaderPropertyPage.h"

namespace CV2004 {

// What the alarm pages learn from the configuration: an altimeter (sensor
// type 0), a bottom contact switch (a TWL 264plus, else sensor type 2) and
// a pressure sensor (types 44 to 49).
SAlarmSensors AlarmSensorsOf(const CCTD* configuration);

class CConfigureOutputs : public CConfigurePropertySheet {
 public:
  CConfigureOutputs(BOOL running, CProgramSetupData& setup, CConfigCTD& holder, CTextOutputClientsData& textOutputs,
                    SAlarmSettings& deckUnitAlarms, CTWL65RemoteDisplaySettings& remoteDisplay,
                    SAlarmSettingsPC& pcAlarms, LPCTSTR title, CWnd* parent);

  // Stores every page shown, in the save order; 0 leaves the sheet on the
  // tab whose number was refused.
  int SaveAllPages(int argument) override;
  void OnDefaultButtonPressed() override;
  // The OK button's path: every page saved, then IDOK.
  void OnButtonCancel();

  BOOL m_bRunning;
  CConfigureInputsTabWindowsSocketsAcq* m_pTcpIpPortsTab = nullptr;
  CConfigureOutputsSerialOut* m_pSerialOutTab = nullptr;
  CConfigureOutputsMarkVariables* m_pMarkVariablesTab = nullptr;
  CConfigureOutputsSharedFile* m_pSharedFileTab = nullptr;
  CConfigureOutputsWindowsSockets* m_pTcpIpOutTab = nullptr;
  CConfigureOutputs64plusAlarms* m_pDeckUnitAlarmsTab = nullptr;
  CConfigureOutputsRemoteDisplay* m_pRemoteDisplayTab = nullptr;
  CConfigureOutputsTabHeaderForm* m_pHeaderFormTab = nullptr;
  CConfigureOutputsDiagnostics* m_pDiagnosticsTab = nullptr;
  CConfigureInputsTabSerialPorts* m_pSerialPortsTab = nullptr;
  CConfigureOutputs_PC_Alarms* m_pPCAlarmsTab = nullptr;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // False (the sheet then shows the page) when a page shown refused its numbers.
  bool Saved(CPropertyPage* page, bool shown, int result);
};

// Builds and runs the sheet on the copies: IDOK after OK or Enter, IDCANCEL
// after Cancel. The diagnostics tab writes through `diagnostics` at once.
int RunConfigureOutputsDialog(BOOL running, CWnd* parent, CTextOutputClientsData& textOutputs,
                              CProgramSetupData& setup, CConfigCTD& holder, SAlarmSettings& deckUnitAlarms,
                              CTWL65RemoteDisplaySettings& remoteDisplay, SAlarmSettingsPC& pcAlarms,
                              CDiagnosticsSettingsAccess& diagnostics);

}  // namespace CV2004
