// The controller's commands that start a worker of their own (program, arm,
// diagnostics, send script, set time, set baud rate) and the ones done at
// once (stop, disconnect, the header form, the connect options), with their
// update rules. A worker that could not start is told as well as logged.
#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Profile.h"
#include "platform/os/Sync.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/Arm.h"
#include "terminals/autofire/ConfirmSetInstrumentBaudRate.h"
#include "terminals/autofire/ConfirmSetInstrumentTime.h"
#include "terminals/autofire/Diag.h"
#include "terminals/autofire/HeaderForm.h"
#include "terminals/autofire/PortalkAFResources.h"
#include "terminals/autofire/Program.h"
#include "terminals/autofire/ProgramSetupManager.h"
#include "terminals/autofire/SendScript.h"
#include "terminals/autofire/SetInstrumentBaudRate.h"
#include "terminals/autofire/SetTime.h"
#include "terminals/autofire/WorkerThreadGUI.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

namespace {

constexpr int kCommandPauseMs = 20;
constexpr UINT kInformationIcon = 0x40;
constexpr const char* kStartFailed = "Failed - see error log.";

}  // namespace

bool CAlgorithm::ResetCancelEvent() {
  if (m_hCancelEvent && ResetEvent(m_hCancelEvent)) return true;
  CDiagnostics::LogError("Failed to reset the cancel event.", GetLastError(), CDiagnostics::LOG_ERRORS);
  return false;
}

bool CAlgorithm::StartCurrentWorker(std::unique_ptr<CCmdThread> worker, const char* failure) {
  CCmdThread* starting = worker.get();
  starting->SetController(this);
  starting->SetPromptWatcher(&m_PromptWatcher);
  SetCurrentWorker(std::move(worker));
  if (starting->StartThread()) return true;
  CDiagnostics::LogError(failure, GetLastError(), CDiagnostics::LOG_ERRORS);
  ShowBox(kStartFailed, MB_ICONERROR);
  return false;
}

void CAlgorithm::OnProgram() {
  if (m_bBusy) return Focus2Edit();
  ResetCancelEvent();
  StopWorker();
  const CSettings* settings = Settings();
  if (!settings) return Focus2Edit();
  if (const unsigned bits = settings->CheckConsistency()) {
    std::string text = "Error:\n";
    for (unsigned bit = 1; bit; bit <<= 1)
      if (bits & bit) text += "\n" + settings->ConsistencyMessage(bit);
    ShowBox(text, kInformationIcon);
    return Focus2Edit();
  }
  std::unique_ptr<CProgram> program = CreateProgram(this, &m_PromptWatcher);
  if (!program || !program->Prepare()) return Focus2Edit();
  CreateWorkerThreadGUI("Program");
  if (!StartCurrentWorker(std::move(program), "Failed to start thread for programming.")) DestroyWorkerThreadGUI();
  Focus2Edit();
}

void CAlgorithm::OnArm() {
  if (m_bBusy) return Focus2Edit();
  ResetCancelEvent();
  StopWorker();
  CreateWorkerThreadGUI("Arm");
  if (!StartCurrentWorker(std::make_unique<CArm>(), "CAlgorithm::OnArm() - failed.")) DestroyWorkerThreadGUI();
  Focus2Edit();
}

void CAlgorithm::OnDiagnostics() {
  if (m_bBusy) return Focus2Edit();
  ResetCancelEvent();
  StopWorker();
  auto diag = std::make_unique<CDiag>();
  diag->SetController(this);
  diag->SetPromptWatcher(&m_PromptWatcher);
  CDiag* running = diag.get();
  SetCurrentWorker(std::move(diag));
  running->StartDiagnostics();
  Focus2Edit();
}

void CAlgorithm::OnSendScript() {
  std::string path;
  if (CSendScript::PromptForPath(GetIniFilePath(), ConfigurationType(), path) != IDOK) return Focus2Edit();
  if (!ResetCancelEvent()) return Focus2Edit();
  StopWorker();
  auto runner = std::make_unique<CSendScript>();
  if (!runner->OpenScript(&m_PromptWatcher, this, path)) {
    ShowBox("Failed to open script file '" + path + "' for reading.", MB_ICONERROR);
    return Focus2Edit();
  }
  StartCurrentWorker(std::move(runner), "Failed to start thread for Send Script.");
  Focus2Edit();
}

