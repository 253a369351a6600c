/*
 * Turns raw scans into text lines and sends them to TCP clients through a publisher. QueueScan
 * builds a line and hands it to CRawDataQueueThread, whose loop calls back PublishLine, so the
 * caller does not wait for the sending. OnCreate makes the publisher and starts the thread; after
 * that OnChangeOutputSettings has to succeed with the output enabled before scans are accepted.
 * The publisher's notifications come back as window messages through WindowProc.
 */
#include "castview/outputs/PublishRawData.h"

#include <cctype>
#include <cstdio>

#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/outputs/OutputHost.h"
#include "castview/outputs/TextexportSettings.h"
#include "platform/config/CTD.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

using TWUtility::CDiagnostics;

namespace {

// Without a setup manager the port is 49160, the same value m_nPort starts with.
int RawDataPort() {
  CProgramSetupManager* manager = GetProgramSetupManager();
  return manager ? manager->GetSetupOfOutputs().m_nRemoteRawDataPort : 49160;
}

bool FileExists(const std::string& path) {
  return !path.empty() && GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

// ---- CRawDataQueueThread

CRawDataQueueThread::~CRawDataQueueThread() { StopAndWait(); }

void CRawDataQueueThread::AddToQueue(SRawDataLine line) {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_queue.push_back(std::move(line));
  }
  // Notified after the lock is released, so the woken thread does not block on m_lock straight
  // away.
  m_wake.notify_one();
}

bool CRawDataQueueThread::RemoveFromQueue(SRawDataLine* line) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_queue.empty()) return false;
  *line = std::move(m_queue.front());
  m_queue.pop_front();
  return true;
}

void CRawDataQueueThread::EmptyQueue() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_queue.clear();
}

int CRawDataQueueThread::GetQueueSize() {
  std::lock_guard<std::mutex> hold(m_lock);
  return static_cast<int>(m_queue.size());
}

void CRawDataQueueThread::StopAndWait() {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    // Set under the lock so that it cannot change between the waiting thread's test of it and its
    // going to sleep; the notification would otherwise be lost and the wait below would not end.
    m_bStop = true;
  }
  m_wake.notify_all();
  WaitForThread();
}

DWORD CRawDataQueueThread::ThreadFunction() {
  for (;;) {
    SRawDataLine line;
    {
      std::unique_lock<std::mutex> hold(m_lock);
      m_wake.wait(hold, [this] { return m_bStop || !m_queue.empty(); });
      // Stopping wins over lines still waiting: they are discarded after the loop, not sent.
      if (m_bStop) break;
      line = std::move(m_queue.front());
      m_queue.pop_front();
    }
    // The lock is already released here, so a slow send does not hold up AddToQueue. A standard
    // exception costs this one line, and the loop goes on with the next.
    try {
      m_pOwner->PublishLine(line);
    } catch (const std::exception& error) {
      char text[400];
      std::snprintf(text, sizeof text, "CRawDataQueueThread::ThreadFunction exception %s for %s's thread", error.what(),
                    GetNickname().c_str());
      CDiagnostics::Log(text, CDiagnostics::LOG_ERRORS);
    }
  }
  EmptyQueue();
  char text[200];
  std::snprintf(text, sizeof text, "CRawDataQueueThread::ThreadFunction() for %s's thread is shutting down",
                GetNickname().c_str());
  OutputDebugString(text);
  return 0;
}

// ---- CPublishRawData

CPublishRawData::CPublishRawData() = default;

CPublishRawData::~CPublishRawData() {
  // Shut down but not yet deleted, because the queue thread may still be inside PublishLine using
  // the pointer.
  ShutdownPublisher();
  if (m_pQueueThread) {
    m_pQueueThread->EmptyQueue();
    m_pQueueThread->StopAndWait();  // before the publisher it sends to goes
    m_pQueueThread.reset();
  }
  delete m_pPublisher;
  m_pPublisher = nullptr;
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CPublishRawData::CreatePublisherWindow(CWnd* parent) {
  return CV2004::CreatePublisherWindow(this, parent, kWindowId, WS_VISIBLE | WS_BORDER);
}

int CPublishRawData::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  m_pPublisher = new (std::nothrow) TWSockets::CRemotePublisherEx;
  if (!m_pPublisher) {
    CDiagnostics::Log("CPublishRawData::OnCreate() - Failed to instantiate the publisher.", CDiagnostics::LOG_ERRORS);
    return -1;
  }
  TWSockets::CRemotePublisherEx::InitializeStaticMembers();
  auto thread = std::make_unique<CRawDataQueueThread>(this);
  thread->SetNickname("CPublishRawData::m_pQueueThread");
  // The thread is stored only once it runs, so a non-null m_pQueueThread means it was started.
  // Returning -1 makes the creation of the window fail.
  if (!thread->StartThread()) return -1;
  m_pQueueThread = std::move(thread);
  return 0;
}

