/*
 * Distributes each scan to the display windows and the fixed output clients. OnData has the
 * calculator compute the scan, then gives every consumer that is ready and due a record of the
 * values it asked for, directly or through its queue. A configuration change runs through
 * ReInitializeTheCalcLibrary, which sets the calculator up before windows and clients prepare
 * their calculation objects again. The hub lock guards the lists of windows and clients; where the
 * scan lock is needed too, it is taken first. Message boxes go through a counted modal state that
 * disables the display windows.
 */
#include "castview/hub/ClientManager.h"

#include <cstdio>
#include <string>

#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/HubLock.h"
#include "castview/displays/DisplaySettings.h"
#include "castview/displays/DisplayWindowBase.h"
#include "castview/hub/marks/NmeaDataDialog.h"
#include "castview/hub/queue/ProcessedData.h"
#include "castview/outputs/FiringSequence.h"
#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"
#include "platform/calc/Calc.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/MessageBox.h"
#include "platform/os/SystemError.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

// Returns a reference to the pointer so that the getter and the setter share one slot, which is
// null until a hub is set.
CClientManager*& TheClientManager() {
  static CClientManager* hub = nullptr;
  return hub;
}

// The mode word that marks the configuration holder as Castview's.
constexpr int kCastviewConfigurationMode = 6;

}  // namespace

CClientManager* GetClientManager() { return TheClientManager(); }
void SetClientManager(CClientManager* hub) { TheClientManager() = hub; }

// The one configuration holder of the process, built at the first call; the result is never null.
CConfigCTD* GetConfigCTD() {
  static CConfigCTD configuration;
  return &configuration;
}

// Commands that add a display are enabled by OnUpdateNeedsConfiguration, those that act on
// existing displays by OnUpdateNotModal. A new command needs a handler entry and, if it should be
// disabled at times, an update entry as well.
BEGIN_MESSAGE_MAP(CClientManagerImp, CClientManager)
  ON_MESSAGE(WM_BOTTLE_FIRED, &CClientManagerImp::OnBottleFired)
  ON_MESSAGE(WM_FLAGPOINT, &CClientManagerImp::OnFlagpoint)
  ON_MESSAGE(WM_END_OF_CAST, &CClientManagerImp::OnEndOfCastMessage)
  ON_COMMAND(ID_ERASE_ALL_PLOTS, &CClientManagerImp::OnEraseAllPlots)
  ON_COMMAND(ID_ERASE_ALL_PLOTS_REM, &CClientManagerImp::OnEraseAllPlots)
  ON_COMMAND(ID_ADD_FIXED_DISPLAY, &CClientManagerImp::OnAddFixed)
  ON_COMMAND(ID_ADD_SCROLLED_DISPLAY, &CClientManagerImp::OnAddScroll)
  ON_COMMAND(ID_ADD_PLOT_DISPLAY, &CClientManagerImp::OnAddXYPlot)
  ON_COMMAND(ID_IMPORT_DISPLAY_SETTINGS, &CClientManagerImp::OnImportDisplayWindowFromFile)
  ON_COMMAND(ID_MODIFY_DISPLAY, &CClientManagerImp::OnModifyDisplay)
  ON_COMMAND(ID_PRINT_DISPLAY, &CClientManagerImp::OnPrintDisplay)
  ON_COMMAND(ID_ARRANGE_HORIZONTAL, &CClientManagerImp::OnArrangeHorizontal)
  ON_COMMAND(ID_ARRANGE_VERTICAL, &CClientManagerImp::OnArrangeVertical)
  ON_COMMAND(ID_ARRANGE_CASCADE, &CClientManagerImp::OnArrangeCascade)
  ON_COMMAND(ID_RESTORE_ALL, &CClientManagerImp::OnRestoreAll)
  ON_COMMAND(ID_MAXIMIZE_ALL_PLOTS, &CClientManagerImp::OnMaximizeAllPlots)
  ON_UPDATE_COMMAND_UI(ID_ADD_FIXED_DISPLAY, &CClientManagerImp::OnUpdateNeedsConfiguration)
  ON_UPDATE_COMMAND_UI(ID_ADD_SCROLLED_DISPLAY, &CClientManagerImp::OnUpdateNeedsConfiguration)
  ON_UPDATE_COMMAND_UI(ID_ADD_PLOT_DISPLAY, &CClientManagerImp::OnUpdateNeedsConfiguration)
  ON_UPDATE_COMMAND_UI(ID_IMPORT_DISPLAY_SETTINGS, &CClientManagerImp::OnUpdateNeedsConfiguration)
  ON_UPDATE_COMMAND_UI(ID_MODIFY_DISPLAY, &CClientManagerImp::OnUpdateNotModal)
  ON_UPDATE_COMMAND_UI(ID_PRINT_DISPLAY, &CClientManagerImp::OnUpdateNotModal)
  ON_UPDATE_COMMAND_UI(ID_ARRANGE_HORIZONTAL, &CClientManagerImp::OnUpdateNotModal)
  ON_UPDATE_COMMAND_UI(ID_ARRANGE_VERTICAL, &CClientManagerImp::OnUpdateNotModal)
  ON_UPDATE_COMMAND_UI(ID_ARRANGE_CASCADE, &CClientManagerImp::OnUpdateNotModal)
  ON_UPDATE_COMMAND_UI(ID_RESTORE_ALL, &CClientManagerImp::OnUpdateNotModal)
  ON_UPDATE_COMMAND_UI(ID_MAXIMIZE_ALL_PLOTS, &CClientManagerImp::OnUpdateNotModal)
  ON_UPDATE_COMMAND_UI(ID_ERASE_ALL_PLOTS, &CClientManagerImp::OnUpdateNotModal)
