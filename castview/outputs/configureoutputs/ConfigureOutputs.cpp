/*
 * Builds the eleven pages of the Configure Outputs sheet, runs the sheet modally and decides when
 * OK may close it. RunConfigureOutputsDialog fills one template per page, lines the templates up,
 * constructs the pages as locals, hands the sheet their addresses and then blocks in DoModal. OK
 * and Enter both end in OnButtonCancel, which calls SaveAllPages; that passes most results through
 * Saved and stops at the first shown page that refuses its input. Pages saved before a refusal
 * have already written to their records, so those records count only after IDOK.
 */
#include "castview/outputs/configureoutputs/ConfigureOutputs.h"

#include <string>

#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupData.h"
#include "platform/config/CTD.h"
#include "platform/config/ConfigCTD.h"

namespace CV2004 {

SAlarmSensors AlarmSensorsOf(const CCTD* configuration) {
  SAlarmSensors sensors;
  if (!configuration) return sensors;
  // FindSensor's result counts as found from 0 up, so a sensor at index 0 is present and a
  // negative result means none.
  const auto has = [configuration](int type) { return configuration->FindSensor(type, 0) >= 0; };
  sensors.altimeter = has(0);
  sensors.bottomContact = configuration->GetCTD_ID() == CTD_264PLUS || has(2);
  // The loop ends at the first pressure type found: with only type 46 fitted, 44 and 45 give
  // false, 46 gives true and 47 is not asked for.
  for (int type = 44; type <= 49 && !sensors.pressure; ++type) sensors.pressure = has(type);
  return sensors;
}

CConfigureOutputs::CConfigureOutputs(BOOL running, CProgramSetupData& setup, CConfigCTD& holder,
                                     CTextOutputClientsData& textOutputs, SAlarmSettings& deckUnitAlarms,
                                     CTWL65RemoteDisplaySettings& remoteDisplay, SAlarmSettingsPC& pcAlarms,
                                     LPCTSTR title, CWnd* parent)
    : CConfigurePropertySheet(setup, holder, textOutputs, deckUnitAlarms, remoteDisplay, pcAlarms, title, parent),
      m_bRunning(running) {}

// The OK button is taken here before the base sees it, so that closing depends on SaveAllPages;
// other commands go on to the base.
BOOL CConfigureOutputs::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_CONFIGURE_OK) {
    OnButtonCancel();
    return TRUE;
  }
  return CConfigurePropertySheet::OnCommand(wParam, lParam);
}

// Named as the sheet's OK handler always was; the Cancel button (13007)
// stays the base's and saves nothing.
void CConfigureOutputs::OnButtonCancel() {
  if (SaveAllPages(0)) EndDialog(IDOK);
}

void CConfigureOutputs::OnDefaultButtonPressed() { OnButtonCancel(); }

bool CConfigureOutputs::Saved(CPropertyPage* page, bool shown, int result) {
  // A page that was not shown passes whatever its result, because the text output pages return 0
  // from SaveAndValidate until their controls exist and would otherwise block OK. So shown false
  // with result 0 gives true, while shown true with result 0 brings the page to the front and
  // gives false.
  if (!shown || result) return true;
  SetActivePage(page);
  return false;
}

int CConfigureOutputs::SaveAllPages(int) {
  // A refused port keeps the sheet on the TCP/IP tab (the tab said which).
  if (m_pTcpIpPortsTab && !Saved(m_pTcpIpPortsTab, m_pTcpIpPortsTab->WasShown(), m_pTcpIpPortsTab->SaveAndValidate()))
    return 0;
  if (m_pSerialOutTab && !Saved(m_pSerialOutTab, m_pSerialOutTab->WasShown(), m_pSerialOutTab->SaveAndValidate()))
    return 0;
  if (m_pSharedFileTab && !Saved(m_pSharedFileTab, m_pSharedFileTab->WasShown(), m_pSharedFileTab->SaveAndValidate()))
    return 0;
  if (m_pTcpIpOutTab && !Saved(m_pTcpIpOutTab, m_pTcpIpOutTab->WasShown(), m_pTcpIpOutTab->SaveAndValidate()))
    return 0;
  // The header form's result is not looked at, so this page cannot hold the sheet open; the same
  // goes for the serial ports page below.
  if (m_pHeaderFormTab) m_pHeaderFormTab->SaveAndValidate();
  // Diagnostics writes its changes at once, and Mark Variables edits its list
  // in place: neither has anything left to store.
  if (m_pDeckUnitAlarmsTab &&
      !Saved(m_pDeckUnitAlarmsTab, m_pDeckUnitAlarmsTab->WasShown(), m_pDeckUnitAlarmsTab->SaveAndValidate()))
    return 0;
  if (m_pRemoteDisplayTab &&
      !Saved(m_pRemoteDisplayTab, m_pRemoteDisplayTab->WasShown(), m_pRemoteDisplayTab->SaveAndValidate()))
    return 0;
  if (m_pSerialPortsTab) m_pSerialPortsTab->SaveAndValidate();
  if (m_pPCAlarmsTab && !Saved(m_pPCAlarmsTab, m_pPCAlarmsTab->WasShown(), m_pPCAlarmsTab->SaveAndValidate()))
    return 0;
  return 1;
}

