/*
 * Runs the modal sheet in which the inputs of a run are edited, and implements two of its six
 * pages, pump control and miscellaneous. RunConfigureInputsDialog builds the templates and pages,
 * gives the sheet a pointer to each and turns the result of DoModal into one of four codes. OK
 * goes through the sheet's SaveAndValidate, which asks the pages in turn and lets the sheet close
 * when none refuses. A new instrument configuration arrives at OnInstrumentConfigurationChange,
 * which passes it on to the pages that depend on the instrument.
 */
#include "castview/outputs/ConfigureInputs.h"

#include <string>

#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupData.h"
#include "castview/outputs/AlarmSettings.h"
#include "castview/outputs/RemoteDisplaySettings.h"
#include "castview/outputs/TextexportSettings.h"
#include "platform/calc/StaticDataPage.h"
#include "platform/config/ConfigCTD.h"

namespace CV2004 {

// ---- Pump Control

void BuildPumpControlTabTemplate(CBuildDlg& b) {
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_SETFONT, "Pump Control");
  const char* box = "Enable pump on / pump off commands";
  const char* note = "This setting is only applicable to an TWL 2plus with the manual pump control option.";
  const char* port = "Select the serial port for pump control on the Serial Ports tab.";
  // Both notes get the width of the longer one plus 8. Each control below is placed relative to
  // the one before it, so they have to stay in this order.
  const int width = b.FindMaxExtent({note, port}) + 8;
  b.SetControl(IDC_ENABLE_PUMP_CONTROL, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, box,
               b.FindExtent(box) + 20, 12);
  b.SetX(8, IDC_ENABLE_PUMP_CONTROL);
  b.SetY(8, IDC_ENABLE_PUMP_CONTROL);
  b.SetControl(IDC_PUMP_CONTROL_NOTE, WC_STATIC, WS_VISIBLE | SS_LEFT, note, width, 10);
  b.PosBelow(IDC_PUMP_CONTROL_NOTE, IDC_ENABLE_PUMP_CONTROL, 8);
  b.SetControl(IDC_PUMP_PORT_NOTE, WC_STATIC, WS_VISIBLE | SS_LEFT, port, width, 10);
  b.PosBelow(IDC_PUMP_PORT_NOTE, IDC_PUMP_CONTROL_NOTE, 8);
  b.SetMargins(8, 6);
}

CConfigureInputsTabPumpControl::CConfigureInputsTabPumpControl(CBuildDlg& builder, CProgramSetupData& setup,
                                                               CConfigCTD& holder)
    : CDynPropertyPage(builder), m_setup(setup), m_holder(holder) {}

bool CConfigureInputsTabPumpControl::IsPumpInstrument() const {
  // Asks the holder each time, so the answer follows a configuration loaded while the sheet is
  // open. With none loaded it is false.
  const CCTD* configuration = m_holder.GetCTD();
  return configuration && configuration->GetCTD_ID() == CTD_264PLUS;
}

BOOL CConfigureInputsTabPumpControl::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  SetHelpID(2053);
  // The flag alone does not tick the box; the instrument has to be a TWL 264plus too.
  CheckDlgButton(IDC_ENABLE_PUMP_CONTROL,
                 IsPumpInstrument() && m_setup.m_bEnablePumpControl ? BST_CHECKED : BST_UNCHECKED);
  // Has to be set before the next call, which returns at once while it is false.
  m_bShown = true;
  OnInstrumentConfigurationChange();
  return TRUE;
}

void CConfigureInputsTabPumpControl::OnInstrumentConfigurationChange() {
  // The sheet calls this even if the page was never opened, when its controls do not exist yet. No
  // change is lost, as OnInitDialog makes the same call once they do.
  if (!m_bShown) return;
  const bool pump = IsPumpInstrument();
  if (CWnd* box = GetDlgItem(IDC_ENABLE_PUMP_CONTROL)) box->EnableWindow(pump);
  if (CWnd* note = GetDlgItem(IDC_PUMP_PORT_NOTE)) note->ShowWindow(pump ? SW_SHOW : SW_HIDE);
}

void CConfigureInputsTabPumpControl::SaveAndValidate() {
  // A property page gets its window when it is first opened. Before that there is no box to read,
  // so the setting stays as it was.
  if (m_bShown) m_setup.m_bEnablePumpControl = IsDlgButtonChecked(IDC_ENABLE_PUMP_CONTROL) == BST_CHECKED;
}

// ---- Miscellaneous

CConfigureInputsTabMiscellaneous::CConfigureInputsTabMiscellaneous(CBuildDlg& builder, CProgramSetupData& setup)
    : CDynPropertyPage(builder), m_setup(setup) {}

BOOL CConfigureInputsTabMiscellaneous::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  SetHelpID(2052);
  CalcCTD::StaticDataToPage(this, m_setup.m_calcData);
  m_bShown = true;
  return TRUE;
}

BOOL CConfigureInputsTabMiscellaneous::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == CalcCTD::IDC_STATIC_DEFAULTS && HIWORD(wParam) == BN_CLICKED) {
    OnSetDefaults();
    return TRUE;
  }
  return CDynPropertyPage::OnCommand(wParam, lParam);
}