END_MESSAGE_MAP()

CClientManagerImp::CClientManagerImp() {
  InitializeCriticalSection(&m_modalLock);
  InitializeCriticalSection(&m_hubLock);
  GetConfigCTD()->m_nMode = kCastviewConfigurationMode;
  ClearBottleFiringSequence();
}

// Cleanup enters the hub lock, so the critical sections can be deleted only after it. The global
// pointer is cleared only while it still names this hub, so a successor that was already set
// stays.
CClientManagerImp::~CClientManagerImp() {
  Cleanup();
  DeleteCriticalSection(&m_hubLock);
  DeleteCriticalSection(&m_modalLock);
  if (GetClientManager() == this) SetClientManager(nullptr);
}

// Null selects the built-in default host, which is why the other methods use m_pHost without
// testing it.
void CClientManagerImp::SetHost(CClientManagerHost* host) { m_pHost = host ? host : &m_defaultHost; }
CClientManagerHost* CClientManagerImp::GetHost() { return m_pHost; }

int CClientManagerImp::GetNextWindowID() { return m_nNextWindowID++; }

// Zero means that no window is active and does not touch the last active one: after 7 and then 0,
// the active ID is 0 and the last active ID is still 7.
void CClientManagerImp::SetActiveWindowID(int id) {
  m_nActiveWindowID = id;
  if (id != 0) m_nLastActiveWindowID = id;
}

// An index outside the table is ignored here and gives null in GetClient. The table holds bare
// pointers, and replacing an entry does not delete the old client.
void CClientManagerImp::SetClient(int index, CClient* client) {
  if (index >= 0 && index < kClientCount) m_clients[index] = client;
}

CClient* CClientManagerImp::GetClient(int index) {
  return index >= 0 && index < kClientCount ? m_clients[index] : nullptr;
}

// Value i of the record belongs to place i of the consumer's array. A negative count is treated as
// an empty array, and null means that there was no memory. The caller owns the record.
CProcessedData* CClientManager::MakeProcessedData(CCalcArrayInterface* calcArray) {
  const int count = calcArray->GetCalcCount();
  auto* data = new (std::nothrow) CProcessedData(count < 0 ? 0 : count);
  if (!data) return nullptr;
  // A place without a calculation object carries the missing value, never
  // whatever the memory held.
  data->FillWithMissingValue();
  for (int i = 0; i < count; ++i)
    if (CCalc* calc = calcArray->GetCalc(i)) data->m_pValues[i] = CCastviewCalculator::GetValue(calc);
  return data;
}

