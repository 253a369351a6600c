#pragma once
// The remote bottle-fire server: one per process, reached through static
// operations. A remote program sends fire commands, small XML elements, to
// the command port; the server turns each into message 1364 to its owner
// window. On the status port the owner's status texts go to the one
// connected status client, each with its terminating 0 byte. Both ports
// serve only the peers that the settings allow (this computer unless told
// otherwise), and a bottle number outside the sampler's range fires nothing.
//
// Results use the suite's status codes: 0 success, 0x80004005 failure,
// 0x8007000E out of memory, 0xA0000001 not initialised (or a part missing),
// 0xA0000002 no status client, 0xA0000003 an empty text.
#include <memory>
#include <string>

#include "libs/sockets/InputListener.h"
#include "libs/sockets/OutputManager.h"
#include "libs/sockets/RemoteBottleFireSettings.h"

namespace TWSockets {

class CRemoteBottleFireServerImplementation {
 public:
  CRemoteBottleFireServerImplementation();
  virtual ~CRemoteBottleFireServerImplementation();
  CRemoteBottleFireServerImplementation(const CRemoteBottleFireServerImplementation&) = delete;
  CRemoteBottleFireServerImplementation& operator=(const CRemoteBottleFireServerImplementation&) = delete;

  long Initialize(HWND window, int commandPort, int statusPort, const SRemoteBottleFireSettings& settings);
  long StartServer();
  long StopServer();
  long Cleanup();
  long SendString(const char* text);
  std::string GetClientAddressInput();
  std::string GetClientAddressOutput();
  int IsInputConnected() const;
  int IsOutputConnected() const;
  int GetInputPort() const { return m_nCommandPort; }
  int GetOutputPort() const { return m_nStatusPort; }
  void ForceDisconnectOutput();

 private:
  int m_nCommandPort = 0;
  int m_nStatusPort = 0;
  HWND m_hWnd = nullptr;
  std::unique_ptr<CInputListener> m_pInput;
  std::unique_ptr<COutputManager> m_pOutput;
};

class CRemoteBottleFireServer {
 public:
  // Stops and replaces a server that exists; the settings (none: the
  // defaults) say where the ports listen, whom they serve and which bottles
  // may be fired.
  static long Initialize(HWND window, int commandPort, int statusPort,
                         const SRemoteBottleFireSettings* settings = nullptr);
  static long StartServer();
  static long StopServer();
  static long Cleanup();
  static long SendString(const char* text);
  static std::string GetClientAddressInput();
  static std::string GetClientAddressOutput();
  static int IsInputConnected();
  static int IsOutputConnected();
  static int GetInputPort();
  static int GetOutputPort();
  static void ForceDisconnectOutput();

 private:
  CRemoteBottleFireServer();
  ~CRemoteBottleFireServer();

  static std::unique_ptr<CRemoteBottleFireServerImplementation> s_pServer;
};

}  // namespace TWSockets
