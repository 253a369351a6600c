#pragma once
// The real-time partition: Castview's side of the link to the acquisition
// program CastviewAcq. It launches CastviewAcq from Castview's own folder
// with three pipes served by the pipe server, talks to it in frames (the
// commands out, the statuses in through OnAcqStatus on the user-interface
// thread), owns the monitor that runs each cast's conversation, and stops
// and shuts CastviewAcq down. No acquisition program outlives Castview:
// Cleanup stops and joins the monitor and every thread of its own, and ends
// a CastviewAcq that does not end when asked.
#include <array>
#include <functional>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "castview/hub/ControlWindowPosition.h"
#include "castview/hub/realtime/DataProviderPartition.h"
#include "castview/hub/queue/QueueThreadOwner.h"
#include "castview/outputs/FireBottleControl.h"
#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"
#include "libs/pipes/PipeServer.h"
#include "platform/os/StagedNames.h"

namespace CV2004 {

class CMonitor;
class CRealTimeHost;

// Messages the partition posts.
inline constexpr UINT WM_MARK_DIALOG_STATE = 1345;  // to the mark dialog: (1, 1) disable, (0, 0) archiving
inline constexpr UINT WM_MARK_DIALOG_REFRESH = 1340;
inline constexpr UINT WM_STATUS_WINDOW_TEXT_ID = 1358;
inline constexpr UINT WM_STATUS_WINDOW_REFRESH = 1367;
inline constexpr UINT WM_MAIN_END_OF_CAST = 1343;
inline constexpr UINT WM_MAIN_DATA_FLOWING = 1361;
inline constexpr UINT WM_MAIN_LOST_PIPE = 1373;
// To the main frame: the acquisition failed and ended the cast; it tells
// the user why (TakeUntoldFailure).
inline constexpr UINT WM_MAIN_CAST_FAILED = 1379;
inline constexpr UINT ID_STOP_REAL_TIME = 61212;

// The name of the acquisition program in Castview's folder.
inline constexpr const char* kCastviewAcqProgram = "CastviewAcq";

// The real-time control windows whose places the partition keeps.
enum EControlWindow { kMarkDialog, kNmeaDialog, kBottleFireDialog, kAlarmDisplay, kControlWindowCount };
// A control window as its owner hands it to the partition: its positions,
// and its window while it exists (null otherwise).
struct SControlWindow {
  CControlWindowPosition* position = nullptr;
  std::function<HWND()> window;
};

class CDataProviderPartitionRealTime : public CDataProviderPartition, public CFireBottleLink {
 public:
  explicit CDataProviderPartitionRealTime(CRealTimeHost* host = nullptr);
  ~CDataProviderPartitionRealTime() override;

  void SetHost(CRealTimeHost* host) { m_pHost = host; }
  CRealTimeHost* GetHost() const { return m_pHost; }

  // 0 on success, else the string-table id of the reason.
  int OnStart() override;
  // Starts the stop on a thread of its own while acquiring or cancelled.
  int OnStop() override;
  // Command 26: the result of the send.
  virtual int StartLogging();

  // The frame's bytes when queued on the pipe, else 0.
  int SendAcqCommand(uint16_t id, const std::string& payload) override;
  // The cast's data file for the bottle log: the command line's, else the
  // program setup's.
  std::string GetCastDataFilePath() override;
  void PostCommandToMainFrame(UINT id) override { PostToMainFrame(WM_COMMAND, id, 0); }
  HWND GetDataProviderWindow() override;
  // The water sampler's firing control (null without a sampler).
  CFireBottleControl* GetFireBottleControl() const { return m_pFireBottleControl.get(); }
  // Builds the firing control anew for the current settings (the input
  // settings changed), reopening its dialog when its saved place says so.
  void RebuildFireBottleControl();
  void DeleteFireBottleControl();
  // Command 61233: closes the firing control's dialog or opens it, the
  // saved place noting its rectangle and whether it shows.
  void ToggleFireBottleDialog();

  // The monitor's steps. A text id: 0, 130 or 61330.
  int LaunchCastviewAcq();
  int SendProgramSetupPath();
  int SendDataFilePath();
  int SendUserSuppliedHeaderInfo();
  int StartDataAcquisition();
  int SendStopCommand(bool wait);
  int SendLinkCheck();
  int CheckCastviewAcqExited();
  int ShutdownCastviewAcq();
  void DoStopCommand();