// Asks whether the consumer is due and has room before building anything, so a skipped scan costs
// no allocation. A consumer with a backed-up queue misses this scan instead of holding up the
// others. The record passes to the consumer on both paths. Callers hold the hub lock.
template <class Consumer>
void CClientManagerImp::Deliver(Consumer* consumer, int scanNumber) {
  if (!consumer->IsUpdateDue(scanNumber) || consumer->IsQueueBackedUp()) return;
  CCalcArrayInterface* calcArray = consumer->GetCalcArray();
  if (!calcArray) return;
  CProcessedData* data = MakeProcessedData(calcArray);
  if (!data) return;
  // Direct delivery runs the consumer's work on the calling thread, so it is finished when OnData
  // returns. BeginNewCast chooses this mode for an archived playback.
  if (m_bDirectDelivery)
    consumer->OnProcessedData(data);
  else
    consumer->QueueProcessedData(data);
}

void CClientManagerImp::OnData(const char* scan, int length) {
  if (m_pHost->IsMainFrameCleaningUp()) return;
  // A length equal to kMaxScanLength is refused too. Such a scan does not reach the calculator, so
  // no count changes.
  if (length >= kMaxScanLength) {
    OutputDebugString("CClientManagerImp::OnData - scan is too big for buffer\n");
    return;
  }
  // Held for the whole scan, so OnOutputSettingsChange, which takes the same lock, cannot exchange
  // the settings halfway through one.
  CHubLock scanLock(m_pScanLock);
  const int status = CCastviewCalculator::OnDataScan(scan, length);
  // Pressure is refreshed before the status is examined, so bottle and mark annotations use the
  // shared state even after a scan that is not delivered.
  m_fCurrentPressure = static_cast<float>(CCastviewCalculator::GetSharedPressure());
  const int scanNumber = CCastviewCalculator::GetSharedScanCount();
  if (status != 0) return;
  // Taken only after the calculation, so the lists stay free for other threads while the values
  // are computed.
  CHubLock hubLock(&m_hubLock);
  // The mark-variable values would be stored in the text-output settings
  // here, once the mark variables are more than the element kept for them.
  for (std::size_t i = 0; i < m_displayWindows.size(); ++i) {
    CDisplayWindow* window = m_displayWindows[i];
    if (!window) continue;
    // The place is emptied, not erased, because erasing would shift the windows behind it away
    // from their m_nListIndex. WM_CLOSE is posted so that the window's closing does not run inside
    // this loop with both locks held.
    if (window->m_bCloseRequest.load()) {
      m_displayWindows[i] = nullptr;
      window->m_bListed = 0;
      window->PostMessage(WM_CLOSE);
      continue;
    }
    if (window->m_bReady.load()) Deliver(window, scanNumber);
  }
  for (CClient* client : m_clients)
    if (client) Deliver(client, scanNumber);
}

// Delivers to display windows only and computes nothing here. The transmitted count serves as the
// scan number and is raised after delivery, so all windows see the same number for one scan. A
// window that asked to close is passed over but stays in the list.
void CClientManagerImp::OnTransmittedScan() {
  if (m_pHost->IsMainFrameCleaningUp()) return;
  CHubLock scanLock(m_pScanLock);
  CHubLock hubLock(&m_hubLock);
  for (CDisplayWindow* window : m_displayWindows)
    if (window && window->m_bReady.load() && !window->m_bCloseRequest.load()) Deliver(window, m_nTransmittedScanCount);
  ++m_nTransmittedScanCount;
}

