/*
 * Builds the main window's parts in a fixed order, routes commands and messages between them, and
 * takes them down again at exit. The frame owns the hub, the data provider, the status strip, the
 * alarm display and the menu. A command is offered to the hub first, then to the data provider,
 * and only then to the frame's own table, where one function tells whether it may run and another
 * runs it. The program setup is shared state: moving the window or changing an option writes into
 * it, marks it modified and redraws the title. Closing asks about a running cast and unsaved setup
 * changes, and then runs a cleanup that stops the data source before the hub that receives its
 * scans.
 */
#include "castview/hub/program/MainFrame.h"

#include <cstdio>

#include "castview/displays/DisplayWindowBase.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/hub/ShellHelpers.h"
#include "castview/hub/marks/NmeaDataManager.h"
#include "castview/hub/program/CastviewApp.h"
#include "castview/hub/program/CastviewLocalMenu.h"
#include "castview/hub/program/DataProvider.h"
#include "castview/hub/program/StatusWindow.h"
#include "castview/hub/realtime/DataProviderPartitionRealTime.h"
#include "castview/hub/realtime/MonitorDialog.h"
#include "castview/outputs/AlarmDisplay.h"
#include "castview/outputs/AlarmDisplayLink.h"
#include "castview/outputs/spreadsheet/ConvertSfo2SpreadsheetDialog.h"
#include "castview/outputs/OutputHost.h"
#include "platform/config/CTD.h"
#include "platform/mfc/Renderer.h"
#include "platform/config/ConfigCTD.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/CommandTable.h"
#include "castview/hub/ShellControls.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Profile.h"
#include "platform/os/Files.h"
#include "platform/utility/FileDialogVistaOptional.h"
#include "platform/winsock/Winsock2.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {
// The water sampler's firing control, when the real-time link has one.
CFireBottleControl* FireBottleControlOf(CDataProvider* provider) {
  // Null at either step gives null, so callers test one pointer only.
  CDataProviderPartitionRealTime* realTime = provider ? provider->GetRealTimePartition() : nullptr;
  return realTime ? realTime->GetFireBottleControl() : nullptr;
}
}  // namespace
namespace {

using TWUtility::CDiagnostics;

// The frame's own commands.
enum EFrameCommand : UINT {
  ID_FILE_OPEN_SETUP = 61213,
  ID_FILE_SAVE_SETUP = 61214,
  ID_FILE_SAVE_SETUP_AS = 61215,
  ID_FILE_RESTORE_SETUP = 61216,
  ID_FILE_EXIT = 61217,
  ID_OPTION_PROMPT_TO_SAVE = 61236,
  ID_OPTION_CONFIRM_CONFIGURATION = 61237,
  ID_OPTION_OVERWRITE_WARNING = 61239,
  ID_HELP_TOPICS = 61240,
  ID_HELP_ABOUT = 61241,
  ID_OPTION_COMPARE_SERIAL_NUMBERS = 61247,
  ID_OPTION_CHECK_SCAN_LENGTH = 61250,
  ID_DISPLAY_STATUS = 61269,
  ID_OPTION_SAVE_ON_EXIT = 61320,
  ID_OPTION_MAXIMIZED_PLOT = 61334,
  ID_OPTION_CONFIRM_DISPLAY = 61356,
  ID_TOOLS_CONVERT_SHARED_FILE = 61357,
  ID_TOOLS_CASTVIEW_LOG = 61358,
  ID_TOOLS_CASTVIEWACQ_LOG = 61359,
  ID_OPTION_VISTA_DIALOGS = 61360,
  ID_DISPLAY_ALARMS = 32782,
  ID_MARK_SCAN_KEY = 1026,
  ID_FIRE_BOTTLE_KEY = 32771,
  ID_ADD_TO_NAV_FILE_KEY = 1040,
  ID_GOTO_MAIN_WINDOW_KEY = 32772,
  ID_NEXT_WINDOW_KEY = 32775,
  ID_NEXT_DISPLAY_WINDOW_KEY = 32776,
  ID_PREVIOUS_DISPLAY_WINDOW_KEY = 32777,
  ID_PREVIOUS_WINDOW_KEY = 32778,
  ID_NEXT_PANE = 57680,
  ID_PREVIOUS_PANE = 57681,
};

CProgramSetupManager* Manager() { return GetProgramSetupManager(); }

// True for a run with a stop time on the command line. Such a run exits without questions, and the
// options tied to those questions are disabled.
bool IsAutoStopGiven() {
  CCastviewApp* app = GetCastviewApp();
  return app && app->GetCommandLine().m_nAutoStopMinutes != 0;
}

// Any value other than 1 becomes 1, so 0 gives 1, 1 gives 0 and a stray 2 gives 1.
void Toggle(int& flag) { flag = flag == 1 ? 0 : 1; }

// Gate in front of IsCommandEnabled() and RunCommand(): OnCmdMsg() asks those two only about ids
// accepted here. A new frame command therefore needs an entry here as well as in both of them, or
// it falls through to CFrameWnd.
bool IsFrameCommand(UINT id) {
  // The recent-file ids form a half-open range: the first id plus kRecentFileCount is already
  // outside it.
  if (id >= ID_RECENT_FILE_FIRST && id < ID_RECENT_FILE_FIRST + kRecentFileCount) return true;
  switch (id) {
    case ID_FILE_OPEN_SETUP: case ID_FILE_SAVE_SETUP: case ID_FILE_SAVE_SETUP_AS: case ID_FILE_RESTORE_SETUP:
    case ID_FILE_EXIT: case ID_OPTION_PROMPT_TO_SAVE: case ID_OPTION_CONFIRM_CONFIGURATION:
    case ID_OPTION_OVERWRITE_WARNING: case ID_HELP_TOPICS: case ID_HELP_ABOUT: case ID_OPTION_COMPARE_SERIAL_NUMBERS:
    case ID_OPTION_CHECK_SCAN_LENGTH: case ID_DISPLAY_STATUS: case ID_OPTION_SAVE_ON_EXIT:
    case ID_OPTION_MAXIMIZED_PLOT: case ID_OPTION_CONFIRM_DISPLAY: case ID_TOOLS_CONVERT_SHARED_FILE:
    case ID_TOOLS_CASTVIEW_LOG: case ID_TOOLS_CASTVIEWACQ_LOG: case ID_OPTION_VISTA_DIALOGS: case ID_DISPLAY_ALARMS:
    case ID_MARK_SCAN_KEY: case ID_FIRE_BOTTLE_KEY: case ID_ADD_TO_NAV_FILE_KEY: case ID_GOTO_MAIN_WINDOW_KEY:
    case ID_NEXT_WINDOW_KEY: case ID_NEXT_DISPLAY_WINDOW_KEY: case ID_PREVIOUS_DISPLAY_WINDOW_KEY:
    case ID_PREVIOUS_WINDOW_KEY: case ID_NEXT_PANE: case ID_PREVIOUS_PANE:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Only the objects are made here. Their windows need the frame's own window as parent or owner and
// follow in OnCreate().
CMainFrame::CMainFrame() {
  m_pStatusWindow = std::make_unique<CStatusWindow>(this);
  m_pAlarmDisplay = std::make_unique<CAlarmDisplay>();
  OutputDebugString("CMainFrame::CMainFrame()\n");
}

// After a normal close Cleanup() has already run and the pointers it reset are null, so their
// steps are skipped. When OnCreate() failed, this call is what takes down the parts already made.
CMainFrame::~CMainFrame() {
  OutputDebugString("CMainFrame::~CMainFrame() called.\n");
  Cleanup();
  OutputDebugString("CMainFrame::~CMainFrame() finished.\n");
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& createStruct) {
  OutputDebugString("CMainFrame::PreCreateWindow()\n");
  // The sunken client edge is removed before the base class sees the styles, so the hub's pane
  // reaches the frame's inner border.
  createStruct.dwExStyle &= ~WS_EX_CLIENTEDGE;
  return CFrameWnd::PreCreateWindow(createStruct);
}

// Returning -1 makes the window's creation fail. The order matters: the hub's pane comes before
// the strip that lies over it, and the data provider is initialized last, when the windows that
// show its data exist.
int CMainFrame::OnCreate(LPCREATESTRUCT createStruct) {
  if (CFrameWnd::OnCreate(createStruct) == -1) return -1;
  if (CCastviewApp* app = GetCastviewApp()) m_nStartupDelay = static_cast<DWORD>(app->GetCommandLine().m_nStartupDelay);
  // The command line's delay in milliseconds is applied before the first child is made, and once
  // more at the end of Cleanup().
  if (m_nStartupDelay) Sleep(m_nStartupDelay);
  m_pDataProvider = std::make_unique<CDataProvider>();
  m_pClientManager = std::make_unique<CClientManagerImp>();
  m_pClientManager->SetHost(this);
  SetClientManager(m_pClientManager.get());
  SetDisplayWindowHost(m_pClientManager->GetDisplayWindowHostOfHub());
  if (!m_pClientManager->CreateFixedClients(this)) {
    SetClientManager(nullptr);
    m_pClientManager.reset();
    return -1;
  }
  if (!m_pClientManager->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this,
                                IDC_HUB_PANE)) {
    // From here on a failure leaves the members as they are; the destructor's Cleanup() destroys
    // whatever was created.
    return -1;
  }
  if (!m_pStatusWindow->Create()) return -1;
  // The strip lies over the top of the hub's pane, which was made first and
  // so is above it: raised, the strip is painted over the pane, not hidden by it.
  ::SetWindowPos(m_pStatusWindow->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The calculator is given a bare window handle, so Cleanup() has to set it back to null once the
  // strip is destroyed. The alarm window's handle below is treated the same way.
  CCastviewCalculator::SetStatusWindow(m_pStatusWindow->GetSafeHwnd());
  // The PC alarms' window, hidden until "&Alarms" shows it; the alarms tell it
  // what changed by message.
  if (!m_pAlarmDisplay->Create(this)) return -1;
  SetAlarmDisplayWindow(m_pAlarmDisplay->GetSafeHwnd());
  if (!m_pDataProvider->Initialize(this)) {
    OutputDebugString("Failed to initialize the data window\n");
    return -1;
  }
  // The alarm display keeps its place in the program setup through the
  // link's control windows.
  if (CDataProviderPartitionRealTime* realTime = m_pDataProvider->GetRealTimePartition())
    realTime->SetControlWindow(kAlarmDisplay, {&m_pAlarmDisplay->Position(), [this] {
                                 // The handle is looked up at the time of the call, so a destroyed
                                 // window is not reported by an old handle. The link also holds
                                 // the address of the position inside the alarm display; Cleanup()
                                 // frees the data provider while that object still exists and only
                                 // its window is gone.
                                 return m_pAlarmDisplay ? m_pAlarmDisplay->GetSafeHwnd() : HWND{};
                               }});
  // The pane was created with an empty rectangle and gets its real size here.
  LayOutPane();
  return 0;
}

// Takes ownership of the menu. Cleanup() detaches the bar from the frame before it frees the menu.
void CMainFrame::SetLocalMenu(std::unique_ptr<CCastviewLocalMenu> menu) {
  m_pLocalMenu = std::move(menu);
  if (m_pLocalMenu && m_pLocalMenu->GetMenuBar()->GetSafeHmenu()) SetMenu(m_pLocalMenu->GetMenuBar());
}

// Called after creation, on a resize and when the strip is shown or hidden. With a client area of
// 800 by 600 the pane is put at 0, 0 with that full size, and the hub then places the strip over
// it. The strip takes no room away from the pane.
void CMainFrame::LayOutPane() {
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  // The hub fills the frame; the status window lies at the top of its area.
  if (m_pClientManager && m_pClientManager->GetSafeHwnd()) {
    m_pClientManager->MoveWindow(0, 0, client.Width(), client.Height());
    m_pClientManager->PositionStatusWindow();
  }
}

// ---- title and position

void CMainFrame::UpdateTitle() {
  // Stays in the title when there is no hub, no configuration, no selected instrument (a negative
  // index) or an empty name.
  std::string instrument = "<no instrument configuration selected>";
  CConfigCTD* holder = GetConfigCTD();
  if (m_pClientManager && holder && holder->GetCTD()) {
    const int index = m_pClientManager->GetSelectedCTDID();
    if (index >= 0) {
      if (const char* name = holder->GetCTD()->GetCTD_Name(); name && *name) instrument = name;
    }
  }
  std::string path;
  bool changed = false;
  if (CProgramSetupManager* manager = Manager()) {
    path = manager->GetCurrentSetup().m_strSetupFilePath;
    changed = manager->IsModified();
  }
  // A changed setup at d:\s.psa for an instrument named Deep gives "Castview - Deep - d:\s.psa* ".
  // The star goes when the setup is no longer modified, which is why code that changes or saves
  // the setup calls UpdateTitle() afterwards.
  const std::string title = "Castview - " + instrument + " - " + path + (changed ? "*" : "") + " ";
  SetWindowText(title.c_str());
}

void CMainFrame::OnRestoreMainWindowPositionFromSettings(const RECT* rect) {
  // A rectangle with neither width nor height, such as 0, 0, 0, 0, leaves the window where it is.
  if (!rect || (rect->right - rect->left <= 0 && rect->bottom - rect->top <= 0)) return;
  // MoveWindow() delivers WM_MOVE before it returns, so OnMove() sees this flag set. It must be
  // cleared only after the call.
  m_bMovingFromSettings = 1;
  OutputDebugString("CMainFrame::OnRestoreMainWindowPositionFromSettings() - calling MoveWindow()\n");
  MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
  OutputDebugString("CMainFrame::OnRestoreMainWindowPositionFromSettings() - MoveWindow() has returned\n");
  m_bMovingFromSettings = 0;
}

// Stores the outer window rectangle in screen coordinates, the same form
// OnRestoreMainWindowPositionFromSettings() passes to MoveWindow(). It marks the setup modified,
// so merely moving the window can lead to the save question at exit.
void CMainFrame::StoreWindowPosition() {
  CProgramSetupManager* manager = Manager();
  if (!manager || !GetSafeHwnd()) return;
  CRect rect;
  GetWindowRect(&rect);
  manager->GetCurrentSetup().SetMainWindowPosition(&rect);
  manager->SetModified();
  UpdateTitle();
}

void CMainFrame::OnMove(int x, int y) {
  CFrameWnd::OnMove(x, y);
  OutputDebugString("CMainFrame::OnMove - beginning\n");
  // Windows parks a minimized window far off the screen, at about -32000. Stored, that would bring
  // the window back out of sight at the next restore.
  if (IsIconic()) {
    OutputDebugString("CMainFrame::OnMove - iconic\n");
  } else if (!m_bShuttingDown) {
    StoreWindowPosition();
  }
  if (m_pClientManager && m_pClientManager->GetSafeHwnd()) {
    // The flag holds back only the message to the hub; the position has been stored above in both
    // cases.
    if (m_bMovingFromSettings) {
      OutputDebugString("CMainFrame::OnMove - case where we got a rect from settings\n");
    } else {
      OutputDebugString("CMainFrame::OnMove - posting a message WM_MAIN_WINDOW_HAS_MOVED\n");
      // Posted, so the hub deals with the move after this handler has returned.
      m_pClientManager->PostMessage(WM_HUB_MAIN_WINDOW_MOVED, 0, 0);
    }
  }
  OutputDebugString("CMainFrame::OnMove - all done\n");
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
  CFrameWnd::OnSize(type, cx, cy);
  // A minimized size is not stored, nor are sizes reported while the frame is still hidden, as
  // during creation. The stored rectangle is thus one the user can have seen.
  if (type == SIZE_MINIMIZED) {
    OutputDebugString("CMainFrame::OnSize - iconic\n");
  } else if (!m_bShuttingDown && IsWindowVisible()) {
    StoreWindowPosition();
  }
  LayOutPane();
}

void CMainFrame::OnSetFocus(CWnd*) {
  // The frame has no use for the keyboard itself and passes the focus on to the hub. During
  // shutdown the hub may be half taken down, so the focus stays.
  if (!m_bShuttingDown && m_pClientManager && m_pClientManager->GetSafeHwnd()) m_pClientManager->SetFocus();
}

// ---- the hub's host

bool CMainFrame::IsArchivedPlaybackRunning() {
  // From the start command on: the hub begins the cast before the reader is prepared.
  return m_pDataProvider && m_pDataProvider->GetPlaybackPartition() &&
         m_pDataProvider->GetPlaybackPartition()->GetState() != 0;
}

int CMainFrame::OnBeginNewCast() {
  // The menu is told of the start here and of the end in OnEndOfCast(); the two calls belong
  // together.
  if (m_pLocalMenu) m_pLocalMenu->OnCastBegins();
  return 0;
}

void CMainFrame::OnEndOfCast() {
  if (m_pLocalMenu) m_pLocalMenu->OnCastEnds();
}

// Null before OnCreate() has made the data provider and after Cleanup() has freed it.
HWND CMainFrame::GetDataProviderWindow() { return m_pDataProvider ? m_pDataProvider->GetSafeHwnd() : nullptr; }

CWnd* CMainFrame::GetHubStatusWindow() { return m_pStatusWindow.get(); }

// A missing data provider counts as stopped but not as paused, so the close timer and the commands
// that need a stopped state are not held up by it.
bool CMainFrame::IsDataProviderStopped() { return !m_pDataProvider || m_pDataProvider->IsStopped(); }
bool CMainFrame::IsDataProviderPaused() { return m_pDataProvider && m_pDataProvider->IsPlaybackPaused(); }
std::string CMainFrame::GetPlotDataFileName() { return m_pDataProvider ? m_pDataProvider->GetHexFilePath() : std::string(); }

HWND CMainFrame::GetMarkDialog() {
  // Without a real-time partition there is no dialog, and the caller gets a null handle.
  CDataProviderPartitionRealTime* realTime = m_pDataProvider ? m_pDataProvider->GetRealTimePartition() : nullptr;
  return realTime ? realTime->ControlWindowHandle(kMarkDialog) : nullptr;
}

HWND CMainFrame::GetBottleFireDialog() {
  CDataProviderPartitionRealTime* realTime = m_pDataProvider ? m_pDataProvider->GetRealTimePartition() : nullptr;
  return realTime ? realTime->ControlWindowHandle(kBottleFireDialog) : nullptr;
}

// ---- closing

int CMainFrame::ConfirmExit() {
  // Answers 1 to go on closing and 2 to stay open. A run with a stop time closes at once: a
  // question would leave it waiting, so unsaved setup changes are dropped without being offered.
  if (IsAutoStopGiven()) return 1;
  if (m_pDataProvider && !m_pDataProvider->IsStopped()) {
    if (CastviewMessageBox(this, "Are you sure you want to exit Castview?", "Castview",
                           MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
      return 2;
    }
    // The cast is ended by the exit; its setup changes are offered below.
  }
  CProgramSetupManager* manager = Manager();
  if (!manager) return 2;
  const CProgramSetupData& setup = manager->GetCurrentSetup();
  // Tests the disk, not just the name: a setup whose file has been deleted or was never saved goes
  // to the Save As branch below, whether or not it was modified.
  if (tw::os::FileExists(setup.m_strSetupFilePath)) {
    // The two options are bits of one value, and the prompt wins when both are set. With a
    // modified setup and both bits on, the user is asked, and answering No leaves without saving,
    // since the save-on-exit branch is not reached.
    if ((setup.m_nConfirmProgramSetupChange & kPromptToSaveSetupChanges) && manager->IsModified()) {
      const int answer = CastviewMessageBox(this, "Save changes to program setup file?", "Castview - shutting down",
                                            MB_YESNOCANCEL | MB_ICONQUESTION);
      if (answer == IDCANCEL) return 2;
      // A save that does not succeed keeps Castview open, so the changes are not lost with it.
      if (answer == IDYES && !manager->OnFileSaveSetupFile()) return 2;
    } else if (manager->IsModified() && (setup.m_nConfirmProgramSetupChange & kSaveSetupChangesOnExit)) {
      if (!manager->OnFileSaveSetupFile()) return 2;
    }
    return 1;
  }
  // A cast started from the command line closes without the Save As dialog, even when the setup
  // has no file.
  CCastviewApp* app = GetCastviewApp();
  if (!(app && app->GetCommandLine().m_bAutomaticAcquisition)) {
    // Cancelling the Save As keeps Castview open, so an untitled setup is
    // never lost without the user saying so.
    return manager->OnFileSaveSetupFileAs() ? 1 : 2;
  }
  return 1;
}

void CMainFrame::OnCloseMessage() {
  // With a modal state entered in the hub the close request is dropped, not put off; the user has
  // to ask again. Cleaning up now would free the hub under the open dialog.
  if (m_pClientManager && m_pClientManager->GetModalStateCount() > 0) return;
  OutputDebugString("CMainFrame::OnCloseMessage\n");
  CCastviewApp* app = GetCastviewApp();
  // Automatic playback skips ConfirmExit() altogether, so neither a running playback nor a changed
  // setup brings up a question.
  if (!(app && app->GetCommandLine().m_bAutomaticPlayback) && ConfirmExit() != 1) return;
  // Runs while the frame's window still exists, because Cleanup() needs its handle to take the
  // menu off.
  Cleanup();
  Sleep(125);
  OutputDebugString("CMainFrame::OnCloseMessage() about to call DestroyWindow!\n");
  DestroyWindow();
  OutputDebugString("CMainFrame::OnCloseMessage() DestroyWindow was called!\n");
}

// First the parts stop their work, then logging ends, then the windows go and last the objects.
// Pointers and handles are tested at each stage because OnCreate() may have failed halfway, and
// because the destructor calls this again.
void CMainFrame::Cleanup() {
  OutputDebugString("CMainFrame::Cleanup() called.\n");
  // Set first: destroying children and removing the menu can resize the frame or move the focus,
  // and those handlers must no longer store a position or reach for the hub.
  m_bShuttingDown = 1;
  if (m_pDataProvider) {
    // The data provider is the source of the scans, so it is stopped before the hub that takes
    // them.
    m_pDataProvider->Cleanup();
    Sleep(200);
  }
  if (m_pClientManager) {
    m_pClientManager->Cleanup();
    Sleep(200);
  }
  if (Manager()) {
    // The setup manager goes after the data provider and the hub have had their own cleanup.
    CProgramSetupManager::Cleanup();
    Sleep(200);
  }
  // Comes before the log is closed, so that a failure here can still be written to it.
  if (WSACleanup() != 0)
    CDiagnostics::LogError("WSACleanup() failed in CMainFrame::Cleanup()", WSAGetLastError(), CDiagnostics::LOG_ERRORS);
  if (CDiagnostics::IsInitialized()) {
    CDiagnostics::EchoErrors(0);  // the end of a run is no error
    CDiagnostics::Log("Castview is shutting down.", CDiagnostics::LOG_ERRORS);
    CDiagnostics::Cleanup();
  }
  if (m_pDataProvider && m_pDataProvider->GetSafeHwnd()) m_pDataProvider->DestroyWindow();
  if (m_pClientManager && m_pClientManager->GetSafeHwnd()) m_pClientManager->DestroyWindow();
  if (m_pStatusWindow && m_pStatusWindow->GetSafeHwnd()) m_pStatusWindow->DestroyWindow();
  // The strip's window is gone, so the calculator must not keep its handle.
  CCastviewCalculator::SetStatusWindow(nullptr);
  SetAlarmDisplayWindow(nullptr);
  if (m_pAlarmDisplay && m_pAlarmDisplay->GetSafeHwnd()) m_pAlarmDisplay->DestroyWindow();
  if (m_pLocalMenu) {
    // Windows destroys a menu still attached to a window along with that window. Detaching it
    // first leaves the local menu as its only owner.
    if (GetSafeHwnd()) SetMenu(nullptr);
    m_pLocalMenu->Cleanup();
    m_pLocalMenu.reset();
  }
  m_pDataProvider.reset();
  if (m_pClientManager) {
    // The global pointers to the hub are cleared before the hub is freed, so nobody is handed a
    // dead object in between.
    SetDisplayWindowHost(nullptr);
    // Only this frame's own hub is unregistered; one set by somebody else stays.
    if (GetClientManager() == m_pClientManager.get()) SetClientManager(nullptr);
    m_pClientManager.reset();
    // The outputs went with the hub.
    SetOutputHost(nullptr);
  }
  if (m_nStartupDelay) Sleep(m_nStartupDelay);
  OutputDebugString("CMainFrame::Cleanup() finished.\n");
}

// ---- messages

LRESULT CMainFrame::OnAcqError(WPARAM code) {
  UINT answer = 0;
  // Codes 17 and 25 bring up a box. Other codes are answered with 1 and show nothing.
  if (code == 17) {
    answer = CastviewMessageBox(this, "Scan lenth error", "Castview Error", MB_RETRYCANCEL | MB_ICONERROR);
  } else if (code == 25) {
    std::string text = "RS-232 Communications Timeout.  You may try again or cancel data acquisition.";
    CConfigCTD* holder = GetConfigCTD();
    CCTD* configuration = holder ? holder->GetCTD() : nullptr;
    // With no configuration loaded the type is -1, which matches none of the types below and
    // leaves the general text.
    const int type = configuration ? configuration->GetCTD_ID() : -1;
    // The type is tested before the interface: an instrument of type 3 gets the magnetic switch
    // text even when its computer interface is not 0. The GPIB text is for the remaining types.
    if (type == 2 || type == 3 || type == 5 || type == 11 || type == 15) {
      text = "RS-232 Communications Timeout.  Please check the magnetic switch.  You may try again or cancel data "
             "acquisition.";
    } else if (configuration && configuration->GetComputerInterface() != 0) {
      text = "IEEE-488 GPIB Communications Timeout.  You may try again or cancel data acquisition.";
    }
    answer = CastviewMessageBox(this, text.c_str(), "Castview - timeout", MB_RETRYCANCEL | MB_ICONERROR);
  } else {
    return 1;
  }
  // Only Cancel has an effect here, by posting the same stop command the menu uses. After Retry
  // nothing is sent and the acquisition is left to go on by itself.
  if (answer == IDCANCEL && m_pDataProvider && m_pDataProvider->GetSafeHwnd())
    m_pDataProvider->PostMessage(WM_COMMAND, ID_REALTIME_STOP, 0);
  return 1;
}

void CMainFrame::OnArchivingReminder() {
  CProgramSetupManager* manager = Manager();
  if (!manager) return;
  const CProgramSetupData& setup = manager->GetCurrentSetup();
  const char* text = nullptr;
  // Not archiving outweighs delayed archiving: with both set the first text is shown. A cast that
  // archives from the start gets no reminder.
  if (!setup.m_bArchiveData) {
    text = "'Do not archive data for this cast' was selected in the 'Start Real-Time Data Acquisition' dialog.\nData "
           "will not being archived for this cast.\nTo archive data, you must stop real-time data acquisition and "
           "start over.";
  } else if (setup.m_bDelayWrite) {
    text = "'Begin archiving data when the Start Archiving command is sent' was selected in the 'Start Real-Time Data "
           "Acquisition' dialog.\nData will not be archived until you select 'Start archiving' under the 'Real-Time "
           "Data' menu.";
  }
  if (text)
    CastviewMessageBox(this, text, "Castview - Reminder - Data IS NOT being archived!", MB_OK | MB_ICONWARNING);
}

void CMainFrame::OnTimer(UINT_PTR id) {
  // Other timers belong to the base class.
  if (id != kCloseWhenStoppedTimer) {
    CFrameWnd::OnTimer(id);
    return;
  }
  // The timer keeps running until the acquisition has stopped. If that takes 600 ms, the ticks at
  // 250 and 500 ms return here and the one at 750 ms closes the window.
  if (!m_bCloseWhenStopped || !IsDataProviderStopped()) return;
  // Stopped before the close is posted, so later ticks cannot post a second one.
  KillTimer(kCloseWhenStoppedTimer);
  PostMessage(WM_CLOSE, 0, 0);
}

void CMainFrame::OnCastFailed() {
  CDataProviderPartitionRealTime* realTime = m_pDataProvider ? m_pDataProvider->GetRealTimePartition() : nullptr;
  // An empty reason means there is nothing to tell, and the message ends without a box or any
  // output.
  const std::string reason = realTime ? realTime->TakeUntoldFailure() : std::string();
  if (reason.empty()) return;
  if (!tw::mfc::CurrentRenderer().HasUser()) {
    // Nobody can answer the monitor dialog or a box: the reason goes to
    // standard error, and a cast started from the command line ends the
    // run with it once the acquisition has stopped.
    CloseMonitorDialog();
    std::fprintf(stderr, "Castview: %s\n", reason.c_str());
    std::fflush(stderr);
    CCastviewApp* app = GetCastviewApp();
    if (app && app->GetCommandLine().m_bAutomaticAcquisition) {
      // The failure is noted before the close is arranged, so that it is already recorded when the
      // run ends.
      app->SetStartupFailed();
      m_bCloseWhenStopped = 1;
      // The acquisition may still be stopping at this moment, so the close waits for OnTimer() to
      // find it stopped.
      SetTimer(kCloseWhenStoppedTimer, 250, nullptr);
    }
    return;
  }
  // While the cast starts the monitor dialog tells it with its OK;
  // afterwards a box does.
  if (GetMonitorDialog()) {
    ShowMonitorErrorText(reason);
  } else {
    ShowModelessMessage(reason.c_str(), "Castview", this);
  }
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_END_OF_CAST:
      // Passed on unchanged and posted, so the sender does not wait for the hub's work at the end
      // of the cast.
      if (m_pClientManager && m_pClientManager->GetSafeHwnd()) m_pClientManager->PostMessage(message, wParam, lParam);
      return 0;
    case WM_MAIN_CAST_FAILED:
      OnCastFailed();
      return 1;
    case WM_ACQ_ERROR:
      return OnAcqError(wParam);
    case WM_ARCHIVING_REMINDER:
      OnArchivingReminder();
      return 0;
    case WM_LOST_PIPE:
      ShowModelessMessage(
          "Castview may have lost pipe communication with the data acquisition module, CastviewAcq.exe", "Castview",
          this);
      return 1;
    // Answered here without the base class; the hub gets both parameters under its own message
    // number.
    case WM_SETTINGCHANGE:
      OutputDebugString("CMainFrame::OnWindowsSystemSettingsChange\n");
      if (m_pClientManager && m_pClientManager->GetSafeHwnd())
        m_pClientManager->PostMessage(WM_HUB_SETTINGS_CHANGED, wParam, lParam);
      return 0;
    // The close box, the Exit command and the close timer all arrive here. The base class never
    // sees the message, since it would destroy the window even when the user chose to stay.
    case WM_CLOSE:
      OnCloseMessage();
      return 0;
    default:
      break;
  }
  return CFrameWnd::WindowProc(message, wParam, lParam);
}

// ---- commands

bool CMainFrame::IsCommandEnabled(UINT id, int& check) {
  // -1 means the command carries no check mark, while 0 and 1 clear and set it. The mark is set
  // apart from the result, so a disabled option still shows its state.
  check = -1;
  // While a dialog has the hub in its modal state most commands are off, which keeps a key or menu
  // from changing the setup beneath it.
  const bool modal = m_pClientManager && m_pClientManager->GetModalStateCount() > 0;
  const bool stopped = !m_pDataProvider || m_pDataProvider->IsStopped();
  CProgramSetupManager* manager = Manager();
  CProgramSetupData* setup = manager ? &manager->GetCurrentSetup() : nullptr;
  CCastviewApp* app = GetCastviewApp();
  if (id >= ID_RECENT_FILE_FIRST && id < ID_RECENT_FILE_FIRST + kRecentFileCount) return !modal && stopped;
  switch (id) {
    case ID_FILE_OPEN_SETUP:
    case ID_FILE_RESTORE_SETUP:
      // Loading another setup during a cast would replace the settings the cast runs with.
      return !modal && manager && stopped;
    case ID_FILE_SAVE_SETUP:
      return !modal && manager && manager->IsModified();
    case ID_FILE_SAVE_SETUP_AS:
      return !modal && manager;
    case ID_FILE_EXIT:
    case ID_HELP_TOPICS:
    case ID_HELP_ABOUT:
    case ID_NEXT_PANE:
    case ID_NEXT_WINDOW_KEY:
    case ID_PREVIOUS_PANE:
    case ID_PREVIOUS_WINDOW_KEY:
    case ID_NEXT_DISPLAY_WINDOW_KEY:
    case ID_PREVIOUS_DISPLAY_WINDOW_KEY:
      // The four window keys have consecutive ids, 32775 to 32778, so this range covers them. The
      // pane commands at 57680 and 57681 lie outside it and are disabled without the trace.
      if (modal && id >= ID_NEXT_WINDOW_KEY && id <= ID_PREVIOUS_WINDOW_KEY)
        OutputDebugString("CMainFrame::OnUpdateNextWindow DISABLING the accelerator\n");
      return !modal;
    case ID_DISPLAY_STATUS:
      check = m_pStatusWindow && m_pStatusWindow->IsShown() ? 1 : 0;
      return !modal;
    case ID_DISPLAY_ALARMS:
      check = m_pAlarmDisplay && m_pAlarmDisplay->GetSafeHwnd() && m_pAlarmDisplay->IsWindowVisible() ? 1 : 0;
      return !modal;
    case ID_TOOLS_CONVERT_SHARED_FILE:
      return !modal && stopped;
    case ID_TOOLS_CASTVIEW_LOG:
      return !modal && app && app->GetCastviewLogEnabled();
    case ID_TOOLS_CASTVIEWACQ_LOG:
      return !modal && app && app->GetCastviewAcqLogEnabled();
    case ID_OPTION_PROMPT_TO_SAVE:
      // Only this option's bit is tested; the same value also holds the save-on-exit bit.
      if (setup) check = setup->m_nConfirmProgramSetupChange & kPromptToSaveSetupChanges ? 1 : 0;
      return !modal && !IsAutoStopGiven() && setup;
    case ID_OPTION_SAVE_ON_EXIT:
      if (manager) check = manager->IsAlwaysSaveChecked() ? 1 : 0;
      return !modal && !IsAutoStopGiven() && manager && manager->IsAlwaysSaveEnabled();
    case ID_OPTION_CONFIRM_CONFIGURATION:
      if (setup) check = setup->m_bConfirmInstrumentConfigurationChange == 1 ? 1 : 0;
      return !modal && setup;
    case ID_OPTION_CONFIRM_DISPLAY:
      if (setup) check = setup->m_bConfirmDisplaySetupChange == 1 ? 1 : 0;
      return !modal && setup;
    case ID_OPTION_OVERWRITE_WARNING:
      if (setup) check = setup->m_bOverwriteOutputFileWarning ? 1 : 0;
      return !modal && !IsAutoStopGiven() && setup;
    case ID_OPTION_CHECK_SCAN_LENGTH:
      if (setup) check = setup->m_bCheckScanLength == 1 ? 1 : 0;
      return !modal && !IsAutoStopGiven() && setup;
    case ID_OPTION_COMPARE_SERIAL_NUMBERS:
      if (setup) check = setup->m_bCompareSerialNumbers == 1 ? 1 : 0;
      return !modal && setup;
    case ID_OPTION_MAXIMIZED_PLOT:
      if (setup) check = setup->m_bMaximizedPlotMayCoverCastview ? 1 : 0;
      // Depends on the setup alone, so it can be changed even in a modal state.
      return setup;
    case ID_OPTION_VISTA_DIALOGS:
      check = TWUtility::CFileDialogVistaOptional::GetVistaStyle() ? 1 : 0;
      // Major version 6 is Windows Vista, the first with the newer file dialogs.
      return GetOSMajorVersion() >= 6;
    case ID_MARK_SCAN_KEY:
      // Marks need the real-time link.
      return false;
    case ID_FIRE_BOTTLE_KEY: {
      CFireBottleControl* control = FireBottleControlOf(GetDataProvider());
      return !modal && control && control->IsFireBottleCommandEnabled();
    }
    case ID_ADD_TO_NAV_FILE_KEY:
    case ID_GOTO_MAIN_WINDOW_KEY:
      // Available even in a modal state, unlike the other window keys.
      return true;
    default:
      return false;
  }
}

// Does not test whether the command may run; that is left to IsCommandEnabled(). True means the id
// is known, not that something was done: with no setup manager the setup commands only redraw the
// title.
bool CMainFrame::RunCommand(UINT id) {
  CProgramSetupManager* manager = Manager();
  CCastviewApp* app = GetCastviewApp();
  if (id >= ID_RECENT_FILE_FIRST && id < ID_RECENT_FILE_FIRST + kRecentFileCount) {
    if (manager && m_pLocalMenu) {
      // The offset from the first id is the place in the list, so the first id gives entry 0 and
      // the next one entry 1. An empty entry opens nothing.
      const std::string path = m_pLocalMenu->GetRecentFile(static_cast<int>(id - ID_RECENT_FILE_FIRST));
      if (!path.empty()) manager->OpenRecentPSA(path);
    }
    UpdateTitle();
    // Both parameters are -1 here and after a restored setup, whereas a real move posts 0 and 0,
    // so the hub can tell the two apart.
    if (m_pClientManager && m_pClientManager->GetSafeHwnd())
      m_pClientManager->PostMessage(WM_HUB_MAIN_WINDOW_MOVED, static_cast<WPARAM>(-1), -1);
    return true;
  }
  switch (id) {
    case ID_FILE_OPEN_SETUP:
      if (manager) manager->OnFileOpenSetupFile();
      UpdateTitle();
      return true;
    case ID_FILE_SAVE_SETUP:
      if (manager) manager->OnSaveSetupFileCommand();
      UpdateTitle();
      return true;
    case ID_FILE_SAVE_SETUP_AS:
      if (manager) manager->OnFileSaveSetupFileAs();
      UpdateTitle();
      return true;
    case ID_FILE_RESTORE_SETUP:
      if (manager) manager->OnFileRestoreSetupFile();
      UpdateTitle();
      if (m_pClientManager && m_pClientManager->GetSafeHwnd())
        m_pClientManager->PostMessage(WM_HUB_MAIN_WINDOW_MOVED, static_cast<WPARAM>(-1), -1);
      return true;
    case ID_FILE_EXIT:
      OutputDebugString("CMainFrame::OnFileExit()\n");
      // Posted, so the command handler has returned before the window is destroyed, and the exit
      // takes the same path as the close box.
      PostMessage(WM_CLOSE, 0, 0);
      return true;
    case ID_DISPLAY_ALARMS:
      if (m_pAlarmDisplay && m_pAlarmDisplay->GetSafeHwnd()) m_pAlarmDisplay->ToggleVisible();
      return true;
    case ID_DISPLAY_STATUS:
      // The strip is toggled first because the lines below depend on its new state: the layout
      // places it, the hub is told, and IsShown() supplies the value kept in the setup.
      if (m_pStatusWindow) m_pStatusWindow->ToggleVisible();
      LayOutPane();
      if (m_pClientManager && m_pClientManager->GetSafeHwnd())
        m_pClientManager->PostMessage(WM_HUB_STATUS_WINDOW_TOGGLED, 0, 0);
      if (manager) {
        manager->GetCurrentSetup().m_bStatusWindowIsVisible = m_pStatusWindow && m_pStatusWindow->IsShown() ? 1 : 0;
        manager->SetModified();
      }
      UpdateTitle();
      return true;
    case ID_TOOLS_CONVERT_SHARED_FILE: {
      CClientManager* hub = GetClientManager();
      // Entering and leaving must stay paired. A count left above 0 would keep most commands
      // disabled and make OnCloseMessage() ignore every close.
      if (hub) hub->EnterModalState();
      CConvertSfo2SpreadsheetDialog dialog(this);
      dialog.DoModal();
      if (hub) hub->LeaveModalState();
      return true;
    }
    case ID_TOOLS_CASTVIEW_LOG:
    case ID_TOOLS_CASTVIEWACQ_LOG:
      if (app) {
        const std::string path = id == ID_TOOLS_CASTVIEW_LOG ? app->GetCastviewLogPath() : app->GetCastviewAcqLogPath();
        // A log that has not been written yet opens nothing, rather than an editor on a missing
        // file.
        if (tw::os::FileExists(path)) OpenInNotepad(path);
      }
      return true;
    case ID_OPTION_PROMPT_TO_SAVE:
      if (manager) manager->OnConfirmProgramSetupChange();
      UpdateTitle();
      return true;
    case ID_OPTION_SAVE_ON_EXIT:
      if (manager) manager->OnOptionAlwaysSavePSA();
      UpdateTitle();
      return true;
    case ID_OPTION_CONFIRM_CONFIGURATION:
      if (manager) manager->OnConfirmInstrumentConfigurationChange();
      UpdateTitle();
      return true;
    case ID_OPTION_CONFIRM_DISPLAY:
      if (manager) manager->OnConfirmDisplaySetupChange();
      UpdateTitle();
      return true;
    case ID_OPTION_OVERWRITE_WARNING:
      if (manager) manager->OnOverwriteOutputFileWarning();
      UpdateTitle();
      return true;
    case ID_OPTION_CHECK_SCAN_LENGTH:
      if (manager) manager->OnCheckScanLength();
      UpdateTitle();
      return true;
    case ID_OPTION_COMPARE_SERIAL_NUMBERS:
      if (manager) manager->OnCompareSerialNumbers();
      UpdateTitle();
      return true;
    case ID_OPTION_MAXIMIZED_PLOT:
      if (manager) {
        // The flag is changed in the setup before the hub is told.
        Toggle(manager->GetCurrentSetup().m_bMaximizedPlotMayCoverCastview);
        manager->SetModified();
      }
      if (m_pClientManager) m_pClientManager->OnToggleMaximizedPlotMayCoverCastviewFlag();
      UpdateTitle();
      return true;
    case ID_OPTION_VISTA_DIALOGS: {
      const int style = TWUtility::CFileDialogVistaOptional::GetVistaStyle() ? 0 : 1;
      TWUtility::CFileDialogVistaOptional::SetVistaStyle(style);
      // This choice is kept in the ini file and written at once. It is not part of the program
      // setup, so neither the modified mark nor the title changes.
      WritePrivateProfileString("Options", "VistaStyleFileDialogs", style ? "1" : "0", GetIniFilePath().c_str());
      return true;
    }
    case ID_HELP_TOPICS:
      if (app) app->WinHelp(0, 3);
      return true;
    case ID_HELP_ABOUT:
      if (app) app->OnAppAbout();
      return true;
    case ID_FIRE_BOTTLE_KEY:
      // The control is looked up again when the command runs, as the link may have lost it since
      // the command was enabled.
      if (CFireBottleControl* control = FireBottleControlOf(GetDataProvider())) control->FireBottle();
      return true;
    case ID_ADD_TO_NAV_FILE_KEY:
      OutputDebugString("CMainFrame::OnAddToNavFile()\n");
      if (CNmeaDataManager* nmea = GetNmeaDataManager()) nmea->AddToNavFile();
      return true;
    case ID_GOTO_MAIN_WINDOW_KEY:
      OutputDebugString("CMainFrame::OnGotoMainWindow() - Accelerator got translated!\n");
      if (m_pClientManager && m_pClientManager->GetSafeHwnd()) m_pClientManager->SetFocus();
      return true;
    // The pane commands share their action with the window keys.
    case ID_NEXT_PANE:
    case ID_NEXT_WINDOW_KEY:
      OutputDebugString("CMainFrame::OnNextWindow() - Accelerator got translated!\n");
      if (m_pClientManager) m_pClientManager->OnNextWindow();
      return true;
    case ID_PREVIOUS_PANE:
    case ID_PREVIOUS_WINDOW_KEY:
      OutputDebugString("CMainFrame::OnPreviousWindow() - Accelerator got translated!\n");
      if (m_pClientManager) m_pClientManager->OnPreviousWindow();
      return true;
    case ID_NEXT_DISPLAY_WINDOW_KEY:
      OutputDebugString("CMainFrame::OnNextDisplayWindow() - Accelerator got translated!\n");
      if (m_pClientManager) m_pClientManager->OnNextDisplayWindow();
      return true;
    case ID_PREVIOUS_DISPLAY_WINDOW_KEY:
      OutputDebugString("CMainFrame::OnPreviousDisplayWindow() - Accelerator got translated!\n");
      if (m_pClientManager) m_pClientManager->OnPreviousDisplayWindow();
      return true;
    default:
      return false;
  }
}

BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // The first to answer ends the search, so an id handled by the hub or the data provider never
  // reaches the frame's table.
  if (m_pClientManager && m_pClientManager->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  if (m_pDataProvider && m_pDataProvider->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  // The table answers both the question whether a command is enabled and the command itself,
  // through the two functions passed in. Ids it does not hold go on to the base class.
  if (IsFrameCommand(id) &&
      AnswerTableCommand(code, extra, handlerInfo, [&](int& check) { return IsCommandEnabled(id, check); },
                         [&] { RunCommand(id); }))
    return TRUE;
  return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

LONG CMainFrame::ReadControlWindowPositions(TWLXML::CInputNode* node) {
  CDataProvider* provider = GetDataProvider();
  // The positions are kept by the real-time partition. Without one the caller gets a failure code,
  // not an empty success; writing below behaves the same way.
  return provider && provider->GetRealTimePartition() ? provider->GetRealTimePartition()->ReadControlWindowPositions(node)
                                                      : TWLXML::XML_E_FAIL;
}

LONG CMainFrame::WriteControlWindowPositions(TWLXML::COutputNode* node) {
  CDataProvider* provider = GetDataProvider();
  return provider && provider->GetRealTimePartition() ? provider->GetRealTimePartition()->WriteControlWindowPositions(node)
                                                      : TWLXML::XML_E_FAIL;
}

}  // namespace CV2004