void CConfigureInputsTabMiscellaneous::OnSetDefaults() {
  // StaticDataToPage fills these two boxes from the record as well, so their state is read first
  // and put back last. SetDefault changes m_calcData at once, not on saving; the boxes reach it
  // with the next SaveAndValidate.
  const UINT hysteresis = IsDlgButtonChecked(CalcCTD::IDC_APPLY_HYSTERESIS);
  const UINT tau = IsDlgButtonChecked(CalcCTD::IDC_APPLY_TAU);
  m_setup.m_calcData.SetDefault();
  CalcCTD::StaticDataToPage(this, m_setup.m_calcData);
  CheckDlgButton(CalcCTD::IDC_APPLY_HYSTERESIS, hysteresis);
  CheckDlgButton(CalcCTD::IDC_APPLY_TAU, tau);
}

int CConfigureInputsTabMiscellaneous::SaveAndValidate() {
  // A page never opened has nothing to check, so it must not hold up the sheet.
  if (!m_bShown) return 1;
  return CalcCTD::PageToStaticData(this, m_setup.m_calcData) ? 1 : 0;
}

BOOL CConfigureInputsTabMiscellaneous::OnKillActive() {
  // Runs when the user leaves the tab, so the numbers are stored then and not just on OK. FALSE
  // keeps the page active until a bad number is put right.
  if (!SaveAndValidate()) return FALSE;
  return CDynPropertyPage::OnKillActive();
}

// ---- the sheet

