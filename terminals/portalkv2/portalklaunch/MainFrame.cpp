/*
 * Starts a terminal for a chosen menu row and follows it until it ends. LaunchApplication runs on
 * the window's thread, starts the process, stores its handle and hands the waiting to
 * MonitorThread. That thread touches no window state: it posts WM_LAUNCH_PROGRAM_ENDED, and
 * OnProgramEnded puts menu, title and view back to idle. Both threads share the process handle,
 * the stop event and m_nMonitorStop, so the thread has to be joined before either handle is
 * closed.
 */
#include "terminals/portalkv2/portalklaunch/MainFrame.h"

#include <cstdlib>
#include <system_error>

#include "platform/builddlg/StandardDialogs.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Handles.h"
#include "platform/os/Process.h"
#include "platform/os/Sync.h"
#include "platform/os/SystemError.h"
#include "platform/utility/Help.h"
#include "processing/launchers/folders/Folders.h"
#include "terminal/link/Application.h"
#include "terminal/link/Launchers.h"
#include "terminal/link/Settings.h"
#include "terminals/portalkv2/portalklaunch/InstrumentTable.h"
#include "terminals/portalkv2/portalklaunch/PortalkLaunchApp.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace portalkLaunch {

namespace {

using TWUtility::CDiagnostics;

constexpr char kLaunchCaption[] = "Portalk V2";
constexpr DWORD kMonitorPeriodMs = 300;
constexpr UINT kAboutIcon = 128;
constexpr UINT ID_APP_ABOUT_STANDARD = 57664;
// The TWL 97's own logger software is not installed with these programs;
// PortalkUSB reads, sets up and uploads a TWL 97 instead.
constexpr char kTwl97WithoutLoggerSoftware[] =
    "The TWL 97 logger software is not installed here. PortalkUSB manages a TWL 97: start PortalkLaunch "
    "/TWL97C++ (this item then starts PortalkUSB), or start PortalkUSB /DeviceType=TWL97.";

CPortalkLaunchApp* LaunchApp() { return dynamic_cast<CPortalkLaunchApp*>(AfxGetApp()); }

void ShowFailure(HWND owner, const std::string& text) {
  ::MessageBox(owner, text.c_str(), kLaunchCaption, MB_OK | MB_ICONERROR);
}

// The setting is read afresh at each call, so the menu's check mark and the next launch agree with
// the settings file. A missing key counts as on, through the default "1".
bool ReadConnectAtStartup() {
  char text[16] = {};
  TWTerminal::GetStringFromIniFile(TWTerminal::KEY_CONNECT_AT_STARTUP, "1", text, sizeof text);
  return std::atoi(text) != 0;
}

// The command line as the boxes show it: the program in quotes, then the switches.
std::string ShownCommandLine(const std::vector<std::string>& arguments) {
  std::string line = "\"" + arguments.front() + "\"";
  for (std::size_t i = 1; i < arguments.size(); ++i) line += " " + arguments[i];
  return line;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_COMMAND_RANGE(ID_FIRST_INSTRUMENT, ID_FIRST_INSTRUMENT + kInstrumentRowCount - 1, &CMainFrame::OnInstrument)
  ON_UPDATE_COMMAND_UI_RANGE(ID_FIRST_INSTRUMENT, ID_FIRST_INSTRUMENT + kInstrumentRowCount - 1,
                             &CMainFrame::OnUpdateWhileIdle)
  ON_COMMAND(ID_INSTRUMENTS_EXIT, &CMainFrame::OnExit)
  ON_COMMAND(ID_TOOLS_DIAGNOSTICS, &CMainFrame::OnDiagnostics)
  ON_UPDATE_COMMAND_UI(ID_TOOLS_DIAGNOSTICS, &CMainFrame::OnUpdateWhileIdle)
  ON_COMMAND(ID_OPTIONS_CONNECT_AT_STARTUP, &CMainFrame::OnConnectAtStartup)
  ON_UPDATE_COMMAND_UI(ID_OPTIONS_CONNECT_AT_STARTUP, &CMainFrame::OnUpdateConnectAtStartup)
  ON_COMMAND(ID_HELP_CONTENTS, &CMainFrame::OnHelpContents)
  ON_COMMAND(ID_HELP_ABOUT, &CMainFrame::OnAbout)
  ON_COMMAND(ID_APP_ABOUT_STANDARD, &CMainFrame::OnAbout)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

// Repeats what OnClose does, for a frame destroyed without WM_CLOSE. A second run finds no
// joinable thread and null handles, so it does nothing. A std::thread still joinable at its
// destruction would end the program.
CMainFrame::~CMainFrame() {
  StopMonitor();
  CloseProcessHandle();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  // The empty rectangle is enough here: as AFX_IDW_PANE_FIRST the view is sized by the frame's
  // layout to fill the client area.
  if (!m_wndView.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this,
                        AFX_IDW_PANE_FIRST)) {
    OutputDebugString("Failed to create the launcher's view.\n");
    return -1;
  }
  return 0;
}

bool CMainFrame::InstallMenu() {
  if (!m_menu.Build()) return false;
  return SetMenu(&m_menu.GetMenuBar()) != FALSE;
}

void CMainFrame::OnSetFocus(CWnd* oldWnd) {
  CFrameWnd::OnSetFocus(oldWnd);
  // Passes the focus on to the view, so OnProgramEnded's SetFocus on the frame ends there as well.
  if (m_wndView.m_hWnd != nullptr) m_wndView.SetFocus();
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LAUNCH_STARTED: OnStarted(); return 0;
    case WM_LAUNCH_PROGRAM_ENDED: OnProgramEnded(); return 0;
    case WM_LAUNCH_OPEN_INSTRUMENTS: {
      CPoint corner(0, 0);
      // Client corner (0, 0) in screen coordinates, which TrackPopupMenu expects; the menu opens
      // at the picture's top left.
      m_wndView.ClientToScreen(&corner);
      m_menu.GetInstruments().TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, corner.x, corner.y, this);
      return 0;
    }
    default: return CFrameWnd::WindowProc(message, wParam, lParam);
  }
}