// The delivery mode is settled here for the scans that follow. Host, windows and clients are asked
// in that order, and the first nonzero result stops the round and is returned. Marks restart, so
// the next one is number 1.
int CClientManagerImp::BeginNewCast() {
  m_bDirectDelivery = m_pHost->IsArchivedPlaybackRunning() ? 1 : 0;
  m_nMarkNumber = 0;
  int result = m_pHost->OnBeginNewCast();
  CHubLock hold(&m_hubLock);
  for (CDisplayWindow* window : m_displayWindows)
    if (result == 0 && window) result = window->BeginNewCast();
  for (CClient* client : m_clients)
    if (result == 0 && client) result = client->BeginNewCast();
  return result;
}

void CClientManagerImp::EndOfCast() {
  OutputDebugString("CClientManagerImp::EndOfCast()\n");
  // The pause comes before the hub lock is taken, so other threads can still deliver scans to
  // windows and clients during it.
  Sleep(130);
  m_pHost->OnEndOfCast();
  CHubLock hold(&m_hubLock);
  for (CDisplayWindow* window : m_displayWindows)
    if (window) window->EndOfCast();
  for (CClient* client : m_clients)
    if (client) client->EndOfCast();
}

LRESULT CClientManagerImp::OnEndOfCastMessage(WPARAM, LPARAM) {
  EndOfCast();
  return 1;
}

void CClientManagerImp::OnInputSettingsChange() {
  CHubLock hold(&m_hubLock);
  m_nMarkNumber = 0;
  for (CDisplayWindow* window : m_displayWindows)
    if (window) window->OnInputSettingsChange();
}

// Looks at the display windows only; a backed-up client does not count. With no windows the answer
// is TRUE.
BOOL CClientManagerImp::AreDisplayQueuesClear() {
  CHubLock hold(&m_hubLock);
  for (CDisplayWindow* window : m_displayWindows)
    if (window && window->IsQueueBackedUp()) return FALSE;
  return TRUE;
}

// The outputs receive their settings first, then windows and clients rebuild their calculation
// objects, all under the hub lock so that no scan is delivered in between. The argument
// reopenSerialPort matters to the serial output alone.
void CClientManagerImp::InitializeAllCalcObjects(int reopenSerialPort) {
  CHubLock hold(&m_hubLock);
  CCTD* configuration = GetConfigCTD()->GetCTD();
  if (m_pSharedFileOut) m_pSharedFileOut->OnChangeSettings(configuration, &m_textOutputSettings);
  if (m_pTWL65RemoteDisplay) m_pTWL65RemoteDisplay->OnSettingsChange(&m_remoteDisplaySettings);
  if (m_pAlarmManager)
    m_pAlarmManager->OnSettingsChange(&m_deckUnitAlarmSettings, &m_remoteDisplaySettings, &m_pcAlarmSettings);
  if (m_pSerialOut) m_pSerialOut->OnChangeSettings(configuration, &m_textOutputSettings, reopenSerialPort);
  if (m_pWinsockOut) m_pWinsockOut->OnChangeSettings(configuration, &m_textOutputSettings);
  for (CDisplayWindow* window : m_displayWindows) {
    if (!window) continue;
    // While this flag is set, SetDisplayWindowLocked stores a window without entering the hub
    // lock, which is already held here.
    m_bInitializingWindows = 1;
    window->InitializeAllCalcObjects(configuration);
    m_bInitializingWindows = 0;
  }
  for (CClient* client : m_clients)
    if (client) client->InitializeAllCalcObjects(configuration);
}

void CClientManagerImp::OnOutputSettingsChange(const SAlarmSettings& deckUnit, const CTWL65RemoteDisplaySettings& remote,
                                            const CTextOutputClientsData& text, const SAlarmSettingsPC& pc) {
  CHubLock hold(m_pScanLock);
  // The settings are copied into the hub's members before anything is notified, because the
  // outputs are given pointers to these members and not to the arguments.
  m_deckUnitAlarmSettings = deckUnit;
  m_remoteDisplaySettings = remote;
  m_textOutputSettings = text;
  m_pcAlarmSettings = pc;
  CCTD* configuration = GetConfigCTD()->GetCTD();
  if (m_pSharedFileOut) m_pSharedFileOut->OnChangeSettings(configuration, &m_textOutputSettings);
  if (m_pTWL65RemoteDisplay) m_pTWL65RemoteDisplay->OnSettingsChange(&m_remoteDisplaySettings);
  if (m_pAlarmManager)
    m_pAlarmManager->OnSettingsChange(&m_deckUnitAlarmSettings, &m_remoteDisplaySettings, &m_pcAlarmSettings);
  if (m_pSerialOut) m_pSerialOut->OnChangeSettings(configuration, &m_textOutputSettings, TRUE);
  if (m_pWinsockOut) m_pWinsockOut->OnChangeSettings(configuration, &m_textOutputSettings);
  // The mark variables are new objects: registered for the next scans.
  if (m_pStoreMarkedData) m_pStoreMarkedData->InitializeAllCalcObjects(configuration);
}

