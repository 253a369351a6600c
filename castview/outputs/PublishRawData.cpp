#include "castview/outputs/PublishRawData.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "libs/sockets/PublisherThread.h"
#include "libs/sockets/RemotePublisherEx.h"
#include "libs/sockets/SocketMessages.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

using TWUtility::CDiagnostics;

bool SRawDataLine::Build(const SRawScan& scan, bool wrapped, int index) {
  std::memset(m_szText, 0, sizeof m_szText);
  m_nLength = 0;
  int length = scan.m_pData ? scan.m_nLength : 0;
  while (length > 0 && (scan.m_pData[length - 1] == '\0' ||
                        std::isspace(static_cast<unsigned char>(scan.m_pData[length - 1])))) {
    --length;
  }
  // Formatted with its bound: a line that does not fit in the buffer with its
  // terminator is refused whole rather than cut or written past the end.
  const int written = wrapped ? std::snprintf(m_szText, sizeof m_szText, "<scan index='%d'>%.*s</scan>\n", index,
                                              length, scan.m_pData ? scan.m_pData : "")
                              : std::snprintf(m_szText, sizeof m_szText, "%.*s\n", length,
                                              scan.m_pData ? scan.m_pData : "");
  if (written < 0 || written >= static_cast<int>(sizeof m_szText)) {
    std::memset(m_szText, 0, sizeof m_szText);
    return false;
  }
  m_nLength = written;
  return true;
}

CPublishRawData::CPublishRawData() = default;

CPublishRawData::~CPublishRawData() {
  if (m_pPublisher) m_pPublisher->Shutdown();
  StopQueueThread();
  m_pPublisher.reset();
  if (m_hWnd) DestroyWindow();
}

int CPublishRawData::OnCreate(LPCREATESTRUCT createStruct) {
  if (CWnd::OnCreate(createStruct) == -1) return -1;
  m_pPublisher = std::make_unique<TWSockets::CRemotePublisherEx>();
  m_bStopQueue = false;
  m_queueThread = std::thread([this] { QueueThread(); });
  return 0;
}

void CPublishRawData::StopQueueThread() {
  {
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_bStopQueue = true;
    m_queue.clear();
  }
  m_queueChanged.notify_all();
  if (m_queueThread.joinable()) m_queueThread.join();
}

void CPublishRawData::QueueThread() {
  std::unique_lock<std::mutex> lock(m_queueLock);
  for (;;) {
    m_queueChanged.wait(lock, [this] { return m_bStopQueue || !m_queue.empty(); });
    if (m_bStopQueue) break;
    const SRawDataLine line = m_queue.front();
    lock.unlock();
    if (m_pPublisher) m_pPublisher->PublishData(line.m_szText, line.m_nLength);
    lock.lock();
    // Removed once published, so the backlog counts the line on its way out.
    if (!m_queue.empty()) m_queue.pop_front();
  }
  OutputDebugString("CPublishRawData's queue thread is shutting down\n");
}

BOOL CPublishRawData::IsScanToPublish(int scanNumber) const {
  return scanNumber % (m_nInterval < 1 ? 1 : m_nInterval) == 0;
}

BOOL CPublishRawData::IsQueueBackedUp() const { return GetQueueSize() >= kRawQueueBackedUp; }

int CPublishRawData::GetQueueSize() const {
  std::lock_guard<std::mutex> lock(m_queueLock);
  return static_cast<int>(m_queue.size());
}

int CPublishRawData::GetClientCount() const {
  int count = 0;
  if (m_pPublisher) m_pPublisher->GetStatus(nullptr, 0, &count);
  return count;
}

int CPublishRawData::GetPort() const { return m_pPublisher ? m_pPublisher->GetPort() : m_nPort; }

