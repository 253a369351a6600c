#pragma once
// The client hub: the heart of Castview's scan road. For each raw scan it
// has the calculator compute every wanted variable once, then gives every
// consumer that is due and not backed up its own record: the display
// windows first, then the fixed consumers 0 to 7 of the client table. It
// also starts and ends casts for every consumer, re-initialises all
// calculations when the instrument configuration changes and counts nested
// modal dialogs.
//
// Everything runs on the user-interface thread. One re-entrant lock (the
// scan lock is the same lock) guards the window list, the client table and
// every walk over them; the modal count has a lock of its own.
#include <memory>
#include <string>
#include <vector>

#include "castview/hub/DisplayWindow.h"
#include "castview/hub/XYPlotLineAnnotation.h"
#include "castview/hub/marks/NmeaDataManager.h"
#include "castview/hub/marks/StoreMarkData.h"
#include "castview/hub/queue/Client.h"
#include "castview/outputs/Outputs.h"
#include "libs/xml/DocObj.h"
#include "platform/mfc/Afx.h"

class CConfigCTD;

namespace CV2004 {

class CDisplaySettings;
class CDisplayWindowHost;

// The client table.
enum EClientIndex {
  kSharedFileOutput = 0,
  kWinsockOutput = 1,
  kSerialOutput = 2,
  kMarkWriter = 3,
  kFireBottleClient = 4,
  kNmeaManager = 5,
  kRemoteDisplay = 6,
  kAlarmManager = 7,
  kClientCount = 8,
};

// Messages the hub takes.
inline constexpr UINT WM_BOTTLE_FIRED = 1338;
inline constexpr UINT WM_FLAGPOINT = 1339;
inline constexpr UINT WM_MARK_MADE = 1340;  // to the data provider, wParam the mark number
inline constexpr UINT WM_END_OF_CAST = 1343;
// The Erase All Plots command under Castview's and CastviewRem's menus.
inline constexpr UINT ID_ERASE_ALL_PLOTS = 61341;
inline constexpr UINT ID_ERASE_ALL_PLOTS_REM = 32791;
// The Window menu's commands the hub handles.
inline constexpr UINT ID_ADD_FIXED_DISPLAY = 61227;
inline constexpr UINT ID_ADD_SCROLLED_DISPLAY = 61228;
inline constexpr UINT ID_ADD_PLOT_DISPLAY = 61229;
inline constexpr UINT ID_IMPORT_DISPLAY_SETTINGS = 61315;
inline constexpr UINT ID_MODIFY_DISPLAY = 32780;
inline constexpr UINT ID_PRINT_DISPLAY = 32779;
inline constexpr UINT ID_ARRANGE_HORIZONTAL = 61230;
inline constexpr UINT ID_ARRANGE_VERTICAL = 61231;
inline constexpr UINT ID_ARRANGE_CASCADE = 61232;
inline constexpr UINT ID_RESTORE_ALL = 61333;
inline constexpr UINT ID_MAXIMIZE_ALL_PLOTS = 61332;
// Messages of the hub's window: a display to a rectangle, the main window
// moved, the status window shown or hidden, the system's settings changed.
inline constexpr UINT WM_MOVE_DISPLAY_TO_RECT = 1326;
inline constexpr UINT WM_HUB_MAIN_WINDOW_HAS_MOVED = 1336;
inline constexpr UINT WM_STATUS_WINDOW_SHOWN_OR_HIDDEN = 1346;
inline constexpr UINT WM_WINDOWS_SETTINGS_CHANGED = 1355;
// The hub's pane in the main frame.
inline constexpr UINT kClientManagerWindowId = 59648;
// The longest scan the hub takes (a scan of this length or more is dropped).
inline constexpr int kMaxScanLength = 256;
// Failures of the calculation set-up.
inline constexpr DWORD kNoConfigurationFile = 0x80004005;

// What the hub needs of the program around it: the main frame, the data
// provider and the local menu. A program that has them gives its own; the
// defaults do nothing and say playback is not running.
class CClientManagerHost {
 public:
  virtual ~CClientManagerHost() = default;
  virtual bool IsMainFrameCleaningUp() { return false; }
  virtual bool IsArchivedPlaybackRunning() { return false; }
  // The local menu marks the cast as running; 0 when it may start.
  virtual int OnBeginNewCast() { return 0; }
  virtual void OnEndOfCast() {}
  // Where message 1340 goes after a mark, or null.
  virtual HWND GetDataProviderWindow() { return nullptr; }
  virtual CWnd* GetMainWindow() { return nullptr; }
  // The real-time control windows' places inside the hub's element of the
  // program setup (the data provider keeps them); 0 when there are none.
  virtual LONG ReadControlWindowPositions(TWLXML::CInputNode*) { return 0; }
  virtual LONG WriteControlWindowPositions(TWLXML::COutputNode*) { return 0; }
  // The status window at the top of the hub's area, or null.
  virtual CWnd* GetHubStatusWindow() { return nullptr; }
  virtual bool IsDataProviderStopped() { return true; }
  virtual bool IsDataProviderPaused() { return false; }
  // The raw data file of the cast, as the plots name it in their titles.
  virtual std::string GetPlotDataFileName() { return std::string(); }
  virtual void BringModelessDialogsToTop() {}
  // The mark and bottle-fire dialogs of the data provider while they exist.
  virtual HWND GetMarkDialog() { return nullptr; }
  virtual HWND GetBottleFireDialog() { return nullptr; }
};

// The hub as the rest of the program reaches it (GetClientManager).
class CClientManager : public CWnd, public TWLXML::IDocObj {
 public:
  ~CClientManager() override = default;