// Selects the current file again, hands the result to the calculator and then has all consumers
// set up anew. An empty path returns at once without a message; a later failure is logged, shown
// to the user and returned.
DWORD CClientManagerImp::ReInitializeTheCalcLibrary() {
  CConfigCTD* holder = GetConfigCTD();
  // A copy of the path, so the text stays unchanged while the holder selects the file again.
  const std::string path = holder->GetConFilePath();
  if (path.empty()) return kNoConfigurationFile;
  DWORD status = 0;
  // A configuration that cannot be selected is reported, not replaced by
  // the one loaded before.
  if (!holder->SelectConFile(path.c_str())) status = kNoConfigurationFile;
  char text[160];
  std::snprintf(text, sizeof text, "ReInitializeTheCalcLibrary() - g_configCTD.m_selCTD_ID is %d\n", holder->m_selCTD_ID);
  OutputDebugString(text);
  if (status == 0) {
    CCastviewCalculator::SetCTD(holder->GetCTD());
    status = CCastviewCalculator::SetupSharedCalc();
  }
  if (status == 0) {
    // SetCTD has dropped every registration, so windows and clients need their calculation objects
    // set up again, and only after the shared calculation succeeded.
    InitializeAllCalcObjects(1);
    return 0;
  }
  // The code is shown as eight hexadecimal digits: kNoConfiguration appears as A0000004.
  std::snprintf(text, sizeof text, "Failed to initialize calculations. Error code = %08X.", static_cast<unsigned>(status));
  TWUtility::CDiagnostics::LogShown(text, TWUtility::CDiagnostics::LOG_ERRORS);
  CastviewMessageBox(nullptr, text, nullptr, MB_OK | MB_ICONERROR);
  return status;
}

// Returns 1 whatever the outcome. A caller that needs the status gets it from
// SelectConfigurationFile.
int CClientManagerImp::OnChangeInstrumentConfiguration() {
  ReInitializeTheCalcLibrary();
  return 1;
}

int CClientManagerImp::ReReadConFile() {
  OutputDebugString("CClientManagerImp::ReReadConFile()\n");
  return OnChangeInstrumentConfiguration();
}

// The holder is copied, so the caller keeps its own object. Null keeps the present configuration
// and only loads it again.
int CClientManagerImp::SetConfigCTD(const CConfigCTD* configuration) {
  if (configuration) *GetConfigCTD() = *configuration;
  return OnChangeInstrumentConfiguration();
}

int CClientManagerImp::GetSelectedCTDID() { return GetConfigCTD()->m_selCTD_ID; }

// A null, empty or refused path gives kNoConfigurationFile and leaves the calculator as it was. An
// accepted path is selected a second time by ReInitializeTheCalcLibrary, which works from the
// holder's own path.
int CClientManagerImp::SelectConfigurationFile(const char* path) {
  if (path && *path && GetConfigCTD()->SelectConFile(path)) return static_cast<int>(ReInitializeTheCalcLibrary());
  return static_cast<int>(kNoConfigurationFile);
}

// Modal states nest: enter, enter, leave, leave counts 1, 2, 1, 0, and the windows are disabled by
// the first call and enabled by the last. The modal lock is held while EnableDisplayWindows takes
// the hub lock, so the order is modal lock, then hub lock.
int CClientManagerImp::EnterModalState() {
  CHubLock hold(&m_modalLock);
  if (m_nModalStateCount++ == 0) EnableDisplayWindows(FALSE);
  return 1;
}