  // Message 1233: the frame of `count` bytes (its NUL counted).
  int OnAcqStatus(std::size_t count, const char* text);
  // The monitor dialog's button (1350, wParam the mode) and countdown (1351).
  void OnMonitorButton(int mode);
  void OnMonitorTimedOut();

  // At program exit, before the destructor.
  void Cleanup();

  // The acquisition failed and so ended the cast (it was not stopped by
  // Castview): the cast's first reason is kept and the main frame is asked
  // to tell it (1379). Until it has been taken, no new cast starts.
  void NoteCastFailure(UINT textId);
  void NoteCastFailure(const std::string& text);
  // The reason not told yet, which is told from now on; empty when none.
  std::string TakeUntoldFailure();
  bool HasUntoldFailure() const;
  // Castview asked CastviewAcq to stop or to shut down during this cast, so
  // that its end is no failure.
  bool IsEndAsked() const { return m_bEndAsked.load(); }

  // The program setup copy for CastviewAcq: a unique name in Castview's
  // temporary folder, kept in the list of files Cleanup deletes. False when
  // no name could be made (the start then fails).
  bool MakeTempPathForSettings(std::string& path);
  const std::string& GetSettingsCopyPath() const { return m_strSettingsCopyPath; }
  // Deletes one of the files that list holds, and takes it off the list.
  void DeleteTempFile(const std::string& path);
  // The header the user gave for the cast, saved for command 4; 0 when the
  // start is cancelled.
  int PrepareHeaderContents();
  int SaveHeaderContents(const std::string& text);

  void PumpOn() { StartPumpThread(8); }
  void PumpOff() { StartPumpThread(9); }
  void SetDeckUnitAlarm(BOOL on);
  BOOL GetFireBottleButtonEnableFlag() const override;
  // Archiving has started (status 26).
  BOOL IsArchiving() const { return StatusFlag(26); }
  int ShowTimeoutDialog(unsigned long code);
  int RetryTimeoutDialog();

  // The control windows (the mark and NMEA dialogs, the bottle-fire
  // dialog, the alarm display) and their places in the program setup.
  void SetControlWindow(EControlWindow which, SControlWindow window);
  LONG ReadControlWindowPositions(TWLXML::CInputNode* node);
  LONG WriteControlWindowPositions(TWLXML::COutputNode* node);
  void ApplyReadControlWindowPositions();
  void RestoreControlWindowPositions();
  void RememberControlPositions();
  void ToggleFlagpointDialog();
  void RefreshFlagpointDialog() { PostToMarkDialog(WM_MARK_DIALOG_REFRESH); }
  // The mark dialog at the hub window's top edge, `offset` right of its left
  // edge (the NMEA dialog's width), the alarm display beside it.
  void ResetControlPositions(int offset, const RECT& hubWindow);
  void OnInputSettingsChange();
  bool IsFlagpointDialogOpen() { return ControlWindowHandle(kMarkDialog) != nullptr; }
  // The control window's window while it exists, else null.
  HWND ControlWindowHandle(EControlWindow which);

