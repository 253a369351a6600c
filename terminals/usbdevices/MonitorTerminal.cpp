/*
 * Launches the terminal program for a device, watches it from a thread and keeps the main window
 * disabled meanwhile. StartTerminal disables the window, starts the process and then the watch,
 * which repeats CheckStatus until it returns FALSE and enables the window again. A stop request is
 * just an atomic flag: CheckStatus acts on it on the watch thread, and the wake event merely
 * shortens the wait between two looks.
 */
#include "terminals/usbdevices/MonitorTerminal.h"

#include "platform/os/NumberFormat.h"
#include "platform/os/Sync.h"
#include "terminal/link/Application.h"
#include "terminals/usbdevices/DateTimeText.h"
#include "terminals/usbdevices/DeviceList.h"
#include "terminals/usbdevices/UsbMessages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

using TWUtility::CDiagnostics;

CMonitorTerminal::CMonitorTerminal(HWND mainWindow)
    : m_hWndMain(mainWindow), m_hEventWake(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {
  SetNickname("CMonitorTerminal");
}

CMonitorTerminal::~CMonitorTerminal() {
  // A terminal still running when the program ends goes with it.
  if (IsThreadRunning()) {
    // The flag is set before the event, so the woken thread finds the request.
    RequestStop();
    SetEvent(m_hEventWake);
    WaitForThread();
  }
  ForgetProcess();
  if (m_hEventWake) CloseHandle(m_hEventWake);
}

// The link has to stay first: StartTerminal skips element 0 when it builds the log line. An entry
// without a record yields the link alone.
std::vector<std::string> CMonitorTerminal::ArgumentsFor(const CDeviceListEntry& entry) {
  std::vector<std::string> arguments = {"/SymbolicLink=" + entry.m_strSymbolicLink};
  if (const SInstrumentState* record = entry.m_pRecord.get()) {
    arguments.push_back("/DeviceType=" + record->DeviceType);
    arguments.push_back("/SerialNumber=" + record->SerialNumber);
    arguments.push_back("/FirmwareVersion=" + record->FirmwareVersion);
  }
  return arguments;
}

void CMonitorTerminal::EnableMainWindow(LPARAM enable) {
  SendMessage(m_hWndMain, WM_ENABLE_FOR_TASK, kTerminalTaskSender, enable);
}

void CMonitorTerminal::ForgetProcess() {
  if (m_hProcess) CloseHandle(m_hProcess);
  m_hProcess = nullptr;
  m_dwProcessId = 0;
}

BOOL CMonitorTerminal::StartTerminal(CDeviceListEntry* entry) {
  m_pEntry = entry;
  if (!entry || entry->m_strSymbolicLink.empty()) {
    TWTerminal::PortalkMessageBox("Please select a device and try again.", 0);
    return FALSE;
  }
  const std::string folder = GetModuleFolder();
  if (folder.empty()) return FALSE;
  const std::vector<std::string> arguments = ArgumentsFor(*entry);
  // The command line as the log tells it: the link in quotes; the program
  // gets the words themselves (no shell reads them).
  std::string commandLine = "\"" + folder + kTerminalProgram + "\" /SymbolicLink=\"" + entry->m_strSymbolicLink + "\"";
  // Starts at 1 because the link is already in the line, in quotes.
  for (std::size_t i = 1; i < arguments.size(); ++i) commandLine += " " + arguments[i];
  CDiagnostics::Log(commandLine.c_str(), CDiagnostics::LOG_INFORMATION);
  // Disabled before the launch, so the failure paths below have to enable the window again.
  EnableMainWindow(0);
  std::vector<std::string> argv = {folder + kTerminalProgram};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  tw::os::StartedProcess started;
  if (!tw::os::StartProcess(argv, tw::os::ProcessOptions(), &started)) {
    CDiagnostics::LogError(tw::os::CrtFormat("Failed to launch %s.", commandLine.c_str()).c_str(), GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    m_pEntry = nullptr;
    EnableMainWindow(1);
    return FALSE;
  }
  // Closes a handle left from an earlier run before the member is overwritten.
  ForgetProcess();
  m_hProcess = started.process;
  m_dwProcessId = started.processId;
  m_dwLastExitCode = STILL_ACTIVE;
  // Cleared before the thread starts; an old request would end the new program at the first look.
  m_nStopRequest = 0;
  if (!StartThread()) {
    CDiagnostics::LogError("Failed to start the thread that watches the terminal.", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    EnableMainWindow(1);
    return FALSE;
  }
  return TRUE;
}

BOOL CMonitorTerminal::CheckStatus() {
  DWORD code = 0;
  if (!m_hProcess || !GetExitCodeProcess(m_hProcess, &code)) {
    CDiagnostics::LogError("GetExitCodeProcess failed in CMonitorTerminal::CheckStatus()", GetLastError(),
                           CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    ForgetProcess();
    return FALSE;
  }
  if (code != STILL_ACTIVE) {
    m_dwLastExitCode = code;
    return FALSE;
  }
  if (m_nStopRequest == 0) return TRUE;
  // Asked to let the device go; killed when it does not in time.
  if (!tw::os::StopProcess(m_hProcess, 1, kTerminalStopGraceMs) && GetLastError() != ERROR_ACCESS_DENIED)
    CDiagnostics::LogError("Failed to shut down the terminal. TerminateProcess() failed.", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
  // Gives the process time to end, so that the code read next is its exit code and not
  // STILL_ACTIVE.
  WaitForSingleObject(m_hProcess, kTerminalStopGraceMs);
  if (GetExitCodeProcess(m_hProcess, &code)) m_dwLastExitCode = code;
  return FALSE;
}

DWORD CMonitorTerminal::ThreadFunction() {
  while (CheckStatus()) {
    // A wake set just before this reset is lost, but the flag remains, so the request is seen
    // after at most one wait of 500 ms.
    ResetEvent(m_hEventWake);
    WaitForSingleObject(m_hEventWake, kTerminalWatchMs);
  }
  // The old run's state is cleared before the window is enabled, since the user can start the next
  // terminal from then on.
  ForgetProcess();
  m_pEntry = nullptr;
  m_nStopRequest = 0;
  // The handle is copied because no member may be used after BeginLastAct. That is also why
  // EnableMainWindow, which reads the member, is not called here.
  const HWND main = m_hWndMain;
  BeginLastAct();
  SendMessage(main, WM_ENABLE_FOR_TASK, kTerminalTaskSender, 1);
  return 0;
}

}  // namespace usbDevices
