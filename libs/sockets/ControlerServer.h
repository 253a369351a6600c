#pragma once
// Links a program to another process on the same computer over three TCP
// ports on 127.0.0.1: two receive ports whose texts reach the owner window as
// messages 1232 and 1233 (with the backlog report 1236), and a send port for
// the owner's commands to its one peer. The socket form of the pipe server's
// link, with the same messages.
#include <memory>

#include "libs/sockets/RecvPortManager.h"
#include "libs/sockets/SendPortManager.h"

namespace TWSockets {

struct SControlerServerConfigData {
  SControlerServerConfigData();
  virtual ~SControlerServerConfigData();

  int m_nSendPort;
  int m_nFirstReceivePort;   // texts as message 1232
  int m_nSecondReceivePort;  // texts as message 1233
  HWND m_hWnd;
  // The dotted address the three ports listen on; empty: 127.0.0.1.
  char m_szListenAddress[16];
};

class CControlerServer {
 public:
  CControlerServer();
  virtual ~CControlerServer();
  CControlerServer(const CControlerServer&) = delete;
  CControlerServer& operator=(const CControlerServer&) = delete;

  // Makes the three ports anew; 1, or 0 (not initialised) on a failure.
  int Initialize(const SControlerServerConfigData& configuration);
  // Starts the first receive port, the second and the send port; 1 only
  // when all three started.
  int Startup();
  void Shutdown();
  // The send port's SendCommand; 0 without one.
  int SendCommand(const char* data, int length);
  int IsInitialized() const { return !m_bNotInitialized; }

 private:
  std::unique_ptr<CRecvPortManager> m_pFirstReceivePort;
  std::unique_ptr<CRecvPortManager> m_pSecondReceivePort;
  std::unique_ptr<CSendPortManager> m_pSendPort;
  int m_bNotInitialized = 1;
  SControlerServerConfigData m_configuration;
};

}  // namespace TWSockets