  bool StatusFlag(int id) const { return id >= 0 && id < kStatusFlags && m_statusFlags[id].load() != 0; }
  void ClearStatusFlag(int id) {
    if (id >= 0 && id < kStatusFlags) m_statusFlags[id] = 0;
  }
  bool IsUploadTimeSet() const { return m_bUploadTimeSet.load() != 0; }
  // A scan of the cast arrives (before the hub computes it): the scan with
  // which the upload time's count begins restarts the calculations.
  void OnScanArriving() {
    ++m_nScansArrived;
    if (m_pendingUploadTime.active && m_nScansArrived == m_pendingUploadTime.firstScan + 1) ApplyPendingUploadTime();
  }
  void ClearUploadTimeFlag() { m_bUploadTimeSet = 0; }
  UINT GetErrorTextId() const { return m_nErrorTextId.load(); }
  int GetShutdownState() const;
  // True while a monitor thread runs a cast.
  bool HasRunningMonitor();
  // The acquisition program's process id while it runs, else 0.
  DWORD GetAcqProcessId();
  int GetInstrumentType() const;
  // Posts to the host's windows; nothing without a host or window.
  void PostToMainFrame(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void PostToDataProvider(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void PostToStatusWindow(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void PostToMarkDialog(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  // Cleanup has begun: the polls of the start-up and stop give up.
  bool IsClosing() const { return m_bClosing.load(); }

 private:
  static constexpr int kStatusFlags = 48;

  // Polls a status flag every `stepMs` at most `steps` times.
  bool WaitForStatusFlag(int id, int steps, DWORD stepMs, int otherId = -1);
  // Shows the payload of a status in the status window.
  void ShowStatusText(const std::string& text) const;
  // The cast's upload time for the calculation library (statuses 26 and 35).
  void SetUploadTime(bool archivingStarted, bool haveScanCount, unsigned long scanCount);
  // The upload time and the restart of the calculations, `scansCounted`
  // scans of the new count having been computed already.
  void ApplyUploadTime(bool archivingStarted, long long scansCounted);
  void ApplyPendingUploadTime();
  void HandleStatus(int id, const std::string& payload, const std::string& frame);
  // Ends a process that is still running and closes its handle; true when
  // it was running.
  bool TerminateAcq(bool logSuccess);
  void CloseProcessHandle();
  bool ProcessHasEnded();
  void StartPumpThread(int command);
  // Joins a helper thread that has ended (all of them with `all`).
  void JoinHelperThreads(bool all);
  void DeleteTempFiles();
  CRealTimeHost* m_pHost = nullptr;
  // The settings copies and header files of the casts, removed by Cleanup
  // (or by a stop signal).
  struct STempFile {
    std::string path;
    tw::os::RemovedAtStopSignal removal;
  };
  std::vector<STempFile> m_tempFiles;
  void AddTempFile(const std::string& path) { m_tempFiles.push_back({path, tw::os::RemovedAtStopSignal(path)}); }
  std::string m_strSettingsCopyPath;
  std::atomic<UINT> m_nErrorTextId{0};
  std::unique_ptr<CMonitor> m_pMonitor;
  std::recursive_mutex m_monitorLock;
  std::atomic<int> m_nPumpCommand{8};
  std::atomic<int> m_bPipeServerStopped{1};
  std::unique_ptr<TWPipes::CPipeServer> m_pPipeServer;
  TWPipes::SPipeServerParameters m_pipeParameters;
  std::array<std::atomic<int>, kStatusFlags> m_statusFlags{};
  int m_bHeaderFlag = 0;
  std::string m_strHeaderPath;
  std::atomic<int> m_bUploadTimeSet{0};
  // The statuses and the scans come through two pipes in no fixed order:
  // the count of the scans decides where the upload time's count begins.
  long long m_nScansArrived = 0;
  struct SPendingUploadTime {
    bool active = false;
    long long firstScan = 0;  // scans of the cast before the count begins
    bool archivingStarted = false;
  } m_pendingUploadTime;
  mutable std::mutex m_shutdownLock;
  int m_nShutdownState = 0;
  std::mutex m_processLock;
  HANDLE m_hProcess = nullptr;
  DWORD m_dwProcessId = 0;
  std::mutex m_threadsLock;
  std::vector<HANDLE> m_helperThreads;  // the stop and pump threads
  std::atomic<bool> m_bClosing{false};
  std::atomic<bool> m_bEndAsked{false};
  mutable std::mutex m_failureLock;
  std::string m_strFailure;  // the cast's first failure
  bool m_bFailureUntold = false;
  std::array<SControlWindow, kControlWindowCount> m_controlWindows{};
  int m_bCleanedUp = 0;
  // The bottle-fire client's records reach the control while a cast
  // acquires; the route's lock keeps the control from going while one is
  // handed over on the client's thread.
  class CFireBottleDataRoute : public CQueueThreadOwner {
   public:
    explicit CFireBottleDataRoute(CDataProviderPartitionRealTime* partition) : m_pPartition(partition) {}
    void OnProcessedData(CProcessedData* data) override;
    std::mutex m_lock;

   private:
    CDataProviderPartitionRealTime* m_pPartition;
  };
  CFireBottleDataRoute m_fireBottleRoute{this};
  FireBottleControlPtr m_pFireBottleControl;
};

}  // namespace CV2004
