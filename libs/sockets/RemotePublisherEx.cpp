#include "libs/sockets/RemotePublisherEx.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "libs/sockets/SocketMessages.h"
#include "platform/os/DebugOutput.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWSockets {

using TWUtility::CDiagnostics;

namespace {

constexpr int kSettingsPieceSize = 511;

// Reads a file as the C library's text mode does on the system the
// settings files come from: each CR LF pair becomes one LF.
class CTextModeReader {
 public:
  explicit CTextModeReader(const char* path) : m_file(std::fopen(path, "rb")) {}
  ~CTextModeReader() {
    if (m_file) std::fclose(m_file);
  }
  CTextModeReader(const CTextModeReader&) = delete;
  CTextModeReader& operator=(const CTextModeReader&) = delete;
  bool IsOpen() const { return m_file != nullptr; }
  // Up to `size` bytes of text; 0 at the end.
  int Read(char* buffer, int size) {
    int n = 0;
    while (n < size) {
      int c = m_nPending >= 0 ? m_nPending : std::fgetc(m_file);
      m_nPending = -1;
      if (c == EOF) break;
      if (c == '\r') {
        const int next = std::fgetc(m_file);
        if (next == '\n')
          c = '\n';
        else
          m_nPending = next;
      }
      buffer[n++] = static_cast<char>(c);
    }
    return n;
  }

 private:
  std::FILE* m_file;
  int m_nPending = -1;
};

}  // namespace

SRemotePublisherConfigData::SRemotePublisherConfigData()
    : m_hWnd(nullptr), m_nPort(0), m_nMaxClients(0), m_bPublishSettings(0), m_szSettingsPath{}, m_szListenAddress{} {}

SRemotePublisherConfigData::~SRemotePublisherConfigData() = default;

CRemotePublisherEx::CRemotePublisherEx() { InitializeCriticalSection(&m_lock); }

CRemotePublisherEx::~CRemotePublisherEx() {
  DestroyListener();
  m_pClients.reset();
  EmptySettingsVector();
  DeleteCriticalSection(&m_lock);
}

int CRemotePublisherEx::InitializeStaticMembers() { return CPublisherThread::InitializeStaticMembers(); }

void CRemotePublisherEx::DestroyListener() {
  if (!m_pListener) return;
  m_pListener->StopThread();
  m_pListener->WaitForThread();
  m_pListener.reset();
}

int CRemotePublisherEx::Initialize(const SRemotePublisherConfigData& configuration) {
  // The old listener goes first: its thread reads these fields, and it is
  // what hands clients to the collection.
  DestroyListener();
  m_nMaxClients = configuration.m_nMaxClients;
  m_hWnd = configuration.m_hWnd;
  m_nPort = configuration.m_nPort;
  if (!m_pClients)
    m_pClients = std::make_unique<CClientConnectionCollection>();
  else
    m_pClients->OnServerShutdown();
  m_pListener = std::make_unique<CListenerThread>(m_nPort, false);
  char address[sizeof configuration.m_szListenAddress + 1] = {};
  std::memcpy(address, configuration.m_szListenAddress, sizeof configuration.m_szListenAddress);
  m_pListener->SetListenAddress(address);
  // Every peer unless the configuration lists the ones to serve.
  if (!configuration.m_allowedPeers.empty()) m_pListener->SetAllowedPeers(configuration.m_allowedPeers);
  m_pListener->FinalConstruct(this);
  m_bNotInitialized = 0;
  return 1;
}

int CRemotePublisherEx::Startup() {
  if (m_bNotInitialized || !m_pListener || !m_pListener->Start()) return 0;
  SendMessage(m_hWnd, MSG_PUBLISHER_STARTED, static_cast<WPARAM>(m_nPort), 0);
  return 1;
}

void CRemotePublisherEx::Shutdown() {
  OutputDebugString("CRemotePublisherEx::Shutdown() starting\n");
  if (m_pListener) {
    m_pListener->StopThread();
    m_pListener->WaitForThread();
  }
  if (m_pClients) m_pClients->OnServerShutdown();
  SendMessage(m_hWnd, MSG_PUBLISHER_SHUT_DOWN, static_cast<WPARAM>(m_nPort), 0);
  OutputDebugString("CRemotePublisherEx::Shutdown() all done\n");
}

int CRemotePublisherEx::PublishData(const char* data, int length) {
  if (!data || length <= 0 || !m_pClients) return 0;
  // A settings document being sent holds the lock: the data waits here and
  // is queued behind it, never lost to it.
  tw::os::CriticalSectionLock lock(m_lock);
  int taken = 0;
  while (taken < length) {
    CSendBuffer record;
    taken += record.AppendData(data + taken, length - taken);
    if (!m_pClients->PublishData(&record)) OutputDebugString("PutCommand failed in CRemotePublisher::PublishData()\n");
  }
  return taken;
}

int CRemotePublisherEx::ReadSettingsToVector() {
  CTextModeReader file(m_szSettingsPath);
  if (!file.IsOpen()) return 0;
  char block[kSettingsPieceSize];
  for (;;) {
    const int n = file.Read(block, kSettingsPieceSize);
    if (n == 0) break;
    m_settingsPieces.push_back(std::make_unique<CSendBuffer>(block, n));
  }
  if (m_bSendSeconds) {
    if (std::unique_ptr<CSendBuffer> seconds = SecondsBetweenUpdatesToSendBuffer())
      m_settingsPieces.push_back(std::move(seconds));
  }
  return static_cast<int>(m_settingsPieces.size());
}

