#pragma once
// The command port of the remote bottle-fire server: accepts one client at a
// time from the peers allowed, and feeds what it sends to the quick XML
// parser, which runs on a thread of its own and turns the commands into
// events for the owner window. Each client's stream is parsed as a
// document of its own, within limits that fit the commands; a client whose
// stream cannot be parsed or that sends a burst of errors is dropped.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "libs/sockets/ListeningThread.h"
#include "libs/sockets/RemoteBottleFireEventHandler.h"
#include "libs/sockets/RemoteBottleFireSettings.h"
#include "libs/sockets/SocketDataSource.h"
#include "platform/utility/QDParserThread.h"

namespace TWSockets {

class CInputListener : public CListeningThread {
 public:
  CInputListener(HWND window, int port, const SRemoteBottleFireSettings& settings);
  ~CInputListener() override;

  // Starts the parser thread and the listener thread; 1 when both run.
  int Start();
  // Stops both and waits for them; 1.
  int Stop();
  int IsConnected() const { return m_bConnected; }

 protected:
  DWORD ThreadFunction() override;

 private:
  DWORD Run();
  void Post(int event, LPARAM value);
  void PostDisconnected();
  // On the parser's thread: closes the connection of the client whose
  // stream that is, if it is still the one served.
  void DropClient(unsigned stream);

  // The listening socket is the base's.
  CSocketSlot m_socketReceivingData;
  // Guards which stream the client served sends, against a drop asked for
  // by the parser's thread.
  std::mutex m_clientLock;
  unsigned m_nClientStream = 0;
  bool m_bClientDropped = false;
  CRepeatedLineLog m_connectionLog{"Remote bottle fire server command connections"};
  HWND m_hWnd;
  std::atomic<int> m_bConnected{0};
  CSocketDataSource m_dataSource;
  CRemoteBottleFireEventHandler m_eventHandler;
  // After the handler and the source, so that it is destroyed before them.
  std::unique_ptr<TWUtility::CQDParserThread> m_pParserThread;
};

}  // namespace TWSockets
