#pragma once
// The single entry of raw scans into Castview: a hidden child window of the
// main frame that owns the real-time and playback partitions. Both sources
// send each raw scan to it as message 1232; it counts the scan, checks its
// length, hands it to the raw-data publisher when raw output is due and
// passes it to the hub. It also runs the commands that start, stop and steer
// acquisition and playback, and Configure Inputs and Configure Outputs.
#include <memory>
#include <string>

#include "castview/hub/program/DataProviderPartition.h"
#include "castview/hub/program/PlaybackHostImp.h"
#include "castview/hub/program/RealTimeHostImp.h"
#include "castview/hub/realtime/MonitorDialog.h"
#include "castview/outputs/PublishRawData.h"
#include "platform/mfc/Afx.h"
#include "platform/os/StagedNames.h"

class CCTD;
class CConfigCTD;
class CConfigCTD;

namespace CV2004 {

class CProgramSetupData;
class CTextOutputClientsData;
class SAlarmSettings;
class SAlarmSettingsPC;
class CTWL65RemoteDisplaySettings;
class CDiagnosticsSettingsAccess;
class SSerialPortConfig;
class CFireBottleControl;

inline constexpr UINT IDC_DATA_PROVIDER = 59649;

// The messages the data provider's window takes.
inline constexpr UINT WM_RAW_SCAN = 1232;
inline constexpr UINT WM_ACQ_STATUS = 1233;
inline constexpr UINT WM_PIPE_BACKLOG = 1236;
inline constexpr UINT WM_DATA_PROVIDER_STARTUP = 1325;
inline constexpr UINT WM_MARK_NUMBER = 1340;
inline constexpr UINT WM_MONITOR_REQUEST = WM_MONITOR_REQUEST_BUTTON;
inline constexpr UINT WM_MONITOR_TIMED_OUT = WM_MONITOR_REQUEST_TIMED_OUT;
inline constexpr UINT WM_AUTOSTART_COMMAND_LINE = 1359;
inline constexpr UINT WM_BOTTLE_FIRED_IN_PLAYBACK = 1363;
inline constexpr UINT WM_BOTTLE_FIRE_SERVER = 1364;
inline constexpr UINT WM_RETRY = 1369;
// Bottle-fire control events.
inline constexpr int kBottleFireClientConnected = 3;
inline constexpr int kBottleFireSendStatus = 66;
inline constexpr UINT_PTR kBottleFireStatusTimer = 1;

// The menu commands the data provider runs.
enum EDataProviderCommand : UINT {
  ID_ARCHIVED_NO_WAIT = 61205,
  ID_ARCHIVED_FASTER = 61206,
  ID_ARCHIVED_SLOWER = 61207,
  ID_ARCHIVED_PAUSE = 61208,
  ID_ARCHIVED_START = 61209,
  ID_ARCHIVED_STOP = 61210,
  ID_REALTIME_START = 61211,
  ID_REALTIME_STOP = 61212,
  ID_FIRE_BOTTLE_CONTROL = 61233,
  ID_MARK_SCAN_CONTROL = 61234,
  ID_NMEA_DISPLAY = 61235,
  ID_START_ARCHIVING = 61243,
  ID_CONFIGURE_OUTPUTS = 61245,
  ID_PUMP_ON = 61251,
  ID_PUMP_OFF = 61252,
  ID_RESET_CONTROL_POSITIONS = 32781,
};

// What a serial-port conflict test is for.
enum ESerialCheckPurpose { kCheckPlayback = 0, kCheckRealTime = 1, kCheckSaving = 3 };

// The Configure Inputs and Configure Outputs sheets, each run on copies that
// are applied only after OK. Tests may put their own in.
using ConfigureInputsRunner = int (*)(CWnd* parent, CProgramSetupData& setup, SSerialPortConfig& serialOutputPort,
                                      int& remoteDisplayPort, CConfigCTD& holder, int firstTab);
using ConfigureOutputsRunner = int (*)(BOOL running, CWnd* parent, CTextOutputClientsData& textOutputs,
                                       CProgramSetupData& setup, CConfigCTD& holder, SAlarmSettings& deckUnitAlarms,
                                       CTWL65RemoteDisplaySettings& remoteDisplay, SAlarmSettingsPC& pcAlarms,
                                       CDiagnosticsSettingsAccess& diagnostics);
void SetConfigureDialogRunners(ConfigureInputsRunner inputs, ConfigureOutputsRunner outputs);

class CDataProvider : public CWnd {
 public:
  CDataProvider();
  ~CDataProvider() override;

  int Initialize(CWnd* parentFrame);
  void Cleanup();
  BOOL DestroyWindow() override;

  BOOL IsStopped() const;
  BOOL IsPlaybackPaused() const;
  BOOL IsNoWaitAllowed() const;
  BOOL IsArchiving() const;

