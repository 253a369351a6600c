#pragma once
// A TCP server that publishes one byte stream to every connected client.
// Every client gets a send thread of its own; a new client first gets the
// settings document (when one is published) and then the data; a client
// that cannot keep up loses data, never settings, and does not slow the
// others; at the maximum number of clients the listener waits. The owner
// window is told of start (1228), stop (1229), connections (1225) and ended
// clients (1226); on 1226 it calls RemoveClient with the client's key.
// Clients never send anything, and the publisher never reads from them.
// It serves every peer unless its configuration lists the peers allowed.
#include <memory>
#include <string>
#include <vector>

#include "libs/sockets/ClientConnectionCollection.h"
#include "libs/sockets/ConnectionListenerOwner.h"
#include "libs/sockets/ListenerThread.h"
#include "platform/os/Sync.h"

namespace TWSockets {

struct SRemotePublisherConfigData {
  SRemotePublisherConfigData();
  virtual ~SRemotePublisherConfigData();

  HWND m_hWnd;
  int m_nPort;
  int m_nMaxClients;
  // Filled by callers; Initialize reads neither (the path is given again to
  // PublishSettingsToAllClients).
  int m_bPublishSettings;
  char m_szSettingsPath[260];
  // The dotted address to listen on; empty: every interface.
  char m_szListenAddress[16];
  // The dotted addresses of the peers served; empty: every peer.
  std::vector<std::string> m_allowedPeers;
};

class CRemotePublisherEx : public CConnectionListenerOwner {
 public:
  CRemotePublisherEx();
  ~CRemotePublisherEx() override;
  CRemotePublisherEx(const CRemotePublisherEx&) = delete;
  CRemotePublisherEx& operator=(const CRemotePublisherEx&) = delete;

  // Once per process, before any publisher accepts a client; non-zero when
  // the key counter's lock exists.
  static int InitializeStaticMembers();

  // Takes window, port and maximum; stops the clients of an earlier run and
  // makes a new listener. 1, or 0 when an object could not be made.
  int Initialize(const SRemotePublisherConfigData& configuration);
  // Starts listening and sends 1228; 0 when not initialised.
  int Startup();
  // Stops the listener and every client and sends 1229; Startup may follow.
  void Shutdown();
  // Queues the block to every client in records of at most 512 bytes; the
  // bytes taken. While a settings document is being sent the block waits
  // and follows it.
  int PublishData(const char* data, int length);
  // Sends the settings file (and the seconds record when asked) to every
  // client now, and to every client that connects later. 1 when sent.
  int PublishSettingsToAllClients(const char* path, int sendSeconds, double seconds);
  void DoNotPublishSettingsXML();
  // Stores the seconds and sends them at once while the settings are
  // published with the seconds record.
  void ChangeSecondsBetweenUpdates(double seconds);
  // Destroys the client with the key and lets a waiting listener go on.
  int RemoveClient(int32_t key);
  int GetStatus(SPublisherThreadStatus* status, int capacity, int* count);
  int GetPort() const { return m_nPort; }
  int IsInitialized() const { return !m_bNotInitialized; }

  int OnNewClientConnection(SOCKET socket, sockaddr_in* clientAddress, int port) override;

 private:
  int ReadSettingsToVector();
  int EmptySettingsVector();
  int PublishSettingsToNewClient(CPublisherThread* client);
  std::unique_ptr<CSendBuffer> SecondsBetweenUpdatesToSendBuffer();
  void DestroyListener();

  std::unique_ptr<CListenerThread> m_pListener;
  std::unique_ptr<CClientConnectionCollection> m_pClients;
  int m_nMaxClients = 0;
  int m_nPort = 0;
  HWND m_hWnd = nullptr;
  int m_bNotInitialized = 1;
  CRITICAL_SECTION m_lock;
  int m_bPublishSettings = 0;
  char m_szSettingsPath[260] = {};
  double m_dSecondsBetweenUpdates = 0.0;
  int m_bSendSeconds = 0;
  std::vector<std::unique_ptr<CSendBuffer>> m_settingsPieces;
};

}  // namespace TWSockets
