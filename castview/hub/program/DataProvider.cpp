/*
 * Takes in scans and passes them to the hub, and carries out the user's acquisition, playback and
 * configuration commands. WindowProc routes the window messages; OnDataMessage checks a scan's
 * length before the raw publisher and the hub get it. Menu commands come through OnCmdMsg, which
 * combines IsCommandEnabled with RunCommand. Real-time and playback work sits in two partitions
 * whose state bits decide what is allowed at the moment. Initialize must run before either
 * partition exists, and Cleanup, which the destructor also calls, takes them down once.
 */
#include "castview/hub/CommandTable.h"
#include "castview/hub/program/DataProvider.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/hub/ShellControls.h"
#include "castview/hub/dialogs/StartDataAcquisitionDialog.h"
#include "castview/hub/marks/FlagpointDlg.h"
#include "castview/hub/playback/PlaybackArchivedData.h"
#include "castview/hub/marks/MarksHost.h"
#include "castview/hub/marks/NmeaDataDialog.h"
#include "castview/hub/marks/NmeaDataManager.h"
#include "castview/hub/program/CastviewApp.h"
#include "castview/hub/program/MainFrame.h"
#include "castview/hub/program/StatusWindow.h"
#include "castview/outputs/FiringSequence.h"
#include "castview/outputs/TextexportSettings.h"
#include "castview/outputs/WinsockOutput.h"
#include "castview/outputs/ConfigureInputs.h"
#include "castview/outputs/configureoutputs/ConfigureOutputs.h"
#include "castview/outputs/FiringTableChecks.h"
#include "castview/outputs/AlarmSettings.h"
#include "castview/outputs/KeptSettings.h"
#include "castview/outputs/RemoteDisplaySettings.h"
#include "platform/calc/Calc.h"
#include "platform/config/CTD.h"
#include "platform/config/CTDImportExport.h"
#include "platform/mfc/Renderer.h"
#include "platform/os/Clock.h"
#include "platform/config/ConfigCTD.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/utility/Paths.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {
namespace {

using TWUtility::CDiagnostics;

// The one scan being handed on: the senders wait until it has been handled.
SRawScan g_rawScan;

// Both pointers start at the built-in dialogs and are never null, so callers use them without a
// test.
ConfigureInputsRunner g_runConfigureInputs = &RunConfigureInputsDialog;
ConfigureOutputsRunner g_runConfigureOutputs = &RunConfigureOutputsDialog;

// The diagnostics tab's view of Castview.ini: block 0 Castview's log, block 1 CastviewAcq's.
class CCastviewIniDiagnostics : public CDiagnosticsSettingsAccess {
 public:
  explicit CCastviewIniDiagnostics(CCastviewApp& app) : m_app(app) {}
  int GetLogEnabled(int block) const override {
    // Any nonzero block selects the CastviewAcq settings, here and in the other accessors.
    return block ? m_app.GetCastviewAcqLogEnabled() : m_app.GetCastviewLogEnabled();
  }
  int GetLogLevel(int block) const override {
    return block ? m_app.GetCastviewAcqLogLevel() : m_app.GetCastviewLogLevel();
  }
  std::string GetLogPath(int block) const override {
    return block ? m_app.GetCastviewAcqLogPath() : m_app.GetCastviewLogPath();
  }
  void SetLogEnabled(int block, int enabled) override {
    block ? m_app.SetCastviewAcqLogEnabled(enabled) : m_app.SetCastviewLogEnabled(enabled);
  }
  void SetLogLevel(int block, int level) override {
    block ? m_app.SetCastviewAcqLogLevel(level) : m_app.SetCastviewLogLevel(level);
  }
  void SetLogPath(int block, const std::string& path) override {
    block ? m_app.SetCastviewAcqLogPath(path) : m_app.SetCastviewLogPath(path);
  }

 private:
  // Not owned. DoConfigureOutputs creates this view for the length of one dialog, and the
  // application must outlive it.
  CCastviewApp& m_app;
};

// Where no application object runs (a test's process), the diagnostics
// settings live only as long as the process.
class CProcessDiagnostics : public CDiagnosticsSettingsAccess {
 public:
  int GetLogEnabled(int block) const override { return m_enabled[Index(block)]; }
  int GetLogLevel(int block) const override { return m_level[Index(block)]; }
  std::string GetLogPath(int block) const override { return m_path[Index(block)]; }
  void SetLogEnabled(int block, int enabled) override { m_enabled[Index(block)] = enabled; }
  void SetLogLevel(int block, int level) override { m_level[Index(block)] = level; }
  void SetLogPath(int block, const std::string& path) override { m_path[Index(block)] = path; }