void CPublishRawData::ShutdownPublisher() {
  if (m_pPublisher && m_pPublisher->IsInitialized()) m_pPublisher->Shutdown();
  // Cleared even when nothing was initialized, so the next settings change that enables the output
  // calls Startup again.
  m_bStarted = 0;
}

void CPublishRawData::LogFailure(const char* what, int port) {
  char line[200];
  std::snprintf(line, sizeof line, "CPublishRawData::CheckServerStatus() - %s Port = %d.", what, port);
  CDiagnostics::Log(line, CDiagnostics::LOG_ERRORS);
}

// Brings the publisher in line with the settings: a disabled output shuts it down, a changed port
// shuts it down and initializes it again, and an unchanged port only passes on the new update
// interval. A failure after the null checks clears m_bEnabled, which makes QueueScan drop scans.
int CPublishRawData::OnChangeOutputSettings(CWindowsSocketOutputData* settings) {
  if (!settings || !m_pPublisher) return 0;
  double seconds = 0.0;
  if (CCTD* configuration = CCastviewCalculator::GetCTD()) {
    seconds = settings->m_dSecondsBetweenRawDataUpdates;
    const double scanInterval = configuration->GetScanIntervalCalc();
    // With 1 second between updates and a scan interval of 0.25 seconds this gives 4, so
    // IsScanToPublish passes scan numbers 0, 4, 8. An update time shorter than one scan truncates
    // to 0 and is raised to 1, since m_nInterval is used as a divisor.
    const int interval = scanInterval > 0.0 ? static_cast<int>(seconds / scanInterval) : 1;
    m_nInterval = interval > 0 ? interval : 1;
  }
  // Saved before it is overwritten: the end of the method needs to know whether settings were
  // already being published.
  const int hadPublishedSettings = m_bPublishSettings;
  const int port = RawDataPort();
  m_nPort = port;
  m_bEnabled = settings->m_bOutputRawDataToSocket;
  const std::string settingsPath = GetOutputHost().GetConfigurationSettingsPath();
  m_bPublishSettings = settings->m_bPublishSettingsForRawData && GetOutputHost().HasDataProvider() &&
                               FileExists(settingsPath)
                           ? 1
                           : 0;
  if (!m_bEnabled) {
    ShutdownPublisher();
    return 1;
  }
  // Port 0 would listen on whatever port the system picks, where no client
  // looks for it.
  if (!IsValidPublisherPort(port)) {
    LogFailure("publisher Startup() failed.", port);
    m_bEnabled = 0;
    return 0;
  }
  bool initialize = true;
  bool initializedNow = false;
  if (m_pPublisher->IsInitialized() && m_pPublisher->GetPort() != port) {
    ShutdownPublisher();
  } else if (m_pPublisher->IsInitialized()) {
    m_pPublisher->ChangeSecondsBetweenUpdates(seconds);
    initialize = false;
  }
  if (initialize) {
    TWSockets::SRemotePublisherConfigData configuration;
    configuration.m_hWnd = GetSafeHwnd();
    configuration.m_nPort = port;
    configuration.m_nMaxClients = kMaxClients;
    configuration.m_bPublishSettings = m_bPublishSettings;
    std::snprintf(configuration.m_szSettingsPath, sizeof configuration.m_szSettingsPath, "%s", settingsPath.c_str());
    ApplyNetworkSettings(configuration);
    if (!m_pPublisher->Initialize(configuration)) {
      LogFailure("failed to initialize the publisher object.", port);
      m_bEnabled = 0;
      return 0;
    }
    initializedNow = true;
  }
  // Read after a possible ShutdownPublisher, so a change of port counts as not running and the
  // settings are sent again below.
  const int wasRunning = m_bStarted;
  if (!m_bStarted) {
    if (!m_pPublisher->Startup()) {
      LogFailure("publisher Startup() failed.", port);
      m_bEnabled = 0;
      return 0;
    }
    m_bStarted = 1;
  }
  if (!m_bPublishSettings) {
    m_pPublisher->DoNotPublishSettingsXML();
    return 1;
  }
  // The configuration is not repeated for a mere change of interval. It goes out when the
  // publisher has just started, when publishing it has just been switched on, or when
  // OnChangeAllSettings reports a new one.
  if (wasRunning && hadPublishedSettings && !m_bInConfigurationChange) {
    if (initializedNow) m_pPublisher->ChangeSecondsBetweenUpdates(seconds);
    return 1;
  }
  m_pPublisher->PublishSettingsToAllClients(settingsPath.c_str(), 1, seconds);
  return 1;
}