void CMainFrame::SetTitle(unsigned runningApplication) {
  CString title = kLaunchProgramName;
  const TWTerminal::SApplicationData* row = TWTerminal::GetApplicationData(runningApplication);
  if (runningApplication != 0 && row != nullptr) title.AppendFormat(" - %s Running...", row->m_szProgramName);
  SetWindowText(title);
}

// Halves the frame about its own centre, then opens the instrument menu.
void CMainFrame::OnStarted() {
  SetTitle(0);
  CRect frame;
  GetWindowRect(&frame);
  const int width = frame.Width();
  const int height = frame.Height();
  // A frame of 800 by 600 at (100, 100) becomes 400 by 300 at (300, 250).
  MoveWindow(frame.left + width / 4, frame.top + height / 4, width / 2, height / 2, TRUE);
  // Posted, not called, so that this handler returns before the popup menu starts its own message
  // loop.
  PostMessage(WM_LAUNCH_OPEN_INSTRUMENTS, 0, 0);
}

void CMainFrame::OnInstrument(UINT command) {
  const int row = InstrumentRowOfCommand(command);
  if (row >= 0) LaunchApplication(row);
}

void CMainFrame::OnUpdateWhileIdle(CCmdUI* cmdUI) { cmdUI->Enable(!m_bTerminalProgramIsRunning); }