int CRemotePublisherEx::EmptySettingsVector() {
  m_settingsPieces.clear();
  return 1;
}

std::unique_ptr<CSendBuffer> CRemotePublisherEx::SecondsBetweenUpdatesToSendBuffer() {
  char text[CSendBuffer::BUFFER_SIZE + 1];
  const int n = std::snprintf(text, sizeof text, "<%s>%1.3lf</%s>\r\n", "SecondsBetweenUpdates",
                              m_dSecondsBetweenUpdates, "SecondsBetweenUpdates");
  if (n <= 0) return nullptr;
  return std::make_unique<CSendBuffer>(text, std::min<int>(n, CSendBuffer::BUFFER_SIZE));
}

int CRemotePublisherEx::PublishSettingsToAllClients(const char* path, int sendSeconds, double seconds) {
  if (!m_pClients) return 0;
  tw::os::CriticalSectionLock lock(m_lock);
  m_dSecondsBetweenUpdates = seconds;
  m_bSendSeconds = sendSeconds;
  m_bPublishSettings = 1;
  std::snprintf(m_szSettingsPath, sizeof m_szSettingsPath, "%s", path ? path : "");
  int sent = 0;
  if (ReadSettingsToVector() > 0) {
    for (const std::unique_ptr<CSendBuffer>& piece : m_settingsPieces)
      sent |= m_pClients->PublishData(piece.get());
  } else {
    CDiagnostics::Log("ReadSettingsToVector failed in CRemotePublisherEx::PublishSettingsToAllClients.",
                      CDiagnostics::LOG_ERRORS);
  }
  EmptySettingsVector();
  return sent;
}

int CRemotePublisherEx::PublishSettingsToNewClient(CPublisherThread* client) {
  int result = 0;
  if (ReadSettingsToVector() > 0) {
    // Within the queue's limit like any record: a document longer than the
    // queue holds loses its end for a client whose thread has not taken its
    // first pieces yet.
    for (const std::unique_ptr<CSendBuffer>& piece : m_settingsPieces) client->Put(piece.get());
    result = 1;
  } else {
    CDiagnostics::Log("ReadSettingsToVector failed in CRemotePublisherEx::PublishSettingsToAllClients.",
                      CDiagnostics::LOG_ERRORS);
  }
  EmptySettingsVector();
  return result;
}

void CRemotePublisherEx::DoNotPublishSettingsXML() {
  tw::os::CriticalSectionLock lock(m_lock);
  m_bPublishSettings = 0;
}

void CRemotePublisherEx::ChangeSecondsBetweenUpdates(double seconds) {
  tw::os::CriticalSectionLock lock(m_lock);
  m_dSecondsBetweenUpdates = seconds;
  if (!m_bPublishSettings || !m_bSendSeconds || !m_pClients) return;
  std::unique_ptr<CSendBuffer> record = SecondsBetweenUpdatesToSendBuffer();
  if (!record) return;
  m_pClients->PublishData(record.get());
}

int CRemotePublisherEx::RemoveClient(int32_t key) {
  if (!m_pClients) return 0;
  CPublisherThread* client = m_pClients->RemoveClient(key);
  if (!client) return 0;
  delete client;
  if (!m_pListener) return 0;
  m_pListener->ResumeThread();
  return 1;
}

int CRemotePublisherEx::GetStatus(SPublisherThreadStatus* status, int capacity, int* count) {
  if (!m_pClients) {
    if (count) *count = 0;
    return 0;
  }
  return m_pClients->GetStatus(status, capacity, count);
}

int CRemotePublisherEx::OnNewClientConnection(SOCKET socket, sockaddr_in* clientAddress, int port) {
  OutputDebugString("CRemotePublisherEx::OnNewClientConnection()\n");
  if (m_bNotInitialized || !m_pClients) {
    OutputDebugString("CRemotePublisherEx::OnNewClientConnection() returning FALSE 1.\n");
    closesocket(socket);
    return 0;
  }
  auto client = std::make_unique<CPublisherThread>(m_hWnd);
  if (!client->FinalConstruct(socket, clientAddress, port) || !client->Start()) {
    OutputDebugString(
        "CRemotePublisherEx::OnNewClientConnection() - FinalConstruct() or StartThread failed for the publisher "
        "object.\n");
    return 0;  // destroying the client closes its socket
  }
  SPublisherThreadStatus status;
  client->GetStatus(&status);
  status.m_pszAddress = client->GetAddress();
  SendMessage(m_hWnd, MSG_PUBLISHER_CLIENT_CONNECTED, static_cast<WPARAM>(m_nPort), reinterpret_cast<LPARAM>(&status));
  {
    // Queued before the client joins the list, so it gets the whole
    // settings before any data.
    tw::os::CriticalSectionLock lock(m_lock);
    if (m_bPublishSettings) PublishSettingsToNewClient(client.get());
  }
  if (m_pClients->Add(client.get()) < 0) return 0;  // it ended already; its end was announced
  client.release();
  // At the maximum the listener waits here, on its own thread, until a
  // client is removed; connections meanwhile wait in the backlog.
  while (m_pListener && !m_pListener->IsStopping() && m_pClients->GetCount() >= m_nMaxClients)
    m_pListener->SuspendThread();
  return 1;
}

}  // namespace TWSockets
