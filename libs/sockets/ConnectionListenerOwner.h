#pragma once
// What a listener thread hands each accepted connection to.
#include "platform/winsock/Winsock2.h"

namespace TWSockets {

class CConnectionListenerOwner {
 public:
  virtual ~CConnectionListenerOwner();
  // Called on the listener's thread for every accepted connection, which it
  // hands over with the socket; the result is not looked at.
  virtual int OnNewClientConnection(SOCKET socket, sockaddr_in* clientAddress, int port) = 0;
};

}  // namespace TWSockets
