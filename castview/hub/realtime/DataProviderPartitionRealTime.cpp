/*
 * Runs a real-time cast in a child process, CastviewAcq, which is driven by framed commands over
 * pipes and answers with numbered statuses. OnStart clears what the last cast left and starts a
 * monitor; LaunchCastviewAcq starts the child and its pipe server. Statuses come in through
 * OnAcqStatus to HandleStatus, which sets m_statusFlags, and the senders poll those flags to learn
 * that a command was taken. A stop goes from OnStop to a helper thread and on to
 * ShutdownCastviewAcq, which ends the child by force if it doesn't leave. Separate locks guard
 * process handle, shutdown state, monitor, helper threads and failure text.
 */
#include "castview/hub/realtime/DataProviderPartitionRealTime.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/hub/ShellHelpers.h"
#include "castview/hub/acqframes/AcqFrame.h"
#include "castview/hub/acqframes/AcqProtocol.h"
#include "castview/hub/realtime/Monitor.h"
#include "castview/hub/realtime/MonitorDialog.h"
#include "castview/hub/realtime/RealTimeHost.h"
#include "castview/hub/realtime/RealTimeTexts.h"
#include "castview/outputs/AlarmDisplay.h"
#include "castview/outputs/FireBottleClient.h"
#include "castview/outputs/FireBottleDialog.h"
#include "castview/outputs/FireBottleRemote.h"
#include "castview/outputs/FiringSequence.h"
#include "platform/calc/Calc.h"
#include "platform/config/CTD.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/Messages.h"
#include "platform/os/Process.h"
#include "platform/os/SystemError.h"
#include "platform/os/Thread.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {
namespace {

using TWUtility::CDiagnostics;

// Null while there is no setup manager; callers test for it and fall back, for instance to 60 for
// the startup countdown.
CProgramSetupData* CurrentSetup() {
  CProgramSetupManager* manager = GetProgramSetupManager();
  return manager ? &manager->GetCurrentSetup() : nullptr;
}

std::string Formatted(const char* format, int value) {
  char text[160];
  // Text beyond 159 characters is cut off, as one place is needed for the closing zero.
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

CDataProviderPartitionRealTime::CDataProviderPartitionRealTime(CRealTimeHost* host) : m_pHost(host) {
  RegisterRealTimeTexts();
  m_pipeParameters.m_hWnd = nullptr;
  // Made here rather than at the first launch, so that the threads that send
  // commands never see it come into being; it stays stopped until a launch.
  m_pPipeServer = std::make_unique<TWPipes::CPipeServer>();
  CFireBottleControl::InitializeSemaphore();
  SetFireBottleDataTarget(&m_fireBottleRoute);
  // The window is kept as a function and asked for anew each time, because the dialog comes and
  // goes while its position object stays.
  m_controlWindows[kBottleFireDialog] = {&FireBottleDialogPlace(), [] { return GetBottleFireDialogWindow(); }};
}

// The caller gives data up: it goes to the control while scans flow and is deleted here otherwise.
// m_lock is held across the control's call, so that DeleteFireBottleControl, which resets the
// pointer under the same lock, cannot destroy the control in the middle of a record.
void CDataProviderPartitionRealTime::CFireBottleDataRoute::OnProcessedData(CProcessedData* data) {
  std::lock_guard<std::mutex> hold(m_lock);
  CFireBottleControl* control = m_pPartition->m_pFireBottleControl.get();
  if (control && m_pPartition->HasState(kStateAcquiring)) {
    control->OnProcessedData(data);
  } else {
    delete data;
  }
}

CDataProviderPartitionRealTime::~CDataProviderPartitionRealTime() {
  // No record of the bottle-fire client reaches the partition from here on.
  SetFireBottleDataTarget(nullptr);
  // Must run before the pipe server is released, because it still sends commands through it.
  Cleanup();
  // Cleanup has normally stopped the server by now; the flag keeps Shutdown from running a second
  // time.
  if (m_pPipeServer && !m_bPipeServerStopped) {
    m_bPipeServerStopped = 1;
    m_pPipeServer->Shutdown();
  }
  m_pPipeServer.reset();
  CloseMonitorDialog();
  CFireBottleControl::CloseSemaphore();
}

// ---- helpers

void CDataProviderPartitionRealTime::PostToMainFrame(UINT message, WPARAM wParam, LPARAM lParam) const {
  // Posted, not sent, so the calling thread never waits for the window's thread. With no host or
  // no window the message is dropped.
  if (HWND window = m_pHost ? m_pHost->GetMainFrameWindow() : nullptr) ::PostMessage(window, message, wParam, lParam);
}
void CDataProviderPartitionRealTime::PostToDataProvider(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (HWND window = m_pHost ? m_pHost->GetDataProviderWindow() : nullptr) ::PostMessage(window, message, wParam, lParam);
}
void CDataProviderPartitionRealTime::PostToStatusWindow(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (HWND window = m_pHost ? m_pHost->GetStatusWindow() : nullptr) ::PostMessage(window, message, wParam, lParam);
}
void CDataProviderPartitionRealTime::PostToMarkDialog(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (HWND window = m_pHost ? m_pHost->GetMarkDialog() : nullptr) ::PostMessage(window, message, wParam, lParam);
}

void CDataProviderPartitionRealTime::ShowStatusText(const std::string& text) const {
  if (m_pHost) m_pHost->ShowStatusText(text);
}

int CDataProviderPartitionRealTime::GetInstrumentType() const {
  CClientManager* hub = GetClientManager();
  return hub ? hub->GetSelectedCTDID() : -1;
}

int CDataProviderPartitionRealTime::GetShutdownState() const {
  std::lock_guard<std::mutex> hold(m_shutdownLock);
  return m_nShutdownState;
}

// A finishing monitor counts as not running although its object is still held; OnStart joins and
// replaces it.
bool CDataProviderPartitionRealTime::HasRunningMonitor() {
  std::lock_guard<std::recursive_mutex> hold(m_monitorLock);
  return m_pMonitor && !m_pMonitor->IsFinishing();
}

// Gives 0 once the handle is closed, because the system may then hand the same id to another
// process.
DWORD CDataProviderPartitionRealTime::GetAcqProcessId() {
  std::lock_guard<std::mutex> hold(m_processLock);
  return m_hProcess ? m_dwProcessId : 0;
}

// Looks at the flags up to steps times with stepMs between, so 100 and 100 wait about ten seconds.
// Either flag ends the wait with true, and the caller has to look at the flags to tell an
// acknowledgement from an error. A negative otherId means that there is no second flag.
bool CDataProviderPartitionRealTime::WaitForStatusFlag(int id, int steps, DWORD stepMs, int otherId) {
  for (int i = 0; i < steps && !IsClosing(); ++i) {
    if (StatusFlag(id) || (otherId >= 0 && StatusFlag(otherId))) return true;
    Sleep(stepMs);
  }
  // The flag may have come during the last sleep, so it is looked at once more.
  return StatusFlag(id) || (otherId >= 0 && StatusFlag(otherId));
}

// ---- commands

int CDataProviderPartitionRealTime::SendAcqCommand(uint16_t id, const std::string& payload) {
  const std::string frame = CastviewAcq::FormatFrame(id, payload);
  // Framing adds 15 characters: "Start logging data" has 18, so its frame must have 33. A frame of
  // another length is logged and not sent.
  if (frame.size() != payload.size() + 15) {
    CDiagnostics::Log("Command isn't the right size!!!\n", CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    return 0;
  }
  // A stopped server gives 0, just as a frame of the wrong size does; to the callers 0 means not
  // sent.
  if (!m_pPipeServer || m_bPipeServerStopped) return 0;
  const int queued = m_pPipeServer->SendCommand(frame.data(), static_cast<unsigned>(frame.size()));
  // Link checks stay out of the log here as they do on the receiving side in OnAcqStatus. The
  // logged text leaves off the frame's last character.
  if (id != CastviewAcq::CMD_LINK_CHECK) {
    const std::string line = "Send CastviewAcq: " + frame.substr(0, frame.size() - 1);
    CDiagnostics::Log(line.c_str(), CDiagnostics::LOG_INFORMATION);
  }
  return queued;
}

int CDataProviderPartitionRealTime::StartLogging() {
  return SendAcqCommand(CastviewAcq::CMD_START_ARCHIVING, "Start logging data");
}

void CDataProviderPartitionRealTime::SetDeckUnitAlarm(BOOL on) {
  // Outside an acquisition the request is dropped, not kept for the next one.
  if (!HasState(kStateAcquiring)) return;
  if (on) {
    SendAcqCommand(CastviewAcq::CMD_DECK_UNIT_ALARM_ON, "TWL 64plus Alarm ON");
  } else {
    SendAcqCommand(CastviewAcq::CMD_DECK_UNIT_ALARM_OFF, "TWL 64plus Alarm OFF");
  }
}

std::string CDataProviderPartitionRealTime::GetCastDataFilePath() {
  const std::string commandLine = m_pHost ? m_pHost->GetCommandLineDataFilePath() : std::string();
  // A path from the command line wins over the setup's; the result is empty when there is neither.
  if (!commandLine.empty()) return commandLine;
  const CProgramSetupData* setup = CurrentSetup();
  return setup ? setup->m_strDataFilePath : std::string();
}

HWND CDataProviderPartitionRealTime::GetDataProviderWindow() {
  return m_pHost ? m_pHost->GetDataProviderWindow() : nullptr;
}

void CDataProviderPartitionRealTime::DeleteFireBottleControl() {
  if (!m_pFireBottleControl) return;
  // The client loses its pointer first, then the control is terminated, then destroyed. Only the
  // destruction takes the route's lock: it waits for a record still being handled, while Terminate
  // runs without holding records up.
  SetFireBottleClientControl(nullptr);
  m_pFireBottleControl->Terminate();
  std::lock_guard<std::mutex> hold(m_fireBottleRoute.m_lock);
  m_pFireBottleControl.reset();
}

// Replaces the control after a change of settings. The order is to note the dialog's place, delete
// the old control, wait for the dialog's semaphore, create and attach the new control, and reopen
// the dialog if it was showing.
void CDataProviderPartitionRealTime::RebuildFireBottleControl() {
  ClearBottleFiringSequence();
  CFireBottleControl::WaitForSemaphore(30);
  CControlWindowPosition* place = m_controlWindows[kBottleFireDialog].position;
  if (m_pFireBottleControl) {
    const bool hadDialog = m_pFireBottleControl->HasDialog();
    // The dialog closes with the control; its place, and whether it showed,
    // are kept for the next control.
    if (place && hadDialog) place->TakeWindowRect(m_pFireBottleControl->GetDialog());
    const CModelessDialogPosition noted = place ? place->m_current : CModelessDialogPosition();
    DeleteFireBottleControl();
    // Closing the dialog can alter its position object, so the values noted before are put back.
    if (place) place->m_current = noted;
    // The dialog's destruction releases the semaphore.
    if (hadDialog) CFireBottleControl::WaitForSemaphore(2000);
  }
  const CProgramSetupData* setup = CurrentSetup();
  if (!setup || !InstrumentSupportsWaterSampler(GetInstrumentType())) {
    // No sampler to fire with: the dialog is no longer shown, and a later
    // configuration that has one opens without it.
    if (place) place->m_current.m_bVisible = 0;
    return;
  }
  FireBottleControlPtr control = CreateFireBottleControl(this, setup->m_waterSampler);
  {
    // Only the assignment needs the lock; the control was built before it, so that arriving
    // records don't wait for the construction.
    std::lock_guard<std::mutex> hold(m_fireBottleRoute.m_lock);
    m_pFireBottleControl = std::move(control);
  }
  SetFireBottleClientControl(m_pFireBottleControl.get());
  // Opening takes the dialog to its place.
  if (m_pFireBottleControl && place && place->m_current.m_bVisible) m_pFireBottleControl->ShowDialog(TRUE);
}

void CDataProviderPartitionRealTime::ToggleFireBottleDialog() {
  if (!m_pFireBottleControl) return;
  CControlWindowPosition* position = m_controlWindows[kBottleFireDialog].position;
  const bool show = !m_pFireBottleControl->HasDialog();
  if (!show) {
    // The rectangle can be taken only while the window exists: before the dialog is hidden here,
    // and after it is shown in the other branch.
    if (position) position->TakeWindowRect(m_pFireBottleControl->GetDialog());
    m_pFireBottleControl->ShowDialog(FALSE);
  } else {
    m_pFireBottleControl->ShowDialog(TRUE);
    if (position && m_pFireBottleControl->GetDialog()) position->TakeWindowRect(m_pFireBottleControl->GetDialog());
  }
  // RebuildFireBottleControl reads this to decide whether the next control opens its dialog.
  if (position) position->m_current.m_bVisible = show ? 1 : 0;
}

BOOL CDataProviderPartitionRealTime::GetFireBottleButtonEnableFlag() const {
  if (HasState(kStateStopping)) return FALSE;
  const CProgramSetupData* setup = CurrentSetup();
  // While scans flow, the button works if the setup archives nothing or once status 26 has
  // reported that archiving began. If the setup archives and 26 has not come, it stays disabled;
  // without a setup, 26 alone decides.
  return HasState(kStateAcquiring) && ((setup && !setup->m_bArchiveData) || StatusFlag(26));
}

int CDataProviderPartitionRealTime::ShowTimeoutDialog(unsigned long code) {
  return m_pHost && m_pHost->ShowTimeoutDialog(code) ? 1 : 0;
}

int CDataProviderPartitionRealTime::RetryTimeoutDialog() {
  if (m_pHost) m_pHost->RetryTimeoutDialog();
  return 1;
}

// ---- start

int CDataProviderPartitionRealTime::OnStart() {
  {
    std::lock_guard<std::mutex> hold(m_shutdownLock);
    // Without this reset ShutdownCastviewAcq would find the -1 of the last cast, return at once
    // and leave the new CastviewAcq running.
    m_nShutdownState = 0;
  }
  m_bEndAsked = false;
  m_nScansArrived = 0;
  m_pendingUploadTime = SPendingUploadTime{};
  {
    std::lock_guard<std::mutex> hold(m_failureLock);
    m_strFailure.clear();
    m_bFailureUntold = false;
  }
  // Only threads that have already ended are joined, so a running one does not hold up the start.
  JoinHelperThreads(false);
  ClearBottleFiringSequence();
  CClientManager* hub = GetClientManager();
  if (hub) {
    // A nonzero result goes back to the caller as the reason, before any state bit is set.
    if (const int result = hub->BeginNewCast(); result != 0) return result;
  }
  if (m_pFireBottleControl) {
    if (!m_pFireBottleControl->CreateBottleLog()) return IDS_BOTTLE_LOG_FAILED;
    m_pFireBottleControl->ResetSequence();
    m_pFireBottleControl->UpdateDialog();
  }
  SetStateBits(kStateStarting);
  // A flag left from the last cast would satisfy WaitForStatusFlag before the new CastviewAcq has
  // answered, so all of them go before the monitor starts.
  for (auto& flag : m_statusFlags) flag = 0;
  // Held until the return, so that DoStopCommand and Cleanup, which take the same lock, never meet
  // a monitor that is only half set up.
  std::lock_guard<std::recursive_mutex> hold(m_monitorLock);
  // The monitor of the previous cast has ended its thread: it goes now.
  if (m_pMonitor && m_pMonitor->IsFinishing()) {
    m_pMonitor->WaitForThread();
    m_pMonitor.reset();
  }
  if (!m_pMonitor) m_pMonitor = CreateMonitor(this, GetInstrumentType());
  if (!m_pMonitor) {
    // Nothing can run the cast: the start fails with its reason rather than
    // reporting a start that never happens.
    ClearStateBits(kStateStarting);
    return IDS_INSTRUMENT_NOT_SUPPORTED;
  }
  ShowMonitorDialog(m_pHost, IDS_LAUNCHING, kMonitorModeCancel);
  if (!m_pMonitor->Start()) {
    m_pMonitor.reset();
    ClearStateBits(kStateStarting);
  }
  return 0;
}

// Starts the child, connects the pipe server to its three streams and waits for its first status.
// Returns 0 only when STATUS_STARTED has come, otherwise the text id of the reason.
int CDataProviderPartitionRealTime::LaunchCastviewAcq() {
  m_nErrorTextId = 0;
  // A server still running serves an earlier child; it is shut down before Initialize gives it new
  // pipes.
  if (m_pPipeServer && !m_bPipeServerStopped) {
    m_bPipeServerStopped = 1;
    m_pPipeServer->Shutdown();
  }
  SetStateBits(kStateLaunching);
  // The program is the one in Castview's own folder, started from an
  // argument vector: no search path, no shell, no quoting of the log path.
  const std::string program = (m_pHost ? m_pHost->GetProgramFolder() : tw::os::ProgramFolder()) + kCastviewAcqProgram;
  std::vector<std::string> arguments{program};
  // This text is only for the log, which is why it puts quotes round the path; the process itself
  // gets the arguments vector.
  std::string commandLine = "CastviewAcq.exe ";
  const SAcqLaunchOptions options = m_pHost ? m_pHost->GetLaunchOptions() : SAcqLaunchOptions();
  if (options.m_bLogEnabled) {
    arguments.push_back("-DiagnosticsPath=" + options.m_strLogPath);
    arguments.push_back("-Level=" + std::to_string(options.m_nLogLevel));
    commandLine += "-DiagnosticsPath=\"" + options.m_strLogPath + "\" -Level=" + std::to_string(options.m_nLogLevel);
  }
  if (options.m_bShowAlarms) arguments.push_back("-ShowAlarms=1"), commandLine += " -ShowAlarms=1";
  if (options.m_bNoDeckUnit) arguments.push_back("-DeckUnit=0"), commandLine += " -DeckUnit=0";
  if (options.m_bIgnoreNMEAChecksum) arguments.push_back("-IgnoreNMEAChecksum=1"), commandLine += " -IgnoreNMEAChecksum=1";
  CDiagnostics::Log(commandLine.c_str(), CDiagnostics::LOG_INFORMATION);

  tw::os::ProcessOptions processOptions;
  processOptions.input = processOptions.output = processOptions.error = tw::os::ChildStream::Pipe;
  tw::os::StartedProcess started;
  // The child's ends of the pipes are closed as soon as it runs, so that the
  // readers see the end of their pipes when CastviewAcq exits.
  if (!tw::os::StartProcess(arguments, processOptions, &started)) {
    CDiagnostics::LogError("Failed to launch CastviewAcq.exe", GetLastError(), CDiagnostics::LOG_ERRORS);
    SetState(0);
    return IDS_LAUNCH_FAILED;
  }
  {
    // Stored before the pipes are set up, so that TerminateAcq has a handle to end the child with
    // if that fails.
    std::lock_guard<std::mutex> hold(m_processLock);
    m_hProcess = started.process;
    m_dwProcessId = started.processId;
  }
  m_pipeParameters.m_hWnd = m_pHost ? m_pHost->GetDataProviderWindow() : nullptr;
  m_pipeParameters.m_hWritePipe = started.input;
  m_pipeParameters.m_hFirstReadPipe = started.output;
  m_pipeParameters.m_hSecondReadPipe = started.error;
  if (!m_pPipeServer->Initialize(&m_pipeParameters) || !m_pPipeServer->Startup()) {
    CDiagnostics::LogError("Failed to start up pipe server", GetLastError(), CDiagnostics::LOG_ERRORS);
    m_pPipeServer->Shutdown();
    TerminateAcq(false);
    SetState(0);
    return IDS_PIPES_NOT_ESTABLISHED;
  }
  // From here on SendAcqCommand lets frames through, and the next Shutdown is due again.
  m_bPipeServerStopped = 0;

  const char* notActive =
      "CDataProviderPartitionRealTime::LaunchCastviewAcq() failed - CastviewAcq.exe is not STILL_ACTIVE - .";
  // A child that ends right after its start is caught here, before kStateLinked is set, because
  // StartPumpThread takes that bit as a link it can send over.
  Sleep(100);
  if (ProcessHasEnded()) {
    CloseProcessHandle();
    ClearStateBits(kStateLaunching);
    CDiagnostics::Log(notActive, CDiagnostics::LOG_ERRORS);
    return IDS_LAUNCH_FAILED;
  }
  SetStateBits(kStateLinked);
  // Twenty polls 200 ms apart allow about four seconds. Closing breaks the wait off, and the
  // launch then ends as one without confirmation.
  for (int poll = 0; poll < 20 && !IsClosing(); ++poll) {
    if (StatusFlag(CastviewAcq::STATUS_STARTED)) {
      SetStateBits(kStateLinked);
      ClearStateBits(kStateLaunching);
      const CProgramSetupData* setup = CurrentSetup();
      if (!setup || setup->m_headerForm.m_nHeaderChoice != 1) BringMonitorDialogToFront();
      return 0;
    }
    if (ProcessHasEnded()) {
      CloseProcessHandle();
      ClearStateBits(kStateLaunching);
      CDiagnostics::Log(notActive, CDiagnostics::LOG_ERRORS);
      return IDS_LAUNCH_FAILED;
    }
    Sleep(200);
  }
  ClearStateBits(kStateLaunching);
  CDiagnostics::Log("CastviewAcq has been launched but no confirmation was received", CDiagnostics::LOG_ERRORS);
  // A CastviewAcq that never confirmed is not left running without a cast;
  // the reason shows first, before its shutdown status could take the dialog.
  ShowMonitorError(0, IDS_PIPES_NOT_ESTABLISHED);
  ShutdownCastviewAcq();
  return IDS_PIPES_NOT_ESTABLISHED;
}

int CDataProviderPartitionRealTime::SendProgramSetupPath() {
  if (!SendAcqCommand(CastviewAcq::CMD_PROGRAM_SETUP_PATH, m_strSettingsCopyPath)) {
    CDiagnostics::Log("Failed to send PSA file path to CastviewAcq", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // The result is not used, since true can mean either flag. The checks below tell acceptance,
  // refusal and ten seconds of silence apart.
  WaitForStatusFlag(CastviewAcq::STATUS_PROGRAM_SETUP, 100, 100, CastviewAcq::STATUS_PROGRAM_SETUP_ERROR);
  if (StatusFlag(CastviewAcq::STATUS_PROGRAM_SETUP)) return 1;
  if (StatusFlag(CastviewAcq::STATUS_PROGRAM_SETUP_ERROR)) {
    CDiagnostics::Log("CastviewAcq failed to read the PSA file.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  CDiagnostics::Log("CastviewAcq failed to acknowledge the PSA file.", CDiagnostics::LOG_ERRORS);
  return 0;
}

int CDataProviderPartitionRealTime::SendDataFilePath() {
  const std::string path = m_pHost ? m_pHost->GetCommandLineDataFilePath() : std::string();
  // No path on the command line gives 0 too, so 0 alone does not mean that a send failed.
  if (path.empty()) return 0;
  return SendAcqCommand(CastviewAcq::CMD_DATA_FILE_PATH, path);
}

int CDataProviderPartitionRealTime::SendUserSuppliedHeaderInfo() {
  // Having no header to send is a success; a header that is sent but not acknowledged within about
  // two seconds is a failure.
  if (!m_bHeaderFlag) return 1;
  if (!SendAcqCommand(CastviewAcq::CMD_DAT_FILE_HEADER, m_strHeaderPath)) return 0;
  if (WaitForStatusFlag(CastviewAcq::STATUS_DAT_FILE_HEADER, 20, 100)) return 1;
  CDiagnostics::Log("Failed to get acknowledgement of CMD_DAT_FILE_HEADER.", CDiagnostics::LOG_ERRORS);
  return 0;
}

int CDataProviderPartitionRealTime::StartDataAcquisition() {
  if (SendAcqCommand(CastviewAcq::CMD_START_DATA_ACQUISITION, "Start data acquisition")) return 1;
  CDiagnostics::Log("Failed to send Start Data Acquisition command to CastviewAcq", CDiagnostics::LOG_ERRORS);
  return 0;
}

int CDataProviderPartitionRealTime::SendLinkCheck() { return SendAcqCommand(CastviewAcq::CMD_LINK_CHECK, "") ? 1 : 0; }

// ---- the process

bool CDataProviderPartitionRealTime::ProcessHasEnded() {
  std::lock_guard<std::mutex> hold(m_processLock);
  // A missing handle counts as ended. The timeout of 0 makes this a look at the process, not a
  // wait.
  return !m_hProcess || WaitForSingleObject(m_hProcess, 0) == WAIT_OBJECT_0;
}

void CDataProviderPartitionRealTime::CloseProcessHandle() {
  std::lock_guard<std::mutex> hold(m_processLock);
  if (m_hProcess) CloseHandle(m_hProcess);
  m_hProcess = nullptr;
  m_dwProcessId = 0;
}

// Ends the child if it still runs, and closes the handle in either case. True means that it was
// running when asked, not that ending it worked. m_processLock is held throughout, including up to
// five seconds of waiting for the end, so ProcessHasEnded and GetAcqProcessId block for that long.
bool CDataProviderPartitionRealTime::TerminateAcq(bool logSuccess) {
  std::lock_guard<std::mutex> hold(m_processLock);
  if (!m_hProcess) return false;
  bool wasRunning = false;
  DWORD code = 0;
  if (!GetExitCodeProcess(m_hProcess, &code)) {
    CDiagnostics::LogError("GetExitCodeProcess failed in ShutdownCastviewAcq()", GetLastError(),
                           CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  } else if (code == STILL_ACTIVE) {
    wasRunning = true;
    if (TerminateProcess(m_hProcess, 1)) {
      if (logSuccess) CDiagnostics::Log("TerminateProcess succeeded in ShutdownCastviewAcq.", CDiagnostics::LOG_INFORMATION);
      // Reaped here, so that no ended child stays behind.
      WaitForSingleObject(m_hProcess, 5000);
    } else {
      CDiagnostics::LogError("TerminateProcess failed in ShutdownCastviewAcq", GetLastError(),
                             logSuccess ? CDiagnostics::LOG_ERRORS : CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    }
  }
  CloseHandle(m_hProcess);
  m_hProcess = nullptr;
  m_dwProcessId = 0;
  return wasRunning;
}

// More than a query: when the child has ended or there is no handle, it closes what is left, sets
// the whole state word to 0 and returns 1, so a caller also loses bits such as kStateStopping.
// While the child runs it returns 0 and changes nothing.
int CDataProviderPartitionRealTime::CheckCastviewAcqExited() {
  {
    std::lock_guard<std::mutex> hold(m_processLock);
    if (m_hProcess && WaitForSingleObject(m_hProcess, 0) != WAIT_OBJECT_0) return 0;
    if (m_hProcess) CloseHandle(m_hProcess);
    m_hProcess = nullptr;
    m_dwProcessId = 0;
  }
  SetState(0);
  SendAcqCommand(CastviewAcq::CMD_LINK_CHECK, "");
  return 1;
}

int CDataProviderPartitionRealTime::ShutdownCastviewAcq() {
  {
    std::lock_guard<std::mutex> hold(m_shutdownLock);
    // The state goes from 0 to 1 while a shutdown runs and to -1 when it is over. Only the caller
    // that finds 0 does the work; others get 1 or -1 back at once, without waiting for the end.
    if (m_nShutdownState != 0) return m_nShutdownState;
    m_nShutdownState = 1;
  }
  // Set before the command goes out, so that HandleStatus takes a following status 3 or 13 as
  // asked for and notes no failure.
  m_bEndAsked = true;
  SetStateBits(kStateStopping);
  int result = 0;
  if (CheckCastviewAcqExited()) {
    result = 1;
  } else {
    bool sendFailed = false;
    // Twelve passes of 250 ms give the child three seconds. The command goes out on passes 0, 4
    // and 8, so about once a second, until STATUS_SHUT_DOWN has come. A failed send leaves the
    // loop early, and the child is then terminated below.
    for (int pass = 0; pass < 12; ++pass) {
      if (pass % 4 == 0 && !StatusFlag(CastviewAcq::STATUS_SHUT_DOWN)) {
        if (!SendAcqCommand(CastviewAcq::CMD_SHUTDOWN, "Shutdown")) {
          CDiagnostics::Log("Failed to send shutdown command to CastviewAcq.", CDiagnostics::LOG_ERRORS);
          sendFailed = true;
          break;
        }
      }
      Sleep(250);
      if (CheckCastviewAcqExited()) {
        {
          std::lock_guard<std::mutex> hold(m_shutdownLock);
          m_nShutdownState = -1;
        }
        SetState(0);
        return 1;
      }
    }
    (void)sendFailed;
    bool haveProcess = false;
    {
      std::lock_guard<std::mutex> hold(m_processLock);
      // Looked at under the lock but used after it, because TerminateAcq takes the same lock
      // itself.
      haveProcess = m_hProcess != nullptr;
    }
    if (haveProcess) {
      // It ignored every request: it is ended, so that it cannot outlive its cast.
      TerminateAcq(true);
      SetState(0);
      SendAcqCommand(CastviewAcq::CMD_LINK_CHECK, "");
      result = 1;
    } else {
      CDiagnostics::Log("ShutdownCastviewAcq() failed - does not have valid handle to CastviewAcq.exe.",
                        CDiagnostics::LOG_INFORMATION);
    }
  }
  SendAcqCommand(CastviewAcq::CMD_LINK_CHECK, "");
  {
    std::lock_guard<std::mutex> hold(m_shutdownLock);
    m_nShutdownState = -1;
  }
  SetState(0);
  return result;
}

// ---- stop

int CDataProviderPartitionRealTime::OnStop() {
  if (!HasState(kStateAcquiring | kStateCancelled)) return 0;
  // Must come before the next line: JoinHelperThreads locks m_threadsLock too, and that mutex is
  // not recursive.
  JoinHelperThreads(false);
  std::lock_guard<std::mutex> hold(m_threadsLock);
  // One stop at a time: a later request (the auto-stop repeats its own)
  // finds the first under way.
  for (HANDLE thread : m_helperThreads)
    if (WaitForSingleObject(thread, 0) != WAIT_OBJECT_0 && tw::os::ThreadNickname(thread) == "DoStopCommand") return 0;
  // A thread does the waiting, so the caller, such as the monitor dialog's button, gets its 0 at
  // once. That 0 says nothing about whether the cast has ended.
  HANDLE thread = tw::os::StartThread([this] {
    DoStopCommand();
    return DWORD{0};
  });
  if (thread) {
    // The loop above recognises a stop under way by this name. m_threadsLock is still held, so no
    // other request can look before the name is set and the handle is listed.
    tw::os::SetThreadNickname(thread, "DoStopCommand");
    m_helperThreads.push_back(thread);
  }
  return 0;
}

// Runs on the thread that OnStop starts: stops the monitor, asks for the end of the scans, then
// shuts the child down. An unacknowledged stop waits about ten seconds, so three attempts can take
// thirty unless closing cuts them short.
void CDataProviderPartitionRealTime::DoStopCommand() {
  m_bEndAsked = true;
  SetStateBits(kStateStopping);
  PostToMarkDialog(WM_MARK_DIALOG_STATE, 1, 1);
  {
    std::lock_guard<std::recursive_mutex> hold(m_monitorLock);
    if (m_pMonitor) m_pMonitor->Stop();
  }
  if (m_pPipeServer && !m_bPipeServerStopped) {
    for (int attempt = 0; attempt < 3 && !IsClosing(); ++attempt)
      if (SendStopCommand(true)) break;
  }
  ShutdownCastviewAcq();
  // If another thread is already shutting the child down, the call above returns at once; this
  // gives that thread up to three seconds to reach -1.
  for (int step = 0; step < 12 && GetShutdownState() != -1; ++step) Sleep(250);
}

// Returns 1 only when the stop was waited for and acknowledged; without wait the result is 0 even
// if the command went out. The command is left out when a status has already reported the stop or
// that none is needed.
int CDataProviderPartitionRealTime::SendStopCommand(bool wait) {
  m_bEndAsked = true;
  if (!StatusFlag(CastviewAcq::STATUS_STOP_DATA_ACQUISITION) && !StatusFlag(CastviewAcq::STATUS_NO_STOP_NEEDED)) {
    if (!SendAcqCommand(CastviewAcq::CMD_STOP_DATA_ACQUISITION, "Stop data acquisition")) return 0;
  }
  if (!wait) return 0;
  return WaitForStatusFlag(CastviewAcq::STATUS_STOP_DATA_ACQUISITION, 100, 100) ? 1 : 0;
}

void CDataProviderPartitionRealTime::OnMonitorButton(int mode) {
  if (mode == kMonitorModeOk) {
    CloseMonitorDialog();
    return;
  }
  // The bit must be set before OnStop is called, which does nothing when neither it nor
  // kStateAcquiring is set; a start cancelled before any scan has only this bit.
  SetStateBits(kStateCancelled);
  SetMonitorDialogText(IDS_CANCELED_BY_USER, kMonitorModeOk);
  StopCountdown();
  OnStop();
}

void CDataProviderPartitionRealTime::OnMonitorTimedOut() {
  SetMonitorDialogText(IDS_TIMED_OUT, kMonitorModeOk);
  // Noted before the stop, because only the first failure of a cast is kept and what follows from
  // the stop must not take its place.
  NoteCastFailure(RealTimeText(IDS_TIMED_OUT));
  OnStop();
}

// ---- failures

void CDataProviderPartitionRealTime::NoteCastFailure(UINT textId) {
  // The status window gets the text each time, even when the call below ignores the failure as not
  // the first.
  PostToStatusWindow(WM_STATUS_WINDOW_TEXT_ID, 0, textId);
  NoteCastFailure(RealTimeText(textId));
}

void CDataProviderPartitionRealTime::NoteCastFailure(const std::string& text) {
  // The string table's texts begin with line breaks for the monitor dialog.
  const std::size_t first = text.find_first_not_of(" \r\n");
  const std::size_t last = text.find_last_not_of(" \r\n");
  // Blanks and line breaks go from both ends: two line breaks of two characters each before "Timed
  // out" put first at 4 and last at 12, which leaves 9 characters. Text made only of these gives
  // an empty reason, and that is not noted.
  const std::string reason = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  {
    std::lock_guard<std::mutex> hold(m_failureLock);
    // The first reason of a cast stands and later ones are dropped, until OnStart clears it.
    if (!m_strFailure.empty() || reason.empty()) return;
    m_strFailure = reason;
    m_bFailureUntold = true;
  }
  CDiagnostics::Log(("The cast ended: " + reason).c_str(), CDiagnostics::LOG_INFORMATION);
  PostToMainFrame(WM_MAIN_CAST_FAILED);
}

std::string CDataProviderPartitionRealTime::TakeUntoldFailure() {
  std::lock_guard<std::mutex> hold(m_failureLock);
  if (!m_bFailureUntold) return {};
  // Only the mark is cleared: the text stays in m_strFailure, so a later failure of the same cast
  // still cannot replace it or be told.
  m_bFailureUntold = false;
  return m_strFailure;
}

bool CDataProviderPartitionRealTime::HasUntoldFailure() const {
  std::lock_guard<std::mutex> hold(m_failureLock);
  return m_bFailureUntold;
}

// ---- statuses

int CDataProviderPartitionRealTime::OnAcqStatus(std::size_t count, const char* text) {
  // The text ends at its first zero byte or after count bytes, whichever comes first, so it need
  // not be terminated.
  const std::string frameText(text, strnlen(text, count));
  const CastviewAcq::SFrame frame = CastviewAcq::ParseFrame(frameText);
  if (frame.id != CastviewAcq::STATUS_LINK_CHECK) {
    const std::string line = "From CastviewAcq: " + frameText;
    CDiagnostics::Log(line.c_str(), CDiagnostics::LOG_INFORMATION);
  }
  HandleStatus(frame.id, frame.payload, frameText);
  return 1;
}

void CDataProviderPartitionRealTime::HandleStatus(int id, const std::string& payload, const std::string& frameText) {
  // Comes first because id is used as an index into m_statusFlags below.
  if (id <= 0 || id >= kStatusFlags) {
    CDiagnostics::Log(Formatted("CDataProviderPartitionRealTime::OnAcqStatus - ID %d is out of range", id).c_str(),
                      CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    return;
  }
  CastviewAcq::SFrame frame;
  frame.id = id;
  frame.payload = payload;
  // A flag set here releases a thread polling in WaitForStatusFlag. Where a case does other work
  // before setting its flag, that work is done by the time the waiting thread goes on.
  switch (id) {
    case 1:
      m_statusFlags[id] = 1;
      ClearStateBits(kStateLaunching);
      ShowStatusText(payload);
      return;
    case 2:
      m_statusFlags[id] = 1;
      if (m_pFireBottleControl) m_pFireBottleControl->QueueStatusMessage(frameText.c_str());
      ShowStatusText(payload);
      RetryTimeoutDialog();
      return;
    case 3:
      if (m_pFireBottleControl) m_pFireBottleControl->QueueStatusMessage(frameText.c_str());
      ShowMonitorError(0, IDS_ACQ_STOPPED);
      m_statusFlags[id] = 1;
      SetState(0);
      if (m_pHost) m_pHost->SetNotArchiving(false);
      // A nonzero id means that a fatal status has already given its reason, which this payload
      // must not cover.
      if (m_nErrorTextId == 0) ShowStatusText(payload);
      // Stopped by itself, not by Castview: the acquisition has failed.
      if (!IsEndAsked()) NoteCastFailure(IDS_ACQ_STOPPED);
      return;
    case 4:
    case 7:
    case 28:
    case 41:
      m_statusFlags[id] = 1;
      return;
    case 10:
    case 11:
    case 12:
      m_statusFlags[id] = 1;
      if (m_pFireBottleControl) m_pFireBottleControl->QueueStatusMessage(frameText.c_str());
      return;
    case 13:
      ShowMonitorError(0, IDS_ACQ_SHUT_DOWN);
      m_statusFlags[id] = 1;
      if (m_pHost) m_pHost->SetNotArchiving(false);
      SetState(0);
      if (!IsEndAsked()) NoteCastFailure(IDS_ACQ_SHUT_DOWN);
      // After an automatic stop the main window is asked to close as soon as CastviewAcq has shut
      // down; otherwise the mark dialog is told that the cast is over.
      if (m_pHost && m_pHost->IsAutoStopped()) {
        PostToMainFrame(WM_CLOSE);
      } else {
        PostToMarkDialog(WM_MARK_DIALOG_STATE, 1, 1);
      }
      return;
    // Expected but without effect; without this case it would be logged as an unknown ID.
    case 17:
      return;
    case 24: {
      struct tm time {};
      if (ParseDateTimeText(payload, &time) && m_pHost) m_pHost->SetNmeaTimeBase(time);
      // The time comes every second for the whole cast: the frame's log line
      // above holds it, a second line of it would double the log.
      ShowStatusText(payload);
      return;
    }
    case 25:
      if (StatusFlag(CastviewAcq::STATUS_DATA_FLOWING)) {
        // The payload is read as hexadecimal, so "1F" gives 31. Before data has started to flow,
        // the status is ignored.
        ShowTimeoutDialog(std::strtoul(payload.c_str(), nullptr, 16));
      }
      return;
    case 26: {
      if (m_pHost) m_pHost->SetNotArchiving(false);
      m_statusFlags[id] = 1;
      if (m_pFireBottleControl) m_pFireBottleControl->QueueStatusMessage(frameText.c_str());
      unsigned long scanCount = 0;
      // If no count can be read, SetUploadTime takes 0 as the first scan and leaves the archive
      // offset alone.
      const bool haveCount = CastviewAcq::ReadHexField(CastviewAcq::ParseFrame(frameText), CastviewAcq::PayloadField(0), &scanCount);
      SetUploadTime(true, haveCount, scanCount);
      PostToMarkDialog(WM_MARK_DIALOG_STATE, 0, 0);
      // The text to show begins at character 18, so a payload needs at least 19 characters to have
      // any.
      if (payload.size() >= 19) ShowStatusText(payload.substr(18));
      return;
    }
    case 31:
    case 32:
    case 34:
    case 39:
      ShowMonitorProgress(id, GetInstrumentType());
      return;
    case 33: {
      ShowMonitorProgress(id, GetInstrumentType());
      const CProgramSetupData* setup = CurrentSetup();
      StartCountdown(setup ? setup->m_nTimeoutAtStartup : 60);
      return;
    }
    case 35:
      // Status 26 may have set the time already with its own scan count; a second call would move
      // the start of the count back to scan 0.
      if (!IsUploadTimeSet()) SetUploadTime(false, false, 0);
      StopCountdown();
      CloseMonitorDialog();
      m_statusFlags[id] = 1;
      PostToMainFrame(WM_MAIN_DATA_FLOWING);
      return;
    default:
      break;
  }
  // An id that is not fatal, or has no text of its own, goes on to the lines below, where it is
  // flagged, logged and shown.
  if (const UINT textId = StatusTextId(id); CastviewAcq::IsFatalStatus(id) && textId != 0) {
    ShowMonitorError(id, 0);
    m_nErrorTextId = textId;
    // Noted before the flag that the monitor acts on, so the status's text
    // is the one told.
    NoteCastFailure(textId);
    m_statusFlags[id] = 1;
    return;
  }
  m_statusFlags[id] = 1;
  CDiagnostics::Log(Formatted("CDataProviderPartitionRealTime::OnAcqStatus - unknown ID - %d .", id).c_str(),
                    CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  ShowStatusText(payload);
}

void CDataProviderPartitionRealTime::SetUploadTime(bool archivingStarted, bool haveScanCount, unsigned long scanCount) {
  m_bUploadTimeSet = 1;
  if (archivingStarted && haveScanCount && m_pHost) m_pHost->SetNmeaArchiveOffset(scanCount);
  // The count begins after the scans CastviewAcq had sent when it said so
  // (none for status 35, sent before the first scan). Scans of the count
  // already computed stay counted; when they are still on their way, the
  // restart waits for the first of them.
  const long long firstScan = haveScanCount ? static_cast<long long>(scanCount) : 0;
  m_pendingUploadTime = SPendingUploadTime{};
  // With a scan count of 100 and 130 scans arrived, the count restarts with 30 already in it. With
  // 100 or fewer arrived, nothing past the mark is here yet, and the restart stays pending.
  if (m_nScansArrived > firstScan) {
    ApplyUploadTime(archivingStarted, m_nScansArrived - firstScan);
  } else {
    m_pendingUploadTime = {true, firstScan, archivingStarted};
  }
}

void CDataProviderPartitionRealTime::ApplyPendingUploadTime() {
  // Copied out first, because the next line wipes the record it comes from.
  const bool archivingStarted = m_pendingUploadTime.archivingStarted;
  m_pendingUploadTime = SPendingUploadTime{};
  ApplyUploadTime(archivingStarted, 0);
}

void CDataProviderPartitionRealTime::ApplyUploadTime(bool archivingStarted, long long scansCounted) {
  CClientManager* hub = GetClientManager();
  // The lock covers both the new time and the reset, so that no scan is worked out with one
  // changed and the other not.
  if (hub) hub->LockScanProcessing();
  // The local time GetLocalTime would show, as calendar fields.
  const std::time_t now = tw::os::CurrentTime();
  struct tm local {};
  localtime_r(&now, &local);
  CCalc::SetUploadTime(CCastviewCalculator::TmToSeconds(local));
  CCastviewCalculator::Reset(static_cast<int>(scansCounted));
  if (archivingStarted && hub) hub->QueueMissingPointToAllPlots();
  if (hub) hub->UnlockScanProcessing();
}

// ---- settings copy and header

bool CDataProviderPartitionRealTime::MakeTempPathForSettings(std::string& path) {
  path.clear();
  // Emptied before anything can fail, so that SendProgramSetupPath cannot send the path of an
  // earlier cast.
  m_strSettingsCopyPath.clear();
  const std::string folder = m_pHost ? m_pHost->GetTempFolder() : std::string();
  char buffer[MAX_PATH] = {};
  if (folder.empty() || !GetTempFileNameA(folder.c_str(), "PSA", 0, buffer)) {
    CDiagnostics::LogError("GetTempFileName failed in CDataProviderPartitionRealTime::MakeTempPathForSettings().",
                           GetLastError(), CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    return false;
  }
  m_strSettingsCopyPath = path = buffer;
  // GetTempFileName has already created the file, so it is registered now and DeleteTempFiles
  // removes it even if nothing is ever written to it.
  AddTempFile(path);
  return true;
}

int CDataProviderPartitionRealTime::PrepareHeaderContents() {
  // Starts at 0 so that a header from an earlier cast is not sent again by
  // SendUserSuppliedHeaderInfo.
  m_bHeaderFlag = 0;
  std::string text;
  const int answer = m_pHost ? m_pHost->GetHeaderInformation(text) : 2;
  // An answer of 2, also used when there is no host, goes on without a header. Only 1 saves the
  // text and sets the flag; any other answer gives 0, as a failed save does.
  if (answer == 2) return 1;
  if (answer != 1) return 0;
  if (!SaveHeaderContents(text)) {
    CastviewMessageBox(nullptr, "Failed to save header information to a file.  Data acquisition is cancelled.",
                       "Castview", MB_OK | MB_ICONERROR);
    return 0;
  }
  m_bHeaderFlag = 1;
  return 1;
}

int CDataProviderPartitionRealTime::SaveHeaderContents(const std::string& text) {
  const std::string folder = m_pHost ? m_pHost->GetTempFolder() : std::string();
  char buffer[MAX_PATH] = {};
  if (folder.empty() || !GetTempFileNameA(folder.c_str(), "HDR", 0, buffer)) {
    CDiagnostics::LogError("GetTempFileName failed in CDataProviderPartitionRealTime::SaveHeaderContents.",
                           GetLastError(), CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    return 0;
  }
  m_strHeaderPath = buffer;
  AddTempFile(m_strHeaderPath);
  std::string contents = text;
  // Text that isn't empty ends with a line break: "Ship" becomes five bytes, while empty text
  // gives an empty file.
  if (!contents.empty() && contents.back() != '\n') contents += '\n';
  FILE* file = std::fopen(m_strHeaderPath.c_str(), "wb");
  if (!file) {
    CDiagnostics::LogError("SaveHeaderContents", tw::os::ErrorFromErrno(errno), CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    return 0;
  }
  const bool whole = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  // Buffered bytes may reach the disk only in fclose, so a full disk can show up there. Both calls
  // must succeed for a 1, and the file is closed either way.
  return std::fclose(file) == 0 && whole ? 1 : 0;
}

// ---- pump

void CDataProviderPartitionRealTime::StartPumpThread(int command) {
  m_nPumpCommand = command;
  JoinHelperThreads(false);
  HANDLE thread = tw::os::StartThread([this] {
    // Without a link CastviewAcq is launched first, which can take seconds and is the reason for
    // the thread. If the launch fails, no pump command is sent. Command 8 turns the pump on and
    // any other turns it off.
    if (HasState(kStateLinked) || LaunchCastviewAcq() == 0) {
      if (m_nPumpCommand == 8) {
        SendAcqCommand(CastviewAcq::CMD_PUMP_ON, "Pump ON");
      } else {
        SendAcqCommand(CastviewAcq::CMD_PUMP_OFF, "Pump OFF");
      }
    }
    return DWORD{0};
  });
  if (thread) {
    std::lock_guard<std::mutex> hold(m_threadsLock);
    m_helperThreads.push_back(thread);
  }
}

// With all false, only threads that have ended are taken and the call hardly waits; with all true
// it waits for each of them, so it must not run on a helper thread, which would wait for itself.
void CDataProviderPartitionRealTime::JoinHelperThreads(bool all) {
  std::vector<HANDLE> toJoin;
  {
    std::lock_guard<std::mutex> hold(m_threadsLock);
    for (auto it = m_helperThreads.begin(); it != m_helperThreads.end();) {
      if (all || WaitForSingleObject(*it, 0) == WAIT_OBJECT_0) {
        // Moved out under the lock and waited for after it, so that m_threadsLock is not held
        // during a long wait. Once erased, a handle belongs to this call alone and is closed
        // exactly once.
        toJoin.push_back(*it);
        it = m_helperThreads.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (HANDLE thread : toJoin) {
    // Statuses reach this thread's windows by sent messages while it waits.
    tw::os::WaitHandlingSentMessages(thread, [] { return false; });
    CloseHandle(thread);
  }
}

// ---- control windows

void CDataProviderPartitionRealTime::SetControlWindow(EControlWindow which, SControlWindow window) {
  m_controlWindows[which] = std::move(window);
}

HWND CDataProviderPartitionRealTime::ControlWindowHandle(EControlWindow which) {
  const SControlWindow& control = m_controlWindows[which];
  HWND window = control.window ? control.window() : nullptr;
  // Null for an entry without a window function as well as for a window that is gone, so callers
  // need only this one test.
  return window && ::IsWindow(window) ? window : nullptr;
}

// The first half of loading: places go only into the pending copies, and no window moves until
// ApplyReadControlWindowPositions runs.
LONG CDataProviderPartitionRealTime::ReadControlWindowPositions(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  // A setup without an element keeps the window where it is: no failure.
  for (EControlWindow which : {kAlarmDisplay, kBottleFireDialog, kMarkDialog})
    if (CControlWindowPosition* position = m_controlWindows[which].position) position->Read(node);
  return 0;
}

LONG CDataProviderPartitionRealTime::WriteControlWindowPositions(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  for (EControlWindow which : {kAlarmDisplay, kBottleFireDialog, kMarkDialog}) {
    CControlWindowPosition* position = m_controlWindows[which].position;
    if (!position) continue;
    // An open window gives its present rectangle; for a closed one the place noted last is
    // written. The first failed write ends the loop and is returned.
    if (HWND window = ControlWindowHandle(which)) position->TakeWindowRect(window);
    if (const LONG result = position->Write(node); result != 0) return result;
  }
  return 0;
}

void CDataProviderPartitionRealTime::ApplyReadControlWindowPositions() {
  for (EControlWindow which : {kMarkDialog, kAlarmDisplay, kBottleFireDialog}) {
    CControlWindowPosition* position = m_controlWindows[which].position;
    if (!position) continue;
    position->ApplyRead();
    // ApplyRead must come first, since PlaceWindow uses the current copy. A closed window has a
    // null handle and is skipped there.
    position->PlaceWindow(ControlWindowHandle(which));
  }
}

void CDataProviderPartitionRealTime::RestoreControlWindowPositions() {
  // The alarm display is not in this list, so this call leaves it where it is.
  for (EControlWindow which : {kNmeaDialog, kMarkDialog, kBottleFireDialog}) {
    CControlWindowPosition* position = m_controlWindows[which].position;
    if (!position) continue;
    position->Restore();
    position->PlaceWindow(ControlWindowHandle(which));
  }
}

void CDataProviderPartitionRealTime::RememberControlPositions() {
  for (int which = 0; which < kControlWindowCount; ++which) {
    CControlWindowPosition* position = m_controlWindows[which].position;
    HWND window = ControlWindowHandle(static_cast<EControlWindow>(which));
    if (position && window) position->TakeWindowRect(window);
  }
}

void CDataProviderPartitionRealTime::ToggleFlagpointDialog() {
  if (HWND dialog = ControlWindowHandle(kMarkDialog)) {
    // Its Cancel keeps its rectangle and clears the shown mark of its position.
    ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  if (m_pHost) m_pHost->OpenMarkDialog();
}

// The mark dialog anchors the others, so it is opened if need be, and without it nothing moves.
// With the hub window at 100, 50 and an offset of 20 it goes to 120, 50; if it measures 300 by
// 200, the alarm display goes to 420, 50 and the bottle dialog to 120, 250.
void CDataProviderPartitionRealTime::ResetControlPositions(int offset, const RECT& hubWindow) {
  HWND mark = ControlWindowHandle(kMarkDialog);
  if (!mark && m_pHost && m_pHost->OpenMarkDialog()) mark = ControlWindowHandle(kMarkDialog);
  if (!mark) return;
  MoveWindowKeepingSize(mark, hubWindow.left + offset, hubWindow.top);
  // Read back after the move, because the other two windows line up with the edges as they are
  // now.
  RECT markRect{};
  ::GetWindowRect(mark, &markRect);
  if (HWND alarm = ControlWindowHandle(kAlarmDisplay)) {
    if (!::IsWindowVisible(alarm)) ::ShowWindow(alarm, SW_SHOW);
    MoveWindowKeepingSize(alarm, markRect.right, hubWindow.top);
  }
  if (HWND bottles = ControlWindowHandle(kBottleFireDialog)) MoveWindowKeepingSize(bottles, markRect.left, markRect.bottom);
}

void CDataProviderPartitionRealTime::OnInputSettingsChange() {
  CControlWindowPosition* markPosition = m_controlWindows[kMarkDialog].position;
  if (markPosition) {
    if (HWND dialog = ControlWindowHandle(kMarkDialog)) markPosition->TakeWindowRect(dialog);
    const CModelessDialogPosition noted = markPosition->m_current;
    // Sent, not posted, so that the dialog has handled its Cancel, which clears the shown mark,
    // before the noted values are put back. A posted Cancel would clear the mark afterwards.
    if (HWND dialog = ControlWindowHandle(kMarkDialog)) ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    markPosition->m_current = noted;
    if (noted.m_bVisible && m_pHost) m_pHost->OpenMarkDialog();
  }
  RebuildFireBottleControl();
  if (m_pHost) m_pHost->RebuildNmeaDialog();
  if (auto* alarm = dynamic_cast<CAlarmDisplay*>(CWnd::FromHandlePermanent(ControlWindowHandle(kAlarmDisplay))))
    alarm->RestoreWindowPosition();
  CClientManager* hub = GetClientManager();
  if (hub) hub->OnInputSettingsChange();
  RefreshFlagpointDialog();
  ShowStatusText("");
  // The acquisition program appends the NMEA bytes to every scan exactly
  // when the configuration says the scans carry them, so that the scans it
  // sends have the configuration's length.
  if (CProgramSetupData* setup = CurrentSetup()) {
    CCTD* configuration = CCastviewCalculator::GetCTD();
    // No configuration counts as one without NMEA bytes, so both settings become 0.
    const int nmea = configuration && configuration->GetbNMEA_Added() ? 1 : 0;
    setup->m_bNmeaAppendToEveryScan = nmea;
    setup->m_bNmeaAddToNavFileOnCtrlF7 = nmea;
  }
}

// ---- exit

void CDataProviderPartitionRealTime::Cleanup() {
  // The destructor calls this as well, so a second run has to do nothing.
  if (m_bCleanedUp) return;
  m_bCleanedUp = 1;
  // Set before any thread is joined: the polling loops of the launch, the stop and
  // WaitForStatusFlag test for closing and leave early.
  m_bClosing = true;
  m_bEndAsked = true;
  DeleteFireBottleControl();
  ShutdownRemoteBottleFireServer();
  PostToMarkDialog(WM_MARK_DIALOG_STATE, 1, 1);
  {
    std::lock_guard<std::recursive_mutex> hold(m_monitorLock);
    if (m_pMonitor) {
      // Stopped and joined, never suspended: it may hold a lock.
      m_pMonitor->Stop();
      m_pMonitor->WaitForThread();
      m_pMonitor.reset();
    }
  }
  // Every helper has ended before the child is dealt with, so none can launch or stop CastviewAcq
  // while the lines below end it.
  JoinHelperThreads(true);
  if (CheckCastviewAcqExited()) {
    SetState(0);
  } else if (!m_pPipeServer || m_bPipeServerStopped) {
    // With no pipe server to carry a request, the child is ended without being asked.
    TerminateAcq(false);
  } else {
    SendAcqCommand(CastviewAcq::CMD_STOP_DATA_ACQUISITION, "Stop data acquisition");
    Sleep(250);
    SendAcqCommand(CastviewAcq::CMD_SHUTDOWN, "Shutdown");
    // A CastviewAcq that ignores both is ended after about three seconds.
    for (int step = 0; step < 12 && !ProcessHasEnded(); ++step) Sleep(250);
    // If the child has left by itself, this only closes its handle.
    TerminateAcq(false);
    CloseProcessHandle();
    SetState(0);
  }
  SendAcqCommand(CastviewAcq::CMD_LINK_CHECK, "");
  if (m_pPipeServer && !m_bPipeServerStopped) {
    m_bPipeServerStopped = 1;
    m_pPipeServer->Shutdown();
  }
  CloseMonitorDialog();
  // Comes after the child has been ended, because it was given the paths of these files.
  DeleteTempFiles();
}

void CDataProviderPartitionRealTime::DeleteTempFile(const std::string& path) {
  for (auto it = m_tempFiles.begin(); it != m_tempFiles.end(); ++it) {
    if (it->path != path) continue;
    if (tw::os::FileExists(path)) DeleteFile(path.c_str());
    m_tempFiles.erase(it);
    // The erase has made the iterator unusable, so the loop must not go on. A path that was never
    // registered is left alone, even if the file exists.
    return;
  }
}

void CDataProviderPartitionRealTime::DeleteTempFiles() {
  for (const STempFile& file : m_tempFiles)
    if (tw::os::FileExists(file.path)) DeleteFile(file.path.c_str());
  m_tempFiles.clear();
}

}  // namespace CV2004