void CAlgorithm::OnSetTime() {
  if (!ResetCancelEvent()) return Focus2Edit();
  StopWorker();
  CConfirmSetInstrumentTime dialog(this);
  dialog.m_bUTC = 1;
  if (dialog.DoModal() != IDOK) {
    m_bEcho = true;
    return Focus2Edit();
  }
  auto worker = std::make_unique<CSetTime>();
  worker->SetPort(m_pPort.get());
  worker->SetUseUTC(dialog.m_bUTC);
  StartCurrentWorker(std::move(worker), "Failed to start thread to set the instrument's time.");
  Focus2Edit();
}

void CAlgorithm::OnSetBaudRate() {
  if (!ResetCancelEvent()) return Focus2Edit();
  StopWorker();
  CConfirmSetInstrumentBaudRate dialog(ConfigurationType(), this);
  const CSettings* settings = Settings();
  dialog.m_nBaudRate = settings ? settings->m_RealTimeBaudRate : 0;
  if (dialog.DoModal() != IDOK || dialog.m_nBaudRate == m_nBaudRate) return Focus2Edit();
  StartCurrentWorker(std::make_unique<CSetInstrumentBaudRate>(dialog.m_nBaudRate),
                     "Failed to start thread to set the baud rate in the instrument.");
  Focus2Edit();
}

void CAlgorithm::OnStop() {
  if (IsTwl91(ConfigurationType()) && m_nTarget == kTargetCtd) {
    SendCommand("stop\r\n", kCommandPauseMs);
    Sleep(250);
  }
  // Whenever the port is open, connected or not.
  if (m_pPort && m_pPort->IsSerialPortConnected()) m_pPort->WriteString("\x1b\r\n", kCommandPauseMs);
  Focus2Edit();
}

void CAlgorithm::OnDisconnect() {
  if (!m_bBusy && m_pPort) m_pPort->ClosePort(0);
  Focus2Edit();
}

void CAlgorithm::OnHeaderForm() {
  CSettings* settings = Settings();
  if (!settings || m_bBusy) return Focus2Edit();
  if (CHeaderFormConfigurationDialog::Run(settings->m_HeaderForm, this) == IDOK &&
      settings == CProgramSetupManager::CurrentSettings())
    CProgramSetupManager::SetCurrentSettings(settings);
  Focus2Edit();
}

void CAlgorithm::OnConnectOption(UINT id) {
  const std::string ini = GetIniFilePath();
  switch (id) {
    case ID_CYCLE_BAUDS:
    case ID_SELECTED_BAUD_ONLY:
      m_bCycleBauds = id == ID_CYCLE_BAUDS;
      WritePrivateProfileString(kConnectOptionsSection, kCycleBaudsKey, m_bCycleBauds ? "1" : "0", ini.c_str());
      break;
    default:
      // The data bits' choice takes the baud rates' with it in the running
      // program; only its own key is written.
      m_bCycleDataBits = m_bCycleBauds = id == ID_CYCLE_DATA_BITS;
      WritePrivateProfileString(kConnectOptionsSection, kCycleBitsKey, m_bCycleDataBits ? "1" : "0", ini.c_str());
      break;
  }
}

void CAlgorithm::OnUpdateConnectOption(CCmdUI* cmdUI) {
  cmdUI->Enable(IsIdle());
  switch (cmdUI->m_nID) {
    case ID_CYCLE_BAUDS: cmdUI->SetCheck(m_bCycleBauds ? 1 : 0); break;
    case ID_SELECTED_BAUD_ONLY: cmdUI->SetCheck(m_bCycleBauds ? 0 : 1); break;
    case ID_CYCLE_DATA_BITS: cmdUI->SetCheck(m_bCycleDataBits ? 1 : 0); break;
    default: cmdUI->SetCheck(m_bCycleDataBits ? 0 : 1); break;
  }
}

void CAlgorithm::OnUpdateDiagnostics(CCmdUI* cmdUI) { cmdUI->Enable(CurrentRules().diagnostics); }
void CAlgorithm::OnUpdateStop(CCmdUI* cmdUI) { cmdUI->Enable(CurrentRules().stop); }
void CAlgorithm::OnUpdateDisconnect(CCmdUI* cmdUI) { cmdUI->Enable(IsIdle() && m_bConnected); }
void CAlgorithm::OnUpdateSetTime(CCmdUI* cmdUI) { cmdUI->Enable(CurrentRules().setTime); }
void CAlgorithm::OnUpdateSetBaudRate(CCmdUI* cmdUI) { cmdUI->Enable(CurrentRules().setBaudRate); }

}  // namespace ptaf
