#pragma once
// The one peer connected to the send port of the local control server.
#include "libs/sockets/SendBuffer.h"
#include "libs/sockets/SocketSlot.h"

namespace TWSockets {

class CConnectionForSend {
 public:
  CConnectionForSend();
  // Closes the socket.
  virtual ~CConnectionForSend();
  CConnectionForSend(const CConnectionForSend&) = delete;
  CConnectionForSend& operator=(const CConnectionForSend&) = delete;

  // Takes the connected socket; 1, or 0 without a socket or an address.
  int FinalConstruct(SOCKET socket, const sockaddr_in* peerAddress, int port);
  // Sends the whole record: its size, or 0 (the connection is then marked
  // for deletion) when the send fails.
  int Send(const CSendBuffer* record);
  void CloseSocket();
  const char* GetAddress() const { return m_szAddress; }
  int GetPort() const { return m_nPort; }
  int IsMarkedForDeletion() const { return m_bMarkedForDeletion; }

 private:
  char m_szAddress[260] = {};
  CSocketSlot m_socket;
  sockaddr_in m_peerAddress{};
  int m_nPort = 0;
  int m_bMarkedForDeletion = 0;
};

}  // namespace TWSockets