void CPublishRawData::OnChangeAllSettings() {
  // Makes OnChangeOutputSettings send the settings file again although the publisher was running
  // and had already published one.
  m_bInConfigurationChange = 1;
  if (CClientManager* hub = GetClientManager())
    OnChangeOutputSettings(&hub->GetTextOutputClientsData()->m_WindowsSocketOutputData);
  m_bInConfigurationChange = 0;
  m_nScanIndex = 0;
}

BOOL CPublishRawData::IsQueueBackedUp() {
  return m_pQueueThread && m_pQueueThread->GetQueueSize() >= kBackedUpLines;
}

void CPublishRawData::ResetScanIndex() {
  m_nScanIndex = 0;
  m_bLongScanLogged = 0;
}

void CPublishRawData::QueueScan(const SRawScan* scan) {
  // With kBackedUpLines waiting, new scans are dropped instead of letting the queue grow without
  // limit.
  if (!m_bEnabled || !m_pQueueThread || !scan || !scan->m_pszScan || IsQueueBackedUp()) return;
  int length = scan->m_nLength;
  if (length < 0) return;
  if (length > kLongestScan) {
    // The flag holds back further messages until ResetScanIndex clears it, so a run of long scans
    // does not fill the log.
    if (!m_bLongScanLogged) {
      m_bLongScanLogged = 1;
      char text[200];
      std::snprintf(text, sizeof text,
                    "CPublishRawData::QueueScan() - a scan of %d characters is not published (at most %d).", length,
                    kLongestScan);
      CDiagnostics::Log(text, CDiagnostics::LOG_ERRORS);
    }
    return;
  }
  const char* text = scan->m_pszScan;
  // The text ends at the first null character or at m_nLength, whichever comes first, and then
  // loses its trailing white space: "1A2B\r\n" with length 6 leaves end at 4. A scan of blanks
  // alone still goes out, as an empty line. The cast to unsigned char is needed because isspace is
  // undefined for negative values.
  int end = 0;
  while (end < length && text[end] != '\0') ++end;
  while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  SRawDataLine line;
  // Sized from the scan: a long scan goes out whole, never cut.
  line.m_text.reserve(static_cast<std::size_t>(end) + 32);
  // Counted only here, past every refusal, so dropped scans leave no gap in the published indexes.
  // It also advances while bare lines are sent.
  const int index = m_nScanIndex++;
  if (m_bPublishSettings) {
    char head[40];
    std::snprintf(head, sizeof head, "<scan index='%d'>", index);
    line.m_text += head;
    line.m_text.append(text, static_cast<std::size_t>(end));
    line.m_text += "</scan>\n";
  } else {
    line.m_text.append(text, static_cast<std::size_t>(end));
    line.m_text += "\n";
  }
  m_pQueueThread->AddToQueue(std::move(line));
}

void CPublishRawData::PublishLine(const SRawDataLine& line) {
  if (m_pPublisher) m_pPublisher->PublishData(line.m_text.data(), line.Length());
}

LRESULT CPublishRawData::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (DispatchPublisherMessage(this, message, wParam, lParam, &result)) return result;
  return CWnd::WindowProc(message, wParam, lParam);
}

// This handler and the next three only trace; their 1 becomes the result of the window message.
int CPublishRawData::OnSystemError(WPARAM, LPARAM) {
  OutputDebugString("OnSystemError");
  return 1;
}
int CPublishRawData::OnShutdown(WPARAM, LPARAM) {
  OutputDebugString("OnShutdown");
  return 1;
}
int CPublishRawData::OnStartup(WPARAM, LPARAM) {
  OutputDebugString("OnStartup");
  return 1;
}
int CPublishRawData::OnQueuesize(WPARAM, LPARAM) {
  OutputDebugString("OnQueuesize");
  return 1;
}
int CPublishRawData::OnClientDisconnect(WPARAM, LPARAM lParam) {
  RemoveEndedClient(m_pPublisher, lParam);
  return 1;
}
int CPublishRawData::OnClientConnect(WPARAM, LPARAM lParam) {
  ReportClientConnect("CPublishRawData", lParam);
  return 1;
}

}  // namespace CV2004