int CClientManagerImp::LeaveModalState() {
  CHubLock hold(&m_modalLock);
  // A surplus call brings the count back to 0 and not below, so the next EnterModalState disables
  // the windows again.
  if (--m_nModalStateCount <= 0) {
    m_nModalStateCount = 0;
    EnableDisplayWindows(TRUE);
  }
  return 1;
}

int CClientManagerImp::GetModalStateCount() {
  CHubLock hold(&m_modalLock);
  return m_nModalStateCount;
}

// Keeps a count of its own because it can be called apart from the modal state. Windows are
// touched only when the count goes from 0 to 1 or back to 0: a step from 2 to 1 leaves them
// disabled, and enabling at 0 changes nothing.
int CClientManagerImp::EnableDisplayWindows(BOOL enable) {
  const int before = m_nDisplayDisableCount;
  if (enable)
    m_nDisplayDisableCount = before > 0 ? before - 1 : 0;
  else
    m_nDisplayDisableCount = before + 1;
  const bool changed = (before == 0 && m_nDisplayDisableCount == 1) || (before > 0 && m_nDisplayDisableCount == 0);
  if (changed) {
    CHubLock hold(&m_hubLock);
    for (CDisplayWindow* window : m_displayWindows)
      if (window && window->GetSafeHwnd()) window->EnableWindow(enable);
  }
  return m_nDisplayDisableCount;
}

BOOL CClientManagerImp::CreateFixedClients(CWnd* mainFrame) {
  // Creates a client of the member's own type and lists it only once its construction has
  // succeeded, so the member and the table never name a half-built client. The construction step
  // is passed in because the Winsock output needs the main frame. Clients made before a failure
  // stay until Cleanup.
  auto make = [this](auto*& member, int index, auto finalConstruct) {
    using Client = std::remove_reference_t<decltype(*member)>;
    auto* client = new (std::nothrow) Client;
    if (!client || !finalConstruct(client)) {
      delete client;
      member = nullptr;
      m_clients[index] = nullptr;
      return false;
    }
    member = client;
    m_clients[index] = client;
    return true;
  };
  auto plain = [](auto* client) { return client->FinalConstruct() != FALSE; };
  if (!make(m_pSharedFileOut, kSharedFileOutput, plain)) return FALSE;
  if (!make(m_pTWL65RemoteDisplay, kRemoteDisplay, plain)) return FALSE;
  if (!make(m_pAlarmManager, kAlarmManager, plain)) return FALSE;
  if (!make(m_pSerialOut, kSerialOutput, plain)) return FALSE;
  if (!make(m_pWinsockOut, kWinsockOutput, [mainFrame](CTextexportWinsock* c) { return c->FinalConstruct(mainFrame) != FALSE; }))
    return FALSE;
  // The manager comes from its own accessor and is released by DeleteNmeaDataManager, so the hub
  // only lists it.
  CNmeaDataManager* nmea = GetNmeaDataManager();
  if (!nmea) return FALSE;
  m_clients[kNmeaManager] = nmea;
  if (!make(m_pFireBottleClient, kFireBottleClient, plain)) return FALSE;
  // The mark writer is given the address of the hub's own text settings, so it has to be deleted
  // before the hub's members go. Its queue thread must be running before it is listed.
  auto* marks = new (std::nothrow) CStoreMarkData(&m_textOutputSettings.m_MarkVariablesOutputData);
  if (!marks || !marks->StartQueueThread()) {
    delete marks;
    return FALSE;
  }
  m_pStoreMarkedData = marks;
  m_clients[kMarkWriter] = marks;
  return TRUE;
}

// The client is taken off the table under the lock, so no further scan can reach it. Its thread is
// stopped after the lock is released, since a thread waiting for the hub lock could not end while
// it is held here. Deletion comes last.
template <class Client>
void CClientManagerImp::DeleteClient(Client*& member, int index) {
  if (!member) return;
  Client* client = member;
  {
    CHubLock hold(&m_hubLock);
    member = nullptr;
    m_clients[index] = nullptr;
  }
  client->StopThread();
  delete client;
}