  // The program's services; the hub does not own them. Null: the defaults.
  virtual void SetHost(CClientManagerHost* host) = 0;
  virtual CClientManagerHost* GetHost() = 0;

  virtual int GetNextWindowID() = 0;
  virtual void SetActiveWindowID(int id) = 0;
  virtual int GetActiveWindowID() const = 0;
  virtual int GetLastActiveWindowID() const = 0;
  virtual void SetClient(int index, CClient* client) = 0;
  virtual CClient* GetClient(int index) = 0;
  virtual int GetMarkNumber() const = 0;

  virtual CTextOutputClientsData* GetTextOutputClientsData() = 0;
  virtual SAlarmSettings* GetDeckUnitAlarmSettings() = 0;
  virtual SAlarmSettingsPC* GetPCAlarmSettings() = 0;
  virtual CTWL65RemoteDisplaySettings* GetRemoteDisplaySettings() = 0;
  virtual void OnOutputSettingsChange(const SAlarmSettings& deckUnit, const CTWL65RemoteDisplaySettings& remote,
                                      const CTextOutputClientsData& text, const SAlarmSettingsPC& pc) = 0;

  // One raw scan from the data provider.
  virtual void OnData(const char* scan, int length) = 0;
  virtual DWORD ReInitializeTheCalcLibrary() = 0;
  virtual int BeginNewCast() = 0;
  virtual void EndOfCast() = 0;
  virtual void OnInputSettingsChange() = 0;
  virtual BOOL AreDisplayQueuesClear() = 0;
  virtual int SelectConfigurationFile(const char* path) = 0;
  virtual int OnChangeInstrumentConfiguration() = 0;
  // The configuration file read again, respectively another holder's
  // configuration taken; both re-initialise the calculations.
  virtual int ReReadConFile() = 0;
  virtual int SetConfigCTD(const CConfigCTD* configuration) = 0;
  virtual int GetSelectedCTDID() = 0;

  virtual CTextexportSharedFile* GetSharedFileOutput() = 0;
  virtual CTextexportSerialPort* GetSerialOutput() = 0;
  virtual CTWL65RemoteDisplay* GetRemoteDisplay() = 0;
  virtual CAlarmManager* GetAlarmManager() = 0;

  virtual int EnterModalState() = 0;
  virtual int LeaveModalState() = 0;
  virtual int GetModalStateCount() = 0;
  virtual int EnableDisplayWindows(BOOL enable) = 0;

  // Creates the eight fixed consumers; FALSE when one cannot be made (those
  // made stay).
  virtual BOOL CreateFixedClients(CWnd* mainFrame) = 0;
  virtual void Cleanup() = 0;
  virtual void InitializeAllCalcObjects(int reopenSerialPort) = 0;

  // The display window list.
  virtual int AddDisplayWindow(CDisplayWindow* window) = 0;
  virtual int SetDisplayWindow(int index, CDisplayWindow* window) = 0;
  virtual int SetDisplayWindowLocked(int index, CDisplayWindow* window) = 0;
  virtual CDisplayWindow* GetDisplayWindow(int index) = 0;
  virtual int GetWindowCount() const = 0;

