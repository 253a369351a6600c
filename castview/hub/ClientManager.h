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
#include <vector>

#include "castview/hub/DisplayWindow.h"
#include "castview/hub/queue/Client.h"
#include "castview/outputs/Outputs.h"
#include "libs/xml/DocObj.h"
#include "platform/mfc/Afx.h"

class CConfigCTD;

namespace CV2004 {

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
};

class CClientManager : public CWnd, public TWLXML::IDocObj {
 public:
  CClientManager();
  ~CClientManager() override;

  // The program's services; the hub does not own them. Null: the defaults.
  void SetHost(CClientManagerHost* host);
  CClientManagerHost* GetHost();

  int GetNextWindowID();
  void SetActiveWindowID(int id);
  int GetActiveWindowID() const { return m_nActiveWindowID; }
  int GetLastActiveWindowID() const { return m_nLastActiveWindowID; }
  void SetClient(int index, CClient* client);
  CClient* GetClient(int index);
  int GetMarkNumber() const { return m_nMarkNumber; }

  CTextOutputClientsData* GetTextOutputClientsData() { return &m_textOutputSettings; }
  SAlarmSettings* GetDeckUnitAlarmSettings() { return &m_deckUnitAlarmSettings; }
  SAlarmSettingsPC* GetPCAlarmSettings() { return &m_pcAlarmSettings; }
  CTWL65RemoteDisplaySettings* GetRemoteDisplaySettings() { return &m_remoteDisplaySettings; }
  void OnOutputSettingsChange(const SAlarmSettings& deckUnit, const CTWL65RemoteDisplaySettings& remote,
                              const CTextOutputClientsData& text, const SAlarmSettingsPC& pc);

  // One raw scan from the data provider.
  void OnData(const char* scan, int length);
  DWORD ReInitializeTheCalcLibrary();
  int BeginNewCast();
  void EndOfCast();
  void OnInputSettingsChange();
  BOOL AreDisplayQueuesClear();
  int SelectConfigurationFile(const char* path);
  int OnChangeInstrumentConfiguration();
  // The configuration file read again, respectively another holder's
  // configuration taken; both re-initialise the calculations.
  int ReReadConFile();
  int SetConfigCTD(const CConfigCTD* configuration);
  int GetSelectedCTDID();

  CTextexportSharedFile* GetSharedFileOutput() { return m_pSharedFileOut; }
  CTextexportSerialPort* GetSerialOutput() { return m_pSerialOut; }
  CTWL65RemoteDisplay* GetRemoteDisplay() { return m_pTWL65RemoteDisplay; }
  CAlarmManager* GetAlarmManager() { return m_pAlarmManager; }

  int EnterModalState();
  int LeaveModalState();
  int GetModalStateCount();
  int EnableDisplayWindows(BOOL enable);

  // Creates the eight fixed consumers; FALSE when one cannot be made (those
  // made stay).
  BOOL CreateFixedClients(CWnd* mainFrame);
  void Cleanup();
  void InitializeAllCalcObjects(int reopenSerialPort);

  // The display window list.
  int AddDisplayWindow(CDisplayWindow* window);
  int SetDisplayWindow(int index, CDisplayWindow* window);
  int SetDisplayWindowLocked(int index, CDisplayWindow* window);
  CDisplayWindow* GetDisplayWindow(int index);
  int GetWindowCount() const { return static_cast<int>(m_displayWindows.size()); }

  void LockScanProcessing();
  void UnlockScanProcessing();
  void LockClients();
  void UnlockClients();
  void QueueMissingPointToAllPlots();

  // Marks and bottles (messages 1339 and 1338).
  LRESULT OnBottleFired(WPARAM wParam, LPARAM lParam);
  LRESULT OnFlagpoint(WPARAM wParam, LPARAM lParam);
  LRESULT OnEndOfCastMessage(WPARAM wParam, LPARAM lParam);
  float GetCurrentPressure() const { return m_fCurrentPressure; }

  // The "Clients" element of the program setup: the output settings until
  // the display windows' settings join them.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  // Builds a consumer's record: a value per place of its list, the missing
  // value at a place without a calculation object.
  static CProcessedData* MakeProcessedData(CCalcArrayInterface* calcArray);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  // Hands a record to a consumer: directly during playback, else queued.
  template <class Consumer>
  void Deliver(Consumer* consumer, int scanNumber);
  void CleanupCalcLibrary();
  template <class Client>
  void DeleteClient(Client*& member, int index);
  void OnEraseAllPlots();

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
  int m_nLastActiveWindowID = 0;
};

// The application's hub, or null.
CClientManager* GetClientManager();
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
