#pragma once
// The owner side of a data publisher: the callbacks its notifications turn
// into, the hidden window that gets them onto the user-interface thread, and
// where the publisher listens and whom it serves.
#include <string>

// The window layer first: it declares what the socket layer would define as a macro.
#include "platform/mfc/Afx.h"
// clang-format off
#include "libs/sockets/RemotePublisherEx.h"
// clang-format on

namespace CV2004 {

// The publisher's notifications.
inline constexpr UINT WM_PUBLISHER_CLIENT_CONNECT = 1225;
inline constexpr UINT WM_PUBLISHER_CLIENT_DISCONNECT = 1226;
inline constexpr UINT WM_PUBLISHER_QUEUESIZE = 1227;
inline constexpr UINT WM_PUBLISHER_STARTUP = 1228;
inline constexpr UINT WM_PUBLISHER_SHUTDOWN = 1229;
inline constexpr UINT WM_PUBLISHER_SYSTEM_ERROR = 1239;

class CRemotePublisherOwnerInterface {
 public:
  virtual ~CRemotePublisherOwnerInterface() = default;
  virtual int OnSystemError(WPARAM wParam, LPARAM lParam) = 0;
  virtual int OnShutdown(WPARAM wParam, LPARAM lParam) = 0;
  virtual int OnStartup(WPARAM wParam, LPARAM lParam) = 0;
  virtual int OnQueuesize(WPARAM wParam, LPARAM lParam) = 0;
  virtual int OnClientDisconnect(WPARAM wParam, LPARAM lParam) = 0;
  virtual int OnClientConnect(WPARAM wParam, LPARAM lParam) = 0;

 protected:
  TWSockets::CRemotePublisherEx* m_pPublisher = nullptr;
};

// The owner's slot for a publisher notification; FALSE for any other message.
BOOL DispatchPublisherMessage(CRemotePublisherOwnerInterface* owner, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT* result);

// "<owner>::OnClientConnect - %s - Port = %d, Key = %d" to the debugger
// output, and the connection into the log.
void ReportClientConnect(const char* owner, LPARAM status);
// Removes the ended client whose status lParam points to.
void RemoveEndedClient(TWSockets::CRemotePublisherEx* publisher, LPARAM status);

class CTextexportWinsockRemotePublisherWindow : public CWnd {
 public:
  explicit CTextexportWinsockRemotePublisherWindow(CRemotePublisherOwnerInterface* owner) : m_pOwner(owner) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CRemotePublisherOwnerInterface* m_pOwner;
};

// Creates a hidden child of the parent (a hidden window of its own without
// one) with an empty rectangle and the control identifier.
BOOL CreatePublisherWindow(CWnd* window, CWnd* parent, UINT id, DWORD style);

// The listen address and allowed peers from Castview.ini's "Network"
// section ("ListenAddress", "DataPeers"; empty: every interface, every peer).
void ApplyNetworkSettings(TWSockets::SRemotePublisherConfigData& configuration);

// A port a publisher may listen on.
inline bool IsValidPublisherPort(int port) { return port >= 1 && port <= 65535; }

}  // namespace CV2004