CConfigureInputs::CConfigureInputs(CProgramSetupData& setup, CConfigCTD& holder, CTextOutputClientsData& textOutputs,
                                   SAlarmSettings& deckUnitAlarms, CTWL65RemoteDisplaySettings& remoteDisplay,
                                   SAlarmSettingsPC& pcAlarms, LPCTSTR title, CWnd* parent)
    : CConfigurePropertySheet(setup, holder, textOutputs, deckUnitAlarms, remoteDisplay, pcAlarms, title, parent, 0,
                              -1) {
  // Takes the Apply button away; the flag has to be set before DoModal creates the window.
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

BOOL CConfigureInputs::OnInitDialog() {
  const BOOL result = CConfigurePropertySheet::OnInitDialog();
  // RunConfigureInputsDialog sets m_nFirstTab before DoModal. Any value but 1 and 2 keeps the page
  // the base class selected.
  if (m_nFirstTab == 1 && m_pSerialPortsTab) SetActivePage(m_pSerialPortsTab);
  if (m_nFirstTab == 2 && m_pWaterSamplerTab) SetActivePage(m_pWaterSamplerTab);
  return result;
}

BOOL CConfigureInputs::OnCommand(WPARAM wParam, LPARAM lParam) {
  // OK is not passed on to the base class, so a refused save can leave the sheet open.
  if (LOWORD(wParam) == IDC_CONFIGURE_OK) {
    OnButtonSaveAndExit();
    return TRUE;
  }
  return CConfigurePropertySheet::OnCommand(wParam, lParam);
}

void CConfigureInputs::OnButtonSaveAndExit() {
  if (SaveAndValidate() == 1) EndDialog(IDOK);
}

void CConfigureInputs::OnDefaultButtonPressed() { OnButtonSaveAndExit(); }

int CConfigureInputs::SaveAllPages(int) { return SaveAndValidate(); }

int CConfigureInputs::SaveAndValidate() {
  // When a later page refuses, the earlier ones have already stored their values; the next OK
  // stores them again.
  if (m_pWaterSamplerTab && !m_pWaterSamplerTab->SaveAndValidate()) {
    SetActivePage(m_pWaterSamplerTab);
    // Posted, not sent, so it is handled after the page switch and this call are over.
    m_pWaterSamplerTab->PostMessage(WM_FOCUS_FAILED_CONTROL, 0, 0);
    return 0;
  }
  if (m_pSerialPortsTab) m_pSerialPortsTab->SaveAndValidate();
  if (m_pMiscellaneousTab && !m_pMiscellaneousTab->SaveAndValidate()) {
    SetActivePage(m_pMiscellaneousTab);
    return 0;
  }
  // The setup takes over the file path on a result of 1. Any other result leaves the path alone
  // and the save goes on, so this page cannot keep the sheet open.
  if (m_pInstrumentTab && m_pInstrumentTab->SaveAndValidate() == 1)
    GetProgramSetupData().SetConfigurationFilePath(GetConfigCTD().GetConFilePath());
  // A refused port keeps the sheet on the TCP/IP tab (the tab said which).
  if (m_pTcpIpPortsTab && m_pTcpIpPortsTab->WasShown() && !m_pTcpIpPortsTab->SaveAndValidate()) {
    SetActivePage(m_pTcpIpPortsTab);
    return 0;
  }
  if (m_pPumpControlTab) m_pPumpControlTab->SaveAndValidate();
  return 1;
}

void CConfigureInputs::OnInstrumentConfigurationChange() {
  // Kept for the result: a cancel after this is reported as 2 instead of 3.
  m_bConfigurationChanged = true;
  if (m_pSerialPortsTab) m_pSerialPortsTab->UpdateCtdPortState();
  if (m_pWaterSamplerTab) m_pWaterSamplerTab->UpdateControls();
  if (m_pPumpControlTab) m_pPumpControlTab->OnInstrumentConfigurationChange();
}

int RunConfigureInputsDialog(CWnd* parent, CProgramSetupData& setup, SSerialPortConfig& serialOutputPort,
                             int& remoteDisplayPort, CConfigCTD& holder, int firstTab) {
  std::string title = "Configure Inputs";
  if (!setup.m_strSetupFilePath.empty()) title += " - " + setup.m_strSetupFilePath;
  // The report covers the outputs too: the hub's current settings, or
  // defaults where no hub runs.
  CTextOutputClientsData textOutputs;
  SAlarmSettings deckUnitAlarms;
  CTWL65RemoteDisplaySettings remoteDisplay;
  SAlarmSettingsPC pcAlarms;
  CClientManager* hub = GetClientManager();
  // Both sides of each choice are existing objects, so the sheet gets references: to the hub's own
  // settings, or to the defaults above, which are declared first and so outlive it.
  CConfigureInputs sheet(setup, holder, hub ? *hub->GetTextOutputClientsData() : textOutputs,
                         hub ? *hub->GetDeckUnitAlarmSettings() : deckUnitAlarms,
                         hub ? *hub->GetRemoteDisplaySettings() : remoteDisplay,
                         hub ? *hub->GetPCAlarmSettings() : pcAlarms, title.c_str(), parent);
  sheet.m_nFirstTab = firstTab;

  CBuildDlg instrumentBuilder(1024, 512), serialBuilder(1024, 512), samplerBuilder(1024, 512),
      tcpBuilder(1024, 512), miscellaneousBuilder(1024, 512), pumpBuilder(1024, 512);
  // Each template has to be complete before its page is constructed from it below.
  BuildInstrumentConfigurationTabTemplate(instrumentBuilder);
  BuildSerialPortsTabTemplate(serialBuilder);
  BuildWaterSamplerTabTemplate(samplerBuilder);
  BuildTcpIpPortsTabTemplate(tcpBuilder);
  CalcCTD::BuildMiscellaneousTabTemplate(&miscellaneousBuilder, 0);
  BuildPumpControlTabTemplate(pumpBuilder);
  CBuildDlg::AdjustPlacementForPropertySheet({&instrumentBuilder, &serialBuilder, &samplerBuilder, &tcpBuilder, &miscellaneousBuilder});

  CConfigureInputsTabInstrumentConfiguration instrumentTab(instrumentBuilder, holder, sheet);
  instrumentTab.SetReturnNotifyWindow(&sheet);
  CConfigureInputsTabSerialPorts serialTab(serialBuilder, setup, serialOutputPort, remoteDisplayPort, holder, 0);
  CConfigureInputsTabWaterSampler samplerTab(samplerBuilder, setup, holder);
  // The sampler page gets a pointer to the serial ports page, which is therefore built first.
  samplerTab.SetSerialPortsTab(&serialTab);
  CConfigureInputsTabWindowsSocketsAcq tcpTab(tcpBuilder, setup, 1, 0);
  CConfigureInputsTabMiscellaneous miscellaneousTab(miscellaneousBuilder, setup);
  CConfigureInputsTabPumpControl pumpTab(pumpBuilder, setup, holder);
  // The sheet keeps plain pointers to pages on this stack frame. They have to be set before
  // DoModal, because the sheet skips a page whose pointer is null.
  sheet.m_pInstrumentTab = &instrumentTab;
  sheet.m_pSerialPortsTab = &serialTab;
  sheet.m_pWaterSamplerTab = &samplerTab;
  sheet.m_pTcpIpPortsTab = &tcpTab;
  sheet.m_pMiscellaneousTab = &miscellaneousTab;
  sheet.m_pPumpControlTab = &pumpTab;
  // The order of these calls is the order of the tabs.
  sheet.AddPage(&instrumentTab);
  sheet.AddPage(&serialTab);
  sheet.AddPage(&samplerTab);
  sheet.AddPage(&tcpTab);
  sheet.AddPage(&miscellaneousTab);
  sheet.AddPage(&pumpTab);

  // No return may come between this call and LeaveModalState, or the hub would stay in its modal
  // state.
  if (hub) hub->EnterModalState();
  const INT_PTR result = sheet.DoModal();
  if (hub) hub->LeaveModalState();
  if (result == IDOK) return kConfigureInputsAccepted;
  if (result == IDCANCEL)
    return sheet.m_bConfigurationChanged ? kConfigureInputsCancelledAfterChange : kConfigureInputsCancelled;
  // DoModal gives 0 or -1 when the sheet could not be run, which ends up here.
  return kConfigureInputsNotRun;
}

}  // namespace CV2004