// Checks the row, picks the program, starts it, makes sure it survived its first moments and then
// sets the watch. Failures tell the user and return 0 with the launcher still idle. One terminal
// is watched at a time, so a call during a watch returns 0 at once.
int CMainFrame::LaunchApplication(int row) {
  if (row < 0 || row >= kInstrumentRowCount || m_bTerminalProgramIsRunning) return 0;
  CPortalkLaunchApp* app = LaunchApp();
  if (app == nullptr) return 0;
  const SInstrumentRow& instrument = kInstrumentRows[row];
  const bool connect = ReadConnectAtStartup();
  unsigned application = instrument.application;
  if (application == kApplicationTWL97) {
    if (app->GetLaunchCommandLine().m_bTWL97CPlusPlus) {
      // Just the program changes: the row's empty device type still applies, so no /DeviceType is
      // passed.
      application = kApplicationPortalkUSB;
    } else {
      if (TWTerminal::IsPortalkUSB_TWL97_Running()) {
        ::MessageBox(m_hWnd, "The software for the TWL97 Temperature Logger is already running.", kLaunchProgramName, MB_OK);
        return 0;
      }
      // Leaves with the library's own result; no handle is stored and the menu stays enabled.
      return TWTerminal::LaunchPortalkUSBTWL97(0, m_hWnd, {}, kTwl97WithoutLoggerSoftware);
    }
  }
  const TWTerminal::SApplicationData* data = TWTerminal::GetApplicationData(application);
  const std::string folder = app->GetProgramFolder();
  if (data == nullptr || folder.empty()) {
    CDiagnostics::LogError("GetModuleFileName failed in CMainFrame::LaunchApplication.", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    ShowFailure(m_hWnd, std::string("Failed to launch ") + (data ? data->m_szProgramName : "") + ". See log for details.");
    return 0;
  }
  const std::string path = folder + ProgramFileOfApplication(application);
  if (!IsFile(path.c_str())) {
    ShowFailure(m_hWnd, "Application not found:\n\n" + path);
    return 0;
  }
  const std::vector<std::string> arguments = TerminalArguments(path, instrument.deviceType, app->GetIniTitle(), connect);
  const std::string commandLine = ShownCommandLine(arguments);
  tw::os::StartedProcess started;
  if (!tw::os::StartProcess(arguments, tw::os::ProcessOptions{}, &started)) {
    // Saved before the message box, whose own calls can replace the thread's last error.
    const DWORD error = GetLastError();
    ShowFailure(m_hWnd, "Failed to launch " + commandLine + " - see error log for details");
    CDiagnostics::LogError("CreateProcess() failed.", error, CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // Gives a program that fails at start-up 100 ms to exit, so that it is reported below and not
  // shown as running. The window's thread is blocked meanwhile.
  Sleep(100);
  DWORD code = 0;
  if (!GetExitCodeProcess(started.process, &code)) {
    const DWORD error = GetLastError();
    CloseHandle(started.process);
    ShowFailure(m_hWnd, "Failed to launch " + commandLine + " - see error log for details");
    CDiagnostics::LogError("GetExitCodeProcess failed.", error, CDiagnostics::LOG_ERRORS);
    return 0;
  }
  if (code != STILL_ACTIVE) {
    CloseHandle(started.process);
    ShowFailure(m_hWnd, "We launched " + commandLine + " but it went away!!!");
    return 0;
  }
  // From here m_hProcess owns the handle, and CloseProcessHandle closes it; the exits above closed
  // it themselves.
  m_hProcess = started.process;
  m_bTerminalProgramIsRunning = true;
  SetTitle(application);
  m_wndView.SetRunningApplication(application);
  if (m_hStopMonitor == nullptr) m_hStopMonitor = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  ResetEvent(m_hStopMonitor);
  // Must be 0 before the thread starts: MonitorThread marks a normal end by changing 0 to 1.
  m_nMonitorStop = 0;
  try {
    m_monitor = std::thread(&CMainFrame::MonitorThread, this);
  } catch (const std::system_error& failure) {
    // Undoes the steps above, so the menu is enabled again. The terminal itself keeps running,
    // unwatched.
    m_nMonitorStop = 1;
    ShowFailure(m_hWnd, "An error occurred - see error log for details.");
    CDiagnostics::LogError("CreateThread() failed.", static_cast<DWORD>(failure.code().value()), CDiagnostics::LOG_ERRORS);
    m_bTerminalProgramIsRunning = false;
    m_wndView.SetRunningApplication(0);
    SetTitle(0);
    CloseProcessHandle();
    return 0;
  }
  return 1;
}

// Leaves the loop when the process ends, when its state can't be read or when the value turns -1.
// The end is posted in each case, and OnProgramEnded decides whether it still matters.
void CMainFrame::MonitorThread() {
  const HANDLE handles[] = {m_hProcess, m_hStopMonitor};
  while (m_nMonitorStop.load() != -1) {
    // Wakes on process end, on the stop event or after 300 ms. The result isn't needed, since the
    // checks below look at the flag and the exit code directly.
    WaitForMultipleObjects(2, handles, FALSE, kMonitorPeriodMs);
    if (m_nMonitorStop.load() == -1) break;
    DWORD code = 0;
    if (!GetExitCodeProcess(m_hProcess, &code)) {
      CDiagnostics::LogError("GetExitCodeProcess failed in MonitorThread.", GetLastError(), CDiagnostics::LOG_INFORMATION);
      break;
    }
    if (code != STILL_ACTIVE) break;
  }
  int watching = 0;
  // Changes 0 to 1 but leaves a -1 in place, so a normal end can't overwrite a shutdown that began
  // meanwhile.
  m_nMonitorStop.compare_exchange_strong(watching, 1);
  // Posting doesn't wait for the window's thread. A SendMessage could deadlock with StopMonitor,
  // which blocks that thread in join.
  PostMessage(WM_LAUNCH_PROGRAM_ENDED, 0, 0);
}

void CMainFrame::StopMonitor() {
  if (m_monitor.joinable()) {
    // Stored before the event is set, so the woken thread finds -1 and leaves at once instead of
    // after the period.
    m_nMonitorStop = -1;
    if (m_hStopMonitor != nullptr) SetEvent(m_hStopMonitor);
    m_monitor.join();
  }
  // Closed after the join, as the thread may be waiting on this handle until then.
  if (m_hStopMonitor != nullptr) {
    CloseHandle(m_hStopMonitor);
    m_hStopMonitor = nullptr;
  }
}

DWORD CMainFrame::GetLaunchedProcessId() const { return m_hProcess != nullptr ? GetProcessId(m_hProcess) : 0; }

void CMainFrame::CloseProcessHandle() {
  if (m_hProcess != nullptr) CloseHandle(m_hProcess);
  m_hProcess = nullptr;
}

void CMainFrame::OnProgramEnded() {
  // Ignores a message still queued when closing has begun; StopMonitor and CloseProcessHandle do
  // the clearing then.
  if (!m_bTerminalProgramIsRunning || m_nMonitorStop.load() == -1) return;
  // The thread posted this message as its last step, so the join is short. It also has to come
  // before the handle is closed and before m_monitor takes a new thread.
  if (m_monitor.joinable()) m_monitor.join();
  CloseProcessHandle();
  m_bTerminalProgramIsRunning = false;
  m_wndView.SetRunningApplication(0);
  SetTitle(0);
  SetFocus();
  m_wndView.Invalidate();
}

void CMainFrame::OnExit() {
  OutputDebugString("CMainFrame::OnExit\n");
  // Set ahead of the posted WM_CLOSE, so a program end handled in between is ignored.
  m_nMonitorStop = -1;
  PostMessage(WM_CLOSE);
}

void CMainFrame::OnClose() {
  // A started terminal keeps running; only the watch over it ends.
  StopMonitor();
  // Closing the handle doesn't end the process. It follows StopMonitor because the thread waits on
  // this handle.
  CloseProcessHandle();
  CDiagnostics::Log("PortalkV2 is shutting down.", CDiagnostics::LOG_ERRORS);
  // Comes after the last log line and after the join, since the monitor thread logs too.
  CDiagnostics::Cleanup();
  CFrameWnd::OnClose();
}

void CMainFrame::OnDiagnostics() {
  if (CPortalkLaunchApp* app = LaunchApp()) app->RunDiagnosticsDialog(this);
}

void CMainFrame::OnConnectAtStartup() {
  // Writes the opposite of the stored value. A terminal already running got its switch at launch,
  // so the change counts from the next one.
  TWTerminal::WriteStringToIniFile(TWTerminal::KEY_CONNECT_AT_STARTUP, ReadConnectAtStartup() ? "0" : "1");
}

void CMainFrame::OnUpdateConnectAtStartup(CCmdUI* cmdUI) { cmdUI->SetCheck(ReadConnectAtStartup() ? 1 : 0); }

void CMainFrame::OnHelpContents() { TWUtility::CHelp::LaunchHtmlHelp(0, TWUtility::CHelp::kContents); }

void CMainFrame::OnAbout() {
  TWBuildDlg::CAboutDlg::DisplayAboutDialog(kAboutIcon, "Portalk V2", "2.3.0", 2013, this);
}

}  // namespace portalkLaunch
