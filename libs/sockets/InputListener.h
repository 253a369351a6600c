#pragma once
// The command port of the remote bottle-fire server: accepts one client at a
// time from the peers allowed, and feeds what it sends to the quick XML
// parser, which runs on a thread of its own and turns the commands into
// events for the owner window.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "libs/sockets/NetworkAddress.h"
#include "libs/sockets/RemoteBottleFireEventHandler.h"
#include "libs/sockets/RemoteBottleFireSettings.h"
#include "libs/sockets/SocketDataSource.h"
#include "libs/sockets/SocketSlot.h"
#include "platform/utility/QDParserThread.h"
#include "platform/utility/ThreadBase.h"

namespace TWSockets {

class CInputListener : public TWUtility::CThreadBase {
 public:
  CInputListener(HWND window, int port, const SRemoteBottleFireSettings& settings);
  ~CInputListener() override;

  // Starts the parser thread and the listener thread; 1 when both run.
  int Start();
  // Stops both and waits for them; 1.
  int Stop();
  int IsConnected() const { return m_bConnected; }
  std::string GetClientAddress();
  int GetPort() const { return m_nPort; }

 protected:
  DWORD ThreadFunction() override;

 private:
  DWORD Run();
  void Post(int event, LPARAM value);
  void PostDisconnected();
  void SetClientAddress(const std::string& address);
  void Report(const char* format, int error);

  CSocketSlot m_socketListeningForConnections;
  CSocketSlot m_socketReceivingData;
  int m_nPort;
  HWND m_hWnd;
  std::atomic<bool> m_bStop{true};
  std::atomic<int> m_bConnected{0};
  CSocketDataSource m_dataSource;
  CRemoteBottleFireEventHandler m_eventHandler;
  // After the handler and the source, so that it is destroyed before them.
  std::unique_ptr<TWUtility::CQDParserThread> m_pParserThread;
  std::mutex m_addressLock;
  char m_szClientAddress[260] = {};
  std::string m_strListenAddress;
  CPeerAllowList m_allowed;
};

}  // namespace TWSockets