 private:
  // Maps 0 to slot 0 and everything else to slot 1, so a block of 5 or -1 still lands inside the
  // two-element arrays.
  static int Index(int block) { return block ? 1 : 0; }
  int m_enabled[2] = {0, 0};
  int m_level[2] = {0, 0};
  std::string m_path[2];
};

// Null while there is no setup manager. Otherwise it points at the manager's current setup and not
// at a copy, so a write through it changes the live settings.
CProgramSetupData* CurrentSetup() {
  CProgramSetupManager* manager = GetProgramSetupManager();
  return manager ? &manager->GetCurrentSetup() : nullptr;
}

// Null both when there is no holder and when the holder has no configuration yet; callers treat
// the two cases alike.
CCTD* CurrentConfiguration() {
  CConfigCTD* holder = GetConfigCTD();
  return holder ? holder->GetCTD() : nullptr;
}

const CCastviewCommandLineInfo* CommandLine() {
  CCastviewApp* app = GetCastviewApp();
  return app ? &app->GetCommandLine() : nullptr;
}

// The pointer to member lets one helper serve any int flag. Without an application object every
// flag reads as not set.
bool CommandLineHas(int CCastviewCommandLineInfo::*flag) {
  const CCastviewCommandLineInfo* commandLine = CommandLine();
  return commandLine && commandLine->*flag;
}

// The format must take exactly two ints. Longer results are cut to 255 characters plus the NUL.
std::string Format(const char* format, int a, int b) {
  char text[256];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

// A null runner puts the built-in dialog back, which keeps both pointers callable.
void SetConfigureDialogRunners(ConfigureInputsRunner inputs, ConfigureOutputsRunner outputs) {
  g_runConfigureInputs = inputs ? inputs : &RunConfigureInputsDialog;
  g_runConfigureOutputs = outputs ? outputs : &RunConfigureOutputsDialog;
}

// Reserves the temporary file into which OnChangeCTD writes the configuration. With 0 as its
// number argument GetTempFileNameA creates the file as well as the name, so there is something to
// delete even if no configuration is ever written.
CDataProvider::CDataProvider() {
  CCastviewApp* app = GetCastviewApp();
  char buffer[MAX_PATH] = {};
  if (app && GetTempFileNameA(app->GetTempFolder().c_str(), "CON", 0, buffer)) {
    m_strTempConFile = buffer;
    m_tempConFileRemoval.Hold(m_strTempConFile);
  } else {
    // The provider goes on without the file: the name stays empty, and the users of
    // m_strTempConFile test for that.
    CDiagnostics::LogError("GetTempFileName failed in CDataProvider::CDataProvider().", GetLastError(),
                           CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  }
}

// Cleanup comes first, so acquisition and playback have been taken down before the files are
// deleted.
CDataProvider::~CDataProvider() {
  Cleanup();
  if (!m_strTempConFile.empty() && tw::os::FileExists(m_strTempConFile)) DeleteFile(m_strTempConFile.c_str());
  if (!m_strAcqSettingsPath.empty() && tw::os::FileExists(m_strAcqSettingsPath))
    DeleteFile(m_strAcqSettingsPath.c_str());
  // Reached only if the window still exists; one that was closed through DestroyWindow has already
  // been detached.
  if (m_hWnd) CWnd::DestroyWindow();
}

namespace {

// What the mark and NMEA windows ask of the data provider.
class CProviderMarksHost : public CMarksHost {
 public:
  explicit CProviderMarksHost(CDataProvider& provider) : m_provider(provider) {}
  bool IsArchiving() override { return m_provider.IsArchiving() != FALSE; }
  // The stopping bit needs a test of its own, because IsArchiving looks at the acquiring bit and a
  // cast being stopped may still have that set. The setup is read at each call, so a changed
  // option counts at once.
  bool GetAddToNavFileFlag() override {
    const CDataProviderPartitionRealTime* realTime = m_provider.GetRealTimePartition();
    CProgramSetupManager* manager = GetProgramSetupManager();
    return IsArchiving() && realTime && !realTime->HasState(kStateStopping) && manager &&
           manager->GetCurrentSetup().m_bNmeaAddToNavFileOnCtrlF7;
  }

 private:
  // Not owned. Cleanup unregisters and frees this host before the provider is gone.
  CDataProvider& m_provider;
};

// What the start dialog asks of the data provider.
class CProviderStartHost : public CStartDialogHost {
 public:
  explicit CProviderStartHost(CDataProvider& provider) : m_provider(provider) {}
  int DoConfigureInputs(CWnd* parent) override { return m_provider.DoConfigureInputs(parent); }
  void SetConfigureInputsPage(int page) override { m_provider.SetConfigureInputsPage(page); }
  // Passes when there is no configuration, since the check needs the CTD id from it.
  bool ValidateWaterSampler(const CProgramSetupData& setup, CCTD* configuration) override {
    return !configuration ||
           ValidateWaterSamplerForStart(nullptr, setup.m_waterSampler, configuration->GetCTD_ID()) != 0;
  }
  void ShowSettingsReport(const CProgramSetupData& setup) override {
    CClientManager* hub = GetClientManager();
    const CConfigCTD* holder = GetConfigCTD();
    // The report draws on the hub's output records and the configuration, so without either one
    // nothing is shown.
    if (!hub || !holder) return;
    CV2004::ShowSettingsReport(setup, *holder, *hub->GetTextOutputClientsData(), *hub->GetDeckUnitAlarmSettings(),
                               *hub->GetRemoteDisplaySettings(), *hub->GetPCAlarmSettings());
  }
  void DoConfigureOutputs(CWnd* parent) override { m_provider.DoConfigureOutputs(parent, TRUE); }
  bool CheckPortsForStart(CWnd* parent) override {
    return m_provider.CheckSerialPortConflicts(parent, kCheckRealTime) != 0;
  }
  void ShowHelp(UINT topic) override {
    if (CCastviewApp* app = GetCastviewApp()) app->WinHelp(topic);
  }

 private:
  CDataProvider& m_provider;
};

// Owns the host, while SetMarksHost gets only a plain pointer to it. Being static it would outlive
// the provider it refers to, so Cleanup has to reset it explicitly.
std::unique_ptr<CProviderMarksHost>& MarksHostOfProvider() {
  static std::unique_ptr<CProviderMarksHost> host;
  return host;
}

}  // namespace

// Returns 1 on success, or 0 if the raw publisher or the provider's own window could not be
// created. Partitions and a publisher left from an earlier call are kept, while the marks host is
// made anew.
int CDataProvider::Initialize(CWnd* parentFrame) {
  OutputDebugString("CDataProvider::Initialize()\n");
  if (!m_pPlayback) m_pPlayback = std::make_unique<CDataProviderPartitionArchivedPlayback>(&m_playbackHost);
  if (!m_pRealTime) m_pRealTime = std::make_unique<CDataProviderPartitionRealTime>(&m_realTimeHost);
  MarksHostOfProvider() = std::make_unique<CProviderMarksHost>(*this);
  SetMarksHost(MarksHostOfProvider().get());
  // The mark and NMEA dialogs keep their places in the program setup through
  // the link's control windows.
  m_pRealTime->SetControlWindow(kMarkDialog, {&CFlagpointDlg::Place(), [] {
                                  // The dialog is looked up at each query instead of being
                                  // remembered, because it can be closed and opened again. A null
                                  // handle means that it is not open.
                                  CFlagpointDlg* dialog = CFlagpointDlg::GetDialog();
                                  return dialog ? dialog->GetSafeHwnd() : HWND{};
                                }});
  m_pRealTime->SetControlWindow(kNmeaDialog, {&CNmeaDataManager::Place(), [] {
                                  CNmeaDataManager* nmea = FindNmeaDataManager();
                                  CNmeaDataDialog* dialog = nmea ? nmea->GetDialog() : nullptr;
                                  return dialog ? dialog->GetSafeHwnd() : HWND{};
                                }});
  if (!m_pRawPublisher) {
    m_pRawPublisher = std::make_unique<CPublishRawData>();
    if (!m_pRawPublisher->CreatePublisherWindow(parentFrame)) {
      CDiagnostics::Log("Failed to create the raw data publisher.", CDiagnostics::LOG_ERRORS);
      // A publisher without a window could take no messages. Dropping it makes the test below fail
      // the whole initialization.
      m_pRawPublisher.reset();
    } else {
      m_pRawPublisher->ShowWindow(SW_HIDE);  // it only takes messages; nothing of it is drawn
    }
  }
  if (!m_pPlayback || !m_pRealTime || !m_pRawPublisher) return 0;
  // The window has no size and is hidden right away: it exists to receive messages and timers.
  if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), parentFrame, IDC_DATA_PROVIDER))
    return 0;
  ShowWindow(SW_HIDE);
  return 1;
}

// Exchanges the plain border requested in Initialize for a sunken client edge before the window is
// made.
BOOL CDataProvider::PreCreateWindow(CREATESTRUCT& createStruct) {
  createStruct.dwExStyle |= WS_EX_CLIENTEDGE;
  createStruct.style &= ~WS_BORDER;
  return CWnd::PreCreateWindow(createStruct);
}

// Detach follows so that m_hWnd does not keep the destroyed handle, which the destructor would
// otherwise try to destroy again.
BOOL CDataProvider::DestroyWindow() {
  const BOOL destroyed = CWnd::DestroyWindow();
  Detach();
  return destroyed;
}

// Only traces. The object is not deleted along with its window.
void CDataProvider::PostNcDestroy() { OutputDebugString("CDataProvider::PostNcDestroy()\n"); }

// May be called early and again by the destructor; the flag makes the second call return at once.
// The marks host is unregistered before it is freed, so the mark and NMEA windows cannot ask a
// dead object.
void CDataProvider::Cleanup() {
  if (m_bCleanedUp) return;
  m_bCleanedUp = 1;
  SetMarksHost(nullptr);
  MarksHostOfProvider().reset();
  if (m_pRealTime) m_pRealTime->Cleanup();
  // A playback in any state but 0 is stopped while its partition still exists.
  if (m_pPlayback && m_pPlayback->GetState() != 0) m_pPlayback->OnStop();
  m_pRealTime.reset();
  m_pPlayback.reset();
  m_pRawPublisher.reset();
}

// Playback may carry kStatePreparing and still count as stopped: OnArchivedStart sets that bit
// while its dialog is open, before any file is played. Preparing alone gives TRUE, preparing
// together with acquiring gives FALSE. Real time has to be at 0, and a missing partition counts as
// idle.
BOOL CDataProvider::IsStopped() const {
  const uint32_t realTime = m_pRealTime ? m_pRealTime->GetState() : 0;
  const uint32_t playback = m_pPlayback ? m_pPlayback->GetState() : 0;
  return realTime == 0 && (playback & ~static_cast<uint32_t>(kStatePreparing)) == 0;
}

