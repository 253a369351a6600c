#pragma once
// The base of the servers' threads that listen on a port. Each keeps one
// listening socket for its whole run (connections that come while it is busy
// wait in the backlog), listens on the address of its settings or its own
// default, may take only the peers of an allow-list, and is stopped by
// closing its listening socket, which makes a blocked accept return at once.
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "libs/sockets/NetworkAddress.h"
#include "libs/sockets/RepeatedLineLog.h"
#include "libs/sockets/SocketSlot.h"
#include "platform/utility/ThreadBase.h"

namespace TWSockets {

class CListeningThread : public TWUtility::CThreadBase {
 public:
  // A dotted address to listen on; an empty text keeps the default.
  void SetListenAddress(const char* dotted);
  int GetPort() const { return m_nPort; }
  bool IsStopping() const { return m_bStop; }
  // The dotted address of the last client taken; empty before.
  std::string GetClientAddress();

 protected:
  // `defaultAddress` (host order: INADDR_ANY or INADDR_LOOPBACK) is used
  // when the settings give no address.
  CListeningThread(int port, uint32_t defaultAddress);

  // From now on only these peers are taken (this computer when the list is
  // empty); the others are refused, and the refusals are logged (a few
  // lines, then counted).
  void SetAllowedPeers(const std::vector<std::string>& peers);
  void SetPort(int port) { m_nPort = port; }
  // Starts the thread with the stop flag clear; non-zero when it runs.
  int StartListening();
  // Sets the stop flag and closes the listening socket.
  void StopListening();
  // Listens on the port; false with the step that failed and the Winsock
  // error left for WSAGetLastError. An address text that is no address is
  // logged and fails as a bind would.
  bool OpenListeningSocket(EListenStep* failed);
  // The next peer that may be served, or INVALID_SOCKET when accepting
  // failed (as it does once the thread is stopped).
  SOCKET AcceptPeer(sockaddr_in* peer);
  void SetClientAddress(const std::string& dotted);
  // Writes "<format> with error %d - %s\n" to the debugger output and logs it
  // without its line end, unless it is what a stop causes.
  void ReportSocketFailure(const char* format, int error);
  // The format of a failed step for ReportSocketFailure, naming the class's
  // thread function where the step is bind or accept.
  static std::string FailureFormat(EListenStep step, const char* className);
  static std::string AcceptFailureFormat(const char* className);

  CSocketSlot m_listening;
  std::atomic<bool> m_bStop{true};

 private:
  int m_nPort;
  uint32_t m_defaultAddress;
  std::string m_strListenAddress;
  std::optional<CPeerAllowList> m_allowed;
  CRepeatedLineLog m_refusalLog{"Refused connections"};
  std::mutex m_addressLock;
  char m_szClientAddress[260] = {};
};

}  // namespace TWSockets