  virtual void LockScanProcessing() = 0;
  virtual void UnlockScanProcessing() = 0;
  virtual void LockClients() = 0;
  virtual void UnlockClients() = 0;
  virtual void QueueMissingPointToAllPlots() = 0;

  // Marks and bottles (messages 1339 and 1338).
  virtual LRESULT OnBottleFired(WPARAM wParam, LPARAM lParam) = 0;
  virtual LRESULT OnFlagpoint(WPARAM wParam, LPARAM lParam) = 0;
  virtual LRESULT OnEndOfCastMessage(WPARAM wParam, LPARAM lParam) = 0;
  virtual float GetCurrentPressure() const = 0;

  // The display windows from the settings of a program setup and back to
  // those saved last (see HubSettings.cpp).
  virtual BOOL LoadClientsFromSettings(BOOL settingsRead, const char* configurationPath) = 0;
  virtual void OnRestore(const char* configurationPath) = 0;
  // A window from the settings (the caller holds the hub lock), or null.
  virtual CDisplayWindow* ClientFromSettings(CDisplaySettings* settings) = 0;
  virtual void UpdateSettingsFromClients() = 0;

  // The hub's window management (see HubWindows.cpp).
  virtual void OnNextWindow() = 0;
  virtual void OnPreviousWindow() = 0;
  virtual void OnNextDisplayWindow() = 0;
  virtual void OnPreviousDisplayWindow() = 0;
  virtual BOOL CycleFocus(int from) = 0;
  virtual void CenterWindow(CWnd* window) = 0;
  virtual BOOL RememberClientArea() = 0;
  virtual void OnToggleMaximizedPlotMayCoverCastviewFlag() = 0;
  // The height of the status window while it is shown, else 0.
  virtual int GetVisibleStatusWindowHeight() = 0;

  // Builds a consumer's record: a value per place of its list, the missing
  // value at a place without a calculation object.
  static CProcessedData* MakeProcessedData(CCalcArrayInterface* calcArray);

};

// The hub itself.
class CClientManagerImp : public CClientManager {
 public:
  CClientManagerImp();
  ~CClientManagerImp() override;