BOOL CDataProvider::IsPlaybackPaused() const { return m_pPlayback && m_pPlayback->HasState(kStatePaused); }

// Any nonzero playback state will do, even a paused one. The queue test option of the command line
// rules it out altogether.
BOOL CDataProvider::IsNoWaitAllowed() const {
  return m_pPlayback && m_pPlayback->GetState() != 0 && !CommandLineHas(&CCastviewCommandLineInfo::m_bQueueTest);
}

BOOL CDataProvider::IsArchiving() const {
  return m_pRealTime && m_pRealTime->HasState(kStateAcquiring) && m_pRealTime->IsArchiving();
}

// ---- scans

LRESULT CDataProvider::OnDataMessage(WPARAM wParam, LPARAM lParam) {
  // The pipe hands a text longer than its buffer on in pieces, each but the
  // last without its NUL: they are one scan, counted (and dropped) once.
  const char* text = reinterpret_cast<const char*>(lParam);
  // For example, "AB" with wParam 2 ends in 'B' and is a piece; "C" plus NUL, again with wParam 2,
  // ends the scan. The test for wParam > 0 keeps an empty text from being read in front of its
  // buffer. With real time idle nothing is a piece, so each playback message is a scan of its own.
  const bool piece = m_pRealTime && m_pRealTime->GetState() != 0 && text && wParam > 0 && text[wParam - 1] != '\0';
  if (m_bScanContinues) {
    // The first piece has already gone through the steps below; this one only tells whether more
    // will follow.
    m_bScanContinues = piece;
    return 0;
  }
  m_bScanContinues = piece;
  ++m_nScanCounter;
  // Called ahead of the length check, so scans that are dropped afterwards are reported to the
  // partition too.
  if (m_pRealTime && m_pRealTime->GetState() != 0) m_pRealTime->OnScanArriving();
  // Only the pointer is stored. The text belongs to the message, so g_rawScan must not be read
  // once this call has returned.
  g_rawScan.m_pszScan = reinterpret_cast<const char*>(lParam);
  g_rawScan.m_nLength = static_cast<int32_t>(wParam);
  // A scan of the wrong length reaches neither the raw publisher nor the hub, but it has already
  // taken a number in m_nScanCounter.
  if (!CheckScanLength(g_rawScan)) return 0;
  CClientManager* hub = GetClientManager();
  if (!hub) return 0;
  // If the queue is backed up, the raw clients miss this scan; nothing waits for room.
  if (m_bRawOutputOn && m_pRawPublisher && m_pRawPublisher->IsScanToPublish(m_nScanCounter) &&
      !m_pRawPublisher->IsQueueBackedUp()) {
    m_pRawPublisher->QueueScan(&g_rawScan);
  }
  // The hub is fed whatever the raw publisher did with the scan.
  const int unreadable = CCastviewCalculator::GetUnreadableScanCount();
  // The count is read before this call and compared after it: a change means that this very scan
  // could not be read.
  hub->OnData(g_rawScan.m_pszScan, g_rawScan.m_nLength);
  if (CCastviewCalculator::GetUnreadableScanCount() != unreadable && !m_bUnreadableScanTold) {
    // Of the right length but no scan of the instrument (letters, NUL
    // bytes): left out, and told once.
    m_bUnreadableScanTold = 1;
    const bool acquiring = m_pRealTime && m_pRealTime->HasState(kStateAcquiring);
    char text[160];
    std::snprintf(text, sizeof text, "Unreadable scan: scan %d is no scan of the instrument.%s", m_nScanCounter,
                  acquiring ? " Note: Data acquisition is continuing." : "");
    TellScanProblem(text);
  }
  return 0;
}

// The box is modeless, so messages, and with them scans, are still handled while it is open. If
// the setup does not ask for the scan length check, the text goes to the log alone.
void CDataProvider::TellScanProblem(const std::string& text) {
  const CProgramSetupData* setup = CurrentSetup();
  if (setup && setup->m_bCheckScanLength) {
    CDiagnostics::LogShown(text.c_str(), CDiagnostics::LOG_WARNINGS);
    ShowModelessMessage(text.c_str(), "Castview", GetMainFrameWindow());
  } else {
    CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_WARNINGS);
  }
}

// Returns 1 if the scan may be passed on. An expected length of 0 turns the check off. Each
// mismatch is counted, but only the first since the last start or reset is told, so a steady run
// of bad scans does not open box after box.
int CDataProvider::CheckScanLength(const SRawScan& scan) {
  if (m_nExpectedScanLength == 0 || scan.m_nLength == m_nExpectedScanLength) return 1;
  CCastviewCalculator::CountBadScan();
  if (!m_bLengthWarningShown) {
    m_bLengthWarningShown = 1;
    // Real-time figures are shown without the 3 extra characters: 27 expected and 25 received
    // reads as 24 and 22. Playback figures are shown as they are.
    const bool acquiring = m_pRealTime && m_pRealTime->HasState(kStateAcquiring);
    // Real-time scans carry their line end and terminator.
    const std::string text =
        acquiring ? Format("Scan length warning: expected =  %d, actual = %d. Note: Data acquisition is continuing.",
                           m_nExpectedScanLength - 3, scan.m_nLength - 3)
                  : Format("Scan length error: expected = %d, actual = %d", m_nExpectedScanLength, scan.m_nLength);
    TellScanProblem(text);
  }
  return 0;
}

// The 3 added here is the line end and terminator that CheckScanLength takes off again for
// display. With scanBytes 24 the default case gives 27 and type 8 gives 2 * 24 + 3 = 51. Type 6
// gives 0, which turns the check off, and types 9, 13 and 14 keep the length in force before.
int CDataProvider::ExpectedRealTimeScanLength(int instrumentType, int scanBytes, int previous) {
  switch (instrumentType) {
    case 6:
      return 0;
    case 8:
      return 2 * scanBytes + 3;
    case 9:
    case 13:
    case 14:
      return previous;
    default:
      return scanBytes + 3;
  }
}

LRESULT CDataProvider::OnBacklogMessage(WPARAM wParam, LPARAM lParam) {
  // The pipe server names both of its streams 0; other sources are not the
  // acquisition's data.
  if (wParam != 0) return 1;
  const int count = static_cast<int>(lParam);
  // The threshold climbs with the queue, so a lasting backlog does not fill the log. Starting from
  // 16, a count of 17 warns and sets it to 33; the next warning needs at least 34. It does not
  // come down again until OnRealtimeStart resets it.
  if (count > m_nBacklogThreshold) {
    m_nBacklogThreshold = count + 16;
    char text[128];
    std::snprintf(text, sizeof text, "WARNING: Queue for receiving real-time data is backed up: queue size = %d.",
                  count);
    CDiagnostics::Log(text, CDiagnostics::LOG_WARNINGS);
  }
  return 1;
}

// ---- start-up and the real-time start

LRESULT CDataProvider::OnStartupMessage() {
  OutputDebugString("CDataProvider::OnStartupMessage\n");
  // If the command line asks for both, playback wins and no acquisition is started here.
  if (CommandLineHas(&CCastviewCommandLineInfo::m_bAutomaticAcquisition) &&
      !CommandLineHas(&CCastviewCommandLineInfo::m_bAutomaticPlayback)) {
    Sleep(1000);
    // Posted and not called, so this handler returns to the message loop before the start begins.
    PostMessage(WM_AUTOSTART_COMMAND_LINE, 0, 0);
  }
  return 1;
}