// The pressure goes back to missing so that a later annotation does not show a value from the old
// configuration.
void CClientManagerImp::CleanupCalcLibrary() {
  CCastviewCalculator::Cleanup();
  m_fCurrentPressure = static_cast<float>(kMissingValue);
}

// The publisher is shut down first, while its client still exists. Windows, saved settings and
// calculations go next, then the clients one at a time. When the destructor repeats the call,
// DeleteClient finds null members and returns.
void CClientManagerImp::Cleanup() {
  OutputDebugString("CClientManagerImp::Cleanup()\n");
  m_bCleaningUp = 1;
  if (m_pWinsockOut) m_pWinsockOut->ShutdownPublisher();
  EmptyClientsVector();
  DeleteSavedSettings();
  CleanupCalcLibrary();
  DeleteClient(m_pStoreMarkedData, kMarkWriter);
  DeleteClient(m_pSharedFileOut, kSharedFileOutput);
  DeleteClient(m_pTWL65RemoteDisplay, kRemoteDisplay);
  DeleteClient(m_pAlarmManager, kAlarmManager);
  DeleteClient(m_pSerialOut, kSerialOutput);
  DeleteClient(m_pWinsockOut, kWinsockOutput);
  DeleteClient(m_pFireBottleClient, kFireBottleClient);
  if (m_clients[kNmeaManager]) {
    {
      CHubLock hold(&m_hubLock);
      m_clients[kNmeaManager] = nullptr;
    }
    DeleteNmeaDataManager();
  }
}

// A null window takes a place as well. The returned index stays valid because OnData empties
// places without removing them. An ID is given only to a window that has none, so an ID set
// beforehand is kept.
int CClientManagerImp::AddDisplayWindow(CDisplayWindow* window) {
  CHubLock hold(&m_hubLock);
  m_displayWindows.push_back(window);
  const int index = static_cast<int>(m_displayWindows.size()) - 1;
  if (window) {
    window->m_bListed = 1;
    window->m_nListIndex = index;
    if (window->m_nWindowID == 0) window->m_nWindowID = GetNextWindowID();
  }
  return index;
}

// Takes no lock, so the caller has to hold the hub lock. An index outside the list throws before
// anything is changed.
int CClientManagerImp::SetDisplayWindow(int index, CDisplayWindow* window) {
  if (index < 0 || index >= static_cast<int>(m_displayWindows.size())) AfxThrowInvalidArgException();
  m_displayWindows[static_cast<std::size_t>(index)] = window;
  return index;
}

// During InitializeAllCalcObjects the hub lock is already held on behalf of the window being
// initialized, so the flag selects the path without locking.
int CClientManagerImp::SetDisplayWindowLocked(int index, CDisplayWindow* window) {
  if (m_bInitializingWindows) return SetDisplayWindow(index, window);
  CHubLock hold(&m_hubLock);
  return SetDisplayWindow(index, window);
}