  void SetHost(CClientManagerHost* host) override;
  CClientManagerHost* GetHost() override;
  int GetNextWindowID() override;
  void SetActiveWindowID(int id) override;
  int GetActiveWindowID() const override { return m_nActiveWindowID; }
  int GetLastActiveWindowID() const override { return m_nLastActiveWindowID; }
  void SetClient(int index, CClient* client) override;
  CClient* GetClient(int index) override;
  int GetMarkNumber() const override { return m_nMarkNumber; }
  CTextOutputClientsData* GetTextOutputClientsData() override { return &m_textOutputSettings; }
  SAlarmSettings* GetDeckUnitAlarmSettings() override { return &m_deckUnitAlarmSettings; }
  SAlarmSettingsPC* GetPCAlarmSettings() override { return &m_pcAlarmSettings; }
  CTWL65RemoteDisplaySettings* GetRemoteDisplaySettings() override { return &m_remoteDisplaySettings; }
  void OnOutputSettingsChange(const SAlarmSettings& deckUnit, const CTWL65RemoteDisplaySettings& remote,
                              const CTextOutputClientsData& text, const SAlarmSettingsPC& pc) override;
  void OnData(const char* scan, int length) override;
  // A scan received from Castview (CastviewRem): its values are in the
  // calculator's hooks; only the display windows get records.
  void OnTransmittedScan();
  int GetTransmittedScanCount() const { return m_nTransmittedScanCount; }
  DWORD ReInitializeTheCalcLibrary() override;
  int BeginNewCast() override;
  void EndOfCast() override;
  void OnInputSettingsChange() override;
  BOOL AreDisplayQueuesClear() override;
  int SelectConfigurationFile(const char* path) override;
  int OnChangeInstrumentConfiguration() override;
  int ReReadConFile() override;
  int SetConfigCTD(const CConfigCTD* configuration) override;
  int GetSelectedCTDID() override;
  CTextexportSharedFile* GetSharedFileOutput() override { return m_pSharedFileOut; }
  CTextexportSerialPort* GetSerialOutput() override { return m_pSerialOut; }
  CTWL65RemoteDisplay* GetRemoteDisplay() override { return m_pTWL65RemoteDisplay; }
  CAlarmManager* GetAlarmManager() override { return m_pAlarmManager; }
  int EnterModalState() override;
  int LeaveModalState() override;
  int GetModalStateCount() override;
  int EnableDisplayWindows(BOOL enable) override;
  BOOL CreateFixedClients(CWnd* mainFrame) override;
  void Cleanup() override;
  void InitializeAllCalcObjects(int reopenSerialPort) override;
  int AddDisplayWindow(CDisplayWindow* window) override;
  int SetDisplayWindow(int index, CDisplayWindow* window) override;
  int SetDisplayWindowLocked(int index, CDisplayWindow* window) override;
  CDisplayWindow* GetDisplayWindow(int index) override;
  int GetWindowCount() const override { return static_cast<int>(m_displayWindows.size()); }
  void LockScanProcessing() override;
  void UnlockScanProcessing() override;
  void LockClients() override;
  void UnlockClients() override;
  void QueueMissingPointToAllPlots() override;
  LRESULT OnBottleFired(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnFlagpoint(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnEndOfCastMessage(WPARAM wParam, LPARAM lParam) override;
  float GetCurrentPressure() const override { return m_fCurrentPressure; }
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  BOOL LoadClientsFromSettings(BOOL settingsRead, const char* configurationPath) override;
  void OnRestore(const char* configurationPath) override;
  CDisplayWindow* ClientFromSettings(CDisplaySettings* settings) override;
  void UpdateSettingsFromClients() override;
  int CreateClientsFromSettings(const std::vector<CDisplaySettings*>& list);
  void EmptyClientsVector();
  void DeleteSavedSettings();
  int GetPendingSettingsCount() const { return static_cast<int>(m_pendingSettings.size()); }
  int GetSavedSettingsCount() const { return static_cast<int>(m_savedSettings.size()); }
  int GetDisplayCount(int displayType) const;
  // The display windows count themselves in and out by kind.
  void ChangeDisplayCount(int displayType, int step);
  // What the display windows ask of the hub's window management.
  CDisplayWindowHost* GetDisplayWindowHostOfHub();
  // The hub or one of its display windows changed the program setup. A
  // program whose setup is not Castview's marks its own setup changed.
  virtual void MarkSetupModified();
  // The line a fired bottle draws on the plots: at the current pressure. A
  // program that receives its values draws it at the pressure received.
  virtual CXYPlotLineAnnotation BottleLineAnnotation(int bottle);

  void OnNextWindow() override;
  void OnPreviousWindow() override;
  void OnNextDisplayWindow() override;
  void OnPreviousDisplayWindow() override;
  BOOL CycleFocus(int from) override;
  void CenterWindow(CWnd* window) override;
  BOOL RememberClientArea() override;
  void OnToggleMaximizedPlotMayCoverCastviewFlag() override;
  int GetVisibleStatusWindowHeight() override;
  BOOL PositionStatusWindow();
  void NotifyWindowsOfMove(int dy, int dx);
  // The Window menu's commands.
  void OnAddFixed();
  void OnAddScroll();
  void OnAddXYPlot();
  void OnImportDisplayWindowFromFile();
  void OnArrangeHorizontal();
  void OnArrangeVertical();
  void OnArrangeCascade();
  void OnRestoreAll();
  void OnMaximizeAllPlots();
  void OnModifyDisplay();
  void OnPrintDisplay();
  void OnFilePrint(UINT command, const char* prompt);

 protected:
  DECLARE_MESSAGE_MAP()
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The "DisplaySettings" element alone: the list read waits in the
  // pending settings until windows are made from it.
  LONG ReadDisplaySettingsXML(TWLXML::CInputNode* node);
  LONG WriteDisplaySettingsXML(TWLXML::COutputNode* node);
  std::vector<CDisplaySettings*>& PendingSettings() { return m_pendingSettings; }
  // The display windows as the setup was last read or written.
  const std::vector<CDisplaySettings*>& SavedSettings() const { return m_savedSettings; }
  void DeleteSettingsList(std::vector<CDisplaySettings*>& list);
  // Whether Add New may make a display of this type now; tells the user
  // why not. Castview's plots need an instrument configuration.
  virtual BOOL MayAddDisplay(int displayType);
  void OnUpdateNotModal(CCmdUI* ui);
  BOOL PreCreateWindow(CREATESTRUCT& createStruct) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnSetFocus(CWnd* oldWnd) override;

 private:
  // Hands a record to a consumer: directly during playback, else queued.
  template <class Consumer>
  void Deliver(Consumer* consumer, int scanNumber);
  void CleanupCalcLibrary();
  template <class Client>
  void DeleteClient(Client*& member, int index);
  void OnEraseAllPlots();
  void OnUpdateNeedsConfiguration(CCmdUI* ui);
  LRESULT OnMainWindowHasMoved(WPARAM wParam, LPARAM lParam);
  LRESULT OnStatusWindowShownOrHidden();
  void AddDisplay(int displayType, const char* trace);
  // The windows of the list in order, without the empty places.
  std::vector<CDisplayWindow*> ListedWindows();
  // The focus to the next (or previous) window after the active one.
  void MoveFocus(bool forward, bool withDialogs);
  // The windows restored and moved to the places the layout gives them.
  void ArrangeInTiles(std::vector<RECT> (*tiles)(int count, const RECT& area, int statusHeight));

  CClientManagerHost m_defaultHost;
  CClientManagerHost* m_pHost = &m_defaultHost;
  int m_bCleaningUp = 0;
  int m_nActiveWindowID = 0;
  int m_nNextWindowID = 1;
  int m_bDirectDelivery = 0;
  int m_nModalStateCount = 0;
  int m_nDisplayDisableCount = 0;
  CRITICAL_SECTION m_modalLock;
  std::vector<CDisplayWindow*> m_displayWindows;
  CTextOutputClientsData m_textOutputSettings;
  CTextOutputClientsData m_savedTextOutputSettings;
  CClient* m_clients[kClientCount] = {};
  SAlarmSettings m_deckUnitAlarmSettings;
  SAlarmSettings m_savedDeckUnitAlarmSettings;
  CTWL65RemoteDisplaySettings m_remoteDisplaySettings;
  CTWL65RemoteDisplaySettings m_savedRemoteDisplaySettings;
  SAlarmSettingsPC m_pcAlarmSettings;
  SAlarmSettingsPC m_savedPcAlarmSettings;
  CRITICAL_SECTION m_hubLock;
  int m_bInitializingWindows = 0;
  CRITICAL_SECTION* m_pScanLock = &m_hubLock;
  int m_nMarkNumber = 0;
  CStoreMarkData* m_pStoreMarkedData = nullptr;
  CFireBottleClient* m_pFireBottleClient = nullptr;
  CTextexportSharedFile* m_pSharedFileOut = nullptr;
  CTWL65RemoteDisplay* m_pTWL65RemoteDisplay = nullptr;
  CAlarmManager* m_pAlarmManager = nullptr;
  CTextexportSerialPort* m_pSerialOut = nullptr;
  CTextexportWinsock* m_pWinsockOut = nullptr;
  float m_fCurrentPressure = -33300000.0f;
  int m_nTransmittedScanCount = 0;
  int m_nLastActiveWindowID = 0;
  int m_nFixedCount = 0;
  int m_nScrolledCount = 0;
  int m_nPlotCount = 0;
  int m_nStatusWindowHeight = 0;
  RECT m_lastClientArea{};
  RECT m_currentClientArea{};
  std::vector<CDisplaySettings*> m_pendingSettings;
  std::vector<CDisplaySettings*> m_savedSettings;
  std::unique_ptr<CDisplayWindowHost> m_pDisplayWindowHost;
};

// The application's hub, or null.
CClientManager* GetClientManager();

// The hub's modal state for the life of the object (a dialog, a file dialog).
class CHubModalScope {
 public:
  CHubModalScope() : m_pHub(GetClientManager()) {
    if (m_pHub) m_pHub->EnterModalState();
  }
  ~CHubModalScope() {
    if (m_pHub) m_pHub->LeaveModalState();
  }
  CHubModalScope(const CHubModalScope&) = delete;
  CHubModalScope& operator=(const CHubModalScope&) = delete;

 private:
  CClientManager* m_pHub;
};
void SetClientManager(CClientManager* hub);
// The application's configuration holder: the configuration file and the
// selected instrument that every calculation is checked against.
CConfigCTD* GetConfigCTD();

// A message box over the owner (the main window when none is given), with
// the caption "Castview" when none is given, counted as a modal state of
// the hub. 0 without a hub.
int CastviewMessageBox(CWnd* owner, const char* text, const char* caption = nullptr, UINT type = MB_OK);
void CastviewErrorMessageBox(CWnd* owner, const char* prefix, const char* caption, UINT type, DWORD error);
BOOL IsModalStateActive();

}  // namespace CV2004