// Gives each cast a fresh copy of the setup in a temporary file, whose name stays in
// m_strAcqSettingsPath until the next cast or the destructor deletes it. On false there is no
// usable copy, and both callers give up the start.
bool CDataProvider::WriteSettingsForAcq() {
  CProgramSetupManager* manager = GetProgramSetupManager();
  if (!manager || !m_pRealTime) return false;
  // The copy of the cast before goes with its name.
  m_pRealTime->DeleteTempFile(m_strAcqSettingsPath);
  // Without a name of its own the copy is not written at all: a fixed name in
  // a shared folder could be another user's file.
  if (!m_pRealTime->MakeTempPathForSettings(m_strAcqSettingsPath)) {
    CastviewMessageBox(nullptr,
                       "Failed to make a temporary file for CastviewAcq's copy of the program setup. "
                       "Real-time data acquisition is canceled.",
                       "Castview - failed to start real-time data acquisition", MB_OK | MB_ICONERROR);
    return false;
  }
  return manager->SaveCopyAs(m_strAcqSettingsPath);
}

// Starts without the start dialog and without the question about overwriting. If the settings copy
// or the configuration is missing, the startup is marked as failed and the program closed, whether
// or not there is a user.
LRESULT CDataProvider::OnAutoStartCommandLineOption() {
  OutputDebugString("CDataProvider::OnAutoStartCommandLineOption\n");
  if (!WriteSettingsForAcq()) {
    CDiagnostics::Log("Warning: CDataProvider::OnAutoStartCommandLineOption() failed or canceled.",
                      CDiagnostics::LOG_WARNINGS);
    if (CCastviewApp* app = GetCastviewApp()) app->SetStartupFailed();
    // WM_CLOSE is posted, so this handler finishes before the frame begins to close.
    if (CWnd* frame = GetMainFrameWindow()) frame->PostMessage(WM_CLOSE, 0, 0);
    return 0;
  }
  CCTD* configuration = CurrentConfiguration();
  if (!configuration) {
    CDiagnostics::Log("Instrument configuration is for playback only. Real-time data acquisition is cancelled.",
                      CDiagnostics::LOG_ERRORS);
    if (CCastviewApp* app = GetCastviewApp()) app->SetStartupFailed();
    if (CWnd* frame = GetMainFrameWindow()) frame->PostMessage(WM_CLOSE, 0, 0);
    return 0;
  }
  // With somebody at the screen the reason was shown and Castview waits for
  // them; a run that nobody watches ends with it.
  if ((!OnRealtimeStart() || m_bLastStartFailed) && !tw::mfc::CurrentRenderer().HasUser()) {
    // Reached for both kinds of failure: a start given up early, and one where the partition's
    // OnStart failed although OnRealtimeStart returned 1.
    if (CCastviewApp* app = GetCastviewApp()) app->SetStartupFailed();
    if (CWnd* frame = GetMainFrameWindow()) frame->PostMessage(WM_CLOSE, 0, 0);
  }
  return 0;
}

// The user's way into a cast. The dialog, the settings copy and the overwrite question can each
// end it, and nothing has been started by then.
void CDataProvider::OnRealtimeStartCommand() {
  if (m_pRawPublisher) m_pRawPublisher->ResetScanIndex();
  CProviderStartHost host(*this);
  if (RunStartDialog(GetMainFrameWindow(), host) != kStartDialogStarted) return;
  if (!WriteSettingsForAcq()) return;
  // Looked up once the dialog has closed, so settings applied from there are the ones tested
  // below.
  const CProgramSetupData* setup = CurrentSetup();
  // Asks only when a file would really be replaced. With the unique file name option
  // OnRealtimeStart makes a new name, so there is nothing to ask about.
  if (setup && setup->m_bOverwriteOutputFileWarning && setup->m_bArchiveData &&
      !CommandLineHas(&CCastviewCommandLineInfo::m_bUniqueDataFile) && !setup->m_strDataFilePath.empty() &&
      tw::os::FileExists(setup->m_strDataFilePath)) {
    char text[400];
    // A very long path is cut in the question only, not in the setup.
    std::snprintf(text, sizeof text, "OK to overwrite file %s?", setup->m_strDataFilePath.c_str());
    if (CastviewMessageBox(nullptr, text, "Castview", MB_YESNO) != IDYES) return;
  }
  OnRealtimeStart();
}