void CPublishRawData::QueueScan(const SRawScan& scan) {
  if (!m_bEnabled || IsQueueBackedUp()) return;
  SRawDataLine line;
  const int index = m_nScanIndex++;
  if (!line.Build(scan, m_bPublishSettings != 0, index)) {
    char text[128];
    std::snprintf(text, sizeof text, "Raw scan %d of %d characters is too long for the raw data output; not published.",
                  index, scan.m_nLength);
    CDiagnostics::Log(text, CDiagnostics::LOG_WARNINGS);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_queue.push_back(line);
  }
  m_queueChanged.notify_all();
}

int CPublishRawData::OnChangeOutputSettings(const SRawDataOutputSettings& settings) {
  m_settings = settings;
  if (!m_pPublisher) return 0;
  double seconds = 0.0;
  if (settings.m_dScanIntervalSeconds > 0.0) {
    seconds = settings.m_dSecondsBetweenRawDataUpdates;
    m_nInterval = static_cast<int>(seconds / settings.m_dScanIntervalSeconds);
    if (m_nInterval < 1) m_nInterval = 1;
  }
  m_nPort = settings.m_nPort;
  m_bEnabled = settings.m_bOutputRawDataToSocket;
  m_bPublishSettings = settings.m_bPublishSettingsForRawData && !settings.m_strSettingsFilePath.empty() &&
                       GetFileAttributes(settings.m_strSettingsFilePath.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (!m_bEnabled) {
    m_pPublisher->Shutdown();
    m_bStarted = 0;
    return 1;
  }
  if (!m_pPublisher->IsInitialized() || m_pPublisher->GetPort() != m_nPort) {
    if (m_bStarted) m_pPublisher->Shutdown();
    m_bStarted = 0;
    TWSockets::SRemotePublisherConfigData configuration;
    configuration.m_hWnd = m_hWnd;
    configuration.m_nPort = m_nPort;
    configuration.m_nMaxClients = 10;
    configuration.m_bPublishSettings = m_bPublishSettings;
    std::snprintf(configuration.m_szSettingsPath, sizeof configuration.m_szSettingsPath, "%s",
                  settings.m_strSettingsFilePath.c_str());
    std::snprintf(configuration.m_szListenAddress, sizeof configuration.m_szListenAddress, "%s",
                  settings.m_strListenAddress.c_str());
    if (!m_pPublisher->Initialize(configuration)) {
      CDiagnostics::Log("CPublishRawData::CheckServerStatus() - failed to initialize the publisher object.",
                        CDiagnostics::LOG_ERRORS);
      m_bEnabled = 0;
      return 0;
    }
  } else {
    m_pPublisher->ChangeSecondsBetweenUpdates(seconds);
  }
  if (!m_bStarted) {
    if (!m_pPublisher->Startup()) {
      CDiagnostics::Log("CPublishRawData::CheckServerStatus() - publisher Startup() failed.", CDiagnostics::LOG_ERRORS);
      m_bEnabled = 0;
      return 0;
    }
    m_bStarted = 1;
  }
  if (!m_bPublishSettings) {
    m_pPublisher->DoNotPublishSettingsXML();
    return 1;
  }
  m_pPublisher->PublishSettingsToAllClients(settings.m_strSettingsFilePath.c_str(), 1, seconds);
  return 1;
}

void CPublishRawData::OnChangeAllSettings() {
  m_bInConfigurationChange = 1;
  OnChangeOutputSettings(m_settings);
  m_bInConfigurationChange = 0;
  m_nScanIndex = 0;
}

LRESULT CPublishRawData::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TWSockets::MSG_PUBLISHER_CLIENT_ENDED:
      if (m_pPublisher && lParam)
        m_pPublisher->RemoveClient(reinterpret_cast<const TWSockets::SPublisherThreadStatus*>(lParam)->m_nKey);
      return 1;
    case TWSockets::MSG_PUBLISHER_CLIENT_CONNECTED:
    case TWSockets::MSG_PUBLISHER_STARTED:
    case TWSockets::MSG_PUBLISHER_SHUT_DOWN:
      return 1;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace CV2004
