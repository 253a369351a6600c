/*
 * Turns what a partition receives into scans on the displays: the parser's callbacks fill m_table
 * under the hub's scan-processing lock, then, with the lock released, the hub rebinds the displays
 * or takes the scan. The display side's questions about values, digits and pressure read the same
 * table under the same lock. Initialize must have made both partitions before Connect, which
 * starts one of them, chosen by the source settings, and refuses while either is still active.
 */
#include "castview/rem/RemoteDataProvider.h"

#include <algorithm>

#include "castview/rem/ReadSettingsFromCastview.h"
#include "platform/calc/Calc.h"
#include "platform/os/Clock.h"

namespace CVRem {

namespace {

// How often a reader that waits for the displays looks again.
constexpr DWORD kDisplayWaitMs = 25;

}  // namespace

// Holds the hub's scan-processing lock for a scope; without a hub it does nothing. Release ends
// the hold early and clears m_pHub, so the destructor does not unlock a second time.
class CRemoteDataProvider::CScanLock {
 public:
  explicit CScanLock(CRemoteHub* hub) : m_pHub(hub) {
    if (m_pHub) m_pHub->LockScanProcessing();
  }
  ~CScanLock() { Release(); }
  void Release() {
    if (m_pHub) m_pHub->UnlockScanProcessing();
    m_pHub = nullptr;
  }
  CScanLock(const CScanLock&) = delete;
  CScanLock& operator=(const CScanLock&) = delete;