// Returns 0 if the start is given up before the partition's OnStart, and 1 from there on, even if
// OnStart reports an error. That error is kept in m_bLastStartFailed, so a caller that must know
// the outcome has to look at both.
int CDataProvider::OnRealtimeStart() {
  m_bLastStartFailed = 0;
  m_nBacklogThreshold = 16;
  // Every start sends the raw clients the update interval again (an
  // instrument's scan interval may have changed with its configuration).
  ApplyRawOutputSettings();
  m_nScanCounter = 0;
  m_bScanContinues = false;
  if (m_pRealTime && !m_pRealTime->PrepareHeaderContents()) return 0;
  CCastviewApp* app = GetCastviewApp();
  // The unique name must be made before the next step reads the data file path. Without an
  // application object no name can be made, which counts as a failure.
  if (CommandLineHas(&CCastviewCommandLineInfo::m_bUniqueDataFile) && (!app || !app->MakeUniqueDataFileName())) {
    DisplayBeginNewCastError(61323, TRUE);
    return 0;
  }
  if (app) SetHexFileNameForPlotDisplays(app->GetDataFilePath());
  // The scans carry the NMEA position exactly when the configuration adds
  // it: the calculations take it from them (depth by its latitude), and no
  // file header's position of an earlier playback stays.
  if (CCTD* configuration = CurrentConfiguration()) {
    // Read first, then handed to the calculation library, whose static NMEA flag would otherwise
    // still describe the cast before.
    const BOOL nmea = configuration->GetbNMEA_Added();
    configuration->Optimize(0);
    CCalc::SetNMEA_dataPresent(nmea);
    CCalc::ResetNMEA_FileHeaderPosition();
    configuration->Optimize(1);
  }
  CClientManager* hub = GetClientManager();
  if (!hub) return 0;
  if (hub->ReInitializeTheCalcLibrary() != 0) {
    CDiagnostics::Log("ReInitializeTheCalcLibrary failed in CDataProvider::OnRealtimeStart()", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // Rearms the two one-time warnings, so each cast can report its own first bad scan.
  m_bLengthWarningShown = 0;
  m_bUnreadableScanTold = 0;
  // The present length is passed in because some instrument types keep it.
  if (CCTD* configuration = CurrentConfiguration())
    m_nExpectedScanLength =
        ExpectedRealTimeScanLength(configuration->GetCTD_ID(), configuration->GetScanLen(), m_nExpectedScanLength);
  // Raw output is on for a real-time cast without asking; BeginPlayback takes it from the playback
  // settings instead.
  m_bRawOutputOn = 1;
  if (m_pRealTime) m_pRealTime->ClearUploadTimeFlag();
  // A nonzero result doubles as the string id of the message to show. Without a partition the
  // result is 0 and no error is told.
  if (const int result = m_pRealTime ? m_pRealTime->OnStart() : 0; result != 0) {
    m_bLastStartFailed = 1;
    DisplayBeginNewCastError(static_cast<UINT>(result), TRUE);
    hub->EndOfCast();
  }
  return 1;
}

// A negative length keeps the present one and only rearms the warnings; 0 turns the length check
// off.
void CDataProvider::ResetScanLengthCheck(int expectedLength) {
  m_bLengthWarningShown = 0;
  m_bUnreadableScanTold = 0;
  if (expectedLength >= 0) m_nExpectedScanLength = expectedLength;
}

namespace {
// While this is null, OnArchivedStart opens the built-in playback dialog.
CDataProvider::PlaybackDialogRunner g_runPlaybackDialog = nullptr;
}  // namespace

void CDataProvider::SetPlaybackDialogRunner(PlaybackDialogRunner runner) { g_runPlaybackDialog = runner; }

// The hub must have its cast open before OnStart lets scans flow to it. If it refuses, an
// automatic playback is ended here, because no playback will run that could end it later.
void CDataProvider::BeginPlayback() {
  const CProgramSetupData* setup = CurrentSetup();
  m_bRawOutputOn = setup ? setup->m_playback.m_bEnableSelectedOutputs : 0;
  CClientManager* hub = GetClientManager();
  if (!hub || !m_pPlayback) return;
  if (const int result = hub->BeginNewCast(); result != 0) {
    DisplayBeginNewCastError(static_cast<UINT>(result), FALSE);
    hub->EndOfCast();
    if (m_playbackHost.IsAutomaticPlayback()) m_playbackHost.EndAutomaticPlayback(true);
    return;
  }
  m_pPlayback->OnStart();
}

// Takes the place of the dialog: the files named on the command line are put into the settings and
// playback begins. A configuration file that cannot be read is only logged, and playback goes on
// with the current one.
void CDataProvider::OnAutomaticPlaybackStart() {
  const CCastviewCommandLineInfo* commandLine = CommandLine();
  CProgramSetupManager* manager = GetProgramSetupManager();
  CClientManager* hub = GetClientManager();
  if (!commandLine || !manager || !hub) return;
  CProgramSetupData& setup = manager->GetCurrentSetup();
  if (commandLine->m_bConFileValid) {
    // The file is read into a copy, so a failed read leaves the current configuration as it was.
    CConfigCTD copy(*GetConfigCTD());
    if (copy.SelectConFile(commandLine->m_strConFilePath.c_str())) {
      hub->SetConfigCTD(&copy);
      setup.SetConfigurationFilePath(commandLine->m_strConFilePath);
      if (CStatusWindow* status = GetStatusWindow(); status && status->GetSafeHwnd())
        status->PostMessage(WM_CONFIGURATION_CHANGED, 0, 0);
    } else {
      const std::string text = "Failed to read con file specified on the command line: " + commandLine->m_strConFilePath;
      CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_ERRORS);
    }
  }
  if (commandLine->m_bPlaybackFileValid) {
    setup.m_playback.SetPlaybackFilePath(commandLine->m_strPlaybackFilePath);
    // Read back from the setup, so the displays get the path as SetPlaybackFilePath stored it.
    SetHexFileNameForPlotDisplays(setup.m_playback.m_strPlaybackFilePath);
  }
  if (commandLine->m_bSharedFilePathValid) {
    // The hub takes all four output records in one call, so the other three are copied and handed
    // back unchanged; only the shared file path is new.
    CTextOutputClientsData text = *hub->GetTextOutputClientsData();
    text.m_SharedFileOutputData.SetFilePath(commandLine->m_strSharedFilePath);
    const SAlarmSettings deckUnit = *hub->GetDeckUnitAlarmSettings();
    const CTWL65RemoteDisplaySettings remote = *hub->GetRemoteDisplaySettings();
    const SAlarmSettingsPC pc = *hub->GetPCAlarmSettings();
    hub->OnOutputSettingsChange(deckUnit, remote, text, pc);
  }
  BeginPlayback();
}

// Plays an archived file, either as the command line says or after the playback dialog. The scan
// counter and warnings start afresh even if the user then cancels the dialog.
void CDataProvider::OnArchivedStart() {
  if (!m_pPlayback) return;
  CProgramSetupManager* manager = GetProgramSetupManager();
  CClientManager* hub = GetClientManager();
  if (!manager || !hub) return;
  SetHexFileNameForPlotDisplays(manager->GetCurrentSetup().m_playback.m_strPlaybackFilePath);
  if (m_pRawPublisher) m_pRawPublisher->ResetScanIndex();
  m_nScanCounter = 0;
  m_bLengthWarningShown = 0;
  m_bUnreadableScanTold = 0;
  // Covers the whole preparation, including the time the dialog is open. Each way out from here
  // clears the bit again; if one left it set, IsCommandEnabled would not see playback as idle, and
  // the start and input commands would stay disabled.
  m_pPlayback->SetStateBits(kStatePreparing);
  if (CommandLineHas(&CCastviewCommandLineInfo::m_bAutomaticPlayback)) {
    OnAutomaticPlaybackStart();
    m_pPlayback->ClearStateBits(kStatePreparing);
    return;
  }
  // The dialog works on these two copies, so cancelling it leaves the live settings alone.
  CConfigCTD configuration(*GetConfigCTD());
  CProgramSetupData setup = manager->GetCurrentSetup();
  const int result =
      g_runPlaybackDialog ? g_runPlaybackDialog(GetMainFrameWindow(), setup, configuration)
                          : RunPlaybackArchivedDataDialog(GetMainFrameWindow(), setup, configuration, [this](CWnd* parent) {
                              return CheckSerialPortConflicts(parent, kCheckPlayback) != 0;
                            });
  // Results 1 and 4 both keep what was set in the dialog, but only 4 goes on to play. With any
  // other result the copies are dropped.
  if (result == 1 || result == 4) {
    hub->SetConfigCTD(&configuration);
    if (setup != manager->GetCurrentSetup()) manager->ApplyChanges(setup);
    OnChangeCTD();
    if (CStatusWindow* status = GetStatusWindow(); status && status->GetSafeHwnd())
      status->PostMessage(WM_CONFIGURATION_CHANGED, 0, 0);
    SetHexFileNameForPlotDisplays(setup.m_playback.m_strPlaybackFilePath);
  }
  if (result == 4) {
    // Bottles fired in the cast before must not appear in this playback. The control is switched
    // to playback mode before its own sequence is reset.
    ClearBottleFiringSequence();
    if (CFireBottleControl* control = m_pRealTime ? m_pRealTime->GetFireBottleControl() : nullptr) {
      control->SetPlaybackMode(1);
      control->ResetSequence();
    }
    if (hub->ReInitializeTheCalcLibrary() != 0) {
      CDiagnostics::Log("ReInitializeTheCalcLibrary failed in CDataProvider::OnArchivedStart()", CDiagnostics::LOG_ERRORS);
      m_pPlayback->ClearStateBits(kStatePreparing);
      return;
    }
    BeginPlayback();
  }
  if (CMainFrame* frame = GetMainFrame()) frame->UpdateTitle();
  m_pPlayback->ClearStateBits(kStatePreparing);
}

// Shows the text stored under the id and logs it. If the id is not in the string table, only the
// log gets an entry and no box appears.
void CDataProvider::DisplayBeginNewCastError(UINT stringId, BOOL realTime) {
  const char* caption = realTime ? "Castview - failed to start real-time data acquisition"
                                 : "Castview - failed to start playback of archived data";
  CString format;
  if (!format.LoadString(stringId)) {
    char text[256];
    std::snprintf(text, sizeof text, "%s - LoadString %u failed in CDataProvider::DisplayBeginNewCastError", caption,
                  stringId);
    CDiagnostics::Log(text, CDiagnostics::LOG_ERRORS);
    return;
  }
  std::string text = static_cast<const char*>(format);
  // Just these two texts hold a %d. Ports count from 0, so a stored 2 reads as COM3; if the output
  // does not exist, port stays 0 and the text says COM1.
  if (stringId == 61320 || stringId == 61325) {
    // The port of the output that could not open it, as COM n + 1.
    int port = 0;
    if (CClientManager* hub = GetClientManager()) {
      if (stringId == 61325 && hub->GetSerialOutput()) port = hub->GetSerialOutput()->GetPortNumber();
      if (stringId == 61320 && hub->GetRemoteDisplay()) port = hub->GetRemoteDisplay()->GetPortNumber();
    }
    char formatted[256];
    std::snprintf(formatted, sizeof formatted, text.c_str(), port + 1);
    text = formatted;
  }
  CDiagnostics::LogShown(text.c_str(), CDiagnostics::LOG_ERRORS);
  ::MessageBox(nullptr, text.c_str(), caption, MB_OK);
}

// Path and name are each cut to 259 characters. If no file name can be taken from the path, the
// path has already been stored, the name stays as it was, and 0 is returned.
int CDataProvider::SetHexFileNameForPlotDisplays(const std::string& path) {
  m_strHexFilePath = path.substr(0, 259);
  std::string name;
  if (!ExtractFileName(m_strHexFilePath, name)) {
    CDiagnostics::Log("ExtractFileName failed in CDataProvider::SetHexFileNameForPlotDisplays",
                      CDiagnostics::LOG_INFORMATION);
    return 0;
  }
  m_strHexFileName = name.substr(0, 259);
  return 1;
}

// ---- settings

int CDataProvider::OnChangeCTD() {
  CConfigCTD* holder = GetConfigCTD();
  if (!holder || !holder->GetCTD()) {
    OutputDebugString("CDataProvider::OnChangeCTD() - no CTD object yet!!!!!!!!!!!!\n");
    // Without a configuration the file is removed, so nobody reads the settings of an earlier one
    // from it.
    if (!m_strTempConFile.empty() && tw::os::FileExists(m_strTempConFile)) DeleteFile(m_strTempConFile.c_str());
    return 0;
  }
  // An empty name, left when the constructor got no temporary file, counts as not written.
  const int written =
      !m_strTempConFile.empty() && Config2004::CCTDImportExport::WriteConFileXML(holder->GetCTD(), m_strTempConFile.c_str());
  char text[600];
  std::snprintf(text, sizeof text, "CDataProvider::OnChangeCTD() - settings have%s been written to %s.\n",
                written ? "" : " NOT", m_strTempConFile.c_str());
  OutputDebugString(text);
  // The publisher is told even if the file could not be written.
  if (m_pRawPublisher) m_pRawPublisher->OnChangeAllSettings();
  return written ? 1 : 0;
}

// Needs the hub's output record as well as the publisher, and does nothing while either is
// missing.
void CDataProvider::ApplyRawOutputSettings() {
  CClientManager* hub = GetClientManager();
  if (!m_pRawPublisher || !hub) return;
  // A copy: the hub replaces its records when the settings change.
  CWindowsSocketOutputData settings = hub->GetTextOutputClientsData()->m_WindowsSocketOutputData;
  m_pRawPublisher->OnChangeOutputSettings(&settings);
}

// Brings whatever depends on the program setup into line with it. Call it after ApplyChanges,
// because positions, ports and sampler settings are taken from the setup then current.
void CDataProvider::OnProgramSetupApplied() {
  if (m_pRealTime) {
    m_pRealTime->ApplyReadControlWindowPositions();
    // The control windows and the bottle-fire control follow the setup now
    // current (its water sampler, its NMEA flags).
    m_pRealTime->OnInputSettingsChange();
  }
  // The hub gave its outputs their settings while the setup read was not yet
  // current: the converted-data publisher moves to the port of the setup
  // now applied (the raw publisher follows with OnChangeCTD).
  if (CClientManager* hub = GetClientManager()) {
    // The cast gives null if that client is missing or of another type; then there is no server to
    // check.
    auto* output = dynamic_cast<CTextexportWinsock*>(hub->GetClient(kWinsockOutput));
    if (output && output->GetPublisher()) output->CheckServerStatus();
  }
  if (CStatusWindow* status = GetStatusWindow(); status && status->GetSafeHwnd())
    status->PostMessage(WM_CONFIGURATION_CHANGED, 0, 0);
  // OnTimer kills this timer at its first tick, so the status goes out once, about two seconds
  // from now. Setting it again before that restarts the wait.
  SetTimer(kBottleFireStatusTimer, 2000, nullptr);
}

// Result 1 applies the edited copies. Result 2 drops them, has the hub reread its configuration
// file and still counts as accepted. Any other result changes nothing and returns 0.
int CDataProvider::DoConfigureInputs(CWnd* parent) {
  CProgramSetupManager* manager = GetProgramSetupManager();
  if (!manager) return 0;
  // The sheet edits copies; they are applied only after OK.
  CProgramSetupData copy = manager->GetCurrentSetup();
  CConfigCTD holder;
  if (const CConfigCTD* current = GetConfigCTD()) holder = *current;
  CClientManager* hub = GetClientManager();
  SSerialPortConfig serialOutputPort;
  int remoteDisplayPort = 0;
  if (hub) {
    // These two ports belong to the hub's output settings but are passed to this sheet, so they
    // are copied out here and written back after OK.
    serialOutputPort = hub->GetTextOutputClientsData()->m_SerialOutputData.m_SerialPortConfig;
    remoteDisplayPort = hub->GetRemoteDisplaySettings()->m_nComPort;
  }
  const int firstTab = m_nConfigureInputsPage;
  // A page chosen through SetConfigureInputsPage counts for one opening; the next one begins at
  // page 0 again.
  m_nConfigureInputsPage = 0;
  const int result = g_runConfigureInputs(parent, copy, serialOutputPort, remoteDisplayPort, holder, firstTab);
  int accepted = 0;
  if (result == 1) {
    copy.m_calcData.SetCalcLibraryStaticData();
    manager->ApplyChanges(copy);
    manager->SetModified();
    if (hub) {
      hub->SetConfigCTD(&holder);
      hub->GetTextOutputClientsData()->m_SerialOutputData.m_SerialPortConfig = serialOutputPort;
      hub->GetRemoteDisplaySettings()->m_nComPort = remoteDisplayPort;
    }
    // Must follow the manager's and the hub's updates above, as it reads the new values from them.
    OnProgramSetupApplied();
    OnChangeCTD();
    accepted = 1;
  } else if (result == 2) {
    if (hub) hub->ReReadConFile();
    OnChangeCTD();
    accepted = 1;
  }
  if (CMainFrame* frame = GetMainFrame()) frame->UpdateTitle();
  return accepted;
}

// Returns 0 on every path, so the result does not tell whether anything was changed. The dialog's
// first argument is the reverse of editable.
int CDataProvider::DoConfigureOutputs(CWnd* parent, BOOL editable) {
  if (!CurrentConfiguration()) {
    CastviewMessageBox(parent, "You must first select an instrument configuration file on Configure Inputs.");
    return 0;
  }
  CProgramSetupManager* manager = GetProgramSetupManager();
  if (!manager) return 0;
  CClientManager* hub = GetClientManager();
  if (!hub) return 0;
  // The sheet edits copies; they are applied only after IDOK.
  CProgramSetupData copy = manager->GetCurrentSetup();
  CConfigCTD holder;
  if (const CConfigCTD* current = GetConfigCTD()) holder = *current;
  CTextOutputClientsData textOutputs = *hub->GetTextOutputClientsData();
  SAlarmSettings deckUnitAlarms = *hub->GetDeckUnitAlarmSettings();
  CTWL65RemoteDisplaySettings remoteDisplay = *hub->GetRemoteDisplaySettings();
  SAlarmSettingsPC pcAlarms = *hub->GetPCAlarmSettings();
  // Both candidates are locals of this function, so the one chosen lives until the dialog has
  // closed. Settings made without an application object are gone when this call returns.
  CProcessDiagnostics processDiagnostics;
  CCastviewApp* app = GetCastviewApp();
  std::unique_ptr<CDiagnosticsSettingsAccess> iniDiagnostics;
  if (app) iniDiagnostics = std::make_unique<CCastviewIniDiagnostics>(*app);
  CDiagnosticsSettingsAccess& diagnostics = iniDiagnostics ? *iniDiagnostics : processDiagnostics;
  if (g_runConfigureOutputs(!editable, parent, textOutputs, copy, holder, deckUnitAlarms, remoteDisplay, pcAlarms,
                            diagnostics) == IDOK) {
    // Copied before ApplyChanges replaces the current setup; the port comparison below needs the
    // old values.
    const CProgramSetupData before = manager->GetCurrentSetup();
    manager->ApplyChanges(copy);
    manager->SetModified();
    hub->OnOutputSettingsChange(deckUnitAlarms, remoteDisplay, textOutputs, pcAlarms);
    // Reads its settings from the hub, so it has to come after OnOutputSettingsChange.
    ApplyRawOutputSettings();
    // The remote bottle-fire server moves to the ports just set: the
    // control made again listens there.
    if (m_pRealTime && (before.m_nRemoteBottleFireCommandPort != copy.m_nRemoteBottleFireCommandPort ||
                        before.m_nRemoteBottleFireStatusPort != copy.m_nRemoteBottleFireStatusPort))
      m_pRealTime->RebuildFireBottleControl();
  }
  if (CMainFrame* frame = GetMainFrame()) frame->UpdateTitle();
  return 0;
}

// Returns 1 if the caller may go on, also when there is no configuration or setup to check. The
// search ends at the first conflict, so a second one shows up only after the first is resolved. A
// conflict returns 0, unless the purpose is saving and the user answers OK.
int CDataProvider::CheckSerialPortConflicts(CWnd* parent, int purpose) {
  CCTD* configuration = CurrentConfiguration();
  const CProgramSetupData* setup = CurrentSetup();
  if (!configuration || !setup) return 1;
  struct SSerialUser {
    const char* name;
    int port;
    bool inUse;
  };
  CClientManager* hub = GetClientManager();
  const CSerialPortOutputData* serialOutput = hub ? &hub->GetTextOutputClientsData()->m_SerialOutputData : nullptr;
  const CTWL65RemoteDisplaySettings* remote = hub ? hub->GetRemoteDisplaySettings() : nullptr;
  // Two users clash only if both are in use: ports 1 and 1 give a message about COM2, while a
  // disabled output on the same port is ignored. Playback leaves out the first two, since its data
  // comes from a file and not from the instrument.
  const SSerialUser users[] = {
      {"CTD Serial Port", setup->m_instrumentPort.m_nPort, purpose != kCheckPlayback && configuration->GetComputerInterface() == 0},
      {"Water Sampler or Pump Control", setup->m_waterSampler.m_nPort,
       purpose != kCheckPlayback && (setup->m_waterSampler.m_nType != 0 || setup->m_bEnablePumpControl != 0)},
      {"TWL 65 Remote Display", remote ? remote->m_nComPort : 0, remote && remote->m_bEnableRemoteDisplay != 0},
      {"Serial Data Output", serialOutput ? serialOutput->m_SerialPortConfig.m_nPort : 0,
       serialOutput && serialOutput->m_bEnabled != 0},
  };
  constexpr int kUsers = sizeof users / sizeof users[0];
  for (int i = 0; i < kUsers; ++i) {
    // Starting at i + 1 compares each pair once and no entry with itself.
    for (int j = i + 1; j < kUsers; ++j) {
      if (!users[i].inUse || !users[j].inUse || users[i].port != users[j].port) continue;
      char conflict[256];
      std::snprintf(conflict, sizeof conflict, "COM%d cannot be used for both %s and %s.", users[i].port + 1,
                    users[i].name, users[j].name);
      std::string text = conflict;
      UINT type = MB_OK | MB_ICONINFORMATION;
      switch (purpose) {
        case kCheckPlayback:
          text +=
              "  Either fix the problem on the Serial Ports tab of Configure Outputs, or do not select \"Enable outputs "
              "selected in Configure Outputs\"in Playback Archived Data dialog.";
          break;
        case kCheckRealTime:
          text += "\nPlease correct the problem on the Serial Ports tab of Configure Inputs and try again.\n\n";
          text += "Real-time data acquisition is canceled.";
          break;
        case kCheckSaving:
          text = "The settings are not valid.\n\n" + text + "\n\nHit 'OK' to save settings anyway.";
          // MB_DEFBUTTON2 makes Cancel the default, so a stray Enter does not save ports that
          // conflict.
          type = MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONINFORMATION;
          break;
        default:
          break;
      }
      const int answer = CastviewMessageBox(parent, text.c_str(), "Castview", type);
      return purpose == kCheckSaving && answer == IDOK ? 1 : 0;
    }
  }
  return 1;
}

// ---- messages and commands

CFireBottleControl* CDataProvider::FireBottleControl() const {
  return m_pRealTime ? m_pRealTime->GetFireBottleControl() : nullptr;
}

LRESULT CDataProvider::OnBottleFireServerMessage(WPARAM wParam, LPARAM lParam) {
  // A client that has just connected gets the status from the timer, not from within this message.
  if (static_cast<int>(wParam) == kBottleFireClientConnected) SetTimer(kBottleFireStatusTimer, 2000, nullptr);
  // The event is recorded before the control sees it, and also when there is no control.
  m_bottleFireEvents.push_back(static_cast<int>(wParam));
  // Without a firing control every event is taken.
  if (CFireBottleControl* control = FireBottleControl()) return control->OnServerMessage(wParam, lParam);
  return 1;
}

void CDataProvider::OnTimer(UINT_PTR id) {
  if (id == kBottleFireStatusTimer) {
    m_bottleFireEvents.push_back(kBottleFireSendStatus);
    // Killed before the control is called, so another tick cannot arrive should the handler run a
    // message loop of its own. This also makes it a one-shot timer.
    KillTimer(kBottleFireStatusTimer);
    if (CFireBottleControl* control = FireBottleControl()) control->OnServerMessage(kBottleFireSendStatus, 0);
  }
  CWnd::OnTimer(id);
}

// Messages listed here are answered without reaching CWnd::WindowProc, even if the partition they
// are meant for does not exist.
LRESULT CDataProvider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_RAW_SCAN:
      return OnDataMessage(wParam, lParam);
    case WM_ACQ_STATUS:
      // lParam carries a pointer to the status text; without a text or a partition the answer is
      // 0.
      return m_pRealTime && lParam ? m_pRealTime->OnAcqStatus(wParam, reinterpret_cast<const char*>(lParam)) : 0;
    case WM_PIPE_BACKLOG:
      return OnBacklogMessage(wParam, lParam);
    case WM_DATA_PROVIDER_STARTUP:
      return OnStartupMessage();
    case WM_MARK_NUMBER:
      return m_pRealTime ? 1 : 0;
    case WM_MONITOR_REQUEST:
      if (m_pRealTime) m_pRealTime->OnMonitorButton(static_cast<int>(wParam));
      return 0;
    case WM_MONITOR_TIMED_OUT:
      if (m_pRealTime) m_pRealTime->OnMonitorTimedOut();
      return 0;
    case WM_RETRY:
      if (m_pRealTime) m_pRealTime->SendAcqCommand(38, "Retry");
      return 1;
    case WM_AUTOSTART_COMMAND_LINE:
      return OnAutoStartCommandLineOption();
    case WM_BOTTLE_FIRED_IN_PLAYBACK:
      OutputDebugString("CDataProvider::OnBottleFiredInArchivePlayback\n");
      m_bottleFireEvents.push_back(kBottleFireSendStatus);
      if (CFireBottleControl* control = FireBottleControl()) {
        // Posted, so playback does not wait for the dialog; the control itself is called directly
        // afterwards.
        if (HWND dialog = control->GetDialog()) ::PostMessage(dialog, WM_BOTTLE_FIRED_IN_PLAYBACK, wParam, lParam);
        control->OnServerMessage(kBottleFireSendStatus, 0);
      }
      return 1;
    case WM_BOTTLE_FIRE_SERVER:
      return OnBottleFireServerMessage(wParam, lParam);
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// Decides from the state bits of both partitions whether a command can be used now. check stays -1
// for commands that carry no check mark and otherwise becomes 0 or 1. Real time and playback shut
// each other out, because starting either needs both at 0.
bool CDataProvider::IsCommandEnabled(UINT id, int& check) const {
  check = -1;
  const uint32_t realTime = m_pRealTime ? m_pRealTime->GetState() : 0;
  const uint32_t playback = m_pPlayback ? m_pPlayback->GetState() : 0;
  const bool bothIdle = realTime == 0 && playback == 0;
  // In the playback partition the acquiring bit says that a file is being played; it stays the
  // basis for the check mark of Pause as well.
  const bool playing = (playback & kStateAcquiring) != 0;
  const CProgramSetupData* setup = CurrentSetup();
  switch (id) {
    case ID_ARCHIVED_START:
    case ID_CONFIGURE_INPUTS:
      return bothIdle;
    case ID_ARCHIVED_STOP:
    case ID_ARCHIVED_FASTER:
    case ID_ARCHIVED_SLOWER:
      return playing;
    case ID_ARCHIVED_PAUSE:
      check = playing && (playback & kStatePaused) ? 1 : 0;
      return playing;
    case ID_ARCHIVED_NO_WAIT:
      return IsNoWaitAllowed() != 0;
    case ID_REALTIME_START:
      // A cast that the acquisition ended is told before the next can start.
      return bothIdle && setup && tw::os::FileExists(setup->m_strSetupFilePath) &&
             !(m_pRealTime && m_pRealTime->HasUntoldFailure());
    case ID_REALTIME_STOP:
      // Linked alone is enough for a stop, but linked together with launching is not: while a
      // start or stop is still under way, the command stays disabled.
      return (realTime & (kStateAcquiring | kStateLinked)) != 0 &&
             (realTime & (kStateStarting | kStateStopping | kStateLaunching | kStateCancelled)) == 0;
    case ID_START_ARCHIVING:
      // Meant for casts with delayed writing: offered while data comes in and until archiving has
      // begun.
      return setup && setup->m_bArchiveData && setup->m_bDelayWrite && (realTime & kStateAcquiring) &&
             !(m_pRealTime && m_pRealTime->IsArchiving());
    case ID_CONFIGURE_OUTPUTS:
    case ID_RESET_CONTROL_POSITIONS:
      return true;
    case ID_MARK_SCAN_CONTROL:
      check = m_pRealTime && m_pRealTime->IsFlagpointDialogOpen() ? 1 : 0;
      return CurrentConfiguration() != nullptr;
    case ID_FIRE_BOTTLE_CONTROL: {
      CFireBottleControl* control = m_pRealTime ? m_pRealTime->GetFireBottleControl() : nullptr;
      check = control && control->HasDialog() ? 1 : 0;
      return control && setup && setup->m_waterSampler.m_nType != 0;
    }
    case ID_NMEA_DISPLAY:
      // Its window comes with the NMEA manager.
      check = 0;
      return false;
    case ID_PUMP_ON:
    case ID_PUMP_OFF: {
      CClientManager* hub = GetClientManager();
      // Needs the linked and the acquiring bit together, where the stop command is content with
      // either.
      return CurrentConfiguration() && setup && setup->m_bEnablePumpControl && hub && hub->GetSelectedCTDID() == 8 &&
             (realTime & kStateLinked) && (realTime & kStateAcquiring) &&
             !(realTime & (kStateStarting | kStateStopping | kStateLaunching));
    }
    default:
      return false;
  }
}

// True means that the id is handled here, not that anything happened: if the partition is missing,
// the command is passed over silently. Whether the command is enabled is not tested here; OnCmdMsg
// supplies that test.
bool CDataProvider::RunCommand(UINT id) {
  switch (id) {
    case ID_ARCHIVED_START:
      OnArchivedStart();
      return true;
    case ID_ARCHIVED_STOP:
      if (m_pPlayback) m_pPlayback->OnStop();
      return true;
    case ID_ARCHIVED_PAUSE:
      if (m_pPlayback) m_pPlayback->OnPause();
      return true;
    case ID_ARCHIVED_FASTER:
      if (m_pPlayback) m_pPlayback->OnFaster();
      return true;
    case ID_ARCHIVED_SLOWER:
      if (m_pPlayback) m_pPlayback->OnSlower();
      return true;
    case ID_ARCHIVED_NO_WAIT:
      if (m_pPlayback) m_pPlayback->OnNoWait();
      return true;
    case ID_REALTIME_START:
      OnRealtimeStartCommand();
      return true;
    case ID_REALTIME_STOP:
      if (m_pRealTime) m_pRealTime->OnStop();
      return true;
    case ID_START_ARCHIVING:
      if (m_pRealTime) m_pRealTime->StartLogging();
      return true;
    case ID_CONFIGURE_INPUTS:
      DoConfigureInputs(GetMainFrameWindow());
      return true;
    case ID_CONFIGURE_OUTPUTS:
      // IsStopped alone would accept a playback that is still preparing, so both states are also
      // compared with 0. In any other state the dialog opens without editing.
      DoConfigureOutputs(GetMainFrameWindow(), IsStopped() && m_pRealTime && m_pRealTime->GetState() == 0 &&
                                                   m_pPlayback && m_pPlayback->GetState() == 0);
      return true;
    case ID_MARK_SCAN_CONTROL:
      if (m_pRealTime) m_pRealTime->ToggleFlagpointDialog();
      return true;
    case ID_RESET_CONTROL_POSITIONS:
      if (m_pRealTime) {
        // Stays all zero if the hub has no window, and is handed on like that.
        RECT hubWindow{};
        if (CClientManager* hub = GetClientManager(); hub && hub->GetSafeHwnd()) hub->GetWindowRect(&hubWindow);
        m_pRealTime->ResetControlPositions(0, hubWindow);
      }
      return true;
    case ID_PUMP_ON:
      if (m_pRealTime) m_pRealTime->PumpOn();
      return true;
    case ID_PUMP_OFF:
      if (m_pRealTime) m_pRealTime->PumpOff();
      return true;
    case ID_FIRE_BOTTLE_CONTROL:
      if (m_pRealTime) m_pRealTime->ToggleFireBottleDialog();
      return true;
    case ID_NMEA_DISPLAY:
      return true;
    default:
      return false;
  }
}

BOOL CDataProvider::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  // The range test relies on the numeric order of the ids. A new id placed between these two is
  // claimed here as well, and RunCommand then needs a case for it.
  const bool known = id == ID_RESET_CONTROL_POSITIONS || (id >= ID_ARCHIVED_NO_WAIT && id <= ID_REALTIME_STOP) ||
                     id == ID_FIRE_BOTTLE_CONTROL || id == ID_MARK_SCAN_CONTROL || id == ID_NMEA_DISPLAY ||
                     id == ID_START_ARCHIVING || id == ID_CONFIGURE_INPUTS || id == ID_CONFIGURE_OUTPUTS ||
                     id == ID_PUMP_ON || id == ID_PUMP_OFF;
  // Every command of the user waits while a modal dialog or box of the hub
  // is open; the stop of the command line's auto-stop is none of them.
  const auto enabled = [&](int& check) {
    CClientManager* hub = GetClientManager();
    CCastviewApp* app = GetCastviewApp();
    // Lifts only the wait for modal dialogs. IsCommandEnabled must still allow the stop, so an
    // automatic stop during a launch is refused like any other.
    const bool automaticStop = id == ID_REALTIME_STOP && app && app->m_bAutoStopped;
    return IsCommandEnabled(id, check) && (automaticStop || !(hub && hub->GetModalStateCount() > 0));
  };
  // Commands not answered here go on to the base class.
  if (known && AnswerTableCommand(code, extra, handlerInfo, enabled, [&] { RunCommand(id); }))
    return TRUE;
  return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

}  // namespace CV2004