  int OnChangeCTD();
  int DoConfigureInputs(CWnd* parent);
  // The tab Configure Inputs opens on next (1 Serial Ports, 2 Water Sampler).
  void SetConfigureInputsPage(int page) { m_nConfigureInputsPage = page; }
  int DoConfigureOutputs(CWnd* parent, BOOL editable);
  int CheckSerialPortConflicts(CWnd* parent, int purpose);
  void OnProgramSetupApplied();
  void ApplyRawOutputSettings();
  int SetHexFileNameForPlotDisplays(const std::string& path);
  void DisplayBeginNewCastError(UINT stringId, BOOL realTime);
  void OnRealtimeStartCommand();
  int OnRealtimeStart();
  void OnArchivedStart();
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

  CDataProviderPartitionRealTime* GetRealTimePartition() { return m_pRealTime.get(); }
  CProgramRealTimeHost* GetRealTimeHost() { return &m_realTimeHost; }
  CDataProviderPartitionArchivedPlayback* GetPlaybackPartition() { return m_pPlayback.get(); }
  CPublishRawData* GetRawDataPublisher() { return m_pRawPublisher.get(); }
  int GetScanCounter() const { return m_nScanCounter; }
  void SetRawOutputOn(int on) { m_bRawOutputOn = on; }
  // The outputs-enabled flag: set at every real-time start.
  int AreOutputsEnabled() const { return m_bRawOutputOn; }
  int GetExpectedScanLength() const { return m_nExpectedScanLength; }
  void SetExpectedScanLength(int length) { m_nExpectedScanLength = length; }
  // A playback's start: the length warning may show again, and the length
  // played scans must have (below 0: left as it was).
  void ResetScanLengthCheck(int expectedLength);
  // The playback dialog; tests may put their own in (null: the dialog).
  using PlaybackDialogRunner = int (*)(CWnd* parent, CProgramSetupData& setup, CConfigCTD& configuration);
  static void SetPlaybackDialogRunner(PlaybackDialogRunner runner);
  // The expected length for a start with a configuration of this type and
  // scan length in bytes (types 9, 13 and 14 keep the previous value).
  static int ExpectedRealTimeScanLength(int instrumentType, int scanBytes, int previous);
  const std::string& GetTempConfigurationFile() const { return m_strTempConFile; }
  const std::string& GetHexFileName() const { return m_strHexFileName; }
  const std::string& GetHexFilePath() const { return m_strHexFilePath; }
  int GetBacklogThreshold() const { return m_nBacklogThreshold; }
  // Events passed to the bottle-fire control (none exists yet): for tests.
  const std::vector<int>& BottleFireControlEvents() const { return m_bottleFireEvents; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& createStruct) override;
  void PostNcDestroy() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;

 private:
  LRESULT OnDataMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnBacklogMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnStartupMessage();
  LRESULT OnAutoStartCommandLineOption();
  LRESULT OnBottleFireServerMessage(WPARAM wParam, LPARAM lParam);
  CFireBottleControl* FireBottleControl() const;
  int CheckScanLength(const SRawScan& scan);
  // A scan left out told: in the log, and shown (in a box, or on standard
  // error with nobody at the screen) with the Check Scan Length option.
  void TellScanProblem(const std::string& text);
  // Steps shared by the start command and the automatic start: the setup
  // copied for CastviewAcq. False when that failed.
  bool WriteSettingsForAcq();
  // The steps a playback start shares with the automatic playback: the hub
  // begins the cast and the partition starts the reader.
  void BeginPlayback();
  void OnAutomaticPlaybackStart();
  // Whether the command may run now, and its check mark (-1: none).
  bool IsCommandEnabled(UINT id, int& check) const;
  bool RunCommand(UINT id);

  int m_nScanCounter = 0;
  CProgramRealTimeHost m_realTimeHost;
  CProgramPlaybackHost m_playbackHost{*this};
  std::unique_ptr<CDataProviderPartitionRealTime> m_pRealTime;
  std::unique_ptr<CDataProviderPartitionArchivedPlayback> m_pPlayback;
  int m_bRawOutputOn = 0;
  int m_nConfigureInputsPage = 0;
  int m_nExpectedScanLength = 0;
  int m_bLengthWarningShown = 0;
  int m_bUnreadableScanTold = 0;
  // The scan of the last message goes on in the next (see OnDataMessage).
  bool m_bScanContinues = false;
  int m_bCleanedUp = 0;
  std::unique_ptr<CPublishRawData> m_pRawPublisher;
  std::string m_strTempConFile;
  tw::os::RemovedAtStopSignal m_tempConFileRemoval;
  std::string m_strAcqSettingsPath;
  int m_nBacklogThreshold = 16;
  // The last real-time start was refused by its partition.
  int m_bLastStartFailed = 0;
  std::string m_strHexFileName;
  std::string m_strHexFilePath;
  std::vector<int> m_bottleFireEvents;
};


}  // namespace CV2004