 private:
  CRemoteHub* m_pHub;
};

CRemoteDataProvider::CRemoteDataProvider(CRemoteHub* hub) : m_pHub(hub) {}

CRemoteDataProvider::~CRemoteDataProvider() {
  // The partitions end their sources and parser threads before the table goes.
  m_pSharedFile.reset();
  m_pTCP.reset();
}

BOOL CRemoteDataProvider::Initialize() {
  // A repeated call keeps the partitions already made and only asks them for their threads again.
  if (!m_pTCP) m_pTCP = std::make_unique<CDataProviderPartitionRemoteData>(this);
  if (!m_pSharedFile) m_pSharedFile = std::make_unique<CDataProviderPartitionXMLFiles>(this, this);
  return m_pTCP->CreateThreads() && m_pSharedFile->CreateThreads() ? TRUE : FALSE;
}

// A partition not yet made counts as idle, which is why Connect tests both pointers as well.
BOOL CRemoteDataProvider::IsStopped() const {
  return (!m_pTCP || m_pTCP->IsIdle()) && (!m_pSharedFile || m_pSharedFile->IsIdle()) ? TRUE : FALSE;
}

BOOL CRemoteDataProvider::CanDisconnect() const {
  // A TCP partition that is already stopping no longer counts as one to disconnect.
  const bool tcp = m_pTCP && (m_pTCP->GetState() & kStateReceiving) && !(m_pTCP->GetState() & kStateStopping);
  const bool file = m_pSharedFile && (m_pSharedFile->GetState() & kStateReceiving);
  return tcp || file ? TRUE : FALSE;
}

BOOL CRemoteDataProvider::Connect() {
  if (!m_pTCP || !m_pSharedFile || !IsStopped()) return FALSE;
  // A partition's thread from the connection before may be in its last lines.
  m_pTCP->WaitForThread();
  m_pSharedFile->WaitForThread();
  // Erased before either source starts, so no point of the new connection is lost.
  if (m_pHub && !m_settings.m_bDoNotErasePlotsOnConnect) m_pHub->EraseAllPlots();
  if (m_settings.m_bUseSharedFile) {
    // The mode is set before OnStart, because the first scan may arrive as soon as the partition
    // runs. A shared file starts as catching up, TCP as caught up.
    SetDisplayUpdateMode(FALSE);
    m_pSharedFile->SetPath(m_settings.m_strSharedFilePath);
    return m_pSharedFile->OnStart();
  }
  SetDisplayUpdateMode(TRUE);
  m_pTCP->SetSource(m_settings.m_nCastviewAddress, m_settings.m_nProcessedDataPort);
  return m_pTCP->OnStart();
}

void CRemoteDataProvider::Disconnect() {
  if (m_pSharedFile && !m_pSharedFile->IsIdle()) m_pSharedFile->OnStop();
  if (m_pTCP && !m_pTCP->IsIdle()) m_pTCP->OnStop();
}

void CRemoteDataProvider::SetDisplayUpdateMode(BOOL caughtUp) {
  if (caughtUp) {
    m_bDisplayUpdates = true;
    m_bWaitForDisplays = false;
    return;
  }
  // The field holds the "Do not update" check box, so 0 means that displays are updated. While
  // catching up, 0 gives updates with waiting (without waiting under QueueTest), and 1 gives
  // neither.
  const bool updates = m_settings.m_bUpdateDisplaysWhileCatchingUp == 0;
  m_bDisplayUpdates = updates;
  m_bWaitForDisplays = updates && !m_settings.m_bQueueTest;
}

void CRemoteDataProvider::OnPartitionStart() {
  CScanLock lock(m_pHub);
  m_table.Clear();
}

void CRemoteDataProvider::OnSettingsBegin(CProcessedDataParser&) {
  CScanLock lock(m_pHub);
  m_table.Clear();
}

void CRemoteDataProvider::OnSettingsReady(CProcessedDataParser& parser) {
  {
    CScanLock lock(m_pHub);
    m_table.Build(parser);
  }
  // Outside the lock: the displays rebind on the user-interface thread,
  // which takes the lock itself.
  if (m_pHub) m_pHub->InitializeAllCalcObjects();
}

void CRemoteDataProvider::OnProcessedScan(CProcessedDataParser& parser) {
  {
    CScanLock lock(m_pHub);
    m_table.StoreScanValues(parser);
  }
  if (!m_pHub) return;
  // Outside the lock, since HandOverScan waits for the user-interface thread, which needs the lock
  // to read the table. The next scan is stored only after that thread has this one. The loop reads
  // m_bWaitForDisplays on each pass, so a change to caught up also ends a wait in progress.
  if (m_bDisplayUpdates) m_pHub->HandOverScan();
  while (m_bWaitForDisplays && !m_pHub->AreDisplayQueuesClear()) Sleep(kDisplayWaitMs);
}

double CRemoteDataProvider::GetTransmittedValue(const CCalc* calc) {
  CScanLock lock(m_pHub);
  return m_table.GetValue(calc);
}

BOOL CRemoteDataProvider::IsTransmittedVariable(const CCalc* calc) {
  CScanLock lock(m_pHub);
  return m_table.IsTransmitted(calc) ? TRUE : FALSE;
}

int CRemoteDataProvider::GetTransmittedDigits(const CCalc* calc) {
  CScanLock lock(m_pHub);
  return m_table.GetDigits(calc);
}

BOOL CRemoteDataProvider::HaveVariableList() {
  {
    CScanLock lock(m_pHub);
    // A list read from a setup file is enough without a connection; otherwise a parser must have
    // finished its settings.
    if (m_table.IsKnownFromFile()) return TRUE;
  }
  const bool tcp = m_pTCP && m_pTCP->GetParser().IsReady();
  const bool file = m_pSharedFile && m_pSharedFile->GetParser().IsReady();
  return tcp || file ? TRUE : FALSE;
}

double CRemoteDataProvider::GetSecondsBetweenUpdates() {
  if (m_pTCP && m_pTCP->GetParser().IsReady()) return m_pTCP->GetParser().GetSecondsBetweenUpdates();
  if (m_pSharedFile && m_pSharedFile->GetParser().IsReady()) return m_pSharedFile->GetParser().GetSecondsBetweenUpdates();
  return 0.0;
}

BOOL CRemoteDataProvider::ReadVariableListFromCastviewFile(const std::string& path, BOOL fromSharedFile) {
  CReadSettingsFromCastview settings;
  // The file is read before the table is locked or cleared, so a failed read leaves the old list
  // in use.
  if (!settings.Read(path, fromSharedFile)) return FALSE;
  CScanLock lock(m_pHub);
  m_table.Clear();
  const int count = std::min(static_cast<int>(settings.m_variables.GetSize()), kMaxProcessedFields);
  for (int i = 0; i < count; ++i) {
    const CV2004::CTextexportVariable* variable = settings.m_variables.GetAt(i);
    // The first entry without a variable ends the list; entries after it are not taken.
    if (!variable || !variable->m_pCalc) break;
    m_table.AddFromFile(variable->m_pCalc, variable->m_nDecimalDigits);
  }
  // Released by hand for the same reason as in OnSettingsReady: the rebinding displays take the
  // lock themselves.
  lock.Release();
  if (m_pHub) m_pHub->InitializeAllCalcObjects();
  return TRUE;
}

double CRemoteDataProvider::GetLatestPressure() {
  CScanLock lock(m_pHub);
  return m_table.GetLatestPressure();
}

BOOL CRemoteDataProvider::HasPressureField() {
  CScanLock lock(m_pHub);
  return m_table.HasPressureField() ? TRUE : FALSE;
}

}  // namespace CVRem