int RunConfigureOutputsDialog(BOOL running, CWnd* parent, CTextOutputClientsData& textOutputs,
                              CProgramSetupData& setup, CConfigCTD& holder, SAlarmSettings& deckUnitAlarms,
                              CTWL65RemoteDisplaySettings& remoteDisplay, SAlarmSettingsPC& pcAlarms,
                              CDiagnosticsSettingsAccess& diagnostics) {
  std::string title = "Configure Outputs";
  if (!setup.m_strSetupFilePath.empty()) title += " - " + setup.m_strSetupFilePath;
  CConfigureOutputs sheet(running, setup, holder, textOutputs, deckUnitAlarms, remoteDisplay, pcAlarms, title.c_str(),
                          parent);

  CBuildDlg serialOutBuilder(1024, 512), serialPortsBuilder(1024, 512), sharedFileBuilder(1024, 512),
      markBuilder(1024, 512), tcpOutBuilder(1024, 512), tcpPortsBuilder(1024, 512), deckBuilder(1024, 512),
      remoteBuilder(1024, 512), pcBuilder(1024, 512), headerBuilder(1024, 512), diagnosticsBuilder(1024, 512);
  BuildSerialDataOutTemplate(serialOutBuilder);
  BuildSerialPortsTabTemplate(serialPortsBuilder);
  BuildSharedFileOutTemplate(sharedFileBuilder);
  BuildMarkVariablesTemplate(markBuilder);
  BuildTcpIpOutTemplate(tcpOutBuilder);
  BuildTcpIpPortsTabTemplate(tcpPortsBuilder);
  BuildDeckUnitAlarmsTemplate(deckBuilder);
  BuildRemoteDisplayTemplate(remoteBuilder);
  BuildPCAlarmsTemplate(pcBuilder);
  BuildHeaderFormTabTemplate(headerBuilder);
  BuildDiagnosticsTabTemplate(diagnosticsBuilder);
  // Has to follow the eleven Build calls, since it works on the finished templates, and comes
  // before the pages are constructed from them.
  CBuildDlg::AdjustPlacementForPropertySheet({&serialOutBuilder, &serialPortsBuilder, &sharedFileBuilder, &markBuilder,
                                              &tcpOutBuilder, &tcpPortsBuilder, &deckBuilder, &remoteBuilder,
                                              &pcBuilder, &headerBuilder, &diagnosticsBuilder});

  // GetCTD may return null: AlarmSensorsOf then gives its defaults, and the next line tests the
  // pointer before asking for the ID.
  const SAlarmSensors sensors = AlarmSensorsOf(holder.GetCTD());
  const BOOL is264plus = holder.GetCTD() && holder.GetCTD()->GetCTD_ID() == CTD_264PLUS;
  CConfigureOutputsSerialOut serialOutTab(running, serialOutBuilder, holder, textOutputs.m_SerialOutputData);
  CConfigureInputsTabSerialPorts serialPortsTab(serialPortsBuilder, setup,
                                                textOutputs.m_SerialOutputData.m_SerialPortConfig,
                                                remoteDisplay.m_nComPort, holder, running ? 3 : 2);
  CConfigureOutputsSharedFile sharedFileTab(running, sharedFileBuilder, holder, textOutputs.m_SharedFileOutputData);
  CConfigureOutputsMarkVariables markTab(running, markBuilder, holder, textOutputs.m_MarkVariablesOutputData);
  CConfigureOutputsWindowsSockets tcpOutTab(running, tcpOutBuilder, holder, textOutputs.m_WindowsSocketOutputData);
  CConfigureInputsTabWindowsSocketsAcq tcpPortsTab(tcpPortsBuilder, setup, 0, running ? 1 : 0);
  CConfigureOutputs64plusAlarms deckTab(running, deckBuilder, deckUnitAlarms, sensors, is264plus);
  CConfigureOutputsRemoteDisplay remoteTab(running, remoteBuilder, remoteDisplay, sensors);
  CConfigureOutputs_PC_Alarms pcTab(running, pcBuilder, pcAlarms, sensors);
  CConfigureOutputsTabHeaderForm headerTab(running, headerBuilder, setup.m_headerForm);
  CConfigureOutputsDiagnostics diagnosticsTab(running, diagnosticsBuilder, diagnostics);

  // The sheet holds plain pointers to these locals; they stay valid through DoModal because the
  // pages live until this function returns. SaveAllPages skips a pointer left null, so a page
  // missing here would be shown but not saved.
  sheet.m_pSerialOutTab = &serialOutTab;
  sheet.m_pSerialPortsTab = &serialPortsTab;
  sheet.m_pSharedFileTab = &sharedFileTab;
  sheet.m_pMarkVariablesTab = &markTab;
  sheet.m_pTcpIpOutTab = &tcpOutTab;
  sheet.m_pTcpIpPortsTab = &tcpPortsTab;
  sheet.m_pDeckUnitAlarmsTab = &deckTab;
  sheet.m_pRemoteDisplayTab = &remoteTab;
  sheet.m_pPCAlarmsTab = &pcTab;
  sheet.m_pHeaderFormTab = &headerTab;
  sheet.m_pDiagnosticsTab = &diagnosticsTab;
  // This is the order of the tabs, starting with serial out; SaveAllPages has its own order,
  // starting with the TCP/IP ports.
  for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{
           &serialOutTab, &serialPortsTab, &sharedFileTab, &markTab, &tcpOutTab, &tcpPortsTab, &deckTab, &remoteTab,
           &pcTab, &headerTab, &diagnosticsTab})
    sheet.AddPage(page);

  CClientManager* hub = GetClientManager();
  // The hub is told of the modal state on both sides of DoModal, so the two calls must stay
  // paired; without a hub the sheet runs all the same.
  if (hub) hub->EnterModalState();
  const INT_PTR result = sheet.DoModal();
  if (hub) hub->LeaveModalState();
  return static_cast<int>(result);
}

}  // namespace CV2004