// The lock covers the lookup only. A caller that needs the window to stay listed while using it
// holds LockClients around both; a critical section may be entered again by the thread that owns
// it.
CDisplayWindow* CClientManagerImp::GetDisplayWindow(int index) {
  CHubLock hold(&m_hubLock);
  return index >= 0 && index < static_cast<int>(m_displayWindows.size()) ? m_displayWindows[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

// Each Lock call needs its Unlock on the same thread. Code that needs both locks takes the scan
// lock first, as OnData does; the reverse order can deadlock.
void CClientManagerImp::LockScanProcessing() { EnterCriticalSection(m_pScanLock); }
void CClientManagerImp::UnlockScanProcessing() { LeaveCriticalSection(m_pScanLock); }
void CClientManagerImp::LockClients() { EnterCriticalSection(&m_hubLock); }
void CClientManagerImp::UnlockClients() { LeaveCriticalSection(&m_hubLock); }

void CClientManagerImp::QueueMissingPointToAllPlots() {
  CHubLock hold(&m_hubLock);
  for (CDisplayWindow* window : m_displayWindows)
    if (window && window->IsXYPlot()) window->QueueMissingPoint();
}

void CClientManagerImp::OnEraseAllPlots() {
  CHubLock hold(&m_hubLock);
  bool any = false;
  for (CDisplayWindow* window : m_displayWindows)
    if (window && window->IsXYPlot()) {
      window->ErasePlot();
      any = true;
    }
  // The setup counts as modified only if at least one plot was erased.
  if (any) MarkSetupModified();
}

CXYPlotLineAnnotation CClientManagerImp::BottleLineAnnotation(int bottle) { return {m_fCurrentPressure, bottle}; }

LRESULT CClientManagerImp::OnBottleFired(WPARAM, LPARAM lParam) {
  OutputDebugString("CClientManagerImp::OnBottleFired\n");
  if (m_pHost->IsMainFrameCleaningUp()) return 1;
  // The annotation lives on this stack and its address is sent to the windows. That works because
  // SendMessage returns only after the window has handled the message; a posted message would
  // outlive it.
  CXYPlotLineAnnotation annotation = BottleLineAnnotation(static_cast<int>(lParam));
  CHubLock hold(&m_hubLock);
  for (CDisplayWindow* window : m_displayWindows) {
    // Asked again for each window, because the message sent to the previous one runs window code
    // during which the main frame may begin to clean up.
    if (m_pHost->IsMainFrameCleaningUp()) break;
    if (window && window->IsXYPlot() && window->m_bReady.load() && window->GetSafeHwnd())
      window->SendMessage(WM_BOTTLE_FIRED, reinterpret_cast<WPARAM>(&annotation), 0);
  }
  return 1;
}

LRESULT CClientManagerImp::OnFlagpoint(WPARAM, LPARAM) {
  // The number is raised before use, so the file, the plots and the data provider get the same
  // one, starting at 1 after a new cast.
  ++m_nMarkNumber;
  CXYPlotLineAnnotation annotation{m_fCurrentPressure, m_nMarkNumber};
  CHubLock hold(&m_hubLock);
  if (m_pStoreMarkedData) m_pStoreMarkedData->WriteMark(m_nMarkNumber);
  for (CDisplayWindow* window : m_displayWindows)
    if (window && window->IsXYPlot() && window->m_bReady.load() && window->GetSafeHwnd())
      window->SendMessage(WM_FLAGPOINT, reinterpret_cast<WPARAM>(&annotation), 0);
  // Only the number travels in this message, so it can be posted without waiting for the provider.
  if (HWND provider = m_pHost->GetDataProviderWindow())
    ::PostMessage(provider, WM_MARK_MADE, static_cast<WPARAM>(m_nMarkNumber), 0);
  return 1;
}

// Without a hub no box is shown and the answer is 0. Otherwise the display windows are disabled
// while the box is open, and the main window stands in for a missing owner.
int CastviewMessageBox(CWnd* owner, const char* text, const char* caption, UINT type) {
  CClientManager* hub = GetClientManager();
  if (!hub) return 0;
  if (!owner) owner = hub->GetHost()->GetMainWindow();
  hub->EnterModalState();
  const int answer = ::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text, caption ? caption : "Castview", type);
  hub->LeaveModalState();
  return answer;
}

// The code is printed in decimal: prefix "Open failed." and error 5 give "Open failed. Error #5 -
// " and the system's text. Text beyond the buffer is cut off.
void CastviewErrorMessageBox(CWnd* owner, const char* prefix, const char* caption, UINT type, DWORD error) {
  char text[1024];
  std::snprintf(text, sizeof text, "%s Error #%d - %s", prefix ? prefix : "", static_cast<int>(error),
                tw::os::SystemErrorText(error).c_str());
  CastviewMessageBox(owner, text, caption, type);
}

BOOL IsModalStateActive() {
  CClientManager* hub = GetClientManager();
  return hub && hub->GetModalStateCount() > 0;
}

}  // namespace CV2004
