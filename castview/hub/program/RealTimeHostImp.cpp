/*
 * Serves a real-time cast with windows, folders, launch options, status texts and dialogs, taken
 * from the program's global objects at each call. When such an object is missing, the methods fall
 * back to null, zero, false, an empty text or default options, or do nothing. Changes to the
 * status window go through one helper that moves them to the window's thread. The mark, NMEA and
 * time-out calls go to m_pCompanions when it is set, and to the program's own pieces otherwise.
 */
#include "castview/hub/program/RealTimeHostImp.h"

#include <functional>

#include "castview/hub/dialogs/TimeoutMessageDialog.h"
#include "castview/hub/marks/FlagpointDlg.h"
#include "castview/hub/marks/NmeaDataManager.h"
#include "castview/hub/program/CastviewApp.h"
#include "castview/hub/program/CastviewLocalMenu.h"
#include "castview/hub/program/DataProvider.h"
#include "castview/hub/program/MainFrame.h"
#include "castview/hub/program/StatusWindow.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "platform/config/CTD.h"
#include "platform/config/ConfigCTD.h"
#include "platform/mfc/Renderer.h"
#include "platform/mfc/WindowModel.h"
#include "platform/os/Process.h"

namespace CV2004 {

HWND CProgramRealTimeHost::GetDataProviderWindow() {
  CDataProvider* provider = GetDataProvider();
  return provider ? provider->GetSafeHwnd() : nullptr;
}

HWND CProgramRealTimeHost::GetMainFrameWindow() {
  CMainFrame* frame = GetMainFrame();
  return frame ? frame->GetSafeHwnd() : nullptr;
}

HWND CProgramRealTimeHost::GetStatusWindow() {
  CStatusWindow* status = CV2004::GetStatusWindow();
  return status ? status->GetSafeHwnd() : nullptr;
}

namespace {

// The status window keeps its texts itself: a change asked for on the
// monitor's thread runs on the window's own.
void ChangeStatusWindow(const std::function<void(CStatusWindow&)>& change) {
  CStatusWindow* status = CV2004::GetStatusWindow();
  // The object can exist without its window; then there is no window thread to run on and the
  // change is dropped, not kept for later.
  if (!status || !status->GetSafeHwnd()) return;
  // The lambdas here and in the callers capture by reference, so the change must have run before
  // this call returns; run later, it would use a text or flag that is gone.
  tw::mfc::RunOnWindowThread(status->GetSafeHwnd(), [&](tw::mfc::WindowData&) {
    change(*status);
    return LRESULT{0};
  });
}

}  // namespace

void CProgramRealTimeHost::ShowStatusText(const std::string& text) {
  ChangeStatusWindow([&](CStatusWindow& status) { status.SetMessageText(text); });
}

void CProgramRealTimeHost::SetNotArchiving(bool notArchiving) {
  ChangeStatusWindow([&](CStatusWindow& status) { status.SetNotArchiving(notArchiving); });
}

std::string CProgramRealTimeHost::GetProgramFolder() {
  // A folder set on this host wins over the application's, and the process's own folder is the
  // last resort, used when there is no application or its folder is empty.
  if (!m_strProgramFolder.empty()) return m_strProgramFolder;
  CCastviewApp* app = GetCastviewApp();
  return app && !app->GetProgramFolder().empty() ? app->GetProgramFolder() : tw::os::ProgramFolder();
}

std::string CProgramRealTimeHost::GetTempFolder() {
  CCastviewApp* app = GetCastviewApp();
  return app ? app->GetTempFolder() : std::string();
}

SAcqLaunchOptions CProgramRealTimeHost::GetLaunchOptions() {
  SAcqLaunchOptions options;
  CCastviewApp* app = GetCastviewApp();
  if (!app) return options;
  options.m_bLogEnabled = app->GetCastviewAcqLogEnabled();
  options.m_strLogPath = app->GetCastviewAcqLogPath();
  options.m_nLogLevel = app->GetCastviewAcqLogLevel();
  const CCastviewCommandLineInfo& commandLine = app->GetCommandLine();
  options.m_bShowAlarms = commandLine.m_bShowAlarms;
  // Only the value -1 sets this option: a deck unit of 0 or 1 leaves it false.
  options.m_bNoDeckUnit = commandLine.m_nDeckUnit == -1;
  options.m_bIgnoreNMEAChecksum = commandLine.m_bIgnoreNMEAChecksum;
  return options;
}

int CProgramRealTimeHost::GetAutoStopMinutes() {
  CCastviewApp* app = GetCastviewApp();
  return app ? app->GetCommandLine().m_nAutoStopMinutes : 0;
}

std::string CProgramRealTimeHost::GetCommandLineDataFilePath() {
  CCastviewApp* app = GetCastviewApp();
  // The path is handed out only when the command line asked for a unique data file; otherwise the
  // answer is empty even if the application holds a path.
  return app && app->GetCommandLine().m_bUniqueDataFile ? app->GetDataFilePath() : std::string();
}

void CProgramRealTimeHost::SetAutoStopped() {
  if (CCastviewApp* app = GetCastviewApp()) app->m_bAutoStopped = 1;
}

bool CProgramRealTimeHost::IsAutoStopped() {
  CCastviewApp* app = GetCastviewApp();
  return app && app->m_bAutoStopped;
}

void CProgramRealTimeHost::SetConfigureCommandsEnabled(bool enabled) {
  CCastviewLocalMenu* menu = GetLocalMenu();
  if (!menu) return;
  // The menu has no plain on and off switch here: enabling is reported to it as the monitor dialog
  // closing, disabling as the dialog being shown.
  if (enabled) {
    menu->OnMonitorDialogClosed();
  } else {
    menu->OnMonitorDialogShown();
  }
}

void CProgramRealTimeHost::OpenHelpTopic(DWORD topic) {
  if (CCastviewApp* app = GetCastviewApp()) app->WinHelp(topic);
}

// The cast's companions are the marks' and the dialogs' own pieces unless a
// test put others in their place.

// The header form of the current program setup; while its dialog asks, the
// displays and commands treat the program as busy.
int CProgramRealTimeHost::GetHeaderInformation(std::string& text) {
  CProgramSetupManager* manager = GetProgramSetupManager();
  // Without a setup manager there is no form to work from, so the answer is 2 and the text stays
  // untouched.
  if (!manager) return 2;
  const SHeaderForm& form = manager->GetCurrentSetup().m_headerForm;
  // Only header choice 1 makes the hub modal; for other choices the pointer stays null and both
  // calls below are skipped. The same pointer serves both, so entering and leaving stay paired; a
  // return added between them would leave the hub modal.
  CClientManager* hub = form.m_nHeaderChoice == 1 ? GetClientManager() : nullptr;
  if (hub) hub->EnterModalState();
  const int answer = CV2004::GetHeaderInformation(form, text, GetMainFrame());
  if (hub) hub->LeaveModalState();
  return answer;
}

void CProgramRealTimeHost::SetNmeaTimeBase(const struct tm& time) {
  // Companions take the call entirely, so the NMEA manager does not see the time as well. With
  // neither present, the time is dropped.
  if (m_pCompanions) {
    m_pCompanions->SetNmeaTimeBase(time);
  } else if (CNmeaDataManager* nmea = GetNmeaDataManager()) {
    nmea->SetNmeaTime(time);
  }
}

void CProgramRealTimeHost::SetNmeaArchiveOffset(unsigned long scanCount) {
  if (m_pCompanions) {
    m_pCompanions->SetNmeaArchiveOffset(scanCount);
  } else if (CNmeaDataManager* nmea = GetNmeaDataManager()) {
    nmea->SetArchiveStart(scanCount);
  }
}

HWND CProgramRealTimeHost::GetMarkDialog() {
  if (m_pCompanions) return m_pCompanions->GetMarkDialog();
  CFlagpointDlg* dialog = CFlagpointDlg::GetDialog();
  return dialog ? dialog->GetSafeHwnd() : nullptr;
}

bool CProgramRealTimeHost::OpenMarkDialog() {
  if (m_pCompanions) return m_pCompanions->OpenMarkDialog();
  // Tells whether a dialog came back from the call, not what the user did in it.
  return CFlagpointDlg::ShowDialog(GetMainFrame()) != nullptr;
}

void CProgramRealTimeHost::RebuildNmeaDialog() {
  if (m_pCompanions) {
    m_pCompanions->RebuildNmeaDialog();
  } else if (CNmeaDataManager* nmea = GetNmeaDataManager()) {
    nmea->RebuildNmeaDialog();
  }
}

// Attended, the result is true only when the dialog answers 1. With nobody at the screen, it is
// true once the cast has been told to stop, and false if there was no real-time partition to stop.
bool CProgramRealTimeHost::ShowTimeoutDialog(unsigned long code) {
  if (m_pCompanions) return m_pCompanions->ShowTimeoutDialog(code);
  if (!tw::mfc::CurrentRenderer().HasUser()) {
    // Nobody can retry: the time-out ends the cast as the dialog's Cancel
    // would, and is told as the acquisition's failure.
    CDataProvider* provider = GetDataProvider();
    CDataProviderPartitionRealTime* realTime = provider ? provider->GetRealTimePartition() : nullptr;
    if (!realTime) return false;
    const CConfigCTD* holder = GetConfigCTD();
    // The holder and the configuration inside it may each be null; the message is then built with
    // CTD_NONE and interface 0, so a text is still available.
    const CCTD* configuration = holder ? holder->GetCTD() : nullptr;
    const std::string text(CTimeoutMessageDialog::MessageText(
        configuration ? configuration->GetCTD_ID() : CTD_NONE, configuration ? configuration->GetComputerInterface() : 0,
        static_cast<int>(code), nullptr));
    ShowStatusText(text);
    // The reason is noted before OnStop, so that it is already on record when the stop begins. It
    // also reaches the partition when no status window exists to show it.
    realTime->NoteCastFailure(text);
    realTime->OnStop();
    return true;
  }
  return CV2004::ShowTimeoutDialog(static_cast<int>(code), GetMainFrame()) == 1;
}

void CProgramRealTimeHost::RetryTimeoutDialog() {
  if (m_pCompanions) {
    m_pCompanions->RetryTimeoutDialog();
  } else {
    // Without the prefix this would call the member itself, without end.
    CV2004::RetryTimeoutDialog();
  }
}

}  // namespace CV2004
