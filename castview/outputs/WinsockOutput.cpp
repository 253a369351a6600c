/*
 * Sends each processed scan as a text line to TCP/IP clients through a publisher that it owns.
 * FinalConstruct creates the publisher, its notification window and the queue thread;
 * OnChangeSettings then supplies the settings, and CheckServerStatus starts, restarts or stops the
 * server to match them. Scans arrive in OnProcessedData, which may first wait for slow clients and
 * then publishes. m_lock keeps publishing apart from shutting the publisher down or deleting it.
 */
#include "castview/outputs/WinsockOutput.h"

#include <cstdio>

#include "castview/hub/ProgramSetupManager.h"
#include "libs/sockets/PublisherThread.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

using TWUtility::CDiagnostics;

namespace {

// Falls back to port 49161 while there is no setup manager to ask.
int ConvertedDataPort() {
  CProgramSetupManager* manager = GetProgramSetupManager();
  return manager ? manager->GetSetupOfOutputs().m_nRemoteProcessedDataPort : 49161;
}

}  // namespace

CTextexportWinsock::CTextexportWinsock() : CTextexport("CTextexportWinsock") {}

CTextexportWinsock::~CTextexportWinsock() {
  // The scans still queued as Castview closes (the last of a cast) go to the
  // clients first, and the publisher sends them before it lets them go. The
  // thread ends here, before this output's parts go: it calls OnProcessedData.
  FinishThread();
  ShutdownPublisher();
  m_pWindow.reset();
}

// The queue thread starts last because it calls OnProcessedData, which uses the publisher. If the
// window cannot be made, the publisher stays allocated and ShutdownPublisher deletes it later.
BOOL CTextexportWinsock::FinalConstruct(CWnd* owner) {
  m_pPublisher = new (std::nothrow) TWSockets::CRemotePublisherEx;
  if (!m_pPublisher) {
    CDiagnostics::Log("CTextexportWinsock::FinalConstruct() - Failed to instantiate the publisher.",
                      CDiagnostics::LOG_ERRORS);
    return FALSE;
  }
  TWSockets::CRemotePublisherEx::InitializeStaticMembers();
  m_pWindow = std::make_unique<CTextexportWinsockRemotePublisherWindow>(this);
  if (!CreatePublisherWindow(m_pWindow.get(), owner, kWindowId, 0)) {
    m_pWindow.reset();
    return FALSE;
  }
  // The hub makes its consumers with FinalConstruct alone: the queue
  // thread starts here too.
  return CTextexport::FinalConstruct();
}

// Keeps the caller's settings pointer, not a copy, so the object must stay alive as long as
// CheckServerStatus may read it. The server is brought in line first, and its result is returned
// whatever happens with the XML.
int CTextexportWinsock::OnChangeSettings(CCTD* configuration, CWindowsSocketOutputData* settings) {
  if (!m_pPublisher || !settings) return 0;
  OnChangeSettings_Base(configuration, settings);
  m_pSocketSettings = settings;
  const int result = CheckServerStatus();
  if (settings->m_bFormatXML) {
    m_pPublisher->DoNotPublishSettingsXML();
    // The file is written even while the output is disabled; only sending it to clients depends on
    // m_bEnabled.
    settings->WriteSettingsXML(GetSettingsFilePath());
    if (settings->m_bEnabled) m_pPublisher->PublishSettingsToAllClients(GetSettingsFilePath(), 0, 0.0);
  } else {
    m_pPublisher->DoNotPublishSettingsXML();
  }
  return result;
}

// Returns 1 when the server runs or is meant to be off, and 0 when it could not be started. If it
// runs on 49161 and the setup now says 50000, it is shut down, initialized again with 50000 and
// started; with nothing changed, the call leaves it alone.
int CTextexportWinsock::CheckServerStatus() {
  const int port = ConvertedDataPort();
  if (!m_pSocketSettings || !m_pSocketSettings->m_bEnabled) {
    if (m_pPublisher && m_pPublisher->IsInitialized()) {
      // Taken so that the server does not stop in the middle of a PublishData call on another
      // thread.
      std::lock_guard<std::mutex> hold(m_lock);
      m_pPublisher->Shutdown();
    }
    m_bStarted = 0;
    return 1;
  }
  const bool portChanged = m_pPublisher->GetPort() != port;
  if (portChanged && m_bStarted) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_pPublisher->Shutdown();
    m_bStarted = 0;
  }
  if (!m_pWindow || !m_pWindow->GetSafeHwnd()) {
    CDiagnostics::Log("CTextexportWinsock::CheckServerStatus() - Bad pointer to publisher's window.",
                      CDiagnostics::LOG_ERRORS);
    return 0;
  }
  char line[160];
  // Port 0 would listen on whatever port the system picks, where no client
  // looks for it.
  if (!IsValidPublisherPort(port)) {
    std::snprintf(line, sizeof line, "CTextexportWinsock::CheckServerStatus() - publisher Startup() failed. Port = %d.",
                  port);
    CDiagnostics::Log(line, CDiagnostics::LOG_ERRORS);
    return 0;
  }
  if (!m_pPublisher->IsInitialized() || portChanged) {
    TWSockets::SRemotePublisherConfigData configuration;
    configuration.m_hWnd = m_pWindow->GetSafeHwnd();
    configuration.m_nPort = port;
    configuration.m_nMaxClients = kMaxClients;
    configuration.m_bPublishSettings = m_pSocketSettings->m_bFormatXML;
    std::snprintf(configuration.m_szSettingsPath, sizeof configuration.m_szSettingsPath, "%s", GetSettingsFilePath());
    ApplyNetworkSettings(configuration);
    if (!m_pPublisher->Initialize(configuration)) {
      CDiagnostics::Log("CTextexportWinsock::CheckServerStatus() - failed to initialize the publisher object.",
                        CDiagnostics::LOG_ERRORS);
      return 0;
    }
  }
  // Tracked apart from IsInitialized: after a failed Startup the publisher can be initialized but
  // not started, and the next call then tries Startup again.
  if (!m_bStarted) {
    if (!m_pPublisher->Startup()) {
      std::snprintf(line, sizeof line,
                    "CTextexportWinsock::CheckServerStatus() - publisher Startup() failed. Port = %d.", port);
      CDiagnostics::Log(line, CDiagnostics::LOG_ERRORS);
      return 0;
    }
    m_bStarted = 1;
  }
  return 1;
}

