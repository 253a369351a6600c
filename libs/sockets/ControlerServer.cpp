/*
 * Runs two receive ports and one send port as a unit. Initialize copies the configuration and
 * makes the three port managers, Startup starts them, and Shutdown stops them but keeps the
 * objects. Startup refuses to run until Initialize has succeeded for all three.
 */
#include "libs/sockets/ControlerServer.h"

#include <cstring>

#include "libs/sockets/SocketMessages.h"
#include "platform/os/DebugOutput.h"

namespace TWSockets {

SControlerServerConfigData::SControlerServerConfigData()
    : m_nSendPort(0), m_nFirstReceivePort(0), m_nSecondReceivePort(0), m_hWnd(nullptr), m_szListenAddress{} {}

SControlerServerConfigData::~SControlerServerConfigData() = default;

CControlerServer::CControlerServer() = default;

CControlerServer::~CControlerServer() {
  OutputDebugString("CControlerServer::~CControlerServer()\n");
  // The receive ports go before the send port. Null pointers, as before the first Initialize, are
  // skipped.
  for (auto* port : {&m_pFirstReceivePort, &m_pSecondReceivePort}) {
    if (*port) (*port)->Shutdown();
    port->reset();
  }
  if (m_pSendPort) m_pSendPort->Shutdown();
  m_pSendPort.reset();
}

int CControlerServer::Initialize(const SControlerServerConfigData& configuration) {
  // Set first, so that a failure half way keeps Startup refusing even after an earlier successful
  // call.
  m_bNotInitialized = 1;
  m_configuration.m_nSendPort = configuration.m_nSendPort;
  m_configuration.m_nFirstReceivePort = configuration.m_nFirstReceivePort;
  m_configuration.m_nSecondReceivePort = configuration.m_nSecondReceivePort;
  m_configuration.m_hWnd = configuration.m_hWnd;
  std::memcpy(m_configuration.m_szListenAddress, configuration.m_szListenAddress,
              sizeof m_configuration.m_szListenAddress);
  // All 16 bytes are copied whatever they hold, so a text without a terminator is cut to 15
  // characters, just enough for 255.255.255.255.
  m_configuration.m_szListenAddress[sizeof m_configuration.m_szListenAddress - 1] = 0;
  const char* address = m_configuration.m_szListenAddress;

  m_pSendPort = std::make_unique<CSendPortManager>();
  m_pFirstReceivePort = std::make_unique<CRecvPortManager>();
  m_pSecondReceivePort = std::make_unique<CRecvPortManager>();
  const HWND window = m_configuration.m_hWnd;
  if (!m_pFirstReceivePort->Initialize(window, m_configuration.m_nFirstReceivePort, MSG_TEXT_FIRST, address) ||
      !m_pSecondReceivePort->Initialize(window, m_configuration.m_nSecondReceivePort, MSG_TEXT_SECOND, address) ||
      !m_pSendPort->Initialize(window, m_configuration.m_nSendPort, 0, address))
    return 0;
  m_bNotInitialized = 0;
  return 1;
}

int CControlerServer::Startup() {
  if (m_bNotInitialized) return 0;
  // Stops at the first port that fails; those started before it are not stopped here.
  return m_pFirstReceivePort->Startup() && m_pSecondReceivePort->Startup() && m_pSendPort->Startup() ? 1 : 0;
}

void CControlerServer::Shutdown() {
  if (m_pFirstReceivePort) m_pFirstReceivePort->Shutdown();
  if (m_pSecondReceivePort) m_pSecondReceivePort->Shutdown();
  if (m_pSendPort) m_pSendPort->Shutdown();
}

int CControlerServer::SendCommand(const char* data, int length) {
  return m_pSendPort ? m_pSendPort->SendCommand(data, length) : 0;
}

}  // namespace TWSockets