void CTextexportWinsock::ShutdownPublisher() {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_pPublisher) {
      if (m_pPublisher->IsInitialized()) m_pPublisher->Shutdown();
      delete m_pPublisher;
      m_pPublisher = nullptr;
    }
    m_bStarted = 0;
  }
  // The window goes after the publisher, which was given its handle for notifications.
  if (m_pWindow && m_pWindow->GetSafeHwnd()) m_pWindow->DestroyWindow();
}

// Blocks until the longest queue among the running clients is below half the backed-up size. A
// client that makes no progress is put into m_notWaitedFor and no longer holds up the others,
// though it is still published to.
void CTextexportWinsock::WaitForClientsToKeepUp() {
  // Well below the publisher's per-client limit, at which it drops data.
  constexpr int kMostWaiting = TWSockets::CPublisherThread::BACKED_UP_QUEUE_SIZE / 2;
  constexpr DWORD kStalledMs = 2000;
  int lastWorst = 0;
  DWORD lastProgress = GetTickCount();
  for (;;) {
    TWSockets::SPublisherThreadStatus status[kMaxClients + 1];
    int count = 0;
    m_pPublisher->GetStatus(status, kMaxClients + 1, &count);
    int worst = 0;
    int32_t worstKey = 0;
    for (int i = 0; i < count; ++i) {
      if (!status[i].m_bRunning || m_notWaitedFor.count(status[i].m_nKey)) continue;
      if (status[i].m_nQueueSize > worst) {
        worst = status[i].m_nQueueSize;
        worstKey = status[i].m_nKey;
      }
    }
    if (worst < kMostWaiting) return;
    const DWORD now = GetTickCount();
    // Only a shrinking longest queue counts as progress; one that stays level or grows lets the
    // stall time run on.
    if (worst < lastWorst) lastProgress = now;
    lastWorst = worst;
    // Unsigned subtraction keeps this right when the tick count wraps: from 0xFFFFFF00 to
    // 0x00000100 gives 512 ms.
    if (now - lastProgress > kStalledMs) {
      m_notWaitedFor.insert(worstKey);
      lastProgress = now;
      continue;
    }
    Sleep(1);
  }
}

// Takes ownership of the record, which is freed on every path out.
void CTextexportWinsock::OnProcessedData(CProcessedData* data) {
  if (!data) return;
  std::unique_ptr<CProcessedData> record(data);
  if (!record->GetValues()) return;
  // The queue thread itself never waits here; other callers do, and before taking m_lock, so a
  // slow client does not keep the lock held.
  if (m_pPublisher && !IsOnQueueThread()) WaitForClientsToKeepUp();
  std::lock_guard<std::mutex> hold(m_lock);
  // Tested under the lock because ShutdownPublisher clears the pointer under the same lock.
  if (!m_pPublisher) return;
  const std::string line = MakeOutputString(*record) + "\r\n";
  m_pPublisher->PublishData(line.data(), static_cast<int>(line.size()));
}

int CTextexportWinsock::BeginNewCast() {
  // Clients given up on during the last cast are waited for again.
  m_notWaitedFor.clear();
  ResetForNewCast();
  return 0;
}

void CTextexportWinsock::EndOfCast() { Disable(); }

int CTextexportWinsock::OnSystemError(WPARAM, LPARAM) {
  OutputDebugString("OnSystemError");
  return 1;
}
int CTextexportWinsock::OnShutdown(WPARAM, LPARAM) {
  OutputDebugString("OnShutdown");
  return 1;
}
int CTextexportWinsock::OnStartup(WPARAM, LPARAM) {
  OutputDebugString("OnStartup");
  return 1;
}
int CTextexportWinsock::OnQueuesize(WPARAM, LPARAM) {
  OutputDebugString("OnQueuesize");
  return 1;
}
int CTextexportWinsock::OnClientDisconnect(WPARAM, LPARAM lParam) {
  RemoveEndedClient(m_pPublisher, lParam);
  return 1;
}
int CTextexportWinsock::OnClientConnect(WPARAM, LPARAM lParam) {
  ReportClientConnect("CTextexportWinsock", lParam);
  return 1;
}

}  // namespace CV2004
